// The shadow and align draw modules: where the align module puts its elements in each layout,
// the cells they show, the sort group they take from the draw parameters; the shadow module's
// own quad, its sort group one below the leaf's, and the shadows an align module made after it
// takes over.
#include <gtest/gtest.h>

#include <vector>

#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "game/vostmodules/velm_align_draw.h"
#include "game/vostmodules/velm_shadow_draw.h"

namespace {

using namespace velmdraw_test;

class VelmDrawShadow : public VelmDrawFramework {
protected:
  // The centre of quad i of a packet.
  static void centre(const scenePacket* p, int i, float* x, float* y) {
    // Vertices 0 and 3 are opposite corners of a quad, so their midpoint is its centre.
    const std::vector<Vertex> v = vertices(p);
    *x = (v[4 * i].x + v[4 * i + 3].x) / 2;
    *y = (v[4 * i].y + v[4 * i + 3].y) / 2;
  }
};

// Builds parameters for layout 1, which sets elements a fixed step apart. Direction 0 runs to the
// right and 1 downwards; alignment 0 starts at the origin, 1 centres the row, 2 ends it on x and 3
// ends the column on y. Fields not set here keep the struct's defaults.
AlignDrawParam stepped(int32_t n, int32_t cell, int32_t gap, int32_t alignment, int32_t direction = 0) {
  AlignDrawParam p;
  p.cellWidth = cell;
  p.cellHeight = cell;
  p.layout = 1;
  p.gap = gap;
  p.count = n;
  p.alignment = alignment;
  p.direction = direction;
  return p;
}

TEST_F(VelmDrawShadow, AlignedElementsStandWhereTheirLayoutPutsThem) {
  struct Case {
    AlignDrawParam p;
    std::vector<float> xs;
    std::vector<float> ys;
    const char* what;
  } cases[] = {
      {stepped(3, 32, 4, 1), {-52.0f, -16.0f, 20.0f}, {0, 0, 0}, "stepped, centred: the row is 104 wide"},
      {stepped(2, 20, 0, 3, 1), {0, 0}, {40.0f, 20.0f}, "stepped down, ending on y: the column is 40 high"},
      {stepped(3, 10, 2, 2), {-34.0f, -22.0f, -10.0f}, {0, 0, 0}, "ending on x"},
      {stepped(2, 10, 2, 0, 1), {0, 0}, {0.0f, -12.0f}, "no alignment, each below the one before"},
  };
  // In the first case the step is 32 + 4 = 36 and the row is 3 * 32 + 2 * 4 = 104 wide, so it
  // starts at -104 / 2 = -52. That is where the first element's centre stands, not its left edge.
  for (Case& c : cases) {
    reset();
    c.p.layout = 1;
    VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2040, alignDrawBlock(c.p))})}));
    frame(t);
    ASSERT_EQ(quads().size(), 1u) << c.what;
    ASSERT_EQ(quads()[0]->usVertexNumber, 4 * c.xs.size()) << c.what;
    for (size_t i = 0; i < c.xs.size(); ++i) {
      float x = 0, y = 0;
      centre(quads()[0], static_cast<int>(i), &x, &y);
      EXPECT_FLOAT_EQ(x, c.xs[i]) << c.what << ", element " << i;
      EXPECT_FLOAT_EQ(y, c.ys[i]) << c.what << ", element " << i;
    }
  }
}

TEST_F(VelmDrawShadow, SpreadElementsFillTheGapsLengthWithAnIntegerPitch) {
  struct Case {
    int32_t n, cw, g;
    std::vector<float> xs;
  } cases[] = {
      {5, 10, 100, {0.0f, 22.0f, 44.0f, 66.0f, 88.0f}},  // (100 - 50) / 4 = 12, + 10
      {1, 10, 100, {0.0f}},                              // one element: at 0, no division
      {2, 30, 10, {0.0f, -20.0f}},                       // the last at g - cw
  };
  // In the first case 50 / 4 is cut to 12, so the last element ends at 98 and not at 100. In the
  // third the cells are wider than the length: (10 - 60) / 1 + 30 = -20, and the row runs
  // backwards. One element has n - 1 = 0 gaps to divide by.
  for (const Case& c : cases) {
    reset();
    AlignDrawParam p;
    p.layout = 0;
    p.cellWidth = c.cw;
    p.cellHeight = 10;
    p.gap = c.g;
    p.count = c.n;
    p.pivotType = 0;  // the element's origin at its top-left corner
    VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2040, alignDrawBlock(p))})}));
    frame(t);
    ASSERT_EQ(quads().size(), 1u);
    const std::vector<Vertex> v = vertices(quads()[0]);
    for (size_t i = 0; i < c.xs.size(); ++i) EXPECT_FLOAT_EQ(v[4 * i].x, c.xs[i]) << c.n << " elements, " << i;
  }
}

