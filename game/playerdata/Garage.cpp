// The garage, the parts stock and the car table.
#include "game/playerdata/Garage.h"

#include <algorithm>
#include <cstring>

#include "game/playerdata/CarDB.h"

namespace {
const cCarDB* carDB() { return tSingletonSupport<cCarDB>::_pInstance; }
// Parts of this category are never stocked.
constexpr uint16_t kUnstockedCategory = 0x88;
// A caller's list is read at most this far when its end mark is missing.
constexpr int32_t kListReadMax = 64;
}  // namespace

void cGarage::emptySlot(int32_t slot) {
  std::memset(static_cast<void*>(&cars[slot]), 0, sizeof cars[slot]);
  cars[slot].nCarID = cCarSpec::kEmptyCarID;
  cars[slot].OptionFlags &= static_cast<uint16_t>(~0x00F0u);
  for (uint8_t& id : cars[slot].EvStickerID) id = 0xFF;
}

void cGarage::init() {
  for (int32_t s = 0; s < kCarMax; ++s) {
    emptySlot(s);
    for (sTimeAttackRecord& r : records[s]) r.reset();
  }
  count = 0;
  current = -1;
  carsBought = 0;
  reserved = 0;
  stockBounds[0] = stockBounds[1] = 0xFF;
  for (uint16_t& id : stockIds) id = 0xFFFF;
}

int32_t cGarage::add(const cCarSpec* car, bool withStock) {
  const cCarDB* db = carDB();
  if (car == nullptr || db == nullptr || db->getCarByID(car->nCarID) == nullptr || !db->isValidCarID(car->nCarID) ||
      count >= kCarMax) {
    return -1;
  }
  if (withStock) {
    cPartsStocker stock;
    stock.initialize(cars, stockBounds, stockIds);
    stock.addCar(car->nCarID);
    stock.encode();
    std::memcpy(stockBounds, stock.bounds, sizeof stockBounds);
    std::memcpy(stockIds, stock.ids, sizeof stockIds);
  }
  int32_t slot = -1;
  for (int32_t s = 0; s < kCarMax; ++s) {
    if (cars[s].nCarID == cCarSpec::kEmptyCarID) {
      slot = s;
      break;
    }
  }
  if (slot < 0) return -1;
  ++count;
  cars[slot] = *car;
  for (sTimeAttackRecord& r : records[slot]) r.reset();
  for (uint16_t& id : cars[slot].partsInfo) id = cCarSpec::kPartsEnd;
  cars[slot].setPartsList(car->partsInfo);
  if (current < 0) current = 0;
  return slot;
}

int32_t cGarage::dispose(int32_t slot) {
  if (slot < 0 || slot >= count || count == 1) return 0;
  if (slot == current) current = 0;
  const uint16_t id = cars[slot].nCarID;
  bool shared = false;
  for (int32_t s = 0; s < count; ++s) shared = shared || (s != slot && cars[s].nCarID == id);
  if (!shared) {
    cPartsStocker stock;
    stock.initialize(cars, stockBounds, stockIds);
    stock.disposeCar(id);
    stock.encode();
    std::memcpy(stockBounds, stock.bounds, sizeof stockBounds);
    std::memcpy(stockIds, stock.ids, sizeof stockIds);
  }
  --count;
  cCarSpec& c = cars[slot];
  c.nCarID = cCarSpec::kEmptyCarID;
  c.nColorIdx = 0;
  c.Tune = 0;
  c.CarFlags = 0;
  c.uBtlCount = c.uBtlWin = c.uBgtSeqID = c.nRunCount = 0;
  c.OptionFlags = 0;
  for (uint8_t& e : c.EvStickerID) e = 0xFF;
  for (uint16_t& p : c.partsInfo) p = cCarSpec::kPartsEnd;
  for (sTimeAttackRecord& r : records[slot]) r.reset();
  return 1;
}

// The parts stock ----------------------------------------------------------------------------

void cPartsStocker::initialize(const cCarSpec* cars, const uint8_t* b, const uint16_t* stored) {
  destroy();
  bounds[0] = b[0];
  bounds[1] = b[1];
  std::memcpy(ids, stored, sizeof ids);
  decode(cars);
}

