// cCarPartsEquip: the part lists of the car viewer and the category rules applied when the
// developer marks or unmarks a part or a part set in one of the viewer's parts selectors. A
// newly marked part displaces every selected part of its category, part sets count through
// all their members, and the car's default parts stay fitted unless a selected part takes
// their category. partsSelector is the list the viewer shows: the car's part sets or a page of
// its parts, with each item's value and whether its model file exists.
//
// Part ids: the high byte is the category (two ids conflict when their high bytes are equal);
// from 0xFF00 an id ends a list; 0xFE00-0xFEFF are part sets, whose member lists (in the car
// table) may name further sets; from 0xFC00 ids are special; an id below 0xFC00 whose low byte
// is 0xFF is the removal entry of its category.
//
// The lists have fixed room (32, 32 and 64 ids, the end marker included): an append beyond it
// is refused. Sets come from the car tables and may reach themselves: a set already being
// expanded is not expanded again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/util/Selector.h"

struct cCarParts;

class partsSelector : public tSelector<const cCarParts> {
public:
  partsSelector() = default;
  ~partsSelector() override;

  // The selector's own listing writes nothing: the viewer draws the items itself.
  int32_t putList(long x, long y, const char* title, bool active) const override;

  // Appends the existence bit, the part's value and an item (label copied, marked flag, part);
  // the item count.
  int32_t addWithRest(const char* label, const cCarParts* part, bool marked, bool exists);

  bool isMarked(int32_t index) const { return isEnable(index); }
  void setMarked(int32_t index, bool marked) { setEnable(index, marked); }
  int32_t getValue(int32_t index) const;
  bool isExist(int32_t index) const;
  // The part id of the item; 0xFF00 for none.
  uint16_t getPartId(int32_t index) const;

  std::vector<int32_t> vecValue;
  std::vector<bool> vecExist;
};

class cCarPartsEquip {
public:
  static constexpr uint16_t kEnd = 0xFF00;
  static constexpr uint16_t kFirstSet = 0xFE00;
  static constexpr uint16_t kSpecial = 0xFC00;
  static constexpr size_t kDefaultRoom = 32;
  static constexpr size_t kSelectedRoom = 32;
  static constexpr size_t kResultRoom = 64;
  static constexpr uint32_t kDetailLines = 32;
  static constexpr size_t kDetailLineSize = 128;
  // Text of a removal entry's detail line: "part removed from its place".
  static const char kRemovalText[];

  static bool isEnd(uint16_t id) { return id >= kEnd; }
  static bool isSet(uint16_t id) { return id >= kFirstSet && id < kEnd; }

  cCarPartsEquip();
  ~cCarPartsEquip();
  cCarPartsEquip(const cCarPartsEquip&) = delete;
  cCarPartsEquip& operator=(const cCarPartsEquip&) = delete;

  // count / perSelector + 1 selectors, one more when count is not a multiple of perSelector;
  // the old ones deleted first.
  void allocatePartsSelector(int32_t count, int32_t perSelector);
  void releasePartsSelector();

  // Applies the toggle of the current selector's cursor item, whose part is id.
  void changeEquipParts(unsigned short id);
  void removeValidPartsListFromSelectPartsRecursive(unsigned short id);
  // Whether the category of *part occurs in the list (up to its end marker, at most room ids),
  // sets expanded.
  bool checkDuplicatePartsRecursive(const unsigned short* part, const unsigned short* list,
                                    size_t room = kSelectedRoom) const;
  void setDispPartsSetDetailCharaList(unsigned short id);
  void dispPartsSetDetail() const;
  // Install-default off: the result emptied, 0. On: every default id that conflicts with no
  // selected entry at the start of the result (no end marker); their count.
  uint32_t evalDefaultPartsInstall();
  // The selected list into the result from position n, ended.
  void addDispPartsListFromValidPartsList(unsigned long n);
  // The list into the default and the result lists (both ended); the selected list emptied.
  void setDefaultPartsList(const unsigned short* list);
  // False (nothing stored) when the selected list is full.
  bool addValidPartsList(unsigned short id);
  void removeValidPartsList(unsigned short id);
  static const char* getPartsMakerName(unsigned short index);
  static const char* getPartsMakerAbbr(unsigned short index);

  partsSelector* getSelector(int32_t index) const {
    return index >= 0 && index < slSelectorCount ? ppSelector[index] : nullptr;
  }
  partsSelector* getCurrentSelector() const { return getSelector(slCurrentSelector); }
  // The number of ids before the end marker.
  static size_t length(const uint16_t* list, size_t room);

  // ---- Fields, in order ----
  uint16_t ausDefault[kDefaultRoom];
  uint16_t ausSelected[kSelectedRoom];
  uint16_t ausResult[kResultRoom];
  uint16_t usCarId = 0;
  bool bInstallDefault = true;
  int32_t slCurrentSelector = 0;
  int32_t slSelectorCount = 0;
  partsSelector** ppSelector = nullptr;  // owned, and each selector
  char aszDetail[kDetailLines][kDetailLineSize];
  uint32_t ulDetailCount = 0;

private:
  // The member list of a set (kMembersMax ids at most); null for an unknown id.
  const uint16_t* membersOf(uint16_t id) const;
  bool duplicates(uint8_t category, const uint16_t* list, size_t room, std::vector<uint16_t>& open) const;
  void removeConflicting(uint16_t id, std::vector<uint16_t>& open);
  void unmarkEverywhere(uint16_t id);
  bool conflictsWithSelected(uint16_t id) const;
  void buildResult();
  bool appendResult(size_t& at, uint16_t id);
};
