// cCarPartsEquip and partsSelector: the category rules of the car viewer's parts selectors.
#include "game/devviewers/CarPartsEquip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/system/Fix.h"
#include "game/devtools/DevText.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"

// Keeps the parts chosen in the selectors and works out the list the car is shown with. A change
// goes through changeEquipParts, which first clears conflicting choices, then updates ausSelected
// and finally rebuilds ausResult from the default parts that do not conflict, followed by the
// chosen ones. Two parts conflict when they share a category, the high byte of the id; sets are
// looked up in the car database and judged by their members. The id lists are fixed arrays ended
// by kEnd, so an edit must leave room for that end mark.
const char cCarPartsEquip::kRemovalText[] = "取り外し部位パーツ";

namespace {

// The id 0x0312 belongs to category 0x03.
uint8_t categoryOf(uint16_t id) { return static_cast<uint8_t>(id >> 8); }

const cCarParts* partOf(uint16_t carId, uint16_t partId) {
  const cCarDB* db = cCarDB::getInstance();
  return db != nullptr ? db->getPartsByID(carId, partId) : nullptr;
}

}  // namespace

// ---- partsSelector ----

partsSelector::~partsSelector() = default;

int32_t partsSelector::putList(long, long, const char*, bool) const { return getSize(); }

// vecExist and vecValue run parallel to the item list, and the getters use one index for all of
// them. An item added through addItem alone would shift the later entries against each other.
int32_t partsSelector::addWithRest(const char* label, const cCarParts* part, bool marked, bool exists) {
  vecExist.push_back(exists);
  vecValue.push_back(part != nullptr ? static_cast<int32_t>(part->ulValue) : 0);
  addItem(label, part, marked);
  return getSize();
}

int32_t partsSelector::getValue(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < vecValue.size() ? vecValue[static_cast<size_t>(index)] : 0;
}

bool partsSelector::isExist(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < vecExist.size() && vecExist[static_cast<size_t>(index)];
}

// An item without a part, or an index out of range, gives kEnd.
uint16_t partsSelector::getPartId(int32_t index) const {
  const tItem* item = getItem(index);
  return item != nullptr && item->pData != nullptr ? item->pData->getPartID() : cCarPartsEquip::kEnd;
}

// ---- cCarPartsEquip ----

cCarPartsEquip::cCarPartsEquip() {
  std::fill(std::begin(ausDefault), std::end(ausDefault), kEnd);
  std::fill(std::begin(ausSelected), std::end(ausSelected), kEnd);
  std::fill(std::begin(ausResult), std::end(ausResult), kEnd);
  for (char* line : aszDetail) line[0] = '\0';
}

cCarPartsEquip::~cCarPartsEquip() { releasePartsSelector(); }

// Counts the ids before the end mark but never looks past room, so a list without an end mark
// counts as full. A null list has length 0.
size_t cCarPartsEquip::length(const uint16_t* list, size_t room) {
  size_t n = 0;
  while (list != nullptr && n < room && !isEnd(list[n])) ++n;
  return n;
}

void cCarPartsEquip::allocatePartsSelector(int32_t count, int32_t perSelector) {
  releasePartsSelector();
  if (count < 0) count = 0;
  if (perSelector <= 0) perSelector = 1;
  // One selector is added on top of the rounded-up quotient: 10 parts at 4 each give 2 + 1 + 1 = 4
  // selectors, 8 parts give 3, and 0 parts still give 1.
  slSelectorCount = count / perSelector + 1 + (count % perSelector != 0 ? 1 : 0);
  ppSelector = new partsSelector*[static_cast<size_t>(slSelectorCount)];
  for (int32_t i = 0; i < slSelectorCount; ++i) ppSelector[i] = new partsSelector;
}

