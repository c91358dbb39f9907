// The garage's lists: GarageSelector, one item per owned car (its record in the player's garage
// as payload, the current car's label marked "*") and, on the first visit with at most two
// cars, the purchase item (no payload); QuerySelector, the yes and no of its questions (labels
// in Shift-JIS). Their listings draw nothing (the 2D menu shows the list).
#pragma once

#include <cstdint>
#include <memory>

#include "game/util/Selector.h"

struct cCarSpec;
class cGarage;

class GarageSelector : public tSelector<cCarSpec> {
public:
  int32_t putList(long, long, const char*, bool) const override { return getSize(); }
};

class QuerySelector : public tSelector<char*> {
public:
  // "はい", "いいえ" in Shift-JIS.
  static constexpr const char kYes[] = "\x82\xCD\x82\xA2";
  static constexpr const char kNo[] = "\x82\xA2\x82\xA2\x82\xA6";
  QuerySelector();
  int32_t putList(long, long, const char*, bool) const override { return getSize(); }
};

namespace garage_list {

// The list of the garage's cars (the current car index clamped into 0 .. count - 1 and written
// back; its item under the cursor), plus the purchase item on the first visit with at most two
// cars.
std::unique_ptr<GarageSelector> createCarList(cGarage& garage, bool firstVisit);

}  // namespace garage_list
