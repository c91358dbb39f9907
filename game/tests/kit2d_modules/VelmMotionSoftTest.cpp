// The soft modules: translate goals eased and restarted, the whole-transform move and its
// orders, the position the game writes, the value-driven and stepped rotations, and the fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/kit2d_modules/velm_fade_soft.h"
#include "game/kit2d_modules/velm_rotate_soft.h"
#include "game/kit2d_modules/velm_translate_soft.h"
#include "game/tests/kit2d_modules/VelmMotionSupport.h"

namespace {

using namespace velmmotion_test;

// Runs a single quad leaf through chains of the soft motion modules and compares the leaf's matrix
// and colour, and the modules' own fields, with worked values after counted frames. A test packs
// its parameters into a block, puts the block in a module record and starts the chain through the
// fixture. Several tests then write into the running module's block at a byte offset, and the next
// frame picks the value up. Frame counts are part of the expectation, since one module's first
// frame is elapsed 0 and another's is already one step. In the matrix m[3], m[7] and m[11] are the
// translation, and m[0] and m[4] the cosine and sine of a turn about z.
class VelmMotionSoft : public VelmMotionFramework {};

// The two goals lie on different axes, so m[3] shows progress toward goal 0 and m[7] toward goal 1
// without mixing. The power has no effect on the default linear curve.
TranslateSoftParam goals30(int32_t curve = 0, float duration = 30.0f) {
  TranslateSoftParam p;
  p.curve = curve;
  p.power = 2.0f;
  p.duration = duration;
  p.goal = 0;
  p.goals = {{30.0f, 0.0f, 0.0f}, {0.0f, 60.0f, 0.0f}};
  return p;
}

TEST_F(VelmMotionSoft, ALinearGoalIsHalfWayAtHalfTheDurationAndThenArrives) {
  VelkTrunk* t = chain({vostMom(2037, translateSoftBlock(goals30()), 3)});
  frames(t, 16);  // elapsed 0 .. 15
  EXPECT_FLOAT_EQ(matrixOf(t).m[3], 15.0f);
  frames(t, 15);  // elapsed 30
  EXPECT_FLOAT_EQ(matrixOf(t).m[3], 30.0f);
  frames(t, 5);
  EXPECT_FLOAT_EQ(matrixOf(t).m[3], 30.0f);
  // The start point moves to the goal on arrival and not during the move, which is why a change of
  // goal halfway falls back to the earlier point.
  EXPECT_FLOAT_EQ(mom<_velmTranslateSoft>(t)->vStart.x, 30.0f) << "arrived: the next move starts here";
}

// The move toward goal 0 has not arrived, so its start point is still the origin. Writing index 1
// sets the elapsed time back to 0: the next frame shows the origin, and 15 more frames give 60 x
// 15 / 30 = 30 on y.
TEST_F(VelmMotionSoft, ANewGoalMidMoveRestartsFromTheLastArrivalPoint) {
  VelkTrunk* t = chain({vostMom(2037, translateSoftBlock(goals30()), 3)});
  frames(t, 16);
  ASSERT_FLOAT_EQ(matrixOf(t).m[3], 15.0f);
  mom<_velmTranslateSoft>(t)->block().setS32(12, 1);  // the game's setter
  frame(t);
  EXPECT_FLOAT_EQ(matrixOf(t).m[3], 0.0f) << "back at the start";
  EXPECT_FLOAT_EQ(matrixOf(t).m[7], 0.0f);
  frames(t, 15);
  EXPECT_FLOAT_EQ(matrixOf(t).m[7], 30.0f) << "half way to (0, 60)";
}

TEST_F(VelmMotionSoft, AGoalTheListDoesNotHoldKeepsTheLeafWhereItWas) {
  VelkTrunk* t = chain({vostMom(2037, translateSoftBlock(goals30()), 3)});
  frames(t, 11);
  ASSERT_FLOAT_EQ(matrixOf(t).m[3], 10.0f);
  // One past the end, below zero and the largest index. The leaf holds the 10 units it had reached
  // instead of jumping to the start or finishing the old move.
  for (int32_t bad : {2, -1, 0x7FFFFFFF}) {
    mom<_velmTranslateSoft>(t)->block().setS32(12, bad);
    frames(t, 3);
    EXPECT_FLOAT_EQ(matrixOf(t).m[3], 10.0f) << bad;
  }
}

TEST_F(VelmMotionSoft, DurationZeroJumpsAndTheGoalIsInTheLeafsOwnFrame) {
  VelkTrunk* t = chain({mover(100.0f, 0.0f), vostMom(2037, translateSoftBlock(goals30(0, 0.0f)))});
  frame(t);
  EXPECT_FLOAT_EQ(matrixOf(t).m[3], 130.0f) << "the goal (30, 0, 0) from the leaf at 100";
}

TEST_F(VelmMotionSoft, TrangitCurves) {
  // Curve 1 is 1 - (1 - a/d)^p, so 5 of 10 at power 2 gives 0.75; curve 2 is (a/d)^p and gives
  // 0.25. Curve 0 is held to 0..1, while the unknown kind 7 returns the bare ratio 45 / 30 = 1.5.
  // A zero duration gives 1 rather than a division by zero.
  struct Case {
    long kind;
    float a, d, p, want;
  } cases[] = {
      {0, 15, 30, 1, 0.5f},    {0, 45, 30, 1, 1.0f},   {0, -3, 30, 1, 0.0f},  {1, 5, 10, 2, 0.75f},
      {1, 20, 10, 2, 1.0f},    {2, 5, 10, 2, 0.25f},   {2, 20, 10, 2, 1.0f},  {7, 45, 30, 1, 1.5f},
      {0, 3, 0, 1, 1.0f},      {2, 3, 1e-8f, 1, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(_velmTranslateSoft::Trangit(c.kind, c.a, c.d, c.p), c.want) << c.kind << " " << c.a << "/" << c.d;
    EXPECT_FLOAT_EQ(_velmTranslateSoft2::Trangit(c.kind, c.a, c.d, c.p), c.want);
  }
  const _sSerial::_sVector3d from{0, 10, 0};
  const _sSerial::_sVector3d to{10, 20, -4};
  // The end comes before the start in the argument list; swapping them would give 7.5 for x. For
  // y: 10 + (20 - 10) x 0.25 = 12.5.
  const _sSerial::_sVector3d v = _velmTranslateSoft::InterpolateVector(&to, &from, 0.25f);
  EXPECT_FLOAT_EQ(v.x, 2.5f);
  EXPECT_FLOAT_EQ(v.y, 12.5f);
  EXPECT_FLOAT_EQ(v.z, -1.0f);
}

// The second goal moves, turns and scales at once, so that the composition order shows in where a
// point lands. A shorter duration than the frames run by the order test makes the move complete
// there.
TranslateSoft2Param move2(int32_t order) {
  TranslateSoft2Param p;
  p.order = order;
  p.duration = 10.0f;
  p.startGoal = 0;
  p.targetGoal = 1;
  SoftGoal a;
  SoftGoal b;
  b.translate = {10.0f, 0.0f, 0.0f};
  b.rotate = {0.0f, 0.0f, 90.0f};
  b.scale = {2.0f, 2.0f, 2.0f};
  p.goals = {a, b};
  return p;
}

TEST_F(VelmMotionSoft, TheWholeTransformMovesOnceAndComposesInItsOrder) {
  // The letters apply from right to left. Order 0 scales (1, 0) to (2, 0), turns it to (0, 2) and
  // moves it to (10, 2); order 2 scales to (2, 0), moves to (12, 0) and turns to (0, 12). The
  // scale is uniform, so it commutes with the turn, and orders 0 and 1, like 3 and 5, share a
  // result.
  struct Case {
    int32_t order;
    float x, y;  // where the local point (1, 0, 0) lands at the end
  } cases[] = {
      {0, 10.0f, 2.0f},   // T R S: translate, then turn, then scale
      {1, 10.0f, 2.0f},   // T S R
      {2, 0.0f, 12.0f},   // R T S: the move turned too
      {3, 0.0f, 22.0f},   // R S T: turned and scaled move
      {4, 20.0f, 2.0f},   // S T R: scaled move
      {5, 0.0f, 22.0f},   // S R T
      {7, 1.0f, 0.0f},    // no order: nothing
  };
  for (const Case& c : cases) {
    reset();
    VelkTrunk* t = chain({vostMom(2076, translateSoft2Block(move2(c.order)), 2)});
    // Five frames more than the duration of 10: the move has ended and must hold its end rather
    // than run on or repeat.
    frames(t, 15);
    const KfVector p = place(matrixOf(t), 1, 0, 0);
    EXPECT_NEAR(p.x, c.x, 1e-4f) << "order " << c.order;
    EXPECT_NEAR(p.y, c.y, 1e-4f) << "order " << c.order;
  }
}

TEST_F(VelmMotionSoft, SetTargetStartsTheNextMoveFromWhereTheLeafIs) {
  TranslateSoft2Param p = move2(0);
  SoftGoal c;
  c.translate = {0.0f, 40.0f, 0.0f};
  p.goals.push_back(c);
  VelkTrunk* t = chain({vostMom(2076, translateSoft2Block(p), 2)});
  frames(t, 5);  // half way: translation (5, 0, 0)
  _velmTranslateSoft2* m = mom<_velmTranslateSoft2>(t);
  ASSERT_FLOAT_EQ(m->current.t.x, 5.0f);
  // The current transform becomes the new start and the time begins again. Five of ten frames
  // later x is halfway from 5 to 0, which is 2.5, and y halfway from 0 to 40, which is 20.
  m->setTarget(2);
  EXPECT_FLOAT_EQ(m->start.t.x, 5.0f);
  EXPECT_FLOAT_EQ(m->target.t.y, 40.0f);
  EXPECT_EQ(m->slTarget, 2);
  frames(t, 5);
  EXPECT_FLOAT_EQ(m->current.t.x, 2.5f);
  EXPECT_FLOAT_EQ(m->current.t.y, 20.0f);
  m->setTarget(3);  // the list holds three goals
  EXPECT_EQ(m->slTarget, 2);
  EXPECT_FLOAT_EQ(m->target.t.y, 40.0f) << "an unknown goal changes nothing";
}

// The module replaces the translation column and leaves the quarter turn of the module before it,
// so m[4] stays 1. The window ends at 2, so the write of -3 after five frames lands outside it and
// still takes effect, because the record keeps both running and affection.
TEST_F(VelmMotionSoft, ThePositionTheGameWritesKeepsTakingEffectAfterTheWindow) {
  const uint32_t keep = kVelkMomRecordKeepRunning | kVelkMomRecordKeepAffection;
  VelkTrunk* t = chain({vostMom(2079, rotateNormal2Block({0, 0, 90.0f})),
                        windowed(2034, positionSoftBlock({7.0f, 8.0f, 9.0f}), keep, 0.0f, 2.0f, 6)});
  frame(t);
  EXPECT_FLOAT_EQ(matrixOf(t).m[3], 7.0f);
  EXPECT_FLOAT_EQ(matrixOf(t).m[11], 9.0f);
  EXPECT_NEAR(matrixOf(t).m[4], 1.0f, 1e-5f) << "the rotation part stays";
  frames(t, 4);
  mom<_velmPositionSoft>(t, 1)->block().setF32(0, -3.0f);
  frame(t);
  EXPECT_FLOAT_EQ(matrixOf(t).m[3], -3.0f);
  reset();
  VelkTrunk* u = chain({windowed(2034, positionSoftBlock({7.0f, 8.0f, 9.0f}), kVelkMomRecordKeepRunning, 0.0f, 2.0f)});
  frames(u, 5);
  EXPECT_FLOAT_EQ(matrixOf(u).m[3], 0.0f) << "without affection the leaf is back at its origin";
}

// Each axis's angle is (end - start) / (high - low) x value + start, in degrees turned into kit
// units truncated toward zero; the value is not offset by the range's low end, and a range
// narrower than the float epsilon leaves the difference undivided.
TEST_F(VelmMotionSoft, AValueMapsLinearlyOntoTheAngles) {
  // A full turn is 65536 units, so 135 degrees are 135 / 360 x 65536 = 24576. Twenty degrees come
  // to 3640.9 and are cut to 3640.
  struct Case {
    Vec3 from, to;
    float low, high, value;
    int32_t x, y, z;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 270.0f}, 0.0f, 9000.0f, 4500.0f, 0, 0, 24576},  // 135 degrees
      {{0, 0, 0}, {0, 0, 270.0f}, 0.0f, 9000.0f, 0.0f, 0, 0, 0},
      {{0, 0, 0}, {0, 0, 270.0f}, 100.0f, 100.0f, 2.0f, 0, 0, 98304},   // no range: 0 + 270 x 2 = 540 degrees
      {{0, 0, 0}, {90.0f, 0, 0}, 0.0f, 1.0e-8f, 2.0f, 32768, 0, 0},     // narrower than the epsilon: 180 degrees
      {{0, 0, 10.0f}, {0, 0, 110.0f}, 1000.0f, 2000.0f, 1500.0f, 0, 0, 29127},  // 100 / 1000 x 1500 + 10 = 160, not 60
      {{0, 0, 0}, {0, 0, -240.0f}, 0.0f, 10000.0f, 1000.0f, 0, 0, -4369},  // -24 degrees, truncated toward zero
      {{10.0f, -20.0f, 0}, {30.0f, 20.0f, 0}, 0.0f, 2.0f, 1.0f, 3640, 0, 0},  // each axis its own: 20, 0 degrees
      {{0, 0, 0}, {0, 0, 90.0f}, 0.0f, 1.0f, -1.0f, 0, 0, -16384},  // a value below the range goes on linearly
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.low << " to " << c.high << ", value " << c.value);
    reset();
    VelkTrunk* t = chain({vostMom(2013, rotateSoftBlock(RotateSoftParam{c.from, c.to, c.low, c.high, c.value}), 4)});
    frame(t);
    const QetRotation r = mom<_velmRotateSoft>(t)->rotation;
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.z, c.z);
  }
  VelkTrunk* t = chain({vostMom(2013, rotateSoftBlock(RotateSoftParam{{0, 0, 0}, {0, 0, 90.0f}, 0.0f, 1.0f, 0.0f}), 4)});
  frame(t);
  EXPECT_FLOAT_EQ(matrixOf(t).m[0], 1.0f);
  // Offset 32 follows two vectors of 12 bytes and the two floats of the range.
  mom<_velmRotateSoft>(t)->block().setF32(32, 1.0f);  // the needle's value
  frame(t);
  EXPECT_NEAR(matrixOf(t).m[0], 0.0f, 1e-5f);
  EXPECT_NEAR(matrixOf(t).m[4], 1.0f, 1e-5f);
}

