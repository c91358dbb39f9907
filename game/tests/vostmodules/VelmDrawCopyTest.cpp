// The copy draw modules: where the step modes and orders put the copies, the sort groups of
// both modes, the shadows a batch takes over from the leaf's shadow module, the switch to
// division mode at the first exec and by a rebuild, and the counts that find no batches.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/tests/vostmodules/VelmLayerSupport.h"
#include "game/vostmodules/velm_copy_draw.h"
#include "game/vostmodules/velm_shadow_draw.h"

namespace {

using namespace velmlayer_test;

// Sets the fields that the cases share and leaves scale, rotation, group step and mask at the
// defaults of CopyDrawParam, for a test to change on the result.
CopyDrawParam stepped(int32_t count, int32_t mode, int32_t order, float tx) {
  CopyDrawParam p;
  p.count = count;
  p.stepMode = mode;
  p.stepOrder = order;
  p.translate[0] = tx;
  return p;
}

// Builds a trunk of one leaf with one copy module, runs it through the framework's frames and
// reads the copies back from the packets. The same helpers serve both modules, 2036 and 2068, and
// both modes.
class VelmDrawCopy : public VelmLayerFramework {
protected:
  // The centres of the copies of a frame: in batch mode six vertices each in one packet, in
  // division mode one packet each.
  std::vector<std::pair<float, float>> centres() const {
    std::vector<std::pair<float, float>> out;
    for (const scenePacket* p : quads()) {
      const std::vector<Vertex> v = vertices(p);
      // Only a packet of four vertices is a strip; anything else is read in sixes, so a packet of
      // 18 gives three copies. A frame with shadows does not fit this, since a batch of shadows
      // has four vertices for each copy.
      const size_t per = p->usVertexNumber == 4 ? 4 : 6;
      for (size_t k = 0; k + per <= v.size(); k += per) {
        // The first and the last vertex of a copy are opposite corners, so their mean is the
        // centre in both layouts: -16 and 16 give 0.
        out.emplace_back((v[k].x + v[k + per - 1].x) / 2, (v[k].y + v[k + per - 1].y) / 2);
      }
    }
    return out;
  }
  // The shadow module goes in front of the copy module, so with shadow set it is module 0 of the
  // leaf and the copy module follows; without it module 0 is the copy module. Any id but 2036 gets
  // the block of the second kind.
  VelkTrunk* copies(uint32_t id, const CopyDrawParam& p, int32_t sortGroup = 0, bool shadow = false) {
    std::vector<Mom> moms;
    if (shadow) {
      ShadowDrawParam s;
      s.offsetX = 4;
      s.offsetY = -4;
      s.red = 0;
      s.alpha = 0.5f;
      moms.push_back(vostMom(2004, shadowDrawBlock(s)));
    }
    moms.push_back(vostMom(id, id == 2036 ? copyDrawBlock(p) : copyDraw2Block(p), 3));
    return start(trunkOf({sheetLeaf(moms)}, sortGroup));
  }
};

TEST_F(VelmDrawCopy, StepModesAndOrdersPlaceTheCopies) {
  using Points = std::vector<std::pair<float, float>>;
  struct Case {
    CopyDrawParam p;
    Points want;
    const char* what;
  } cases[] = {
      {stepped(3, 2, 0, 10), {{0, 0}, {10, 0}, {20, 0}}, "cumulative"},
      {stepped(3, 1, 0, 10), {{0, 0}, {10, 0}, {10, 0}}, "restart: one step from the leaf"},
      {stepped(3, 0, 0, 10), {{0, 0}, {0, 0}, {0, 0}}, "no step"},
      {stepped(3, 2, 0, 10), {{0, 0}, {10, 0}, {30, 0}}, "order 0: the translation before the scale grows"},
      {stepped(3, 2, 1, 10), {{0, 0}, {20, 0}, {60, 0}}, "order 1: scaled first"},
      {stepped(3, 2, 5, 10), {{0, 0}, {0, 0}, {0, 0}}, "order 5: no step"},
      {stepped(3, 2, 0, 10), {{0, 0}, {10, 0}, {10, 10}}, "order 0 with a quarter turn about Z"},
      {stepped(2, 2, 2, 10), {{0, 0}, {0, 10}}, "order 2: turned before the translation"},
      {stepped(2, 2, 3, 10), {{0, 0}, {0, 10}}, "order 3: scale, turn, then the translation"},
  };
  // The indices are places in the table above, so a row put in between shifts them. With a scale
  // of 2 a step, order 0 moves 10 and then 20, to x = 30; order 1 scales before it moves, 20 and
  // then 40, to x = 60.
  for (int k : {3, 4}) {
    cases[k].p.scale[0] = 2;
    cases[k].p.scale[1] = 2;
  }
  // After a quarter turn a step along x becomes a step along y. Order 0 moves before it turns, so
  // only its second step goes upwards, from (10, 0) to (10, 10).
  for (int k : {6, 7, 8}) cases[k].p.rotate[2] = 90;
  for (uint32_t id : {2036u, 2068u}) {
    for (bool division : {false, true}) {
      for (Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (division ? ", division" : ", batch") + ", " + std::to_string(id));
        reset();
        c.p.groupStep = division ? 1 : 0;
        frame(copies(id, c.p));
        const Points got = centres();
        ASSERT_EQ(got.size(), c.want.size());
        ASSERT_EQ(quads().size(), division ? c.want.size() : 1u);
        for (size_t i = 0; i < got.size(); ++i) {
          EXPECT_NEAR(got[i].first, c.want[i].first, 1e-4f) << "copy " << i;
          EXPECT_NEAR(got[i].second, c.want[i].second, 1e-4f) << "copy " << i;
        }
      }
    }
  }
}

