// The parts change manager.
#include "game/playerdata/CarPartsChangeManager.h"

#include <algorithm>
#include <cstring>

#include "game/playerdata/CarDB.h"

namespace {

// Ids from kEnd upward are left out because they end a list and name no set.
bool isSet(uint16_t id) { return id >= 0xFE00 && id < cCarPartsChangeManager::kEnd; }
bool ends(uint16_t id) { return id >= cCarPartsChangeManager::kEnd; }

// Fills the whole array, not just the first entry, since evalSamePartsList compares the entries
// after the end too.
void clearList(uint16_t* list, int32_t size) {
  for (int32_t i = 0; i < size; ++i) list[i] = cCarPartsChangeManager::kEnd;
}
// A list without an end mark counts as full and gives size, so the scan stays inside the array.
int32_t length(const uint16_t* list, int32_t size) {
  int32_t n = 0;
  while (n < size && !ends(list[n])) ++n;
  return n;
}
bool contains(const uint16_t* list, int32_t size, uint16_t id) {
  for (int32_t i = 0; i < size && !ends(list[i]); ++i) {
    if (list[i] == id) return true;
  }
  return false;
}
// Appends within size - 1 entries (the end mark always fits); false when full.
bool append(uint16_t* list, int32_t size, uint16_t id) {
  const int32_t n = length(list, size);
  // In a list of 4 entries the third id still fits and the fourth is refused, which keeps the last
  // place for the end mark.
  if (n >= size - 1) return false;
  list[n] = id;
  list[n + 1] = cCarPartsChangeManager::kEnd;
  return true;
}

}  // namespace

cCarPartsChangeManager::cCarPartsChangeManager() {
  clearList(defaultList, kListSize);
  clearList(testList, kListSize);
  clearList(dispList, kDispSize);
  clearList(equippedList, kListSize);
  clearList(stockList, kStockSize);
}

// The members of a set, looked up for the current car, or null for a single part, without a
// database, or when no record is found. The array belongs to the database record and must not be
// freed or changed.
const uint16_t* cCarPartsChangeManager::members(uint16_t id) const {
  if (!isSet(id)) return nullptr;
  const cCarDB* db = tSingletonSupport<cCarDB>::_pInstance;
  const cCarParts* set = db != nullptr ? db->getPartsByID(car, id) : nullptr;
  return set != nullptr ? set->tail.aMembers : nullptr;
}

// Tells whether a list holds a part of the given category, the high byte of a part id: 0x1205 is
// in category 0x12. Sets are opened and their members tested instead of the set id.
bool cCarPartsChangeManager::categoryIn(uint16_t category, const uint16_t* list, int32_t depth) const {
  for (int32_t i = 0; i < kListSize && !ends(list[i]); ++i) {
    if (isSet(list[i])) {
      const uint16_t* m = members(list[i]);
      // The depth limit ends the recursion even if sets contain each other; a set that cannot be
      // opened counts as no match.
      if (m != nullptr && depth < kNestingMax && categoryIn(category, m, depth + 1)) return true;
      continue;
    }
    if ((list[i] >> 8) == category) return true;
  }
  return false;
}

// A single part conflicts when the list holds its category; a set conflicts as soon as one of its
// members does.
bool cCarPartsChangeManager::conflicts(uint16_t part, const uint16_t* list, int32_t depth) const {
  if (isSet(part)) {
    const uint16_t* m = members(part);
    if (m == nullptr || depth >= kNestingMax) return false;
    for (int32_t i = 0; i < kListSize && !ends(m[i]); ++i) {
      if (conflicts(m[i], list, depth + 1)) return true;
    }
    return false;
  }
  return categoryIn(static_cast<uint16_t>(part >> 8), list, 0);
}

// Only the first id of part is tested. A null argument or an empty part list is no duplicate.
bool cCarPartsChangeManager::checkDuplicatePartsRecursive(const uint16_t* part, const uint16_t* list) const {
  if (part == nullptr || list == nullptr || ends(part[0])) return false;
  return categoryIn(static_cast<uint16_t>(part[0] >> 8), list, 0);
}

// Writes the default parts that stay visible to the front of dispList and returns their number. It
// sets no end mark; addDispPartsListFromCustomPartsList fills the rest and must follow.
int32_t cCarPartsChangeManager::evalDefaultPartsInstall(const uint16_t* list) {
  int32_t n = 0;
  for (int32_t i = 0; i < kListSize && !ends(defaultList[i]); ++i) {
    // A custom 0x1205 hides a default 0x1201, since both are in category 0x12.
    if (!conflicts(defaultList[i], list, 0) && n < kDispSize - 1) dispList[n++] = defaultList[i];
  }
  return n;
}

