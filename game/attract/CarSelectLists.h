// The lists of car select, each a list selector (wrapping, skipping disabled items): the makers
// (enabled when a maker has a car that is not hidden, with that count per maker), the cars of
// one maker ("name [sub-name]", enabled when not hidden), the colours of one car (enabled when
// offered), the two gearboxes and the plate areas of a prefecture. Their payloads are left
// null; putList lists nothing (the 2D screens show the lists). Also the walks over a maker's car
// numbers that skip hidden cars.
#pragma once

#include <cstdint>
#include <vector>

#include "game/util/Selector.h"

class cCarDB;
class cCarData;

namespace carselect {

inline constexpr uint16_t kNoCar = 0xFFFF;
// The car-record flag that hides a car from selection, and the colour flag of a colour not
// offered.
inline constexpr uint32_t kHiddenCar = 0x1u;
inline constexpr uint32_t kColourNotOffered = 0x2u;
// The prefectures whose areas are followed by the area the two share.
inline constexpr int32_t kSharedAreaPrefectures[2] = {14, 20};
inline constexpr uint32_t kSharedArea = 106;

// The car of number `car` of the maker (the first of that number in table order), or null.
const cCarData* carOf(const cCarDB& db, int32_t maker, int32_t car);
// Whether the maker's car of that number is missing or hidden.
bool isHidden(const cCarDB& db, int32_t maker, int32_t car);
// The lowest car number of the maker whose car is not hidden; kNoCar when none is.
uint16_t firstCarIndex(const cCarDB& db, int32_t maker);
// The first car number after `car` (rising, wrapping, `car` itself excluded) whose car is not
// hidden; kNoCar when none is or the maker has fewer than 2 cars.
uint16_t nextCarIndex(const cCarDB& db, int32_t maker, int32_t car);
// The same search falling.
uint16_t previousCarIndex(const cCarDB& db, int32_t maker, int32_t car);

}  // namespace carselect

template <class T>
class tSilentSelector : public tSelector<T> {
public:
  int32_t putList(long, long, const char*, bool) const override { return this->getSize(); }
};

class MakerSelector : public tSilentSelector<char*> {
public:
  explicit MakerSelector(const cCarDB& db);
  // The maker's cars that are not hidden; 0 outside the table.
  int32_t getVisibleCount(int32_t maker) const;

  std::vector<int32_t> aslVisibleCars;
};

class CarSelector : public tSilentSelector<char*> {
public:
  // The cursor on the first enabled item (0 when none is).
  CarSelector(const cCarDB& db, int32_t maker);
  // The car number of the item (the car's number within its maker); kNoCar outside.
  uint16_t getCarNumber(int32_t item) const;

  std::vector<uint16_t> ausCarNumber;
};

class ColorSelector : public tSilentSelector<char*> {
public:
  explicit ColorSelector(const cCarData* car);
};

class MissionSelector : public tSilentSelector<char*> {
public:
  MissionSelector();
};

class NumberAreaSelector : public tSilentSelector<unsigned long> {
public:
  explicit NumberAreaSelector(int32_t prefecture);
  // The plate area of the item; the prefecture's first area outside.
  uint32_t getArea(int32_t item) const;

  std::vector<uint32_t> aulArea;
};
