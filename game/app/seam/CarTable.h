// iCarTable: what the cabinet services read of the car table: the number of makers, the
// number of models of each maker (in maker order) and the total number of cars; and what the
// event regulation reads: a car record's model code. A car key is maker index x 256 + model
// index; cars are ordered by maker, then model. The car table implements it and installs
// itself; until then get() is null and callers count no cars.
//
// The race's actors also read a car's wheel geometry: front and rear half-track, front and
// rear axle distance, which place the four wheels. The rival scenes count a car's aero parts
// by the part type of each part record the table holds for the car.
#pragma once

#include <cstdint>

class iCarTable {
public:
  virtual ~iCarTable() = default;

  virtual int32_t getMakerCount() const = 0;
  // 0 for a maker outside the table.
  virtual int32_t getModelCount(int32_t maker) const = 0;
  virtual int32_t getCarCount() const = 0;
  // The four wheel values of a car id into out; false (out unchanged) for a car the table does
  // not hold.
  virtual bool getWheelGeometry(uint16_t carId, float out[4]) const {
    (void)carId;
    (void)out;
    return false;
  }
  // The model code of the maker's first car record whose car number is the key's low byte;
  // null when there is none (and always for a table that keeps no car records).
  virtual const char* getCarCode(uint16_t key) const {
    (void)key;
    return nullptr;
  }

  // The part type of a part the table holds for the car (the low byte of the part record's
  // attribute word); -1 for a car or part the table does not know.
  virtual int32_t getPartType(uint16_t carId, uint16_t partId) const {
    (void)carId;
    (void)partId;
    return -1;
  }

  // The key of the car at index in maker and model order; -1 outside the table.
  int32_t getCarKey(int32_t index) const {
    if (index < 0) return -1;
    const int32_t makers = getMakerCount();
    for (int32_t maker = 0; maker < makers; ++maker) {
      const int32_t models = getModelCount(maker);
      if (index < models) return maker * 256 + index;
      index -= models;
    }
    return -1;
  }
  // The index of a car key in maker and model order; -1 for a key outside the table.
  int32_t getCarIndex(uint32_t key) const {
    const int32_t maker = static_cast<int32_t>((key >> 8) & 0xffu);
    const int32_t model = static_cast<int32_t>(key & 0xffu);
    if (key > 0xffffu || maker >= getMakerCount() || model >= getModelCount(maker)) return -1;
    int32_t index = model;
    for (int32_t m = 0; m < maker; ++m) index += getModelCount(m);
    return index;
  }

  static iCarTable* get() { return _pInstalled; }
  static void install(iCarTable* table) { _pInstalled = table; }

private:
  static inline iCarTable* _pInstalled = nullptr;
};
