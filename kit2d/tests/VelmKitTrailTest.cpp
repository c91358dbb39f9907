// The billboard tail (122), the blur belt (120) and the node belt (121) in trunks: the fade
// step, the history and its slots, the ribbon's coordinates, widths and twist guard, the shift
// towards the eye, the emission end, the belt's whole-frame slots, revisions and cross
// direction, the node belt's run, drain and colour; refused blocks; and one table of what a
// frame step of 0 does to each of the six trail and screen modules.
#include <cmath>
#include <functional>
#include <string>

#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/VelmKitEffectSupport.h"

namespace {

using namespace velmeffect_test;

// Baseline block for the tail tests, which change single fields of it. A field counts one less
// than what it yields: segmentField 4 gives 5 points, and historyField 7 gives 8 history slots,
// just as 1 gives two. Equal head and tail widths keep taper out of tests that aren't about it.
BillboardTailParam tail() {
  BillboardTailParam p;
  p.historyField = 7;
  p.segmentField = 4;  // n 5
  p.headWidth = 4.0f;
  p.tailWidth = 4.0f;
  return p;
}

// Shortcuts from a started trunk to its module. The tail is looked up at the default place because
// tailTrunk() puts it in a trunk of its own; the belts are looked up in branch 1 because onModel()
// gives branch 0 to the model they follow. A belt started with oneModule() must therefore be
// fetched with moduleOf() and no indices.
class VelmKitTrail : public VelmEffectFramework {
protected:
  VelkTrunk* tailTrunk(const BillboardTailParam& p) { return start(oneModule(module(122, billboardTailBlock(p)))); }
  static _velmBillboardTail* tailOf(VelkTrunk* t) { return moduleOf<_velmBillboardTail>(t); }
  static _velmBlurBelt* beltOf(VelkTrunk* t) { return moduleOf<_velmBlurBelt>(t, 0, 1); }
  static _velmNodeBelt* nodeBeltOf(VelkTrunk* t) { return moduleOf<_velmNodeBelt>(t, 0, 1); }
};

// ---- Billboard tail ----

TEST_F(VelmKitTrail, TheTailsFadeStepIsRaisedByWholeBytesUntilItFadesWithinTheDuration) {
  // Worked through: 0.5 / 30 = 0.0166667, and 30 such steps cover just 0.5. Four raises of 1/255
  // give 0.0323529, or 0.97 over 30 frames, still short of 1; the fifth gives 0.0362745, or 1.088,
  // and the raising stops.
  BillboardTailParam p = tail();
  p.headAlpha = 0.5f;
  p.fade = 30.0f;
  VelkTrunk* t = tailTrunk(p);
  frame(t);
  ASSERT_NE(tailOf(t), nullptr);
  EXPECT_NEAR(tailOf(t)->_fadeStep, 0.0362745f, 1e-6f) << "0.5 / 30 raised five times by 1/255";
  EXPECT_GE(tailOf(t)->_fadeStep * 30.0f, 1.0f);
}

// With n = 5 the step is 1 / 4, so the pairs get u 0, 0.25, 0.5, 0.75 and 1. Both vertices of a
// pair share u, while v tells the two sides apart: 0 on the even vertex, 1 on the odd one.
TEST_F(VelmKitTrail, AlongTheRibbonUStepsByOneOverNMinusOneAndEndsAtExactlyOne) {
  VelkTrunk* t = tailTrunk(tail());
  frame(t);
  const _velmBillboardTail* m = tailOf(t);
  ASSERT_NE(m, nullptr);
  const float expected[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(m->_pVertex[2 * i].u, expected[i]) << "point " << i;
    EXPECT_FLOAT_EQ(m->_pVertex[2 * i + 1].u, expected[i]);
    EXPECT_EQ(m->_pVertex[2 * i].v, 0.0f);
    EXPECT_EQ(m->_pVertex[2 * i + 1].v, 1.0f);
  }
  // Vertex 8 opens the last pair. The loop's EXPECT_FLOAT_EQ allows a few units of rounding, so
  // this exact comparison is what proves that the end is 1 and not a sum that nearly reaches it.
  EXPECT_EQ(m->_pVertex[8].u, 1.0f);
}

// The frames record x = 0, 10, 20, 30 and 40 into two slots. Once both are full the older position
// moves down and the new one takes the last slot, so slot 0 ends with 30, slot 1 with 40, and
// _newest stays at 1.
TEST_F(VelmKitTrail, WithTwoSlotsAFullHistoryKeepsJustTheLastTwoPositions) {
  BillboardTailParam p = tail();
  p.historyField = 1;
  VelkTrunk* t = tailTrunk(p);
  for (int i = 0; i < 5; ++i) {
    moveTo(t, 10.0f * static_cast<float>(i), 0.0f);
    frame(t);
  }
  const _velmBillboardTail* m = tailOf(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_newest, 1);
  EXPECT_FLOAT_EQ(m->_pHistory[0].x, 30.0f);
  EXPECT_FLOAT_EQ(m->_pHistory[1].x, 40.0f);
  // The linear ribbon runs from the newest position back towards the one before.
  EXPECT_NEAR(m->_pPoints[0].x, 40.0f, 1e-3f);
  // The points may not run forward again: going from head to end, x falls or stays level within
  // the tolerance, and the last point doesn't pass the older recorded position at 30.
  for (int i = 1; i < 5; ++i) EXPECT_LE(m->_pPoints[i].x, m->_pPoints[i - 1].x + 1e-3f);
  EXPECT_GE(m->_pPoints[4].x, 30.0f - 1e-3f);
}

// The guard's rule, measured in distances: the first vertex of a pair must be no farther from the
// previous pair's first vertex than the second vertex is. If the two were the other way round, the
// strip would cross over itself between the pairs.
TEST_F(VelmKitTrail, TheTwistGuardKeepsEachPairsFirstVertexOnThePreviousPairsSide) {
  BillboardTailParam p = tail();
  // 9 gives ten slots, one for each of the ten path positions, so none is pushed out before the
  // check.
  p.historyField = 9;
  p.segmentField = 9;
  p.orientation = 1;
  VelkTrunk* t = tailTrunk(p);
  // A path that turns back on itself: without the guard the sides would cross.
  const float path[10][2] = {{0, 0}, {20, 0}, {40, 10}, {50, 30}, {40, 50}, {20, 55}, {0, 50}, {-10, 30}, {0, 10}, {20, 5}};
  for (const auto& at : path) {
    moveTo(t, at[0], at[1]);
    frame(t);
  }
  const _velmBillboardTail* m = tailOf(t);
  ASSERT_NE(m, nullptr);
  // Starts at 1 because pair 0 has no predecessor to be compared with. EXPECT_LE lets a tie pass,
  // as neither order is then the nearer one.
  for (int i = 1; i < m->_pointNum; ++i) {
    const XolTextureVertex& prev = m->_pVertex[2 * (i - 1)];
    const XolTextureVertex& a = m->_pVertex[2 * i];
    const XolTextureVertex& b = m->_pVertex[2 * i + 1];
    EXPECT_LE(distance2(prev.x, prev.y, prev.z, a.x, a.y, a.z), distance2(prev.x, prev.y, prev.z, b.x, b.y, b.z))
        << "pair " << i;
  }
}

// Pins the order of two steps: coordinates are worked out for the places first, and the guard then
// exchanges positions without taking the coordinates along. The test recomputes the coordinates
// from the final positions and sees whether they match directly or crosswise.
TEST_F(VelmKitTrail, FrameBufferCoordinatesStayWithThePlacesAPairHadBeforeTheTwistGuard) {
  BillboardTailParam p = tail();
  p.historyField = 9;
  p.segmentField = 9;
  p.orientation = 1;
  p.uvMode = 2;
  VelkTrunk* t = tailTrunk(p);
  const float path[10][2] = {{0, 0}, {20, 0}, {40, 10}, {50, 30}, {40, 50}, {20, 55}, {0, 50}, {-10, 30}, {0, 10}, {20, 5}};
  for (const auto& at : path) {
    moveTo(t, at[0], at[1]);
    frame(t);
  }
  const _velmBillboardTail* m = tailOf(t);
  ASSERT_NE(m, nullptr);
  // Each vertex's coordinates are those of its slot's place (the point minus, then plus, the
  // side); a pair the guard reordered shows its places' coordinates crossed.
  int crossed = 0;
  for (int i = 0; i < m->_pointNum; ++i) {
    const XolTextureVertex& a = m->_pVertex[2 * i];
    const XolTextureVertex& b = m->_pVertex[2 * i + 1];
    float au = -1.0f, av = -1.0f, bu = -1.0f, bv = -1.0f;
    // Recomputed with the module's own texture and frame-buffer map, so the exact float
    // comparisons below can hold; another map or a rounded position would match neither way.
    ASSERT_TRUE(velmFrameBufferUV(m->_pTexture, m->_fbMap, KfVector{a.x, a.y, a.z, 0.0f}, &au, &av));
    ASSERT_TRUE(velmFrameBufferUV(m->_pTexture, m->_fbMap, KfVector{b.x, b.y, b.z, 0.0f}, &bu, &bv));
    // If both sides had the same coordinates, a pair would count as straight and swapped at once,
    // and the count of crossed pairs would mean nothing.
    ASSERT_FALSE(au == bu && av == bv) << "pair " << i;
    const bool straight = a.u == au && a.v == av && b.u == bu && b.v == bv;
    const bool swapped = a.u == bu && a.v == bv && b.u == au && b.v == av;
    EXPECT_TRUE(straight || swapped) << "pair " << i;
    crossed += swapped ? 1 : 0;
  }
  EXPECT_GT(crossed, 0) << "the path turns back: the guard reorders some pairs";
  // Together with the check above, this demands both outcomes on the one path: some pairs
  // reordered and at least one left as built. A guard that swapped every pair would fail here.
  EXPECT_LT(crossed, m->_pointNum);
}

// The half width starts at 10 / 2 = 5 and one step is taken before the first point, so the full
// widths are 8, 6, 4, 2 and 0. The head is thus narrower than headWidth and the last pair closes
// to a point.
TEST_F(VelmKitTrail, TheWidthTapersOneStepPerPointFromTheHeadHalfWidth) {
  BillboardTailParam p = tail();
  p.headWidth = 10.0f;
  p.tailWidth = 2.0f;  // step (10 - 2) / 8 = 1
  p.orientation = 0;
  VelkTrunk* t = tailTrunk(p);
  // Eight positions fill the eight slots, so the ribbon has a real length and direction when it is
  // measured.
  for (int i = 0; i < 8; ++i) {
    moveTo(t, 10.0f * static_cast<float>(i), 0.0f);
    frame(t);
  }
  const _velmBillboardTail* m = tailOf(t);
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < 5; ++i) {
    const XolTextureVertex& a = m->_pVertex[2 * i];
    const XolTextureVertex& b = m->_pVertex[2 * i + 1];
    // The distance between the two vertices of a pair is its full width whichever way the side
    // points, so the check doesn't depend on the camera.
    const float width = std::sqrt(distance2(a.x, a.y, a.z, b.x, b.y, b.z));
    EXPECT_NEAR(width, 2.0f * (5.0f - 1.0f - static_cast<float>(i)), 1e-3f) << "point " << i;
  }
}

