// The list draw modules: where the anchor and the direction put the entries, the cells their
// patterns pick from each texture source, the sort groups of both versions, the colours of
// cells and shadows, what the setters write, a kept pattern replayed on a module made later,
// and the faults that draw nothing.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "game/tests/vostmodules/VelmLayerSupport.h"
#include "game/vostmodules/velm_list_draw.h"

namespace {

using namespace velmlayer_test;

ListDrawParam row(int32_t direction, int32_t anchor, float w0, float h0, int n) {
  ListDrawParam p;
  p.cellWidth = w0;
  p.cellHeight = h0;
  p.direction = direction;
  p.anchor = anchor;
  for (int i = 0; i < n; ++i) {
    ListEntry e;
    e.pattern = i;
    p.entries.push_back(e);
  }
  return p;
}

class VelmDrawList : public VelmLayerFramework {
protected:
  // The cell quads of a frame (every other packet when the list has shadows).
  std::vector<Box> cells(bool shadows = false) const {
    std::vector<Box> out;
    const std::vector<const scenePacket*> q = quads();
    for (size_t i = 0; i < q.size(); i += shadows ? 2 : 1) out.push_back(boxOf(vertices(q[i])));
    return out;
  }
  VelkTrunk* list2(const ListDrawParam& p, int32_t sortGroup = 0, int32_t key = 5) {
    return start(trunkOf({sheetLeaf({vostMom(2066, listDraw2Block(p), key)})}, sortGroup));
  }
  VelkTrunk* list1(const ListDrawParam& p, int32_t sortGroup = 0, int32_t key = 5) {
    return start(trunkOf({sheetLeaf({vostMom(2029, listDrawBlock(p), key)})}, sortGroup));
  }
};

TEST_F(VelmDrawList, LayoutFollowsDirectionAnchorAndGaps) {
  struct Case {
    ListDrawParam p;
    std::vector<Box> want;
    const char* what;
  } cases[] = {
      {row(1, 0, 32, 32, 3), {{0, -32, 32, 0}, {36, -32, 68, 0}, {72, -32, 104, 0}}, "rightward, anchor 0, gap 4"},
      {row(1, 3, 32, 32, 3), {{-54, -32, -22, 0}, {-18, -32, 14, 0}, {18, -32, 50, 0}}, "anchor 3: Wt 108 / 2 left"},
      {row(3, 0, 16, 16, 2), {{0, -16, 16, 0}, {0, -34, 16, -18}}, "downward, gap 2"},
      {row(0, 0, 32, 32, 3), {{64, -32, 96, 0}, {32, -32, 64, 0}, {0, -32, 32, 0}}, "leftward: the first at the right"},
      {row(1, 8, 32, 32, 3), {{-96, 0, -64, 32}, {-64, 0, -32, 32}, {-32, 0, 0, 32}}, "anchor 8: bottom-right on 0"},
      {row(2, 4, 32, 32, 2), {{-16, -32, 16, 0}, {-16, 0, 16, 32}}, "upward about its centre"},
      {row(5, 0, 32, 32, 3), {{0, -32, 32, 0}, {0, -32, 32, 0}, {0, -32, 32, 0}}, "another direction: the pen's start"},
      {row(5, 1, 32, 32, 2), {{0, -16, 32, 16}, {0, -16, 32, 16}}, "another direction, anchor 1: H0 / 2 up"},
  };
  cases[0].p.gapX = 4;
  cases[1].p.gapX = 4;
  cases[2].p.gapY = 2;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    frame(list2(c.p));
    const std::vector<Box> got = cells();
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_FLOAT_EQ(got[i].x0, c.want[i].x0) << i;
      EXPECT_FLOAT_EQ(got[i].y0, c.want[i].y0) << i;
      EXPECT_FLOAT_EQ(got[i].x1, c.want[i].x1) << i;
      EXPECT_FLOAT_EQ(got[i].y1, c.want[i].y1) << i;
    }
  }
}

