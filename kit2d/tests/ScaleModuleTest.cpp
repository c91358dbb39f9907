// The scale modules on writer-made trunks, the leaf's axis lengths read after every frame: the
// value laws on the scale vector, uniform draws, how scales compose with each other and with
// translations, the three scale walks and their jumps and restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit2d/momentum/velm_module_table.h"
#include "kit2d/tests/ModuleSupport.h"

namespace {

using namespace module_test;

// Scales are checked as axis lengths of the leaf's matrix, so signs and rotations drop out of the
// comparison.
class ScaleModule : public ModuleFramework {
public:
  // The lengths of the leaf's three axes after each of n frames.
  static std::vector<KfVector> sizes(VelkTrunk* t, int n, float step = 1.0f) {
    // Each call runs n further frames on the same trunk, so a second call carries on where the
    // first stopped. The jump test relies on this.
    std::vector<KfVector> out;
    for (int i = 0; i < n; ++i) {
      const QetMatrix m = matrixAfter(t, step);
      out.push_back(KfVector{length(axis(m, 0)), length(axis(m, 1)), length(axis(m, 2)), 0.0f});
    }
    return out;
  }
};

// When the counts differ, the ASSERT leaves this helper before got[i] is indexed, and the calling
// test runs on. Messages number the frames from 1, and w is not compared.
void expectSizes(const std::vector<KfVector>& got, const std::vector<KfVector>& want, float tolerance) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, tolerance) << "frame " << i + 1;
    EXPECT_NEAR(got[i].y, want[i].y, tolerance) << "frame " << i + 1;
    EXPECT_NEAR(got[i].z, want[i].z, tolerance) << "frame " << i + 1;
  }
}

// Scales x alone; y and z must stay at 1, so a law that leaks into another axis fails.
std::vector<KfVector> widths(std::initializer_list<float> values) {
  std::vector<KfVector> out;
  for (float x : values) out.push_back(KfVector{x, 1.0f, 1.0f, 0.0f});
  return out;
}

std::vector<KfVector> uniform(std::initializer_list<float> values) {
  std::vector<KfVector> out;
  for (float v : values) out.push_back(KfVector{v, v, v, 0.0f});
  return out;
}

// With keepOn 0 the walk holds its goal once there; with 1 it ends and the module is marked
// invalid. The other fields of Goal keep their defaults, so a test that wants a next goal sets it
// afterwards.
Goal goalAll(float v, float duration, int32_t keepOn) {
  Goal g;
  g.value = {v, v, v};
  g.duration = duration;
  g.keepOn = keepOn;
  return g;
}

// The length of expected is also the number of frames run.
struct LawCase {
  const char* name;
  std::vector<Mom> moms;
  float step;
  std::vector<KfVector> expected;
};

}  // namespace