TEST_F(VelmDrawCopy, RotationStepsComposeAboutYThenXThenZ) {
  // Turns of 90 degrees about X and Y at once: Ry x Rx takes the copy's x axis to -z and its y
  // axis to x, so a step of 10 along y lands at x = 10.
  CopyDrawParam p = stepped(2, 2, 2, 0);
  p.translate[1] = 10;
  p.rotate[0] = 90;
  p.rotate[1] = 90;
  frame(copies(2068, p));
  ASSERT_EQ(quads().size(), 1u);
  const std::vector<Vertex> v = vertices(quads()[0]);
  ASSERT_EQ(v.size(), 12u);
  // Vertices 6 to 11 are the second copy. Its plane now lies at y = 0, and the two corners have x
  // = 16 + 10 and -16 + 10, whose mean is 10.
  EXPECT_NEAR((v[6].x + v[11].x) / 2, 10, 1e-4f);
  EXPECT_NEAR((v[6].y + v[11].y) / 2, 0, 1e-4f);
  EXPECT_NEAR(v[6].z, 16, 1e-4f) << "the rectangle's top-left corner: y 16 to x, x -16 to z 16";
}

TEST_F(VelmDrawCopy, DivisionSortGroupsStepAndStopAtZero) {
  struct Case {
    int32_t mode;
    std::vector<uint16_t> groups;
  } cases[] = {{2, {3, 1, 0, 0}}, {0, {3, 3, 3, 3}}, {1, {3, 1, 0, 0}}};
  for (uint32_t id : {2036u, 2068u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(id) + " mode " + std::to_string(c.mode));
      reset();
      // The branch's group is 2 and the first copy gets one more. A step of -2 then gives 3, 1 and
      // -1, which is held at 0 because a group has no negative values. Mode 0 does not step at
      // all; mode 1 steps the groups like mode 2, although its positions repeat.
      CopyDrawParam p = stepped(4, c.mode, 0, 10);
      p.groupStep = -2;
      frame(copies(id, p, 2));
      std::vector<uint16_t> got;
      for (const scenePacket* q : quads()) got.push_back(q->pAttribute->usSortGroup);
      EXPECT_EQ(got, c.groups);
      for (const scenePacket* q : quads()) {
        EXPECT_EQ(q->usVertexNumber, id == 2036 ? 6 : 4) << "a strip of its own";
        EXPECT_EQ(q->pAttribute->pCallback, nullptr);
      }
    }
  }
}

