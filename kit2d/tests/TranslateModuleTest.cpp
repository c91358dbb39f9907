// The translate modules on writer-made trunks, the leaf's translation read after every frame:
// the value laws of every kind, the translate types (camera space, draw-side types), the goal
// walks (position modes, the velocity walk, the spline) and their jumps, the random goals, and
// blocks and lists that name too little.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit2d/math/qet_interpolation.h"
#include "kit2d/momentum/velm_translate_goal.h"
#include "kit2d/momentum/velm_translate_random_goal.h"
#include "kit2d/momentum/velm_translate_sin.h"
#include "kit2d/tests/ModuleSupport.h"

namespace {

using namespace module_test;

class TranslateModule : public ModuleFramework {};

struct LawCase {
  const char* name;
  std::vector<Mom> moms;
  float step;
  std::vector<KfVector> expected;  // the translation after frames 1, 2, ...
  float tolerance;
};

void expectTrace(const std::vector<KfVector>& got, const std::vector<KfVector>& want, float tolerance) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, tolerance) << "frame " << i + 1;
    EXPECT_NEAR(got[i].y, want[i].y, tolerance) << "frame " << i + 1;
    EXPECT_NEAR(got[i].z, want[i].z, tolerance) << "frame " << i + 1;
  }
}

std::vector<KfVector> xs(std::initializer_list<float> values) {
  std::vector<KfVector> out;
  for (float x : values) out.push_back(KfVector{x, 0.0f, 0.0f, 0.0f});
  return out;
}

TranslateGoal goalAt(float x, float duration, int32_t mode = 0, int32_t keepOn = 1) {
  TranslateGoal g;
  g.value = {x, 0.0f, 0.0f};
  g.duration = duration;
  g.positionMode = mode;
  g.keepOn = keepOn;
  return g;
}

}  // namespace