TEST_F(ScaleModule, ValueLawsFrameByFrame) {
  // The counter is 0 in the first frame, so Accel with v = 2 reads 1 + 0.5 x 0 x 2 = 1, then 2, 5
  // and 10. The sine between 1 and 3 has centre 2 and amplitude 1; a period of 4 takes it through
  // 2, 3, 2, 1. Random ranges with equal ends give a known result whatever is drawn, and the other
  // random cases repeat the seeded draw in the expected value. In the uniform cases y and z have
  // ranges away from x, so a draw from the wrong one shows.
  const std::vector<LawCase> cases = {
      {"Normal (2, 2, 2) at step 1: twice as large",
       {moduleOf(40, scaleNormalBlock({2, 2, 2}))},
       1.0f,
       uniform({2, 2})},
      {"... at step 0.5: its normal size", {moduleOf(40, scaleNormalBlock({2, 2, 2}))}, 0.5f, uniform({1, 1})},
      {"... at step 0: a point", {moduleOf(40, scaleNormalBlock({2, 2, 2}))}, 0.0f, uniform({0, 0})},
      {"Add (0.1, 0, 0) from counter 0",
       {moduleOf(41, scaleAddBlock({0.1f, 0, 0}, 0))},
       1.0f,
       widths({1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2})},
      {"Accel: 1 + 0.5 c^2 v", {moduleOf(42, scaleAccelBlock({2, 0, 0}, 0))}, 1.0f, widths({1, 2, 5, 10})},
      {"Sin: one axis between 1 and 3, the others between 1 and 1",
       {moduleOf(46, scaleSinBlock(Sine{4, {1, 1, 1}, {3, 1, 1}, 0}, 0))},
       1.0f,
       widths({2, 3, 2, 1})},
      {"Sin with a period of 0 keeps every axis on its centre",
       {moduleOf(46, scaleSinBlock(Sine{0, {1, 2, 3}, {3, 4, 5}, 60}, 0))},
       1.0f,
       {{2, 3, 4, 0}, {2, 3, 4, 0}}},
      {"two scales multiply",
       {moduleOf(40, scaleNormalBlock({2, 2, 2})), moduleOf(40, scaleNormalBlock({0.5f, 0.5f, 0.5f}))},
       1.0f,
       uniform({1, 1})},
      {"RandomNormal uniform over [1, 2]: the same value on every axis",
       {moduleOf(43, scaleRandomNormalBlock({1, 5, 5}, {2, 9, 9}, 0, true))},
       1.0f,
       uniform({1.0f + _velkGetEasyRndFloat(0), 1.0f + _velkGetEasyRndFloat(0)})},
      {"RandomNormal per axis, seeds 0, 1, 2",
       {moduleOf(43, scaleRandomNormalBlock({1, 1, 1}, {2, 2, 2}, 0, false))},
       1.0f,
       {{1.0f + _velkGetEasyRndFloat(0), 1.0f + _velkGetEasyRndFloat(1), 1.0f + _velkGetEasyRndFloat(2), 0}}},
      {"RandomAdd accumulates from 1 + c x drawn",
       {moduleOf(44, scaleRandomAddBlock({1, 0, 0}, {1, 0, 0}, 2, 0, false))},
       1.0f,
       widths({1, 2, 3})},
      {"RandomAccel with counter kind 0 starts from (1, 1, 1)",
       {moduleOf(45, scaleRandomAccelBlock({2, 0, 0}, {2, 0, 0}, 2, 0, false))},
       1.0f,
       widths({1, 2, 5, 10})},
      {"a random mode outside 0 to 3: 43 scales by 0",
       {moduleOf(43, scaleRandomNormalBlock({1, 1, 1}, {2, 2, 2}, 9, false))},
       1.0f,
       uniform({0})},
      {"... 44 keeps the scale at 1",
       {moduleOf(44, scaleRandomAddBlock({1, 1, 1}, {2, 2, 2}, -1, 1, false))},
       1.0f,
       uniform({1, 1})},
      {"... 45 keeps it at 1 too",
       {moduleOf(45, scaleRandomAccelBlock({1, 1, 1}, {2, 2, 2}, 4, 0, false))},
       1.0f,
       uniform({1, 1})},
      {"RandomSin uniform: the x extremes on every axis",
       {moduleOf(47, scaleRandomSinBlock(RandomSine{{4, 4}, {{1, 1}, {7, 7}, {7, 7}}, {{3, 3}, {9, 9}, {9, 9}}, {0, 0}},
                                         2, 0, true))},
       1.0f,
       uniform({2, 3, 2, 1})},
  };
  for (const LawCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new trunk for each case starts the counter and the seeds again, which the cases that
    // expect the draw of seed 0 depend on.
    VelkTrunk* t = start(c.moms, c.step);
    expectSizes(sizes(t, static_cast<int>(c.expected.size()), c.step), c.expected, 2e-4f);
  }
}

TEST_F(ScaleModule, ScalesMoveOnlyTheLeafsAxesAndScaleLaterTranslations) {
  const Mom twice = moduleOf(40, scaleNormalBlock({2, 2, 2}));
  const Mom move = moduleOf(0, translateNormalBlock({3, 0, 0}, 0));
  // The scale stands before the translation in the chain and stretches it: m[3], the x offset,
  // becomes 2 x 3 = 6. In the other order the offset of 3 is already in place, and the scale shows
  // in m[0].
  QetMatrix after = matrixAfter(start({twice, move}));
  EXPECT_FLOAT_EQ(after.m[3], 6.0f) << "a translation after a scale of 2 travels twice as far";
  QetMatrix before = matrixAfter(start({move, twice}));
  EXPECT_FLOAT_EQ(before.m[3], 3.0f);
  EXPECT_FLOAT_EQ(before.m[0], 2.0f);
}

