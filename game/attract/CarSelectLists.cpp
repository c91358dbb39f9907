#include "game/attract/CarSelectLists.h"

#include <string>

#include "game/carmodel/NumberPlate.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"

namespace carselect {

namespace {

int32_t carCount(const cCarDB& db, int32_t maker) {
  if (maker < 0 || maker >= db.nMakerCount || maker >= static_cast<int32_t>(db.carCounts.size())) return 0;
  return db.carCounts[static_cast<size_t>(maker)];
}

int32_t numberOf(const cCarData& car) { return car.pDefaultSpec != nullptr ? car.getCarID() & 0xFF : -1; }

// The search over the maker's other car numbers, `step` 1 rising or -1 falling.
uint16_t walk(const cCarDB& db, int32_t maker, int32_t car, int32_t step) {
  const int32_t n = carCount(db, maker);
  if (n < 2) return kNoCar;
  for (int32_t k = 1; k < n; ++k) {
    const int32_t c = ((car + step * k) % n + n) % n;
    if (c != car && !isHidden(db, maker, c)) return static_cast<uint16_t>(c);
  }
  return kNoCar;
}

}  // namespace

const cCarData* carOf(const cCarDB& db, int32_t maker, int32_t car) {
  const int32_t n = carCount(db, maker);
  if (n == 0 || maker >= static_cast<int32_t>(db.carLists.size()) || db.carLists[static_cast<size_t>(maker)] == nullptr) {
    return nullptr;
  }
  const cCarData* cars = db.carLists[static_cast<size_t>(maker)].get();
  for (int32_t i = 0; i < n; ++i) {
    if (numberOf(cars[i]) == car) return &cars[i];
  }
  return nullptr;
}

bool isHidden(const cCarDB& db, int32_t maker, int32_t car) {
  const cCarData* data = carOf(db, maker, car);
  return data == nullptr || (data->ulFlags & kHiddenCar) != 0;
}

uint16_t firstCarIndex(const cCarDB& db, int32_t maker) {
  const int32_t n = carCount(db, maker);
  for (int32_t c = 0; c < n; ++c) {
    if (!isHidden(db, maker, c)) return static_cast<uint16_t>(c);
  }
  return kNoCar;
}

uint16_t nextCarIndex(const cCarDB& db, int32_t maker, int32_t car) { return walk(db, maker, car, 1); }

uint16_t previousCarIndex(const cCarDB& db, int32_t maker, int32_t car) { return walk(db, maker, car, -1); }

}  // namespace carselect

MakerSelector::MakerSelector(const cCarDB& db) {
  for (int32_t m = 0; m < db.nMakerCount; ++m) {
    int32_t visible = 0;
    const int32_t n = m < static_cast<int32_t>(db.carCounts.size()) ? db.carCounts[static_cast<size_t>(m)] : 0;
    for (int32_t c = 0; c < n; ++c) visible += carselect::isHidden(db, m, c) ? 0 : 1;
    aslVisibleCars.push_back(visible);
    const char* name = m < static_cast<int32_t>(db.makerNames.size()) ? db.makerNames[static_cast<size_t>(m)].get() : nullptr;
    addItem(name, nullptr, visible != 0);
  }
}

int32_t MakerSelector::getVisibleCount(int32_t maker) const {
  return maker >= 0 && maker < static_cast<int32_t>(aslVisibleCars.size()) ? aslVisibleCars[static_cast<size_t>(maker)] : 0;
}

CarSelector::CarSelector(const cCarDB& db, int32_t maker) {
  const int32_t n = maker >= 0 && maker < static_cast<int32_t>(db.carCounts.size()) ? db.carCounts[static_cast<size_t>(maker)] : 0;
  const cCarData* cars = n > 0 && maker < static_cast<int32_t>(db.carLists.size()) ? db.carLists[static_cast<size_t>(maker)].get() : nullptr;
  for (int32_t i = 0; cars != nullptr && i < n; ++i) {
    const cCarData& car = cars[i];
    const std::string title = std::string(car.pszName != nullptr ? car.pszName.get() : "") + " [" +
                              (car.pszCode != nullptr ? car.pszCode.get() : "") + "]";
    addItem(title.c_str(), nullptr, (car.ulFlags & carselect::kHiddenCar) == 0);
    ausCarNumber.push_back(car.pDefaultSpec != nullptr ? static_cast<uint16_t>(car.getCarID() & 0xFF) : carselect::kNoCar);
  }
  setFirstEnabledCursor();
}

uint16_t CarSelector::getCarNumber(int32_t item) const {
  return item >= 0 && item < static_cast<int32_t>(ausCarNumber.size()) ? ausCarNumber[static_cast<size_t>(item)] : carselect::kNoCar;
}

ColorSelector::ColorSelector(const cCarData* car) {
  if (car == nullptr) return;
  for (const auto& c : car->colors) {
    if (c == nullptr) continue;
    addItem(c->pszName != nullptr ? c->pszName.get() : "", nullptr, (c->ulValue4 & carselect::kColourNotOffered) == 0);
  }
}

MissionSelector::MissionSelector() {
  addItem("Automatic", nullptr, true);
  addItem("Manual", nullptr, true);
}

NumberAreaSelector::NumberAreaSelector(int32_t prefecture) {
  if (prefecture < 0 || prefecture >= cNumberPlateData::PREF_INFO_MAX) return;
  const cNumberPlateData::PrefInfo& info = cNumberPlateData::_prefInfoList[prefecture];
  const auto add = [this](uint32_t area) {
    addItem(area < static_cast<uint32_t>(cNumberPlateData::AREA_NAME_MAX) ? cNumberPlateData::_prefNameTable[area] : "", nullptr, true);
    aulArea.push_back(area);
  };
  for (uint32_t i = 0; i < info.areaCount; ++i) add(static_cast<uint32_t>(info.firstArea) + i);
  for (int32_t shared : carselect::kSharedAreaPrefectures) {
    if (prefecture == shared) add(carselect::kSharedArea);
  }
}

uint32_t NumberAreaSelector::getArea(int32_t item) const {
  if (item >= 0 && item < static_cast<int32_t>(aulArea.size())) return aulArea[static_cast<size_t>(item)];
  return aulArea.empty() ? 0 : aulArea.front();
}