TEST_F(VelmDrawShadow, GapOnlyStepsPutEveryElementAtTheSamePlaceAndEachShowsItsCell) {
  AlignDrawParam p = stepped(3, 48, 0, 0);
  // The step is now the gap without the cell size, 0 instead of 48 + 0, so the quads coincide
  // while each keeps its own cell.
  p.gapOnly = 1;
  VelkTrunk* t = start(trunkOf({quadLeaf({mover(5.0f, 6.0f), vostMom(2040, alignDrawBlock(p))})}));
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  const std::vector<Vertex> v = vertices(quads()[0]);
  for (int i = 0; i < 3; ++i) {
    float x = 0, y = 0;
    centre(quads()[0], i, &x, &y);
    EXPECT_FLOAT_EQ(x, 5.0f) << i;
    EXPECT_FLOAT_EQ(y, 6.0f) << i;
    // 48-texel cells of the 256-texel sheet, five to a row.
    EXPECT_FLOAT_EQ(v[4 * i].u, i * 48.0f / 256.0f) << "cell " << i;
    EXPECT_FLOAT_EQ(v[4 * i + 1].u, (i + 1) * 48.0f / 256.0f) << "cell " << i;
    EXPECT_FLOAT_EQ(v[4 * i].v, 0.0f);
    EXPECT_EQ(v[4 * i].colour, 0xFFFFFFFFu);
  }
  auto* m = moduleOf<_velmAlignDraw>(t, 0, 1);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->pBatch->uBlendMode, 0u);
  EXPECT_EQ(quads()[0]->pAttribute->uBlendMode, 0);
}

TEST_F(VelmDrawShadow, TheShadowIsTheLeafsRectangleMovedTintedAndOneGroupBelow) {
  ShadowDrawParam p;
  p.offsetX = 4.0f;
  p.offsetY = -3.0f;
  p.red = 0.0f;
  p.green = 0.5f;
  p.blue = 2.0f;
  p.alpha = 0.5f;
  for (int32_t group : {5, 0}) {
    reset();
    VelkTrunk* t = start(trunkOf({quadLeaf({mover(100.0f, 0.0f), colourer(1.0f, 1.0f, 0.25f, 1.0f),
                                            vostMom(2004, shadowDrawBlock(p))},
                                           -10.0f, -6.0f, 10.0f, 6.0f)},
                                 group));
    frame(t);
    EXPECT_TRUE(space_.entries.empty()) << "the shadow module is not filed";
    // The module is found by its leaf's status instead of through the entries.
    EXPECT_EQ(space_.findShadow(&leafOf(t)->status), moduleOf<_velmShadowDraw>(t, 0, 2));
    ASSERT_EQ(quads().size(), 1u);
    const scenePacket* q = quads()[0];
    EXPECT_EQ(q->pAttribute->usSortGroup, group == 0 ? 0 : group - 1) << "a group of 0 stays 0";
    EXPECT_TRUE(q->pAttribute->bEnableAlphaBlend);
    // The left top corner is (-10, 6) + (100, 0) + (4, -3) = (94, 3). Vertex 1 is the left bottom
    // here, whereas in the quad batch it is the right top.
    const std::vector<Vertex> v = vertices(q);
    // (x0, y1), (x0, y0), (x1, y1), (x1, y0), moved by (100, 0) and the offset.
    EXPECT_FLOAT_EQ(v[0].x, 94.0f);
    EXPECT_FLOAT_EQ(v[0].y, 3.0f);
    EXPECT_FLOAT_EQ(v[1].y, -9.0f);
    EXPECT_FLOAT_EQ(v[2].x, 114.0f);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    EXPECT_FLOAT_EQ(v[1].v, 1.0f);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    // The tint multiplies the leaf's colour: blue is 2 * 0.25 = 0.5, and 0.5 * 255 = 127.5 is cut
    // to 0x7F. Alpha sits in the top byte.
    EXPECT_EQ(v[0].colour, 0x7F007F7Fu) << "(0, 0.5, 0.5, 0.5) of the leaf colour, clamped";
  }
}