// After its window the rotation stays on the leaf only when the record keeps affection; in the
// window it follows the value the game writes.
TEST_F(VelmMotionSoft, TheRotationOutlivesItsWindowOnlyWithKeepAffection) {
  struct Case {
    uint32_t flags;
    bool turnedAfter;
  } cases[] = {
      {kVelkMomRecordKeepRunning | kVelkMomRecordKeepAffection, true},
      {kVelkMomRecordKeepRunning, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    reset();
    VelkTrunk* t = chain({windowed(2013, rotateSoftBlock(RotateSoftParam{{0, 0, 0}, {0, 0, 90.0f}, 0.0f, 1.0f, 1.0f}), c.flags,
                                   0.0f, 3.0f, 4)});
    frame(t);
    EXPECT_NEAR(matrixOf(t).m[4], 1.0f, 1e-5f) << "turned by 90 degrees in the window";
    // Seven frames in all take the leaf well past the window's end at 3, so the matrix now shows
    // what the flags alone decide.
    frames(t, 6);
    EXPECT_NEAR(matrixOf(t).m[4], c.turnedAfter ? 1.0f : 0.0f, 1e-5f) << "after the window";
    EXPECT_NEAR(matrixOf(t).m[0], c.turnedAfter ? 0.0f : 1.0f, 1e-5f);
  }
}

// The interval of 30 has to be exceeded, not just reached, so the jump comes in frame 31 and the
// count starts afresh. Each jump adds 90 degrees, 16384 units, to the angle already there.
TEST_F(VelmMotionSoft, AFixedStepJumpsInThe31stFrameThenEvery31) {
  VelkTrunk* t = chain({vostMom(2002, rotateStepBlock(RotateStepParam{0, 30.0f, {0, 0, 90.0f}}))});
  std::vector<int> jumps;
  int32_t last = 0;
  for (int f = 1; f <= 93; ++f) {
    frame(t);
    const int32_t z = mom<_velmRotateStep>(t)->rotation.z;
    if (z != last) {
      jumps.push_back(f);
      EXPECT_EQ(z - last, 16384) << f;
    }
    last = z;
  }
  EXPECT_EQ(jumps, (std::vector<int>{31, 62, 93}));
}

TEST_F(VelmMotionSoft, StepAnglesWrapAsWordsAndKeepApplyingAfterTheWindow) {
  VelkTrunk* t = chain({windowed(2002, rotateStepBlock(RotateStepParam{0, 0.0f, {0, 0, 180.0f}}),
                                 kVelkMomRecordKeepRunning, 0.0f, 3.0f)});
  frame(t);
  _velmRotateStep* m = mom<_velmRotateStep>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->rotation.z, 32768);
  m->rotation.z = INT32_MAX - 100;
  frame(t);
  // The sum passes the largest signed value. The expectation is formed in unsigned arithmetic
  // because signed overflow is undefined in C++, and then read back as a negative angle.
  EXPECT_EQ(m->rotation.z, static_cast<int32_t>(static_cast<uint32_t>(INT32_MAX - 100) + 32768u));
  frames(t, 2);  // the rest of the window
  m->rotation.z = 16384;  // a quarter turn, kept after the window
  // No further half turn is added in these frames, or the sine would not still be 1: stepping
  // stops with the window while the last angle goes on being applied.
  frames(t, 3);
  EXPECT_TRUE(m->isStarted());
  EXPECT_NEAR(matrixOf(t).m[4], 1.0f, 1e-5f) << "the keep-affection bit is clear, yet it applies";
}