// Continues dispList at start with the custom parts and the stickers chosen by the option flags,
// and returns flag bits 4 to 7.
uint16_t cCarPartsChangeManager::addDispPartsListFromCustomPartsList(int32_t start, const uint16_t* list) {
  int32_t n = std::clamp(start, 0, kDispSize - 1);
  auto put = [&](uint16_t id) {
    // Ids beyond the capacity are dropped, so the last entry stays free for the end mark.
    if (n < kDispSize - 1) dispList[n++] = id;
  };
  const bool teamShown = (optionFlags & 0x0008u) != 0;
  for (int32_t i = 0; i < kListSize && !ends(list[i]); ++i) {
    // With flag bit 3 set, the list's own category 0x88 parts give way to the team sticker. That
    // one also needs one of bits 0 to 2: flags 0x000A add it, 0x0008 only hides the parts.
    if (teamShown && (list[i] >> 8) == 0x88) continue;
    put(list[i]);
  }
  if ((optionFlags & 0x0007u) != 0 && teamShown) put(kTeamStickerPart);
  if ((optionFlags & 0x00F0u) != 0) put(kEventStickerPart);
  for (int32_t i = n; i < kDispSize; ++i) dispList[i] = kEnd;
  return static_cast<uint16_t>(optionFlags & 0x00F0u);
}

// The source must not be dispList, which is emptied before the source is read.
void cCarPartsChangeManager::rebuildDisplay(const uint16_t* source) {
  clearList(dispList, kDispSize);
  const int32_t n = evalDefaultPartsInstall(source);
  addDispPartsListFromCustomPartsList(n, source);
}

// Sets up all lists for one car. The car id must be stored before members() is called, because the
// lookup uses it.
void cCarPartsChangeManager::initialize(uint16_t carId, const uint16_t* fitted, uint16_t flags) {
  clearList(defaultList, kListSize);
  clearList(testList, kListSize);
  clearList(dispList, kDispSize);
  clearList(equippedList, kListSize);
  clearList(stockList, kStockSize);
  car = carId;
  optionFlags = flags;
  const cCarDB* db = tSingletonSupport<cCarDB>::_pInstance;
  const cCarData* record = db != nullptr ? db->getCarByID(carId) : nullptr;
  // The defaults come from the car's first part record; if that is not a set, the default list
  // stays empty.
  if (record != nullptr && !record->parts.empty()) {
    if (const uint16_t* m = members(record->parts.front()->getPartID())) {
      for (int32_t i = 0; i < kListSize - 1 && !ends(m[i]); ++i) defaultList[i] = m[i];
    }
  }
  for (int32_t i = 0; fitted != nullptr && i < kListSize && !ends(fitted[i]); ++i) {
    // Default parts are left out, so equippedList holds custom parts only.
    if (!contains(defaultList, kListSize, fitted[i])) append(equippedList, kListSize, fitted[i]);
  }
  std::memcpy(testList, equippedList, sizeof testList);
  rebuildDisplay(testList);
}

void cCarPartsChangeManager::resetTestPartsList() {
  std::memcpy(testList, equippedList, sizeof testList);
  rebuildDisplay(testList);
}

// Fits a part for good, or only on testList when commit is false, and rebuilds the display. For a
// single part, result bit 0 means something was removed and bit 1 that the stock was full; a set
// gives 0 or 1.
int32_t cCarPartsChangeManager::changeEquipParts(uint16_t partId, bool commit, bool toStock) {
  uint16_t* list = equippedList;
  if (!commit) {
    // Each trial starts from the equipped parts, so trials do not add up.
    std::memcpy(testList, equippedList, sizeof testList);
    rebuildDisplay(testList);
    list = testList;
  }
  // These two ids fit nothing: they only refresh the display and return 1. Without commit this
  // also drops the current trial.
  const bool refresh = partId == 0xFE00 || partId == kEnd;
  int32_t result = 1;
  if (!refresh) {
    // Conflicting parts leave before the new one is added; in the reverse order the new part would
    // match its own category and be removed.
    result = removeCustomPartsListFromSelectPartsRecursive(partId, list, false, toStock);
    append(list, kListSize, partId);
  }
  if (commit) std::memcpy(testList, equippedList, sizeof testList);
  rebuildDisplay(list);
  return result;
}

