// The home-city sheet's texts from the game's plate tables: the kana of each cell and the area
// names. Header only: its users link the game library (the plate writer itself does not).
#pragma once

#include "game/carmodel/NumberPlate.h"
#include "game/carmodel/PlateDrawing.h"
#include "tools/mkscenedb/PlateDatabase.h"

namespace mkscenedb {

inline PlateTexts plateTexts() {
  PlateTexts texts;
  for (int32_t cell = 0; cell < platedraw::kKanaCells; ++cell) texts.kanaCells.push_back(platedraw::getKanaCellText(cell));
  for (const char* name : cNumberPlateData::_prefNameTable) texts.areaNames.emplace_back(name != nullptr ? name : "");
  return texts;
}

}  // namespace mkscenedb
