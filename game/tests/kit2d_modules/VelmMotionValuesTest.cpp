// The fixed transform and shear modules: the integer angles of authored degrees at a step,
// scale about the leaf's origin, the translate types, and the three shears.
#include <gtest/gtest.h>

#include <vector>

#include "game/kit2d_modules/velm_shear.h"
#include "game/kit2d_modules/velm_transform_normal2.h"
#include "game/tests/kit2d_modules/VelmMotionSupport.h"

namespace {

using namespace velmmotion_test;

// Checks the fixed transform and shear modules by placing points of the leaf's frame through its
// matrix, or by reading matrix entries directly. Tests at the ordinary step use the inherited
// chain and frame calls; those that vary the step build their trunk with chainAt and drive it with
// frameAt, giving both the same step. A chain applies its modules in list order, so a mover or
// rotation placed first sets the frame in which the module under test works.
class VelmMotionValues : public VelmMotionFramework {
protected:
  // A trunk stepping at `step` frames a frame.
  VelkTrunk* chainAt(float step, std::vector<Mom> moms) {
    // The fixture's list owns the trunk, and the raw pointer returned is borrowed from it.
    trunks_.push_back(std::make_unique<VelkTrunk>(step));
    VelkTrunk* t = trunks_.back().get();
    // A fatal ASSERT cannot be used in a function that returns a value, so a refused start is
    // reported here and the trunk is returned all the same.
    EXPECT_EQ(t->Start(load(trunkOf({quadLeaf(std::move(moms))})), 0, nullptr, &server_, nullptr), 1);
    return t;
  }
  void frameAt(VelkTrunk* t, float step) {
    beginFrame();
    // Exec fills the matrices, so it comes before the draw, and the post pass closes the frame.
    t->ServerExec(step);
    t->ServerDraw();
    t->ServerPostExec();
    endFrame();
  }
};

TEST_F(VelmMotionValues, RotationAnglesAreTheDegreesTimesTheStepTruncated) {
  struct Case {
    float degrees;
    float step;
    int32_t angle;
  } cases[] = {{90.0f, 1.0f, 16384}, {90.0f, 0.5f, 8192}, {1.0f, 1.0f, 182}, {-1.0f, 1.0f, -182}};
  // One degree is 65536 / 360 = 182.04 units. Minus one degree must give -182, which tells
  // truncation toward zero from rounding down to -183.
  for (const Case& c : cases) {
    reset();
    VelkTrunk* t = chainAt(c.step, {vostMom(2079, rotateNormal2Block({0, 0, c.degrees}))});
    frameAt(t, c.step);
    const _velmRotateNormal2* r = mom<_velmRotateNormal2>(t);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->rotation.z, c.angle) << c.degrees << " at " << c.step;
    EXPECT_EQ(r->rotation.x, 0);
    // Applied: the leaf's x axis turned by that many units.
    EXPECT_NEAR(matrixOf(t).m[4], std::sin(static_cast<float>(c.angle) * kQetAngleToRadian), 1e-5f);
  }
}

TEST_F(VelmMotionValues, AScaleDoublesTheAxesAndKeepsTheOrigin) {
  VelkTrunk* t = chain({mover(10.0f, 20.0f), vostMom(2077, scaleNormal2Block({2.0f, 2.0f, 2.0f}))});
  frame(t);
  const KfVector origin = place(matrixOf(t), 0, 0, 0);
  EXPECT_FLOAT_EQ(origin.x, 10.0f);
  EXPECT_FLOAT_EQ(origin.y, 20.0f);
  // The scale acts in the leaf's frame, after the mover: (10 + 2 x 1, 20 + 2 x 1) = (12, 22).
  const KfVector p = place(matrixOf(t), 1, 1, 0);
  EXPECT_FLOAT_EQ(p.x, 12.0f);
  EXPECT_FLOAT_EQ(p.y, 22.0f);
}

TEST_F(VelmMotionValues, TranslateTypesMoveInTheLeafsFrameAddSetOrDoNothing) {
  // The leaf is at (10, 0) and turned 90 degrees about z before the translate module; the
  // camera's axes are the world's.
  defaultCamera_.mtxView = _sSerial::_sMatrix34::unit;
  // After the quarter turn the leaf's x axis points along y, so the local move of 3 ends at (10,
  // 3). The added types give 10 + 3 = 13 and the setting types replace 10 by 3. With the unit view
  // matrix, types 3 and 4 land where 1 and 2 do.
  struct Case {
    int32_t type;
    float step;
    float x, y;
    const char* what;
  } cases[] = {
      {0, 1.0f, 10.0f, 3.0f, "local: (3, 0) along the turned x axis"},
      {0, 0.0f, 10.0f, 0.0f, "local at step 0: no move"},
      {1, 1.0f, 13.0f, 0.0f, "added to the translation"},
      {2, 1.0f, 3.0f, 0.0f, "the translation"},
      {3, 1.0f, 13.0f, 0.0f, "camera space: added"},
      {4, 1.0f, 3.0f, 0.0f, "camera space, set"},
      {5, 1.0f, 10.0f, 0.0f, "draw-side type: nothing"},
      {6, 1.0f, 10.0f, 0.0f, "draw-side type: nothing"},
  };
  for (const Case& c : cases) {
    reset();
    TranslateNormal2Param p;
    p.move = {3.0f, 0.0f, 0.0f};
    p.type = c.type;
    VelkTrunk* t = chainAt(c.step, {mover(10.0f, 0.0f), vostMom(2079, rotateNormal2Block({0, 0, 90.0f})),
                                    vostMom(2078, translateNormal2Block(p))});
    frameAt(t, c.step);
    if (c.step == 0.0f) {
      // At step 0 the turn is 0 too; only the move matters.
      EXPECT_FLOAT_EQ(matrixOf(t).m[3], 10.0f) << c.what;
      EXPECT_FLOAT_EQ(matrixOf(t).m[7], 0.0f) << c.what;
      continue;
    }
    EXPECT_NEAR(matrixOf(t).m[3], c.x, 1e-4f) << c.what;
    EXPECT_NEAR(matrixOf(t).m[7], c.y, 1e-4f) << c.what;
    const bool drawOnly = c.type == 5 || c.type == 6;
    // Types 5 and 6 leave the matrix alone in exec and ask for a draw call through the state bit;
    // the other types must not carry that bit.
    EXPECT_EQ((mom<_velmTranslateNormal2>(t, 2)->_callState & kVelkMomDraws) != 0, drawOnly) << c.what;
  }
}

