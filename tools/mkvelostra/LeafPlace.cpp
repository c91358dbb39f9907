#include "tools/mkvelostra/LeafPlace.h"

#include "tools/velkwriter/VelkModuleBlocks.h"

namespace mkvelostra {

namespace {

constexpr uint32_t kPlaceSelectLocationId = 62;
constexpr uint32_t kFirstLocation = 0;
constexpr uint32_t kTexturePatternId = 251;
// The 256-texel sheet as a grid of 8-texel squares: a 48-texel cell is six squares a side, and
// its top-left square holds only the cell's colour (its number sits at the centre).
constexpr int32_t kGrid = 32;
constexpr int32_t kSquaresPerCell = 6;
constexpr int32_t kCellsPerRow = 5;
constexpr float kForGood = 1.0e9f;

}  // namespace

velkwriter::Mom placedAt(float x, float y) {
  velkwriter::Location spot;
  spot.translation = {x, y, 0.0f};
  return velkwriter::moduleOf(kPlaceSelectLocationId, velkwriter::placeSelectLocationBlock({spot}, kFirstLocation));
}

velkwriter::Mom panelCell(int32_t n) {
  velkwriter::TextureEntry e;
  e.duration = kForGood;
  e.columns = kGrid;
  e.rows = kGrid;
  e.cell = kSquaresPerCell * ((n / kCellsPerRow) * kGrid + n % kCellsPerRow);
  return velkwriter::moduleOf(kTexturePatternId, velkwriter::texturePatternBlock({e}, 0, 0));
}

}  // namespace mkvelostra
