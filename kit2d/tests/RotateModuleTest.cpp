// The rotate modules on writer-made trunks, the leaf matrix read after every frame against the
// rotation of the expected integer angles: the value laws in truncated integer steps, the
// sine, the three angle walks (holding, looping, step-counted and frame-counted durations,
// restarts), their jumps, and the random kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit2d/momentum/velm_module_table.h"
#include "kit2d/tests/ModuleSupport.h"

namespace {

using namespace module_test;

class RotateModule : public ModuleFramework {
public:
  // The angles after each of n frames, each checked against the leaf matrix.
  std::vector<QetRotation> angles(VelkTrunk* t, int n, float step = 1.0f, uint32_t moduleIndex = 0) {
    std::vector<QetRotation> out;
    for (int i = 0; i < n; ++i) {
      const QetMatrix m = matrixAfter(t, step);
      const auto* mod = chainModule(t, moduleIndex);
      const QetRotation r = rotationOf(mod);
      out.push_back(r);
      const bool applied = (mod->_flags & kVelmFlagActive) != 0;
      expectMatrixNear(m, applied ? rotated(r.x, r.y, r.z) : rotated(0, 0, 0), 1e-6f, "frame " + std::to_string(i + 1));
    }
    return out;
  }
  // The rotation the module holds.
  static QetRotation rotationOf(const _velkMomBase* m) {
    QetRotation r = {0, 0, 0};
    (rotationIf<_velmRotateNormal>(m, &r) || rotationIf<_velmRotateAdd>(m, &r) || rotationIf<_velmRotateAccel>(m, &r) ||
     rotationIf<_velmRotateRandomNormal>(m, &r) || rotationIf<_velmRotateRandomAdd>(m, &r) ||
     rotationIf<_velmRotateRandomAccel>(m, &r) || rotationIf<_velmRotateSin>(m, &r) ||
     rotationIf<_velmRotateRandomSin>(m, &r) || rotationIf<_velmRotateGoal>(m, &r) ||
     rotationIf<_velmRotateRandomGoal>(m, &r) || rotationIf<_velmRotateAddGoal>(m, &r));
    return r;
  }
  template <class M>
  static bool rotationIf(const _velkMomBase* m, QetRotation* r) {
    const auto* typed = dynamic_cast<const M*>(m);
    if (typed != nullptr) *r = typed->_rotation;
    return typed != nullptr;
  }
};

struct LawCase {
  const char* name;
  Mom mom;
  float step;
  std::vector<QetRotation> expected;
};

void expectAngles(const std::vector<QetRotation>& got, const std::vector<QetRotation>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << "frame " << i + 1;
    EXPECT_EQ(got[i].y, want[i].y) << "frame " << i + 1;
    EXPECT_EQ(got[i].z, want[i].z) << "frame " << i + 1;
  }
}

std::vector<QetRotation> zs(std::initializer_list<int32_t> values) {
  std::vector<QetRotation> out;
  for (int32_t z : values) out.push_back(QetRotation{0, 0, z});
  return out;
}

int32_t units(float degrees) { return static_cast<int32_t>(degrees * 182.04445f); }

Goal goalZ(float z, float duration, int32_t keepOn = 1) {
  Goal g;
  g.value = {0, 0, z};
  g.duration = duration;
  g.keepOn = keepOn;
  return g;
}

}  // namespace

TEST_F(RotateModule, DegreesBecomeTruncatedUnits) {
  EXPECT_EQ(VelmDegreeToAngle(1.0f), 182);
  EXPECT_EQ(VelmDegreeToAngle(-1.0f), -182);
  EXPECT_EQ(VelmDegreeToAngle(90.0f), 16384);
  EXPECT_EQ(VelmDegreeToAngle(-90.5f), -16475) << "toward zero";
}