void cCarPartsEquip::releasePartsSelector() {
  // The selectors are deleted while the count is still valid. Resetting count and pointer
  // afterwards lets this run again without harm, as allocatePartsSelector and the destructor both
  // call it.
  for (int32_t i = 0; i < slSelectorCount; ++i) delete ppSelector[i];
  delete[] ppSelector;
  ppSelector = nullptr;
  slSelectorCount = 0;
}

// Null for a plain part and for a set the database does not know; the callers treat both as having
// no members.
const uint16_t* cCarPartsEquip::membersOf(uint16_t id) const {
  const cCarParts* set = isSet(id) ? partOf(usCarId, id) : nullptr;
  return set != nullptr ? set->tail.aMembers : nullptr;
}

bool cCarPartsEquip::duplicates(uint8_t category, const uint16_t* list, size_t room,
                                std::vector<uint16_t>& open) const {
  for (size_t i = 0; list != nullptr && i < room && !isEnd(list[i]); ++i) {
    const uint16_t e = list[i];
    if (isSet(e)) {
      // A set already being expanded (one that reaches itself) adds nothing more.
      if (std::find(open.begin(), open.end(), e) != open.end()) continue;
      // open holds just the sets on the current path. Popping the set afterwards lets it be
      // expanded again when another branch reaches it.
      open.push_back(e);
      const bool found = duplicates(category, membersOf(e), cCarParts::kMembersMax, open);
      open.pop_back();
      if (found) return true;
    } else if (categoryOf(e) == category) {
      return true;
    }
  }
  return false;
}

bool cCarPartsEquip::checkDuplicatePartsRecursive(const unsigned short* part, const unsigned short* list,
                                                  size_t room) const {
  if (part == nullptr) return false;
  std::vector<uint16_t> open;
  return duplicates(categoryOf(*part), list, room, open);
}

bool cCarPartsEquip::conflictsWithSelected(uint16_t id) const {
  for (size_t i = 0; i < kSelectedRoom && !isEnd(ausSelected[i]); ++i) {
    // Wraps the single id as a list with its end mark, so that a chosen set is expanded like in
    // any other list.
    const uint16_t one[2] = {ausSelected[i], kEnd};
    if (checkDuplicatePartsRecursive(&id, one, 2)) return true;
  }
  return false;
}

bool cCarPartsEquip::addValidPartsList(unsigned short id) {
  const size_t n = length(ausSelected, kSelectedRoom);
  // One slot has to stay free for the end mark, so the list holds at most kSelectedRoom - 1 ids.
  if (n + 1 >= kSelectedRoom) return false;
  ausSelected[n] = id;
  ausSelected[n + 1] = kEnd;
  return true;
}

// Closes the gaps in place and removes every occurrence: taking A out of A B A C leaves B C. The
// freed tail is filled with kEnd.
void cCarPartsEquip::removeValidPartsList(unsigned short id) {
  size_t out = 0;
  for (size_t i = 0; i < kSelectedRoom && !isEnd(ausSelected[i]); ++i) {
    if (ausSelected[i] != id) ausSelected[out++] = ausSelected[i];
  }
  for (size_t i = out; i < kSelectedRoom; ++i) ausSelected[i] = kEnd;
}

void cCarPartsEquip::unmarkEverywhere(uint16_t id) {
  // Every selector is walked with its own cursor; afterwards the current selector's cursor is
  // back where it was (when still within it) and every other non-empty one rests on its last
  // item.
  const partsSelector* current = getCurrentSelector();
  const int32_t saved = current != nullptr ? current->getCursor() : 0;
  for (int32_t s = 0; s < slSelectorCount; ++s) {
    partsSelector* sel = ppSelector[s];
    for (int32_t i = 0; i < sel->getSize(); ++i) {
      sel->setCursor(i);
      if (sel->getPartId(i) == id) sel->setMarked(i, false);
    }
  }
  if (partsSelector* sel = getCurrentSelector(); sel != nullptr && saved >= 0 && saved < sel->getSize()) {
    sel->setCursor(saved);
  }
}