int32_t cCarPartsChangeManager::removeCustomPartsListFromSelectPartsRecursive(uint16_t partId, uint16_t* list, bool,
                                                                             bool toStock) {
  return removeRecursive(partId, list, toStock, 0);
}

// Removes whatever conflicts with partId, a set being handled member by member. An entry that is
// itself a set goes as a whole, even if only one of its members conflicts.
int32_t cCarPartsChangeManager::removeRecursive(uint16_t partId, uint16_t* list, bool toStock, int32_t depth) {
  if (isSet(partId)) {
    const uint16_t* m = members(partId);
    if (m == nullptr || depth >= kNestingMax) return 0;
    // The members are copied: removing from list may touch nothing of the set, but stay safe.
    uint16_t copy[kListSize];
    std::memcpy(copy, m, sizeof copy);
    bool any = false;
    // The call stands before "|| any" so that it runs for each member, also after an earlier one
    // removed something.
    for (int32_t i = 0; i < kListSize && !ends(copy[i]); ++i) any = removeRecursive(copy[i], list, toStock, depth + 1) != 0 || any;
    return any ? 1 : 0;
  }
  // Wraps the single part in a list so that conflicts() can test a set entry against it.
  const uint16_t probe[2] = {partId, kEnd};
  int32_t result = 0;
  for (int32_t i = 0; i < kListSize && !ends(list[i]);) {
    const uint16_t entry = list[i];
    const bool hit = isSet(entry) ? conflicts(entry, probe, 0) : (entry >> 8) == (partId >> 8);
    if (!hit) {
      ++i;
      continue;
    }
    if (toStock && addStockPartsList(entry) != 0) result |= 2;
    // The entries behind close up, so the index stays where it is and the next pass sees the
    // following entry.
    removeCustomPartsList(entry, list);
    result |= 1;
  }
  return result;
}

// Compares two lists regardless of order but with repeats counted. Both must have kListSize
// entries with the same filling after the end mark.
bool cCarPartsChangeManager::evalSamePartsList(const uint16_t* a, const uint16_t* b) {
  uint16_t x[kListSize];
  uint16_t y[kListSize];
  std::memcpy(x, a, sizeof x);
  std::memcpy(y, b, sizeof y);
  std::sort(x, x + kListSize);
  std::sort(y, y + kListSize);
  return std::memcmp(x, y, sizeof x) == 0;
}

// Copies the parts that are not defaults and returns their size in bytes without the end mark:
// three parts give 6. dst needs room for kListSize entries.
int32_t cCarPartsChangeManager::extractCustomParts(const uint16_t* src, uint16_t* dst) const {
  int32_t n = 0;
  for (int32_t i = 0; i < kListSize && !ends(src[i]); ++i) {
    if (!contains(defaultList, kListSize, src[i]) && n < kListSize - 1) dst[n++] = src[i];
  }
  dst[n] = kEnd;
  return 2 * n;
}

// Replaces the defaults and drops all equipped and tried parts, so the display shows the new
// defaults alone.
void cCarPartsChangeManager::setDefaultPartsList(const uint16_t* list) {
  clearList(defaultList, kListSize);
  clearList(dispList, kDispSize);
  for (int32_t i = 0; i < kListSize - 1 && !ends(list[i]); ++i) defaultList[i] = dispList[i] = list[i];
  clearList(testList, kListSize);
  clearList(equippedList, kListSize);
}

// Removes every copy of the id and closes the gaps. The result tells whether parts remain in the
// list, not whether one was removed.
bool cCarPartsChangeManager::removeCustomPartsList(uint16_t id, uint16_t* list) {
  int32_t n = 0;
  for (int32_t i = 0; i < kListSize && !ends(list[i]); ++i) {
    if (list[i] != id) list[n++] = list[i];
  }
  for (int32_t i = n; i < kListSize; ++i) list[i] = kEnd;
  return n > 0;
}

// Returns 0 when the id was added and 1 when the list is full.
int32_t cCarPartsChangeManager::addCustomPartsList(uint16_t id, uint16_t* list) {
  return append(list, kListSize, id) ? 0 : 1;
}

int32_t cCarPartsChangeManager::addStockPartsList(uint16_t id) { return append(stockList, kStockSize, id) ? 0 : 1; }

int32_t cCarPartsChangeManager::compare(const void* a, const void* b) {
  uint32_t x = 0;
  uint32_t y = 0;
  // Copying the bytes lets the two pointers have any alignment.
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x > y ? 1 : 0;
}
