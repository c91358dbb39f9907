// cCarPartsChangeManager: the working state of a parts change for one car: the standard parts
// (members of the car's first part set), the parts being tried, the fitted extra parts, the
// parts moved to the stock, and the display list the car model shows. Parts conflict when they
// share a category (the id's high byte); a part set conflicts through its members.
#pragma once

#include <cstdint>

class cCarPartsChangeManager {
public:
  static constexpr int32_t kListSize = 32;
  static constexpr int32_t kDispSize = 64;
  static constexpr int32_t kStockSize = 45;
  static constexpr uint16_t kEnd = 0xFF00;
  static constexpr uint16_t kTeamStickerPart = 0x8880;
  static constexpr uint16_t kEventStickerPart = 0x9B01;
  // Sets inside sets are followed this deep: table data may nest a set in itself.
  static constexpr int32_t kNestingMax = 8;

  void initialize(uint16_t carId, const uint16_t* fitted, uint16_t optionFlags);
  void resetTestPartsList();
  // Bit 0 something was removed, bit 1 the stock list was full; 1 for the refresh ids.
  int32_t changeEquipParts(uint16_t partId, bool commit, bool toStock);
  int32_t removeCustomPartsListFromSelectPartsRecursive(uint16_t partId, uint16_t* list, bool flag, bool toStock);
  bool checkDuplicatePartsRecursive(const uint16_t* part, const uint16_t* list) const;
  static bool evalSamePartsList(const uint16_t* a, const uint16_t* b);

  int32_t extractCustomParts(const uint16_t* src, uint16_t* dst) const;
  void setDefaultPartsList(const uint16_t* list);
  static bool removeCustomPartsList(uint16_t id, uint16_t* list);
  uint16_t addDispPartsListFromCustomPartsList(int32_t start, const uint16_t* list);
  static int32_t addCustomPartsList(uint16_t id, uint16_t* list);
  int32_t addStockPartsList(uint16_t id);
  int32_t evalDefaultPartsInstall(const uint16_t* list);
  static int32_t compare(const void* a, const void* b);
  void debugDisp() const {}

  uint16_t car = 0xFFFF;
  uint16_t defaultList[kListSize];
  uint16_t testList[kListSize];
  uint16_t dispList[kDispSize];
  uint16_t equippedList[kListSize];
  uint16_t stockList[kStockSize];
  uint16_t optionFlags = 0;

  cCarPartsChangeManager();

private:
  // The members of a part set of this car; null for a single part or an unknown set.
  const uint16_t* members(uint16_t id) const;
  bool categoryIn(uint16_t category, const uint16_t* list, int32_t depth) const;
  bool conflicts(uint16_t part, const uint16_t* list, int32_t depth) const;
  void rebuildDisplay(const uint16_t* source);
  int32_t removeRecursive(uint16_t partId, uint16_t* list, bool toStock, int32_t depth);
};