TEST_F(VelmDrawCopy, ABatchTakesTheLeafsShadowsOneGroupBelow) {
  VelkTrunk* t = copies(2036, stepped(3, 2, 0, 40), 5, true);
  frame(t);
  const std::vector<const scenePacket*> q = quads();
  ASSERT_EQ(q.size(), 2u) << "the copies and their shadows; the shadow module draws no quad of its own";
  EXPECT_EQ(q[0]->usVertexNumber, 18);
  EXPECT_EQ(q[0]->pAttribute->usSortGroup, 5);
  EXPECT_EQ(q[1]->usVertexNumber, 12);
  EXPECT_EQ(q[1]->pAttribute->usSortGroup, 4);
  auto* shadow = moduleOf<_velmShadowDraw>(t, 0, 0);
  ASSERT_NE(shadow, nullptr);
  EXPECT_FALSE(shadow->bDrawSelf);
  const std::vector<Vertex> s = vertices(q[1]);
  for (int i = 0; i < 3; ++i) {
    // The leaf's rectangle runs from -16 to 16 and the offset is (4, -4), so the left edges are
    // -12, 28 and 68 and the top is 12.
    const Box b = boxOf({s.begin() + 4 * i, s.begin() + 4 * i + 4});
    EXPECT_FLOAT_EQ(b.x0, -12 + 40.0f * i) << "the copy's rectangle moved by the shadow's offset";
    EXPECT_FLOAT_EQ(b.y1, 12);
    EXPECT_EQ(s[4 * i].colour, 0x7F00FFFFu) << "the leaf's white by the shadow's factors";
    EXPECT_FLOAT_EQ(s[4 * i].u, 0) << "the leaf's UV rectangle";
  }
}

TEST_F(VelmDrawCopy, DrawParametersGiveTheFirstGroupInBothModes) {
  struct Case {
    sDrawParam param;
    int32_t groupStep;
    uint16_t first;
  } cases[] = {
      {{true, 12}, 0, 12}, {{true, 12}, 1, 12}, {{true, 0}, 0, 5}, {{true, 0}, 1, 6}, {{false, 12}, 1, 6},
  };
  // An enabled parameter with a group other than 0 is used as it is in both modes. Otherwise the
  // branch's group 5 counts, and division mode adds one to it, which gives 5 and 6.
  for (const Case& c : cases) {
    reset();
    space_.defaultParam = c.param;
    CopyDrawParam p = stepped(2, 2, 0, 10);
    p.groupStep = c.groupStep;
    frame(copies(2068, p, 5));
    ASSERT_FALSE(quads().empty());
    EXPECT_EQ(quads()[0]->pAttribute->usSortGroup, c.first) << c.param.bEnable << " " << c.param.slSortGroup;
  }
}

TEST_F(VelmDrawCopy, ARebuildSwitchesToDivisionAndCountsWithoutBatchesDrawNothing) {
  for (uint32_t id : {2036u, 2068u}) {
    SCOPED_TRACE(id);
    reset();
    VelkTrunk* t = copies(id, stepped(3, 2, 0, 10));
    frame(t);
    auto* m = moduleOf<_velmCopyDraw>(t, 0, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->bBatchMode);
    ASSERT_EQ(quads().size(), 1u);
    // The call builds four batches and turns batch mode off, but leaves the authored count of 3
    // alone; the next frame therefore draws three of the four.
    m->initCopyDraw(4);
    EXPECT_FALSE(m->bBatchMode);
    EXPECT_EQ(m->vpCopy.size(), 4u);
    if (id == 2068) {
      EXPECT_EQ(static_cast<_velmCopyDraw2*>(m)->vpMask.size(), 4u);
    }
    frame(t);
    EXPECT_EQ(quads().size(), 3u) << "the authored count";
    EXPECT_TRUE(m->setCount(6));
    frame(t);
    EXPECT_EQ(quads().size(), 4u) << "a count above the batches draws the copies that have one";
    EXPECT_TRUE(m->setCount(-2));
    frame(t);
    EXPECT_TRUE(quads().empty()) << "a negative count";
    // The count is made valid again first, so that the empty frame below comes from the missing
    // batches and not from the negative count.
    m->setCount(2);
    m->initCopyDraw(-1);
    EXPECT_TRUE(m->vpCopy.empty());
    if (id == 2068) {
      EXPECT_TRUE(static_cast<_velmCopyDraw2*>(m)->vpMask.empty());
    }
    frame(t);
    EXPECT_TRUE(quads().empty());
  }
}

