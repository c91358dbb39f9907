// What the number plate and the inspection sticker show, drawn over CPU buffers with the parts
// textures' routines: the plate's serial, hyphen, class number, kana and area from the numeric
// and home-city sheets in the plate's colours, and the sticker cell picked by the car's flags
// and the class number. The cell layouts and places are fixed tables; the drawing is clipped
// to the texture it is given, whatever its size.
#pragma once

#include <cstdint>
#include <string>

#include "game/carmodel/PartsTextureDraw.h"

class cNumberPlate;

namespace platedraw {

extern const partsdraw::StorageInfo kLargeNumber;   // numeric sheet
extern const partsdraw::StorageInfo kSmallNumber2;  // numeric sheet
extern const partsdraw::StorageInfo kSmallNumber3;  // numeric sheet
extern const partsdraw::StorageInfo kHyphen;        // numeric sheet
extern const partsdraw::StorageInfo kKana;          // home-city sheet
extern const partsdraw::StorageInfo kPlace;         // home-city sheet

// Where the cells go on the plate (top-left corners).
extern const uint32_t kLargeX[5];
constexpr int64_t kLargeY = 47;
extern const uint32_t kSmall2X[2];
extern const uint32_t kSmall3X[3];
constexpr int64_t kSmallY = 4;
constexpr int64_t kKanaX = 6, kKanaY = 68;
constexpr int64_t kPlaceX = 46, kPlaceY = 7;
constexpr int64_t kHyphenX = 118, kHyphenY = 47;
// (column, row) of each sticker on its sheet, by sticker row then column.
extern const int32_t kSticker[4][4][2];

constexpr uint32_t kNormalBG = 0xFFEFEFEFu;
constexpr uint32_t kNormalFG = 0xFF425F49u;
constexpr uint32_t kKeiBG = 0xFFE5D254u;
constexpr uint32_t kKeiFG = 0xFF141414u;
// Both bits: a light car's yellow plate.
constexpr uint32_t kFLAG_LIGHT_CAR = 0xC000u;

constexpr int32_t kStickerSize = 64;

// The home-city sheet's kana cells (two of them blank full-width spaces).
constexpr int32_t kKanaCells = 73;
// The home-city sheet's glyph cell of the kana table entry; cell 0 for an index past the table
// or a kana the sheet lacks.
int32_t getKanaCell(int32_t kanaIndex);
// The kana a cell shows, two Shift-JIS bytes; "" for a cell past the sheet's.
std::string getKanaCellText(int32_t cell);
// The sticker sheet's (column, row) for the car's flags and class number.
void getStickerCell(uint32_t carFlags, int32_t classNumber, int32_t& column, int32_t& row);

void drawNumberPlate(uint8_t* dst, uint32_t width, uint32_t height, const partsdraw::sSheet& homeCity,
                     const partsdraw::sSheet& numeric, const cNumberPlate& plate, uint32_t carFlags);
void drawSticker(uint8_t* dst, uint32_t width, uint32_t height, const partsdraw::sSheet& sheet, const cNumberPlate& plate,
                 uint32_t carFlags);

}  // namespace platedraw