TEST_F(ScaleModule, GoalWalkGrowsOverItsDurationAndHolds) {
  VelkTrunk* t = start({moduleOf(48, scaleGoalBlock({goalAll(3, 10, 0)}, 0))});
  // Frames 1 to 11 cover counters 0 to 10, each adding (3 - 1) / 10 = 0.2. The two further values
  // of 3 check that keepOn 0 holds the goal.
  std::vector<float> want;
  for (int f = 0; f <= 10; ++f) want.push_back(1.0f + 0.2f * static_cast<float>(f));
  want.push_back(3.0f);
  want.push_back(3.0f);
  std::vector<KfVector> expected;
  for (float v : want) expected.push_back(KfVector{v, v, v, 0.0f});
  expectSizes(sizes(t, static_cast<int>(want.size())), expected, 1e-5f);

  // A restart starts the walk over from (1, 1, 1).
  leafOf(t)->initializeState(0.0f);
  expectSizes(sizes(t, 2), uniform({1, 1.2f}), 1e-5f);
}

TEST_F(ScaleModule, AddGoalSumsItsRateAndStopsAtTheGoal) {
  VelkTrunk* t = start({moduleOf(50, scaleAddGoalBlock({goalAll(1, 10, 1)}, 0))});
  // The size rises by 1 a frame, so the rate stays at 1 for the whole walk. In frame 11 the
  // duration of 10 is over, keepOn 1 ends the walk, and without its scale the leaf is back at 1.
  expectSizes(sizes(t, 12), uniform({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 1}), 1e-5f);
  EXPECT_NE(chainModule(t)->_flags & kVelmFlagInvalid, 0u) << "no longer applied";
}

TEST_F(ScaleModule, RandomGoalsDrawAtConstructionAndAtMoves) {
  // y and z get 9 so that a uniform draw from their ranges would stand out against x, which lies
  // between 1 and 3.
  RandomGoal g;
  g.value = {{1, 3}, {9, 9}, {9, 9}};
  g.duration = {0, 0};
  VelkTrunk* t = start({moduleOf(49, scaleRandomGoalBlock({g}, 0, 0, true))});
  // Uniform: duration (seed 0), one value from the x range (seed 1) on every axis; a drawn
  // duration of 0 takes it at once.
  const float v = 1.0f + 2.0f * _velkGetEasyRndFloat(1);
  expectSizes(sizes(t, 2), uniform({v, v}), 1e-6f);

  // A mode outside 0 to 3 draws goal vectors of 0, taken at once.
  VelkTrunk* none = start({moduleOf(49, scaleRandomGoalBlock({g}, 7, 0, false))});
  expectSizes(sizes(none, 1), uniform({0}), 0.0f);
}

TEST_F(ScaleModule, JumpsSetStartAndGoalToTheCurrentScale) {
  Goal a = goalAll(3, 10, 0);
  a.next = 1;
  // The final 9 is the control id that the SetMomentumControlId calls below address. The list
  // holds goals 0 and 1, and a.next names goal 1, where the 0, 0 jump leads.
  VelkTrunk* t = start({moduleOf(48, scaleGoalBlock({a, goalAll(0.5f, 2, 0)}, 0), 0, -1, 0, 9)});
  expectSizes(sizes(t, 6), uniform({1, 1.2f, 1.4f, 1.6f, 1.8f, 2}), 1e-5f);
  t->SetMomentumControlId(-1, 9, 1, 2);
  t->SetMomentumControlId(-1, 9, 2, 1);
  expectSizes(sizes(t, 1), uniform({2.2f}), 1e-5f);  // bad jumps change nothing
  t->SetMomentumControlId(-1, 9, 0, 0);
  // The walk to 0.5 starts from the current 2.2, not from goal 0's value of 3. The first frame
  // after the jump is already half way through the duration of 2: 2.2 - 1.7 x 0.5 = 1.35. The next
  // one reaches 0.5, and keepOn 0 holds it.
  expectSizes(sizes(t, 3), uniform({2.2f + (0.5f - 2.2f) * 0.5f, 0.5f, 0.5f}), 1e-5f);
}