TEST_F(VelmDrawList, AnchorTableKeepsItsIrregularEntries) {
  // A few entries that do not follow one rule: the left column of a row uses H0, a column's
  // types 2 and 5 end on H0, and a direction outside the four moves only types 1, 2 and 7.
  struct Case {
    int32_t anchor, d;
    float dx, dy;
  } cases[] = {
      {2, 0, 100 - 10, 20}, {2, 2, 0, 20},  {5, 2, -50, 20}, {8, 2, -100, 20}, {1, 2, 0, 20 - 25},
      {7, 1, -100, 10},     {7, 7, 0, 10},  {2, 9, 0, 20},   {8, 9, 0, 0},     {9, 1, 0, 0},
      {-1, 1, 0, 0},        {4, 3, -50, 25}, {0, 0, 90, 0},  {6, 0, -10, 0},   {3, 0, 50 - 10, 0},
  };
  for (const Case& c : cases) {
    float dx = 1, dy = 1;
    vostListAnchor(c.anchor, c.d, 10, 20, 100, 50, &dx, &dy);
    EXPECT_FLOAT_EQ(dx, c.dx) << "anchor " << c.anchor << ", direction " << c.d;
    EXPECT_FLOAT_EQ(dy, c.dy) << "anchor " << c.anchor << ", direction " << c.d;
  }
}

TEST_F(VelmDrawList, OffsetsAndScalesStayInThePen) {
  ListDrawParam p = row(1, 0, 32, 32, 2);
  p.entries[0].offsetX = 10;
  p.entries[0].scaleW = 2;
  p.entries[1].scaleH = 0.5f;
  frame(list2(p));
  const std::vector<Box> got = cells();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_FLOAT_EQ(got[0].x0, 10) << "the offset before the first";
  EXPECT_FLOAT_EQ(got[0].x1, 74) << "twice as wide";
  EXPECT_FLOAT_EQ(got[1].x0, 42) << "the pen steps by W0, unscaled, and keeps the offset";
  EXPECT_FLOAT_EQ(got[1].y1 - got[1].y0, 16);
}

TEST_F(VelmDrawList, CellsComeFromTheGridOfTheTextureSource) {
  // Column by column with 16 x 16 cells on the 256 x 64 sheet: 4 to a column.
  ListDrawParam p = row(1, 0, 16, 16, 1);
  p.textureMode = 1;
  p.entries[0].pattern = 5;
  VelkTrunk* t = list2(p);
  frame(t);
  auto* m = moduleOf<_velmListDraw2>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->slCellsPerRow, 16);
  EXPECT_EQ(m->slCellsPerColumn, 4);
  ASSERT_EQ(quads().size(), 1u);
  std::vector<Vertex> v = vertices(quads()[0]);
  EXPECT_FLOAT_EQ(v[0].u, 16.0f / 256) << "column 1";
  EXPECT_FLOAT_EQ(v[0].v, 16.0f / 64) << "row 1";
  EXPECT_FLOAT_EQ(v[3].u, 32.0f / 256);
  EXPECT_FLOAT_EQ(v[3].v, 32.0f / 64);
  EXPECT_EQ(m->slLastPattern, 5);
  EXPECT_EQ(quads()[0]->pAttribute->pTexture, texture(t, kSheet, 0));

  // Row by row: 16 to a row.
  reset();
  p.textureMode = 0;
  p.entries[0].pattern = 17;
  frame(list2(p));
  v = vertices(quads()[0]);
  EXPECT_FLOAT_EQ(v[0].u, 16.0f / 256);
  EXPECT_FLOAT_EQ(v[0].v, 16.0f / 64);

  // Mode 2: every pattern a whole texture, the number offset by the pattern.
  reset();
  ListDrawParam whole = row(1, 0, 8, 8, 1);
  whole.resource = kMany;
  whole.texture = 10;
  whole.textureMode = 2;
  whole.entries[0].pattern = 3;
  t = list2(whole);
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_EQ(quads()[0]->pAttribute->pTexture, texture(t, kMany, 13));
  v = vertices(quads()[0]);
  EXPECT_FLOAT_EQ(v[0].u, 0);
  EXPECT_FLOAT_EQ(v[3].u, 1);
  EXPECT_FLOAT_EQ(v[3].v, 1);
}