TEST_F(VelmMotionSoft, RandomStepsAreWholeStepsAndABoundOfZeroTurnsNothing) {
  for (int i = 0; i < 50; ++i) {
    // For 45 degrees the bound is 360 / 45 + 1 = 9, which leaves 0 to 8 whole steps. Eight steps
    // are one full turn, hence 65536 as the inclusive upper limit.
    const int32_t inc = _velmRotateStep::randomIncrement(45.0f);
    EXPECT_EQ(inc % 8192, 0) << inc;  // 45 degrees are 8192 units
    EXPECT_GE(inc, 0);
    EXPECT_LE(inc, 65536);
  }
  EXPECT_EQ(_velmRotateStep::randomIncrement(-360.0f), 0) << "bound (-1 + 1) = 0";
  EXPECT_EQ(_velmRotateStep::randomIncrement(0.0f), 0);
  // Mode 1 keeps the increment it chose first; mode 2 chooses at every jump.
  VelkTrunk* once = chain({vostMom(2002, rotateStepBlock(RotateStepParam{1, 0.0f, {0, 0, 1.0f}}))});
  frame(once);
  const int32_t first = mom<_velmRotateStep>(once)->increment.z;
  for (int f = 0; f < 20; ++f) {
    frame(once);
    EXPECT_EQ(mom<_velmRotateStep>(once)->increment.z, first);
  }
  reset();
  VelkTrunk* each = chain({vostMom(2002, rotateStepBlock(RotateStepParam{2, 0.0f, {0, 0, 1.0f}}))});
  std::vector<int32_t> seen;
  for (int f = 0; f < 20; ++f) {
    frame(each);
    seen.push_back(mom<_velmRotateStep>(each)->increment.z);
  }
  // Sorting comes first because std::unique drops only neighbouring duplicates. More than five
  // distinct increments in 20 frames show that mode 2 draws again at its jumps.
  std::sort(seen.begin(), seen.end());
  EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 5);
}

