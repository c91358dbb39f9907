#include "game/attract/CarSelectPlate.h"

#include <cstdlib>

#include "game/carmodel/NumberPlate.h"

namespace carselect {

uint32_t plateArea(int32_t prefecture, int32_t areaCursor) {
  if (prefecture < 0 || prefecture >= cNumberPlateData::PREF_INFO_MAX) return 0;
  return static_cast<uint32_t>(cNumberPlateData::_prefInfoList[prefecture].firstArea) + static_cast<uint32_t>(areaCursor);
}

void numberPlateInfo(uint16_t carId, uint32_t area, const sPlateSource& source, cNumberPlate& plate) {
  if (source.bCard) {
    plate.create(static_cast<int32_t>(area), source.ulKey, carId, source.slColour, static_cast<int16_t>(source.usSerial));
    return;
  }
  const int32_t r1 = std::rand();
  const int32_t r2 = std::rand() % 9;
  const char* name = area < static_cast<uint32_t>(cNumberPlateData::AREA_NAME_MAX) ? cNumberPlateData::_prefNameTable[area] : nullptr;
  plate.set(name, cNumberPlate::makeSmallNumber(carId, r2), kHireKana, r1 % 99999 + 1);
}

}  // namespace carselect