// A point that coincides with the target has no direction to move along, so the method needs its
// own answer for zero distance: straight up, here y from 2 to 2 + 3 = 5. Elsewhere it moves by the
// shift towards the target, so from the origin to z = 3 of 10.
TEST_F(VelmKitTrail, APointOnTheEyeMovesStraightUpByTheShift) {
  VelkTrunk* t = tailTrunk(tail());
  frame(t);
  _velmBillboardTail* m = tailOf(t);
  ASSERT_NE(m, nullptr);
  // Set on the live module after its frame, so the ribbon is built without a shift and just the
  // direct calls below use it.
  m->_param.shift = 3.0f;
  KfVector eye = {1.0f, 2.0f, 3.0f, 0.0f};
  KfVector p = eye;
  m->_ApproachToPoint(&p, &eye);
  EXPECT_EQ(p.x, 1.0f);
  EXPECT_EQ(p.y, 5.0f);
  EXPECT_EQ(p.z, 3.0f);
  KfVector q = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector target = {0.0f, 0.0f, 10.0f, 0.0f};
  m->_ApproachToPoint(&q, &target);
  EXPECT_FLOAT_EQ(q.z, 3.0f) << "otherwise along the way to the eye";
}

// A negative emissionEnd means no end at all, shown by 120 frames at full alpha. With an end at 10
// and a fade of 10, the tail must still exist while it fades and get the ended flag just when its
// alpha has reached 0.
TEST_F(VelmKitTrail, ATailWithoutEmissionEndNeverFadesAndOneWithAnEndIsMarkedDeletedAfterItsFade) {
  BillboardTailParam never = tail();
  never.emissionEnd = -1.0f;
  VelkTrunk* t = tailTrunk(never);
  for (int i = 0; i < 120; ++i) frame(t);
  ASSERT_NE(tailOf(t), nullptr);
  EXPECT_EQ(tailOf(t)->_flags & kVelkFlagEnded, 0u);
  EXPECT_EQ(tailOf(t)->_pVertex[0].colour.ulColor >> 24, 255u);

  reset();
  BillboardTailParam ending = tail();
  ending.emissionEnd = 10.0f;
  ending.fade = 10.0f;
  t = tailTrunk(ending);
  // 16 frames fall between the emission end at 10 and the fade's end near 20; the 8 frames further
  // down bring the count to 24, past it. The margins keep the test independent of the exact frame
  // on which either happens.
  for (int i = 0; i < 16; ++i) frame(t);
  ASSERT_NE(tailOf(t), nullptr);
  EXPECT_EQ(tailOf(t)->_flags & kVelkFlagEnded, 0u) << "fading";
  EXPECT_LT(tailOf(t)->_pVertex[0].colour.ulColor >> 24, 255u);
  for (int i = 0; i < 8; ++i) frame(t);
  EXPECT_NE(tailOf(t)->_flags & kVelkFlagEnded, 0u) << "faded out";
  EXPECT_EQ(tailOf(t)->_pVertex[0].colour.ulColor >> 24, 0u);
}

