// cGarage: a player's three car slots with their time-attack records and the compact parts
// stock (the same bytes the card stores); cPartsStocker: the stock's working form, grouped by
// car model; cCarTable: the fixed maker order and model-code ids of the car lists.
#pragma once

#include <cstdint>
#include <vector>

#include "game/playerdata/CarSpec.h"

struct sTimeAttackRecord {
  uint16_t carID = 0xFFFF;
  uint8_t flags = 0;
  uint32_t time = 0;
  uint32_t sect[3] = {};
  uint16_t extra[2] = {0xFFFF, 0xFFFF};

  // Car id 0xFFFF, the 16 bytes of times zeroed.
  void reset() {
    carID = 0xFFFF;
    time = 0;
    for (uint32_t& s : sect) s = 0;
  }
};

class cGarage {
public:
  static constexpr int32_t kCarMax = 3;
  static constexpr int32_t kRecordMax = 48;
  static constexpr int32_t kStockMax = 45;

  cGarage() { init(); }
  void init();
  // The slot the car went into, or -1 (unknown or unselectable car, full garage).
  int32_t add(const cCarSpec* car, bool withStock);
  // 1 when the car in slot went, 0 when refused (bad slot, or the last car).
  int32_t dispose(int32_t slot);

  cCarSpec cars[kCarMax];
  sTimeAttackRecord records[kCarMax][kRecordMax];
  int16_t count;
  int16_t current;
  uint16_t carsBought;
  uint16_t reserved;
  uint8_t stockBounds[2];
  uint16_t stockIds[kStockMax];

private:
  void emptySlot(int32_t slot);
};

class cPartsStocker {
public:
  static constexpr int32_t kStockMax = cGarage::kStockMax;
  static constexpr int32_t kCarMax = cGarage::kCarMax;

  cPartsStocker() = default;
  virtual ~cPartsStocker() = default;

  void initialize(const cCarSpec* cars, const uint8_t* bounds, const uint16_t* ids);
  // The groups from the compact form; never reads past its 45 ids, whatever the bounds say.
  void decode(const cCarSpec* cars);
  void encode();
  int32_t addCar(uint16_t id);
  // 1 stocked, 0 nothing to stock, 2 stock overflow (nothing changed), 3 car not held.
  int32_t addParts(uint16_t carId, const uint16_t* list);
  bool hasParts(uint16_t carId, uint16_t partId) const;
  int32_t disposeCar(uint16_t id);
  int32_t disposeParts(uint16_t carId, uint16_t partId);
  int32_t disposePartsList(uint16_t carId, const uint16_t* list);
  void destroy();
  void debugDump() const {}
  static bool sort_car_id(uint16_t a, uint16_t b) { return a < b; }

  // The compact form, read by the garage after encode.
  uint8_t bounds[2] = {0xFF, 0xFF};
  uint16_t ids[kStockMax] = {};
  int32_t total = 0;
  std::vector<uint16_t> carIds;
  std::vector<int32_t> starts;
  std::vector<int32_t> sizes;
  std::vector<std::vector<uint16_t>> groups;
  std::vector<uint16_t> scratch;

private:
  int32_t findCar(uint16_t id) const;  // the last matching entry, or -1
  void recomputeStarts();
};

class cCarData;

class cCarTable {
public:
  static constexpr int32_t kMakerTableSize = 7;
  static constexpr int32_t kModelTableSize = 26;
  struct ModelEntry {
    char code[12];
    int32_t id;
  };
  static const int32_t kMakerTable[kMakerTableSize];
  static const ModelEntry kModelTable[kModelTableSize];

  // Entry i of the maker order; -1 outside.
  static int32_t getMaker(int32_t i);
  static bool IsNameCmp(const cCarData* car, const char* name);
  // The id paired with the car's model code; -1 when absent.
  static int32_t getId(const cCarData* car);
};
