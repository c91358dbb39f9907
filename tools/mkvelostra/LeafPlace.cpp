#include "tools/mkvelostra/LeafPlace.h"

#include "tools/velkwriter/VelkModuleBlocks.h"

namespace mkvelostra {

namespace {

constexpr uint32_t kPlaceSelectLocationId = 62;
constexpr uint32_t kFirstLocation = 0;

}  // namespace

velkwriter::Mom placedAt(float x, float y) {
  velkwriter::Location spot;
  spot.translation = {x, y, 0.0f};
  return velkwriter::moduleOf(kPlaceSelectLocationId, velkwriter::placeSelectLocationBlock({spot}, kFirstLocation));
}

}  // namespace mkvelostra