TEST_F(VelmDrawCopy, TheModeIsFixedAtTheFirstExec) {
  struct Case {
    uint32_t id;
    int32_t groupStep;
    uint32_t mask;
    bool batch;
  } cases[] = {{2036, 0, 0, true}, {2036, 3, 0, false}, {2068, 0, 1, false}, {2068, 0, 0, true}, {2068, -1, 0, false}};
  // In these cases batch mode goes with a group step of 0 and a mask of 0; either one set, even a
  // step of -1, gives division.
  for (const Case& c : cases) {
    reset();
    CopyDrawParam p = stepped(3, 2, 0, 10);
    p.groupStep = c.groupStep;
    p.mask = c.mask;
    VelkTrunk* t = copies(c.id, p);
    frame(t);
    auto* m = moduleOf<_velmCopyDraw>(t, 0, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->bBatchMode, c.batch) << c.id << " " << c.groupStep << " " << c.mask;
    EXPECT_EQ(quads().size(), c.batch ? 1u : 3u) << "a mask word without a published mask draws plainly";
    // The count the first exec saw, not a later one.
    m->setCount(5);
    frame(t);
    EXPECT_EQ(quads().size(), c.batch ? 1u : 3u);
  }
}

TEST_F(VelmDrawCopy, TheLeafsColourTextureAndBlendGoIntoEveryCopy) {
  CopyDrawParam p = stepped(2, 2, 0, 10);
  LeafControl leaf = sheetLeaf({colourer(1, 0.5f, 0, 1), vostMom(2036, copyDrawBlock(p), 3)});
  leaf.leafFlags |= 0x100;  // the record's own blend mode
  leaf.blendMode = 1;
  VelkTrunk* t = start(trunkOf({leaf}));
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_EQ(quads()[0]->pAttribute->pTexture, texture(t, kSheet, 0));
  EXPECT_EQ(quads()[0]->pAttribute->uBlendMode, 1);
  EXPECT_EQ(quads()[0]->usPrimitiveType, 3u) << "a triangle list";
  for (const Vertex& v : vertices(quads()[0])) EXPECT_EQ(v.colour, 0xFFFF7F00u);

  // A leaf without a texture object draws nothing.
  reset();
  LeafControl none = sheetLeaf({vostMom(2068, copyDraw2Block(p), 3)});
  none.resources = {ResourceRef{9}};
  frame(start(trunkOf({none})));
  EXPECT_TRUE(quads().empty());
}

TEST_F(VelmDrawCopy, MoreCopiesThanAPacketHoldsDrawNothingInBatchMode) {
  // Six vertices a copy make 120000, and the whole batch is left out rather than cut to what fits;
  // 5000 copies make 30000 and pass.
  frame(copies(2036, stepped(20000, 2, 0, 1)));
  EXPECT_TRUE(quads().empty());
  reset();
  frame(copies(2036, stepped(5000, 2, 0, 1)));
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_EQ(quads()[0]->usVertexNumber, 30000);
}

// The copies of a module have one owner at a time: the module while it draws them, then the
// kit's deletion list, which gets them all as one object. A module of as many copies as the
// list has slots, started, started again, rebuilt twice within one frame and ended, leaves no
// batch alive once the list is emptied (a list that overflows never deletes what it refused).
TEST_F(VelmDrawCopy, StartedRestartedRebuiltAndEndedLeavesNoCopyAlive) {
  for (uint32_t id : {2036u, 2068u}) {
    SCOPED_TRACE(id);
    reset();
    ASSERT_EQ(space_.drawObjects, 0);
    CopyDrawParam p = stepped(_velmCopyDraw::kMaxCopies, 2, 0, 1);
    // The group step forces division, so that each copy is a batch of its own and a forgotten one
    // shows in drawObjects.
    p.groupStep = 1;
    VelkTrunk* t = copies(id, p);
    frame(t);
    auto* m = moduleOf<_velmCopyDraw>(t, 0, 0);
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->bBatchMode);
    const auto copies = static_cast<size_t>(_velmCopyDraw::kMaxCopies);
    EXPECT_EQ(m->vpCopy.size(), copies);
    t->setFrame(0.0f);
    frame(t);
    EXPECT_EQ(m->vpCopy.size(), copies) << "a second start rebuilds, it does not add";
    m->initCopyDraw(_velmCopyDraw::kMaxCopies);
    m->initCopyDraw(_velmCopyDraw::kMaxCopies);
    frame(t);
    EXPECT_EQ(m->vpCopy.size(), copies);
    if (id == 2068) {
      EXPECT_EQ(static_cast<_velmCopyDraw2*>(m)->vpMask.size(), copies);
    }
    reset();
    // The order matters: reset ends the trunk, whose batches then wait in the deletion list, and
    // DeleteAll empties that list. Only after both can the count be expected to be 0.
    XolContainer::DeleteAll();
    EXPECT_EQ(space_.drawObjects, 0) << "batches outlived their module and the deletion list";
  }
}

}  // namespace
