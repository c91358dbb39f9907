// The panels of the shop screen, each a raw effect on the shop's data instance:
// cVostTuneShopMenu (trunk 0: category bar, list, current part), cVostTuneRaivalFace (trunk 1:
// the faces of the rivals who use the part), cVostTuneCamera (trunk 2: the car's placement)
// and cVostTuneReport (trunk 3: the purchase report).
#pragma once

#include <cstdint>

#include "game/screens2d/VostEffect.h"

struct sShopPartsData;

class cVostTuneShopMenu : public cRawVostEffect {
public:
  static constexpr int32_t kLines = 16;
  static constexpr int32_t kTuningLines = 12;

  void changeCategory(int32_t category);
  void setNowCategoryData(int32_t category);
  void setNowPartsData(int32_t category, int32_t position, const sShopPartsData* record);
  void setPartsData(int32_t line, const sShopPartsData* record);
  void cutCategory();

  // The maker column of a maker id (" " for -1 or an unknown maker; the long name in the
  // smaller type).
  static void makerText(int32_t makerId, char* out, uint32_t size);

  int32_t slShopType = 0;
  bool bCutAeroSet = false;
  bool bCutOtherParts = false;
};

class cVostTuneRaivalFace : public cRawVostEffect {
public:
  void setShopType(int32_t type);
  void open(int32_t which, int32_t face, const char* name);
  void close(int32_t which, int32_t face, const char* name);
  void setRivalInfo(int32_t which, int32_t face, const char* name);
};

class cVostTuneReport : public cRawVostEffect {
public:
  void open(int32_t category, const sShopPartsData* record, bool stocker);
  void close(int32_t category, const sShopPartsData* record, bool stocker);

  int32_t slShopType = 0;
  bool bCutAeroSet = false;
  bool bCutOtherParts = false;

private:
  void show(int32_t category, const sShopPartsData* record, bool stocker, bool opening);
};

class cVostTuneCamera : public cRawVostEffect {};