// Zero can't be used as a divisor for the fade step, so it is a case of its own. Six frames with
// an end at 5 leave the tail alive; the seventh takes the alpha of the whole strip to 0 and sets
// the ended flag in the same frame.
TEST_F(VelmKitTrail, AFadeDurationOfZeroFadesOutAtOnceAfterTheEmissionEnd) {
  BillboardTailParam p = tail();
  p.emissionEnd = 5.0f;
  p.fade = 0.0f;
  VelkTrunk* t = tailTrunk(p);
  for (int i = 0; i < 6; ++i) frame(t);
  ASSERT_NE(tailOf(t), nullptr);
  EXPECT_EQ(tailOf(t)->_flags & kVelkFlagEnded, 0u);
  frame(t);
  EXPECT_NE(tailOf(t)->_flags & kVelkFlagEnded, 0u);
  for (int i = 0; i < tailOf(t)->_vertexNum; ++i) EXPECT_EQ(tailOf(t)->_pVertex[i].colour.ulColor >> 24, 0u);
}

// A refused block still yields a module on its leaf, but one that carries the error flag and draws
// nothing. Refusal covers field values below 1, zero and negative alike, as well as a block that
// runs past the end of the image.
TEST_F(VelmKitTrail, HistoryAndSegmentFieldsBelowOneAndShortBlocksLeaveTheModulesInert) {
  struct Case {
    const char* name;
    Mom mom;
  };
  BillboardTailParam noHistory = tail();
  noHistory.historyField = 0;
  BillboardTailParam noSegments = tail();
  noSegments.segmentField = -3;
  BlurBeltParam beltHistory;
  beltHistory.historyField = 0;
  BlurBeltParam beltSegments;
  beltSegments.segmentField = 0;
  const Case cases[] = {
      {"tail history 0", module(122, billboardTailBlock(noHistory))},
      {"tail segments -3", module(122, billboardTailBlock(noSegments))},
      {"tail cut by the image's end", cutByEnd(module(122, billboardTailBlock(tail())))},
      {"belt history 0", module(120, blurBeltBlock(beltHistory))},
      {"belt segments 0", module(120, blurBeltBlock(beltSegments))},
      {"belt cut by the image's end", cutByEnd(module(120, blurBeltBlock(BlurBeltParam{})))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tails are put on a model here too. A belt with no object to follow draws nothing anyway,
    // so without the model an empty packet list would say nothing about the refusal.
    VelkTrunk* t = start(onModel(c.mom));
    frames(t, 4);
    _velkLeaf* leaf = leafOf(t, 0, 1);
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(leaf->status.pMomentum, nullptr);
    EXPECT_NE(leaf->status.pMomentum->_flags & kVelkFlagError, 0u);
    EXPECT_TRUE(packets().empty());
    reset();
  }
}

// Recording and building are separate steps, and just the second needs the eye. The history goes
// on to x = 5 * 3 = 15, while the vertices keep the x of 0 they were reset to, although the trunk
// has moved away from there.
TEST_F(VelmKitTrail, WithoutACameraTheTailRecordsButBuildsAndDrawsNothingNew) {
  VelkTrunk* t = tailTrunk(tail());
  dropCamera();
  for (int i = 0; i < 4; ++i) {
    moveTo(t, 5.0f * static_cast<float>(i), 0.0f);
    frame(t);
  }
  const _velmBillboardTail* m = tailOf(t);
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->_pHistory[m->_newest].x, 15.0f);
  for (int i = 0; i < m->_vertexNum; ++i) EXPECT_EQ(m->_pVertex[i].x, 0.0f) << "the reset positions stay";
}