TEST_F(VelmDrawList, AUserTextureOrDatabaseOnceSetStaysTheSource) {
  // On the 4 x 4 textures a 32 x 32 cell finds no grid: nothing is drawn.
  ListDrawParam p = row(1, 0, 32, 32, 1);
  p.resource = kMany;
  p.entries[0].pattern = 9;
  VelkTrunk* t = list2(p);
  frame(t);
  EXPECT_TRUE(quads().empty());
  auto* m = moduleOf<_velmListDraw2>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  _sSerial::_sTexture* sheet = texture(t, kSheet, 0);
  m->setUserTexture(sheet);
  EXPECT_EQ(m->slCellsPerRow, 8);
  EXPECT_EQ(m->slCellsPerColumn, 2);
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  std::vector<Vertex> v = vertices(quads()[0]);
  EXPECT_FLOAT_EQ(v[0].u, 32.0f / 256) << "pattern 9: column 1";
  EXPECT_FLOAT_EQ(v[0].v, 0.5f) << "row 1";
  EXPECT_EQ(quads()[0]->pAttribute->pTexture, sheet);
  m->setUserTexture(nullptr);
  frame(t);
  EXPECT_EQ(quads()[0]->pAttribute->pTexture, sheet) << "a null texture changes nothing";

  // With both set the user texture gives the coordinates and the drawn texture.
  m->setSceneDatabaseTex(database(t, kMany));
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_EQ(quads()[0]->pAttribute->pTexture, sheet);
  EXPECT_FLOAT_EQ(vertices(quads()[0])[0].u, 32.0f / 256);

  // A database alone: the grid from its texture at the texture number.
  reset();
  p.resource = kMany;
  t = list2(p);
  frame(t);
  m = moduleOf<_velmListDraw2>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  m->setSceneDatabaseTex(database(t, kSheet));
  EXPECT_EQ(m->slCellsPerRow, 8);
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_EQ(quads()[0]->pAttribute->pTexture, texture(t, kSheet, 0));
}

TEST_F(VelmDrawList, SortGroupsOfBothVersions) {
  struct Case {
    bool second;
    sDrawParam param;
    uint16_t cell, shadow;
    const char* what;
  } cases[] = {
      {true, {}, 5, 4, "2066: cells g, shadows g - 1"},
      {false, {}, 6, 5, "2029: cells g + 1, shadows g"},
      {true, {true, 12}, 12, 11, "2066 with the leaf's draw parameters"},
      {false, {true, 12}, 13, 12, "2029 with them"},
      {true, {true, 0}, 5, 4, "a group of 0 leaves the environment's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    space_.defaultParam = c.param;
    ListDrawParam p = row(1, 0, 32, 32, 2);
    p.shadow = 1;
    frame(c.second ? list2(p, 5) : list1(p, 5));
    const std::vector<const scenePacket*> q = quads();
    ASSERT_EQ(q.size(), 4u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(q[2 * i]->pAttribute->usSortGroup, c.cell);
      EXPECT_EQ(q[2 * i + 1]->pAttribute->usSortGroup, c.shadow);
    }
  }
}

TEST_F(VelmDrawList, ColoursOfCellsAndShadows) {
  ListDrawParam p = row(1, 0, 32, 32, 1);
  p.blendMode = 1;
  p.shadow = 1;
  p.shadowX = 3;
  p.shadowY = -2;
  p.shadowColor[0] = 0.5f;
  p.shadowColor[1] = 0;
  p.shadowColor[2] = 2;
  p.shadowColor[3] = 0.5f;
  p.entries[0].color[1] = 0.5f;
  p.entries[0].color[2] = 0.25f;
  frame(start(trunkOf({sheetLeaf({colourer(1, 1, 1, 0.5f), vostMom(2066, listDraw2Block(p), 5)})})));
  const std::vector<const scenePacket*> q = quads();
  ASSERT_EQ(q.size(), 2u);
  // The leaf's alpha 0.5 times the entry's; the entry's green and blue.
  EXPECT_EQ(vertices(q[0])[0].colour, 0x7FFF7F3Fu);
  EXPECT_EQ(q[0]->pAttribute->uBlendMode, 1) << "the block's blend mode";
  // Each byte times its factor, clamped: red 127, green 0, blue 126, alpha 63.
  EXPECT_EQ(vertices(q[1])[0].colour, 0x3F7F007Eu);
  EXPECT_EQ(q[1]->pAttribute->uBlendMode, 0) << "shadows blend normally";
  const Box cell = boxOf(vertices(q[0]));
  const Box shadow = boxOf(vertices(q[1]));
  EXPECT_FLOAT_EQ(shadow.x0 - cell.x0, 3);
  EXPECT_FLOAT_EQ(shadow.y0 - cell.y0, -2);
}

TEST_F(VelmDrawList, FirstVersionKeepsItsCopiesAndRefreshesTheTextureNumber) {
  ListDrawParam p = row(1, 0, 16, 16, 1);
  p.textureMode = 7;  // nonzero: column by column
  p.entries[0].pattern = 5;
  p.resource = kMany;
  p.texture = 2;
  VelkTrunk* t = list1(p);
  frame(t);
  auto* m = moduleOf<_velmListDraw>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->slTextureNo, 2);
  EXPECT_FLOAT_EQ(m->fCellWidth, 16);
  EXPECT_TRUE(m->setSurface(6));
  frame(t);
  EXPECT_EQ(m->slTextureNo, 6) << "copied at every exec";
  EXPECT_TRUE(quads().empty()) << "16 x 16 cells on 4 x 4 textures: no grid";
  m->setUserTexture(texture(t, kSheet, 0));
  EXPECT_EQ(m->slCellNum, 64);
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_FLOAT_EQ(vertices(quads()[0])[0].u, 16.0f / 256) << "column 1";
  EXPECT_FLOAT_EQ(vertices(quads()[0])[0].v, 0.25f) << "row 1";
}