void cPartsStocker::decode(const cCarSpec* cars) {
  carIds.clear();
  starts.clear();
  sizes.clear();
  groups.clear();
  total = 0;
  for (int32_t s = 0; s < kCarMax; ++s) {
    const uint16_t id = cars[s].nCarID;
    if (id != cCarSpec::kEmptyCarID && std::find(carIds.begin(), carIds.end(), id) == carIds.end()) carIds.push_back(id);
  }
  std::sort(carIds.begin(), carIds.end(), sort_car_id);
  const int32_t n = static_cast<int32_t>(carIds.size());
  if (n == 0) return;
  // Stored bounds come from cards and servers: each is cut to the 45 ids, and a bound below
  // its predecessor makes an empty group, so no group reaches past the stored ids.
  starts.assign(static_cast<size_t>(n), 0);
  sizes.assign(static_cast<size_t>(n), 0);
  int32_t previous = 0;
  for (int32_t k = 0; k + 1 < n; ++k) {
    const int32_t bound = std::min<int32_t>(bounds[k], kStockMax);
    sizes[static_cast<size_t>(k)] = std::max(0, bound - previous);
    starts[static_cast<size_t>(k + 1)] = std::max(bound, previous);
    previous = std::max(bound, previous);
  }
  int32_t last = 0;
  for (int32_t i = starts[static_cast<size_t>(n - 1)]; i < kStockMax; ++i) last += ids[i] != 0xFFFF ? 1 : 0;
  sizes[static_cast<size_t>(n - 1)] = last;
  groups.assign(static_cast<size_t>(n), {});
  for (int32_t k = 0; k < n; ++k) {
    std::vector<uint16_t>& g = groups[static_cast<size_t>(k)];
    const int32_t start = starts[static_cast<size_t>(k)];
    // Empty entries (0xFFFF) are no parts: a bound of 0xFF (none) adds nothing to the total.
    const int32_t end = k + 1 < n ? std::min(start + sizes[static_cast<size_t>(k)], kStockMax) : kStockMax;
    for (int32_t i = start; i < end; ++i) {
      if (ids[i] != 0xFFFF) g.push_back(ids[i]);
    }
    sizes[static_cast<size_t>(k)] = static_cast<int32_t>(g.size());
    total += sizes[static_cast<size_t>(k)];
  }
}

void cPartsStocker::encode() {
  bounds[0] = bounds[1] = 0xFF;
  for (uint16_t& id : ids) id = 0xFFFF;
  const int32_t n = static_cast<int32_t>(groups.size());
  int32_t running = 0;
  int32_t at = 0;
  for (int32_t k = 0; k < n; ++k) {
    for (uint16_t id : groups[static_cast<size_t>(k)]) {
      if (at < kStockMax) ids[at++] = id;
    }
    running = at;
    if (k + 1 < n && k < 2) bounds[k] = static_cast<uint8_t>(running);
  }
}

void cPartsStocker::recomputeStarts() {
  const size_t n = groups.size();
  starts.assign(n, 0);
  sizes.assign(n, 0);
  int32_t at = 0;
  for (size_t k = 0; k < n; ++k) {
    starts[k] = at;
    sizes[k] = static_cast<int32_t>(groups[k].size());
    at += sizes[k];
  }
}

int32_t cPartsStocker::findCar(uint16_t id) const {
  for (int32_t k = static_cast<int32_t>(carIds.size()) - 1; k >= 0; --k) {
    if (carIds[static_cast<size_t>(k)] == id) return k;
  }
  return -1;
}

int32_t cPartsStocker::addCar(uint16_t id) {
  if (findCar(id) >= 0) return 1;
  if (static_cast<int32_t>(carIds.size()) >= kCarMax) return 0;
  const auto at = std::lower_bound(carIds.begin(), carIds.end(), id, sort_car_id);
  const auto k = at - carIds.begin();
  carIds.insert(at, id);
  groups.insert(groups.begin() + k, std::vector<uint16_t>());
  recomputeStarts();
  return 1;
}

int32_t cPartsStocker::addParts(uint16_t carId, const uint16_t* list) {
  addCar(carId);
  scratch.clear();
  if (list != nullptr) {
    for (int32_t i = 0; i < kListReadMax && list[i] < cCarSpec::kPartsEnd; ++i) {
      if ((list[i] >> 8) != kUnstockedCategory) scratch.push_back(list[i]);
    }
  }
  const int32_t n = static_cast<int32_t>(scratch.size());
  if (total + n > kStockMax) return 2;
  const int32_t k = findCar(carId);
  if (k < 0) return 3;
  std::vector<uint16_t>& g = groups[static_cast<size_t>(k)];
  g.insert(g.end(), scratch.begin(), scratch.end());
  total += n;
  recomputeStarts();
  return n > 0 ? 1 : 0;
}