// A ribbon needs two recorded positions, so the first frame sends no packet. The second sends a
// single one, with at least 2 * 5 = 10 vertices.
TEST_F(VelmKitTrail, TheTailDrawsOneStripOfTwoNVerticesOnceTwoPositionsAreRecorded) {
  VelkTrunk* t = tailTrunk(tail());
  frame(t);
  EXPECT_TRUE(packets().empty()) << "one position: nothing yet";
  moveTo(t, 10.0f, 0.0f);
  frame(t);
  ASSERT_EQ(packets().size(), 1u);
  EXPECT_EQ(allVertices().size() >= 10u, true);
}

// ---- Blur belt ----

TEST_F(VelmKitTrail, BeltSlotsFollowTheBeltTimeWhichAdvancesBeforeTheUpdate) {
  // The first record is keyed 0 in slot 0. The time has already advanced when the later ones are
  // written, so the second frame is keyed 2 in slot 1 and the third 3 in slot 2; no slot holds key
  // 1.
  VelkTrunk* t = start(onModel(module(120, blurBeltBlock(BlurBeltParam{}))));
  frames(t, 3);
  const _velmBlurBelt* m = beltOf(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_pFilled[0], 1);
  EXPECT_EQ(m->_pFilled[1], 1);
  EXPECT_EQ(m->_pFilled[2], 1);
  EXPECT_EQ(m->_pKeyTime[0], 0.0f);
  EXPECT_EQ(m->_pKeyTime[1], 2.0f);
  EXPECT_EQ(m->_pKeyTime[2], 3.0f);
}

