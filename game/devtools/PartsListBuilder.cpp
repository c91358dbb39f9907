// cPartsListBuilder: fitting and removing parts by the car database's rules, set expansion and
// the default parts.
#include "game/devtools/PartsListBuilder.h"

#include <algorithm>

#include "game/devtools/PartsID.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"

namespace {

// The member list of a set the car does not have.
constexpr uint16_t kNoMembers[1] = {parts_id::kEnd};

// open holds the sets on the current path of the recursion, not every set met so far. A set
// reached through two separate branches is therefore expanded both times, and only a cycle is cut.
bool isOpen(const std::vector<uint16_t>& open, uint16_t id) {
  return std::find(open.begin(), open.end(), id) != open.end();
}

}  // namespace

void cPartsListBuilder::initialize(unsigned short carCode) {
  vecParts.clear();
  usCarCode = carCode;
}

// The spec's parts are replayed through addParts, so a later part displaces earlier ones it
// competes with. The car code has to be set before that, because membersOf looks sets up under it.
// A null spec leaves the builder empty with no car.
void cPartsListBuilder::initialize(const cCarSpec* spec) {
  destroy();
  if (spec == nullptr) return;
  usCarCode = spec->nCarID;
  for (int32_t i = 0; i < cCarSpec::kPartsMax && !parts_id::isEnd(spec->partsInfo[i]); ++i) addParts(spec->partsInfo[i]);
}

void cPartsListBuilder::destroy() {
  usCarCode = kNoCar;
  vecParts.clear();
}

// Only ids fitted directly are found; a part that comes in through a fitted set is not.
bool cPartsListBuilder::isAvailableParts(unsigned short id) const {
  return std::find(vecParts.begin(), vecParts.end(), id) != vecParts.end();
}

bool cPartsListBuilder::isDefaultPartsSet(unsigned short id) { return parts_id::isDefaultOrEnd(id); }

bool cPartsListBuilder::isRivalPartsSet(unsigned short id) { return parts_id::isRivalSet(id); }

bool cPartsListBuilder::isTemporaryParts(unsigned short id) { return parts_id::isTemporary(id); }

// ---- The car's sets ----

const uint16_t* cPartsListBuilder::membersOf(uint16_t id) const {
  const cCarDB* db = cCarDB::getInstance();
  const cCarParts* set = db != nullptr ? db->getPartsByID(usCarCode, id) : nullptr;
  // The member list is read only from a record that is itself a set. Otherwise the result is
  // kNoMembers, whose first entry ends the list, so callers need no null test and stop before its
  // single element is passed.
  return set != nullptr && set->getPartID() >= parts_id::kDefaultSet ? set->tail.aMembers : kNoMembers;
}

const cCarParts* cPartsListBuilder::defaultSet() const {
  const cCarDB* db = cCarDB::getInstance();
  const cCarData* car = db != nullptr ? db->getCarByID(usCarCode) : nullptr;
  // The default set is taken from the front of the car's sets, so their order matters.
  if (car == nullptr || car->partsSets.empty() || car->partsSets.front() == nullptr) return nullptr;
  const cCarParts* first = car->partsSets.front().get();
  return first->getPartID() >= parts_id::kDefaultSet ? first : nullptr;
}

void cPartsListBuilder::defaultParts(std::vector<uint16_t>& out) const {
  const cCarParts* set = defaultSet();
  if (set == nullptr) return;
  // The default set counts as open from the start, so a member that names it again is skipped.
  std::vector<uint16_t> open{set->getPartID()};
  expand(set->tail.aMembers, cCarParts::kMembersMax, out, open);
}

// Appends the ordinary parts depth first, keeping list order and duplicates. If set 0xFE10 holds
// 0x6003, the list 0x4001, 0xFE10, 0x5002 gives 0x4001, 0x6003, 0x5002.
void cPartsListBuilder::expand(const uint16_t* list, size_t capacity, std::vector<uint16_t>& out,
                               std::vector<uint16_t>& open) const {
  if (list == nullptr) return;
  for (size_t i = 0; i < capacity && !parts_id::isEnd(list[i]); ++i) {
    const uint16_t id = list[i];
    if (!parts_id::isSet(id)) {
      out.push_back(id);
      continue;
    }
    // A set within its own expansion would never end.
    if (isOpen(open, id)) continue;
    open.push_back(id);
    expand(membersOf(id), cCarParts::kMembersMax, out, open);
    open.pop_back();
  }
}

void cPartsListBuilder::getPartsArray(const unsigned short* list, std::vector<uint16_t>& out, size_t capacity) const {
  std::vector<uint16_t> open;
  expand(list, capacity, out, open);
}

// ---- Competition ----