// A set is resolved into its members, and each of them clears its own category. For a plain part,
// a chosen set is dropped as a whole as soon as one of its members has the same category.
void cCarPartsEquip::removeConflicting(uint16_t id, std::vector<uint16_t>& open) {
  if (isSet(id)) {
    if (std::find(open.begin(), open.end(), id) != open.end()) return;
    open.push_back(id);
    const uint16_t* members = membersOf(id);
    for (size_t i = 0; members != nullptr && i < static_cast<size_t>(cCarParts::kMembersMax) && !isEnd(members[i]);
         ++i) {
      removeConflicting(members[i], open);
    }
    open.pop_back();
    return;
  }
  size_t i = 0;
  while (i < kSelectedRoom && !isEnd(ausSelected[i])) {
    const uint16_t entry = ausSelected[i];
    const uint16_t one[2] = {entry, kEnd};
    if (checkDuplicatePartsRecursive(&id, one, 2)) {
      // The list and the marks change together, so that the selectors do not go on showing a
      // dropped part as chosen. i stays put here because the next entry has moved into this slot.
      removeValidPartsList(entry);
      unmarkEverywhere(entry);
    } else {
      ++i;
    }
  }
}

void cCarPartsEquip::removeValidPartsListFromSelectPartsRecursive(unsigned short id) {
  std::vector<uint16_t> open;
  removeConflicting(id, open);
}

bool cCarPartsEquip::appendResult(size_t& at, uint16_t id) {
  // Keeps the last slot free, so the caller can write kEnd at position at even when the list is
  // full.
  if (at + 1 >= kResultRoom) return false;
  ausResult[at++] = id;
  return true;
}

// Returns how many default parts were written, which is where the chosen ones continue. With plain
// defaults 0x0101 and 0x0201 and 0x0203 chosen, only 0x0101 stays and 0x0203 follows it. The end
// mark is left to addDispPartsListFromValidPartsList, so the two belong together.
uint32_t cCarPartsEquip::evalDefaultPartsInstall() {
  if (!bInstallDefault) {
    std::fill(std::begin(ausResult), std::end(ausResult), kEnd);
    return 0;
  }
  size_t at = 0;
  for (size_t i = 0; i < kDefaultRoom && !isEnd(ausDefault[i]); ++i) {
    if (!conflictsWithSelected(ausDefault[i]) && !appendResult(at, ausDefault[i])) break;
  }
  return static_cast<uint32_t>(at);
}

void cCarPartsEquip::addDispPartsListFromValidPartsList(unsigned long n) {
  size_t at = std::min<size_t>(n, kResultRoom - 1);
  for (size_t i = 0; i < kSelectedRoom && !isEnd(ausSelected[i]); ++i) {
    if (!appendResult(at, ausSelected[i])) break;
  }
  ausResult[at] = kEnd;
}

void cCarPartsEquip::buildResult() { addDispPartsListFromValidPartsList(evalDefaultPartsInstall()); }

void cCarPartsEquip::setDefaultPartsList(const unsigned short* list) {
  // The arrays are emptied before list is read, so list must not point into them.
  std::fill(std::begin(ausDefault), std::end(ausDefault), kEnd);
  std::fill(std::begin(ausResult), std::end(ausResult), kEnd);
  std::fill(std::begin(ausSelected), std::end(ausSelected), kEnd);
  const size_t n = std::min(length(list, kDefaultRoom), kDefaultRoom - 1);
  for (size_t i = 0; i < n; ++i) ausDefault[i] = ausResult[i] = list[i];
}