TEST_F(TranslateModule, ValueLawsFrameByFrame) {
  const std::vector<LawCase> cases = {
      {"Normal: step x the block vector, every frame the same",
       {moduleOf(0, translateNormalBlock({2, 4, 6}, 2))},
       0.5f,
       {{1, 2, 3, 0}, {1, 2, 3, 0}, {1, 2, 3, 0}},
       0.0f},
      {"Add from counter 0 along the local x",
       {moduleOf(1, translateAddBlock({1, 0, 0}, 0, 0))},
       1.0f,
       xs({0, 1, 2, 3}),
       0.0f},
      {"Accel: 0.5 c^2 v, (0, 16, 0) at counter 4",
       {moduleOf(2, translateAccelBlock({0, 2, 0}, 0, 0))},
       1.0f,
       {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 4, 0, 0}, {0, 9, 0, 0}, {0, 16, 0, 0}},
       0.0f},
      {"Sin: period 4 between 1 and 3 at counters 0 to 3",
       {moduleOf(6, translateSinBlock(Sine{4, {1, 0, 0}, {3, 0, 0}, 0}, 0, 2))},
       1.0f,
       xs({2, 3, 2, 1, 2}),
       2e-4f},
      {"Sin: the extremes swapped give the same curve",
       {moduleOf(6, translateSinBlock(Sine{4, {3, 0, 0}, {1, 0, 0}, 0}, 0, 2))},
       1.0f,
       xs({2, 3, 2, 1, 2}),
       2e-4f},
      {"Sin: a phase of 90 starts on the larger extreme",
       {moduleOf(6, translateSinBlock(Sine{4, {1, 0, 0}, {3, 0, 0}, 90}, 0, 2))},
       1.0f,
       xs({3, 2, 1, 2}),
       2e-4f},
      {"RandomNormal with a constant range: step x the drawn vector",
       {moduleOf(3, translateRandomNormalBlock({1, 2, 3}, {1, 2, 3}, 2, 2))},
       0.5f,
       {{0.5f, 1, 1.5f, 0}, {0.5f, 1, 1.5f, 0}},
       0.0f},
      {"RandomAdd accumulates the Add curve: drawn x (counter at the first frame + n)",
       {moduleOf(4, translateRandomAddBlock({2, 0, 0}, {2, 0, 0}, 2, 0, 2))},
       1.0f,
       xs({0, 2, 4, 6}),
       0.0f},
      {"RandomAdd moves along each axis by its own drawn component",
       {moduleOf(4, translateRandomAddBlock({1, 2, 3}, {1, 2, 3}, 2, 0, 2))},
       1.0f,
       {{0, 0, 0, 0}, {1, 2, 3, 0}, {2, 4, 6, 0}, {3, 6, 9, 0}},
       0.0f},
      {"RandomAccel with counter kind 0 accumulates 0.5 c^2 a from 0",
       {moduleOf(5, translateRandomAccelBlock({2, 0, 0}, {2, 0, 0}, 2, 0, 2))},
       1.0f,
       xs({0, 1, 4, 9, 16}),
       0.0f},
      {"a random mode of 4 draws 0, not the lower bound",
       {moduleOf(3, translateRandomNormalBlock({5, 5, 5}, {6, 6, 6}, 4, 2))},
       1.0f,
       {{0, 0, 0, 0}},
       0.0f},
      {"a random mode of -1 draws 0 too",
       {moduleOf(4, translateRandomAddBlock({5, 5, 5}, {6, 6, 6}, -1, 1, 2))},
       1.0f,
       {{0, 0, 0, 0}, {0, 0, 0, 0}},
       0.0f},
      {"types 5 and 6 never move the leaf",
       {moduleOf(0, translateNormalBlock({2, 4, 6}, 5)),
        moduleOf(6, translateSinBlock(Sine{4, {1, 1, 1}, {3, 3, 3}, 0}, 0, 6))},
       1.0f,
       {{0, 0, 0, 0}, {0, 0, 0, 0}},
       0.0f},
      {"a type outside 0 to 6 leaves the matrix",
       {moduleOf(1, translateAddBlock({1, 1, 1}, 0, 7))},
       1.0f,
       {{0, 0, 0, 0}, {0, 0, 0, 0}},
       0.0f},
      {"a block that the image's end cuts is inert",
       {cutByEnd(moduleOf(6, translateSinBlock(Sine{4, {1, 0, 0}, {3, 0, 0}, 0}, 0, 2)))},
       1.0f,
       {{0, 0, 0, 0}, {0, 0, 0, 0}},
       0.0f},
  };
  for (const LawCase& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = start(c.moms);
    expectTrace(translations(t, static_cast<int>(c.expected.size()), c.step), c.expected, c.tolerance);
  }
}

TEST_F(TranslateModule, RandomAccelOnTheBranchCounterStartsFromItsValue) {
  // The leaf control emits at branch counter 10: the offset starts at 0.5 x 10^2 x a and grows
  // by 0.5 x ((c + 1)^2 - c^2) x a a frame.
  VelkTrunk* t = start(
      moduleTrunk({moduleLeaf({moduleOf(5, translateRandomAccelBlock({1, 0, 0}, {1, 0, 0}, 2, 1, 2))}, 1.0f, 10.0f)}));
  for (int i = 0; i < 10; ++i) frame(t);
  EXPECT_EQ(leafOf(t), nullptr) << "the branch counter is 10 in the eleventh frame";
  expectTrace(translations(t, 3), xs({50.0f, 60.5f, 72.0f}), 1e-4f);
}