TEST_F(VelmKitTrail, AKeyTimeOf2Point04WritesSlot2AndLeavesSlot1EmptySoNothingIsDrawn) {
  // Two steps of 1.02 make 2.04. A time of exactly 2 goes to slot 1, as the test above shows, but
  // the small excess carries this one on to slot 2. Slot 1 is skipped, and the gap keeps the belt
  // from being drawn.
  VelkTrunk* t = start(onModel(module(120, blurBeltBlock(BlurBeltParam{}))));
  frame(t, 1.02f);
  frame(t, 1.02f);
  const _velmBlurBelt* m = beltOf(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_pFilled[1], 0);
  EXPECT_EQ(m->_pFilled[2], 1);
  EXPECT_NEAR(m->_pKeyTime[2], 2.04f, 1e-5f);
  EXPECT_TRUE(packets().empty());
}

// Mode 1 is a ramp of revision * i / sectionNum, so with 5 sections it ends at 0.8 and not at 1.
// Mode 2 climbs to the middle section and falls back to 0; with a revision of 0.5 its peak is 0.4.
// An unknown mode, such as 7, leaves the point where it was.
TEST_F(VelmKitTrail, RevisionModeTwoMakesATentOverTheCrossSections) {
  VelkTrunk* t = start(onModel(module(120, blurBeltBlock(BlurBeltParam{}))));
  frame(t);
  _velmBlurBelt* m = beltOf(t);
  ASSERT_NE(m, nullptr);
  // Overwritten so that the expected tables hold for 5 sections whatever the default block asks
  // for.
  m->_sectionNum = 5;
  const float tent[5] = {0.0f, 0.2f, 0.4f, 0.2f, 0.0f};
  const float ramp[5] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
  for (long i = 0; i < 5; ++i) {
    KfVector dir = {1.0f, 0.0f, 0.0f, 0.0f};
    KfVector p = {0.0f, 0.0f, 0.0f, 0.0f};
    m->_RevisionVertex(2, &p, &dir, i, 0.5f);
    EXPECT_NEAR(p.x, tent[i], 1e-6f) << i;
    KfVector q = {0.0f, 0.0f, 0.0f, 0.0f};
    m->_RevisionVertex(1, &q, &dir, i, 1.0f);
    EXPECT_NEAR(q.x, ramp[i], 1e-6f) << i;
    KfVector r = {0.0f, 0.0f, 0.0f, 0.0f};
    m->_RevisionVertex(7, &r, &dir, i, 1.0f);
    EXPECT_EQ(r.x, 0.0f);
  }
}

// The belt counts in whole bytes, where the tail uses fractions. 8 * 30 = 240 would leave some of
// the 255 after the fade, and 9 * 30 = 270 covers it. Working from the 0.5 of edge 1 would give 5,
// so the result also shows that the full alpha of edge 0 sets the step.
TEST_F(VelmKitTrail, TheBeltsFadeStepCountsWholeAlphaBytesPerFrame) {
  BlurBeltParam p;
  p.edge[0].alpha = 1.0f;
  p.edge[1].alpha = 0.5f;
  p.fade = 30.0f;
  VelkTrunk* t = start(onModel(module(120, blurBeltBlock(p))));
  frame(t);
  ASSERT_NE(beltOf(t), nullptr);
  EXPECT_EQ(beltOf(t)->_fadeStep, 9) << "trunc(255 / 30) = 8, raised to 9";
}