TEST_F(RotateModule, ValueLawsFrameByFrame) {
  const std::vector<LawCase> cases = {
      {"Normal: 1, -1 and 90 degrees",
       moduleOf(20, rotateNormalBlock({1, -1, 90})),
       1.0f,
       {{182, -182, 16384}, {182, -182, 16384}}},
      {"Normal: 90 degrees at a step of 0.5", moduleOf(20, rotateNormalBlock({90, 0, 0})), 0.5f, {{8192, 0, 0}}},
      {"Add: rate x counter, then one truncated step a frame", moduleOf(21, rotateAddBlock({0, 0, 10}, 0)), 1.0f,
       zs({0, 1820, 3640, 5460})},
      {"Accel: the previous frame's increment added", moduleOf(22, rotateAccelBlock({0, 0, 2}, 0)), 1.0f,
       zs({0, 182, 182 + 546, 182 + 546 + 910})},
      {"RandomNormal with a constant range", moduleOf(23, rotateRandomNormalBlock({0, 0, 90}, {0, 0, 90}, 2)), 0.5f,
       zs({8192, 8192})},
      {"RandomAdd with a constant range", moduleOf(24, rotateRandomAddBlock({0, 0, 10}, {0, 0, 10}, 2, 0)), 1.0f,
       zs({0, 1820, 3640})},
      {"RandomAccel: float increments truncated as they are added",
       moduleOf(25, rotateRandomAccelBlock({0, 0, 2}, {0, 0, 2}, 2, 0)), 1.0f, zs({0, 182, 182 + 546})},
      {"Sin between 30 and -10: centred on 10", moduleOf(26, rotateSinBlock(Sine{4, {0, 0, 30}, {0, 0, -10}, 0}, 0)),
       1.0f, zs({1820, 5461, 1820, -1820, 1820})},
      {"Sin with a period of 0 stays on the centre",
       moduleOf(26, rotateSinBlock(Sine{0, {0, 0, 30}, {0, 0, -10}, 45}, 0)), 1.0f, zs({1820, 1820})},
      {"random mode 4 gives a zero rotation", moduleOf(23, rotateRandomNormalBlock({5, 5, 5}, {9, 9, 9}, 4)), 1.0f,
       zs({0, 0})},
      {"random mode -1 gives a zero rotation", moduleOf(23, rotateRandomNormalBlock({5, 5, 5}, {9, 9, 9}, -1)), 1.0f,
       zs({0, 0})},
  };
  for (const LawCase& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = start({c.mom}, c.step);
    expectAngles(angles(t, static_cast<int>(c.expected.size()), c.step), c.expected);
  }
}