bool cPartsStocker::hasParts(uint16_t carId, uint16_t partId) const {
  const cCarDB* db = carDB();
  if (carId == cCarSpec::kEmptyCarID || db == nullptr || db->getPartsByID(carId, partId) == nullptr) return false;
  if (groups.empty()) return false;
  int32_t k = findCar(carId);
  if (k < 0) k = 0;
  const std::vector<uint16_t>& g = groups[static_cast<size_t>(k)];
  return std::find(g.begin(), g.end(), partId) != g.end();
}

int32_t cPartsStocker::disposeCar(uint16_t id) {
  const int32_t k = findCar(id);
  if (k < 0) return 0;
  total -= static_cast<int32_t>(groups[static_cast<size_t>(k)].size());
  carIds.erase(carIds.begin() + k);
  groups.erase(groups.begin() + k);
  recomputeStarts();
  return 1;
}

int32_t cPartsStocker::disposeParts(uint16_t carId, uint16_t partId) {
  const int32_t k = findCar(carId);
  if (k < 0) return 0;
  std::vector<uint16_t>& g = groups[static_cast<size_t>(k)];
  const auto it = std::find(g.begin(), g.end(), partId);
  if (it != g.end()) {
    g.erase(it);
    --total;
    recomputeStarts();
  }
  return 1;
}

int32_t cPartsStocker::disposePartsList(uint16_t carId, const uint16_t* list) {
  const int32_t k = findCar(carId);
  if (k < 0) return 0;
  std::vector<uint16_t>& g = groups[static_cast<size_t>(k)];
  for (int32_t i = 0; list != nullptr && i < kListReadMax && list[i] < cCarSpec::kPartsEnd; ++i) {
    const auto it = std::find(g.begin(), g.end(), list[i]);
    if (it == g.end()) continue;
    g.erase(it);
    --total;
  }
  recomputeStarts();
  return 1;
}

void cPartsStocker::destroy() {
  carIds.clear();
  starts.clear();
  sizes.clear();
  groups.clear();
  scratch.clear();
  total = 0;
}

// The car table ------------------------------------------------------------------------------

const int32_t cCarTable::kMakerTable[kMakerTableSize] = {0, 1, 2, 4, 5, 3, 6};

// Model codes of our own car data; ids 0..23, 25 and 26.
const cCarTable::ModelEntry cCarTable::kModelTable[kModelTableSize] = {
    {"ARV_KITE", 0},    {"ARV_LANCE", 1},  {"ARV_MOTH", 2},    {"BRN_HOUND", 3},  {"BRN_OTTER", 4},
    {"BRN_WISP", 5},    {"BRN_ZEPHYR", 6}, {"CLD_FLINT", 7},   {"CLD_GALE", 8},   {"CLD_QUILL", 9},
    {"DRM_ASH", 10},    {"DRM_BIRCH", 11}, {"DRM_CEDAR", 12},  {"ELK_DUNE", 13},  {"ELK_FERN", 14},
    {"ELK_GROVE", 15},  {"FAL_HAWK", 16},  {"FAL_KESTREL", 17}, {"FAL_MERLIN", 18}, {"GRN_PEBBLE", 19},
    {"GRN_SHALE", 20},  {"GRN_SLATE", 21}, {"HRT_BLAZE", 22},  {"HRT_CINDER", 23}, {"HRT_EMBER", 25},
    {"IVO_FROST", 26},
};

int32_t cCarTable::getMaker(int32_t i) { return i >= 0 && i < kMakerTableSize ? kMakerTable[i] : -1; }

bool cCarTable::IsNameCmp(const cCarData* car, const char* name) {
  return car != nullptr && name != nullptr && car->pszCode != nullptr && std::strcmp(car->pszCode.get(), name) == 0;
}

int32_t cCarTable::getId(const cCarData* car) {
  for (const ModelEntry& e : kModelTable) {
    if (IsNameCmp(car, e.code)) return e.id;
  }
  return -1;
}