// Two edges at the same place give a cross direction of zero length, which can't be normalised;
// the X axis stands in. Edge B's ramp then shows up purely in x: 10 * i / 5 gives 0, 2, 4, 6 and 8
// across the five sections, with no offset in y.
TEST_F(VelmKitTrail, CoincidingEdgesTakeTheXAxisAsTheirCrossDirection) {
  BlurBeltParam p;
  p.edge[0].node = 1;
  p.edge[1].node = -1;  // edge A's node, the same offset
  p.edge[1].revisionMode = 1;
  p.edge[1].revision = 10.0f;
  p.segmentField = 4;
  VelkTrunk* t = start(onModel(module(120, blurBeltBlock(p))));
  frames(t, 4);
  const _velmBlurBelt* m = beltOf(t);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->_pFilled[1], 1);
  for (int i = 0; i < 5; ++i) {
    const XolTextureVertex& a = m->_pVertex[2 * i];
    const XolTextureVertex& b = m->_pVertex[2 * i + 1];
    EXPECT_NEAR(b.x - a.x, 10.0f * static_cast<float>(i) / 5.0f, 1e-4f) << i;
    EXPECT_NEAR(b.y - a.y, 0.0f, 1e-4f);
  }
}

// The belt has a leaf but no object to take its edges from. It must then skip recording
// altogether: slot 0 stays unfilled after five frames.
TEST_F(VelmKitTrail, ABeltWithoutAFollowedObjectChangesNothing) {
  VelkTrunk* t = start(oneModule(module(120, blurBeltBlock(BlurBeltParam{}))));
  frames(t, 5);
  const _velmBlurBelt* m = moduleOf<_velmBlurBelt>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_pFilled[0], 0);
  EXPECT_TRUE(packets().empty());
}

// The block asks for node 1, but there is no tree to find it in, so the base matrix must already
// be in place before the node lookup. With the trunk at x = 100, offsets of 5 and 15 give 105 and
// 115.
TEST_F(VelmKitTrail, AFollowedObjectWithoutANodeTreeStandsOnTheBaseMatrix) {
  // The trunk's coordinate object over no model: GetNodeConverted writes nothing.
  XolObject3D bare(nullptr, nullptr);
  BlurBeltParam p;
  p.edge[0].node = 1;
  p.edge[0].offset[0] = 5.0f;
  p.edge[1].node = 1;
  p.edge[1].offset[0] = 15.0f;
  Branch b = branchOf({sheetLeaf({module(120, blurBeltBlock(p))})});
  b.coordMode = 1;  // following the trunk's coordinate object; the base is the trunk's matrix
  VelkTrunk* t = start(trunkOf({b}), &bare);
  moveTo(t, 100.0f, 0.0f);
  frames(t, 3);
  const _velmBlurBelt* m = moduleOf<_velmBlurBelt>(t);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->_pFilled[0], 1);
  EXPECT_FLOAT_EQ(m->_pHistory[0][0].x, 105.0f) << "the base's translation and the offset";
  EXPECT_FLOAT_EQ(m->_pHistory[1][0].x, 115.0f);
}

// ---- Node belt ----

NodeBeltParam nodeBelt(int entries) {
  // The entries share node 1 and differ by 10 in x, so entry i lies at 10 * i from the node and
  // the belt has entries - 1 segments between them.
  NodeBeltParam p;
  p.bandLength = 4;
  p.framesPerStep = 4;
  for (int i = 0; i < entries; ++i) {
    NodeBeltEntry e;
    e.node = 1;
    e.offset[0] = 10.0f * static_cast<float>(i);
    p.nodes.push_back(e);
  }
  return p;
}

// At step 2 a segment takes 4 / 2 = 2 frames, so the first frame stands at fraction 0.5 and the
// second at the start of segment 1. _pFrames[0] is the newest cross-section; index 1 holds what
// index 0 held a frame earlier.
TEST_F(VelmKitTrail, FourFramesPerStepAtStepTwoGiveTwoFramesPerSegment) {
  VelkTrunk* t = start(onModel(module(121, nodeBeltBlock(nodeBelt(5)))));
  frame(t, 2.0f);
  const _velmNodeBelt* m = nodeBeltOf(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_pFrames[0].segment, 0);
  EXPECT_FLOAT_EQ(m->_pFrames[0].fraction, 0.5f);
  frame(t, 2.0f);
  EXPECT_EQ(m->_pFrames[0].segment, 1);
  EXPECT_FLOAT_EQ(m->_pFrames[0].fraction, 0.0f);
  EXPECT_EQ(m->_pFrames[1].segment, 0);
  EXPECT_FLOAT_EQ(m->_pFrames[1].fraction, 0.5f);
}