TEST_F(VelmDrawList, SettersWriteTheSharedRecords) {
  ListDrawParam p = row(1, 0, 32, 32, 2);
  const VldaWriter w = trunkOf({sheetLeaf({vostMom(2066, listDraw2Block(p), 5)})});
  VelkDataInst* inst = load(w);
  VelkTrunk* a = start(inst);
  VelkTrunk* b = start(inst);
  frame(a);
  frame(b);
  auto* ma = moduleOf<_velmListDraw2>(a, 0, 0);
  auto* mb = moduleOf<_velmListDraw2>(b, 0, 0);
  ASSERT_NE(ma, nullptr);
  ASSERT_NE(mb, nullptr);
  EXPECT_TRUE(ma->setPattern(1, 12));
  EXPECT_EQ(mb->getPattern(1), 12) << "a module of the same record sees the write";
  EXPECT_FALSE(ma->setPattern(2, 1)) << "past the entries";
  EXPECT_FALSE(ma->setPattern(-1, 1));
  EXPECT_EQ(ma->getPattern(2), -1);
  EXPECT_TRUE(ma->setEntryColor(0, 0, 1, 0, 1));
  EXPECT_FALSE(ma->setEntryColor(5, 0, 1, 0, 1));
  frame(a);
  const std::vector<const scenePacket*> q = quads();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(vertices(q[0])[0].colour, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(vertices(q[1])[0].u, 32.0f / 256 * 4) << "pattern 12: column 4";
  EXPECT_FLOAT_EQ(vertices(q[1])[0].v, 0.5f);
}

// A global space that keeps a pattern call for a key and replays it onto a module of that key
// when the kit asks, as the 2D layer's soft-control stack does.
class KeepingSpace : public vosttest::RecordingGlobalSpace {
public:
  int32_t callbackMakeMomentum(_velkTrunkStatus* trunk, _velkMomBase* module) override {
    const int32_t key = selectedKey(trunk);
    RecordingGlobalSpace::callbackMakeMomentum(trunk, module);
    auto* list = dynamic_cast<_velmListDrawBase*>(module);
    const auto it = kept.find(key);
    if (list == nullptr || it == kept.end()) return 0;
    return list->setPattern(it->second.first, it->second.second) ? 1 : 0;
  }
  std::map<int32_t, std::pair<int32_t, int32_t>> kept;
};

TEST_F(VelmDrawList, AKeptPatternIsReplayedOnAModuleMadeLater) {
  KeepingSpace keeping;
  iVostGlobalSpace::install(&keeping);
  for (uint32_t id : {2066u, 2029u}) {
    SCOPED_TRACE(id);
    ListDrawParam p = row(1, 0, 32, 32, 2);
    const auto block = id == 2066 ? listDraw2Block(p) : listDrawBlock(p);
    // The game's call with its keep flag: the module there now takes it, and it is kept.
    VelkTrunk* first = start(trunkOf({sheetLeaf({vostMom(id, block, 7)})}));
    frame(first);
    auto* found = dynamic_cast<_velmListDrawBase*>(keeping.find(&first->_status, 7));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->setPattern(1, 3));
    keeping.kept[7] = {1, 3};
    // A module made afterwards from data of its own.
    VelkTrunk* later = start(trunkOf({sheetLeaf({vostMom(id, block, 7)})}));
    frame(later);
    auto* m = moduleOf<_velmListDrawBase>(later, 0, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getPattern(1), 3);
    ASSERT_EQ(quads().size(), 2u);
    EXPECT_FLOAT_EQ(vertices(quads()[1])[0].u, 3 * 32.0f / 256);
    trunks_.clear();
    XolContainer::DeleteAll();
    keeping.kept.clear();
    EXPECT_TRUE(keeping.entries.empty());
    EXPECT_EQ(keeping.drawObjects, 0);
  }
  iVostGlobalSpace::install(&space_);
}