void cCarPartsEquip::changeEquipParts(unsigned short id) {
  setDispPartsSetDetailCharaList(id);
  const bool firstSet = id == kFirstSet;
  if (firstSet) bInstallDefault = !bInstallDefault;
  // A set whose low byte is 0xF0 or more replaces everything: the defaults are switched off, the
  // choices emptied and all other marks removed. Its own mark stays, because the test further down
  // reads it.
  if (isSet(id) && (id & 0xFFu) >= 0xF0u) {
    bInstallDefault = false;
    for (int32_t s = 0; s < slSelectorCount; ++s) {
      partsSelector* sel = ppSelector[s];
      for (int32_t i = 0; i < sel->getSize(); ++i) {
        if (sel->isMarked(i) && sel->getPartId(i) != id) sel->setMarked(i, false);
      }
    }
    std::fill(std::begin(ausSelected), std::end(ausSelected), kEnd);
  }
  if (!firstSet) {
    const partsSelector* sel = getCurrentSelector();
    // The mark under the cursor decides between adding and removing. The caller must have changed
    // the mark already and left the cursor on the item of this id.
    const bool marked = sel != nullptr && sel->isMarked(sel->getCursor());
    if (marked) {
      // Conflicts go first: a plain part shares its own category, so the reverse order would
      // remove the id just added.
      removeValidPartsListFromSelectPartsRecursive(id);
      addValidPartsList(id);
    } else {
      removeValidPartsList(id);
    }
  }
  buildResult();
}

void cCarPartsEquip::setDispPartsSetDetailCharaList(unsigned short id) {
  // Resetting the count first means that choosing a plain part empties the detail display.
  ulDetailCount = 0;
  if (!isSet(id)) return;
  const uint16_t* members = membersOf(id);
  for (size_t i = 0; members != nullptr && i < static_cast<size_t>(cCarParts::kMembersMax) && !isEnd(members[i]) &&
                     ulDetailCount < kDetailLines;
       ++i) {
    const uint16_t m = members[i];
    char* line = aszDetail[ulDetailCount++];
    if ((m & 0xFFu) == 0xFFu && m < kSpecial) {
      // The car id is added to the high byte for display only: member 0x03ff on car 2 is shown as
      // 05ff.
      const auto shown = static_cast<uint16_t>(m + 256u * usCarId);
      std::snprintf(line, kDetailLineSize, "%04x:%s", shown, kRemovalText);
    } else {
      const cCarParts* part = partOf(usCarId, m);
      std::string text = part != nullptr ? getPartsMakerName(part->nPartsMaker) : "";
      text += "/";
      // The length is bounded by the array, so a name that fills it without a terminator is read
      // no further.
      if (part != nullptr) text.append(part->szName, strnlen(part->szName, sizeof part->szName));
      // The 6 bytes kept back are the four hex digits, the colon and the terminator.
      std::snprintf(line, kDetailLineSize, "%04x:%.*s", m, static_cast<int>(kDetailLineSize - 6), text.c_str());
    }
  }
}

void cCarPartsEquip::dispPartsSetDetail() const {
  if (ulDetailCount == 0) return;
  _sFix::put(100, 2, _sFix::kFIX_COLOR_WHITE, "partsset detail:");
  for (uint32_t i = 0; i < ulDetailCount; ++i) {
    _sFix::put(100, 3 + static_cast<int32_t>(i), _sFix::kFIX_COLOR_WHITE, "%s", devtext::forOverlay(aszDetail[i]).c_str());
  }
}

// An unknown index or an absent database or table gives an empty string, never null, so the result
// can be put straight into a std::string.
const char* cCarPartsEquip::getPartsMakerName(unsigned short index) {
  const cCarDB* db = cCarDB::getInstance();
  if (db == nullptr || index >= db->nPartsMakerCount || db->pPartsMakers == nullptr) return "";
  const char* name = db->pPartsMakers[index].pszName.get();
  return name != nullptr ? name : "";
}

const char* cCarPartsEquip::getPartsMakerAbbr(unsigned short index) {
  const cCarDB* db = cCarDB::getInstance();
  if (db == nullptr || index >= db->nPartsMakerCount || db->pPartsMakers == nullptr) return "";
  const char* abbr = db->pPartsMakers[index].pszText.get();
  return abbr != nullptr ? abbr : "";
}
