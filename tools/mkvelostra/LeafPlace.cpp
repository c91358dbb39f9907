#include "tools/mkvelostra/LeafPlace.h"

#include "tools/mkvelostra/VostScreens.h"
#include "tools/velkwriter/VelkModuleBlocks.h"

namespace mkvelostra {

namespace {

constexpr uint32_t kPlaceSelectLocationId = 62;
constexpr uint32_t kFirstLocation = 0;
constexpr uint32_t kTexturePatternId = 251;
constexpr uint32_t kRotateAddId = 21;
constexpr int32_t kNoCounter = 0;
// The 256-texel sheet as a grid of 8-texel squares: a 48-texel cell is six squares a side, and
// its top-left square holds only the cell's colour (its number sits at the centre).
constexpr int32_t kGrid = 32;
constexpr int32_t kSquaresPerCell = 6;
constexpr int32_t kCellsPerRow = 5;
constexpr float kForGood = 1.0e9f;
constexpr int32_t kPanelCells = 25;
constexpr int32_t kFadeOutList = 9;
constexpr uint32_t kQuadLeaf = 8;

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

velkwriter::Mom turningAboutVertical(float degreesPerFrame) {
  return velkwriter::moduleOf(kRotateAddId, velkwriter::rotateAddBlock({0.0f, degreesPerFrame, 0.0f}, kNoCounter));
}

void showPanelCells(ScreenLeaf& leaf, int32_t first) {
  if (leaf.slot != kScreenSlotPanel || leaf.kind != kQuadLeaf) return;
  for (velkwriter::MomList& list : leaf.lists) {
    const int32_t k = list.momListId == kFadeOutList ? 0 : list.momListId;
    const int32_t cell = ((first + k) % kPanelCells + kPanelCells) % kPanelCells;
    list.moms.insert(list.moms.begin(), panelCell(cell));
  }
}

void placeAtCentre(ScreenLeaf& leaf) {
  bool modules = false;
  for (const velkwriter::MomList& list : leaf.lists) modules = modules || !list.moms.empty();
  if (!modules || (leaf.x == 0.0f && leaf.y == 0.0f)) return;
  const velkwriter::Mom place = placedAt(leaf.x, leaf.y);
  for (velkwriter::MomList& list : leaf.lists) list.moms.insert(list.moms.begin(), place);
  leaf.x = 0.0f;
  leaf.y = 0.0f;
}

void placeLeaves(ScreenTable& table) {
  for (ScreenTrunk& trunk : table.trunks) {
    for (ScreenBranch& branch : trunk.branches) {
      for (ScreenLeaf& leaf : branch.leaves) placeAtCentre(leaf);
    }
  }
}

}  // namespace mkvelostra