TEST_F(VelmDrawList, FaultsDrawNothingOfWhatTheyReach) {
  struct Case {
    ListDrawParam p;
    size_t quads;
    const char* what;
  } cases[] = {
      {row(1, 0, 0.5f, 32, 2), 0, "a cell width below 1"},
      {row(1, 0, 32, 0, 2), 0, "a cell height of 0"},
      {row(1, 0, 300, 32, 2), 0, "a cell wider than the texture: no column"},
      {row(1, 0, 32, 32, 2), 0, "a resource index past the leaf's list"},
      {row(1, 0, 32, 32, 2), 0, "a texture number past the database"},
      {row(1, 0, 32, 32, 2), 1, "mode 2: a pattern past the database skips its entry"},
      {row(1, 0, 32, 32, 0), 0, "no entries"},
  };
  cases[3].p.resource = 7;
  cases[4].p.texture = 1;
  cases[5].p.textureMode = 2;
  cases[5].p.entries[1].pattern = 1;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    frame(list2(c.p));
    EXPECT_EQ(quads().size(), c.quads);
  }
}

TEST_F(VelmDrawList, ShortDataLeavesTheModuleInert) {
  ListDrawParam p = row(1, 0, 32, 32, 2);
  // A block that the image's end cuts.
  const Mom cut = cutByEnd(vostMom(2066, listDraw2Block(p), 5));
  // An entry table whose count names more entries than its table holds inside the image.
  Block past = listDraw2Block(p);
  past.blocks[0].words[0] = 1u << 30;
  for (const Mom& mom : {cut, vostMom(2066, past, 5)}) {
    reset();
    VelkTrunk* t = start(trunkOf({sheetLeaf({mom})}));
    frame(t);
    EXPECT_TRUE(quads().empty());
    auto* m = moduleOf<_velmListDraw2>(t, 0, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isInert() || m->isBroken());
    EXPECT_FALSE(m->setPattern(0, 1));
  }
}

TEST_F(VelmDrawList, ARefusedReservationSkipsTheQuadsItCannotTake) {
  // Room for three quads of 4 vertices.
  _sPrimitive::terminateWorkBuffer();
  _sPrimitive::initializeWorkBuffer(3 * 4 * sizeof(Vertex), 4096);
  ListDrawParam p = row(1, 0, 32, 32, 2);
  p.shadow = 1;
  frame(list2(p));
  EXPECT_EQ(quads().size(), 3u) << "the last shadow finds no room";
  _sPrimitive::terminateWorkBuffer();
  _sPrimitive::initializeWorkBuffer(1u << 20, 4096);
}

// A list of as many entries as the module takes has a cell and a shadow batch for each: ended,
// it hands them to the kit's deletion list in a way that leaves none alive once the list is
// emptied (one object each would overflow the list, which never deletes what it refuses).
TEST_F(VelmDrawList, TheLongestListEndedLeavesNoBatchAlive) {
  for (const bool second : {false, true}) {
    SCOPED_TRACE(second ? "2066" : "2029");
    reset();
    const ListDrawParam p = row(1, 0, 8, 8, _velmListDrawBase::kMaxEntries);
    VelkTrunk* t = second ? list2(p) : list1(p);
    frame(t);
    EXPECT_EQ(space_.drawObjects, 2 * _velmListDrawBase::kMaxEntries);
    reset();
    XolContainer::DeleteAll();
    EXPECT_EQ(space_.drawObjects, 0) << "batches outlived their module and the deletion list";
  }
}

}  // namespace