FadeSoftParam fadeIn(float delay, float duration) {
  FadeSoftParam p;
  p.direction = 0;
  p.inDelay = delay;
  p.inDuration = duration;
  p.outDuration = 10.0f;
  return p;
}

TEST_F(VelmMotionSoft, AFadeInWaitsItsDelayThenRisesLinearly) {
  VelkTrunk* t = chain({vostMom(2033, fadeSoftBlock(fadeIn(10.0f, 20.0f)), 1)});
  for (int f = 1; f <= 35; ++f) {
    frame(t);
    // The alpha rises by 1 / 20 a frame. Frame 10 already shows the first step, 0.05, and frame 29
    // the twentieth, 1.
    const float want = f < 10 ? 0.0f : f >= 29 ? 1.0f : 0.05f * static_cast<float>(f - 9);
    EXPECT_NEAR(colourOf(t).a, want, 1e-5f) << "frame " << f;
  }
  EXPECT_FLOAT_EQ(colourOf(t).r, 1.0f) << "the colour of the window's start";
  EXPECT_EQ(leafOf(t)->status.flags & kVelkLeafColorSet, 0) << "the colour flag is left alone";
  reset();
  VelkTrunk* zero = chain({vostMom(2033, fadeSoftBlock(fadeIn(0.0f, 0.0f)), 1)});
  frame(zero);
  EXPECT_FLOAT_EQ(colourOf(zero).a, 1.0f) << "duration 0 is one frame";
}