// Two entries make a single segment. On reaching its end the head stays in segment 0 at fraction 1
// and sets _endFlag, as there is no segment 1 to start. The band then gathers on entry 1 before
// the flag clears and the run begins anew.
TEST_F(VelmKitTrail, WithTwoEntriesTheBandDrainsIntoTheSecondThenRestarts) {
  NodeBeltParam p = nodeBelt(2);
  p.framesPerStep = 2;
  VelkTrunk* t = start(onModel(module(121, nodeBeltBlock(p))));
  frames(t, 2);
  const _velmNodeBelt* m = nodeBeltOf(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_endFlag, 1);
  EXPECT_EQ(m->_pFrames[0].segment, 0);
  EXPECT_EQ(m->_pFrames[0].fraction, 1.0f) << "the newest cross-section sits on entry 1";
  frames(t, 2);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(m->_pFrames[j].fraction, 1.0f) << "the band drained into entry 1: " << j;
  frame(t);
  EXPECT_EQ(m->_endFlag, 0) << "the wait ran out: the run starts again";
  EXPECT_EQ(m->_headSegment, 0);
}

// 1.5 * 255 is 382 after truncation, and 382 - 256 = 126. The excess is cut off, neither clamped
// to 255 nor carried into the neighbouring byte, which is why the alpha in the top byte is checked
// as well.
TEST_F(VelmKitTrail, ANodeColourAboveOneWrapsToItsLowByte) {
  NodeBeltParam p = nodeBelt(3);
  for (NodeBeltEntry& e : p.nodes) e.colour[0] = 1.5f;
  VelkTrunk* t = start(onModel(module(121, nodeBeltBlock(p))));
  frame(t);
  const _velmNodeBelt* m = nodeBeltOf(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ((m->_pVertex[0].colour.ulColor >> 16) & 0xFFu, 126u) << "382 reduced to 8 bits";
  EXPECT_EQ(m->_pVertex[0].colour.ulColor >> 24, 255u);
}

// Too few entries or no band sets the error flag, but framesPerStep 0 is accepted and raised to 1.
// At one segment a frame, three frames then bring _headSegment to 3.
TEST_F(VelmKitTrail, NodeBeltsWithFewerThanTwoEntriesOrNoBandAreRefused) {
  NodeBeltParam one = nodeBelt(1);
  NodeBeltParam noBand = nodeBelt(3);
  noBand.bandLength = 0;
  NodeBeltParam noFrames = nodeBelt(3);
  noFrames.framesPerStep = 0;  // q below 1 counts as 1
  const std::pair<NodeBeltParam, bool> cases[] = {{one, true}, {noBand, true}, {noFrames, false}};
  for (const auto& [p, refused] : cases) {
    VelkTrunk* t = start(onModel(module(121, nodeBeltBlock(p))));
    frames(t, 3);
    const _velmNodeBelt* m = nodeBeltOf(t);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ((m->_flags & kVelkFlagError) != 0, refused);
    if (!refused) {
      EXPECT_EQ(m->_headSegment, 3) << "one segment a frame";
    }
    reset();
  }
}

// A frame with step 0 doesn't build the belt, so there are no vertices to send yet. The first
// frame with a real step builds and draws at once.
TEST_F(VelmKitTrail, ANodeBeltDrawsNothingBeforeItsFirstBuild) {
  VelkTrunk* t = start(onModel(module(121, nodeBeltBlock(nodeBelt(3)))));
  frame(t, 0.0f);
  EXPECT_TRUE(packets().empty());
  frame(t, 1.0f);
  EXPECT_EQ(packets().size(), 1u);
}

// ---- A frame step of 0 ----

TEST_F(VelmKitTrail, AFrameStepOfZeroDoesWhatEachModuleSays) {
  // One row per module. The writer builds the trunk when the row's turn comes; check holds the
  // module's own expectations. A null check selects the common rule in the loop below: the vertex
  // bytes must not change.
  struct Case {
    const char* name;
    std::function<VldaWriter()> writer;
    std::function<void(VelkTrunk*, const std::function<void()>&)> check;
  };
  // Copies the module's vertex memory, sized by that module's own counts, so it can be compared
  // byte for byte after the frame. A type not listed here gives an empty vector, which the loop
  // rejects rather than comparing nothing with nothing.
  auto vertices = [](_velkMomBase* m) -> std::vector<unsigned char> {
    if (auto* n = dynamic_cast<_velmNodeBelt*>(m)) return bytesOf(n->_pVertex, 2 * n->_bandLength);
    if (auto* l = dynamic_cast<_velmLineEx*>(m)) return bytesOf(l->_pStore, static_cast<size_t>(l->_capacity * l->_perLine()));
    if (auto* th = dynamic_cast<_velmThunder*>(m)) return bytesOf(th->_pVertex, 2 * th->_pointNum);
    if (auto* s = dynamic_cast<_velmTexScreen*>(m)) return bytesOf(s->_pVertex, 4);
    return {};
  };
  // The blocks below are given something that changes with time, such as emission, bolt refreshes,
  // a moving corner or scrolling. With still blocks, unchanged vertices would prove nothing about
  // the zero step.
  LineExParam lines;
  lines.interval = 1.0f;
  ThunderParam bolt;
  bolt.segments = 4;
  ThunderNode a, b;
  b.time = 1.0f;
  b.position[0] = 50.0f;
  bolt.nodes = {a, b};
  bolt.style[1].amplitude[0] = 5.0f;
  bolt.pointInterval = 1.0f;
  TexScreenParam screen;
  screen.corners[0].end[0] = 100.0f;
  screen.corners[0].positionTime[1] = 100;
  screen.scrollTime[1] = -1;
  screen.scroll[0] = 0.1f;
  const Case cases[] = {
      {"122", [] { return oneModule(module(122, billboardTailBlock(tail()))); },
       [](VelkTrunk* t, const std::function<void()>& zero) {
         _velmBillboardTail* m = moduleOf<_velmBillboardTail>(t);
         const int32_t newest = m->_newest;
         moveTo(t, 77.0f, 0.0f);
         zero();
         EXPECT_EQ(m->_newest, newest) << "no new slot";
         EXPECT_FLOAT_EQ(m->_pHistory[newest].x, 77.0f) << "the newest slot overwritten";
         EXPECT_NEAR(m->_pPoints[0].x, 77.0f, 1e-3f) << "the ribbon rebuilt";
       }},
      {"120", [] { return onModel(module(120, blurBeltBlock(BlurBeltParam{}))); },
       [](VelkTrunk* t, const std::function<void()>& zero) {
         // Unlike the tail, the belt does write on a zero step, so _newest is read after the
         // frame. The slot gets a key time one ahead of _beltTime and stays unmarked.
         _velmBlurBelt* m = moduleOf<_velmBlurBelt>(t, 0, 1);
         zero();
         const int32_t k = m->_newest;
         EXPECT_EQ(m->_pFilled[k], 0) << "written, not marked filled";
         EXPECT_FLOAT_EQ(m->_pKeyTime[k], m->_beltTime + 1.0f) << "one frame ahead";
       }},
      {"121", [] { return onModel(module(121, nodeBeltBlock(nodeBelt(4)))); }, nullptr},
      {"102", [lines] { return oneModule(module(102, lineExBlock(lines))); }, nullptr},
      {"600", [bolt] { return oneModule(module(600, thunderBlock(bolt))); }, nullptr},
      {"611", [screen] { return oneModule(module(611, texScreenBlock(screen))); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = start(c.writer());
    // Three ordinary frames first, so the zero step meets a module that already has history and
    // vertices.
    frames(t, 3);
    auto zero = [this, t] { frame(t, 0.0f); };
    if (c.check) {
      c.check(t, zero);
    } else {
      // The node belt comes from onModel() and sits in branch 1; the other modules that reach this
      // path are alone in branch 0.
      const uint32_t branch = std::string(c.name) == "121" ? 1 : 0;
      _velkMomBase* m = leafOf(t, 0, branch)->status.pMomentum;
      ASSERT_NE(m, nullptr);
      // A refused module would also stand still, so the error flag is ruled out before the
      // comparison.
      ASSERT_EQ(m->_flags & kVelkFlagError, 0u);
      const std::vector<unsigned char> before = vertices(m);
      ASSERT_FALSE(before.empty());
      // The trunk is moved before the zero step, so a module that rebuilt its vertices from the
      // new place would be caught.
      moveTo(t, 33.0f, 0.0f);
      zero();
      EXPECT_EQ(vertices(m), before) << "the vertices stand still";
    }
    reset();
  }
}

}  // namespace