TEST_F(VelmDrawShadow, AnAlignModuleMadeAfterTheShadowDrawsTheShadowsOfItsElements) {
  ShadowDrawParam s;
  s.offsetX = 2.0f;
  s.offsetY = -2.0f;
  s.red = s.green = s.blue = 0.0f;
  s.alpha = 0.5f;
  for (int32_t group : {4, 0}) {
    reset();
    // The shadow module has to come first in the list, because the align module takes over only a
    // shadow that already exists when it is made.
    VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2004, shadowDrawBlock(s)), vostMom(2040, alignDrawBlock(stepped(2, 16, 4, 0)))})},
                                 group));
    frame(t);
    auto* shadow = moduleOf<_velmShadowDraw>(t, 0, 0);
    auto* align = moduleOf<_velmAlignDraw>(t, 0, 1);
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(align, nullptr);
    EXPECT_EQ(align->pShadow, shadow);
    EXPECT_FALSE(shadow->bDrawSelf);
    ASSERT_EQ(quads().size(), 2u) << "the elements, then their shadows; no shadow of the leaf";
    const scenePacket* elements = quads()[0];
    const scenePacket* shadows = quads()[1];
    EXPECT_EQ(elements->pAttribute->usSortGroup, group);
    // Unlike the shadow module's own quad, whose group stays at 0, this path subtracts without a
    // floor and wraps.
    EXPECT_EQ(shadows->pAttribute->usSortGroup, static_cast<uint16_t>(group - 1)) << "as 16 bits: 0 gives 65535";
    ASSERT_EQ(shadows->usVertexNumber, 8);
    const std::vector<Vertex> e = vertices(elements);
    const std::vector<Vertex> sh = vertices(shadows);
    for (int k = 0; k < 8; ++k) {
      EXPECT_FLOAT_EQ(sh[k].x, e[k].x + 2.0f) << k;
      EXPECT_FLOAT_EQ(sh[k].y, e[k].y - 2.0f) << k;
      EXPECT_FLOAT_EQ(sh[k].u, e[k].u) << "the same cells, " << k;
      EXPECT_EQ(sh[k].colour, 0x7F000000u) << k;
    }
  }
}

// With the order turned round the align module finds no shadow to take, so bDrawSelf stays set and
// the shadow covers the leaf's rectangle, not the two elements.
TEST_F(VelmDrawShadow, AnAlignModuleMadeBeforeTheShadowLeavesItDrawingItself) {
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2040, alignDrawBlock(stepped(2, 16, 4, 0))),
                                          vostMom(2004, shadowDrawBlock(ShadowDrawParam{}))})}));
  frame(t);
  EXPECT_EQ(moduleOf<_velmAlignDraw>(t, 0, 0)->pShadow, nullptr);
  EXPECT_TRUE(moduleOf<_velmShadowDraw>(t, 0, 1)->bDrawSelf);
  ASSERT_EQ(quads().size(), 2u);
  EXPECT_EQ(quads()[0]->usVertexNumber, 8) << "the elements";
  EXPECT_EQ(quads()[1]->usVertexNumber, 4) << "the leaf's own shadow";
}

TEST_F(VelmDrawShadow, TheAlignModuleTakesTheLeafsDrawParameterGroupUnlessItIsZero) {
  struct Case {
    std::vector<Mom> before;
    sDrawParam defaults;
    uint16_t want;
    const char* what;
  } cases[] = {
      {{vostMom(2053, drawParamBlock(DrawParamParam{1, 9}))}, {}, 9, "the leaf's entry"},
      {{vostMom(2053, drawParamBlock(DrawParamParam{1, 0}))}, {}, 3, "a group of 0 never overrides"},
      {{}, {true, 6}, 6, "no entry: the default one"},
      {{}, {false, 6}, 3, "a default entry not enabled"},
  };
  // The trunk's group is 3 and stands when nothing replaces it. The 2053 module is put before the
  // align module in the list, so its entry exists when the align module is made.
  for (Case& c : cases) {
    reset();
    space_.defaultParam = c.defaults;
    std::vector<Mom> moms = c.before;
    moms.push_back(vostMom(2040, alignDrawBlock(stepped(1, 8, 0, 0))));
    VelkTrunk* t = start(trunkOf({quadLeaf(moms)}, 3));
    frame(t);
    ASSERT_EQ(quads().size(), 1u) << c.what;
    EXPECT_EQ(quads()[0]->pAttribute->usSortGroup, c.want) << c.what;
  }
  space_.defaultParam = sDrawParam{};
}

TEST_F(VelmDrawShadow, CountsNoPacketTakesDrawNothing) {
  // 20000 elements would need 80000 vertices, more than 16 bits count, and a gap of INT32_MAX
  // would overflow 32 bits in the centred row's width. The shadow module comes first and is taken
  // over, so it draws no quad for the leaf either.
  for (int32_t n : {0, -5, 20000, INT32_MAX}) {
    reset();
    VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2004, shadowDrawBlock(ShadowDrawParam{})),
                                            vostMom(2040, alignDrawBlock(stepped(n, 8, INT32_MAX, 1)))})}));
    frame(t);
    EXPECT_TRUE(quads().empty()) << n;
    // Only a positive count that is too large sets the error flag; 0 and -5 draw nothing without
    // it.
    EXPECT_EQ((moduleOf<_velmAlignDraw>(t, 0, 1)->_flags & kVelkFlagError) != 0, n > 0) << "out of range: " << n;
  }
}

}  // namespace