// A linear fade out would stand at 0.5 here. Curve 2 has given up only 0.5 squared, a quarter,
// which leaves 0.75.
TEST_F(VelmMotionSoft, AnEaseOutFadeOutIsThreeQuartersAtHalfItsDuration) {
  FadeSoftParam p = fadeIn(0.0f, 10.0f);
  p.direction = 1;
  p.curve = 2;
  p.outDuration = 10.0f;
  VelkTrunk* t = chain({vostMom(2033, fadeSoftBlock(p), 1)});
  frames(t, 5);
  EXPECT_FLOAT_EQ(mom<_velmFadeSoft>(t)->fProgress, 5.0f);
  EXPECT_FLOAT_EQ(colourOf(t).a, 0.75f);
}

TEST_F(VelmMotionSoft, ADirectionSwitchTurnsBackOrRestarts) {
  for (uint32_t restart : {0u, 1u}) {
    reset();
    FadeSoftParam p = fadeIn(0.0f, 10.0f);
    p.restart = restart;
    VelkTrunk* t = chain({vostMom(2033, fadeSoftBlock(p), 1)});
    frames(t, 6);
    ASSERT_NEAR(colourOf(t).a, 0.6f, 1e-6f);
    // The direction is the block's first word. Without restart the fade out goes on from 0.6 and
    // shows 0.5; with restart it begins at full alpha and shows 0.9.
    mom<_velmFadeSoft>(t)->block().setU32(0, 1);
    frame(t);
    EXPECT_NEAR(colourOf(t).a, restart != 0 ? 0.9f : 0.5f, 1e-6f) << "restart " << restart;
  }
}