bool cPartsListBuilder::competes(uint8_t category, const uint16_t* list, size_t capacity,
                                 std::vector<uint16_t>& open) const {
  if (list == nullptr) return false;
  for (size_t i = 0; i < capacity && !parts_id::isEnd(list[i]); ++i) {
    const uint16_t id = list[i];
    if (!parts_id::isSet(id)) {
      if (parts_id::category(id) == category) return true;
      continue;
    }
    // A set already open is being searched further up, so skipping it loses no match.
    if (isOpen(open, id)) continue;
    open.push_back(id);
    const bool found = competes(category, membersOf(id), cCarParts::kMembersMax, open);
    open.pop_back();
    if (found) return true;
  }
  return false;
}

// Takes an ordinary part. A set id has category 0xFE, which is never compared with a match because
// sets are opened instead, so the answer would be false.
bool cPartsListBuilder::isCompetingParts(unsigned short id, const unsigned short* list, size_t capacity) const {
  std::vector<uint16_t> open;
  return competes(parts_id::category(id), list, capacity, open);
}

// An ordinary part drops fitted parts of its category and any whole fitted set that contains one.
// With 0x4001 and set 0xFE10 (holding 0x5002) fitted, 0x5003 removes the set and keeps 0x4001; the
// set's other members are not put back singly. A set does the same for each of its members in
// turn.
void cPartsListBuilder::removeCompeting(uint16_t id, std::vector<uint16_t>& open) {
  if (id < parts_id::kDefaultSet) {
    for (size_t i = 0; i < vecParts.size();) {
      const uint16_t fitted = vecParts[i];
      bool gone = false;
      if (!parts_id::isEnd(fitted)) {
        gone = parts_id::isSet(fitted) ? isCompetingParts(id, membersOf(fitted), cCarParts::kMembersMax)
                                       : parts_id::category(fitted) == parts_id::category(id);
      }
      if (gone) {
        // The next entry slides into slot i, so i must not advance here.
        vecParts.erase(vecParts.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    return;
  }
  if (isOpen(open, id)) return;
  open.push_back(id);
  const uint16_t* members = membersOf(id);
  for (size_t i = 0; i < cCarParts::kMembersMax && !parts_id::isEnd(members[i]); ++i) removeCompeting(members[i], open);
  open.pop_back();
}

void cPartsListBuilder::removeCompetingParts(unsigned short id) {
  std::vector<uint16_t> open;
  removeCompeting(id, open);
}

// ---- Editing ----

void cPartsListBuilder::addParts(unsigned short id) {
  if (isAvailableParts(id)) return;
  // An end marker is no part: fitted, it would end every list handed out early.
  if (parts_id::isEnd(id)) return;
  // The end test above has to come first, since isRivalSet also matches ids from 0xFFF0 up in the
  // low-byte range 0xF0 to 0xFF.
  if (parts_id::isRivalSet(id)) {
    vecParts.clear();
    vecParts.push_back(id);
    return;
  }
  if (parts_id::isDefaultOrEnd(id)) return;
  // Competitors go before the new id is fitted; afterwards it would match its own category and be
  // removed too.
  removeCompetingParts(id);
  vecParts.push_back(id);
}

void cPartsListBuilder::removeParts(unsigned short id) {
  vecParts.erase(std::remove(vecParts.begin(), vecParts.end(), id), vecParts.end());
}

// Default parts that are present only inside a fitted set stay, as removeParts compares fitted
// ids.
void cPartsListBuilder::removeDefaultParts() {
  std::vector<uint16_t> defaults;
  defaultParts(defaults);
  for (uint16_t id : defaults) removeParts(id);
}

void cPartsListBuilder::fillWithDefaultParts() {
  std::vector<uint16_t> defaults;
  defaultParts(defaults);
  std::vector<uint16_t> fitted;
  // Fitted sets are opened here, so their members cover categories too. With 0x4001 fitted and
  // defaults 0x4000 and 0x5000, only 0x5000 is added. The temporary part is left out of the list
  // and covers nothing.
  getPartsArray(getSelectedPartsList().get(), fitted);
  for (uint16_t id : defaults) {
    const bool covered = std::any_of(fitted.begin(), fitted.end(),
                                     [id](uint16_t f) { return parts_id::category(f) == parts_id::category(id); });
    if (!covered) vecParts.push_back(id);
  }
}

std::unique_ptr<uint16_t[]> cPartsListBuilder::getSelectedPartsList() const {
  // One extra place holds the end marker, so an empty selection still gives a valid list. Sets
  // stay in it as single ids.
  auto list = std::make_unique<uint16_t[]>(vecParts.size() + 1);
  size_t n = 0;
  for (uint16_t id : vecParts) {
    if (!parts_id::isTemporary(id)) list[n++] = id;
  }
  list[n] = parts_id::kEnd;
  return list;
}
