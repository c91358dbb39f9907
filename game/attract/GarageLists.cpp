/*
 * Builds the garage's car list and its yes/no list; car items carry the addresses of records
 * inside the garage, not copies made here.
 */
#include "game/attract/GarageLists.h"

#include <algorithm>

#include "game/playerdata/Garage.h"

QuerySelector::QuerySelector() {
  addItem(kYes, nullptr, true);
  addItem(kNo, nullptr, true);
}

namespace garage_list {

std::unique_ptr<GarageSelector> createCarList(cGarage& garage, bool firstVisit) {
  auto list = std::make_unique<GarageSelector>();
  const int32_t n = std::clamp<int32_t>(garage.count, 0, cGarage::kCarMax);
  // An empty garage keeps its index as it is, and the cursor then goes to 0.
  if (n > 0) garage.current = static_cast<int16_t>(std::clamp<int32_t>(garage.current, 0, n - 1));
  for (int32_t i = 0; i < n; ++i) list->addItem(i == garage.current ? "*" : " ", &garage.cars[i], true);
  if (firstVisit && n <= 2) list->addItem("", nullptr, true);
  list->setCursor(n > 0 ? garage.current : 0);
  return list;
}

}  // namespace garage_list