TEST_F(RotateModule, AfterTheWindowOnlyALastingRecordKeepsTurning) {
  struct Case {
    const char* name;
    uint32_t flags;
    int32_t after;
  } cases[] = {{"run after and keep the effect", 3, 1820},
               {"run after only", 1, 0},
               {"neither", 0, 0},
               {"keep the effect only", 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = start({moduleOf(21, rotateAddBlock({0, 0, 10}, 0), 0.0f, 1.0f, c.flags)});
    // Frames at local times 0 and 1 lie inside the window.
    expectAngles(angles(t, 2), zs({0, 1820}));
    const QetMatrix m = matrixAfter(t);
    expectMatrixNear(m, rotated(0, 0, c.after), 1e-6f);
  }
}

TEST_F(RotateModule, GoalWalkHoldsTheGoalWhereAnAllZeroPassBegan) {
  VelkTrunk* t = start({moduleOf(28, rotateGoalBlock({goalZ(30, 0), goalZ(60, 0), goalZ(90, 0)}, 0))});
  for (int i = 0; i < 3; ++i) {
    const QetMatrix m = matrixAfter(t);
    expectMatrixNear(m, rotated(0, 0, units(30)), 1e-6f);
  }
  EXPECT_NE(chainModule(t)->_flags & kVelmFlagInvalid, 0u) << "stopped, yet still applied";
}

TEST_F(RotateModule, GoalWalkLoopsAndCountsSummedSteps) {
  // The last goal with its continue flag set is followed by goal 0.
  VelkTrunk* t = start({moduleOf(28, rotateGoalBlock({goalZ(10, 2), goalZ(20, 2)}, 0))});
  expectAngles(angles(t, 8), zs({0, units(5), units(10), units(15), units(20), units(15), units(10), units(15)}));

  // Durations count summed steps: at a step of 0.5 a goal takes twice as many frames.
  VelkTrunk* whole = start({moduleOf(28, rotateGoalBlock({goalZ(10, 2, 0)}, 0))});
  expectAngles(angles(whole, 4), zs({0, units(5), units(10), units(10)}));
  VelkTrunk* half = start({moduleOf(28, rotateGoalBlock({goalZ(10, 2, 0)}, 0))}, 0.5f);
  expectAngles(angles(half, 6, 0.5f), zs({0, units(2.5f), units(5), units(7.5f), units(10), units(10)}));
}

TEST_F(RotateModule, GoalWalkStartsOverAtEveryWindowStart) {
  VelkTrunk* t = start({moduleOf(28, rotateGoalBlock({goalZ(10, 2), goalZ(20, 2)}, 0))});
  angles(t, 3);
  auto* m = chainModule<_velmRotateGoal>(t);
  EXPECT_EQ(m->_goalIndex, 1);
  leafOf(t)->initializeState(0.0f);
  expectAngles(angles(t, 2), zs({0, units(5)}));
  EXPECT_EQ(m->_goalIndex, 0);
}

TEST_F(RotateModule, AddGoalCountsFramesAndStopsWithOneGoal) {
  // A speed of 10 degrees per step unit reached over 2 frames: the walk ends when it comes
  // back to its one goal, and the leaf is no longer turned.
  for (float step : {1.0f, 0.5f}) {
    SCOPED_TRACE(step);
    VelkTrunk* t = start({moduleOf(30, rotateAddGoalBlock({goalZ(10, 2)}, 0))}, step);
    const std::vector<QetRotation> got = angles(t, 2, step);
    EXPECT_EQ(got[1].z, static_cast<int32_t>(step * 5.0f * 182.04445f));
    EXPECT_EQ(chainModule(t)->_flags & kVelmFlagInvalid, 0u);
    const QetMatrix m = matrixAfter(t, step);
    EXPECT_NE(chainModule(t)->_flags & kVelmFlagInvalid, 0u) << "ended in the third frame whatever the step";
    expectMatrixNear(m, rotated(0, 0, 0), 0.0f);
  }
  // Held goals keep adding their speed.
  VelkTrunk* held = start({moduleOf(30, rotateAddGoalBlock({goalZ(10, 0, 0)}, 0))});
  expectAngles(angles(held, 3), zs({1820, 3640, 5460}));
}

TEST_F(RotateModule, WalksOf29And30GoOnOverRestarts) {
  VelkTrunk* t = start({moduleOf(30, rotateAddGoalBlock({goalZ(10, 4, 0)}, 0))});
  angles(t, 3);
  auto* m = chainModule<_velmRotateAddGoal>(t);
  const float remaining = m->_remaining;
  const int32_t z = m->_rotation.z;
  leafOf(t)->initializeState(0.0f);
  EXPECT_EQ(m->_remaining, remaining);
  EXPECT_EQ(m->_rotation.z, z);
  frame(t);
  EXPECT_GT(m->_rotation.z, z) << "the sum goes on";

  RandomGoal g;
  g.value = {{0, 0}, {0, 0}, {0, 90}};
  g.duration = {4, 4};
  g.keepOn = 1;
  VelkTrunk* r = start({moduleOf(29, rotateRandomGoalBlock({g, g}, 0, 0))});
  angles(r, 5);
  auto* rg = chainModule<_velmRotateRandomGoal>(r);
  EXPECT_EQ(rg->_goalIndex, 1);
  const float goal = rg->_vGoal.z;
  leafOf(r)->initializeState(0.0f);
  frame(r);
  EXPECT_EQ(rg->_goalIndex, 1) << "the walk is not loaded again";
  EXPECT_EQ(rg->_vGoal.z, goal);
}

TEST_F(RotateModule, JumpsByControlCallback) {
  Goal a = goalZ(10, 4);
  a.next = 1;
  VelkTrunk* t = start({moduleOf(28, rotateGoalBlock({a, goalZ(50, 0, 0), goalZ(-20, 2, 0)}, 0), 0, -1, 0, 3)});
  angles(t, 2);
  auto* m = chainModule<_velmRotateGoal>(t);
  const QetRotation before = m->_rotation;
  for (auto [code, value] : {std::pair<long, long>{1, 3}, {1, -1}, {2, 0}}) {
    t->SetMomentumControlId(-1, 3, code, value);
    EXPECT_EQ(m->_goalIndex, 0) << code << ", " << value;
    EXPECT_EQ(m->_rotation.z, before.z);
  }
  // Code 0 to goal 1, of duration 0: taken at once, rotation included.
  t->SetMomentumControlId(-1, 3, 0, 0);
  EXPECT_EQ(m->_goalIndex, 1);
  EXPECT_EQ(m->_rotation.z, units(50));
  EXPECT_EQ(m->_vStart.z, 2.5f) << "the jump starts from the value it left";
  // Code 1 to goal 2: from 50 towards -20 over 2 steps.
  t->SetMomentumControlId(-1, 3, 1, 2);
  EXPECT_EQ(m->_goalIndex, 2);
  expectAngles(angles(t, 3), zs({units(50 - 35), units(-20), units(-20)}));
}

TEST_F(RotateModule, RandomSinPerLeafAndPerRestart) {
  RandomSine s;
  s.period = {10, 200};
  s.first = {{0, 0}, {0, 0}, {-90, 90}};
  s.second = {{0, 0}, {0, 0}, {-90, 90}};
  s.phase = {0, 360};
  VelkTrunk* t = start(moduleTrunk({moduleLeaf({moduleOf(27, rotateRandomSinBlock(s, 0, 0))}, 2.0f)}));
  frame(t);
  auto* a = static_cast<_velmRotateRandomSin*>(leafOf(t, 0)->status.pMomentum);
  auto* b = static_cast<_velmRotateRandomSin*>(leafOf(t, 1)->status.pMomentum);
  EXPECT_NE(a->_fSpeed, b->_fSpeed) << "leaves made together draw differently";
  // Period at seed 0 (+ leaf index), phase at seed 7.
  EXPECT_FLOAT_EQ(a->_fSpeed, 360.0f / (10.0f + 190.0f * _velkGetEasyRndFloat(0)));
  EXPECT_FLOAT_EQ(b->_fSpeed, 360.0f / (10.0f + 190.0f * _velkGetEasyRndFloat(1)));
  EXPECT_FLOAT_EQ(b->_fPhase, 360.0f * _velkGetEasyRndFloat(8));
  const float speed = a->_fSpeed;
  const float phase = a->_fPhase;
  frame(t);
  frame(t);
  leafOf(t, 0)->initializeState(0.0f);
  frame(t);
  EXPECT_EQ(a->_fSpeed, speed) << "restarted at the same time, drawn the same";
  EXPECT_EQ(a->_fPhase, phase);
}