TEST_F(TranslateModule, LocalMovesFollowTheMatrixWhileTheOtherTypesAddOrSet) {
  // Each chain first turns the leaf a quarter about z and moves it to (5, 0, 0).
  const Mom turn = moduleOf(20, rotateNormalBlock({0, 0, 90}));
  const Mom place = moduleOf(0, translateNormalBlock({5, 0, 0}, 2));
  struct Case {
    int32_t type;
    KfVector expected;
  } cases[] = {{0, {5, 1, 0, 0}}, {1, {6, 0, 0, 0}}, {2, {1, 0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    VelkTrunk* t = start({place, turn, moduleOf(1, translateAddBlock({1, 0, 0}, 0, c.type))});
    frame(t);
    expectTrace(translations(t, 1), {c.expected}, 1e-4f);
  }
}

TEST_F(TranslateModule, CameraSpaceTypesTurnTheVectorIntoWorldAxes) {
  // The camera turned a quarter about z: its x axis is world y.
  defaultCamera_.mtxView = _sSerial::_sMatrix34::unit;
  defaultCamera_.mtxView.m[0][0] = 0.0f;
  defaultCamera_.mtxView.m[0][1] = 1.0f;
  defaultCamera_.mtxView.m[1][0] = -1.0f;
  defaultCamera_.mtxView.m[1][1] = 0.0f;
  const Mom place = moduleOf(0, translateNormalBlock({5, 0, 0}, 2));
  VelkTrunk* added = start({place, moduleOf(0, translateNormalBlock({1, 2, 3}, 3))});
  expectTrace(translations(added, 2), {{5 - 2, 1, 3, 0}, {5 - 2, 1, 3, 0}}, 1e-5f);
  VelkTrunk* set = start({place, moduleOf(0, translateNormalBlock({1, 2, 3}, 4))});
  expectTrace(translations(set, 1), {{-2, 1, 3, 0}}, 1e-5f);

  // Without a current camera they move nothing.
  env_->_pCurrentCamera = nullptr;
  VelkTrunk* blind = start({place, moduleOf(0, translateNormalBlock({1, 2, 3}, 4))});
  expectTrace(translations(blind, 1), {{5, 0, 0, 0}}, 0.0f);
}

TEST_F(TranslateModule, DrawSideTypesMarkTheModuleDrawPhase) {
  VelkTrunk* t =
      start({moduleOf(0, translateNormalBlock({1, 1, 1}, 5)), moduleOf(3, translateRandomNormalBlock({}, {}, 0, 6)),
             moduleOf(0, translateNormalBlock({1, 1, 1}, 2))});
  frame(t);
  EXPECT_NE(chainModule(t, 0)->_callState & kVelkMomDraws, 0u);
  EXPECT_NE(chainModule(t, 0)->_flags & kVelmFlagBit0, 0u) << "fixed kinds: bit 0";
  EXPECT_NE(chainModule(t, 1)->_flags & kVelmFlagBit1, 0u) << "random kinds: bit 1";
  EXPECT_EQ(chainModule(t, 2)->_callState & kVelkMomDraws, 0u);
  EXPECT_EQ(chainModule(t, 2)->_flags & (kVelmFlagBit0 | kVelmFlagBit1), 0u);
}

// The accel kind reads its type from its own block, after the counter kind: every type on a leaf
// placed at (5, 0, 0) and turned a quarter about x, under a camera turned a quarter about z. By
// the third frame the counter is 2 and the offset 0.5 x 2^2 x (0, 1, 0) = (0, 2, 0).
TEST_F(TranslateModule, AccelTakesEachTypeFromItsBlock) {
  defaultCamera_.mtxView = _sSerial::_sMatrix34::unit;
  defaultCamera_.mtxView.m[0][0] = 0.0f;
  defaultCamera_.mtxView.m[0][1] = 1.0f;
  defaultCamera_.mtxView.m[1][0] = -1.0f;
  defaultCamera_.mtxView.m[1][1] = 0.0f;
  const Mom place = moduleOf(0, translateNormalBlock({5, 0, 0}, 2));
  const Mom turn = moduleOf(20, rotateNormalBlock({90, 0, 0}));
  struct Case {
    int32_t type;
    KfVector expected;
    bool drawSide;
  } cases[] = {{0, {5, 0, 2, 0}, false},  {1, {5, 2, 0, 0}, false},  {2, {0, 2, 0, 0}, false},
               {3, {3, 0, 0, 0}, false},  {4, {-2, 0, 0, 0}, false}, {5, {5, 0, 0, 0}, true},
               {6, {5, 0, 0, 0}, true},   {7, {5, 0, 0, 0}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Counter kind 0 sits where a misread type would be the local one.
    VelkTrunk* t = start({place, turn, moduleOf(2, translateAccelBlock({0, 1, 0}, 0, c.type))});
    const std::vector<KfVector> got = translations(t, 3);
    expectTrace({got.back()}, {c.expected}, 1e-4f);
    const _velkMomBase* accel = chainModule(t, 2);
    ASSERT_NE(accel, nullptr);
    EXPECT_EQ((accel->_callState & kVelkMomDraws) != 0, c.drawSide);
    EXPECT_EQ((accel->_flags & kVelmFlagBit0) != 0, c.drawSide);
  }
}

TEST_F(TranslateModule, SinWithAPeriodOf0StaysOnItsCentre) {
  // 360 / 0 names no angle; the sine is taken as 0.
  VelkTrunk* t = start({moduleOf(6, translateSinBlock(Sine{0, {1, 2, 4}, {3, 6, 8}, 30}, 0, 2))});
  expectTrace(translations(t, 3), {{2, 4, 6, 0}, {2, 4, 6, 0}, {2, 4, 6, 0}}, 0.0f);
}

TEST_F(TranslateModule, GoalWalkTrace) {
  // Goals 0 and 10 along x, 10 frames each, continue flags set: 0 for frames 1 to 10, then
  // 0 ... 9, then 10 ... 1, and so on.
  VelkTrunk* t = start({moduleOf(8, translateGoalBlock({goalAt(0, 10), goalAt(10, 10)}, 0))});
  std::vector<float> want;
  for (int f = 1; f <= 10; ++f) want.push_back(0.0f);
  for (int f = 0; f < 10; ++f) want.push_back(static_cast<float>(f));
  for (int f = 10; f > 0; --f) want.push_back(static_cast<float>(f));
  for (int f = 0; f < 5; ++f) want.push_back(static_cast<float>(f));
  std::vector<KfVector> expected;
  for (float x : want) expected.push_back(KfVector{x, 0.0f, 0.0f, 0.0f});
  expectTrace(translations(t, static_cast<int>(want.size())), expected, 1e-4f);
}

TEST_F(TranslateModule, GoalPositionModes) {
  // Every chain first places the leaf at (5, 0, 0) turned a quarter about z.
  const Mom place = moduleOf(0, translateNormalBlock({5, 0, 0}, 2));
  const Mom turn = moduleOf(20, rotateNormalBlock({0, 0, 90}));
  struct Case {
    const char* name;
    int32_t mode;
    KfVector expected;
  } cases[] = {
      {"mode 1 with duration 0 sets the translation every frame", 1, {1, 2, 3, 0}},
      {"mode 2 is an offset along the parent axes", 2, {6, 2, 3, 0}},
      {"mode 0 is an offset in the leaf's axes", 0, {5 - 2, 1, 3, 0}},
      {"mode -1 without a branch 3D object ends on the goal value", -1, {1, 2, 3, 0}},
      {"a mode outside -1 to 2 ends on the goal value", 7, {1, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TranslateGoal g;
    g.value = {1, 2, 3};
    g.positionMode = c.mode;
    VelkTrunk* t = start({place, turn, moduleOf(8, translateGoalBlock({g}, 0))});
    expectTrace(translations(t, 3), {c.expected, c.expected, c.expected}, 1e-5f);
  }
}

TEST_F(TranslateModule, AllZeroDurationsEndTheWalkAndARestartRevivesIt) {
  VelkTrunk* t = start({moduleOf(8, translateGoalBlock({goalAt(3, 0), goalAt(4, 0)}, 0))});
  expectTrace(translations(t, 2), xs({0, 0}), 0.0f);
  auto* m = chainModule<_velmTranslateGoal>(t);
  EXPECT_NE(m->_flags & kVelmFlagInvalid, 0u) << "ended in its first walk step";
  EXPECT_EQ(m->_flags & kVelmFlagBadData, 0u);
  leafOf(t)->initializeState(0.0f);
  EXPECT_EQ(m->_flags & kVelmFlagInvalid, 0u) << "the restart revives it";
}

TEST_F(TranslateModule, VelocityWalkTraces) {
  // One goal (1, 0, 0) over 5 calls, continue flag 0: the velocity 0, 0.2, ..., 0.8, then 1;
  // the offset 0, 0.2, 0.6, 1.2, 2, 3, 4.
  Goal g;
  g.value = {1, 0, 0};
  g.duration = 5;
  VelkTrunk* t = start({moduleOf(10, translateAddGoalBlock({g}, 0))});
  expectTrace(translations(t, 7), xs({0, 0.2f, 0.6f, 1.2f, 2, 3, 4}), 1e-5f);

  // The goal clock counts calls: at a step of 0.5 the same goal takes as many frames, and the
  // offset grows by half the velocity.
  VelkTrunk* half = start({moduleOf(10, translateAddGoalBlock({g}, 0))}, 0.5f);
  expectTrace(translations(half, 7, 0.5f), xs({0, 0.1f, 0.3f, 0.6f, 1, 1.5f, 2}), 1e-5f);

  // A one-goal list with the continue flag set ends after one duration; the offset goes.
  g.keepOn = 1;
  VelkTrunk* once = start({moduleOf(10, translateAddGoalBlock({g}, 0))});
  expectTrace(translations(once, 7), xs({0, 0.2f, 0.6f, 1.2f, 2, 0, 0}), 1e-5f);
}

TEST_F(TranslateModule, SplineTypesAsAuthored) {
  const std::vector<SplineKey> keys = {{0, {0, 0, 0}}, {10, {10, 0, 0}}, {10, {10, 10, 0}}};
  QetInterpolationKBSpline::Key k[3];
  float time = 0.0f;
  for (int i = 0; i < 3; ++i) {
    time += keys[i].dt;
    QetInterpolationKBSpline::SetKey(k[i], time, keys[i].point.x, keys[i].point.y, keys[i].point.z, 0, 0, 0, 0, 0);
  }
  QetInterpolationKBSpline oracle(k, 3);
  const Mom place = moduleOf(0, translateNormalBlock({5, 0, 0}, 2));
  const Mom turn = moduleOf(20, rotateNormalBlock({0, 0, 90}));
  VelkTrunk* local = start({place, turn, moduleOf(9, translateSplineBlock(keys, 0, -1))});
  VelkTrunk* set = start({place, turn, moduleOf(9, translateSplineBlock(keys, 0, 0))});
  for (int c = 0; c < 25; ++c) {
    SCOPED_TRACE(c);
    KfVector p{};
    oracle.GetPosition(p, static_cast<float>(c));
    // -1: the position in the leaf's turned axes from (5, 0, 0); 0: the translation itself.
    expectTrace(translations(local, 1), {{5 - p.y, p.x, p.z, 0}}, 1e-4f);
    expectTrace(translations(set, 1), {{p.x, p.y, p.z, 0}}, 1e-4f);
  }
}

TEST_F(TranslateModule, ListsThatNameTooLittleAreInert) {
  Block outside;
  outside.words = {0xFFFFFF00u, 0};  // a goal list beyond the image
  struct Case {
    const char* name;
    Mom mom;
  } cases[] = {
      {"an empty goal list", moduleOf(8, translateGoalBlock({}, 0))},
      {"a goal list outside the image", moduleOf(8, outside)},
      {"an empty velocity goal list", moduleOf(10, translateAddGoalBlock({}, 0))},
      {"an empty random goal list", moduleOf(11, translateRandomGoalBlock({}, 0, 0))},
      {"a spline of one key", moduleOf(9, translateSplineBlock({{0, {4, 4, 4}}}, 0, 0))},
      {"a goal block that the image's end cuts", cutByEnd(moduleOf(11, translateRandomGoalBlock({RandomGoal{}}, 0, 0)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = start({moduleOf(0, translateNormalBlock({7, 0, 0}, 2)), c.mom});
    expectTrace(translations(t, 2), xs({7, 7}), 0.0f);
    _velkMomBase* m = chainModule(t, 1);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->_flags & kVelmFlagInvalid, 0u);
    // The restart clears the invalid bit; the module's own mark keeps it inert.
    leafOf(t)->initializeState(0.0f);
    expectTrace(translations(t, 2), xs({7, 7}), 0.0f);
    EXPECT_NE(m->_flags & kVelmFlagInvalid, 0u);
  }
}

TEST_F(TranslateModule, JumpsByControlCallback) {
  TranslateGoal a = goalAt(0, 10);
  a.next = 2;
  VelkTrunk* t = start({moduleOf(8, translateGoalBlock({a, goalAt(10, 10), goalAt(20, 4, 0, 0)}, 0), 0, -1, 0, 5)});
  translations(t, 3);
  auto* m = chainModule<_velmTranslateGoal>(t);
  const int32_t index = m->_goalIndex;
  const float remaining = m->_remaining;
  const float consume = m->_consume;
  const float output = m->_vOutput.x;
  // Indexes outside the list and other codes change nothing.
  for (auto [code, value] : {std::pair<long, long>{1, 3}, {1, -1}, {2, 0}, {7, 1}}) {
    t->SetMomentumControlId(-1, 5, code, value);
    EXPECT_EQ(m->_goalIndex, index) << code << ", " << value;
    EXPECT_EQ(m->_remaining, remaining);
  }
  // A control id that is not the record's reaches nothing.
  t->SetMomentumControlId(-1, 6, 1, 1);
  EXPECT_EQ(m->_goalIndex, 0);
  // Code 0 takes the goal's next-goal index: goal 2 (20 over 4 frames, then held), from the
  // time to consume left by the last frame.
  t->SetMomentumControlId(-1, 5, 0, 0);
  EXPECT_EQ(m->_goalIndex, 2);
  EXPECT_EQ(m->_vStart.x, output) << "the walk starts from where it stood";
  EXPECT_EQ(m->_consume, consume) << "the time to consume stays";
  expectTrace(translations(t, 6), xs({5, 10, 15, 20, 20, 20}), 1e-4f);
  // Code 1 jumps to the index given, starting from the goal it held.
  t->SetMomentumControlId(-1, 5, 1, 1);
  EXPECT_EQ(m->_goalIndex, 1);
  expectTrace(translations(t, 2), xs({19, 18}), 1e-4f);
}

TEST_F(TranslateModule, RandomGoalsDrawPerGoalFromTheCounterOfTheirMove) {
  RandomGoal g;
  g.value = {{0, 256}, {0, 0}, {0, 0}};
  g.duration = {4, 4};
  g.keepOn = 1;
  VelkTrunk* t = start({moduleOf(11, translateRandomGoalBlock({g, g}, 0, 0))});
  frame(t);
  auto* m = chainModule<_velmTranslateRandomGoal>(t);
  ASSERT_NE(m, nullptr);
  // Goal 0 drawn at construction (local time 0, leaf 0): x at seed 1.
  EXPECT_EQ(m->_vGoal.x, 256.0f * _velkGetEasyRndFloat(1));
  EXPECT_EQ(m->_fDrawnDuration, 4.0f);
  // The walk moves on at frame 5, where the local time is 4: goal 1's x at seed 4 + 1.
  translations(t, 4);
  EXPECT_EQ(m->_goalIndex, 1);
  EXPECT_EQ(m->_vStart.x, 256.0f * _velkGetEasyRndFloat(1));
  EXPECT_EQ(m->_vGoal.x, 256.0f * _velkGetEasyRndFloat(5));
  translations(t, 4);
  EXPECT_EQ(m->_goalIndex, 0);
  EXPECT_EQ(m->_vGoal.x, 256.0f * _velkGetEasyRndFloat(9)) << "drawn again at its next move";
}