// The alpha drives scale and angle together: a quarter of the way in, the scale is 0.25 and the
// start angle has shrunk to 90 x (1 - 0.25) = 67.5 degrees. The image of (1, 0, 0) gives both, its
// length being the scale and its direction the turn.
TEST_F(VelmMotionSoft, AFadeInWithItsTransformGrowsTheLeafFromAPoint) {
  FadeSoftParam p = fadeIn(0.0f, 4.0f);
  p.inTransform = 1;
  p.inAngle0 = {0.0f, 0.0f, 90.0f};
  VelkTrunk* t = chain({vostMom(2033, fadeSoftBlock(p), 1)});
  frame(t);
  // Alpha 0.25: scale 0.25 and 67.5 degrees about z.
  const KfVector x = place(matrixOf(t), 1, 0, 0);
  EXPECT_NEAR(std::hypot(x.x, x.y), 0.25f, 1e-5f);
  EXPECT_NEAR(std::atan2(x.y, x.x), 67.5f * 0.017453292f, 1e-4f);
  frames(t, 3);
  EXPECT_NEAR(matrixOf(t).m[0], 1.0f, 1e-5f) << "full size, unturned";
}

TEST_F(VelmMotionSoft, AnEndedFadeThatKeepsAffectionKeepsItsLastAlpha) {
  const uint32_t keep = kVelkMomRecordKeepRunning | kVelkMomRecordKeepAffection;
  VelkTrunk* t = chain({windowed(2033, fadeSoftBlock(fadeIn(0.0f, 10.0f)), keep, 0.0f, 3.0f, 1)});
  // The window covers frames 0 to 3, four steps of 0.1. The four frames after it must neither
  // raise the alpha nor reset it.
  frames(t, 8);
  EXPECT_NEAR(colourOf(t).a, 0.4f, 1e-6f);
}

}  // namespace