// XY adds y times the factor to x, so (0, 1, 0) goes to (1, 1, 0). ZX adds x times the factor to
// z, so a factor of 2 takes (1, 0, 0) to z = 2.
TEST_F(VelmMotionValues, AFixedShearMapsTheLeafsPointsAndZeroChangesNothing) {
  Shear6 s;
  s.xy = 1.0f;
  VelkTrunk* t = chain({vostMom(2065, shearNormalBlock(s))});
  frame(t);
  const KfVector p = place(matrixOf(t), 0, 1, 0);
  EXPECT_FLOAT_EQ(p.x, 1.0f);
  EXPECT_FLOAT_EQ(p.y, 1.0f);
  EXPECT_FLOAT_EQ(p.z, 0.0f);
  // The game's setter writes another value: the next Exec uses it.
  mom<_velmShearNormal>(t)->block().setF32(0, 0.0f);
  mom<_velmShearNormal>(t)->block().setF32(16, 2.0f);  // ZX
  frame(t);
  const KfVector q = place(matrixOf(t), 1, 0, 0);
  EXPECT_FLOAT_EQ(q.x, 1.0f);
  EXPECT_FLOAT_EQ(q.z, 2.0f);
  reset();
  VelkTrunk* zero = chain({mover(5, 6), vostMom(2065, shearNormalBlock(Shear6{}))});
  frame(zero);
  const float identityMoved[16] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(matrixOf(zero).m[i], identityMoved[i]) << i;
}

TEST_F(VelmMotionValues, AGrowingShearIsTheRateTimesTheCounter) {
  Shear6 rates;
  rates.xy = 0.1f;
  VelkTrunk* t = chain({vostMom(2069, shearAddBlock(0, rates))});
  frame(t);
  EXPECT_FLOAT_EQ(matrixOf(t).m[1], 0.0f) << "counter 0 in the window's first frame";
  // Ten further frames bring the counter to 10, and 10 x 0.1 = 1.
  frames(t, 10);
  EXPECT_NEAR(matrixOf(t).m[1], 1.0f, 1e-5f) << "after 10 frames";
}

TEST_F(VelmMotionValues, ASwingingShearFollowsTheSineBetweenItsEnds) {
  ShearSinParam p;
  p.period = 60.0f;
  p.first.xy = 0.5f;
  p.second.xy = -0.5f;
  VelkTrunk* t = chain({vostMom(2070, shearSinBlock(p))});
  // The samples are 15 frames apart, a quarter of the period, so the sine is 0, 1, 0 and -1. It is
  // scaled by half the distance between the ends, 0.5, around their middle, 0.
  const float want[] = {0.0f, 0.5f, 0.0f, -0.5f};
  for (int k = 0; k < 4; ++k) {
    frame(t);
    EXPECT_NEAR(matrixOf(t).m[1], want[k], 1e-4f) << "counter " << 15 * k;
    frames(t, 14);
  }
  sVelmShear s;
  // Equal ends hold the value whatever the phase.
  mom<_velmShearSin>(t)->block().setF32(12, 0.2f);
  // Offsets 12 and 16 are the two ends of the same shear, side by side in the block. With both at
  // 0.2 the swing has no width.
  mom<_velmShearSin>(t)->block().setF32(16, 0.2f);
  mom<_velmShearSin>(t)->block().setF32(4, 90.0f);
  for (float c : {0.0f, 7.0f, 33.0f}) {
    ASSERT_TRUE(mom<_velmShearSin>(t)->valuesAt(c, &s));
    EXPECT_FLOAT_EQ(s.xy, 0.2f) << c;
  }
}

TEST_F(VelmMotionValues, ASwingingShearWithPeriodZeroAppliesNoShear) {
  ShearSinParam p;
  p.period = 0.0f;
  p.first.xy = 0.5f;
  p.second.xy = -0.5f;
  VelkTrunk* t = chain({vostMom(2070, shearSinBlock(p))});
  frames(t, 3);
  // Entries 0, 5, 10 and 15 are the diagonal, so this expects the unit matrix although the ends
  // are 0.5 and -0.5.
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(matrixOf(t).m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
}

}  // namespace
