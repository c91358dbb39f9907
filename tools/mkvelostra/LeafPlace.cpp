#include "tools/mkvelostra/LeafPlace.h"

#include <algorithm>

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
constexpr uint32_t kUVSetId = 2027;

// The modules that draw the leaf's cells or pictures themselves.
bool drawsPictures(uint32_t id) {
  switch (id) {
    case 2029:  // list draw
    case 2066:  // list draw 2
    case 2044:  // layer draw
    case 2063:  // layer draw 2
    case 2067:  // counter draw 2
    case 2068:  // copy draw 2
    case 2045:  // primitive draw
    case 2061:  // primitive draw 2
      return true;
    default:
      return false;
  }
}

bool drawsText(uint32_t id) {
  switch (id) {
    case 2050:  // fit array text
    case 2051:  // fit draw ex
    case 2052:  // fit array text ex
    case 2062:  // fit draw 2
    case 2071:  // fit array text 2
      return true;
    default:
      return false;
  }
}

bool carries(const ScreenLeaf& leaf, bool (*kind)(uint32_t)) {
  for (const velkwriter::MomList& list : leaf.lists) {
    for (const velkwriter::Mom& m : list.moms) {
      if (kind(m.momId)) return true;
    }
  }
  return false;
}

bool isUVSet(uint32_t id) { return id == kUVSetId; }

}  // namespace

velkwriter::Mom placedAt(float x, float y) { return placedAt(x, y, 0.0f); }

velkwriter::Mom placedAt(float x, float y, float z) {
  velkwriter::Location spot;
  spot.translation = {x, y, z};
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

velkwriter::Mom sheetSteps(int32_t rows, const std::vector<float>& frames) {
  std::vector<velkwriter::TextureEntry> steps;
  for (size_t n = 0; n < frames.size(); ++n) {
    velkwriter::TextureEntry e;
    e.duration = n + 1 == frames.size() ? kForGood : frames[n];
    e.columns = 1;
    e.rows = rows;
    e.cell = static_cast<int32_t>(n);
    steps.push_back(e);
  }
  return velkwriter::moduleOf(kTexturePatternId, velkwriter::texturePatternBlock(steps, 0, 0));
}

velkwriter::Mom turningAboutVertical(float degreesPerFrame) {
  return velkwriter::moduleOf(kRotateAddId, velkwriter::rotateAddBlock({0.0f, degreesPerFrame, 0.0f}, kNoCounter));
}

void showPanelCells(ScreenLeaf& leaf, int32_t first) {
  if (leaf.slot != kScreenSlotPanel || leaf.kind != kQuadLeaf) return;
  for (velkwriter::MomList& list : leaf.lists) {
    // A list that picks its own cell keeps it.
    if (std::any_of(list.moms.begin(), list.moms.end(), [](const velkwriter::Mom& m) { return m.momId == kTexturePatternId; })) continue;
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

void layOutPanels(ScreenTable& table) {
  for (ScreenTrunk& trunk : table.trunks) {
    for (ScreenBranch& branch : trunk.branches) {
      for (ScreenLeaf& leaf : branch.leaves) {
        if (leaf.slot != kScreenSlotPanel || leaf.kind != kQuadLeaf || !leaf.quadDrawn) continue;
        // A leaf of no area was placed by its modules already.
        if (leaf.width == 0.0f && leaf.height == 0.0f) continue;
        if (carries(leaf, drawsPictures) || carries(leaf, drawsText)) placeAtCentre(leaf);
        if (!carries(leaf, isUVSet)) showPanelCells(leaf, leaf.pattern);
      }
    }
  }
}

void placeLeaves(ScreenTable& table) {
  for (ScreenTrunk& trunk : table.trunks) {
    for (ScreenBranch& branch : trunk.branches) {
      for (ScreenLeaf& leaf : branch.leaves) placeAtCentre(leaf);
    }
  }
}

}  // namespace mkvelostra
