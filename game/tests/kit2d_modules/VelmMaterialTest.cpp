// The material modules: the colour application of every blend mode and target, the fixed,
// random and sine brightness, the goal walk (its one-frame lag, zero-duration goals, easing,
// jumps by control code, the disabled flag across a restart), the alpha and colour goals with
// the leaf's kept colour and their seeds, and the colour by direction under the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/kit2d_modules/velm_material_color_dir.h"
#include "game/kit2d_modules/velm_material_color_goal2.h"
#include "game/kit2d_modules/velm_material_goal.h"
#include "game/kit2d_modules/velm_material_value.h"
#include "game/tests/kit2d_modules/VelmMaterialSupport.h"
#include "kit2d/velk_mom_lib.h"

namespace {

using namespace velmmaterial_test;

// Compares with an absolute tolerance of 1e-5 per channel, so sums and products of floats need no
// exact match. The checks are non-fatal: a wrong red still lets green, blue and alpha report, each
// labelled by `what`.
void expectColour(const XolColorReal& got, float r, float g, float b, float a, const char* what) {
  EXPECT_NEAR(got.r, r, 1e-5f) << what;
  EXPECT_NEAR(got.g, g, 1e-5f) << what;
  EXPECT_NEAR(got.b, b, 1e-5f) << what;
  EXPECT_NEAR(got.a, a, 1e-5f) << what;
}

// Adds no state of its own. What these tests rely on comes from the base SetUp, which seeds the
// random sources with 89 before a test, so the cases that draw give the same numbers on each run.
class VelmMaterialValue : public VelmMaterialFramework {};

// The module colour is (0.5, 0.5, 0.5, 1). On a leaf of (1.0, 0.8, 0.6, 1), mode 0 multiplies to
// (0.5, 0.4, 0.3, 1), mode 1 adds to (1.5, 1.3, 1.1, 2) without clamping, and mode 2 subtracts.
// Modes 3 and -1 leave the colour alone. Target 0 is the leaf colour; targets 1 and 7 both land in
// color2, which starts white, so 7 with mode 2 gives 1 - 0.5 = 0.5 and alpha 1 - 1 = 0.
TEST_F(VelmMaterialValue, TheBrightnessCombinesByModeIntoTheChosenColour) {
  struct Case {
    int32_t target;
    int32_t mode;
    XolColorReal colour;
    XolColorReal second;
  } cases[] = {
      {0, 0, {0.5f, 0.4f, 0.3f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
      {0, 1, {1.5f, 1.3f, 1.1f, 2.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
      // The module colour's alpha of 1 is subtracted too: the leaf turns transparent.
      {0, 2, {0.5f, 0.3f, 0.1f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
      {0, 3, {1.0f, 0.8f, 0.6f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
      {0, -1, {1.0f, 0.8f, 0.6f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
      {1, 0, {1.0f, 0.8f, 0.6f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}},
      {7, 2, {1.0f, 0.8f, 0.6f, 1.0f}, {0.5f, 0.5f, 0.5f, 0.0f}},
  };
  // The colourer stands first in the chain because the module combines with whatever colour the
  // leaf has when its turn comes. The untouched colour is checked as well, so a value written to
  // both places would fail.
  for (const Case& c : cases) {
    reset();
    VelkTrunk* t = chain({colourer(1.0f, 0.8f, 0.6f, 1.0f), vostMom(2007, materialValueNormalBlock(0.5f, c.target, c.mode))});
    frame(t);
    SCOPED_TRACE(testing::Message() << "target " << c.target << " mode " << c.mode);
    expectColour(colourOf(t), c.colour.r, c.colour.g, c.colour.b, c.colour.a, "leaf colour");
    expectColour(leafOf(t)->status.color2, c.second.r, c.second.g, c.second.b, c.second.a, "second colour");
  }
}

// Both modules apply the same brightness and differ only in the target, so the flag can depend on
// nothing else.
TEST_F(VelmMaterialValue, TheLeafColourTargetMarksTheColourAsChangedAndTheSecondDoesNot) {
  VelkTrunk* first = chain({vostMom(2007, materialValueNormalBlock(0.5f, 0, 0))});
  VelkTrunk* second = chain({vostMom(2007, materialValueNormalBlock(0.5f, 1, 0))});
  frame(first);
  frame(second);
  EXPECT_NE(leafFlags(first) & kVelkLeafColorSet, 0);
  EXPECT_EQ(leafFlags(second) & kVelkLeafColorSet, 0);
}

// The brightness has two homes: the module's colour, which the next frame applies, and the block,
// which a restart reads. setBrightness must write both, or the new value would be lost at the next
// start.
TEST_F(VelmMaterialValue, SetBrightnessWritesTheBlockAndTheNextExecAppliesIt) {
  VelkTrunk* t = chain({windowed(2007, materialValueNormalBlock(0.5f, 0, 0), kVelkMomRecordKeepRunning |
                                                                                   kVelkMomRecordKeepAffection,
                                 0.0f, -1.0f, 100)});
  frame(t);
  EXPECT_FLOAT_EQ(colourOf(t).r, 0.5f);
  auto* m = mom<_velmMaterialValueNormal>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(space_.entries.size(), 1u) << "filed";
  m->setBrightness(2.0f);
  EXPECT_FLOAT_EQ(m->block().f32(0), 2.0f) << "the block holds the new value for later starts";
  frame(t);
  EXPECT_FLOAT_EQ(colourOf(t).r, 2.0f);
  // Only the three colour channels take the brightness. The module's alpha stays 1, and
  // multiplying by it leaves the leaf's alpha at 1.
  EXPECT_FLOAT_EQ(colourOf(t).a, 1.0f);
  // A restart reads the block again.
  t->setFrame(0.0f);
  // Green is read from the module itself, so this shows the value reloaded at the restart: 2.0
  // from the rewritten block, not the 0.5 the block was built with.
  frame(t);
  EXPECT_FLOAT_EQ(m->color.g, 2.0f);
}

// The wave is bottom + half * (1 + sin(angle)), with half = (top - bottom) / 2. A period of 120
// turns 360 / 120 = 3 degrees a frame, so times 0, 30, 60 and 90 stand at 0, 90, 180 and 270
// degrees and give 0.5, 1, 0.5 and 0.
TEST_F(VelmMaterialValue, TheSineOfPeriod120PassesHalfTopHalfBottom) {
  MaterialSinParam p;
  p.period = 120.0f;
  VelkTrunk* t = chain({vostMom(2009, materialValueSinBlock(p))});
  const float want[] = {0.5f, 1.0f, 0.5f, 0.0f};
  for (int k = 0; k < 4; ++k) {
    // The first frame shows time 0, hence one frame before the first check and 30 before the later
    // ones.
    frames(t, k == 0 ? 1 : 30);
    auto* m = mom<_velmMaterialValueSin>(t);
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(m->color.r, want[k], 1e-4f) << "at " << 30 * k;
    EXPECT_FLOAT_EQ(m->color.r, m->color.b);
    EXPECT_NEAR(colourOf(t).g, want[k], 1e-4f);
  }
  // The angle is truncated toward zero, not wrapped, and a period of 0 reaches no undefined
  // conversion.
  EXPECT_FLOAT_EQ(velmMaterialSine(1.0f, 1.0f / 182.04445f * 0.999f, 0.0f, 0.0f, 1.0f), 1.0f);
  // 360 / 0 is infinity in float, and so is the angle after five frames. Converting that straight
  // to an integer would be undefined in C++, so the function has to keep it away from the
  // conversion. Only a finite result is required here, not a particular value.
  const float v = velmMaterialSine(5.0f, 360.0f / 0.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_TRUE(std::isfinite(v));
}

// The last arguments of the block pick the source of the number: kind 0 reads the fixed table at
// an index made from the leaf's seed, kind 2 asks the generator, and an unknown kind draws nothing
// and yields 0.
TEST_F(VelmMaterialValue, RandomKindsDrawFromTheTableByLeafOrFromTheGenerator) {
  // Kind 0 at the start: the leaf's own time 0 and index 0, seed offset 0: entry 0.
  VelkTrunk* table = chain({vostMom(2008, materialValueRandomNormalBlock(0.0f, 2.0f, 0, 0, 0))});
  frame(table);
  // The draw is min + (max - min) * entry. With the range 0 to 2 that is twice table entry 0.
  EXPECT_FLOAT_EQ(mom<_velmMaterialValueRandomNormal>(table)->color.r, 2.0f * _velkGetEasyRndFloat(0));
  // Kind 2: the engine generator, inside the range and different from leaf to leaf.
  VelkTrunk* mt = leavesAt(1.0f, {leafOn({kWhite}, {vostMom(2008, materialValueRandomNormalBlock(1.0f, 3.0f, 2, 0, 0))}),
                                  leafOn({kWhite}, {vostMom(2008, materialValueRandomNormalBlock(1.0f, 3.0f, 2, 0, 0))})});
  // Two leaves with equal blocks run in one frame, so a difference between them can come only from
  // successive generator draws. The fixed seed keeps the inequality below from failing by chance.
  frame(mt);
  const float a = moduleOf<_velmMaterialValueRandomNormal>(mt, 0, 0)->color.r;
  const float b = moduleOf<_velmMaterialValueRandomNormal>(mt, 1, 0)->color.r;
  EXPECT_GE(a, 1.0f);
  EXPECT_LT(a, 3.0f);
  EXPECT_NE(a, b);
  // Another kind draws 0, not the minimum.
  VelkTrunk* none = chain({vostMom(2008, materialValueRandomNormalBlock(0.4f, 0.6f, 9, 0, 0))});
  // The range 0.4 to 0.6 leaves out 0, so a result of 0 cannot be mistaken for a draw or for the
  // minimum.
  frame(none);
  EXPECT_FLOAT_EQ(mom<_velmMaterialValueRandomNormal>(none)->color.r, 0.0f);
}

// Kind 3 ties its draws to the passing of time. The trunk is built with step 0 and executed with
// step 0, so the module colour must still be its initial white; 1.0 lies outside 0.2 to 0.4, so a
// draw would show.
TEST_F(VelmMaterialValue, KindThreeDrawsEveryStepAndKeepsOneWithoutAStep) {
  VelkTrunk* still = chainAt(0.0f, {vostMom(2008, materialValueRandomNormalBlock(0.2f, 0.4f, 3, 0, 0))});
  for (int i = 0; i < 3; ++i) frameAt(still, 0.0f);
  expectColour(mom<_velmMaterialValueRandomNormal>(still)->color, 1.0f, 1.0f, 1.0f, 1.0f, "a zero step draws nothing");
  VelkTrunk* moving = chain({vostMom(2008, materialValueRandomNormalBlock(0.2f, 0.4f, 3, 0, 0))});
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    frame(moving);
    seen.push_back(mom<_velmMaterialValueRandomNormal>(moving)->color.r);
    EXPECT_GE(seen.back(), 0.2f);
    EXPECT_LT(seen.back(), 0.4f);
  }
  // Compares the second and third frames, both after the start, so the change is the work of the
  // running module and not of its first setup.
  EXPECT_NE(seen[1], seen[2]) << "a new value every frame";
}

// With period 100 to 200 the speed lies between 1.8 and 3.6 degrees a frame. The table index of
// each parameter is part of the expected behaviour: drawing them in another order or at other
// offsets would change the look of existing data even though the values stay in range.
TEST_F(VelmMaterialValue, TheRandomSineDrawsItsWaveInOrderAndAgainEveryFrameOfKindThree) {
  MaterialRandomSinParam p;
  p.periodMin = 100.0f, p.periodMax = 200.0f;
  p.bottomMin = 0.0f, p.bottomMax = 0.5f;
  p.topMin = 1.0f, p.topMax = 2.0f;
  p.phaseMin = 0.0f, p.phaseMax = 90.0f;
  p.randomKind = 0;
  VelkTrunk* t = chain({vostMom(2010, materialValueRandomSinBlock(p))});
  frame(t);
  auto* m = mom<_velmMaterialValueRandomSin>(t);
  ASSERT_NE(m, nullptr);
  // Seed offsets 0 (period), 1 (bottom), 5 (top), 9 (phase) on the leaf's seed base 0.
  EXPECT_FLOAT_EQ(m->fSpeed, 360.0f / (100.0f + 100.0f * _velkGetEasyRndFloat(0)));
  // Green's bottom and blue's half height are checked against the same entries 1 and 5, so one
  // draw of bottom and top serves these channels and the wave stays grey. Half is (top - bottom) /
  // 2, with top = 1 + entry 5.
  EXPECT_FLOAT_EQ(m->fBottom[1], 0.5f * _velkGetEasyRndFloat(1));
  EXPECT_FLOAT_EQ(m->fHalf[2], (1.0f + _velkGetEasyRndFloat(5) - 0.5f * _velkGetEasyRndFloat(1)) * 0.5f);
  EXPECT_FLOAT_EQ(m->fPhase, 90.0f * _velkGetEasyRndFloat(9));
  // At time 0 the speed contributes nothing, so the value depends on the phase, bottom and half
  // alone.
  EXPECT_FLOAT_EQ(m->color.r, velmMaterialSine(0.0f, m->fSpeed, m->fPhase, m->fBottom[0], m->fHalf[0]));
  const float speed = m->fSpeed;
  frame(t);
  EXPECT_FLOAT_EQ(m->fSpeed, speed) << "kind 0 keeps its wave";

  reset();
  p.randomKind = 3;
  VelkTrunk* again = chain({vostMom(2010, materialValueRandomSinBlock(p))});
  frame(again);
  auto* k3 = mom<_velmMaterialValueRandomSin>(again);
  // Copied by value, because the next frame overwrites the field in the same module.
  const float first = k3->fSpeed;
  frame(again);
  EXPECT_NE(k3->fSpeed, first) << "drawn again once the module has run";
}

class VelmMaterialGoal : public VelmMaterialFramework {
protected:
  // Reads the walked value before it is blended into the leaf, so a failure can be traced to the
  // walk or to the colour application. It asks for the module without an index, so the goal module
  // must stand first in the chain.
  static float valueOf(VelkTrunk* t) { return mom<_velmMaterialValueGoal>(t)->walk.current; }
};

// Goal 0 takes no time, so frame 0 already shows 0 and the ramp to goal 1 begins. Frame 30 shows
// 0.5 and frame 59 shows 59/60; frame 60 is back at 0, so the full 1.0 is never displayed. The 125
// frames cover two whole loops and the start of a third.
TEST_F(VelmMaterialGoal, AZeroGoalThenASixtyFrameRampShowsTheRampOneFrameBehindAndLoops) {
  const std::vector<MaterialValueGoal> goals = {{0.0f, 0, 0.0f, 1.0f, 0, 1, -1}, {1.0f, 0, 60.0f, 1.0f, 0, 1, -1}};
  VelkTrunk* t = chain({vostMom(2011, materialGoalBlock(goals, 0, 0, 0), 5)});
  for (int k = 0; k < 125; ++k) {
    frame(t);
    const float want = static_cast<float>(k % 60) / 60.0f;
    ASSERT_NEAR(valueOf(t), want, 1e-5f) << "frame " << k;
    ASSERT_NEAR(colourOf(t).r, want, 1e-5f);
    ASSERT_FLOAT_EQ(colourOf(t).a, 1.0f);
  }
}

// With no duration anywhere, going round the list would never use up the step. One pass is the
// limit: the walk drops its goal and settles on 0.3, the first goal's value, not on the last one's
// 0.9.
TEST_F(VelmMaterialGoal, GoalsThatAllTakeNoTimeEndTheWalkAfterOnePass) {
  const std::vector<MaterialValueGoal> goals = {
      {0.3f, 0, 0.0f, 1.0f, 0, 1, -1}, {0.6f, 0, 0.0f, 1.0f, 0, 1, -1}, {0.9f, 0, 0.0f, 1.0f, 0, 1, -1}};
  VelkTrunk* t = chain({vostMom(2011, materialGoalBlock(goals, 0, 0, 0))});
  frame(t);
  auto* m = mom<_velmMaterialValueGoal>(t);
  EXPECT_FALSE(m->walk.goal) << "the walk ended";
  EXPECT_FLOAT_EQ(m->walk.current, 0.3f) << "with the goal it started from";
  frames(t, 3);
  // An ended walk does not switch the module off: three frames later 0.3 is still applied to the
  // leaf.
  EXPECT_FLOAT_EQ(colourOf(t).r, 0.3f);
}

// Comparisons with not-a-number are false, and a negative duration gives time back instead of
// using it, so a loop that waits for the step to be spent would hang. Returning from frames() is
// the whole check; no resulting value is promised.
TEST_F(VelmMaterialGoal, GoalsThatNeverTakeTheTimeInStillEndTheCall) {
  // Negative and not-a-number durations: the walk does not turn for ever.
  const std::vector<MaterialValueGoal> goals = {{0.3f, 0, -5.0f, 1.0f, 0, 1, -1}, {0.6f, 0, std::nanf(""), 1.0f, 0, 1, -1}};
  VelkTrunk* t = chain({vostMom(2011, materialGoalBlock(goals, 0, 0, 0))});
  frames(t, 4);
  SUCCEED() << "four frames ran";
}

TEST_F(VelmMaterialGoal, TheEasingsOfTheTable) {
  struct Case {
    int32_t easing;
    float power;
    bool easeIn;
    float want;
  } cases[] = {
      {0, 1.0f, false, 1.0f},
      {0, 1.0f, true, 1.0f},
      {1, 1.0f, false, 2.0f * std::sin(8192.0f * kQetAngleToRadian)},
      {1, 1.0f, true, 2.0f * (1.0f - std::cos(8192.0f * kQetAngleToRadian))},
      {2, 2.0f, true, 0.5f},
      {2, 2.0f, false, 1.5f},
      {2, 3.0f, true, 0.25f},
      {3, 1.0f, false, 2.0f},
      {-1, 1.0f, true, 2.0f},
  };
  // The inputs are half the time over a distance of 2. Easing 1 follows a quarter wave: 8192 angle
  // units are 45 degrees, giving 2 * sin 45 = 1.4142 out and 2 * (1 - cos 45) = 0.5858 in. Easing
  // 2 with power 2 gives 2 * 0.5^2 = 0.5 in and 2 * (1 - 0.5^2) = 1.5 out. Easing 3 and the
  // unknown -1 cover the whole distance at once.
  for (const Case& c : cases) {
    EXPECT_NEAR(velmGoalEase(15.0f, 30.0f, 2.0f, c.easing, c.power, c.easeIn), c.want, 1e-5f)
        << "easing " << c.easing << " power " << c.power << " in " << c.easeIn;
  }
}

// The upper 16 bits of the argument carry the goal index and bit 0 enables the jump. Mode 1 uses
// that index; mode 0 ignores it and takes the current goal's own last field. An index past the
// three goals, such as 5 or 7, leaves the walk as it is.
TEST_F(VelmMaterialGoal, ControlCodesJumpByIndexOrByTheGoalsJumpIndex) {
  const std::vector<MaterialValueGoal> goals = {
      {0.0f, 0, 10.0f, 1.0f, 0, 0, 2}, {1.0f, 0, 10.0f, 1.0f, 0, 0, -1}, {0.5f, 0, 10.0f, 1.0f, 0, 0, 7}};
  struct Case {
    long mode;
    long argument;
    int32_t index;
  } cases[] = {
      {1, (2L << 16) | 1, 2},  // mode 1: to goal 2
      {1, (1L << 16) | 1, 1},
      {1, 2L << 16, 0},        // bit 0 clear: nothing
      {1, (5L << 16) | 1, 0},  // past the list: nothing
      {0, 1, 2},               // mode 0: goal 0's jump index
      {0, 0, 0},
      {2, (1L << 16) | 1, 0},  // another mode: nothing
  };
  for (const Case& c : cases) {
    reset();
    VelkTrunk* t = chain({vostMom(2011, materialGoalBlock(goals, 0, 0, 0), 42)});
    // Five frames bring the walk to 1 - 4/10 = 0.6, which is neither its start of 1 nor its target
    // of 0, so a jump that restarted from either end would be noticed.
    frames(t, 5);
    auto* m = mom<_velmMaterialValueGoal>(t);
    // Both values are taken before the control code, which changes the walk at once without
    // waiting for a frame.
    const float at = m->walk.current;
    const float held = m->walk.heldOver;
    t->SetMomentumControlId(-1, 42, c.mode, c.argument);
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " argument " << c.argument);
    EXPECT_EQ(m->walk.index, c.index);
    EXPECT_FLOAT_EQ(m->walk.heldOver, held) << "the held-over time stays";
    // Without a jump the walk still has its original start of 1.0, so the comparison with 0.6
    // holds only for the cases that moved.
    if (c.index != 0) {
      EXPECT_FLOAT_EQ(m->walk.start, at) << "the new goal is approached from where the value stands";
    }
  }
  // Mode 0 from a goal whose jump index lies past the list does nothing.
  reset();
  VelkTrunk* t = chain({vostMom(2011, materialGoalBlock(goals, 0, 0, 0), 42)});
  frame(t);
  // The first call puts the walk on goal 2, whose jump index is 7. The second then asks for that
  // jump and must leave the index at 2.
  t->SetMomentumControlId(-1, 42, 1, (2L << 16) | 1);
  t->SetMomentumControlId(-1, 42, 0, 1);
  EXPECT_EQ(mom<_velmMaterialValueGoal>(t)->walk.index, 2);
}

// An empty list has no goal to walk to, so the module disables itself and the leaf keeps the
// colourer's 0.5. The colourer takes place 0 in the chain, which is why the modules are fetched at
// 1 and 2.
TEST_F(VelmMaterialGoal, TheGoalModulesDisabledFlagOutlivesARestartAndTheParticlesDoNot) {
  VelkTrunk* t = chain({colourer(0.5f, 0.5f, 0.5f, 0.5f), vostMom(2011, materialGoalBlock({}, 0, 0, 0)),
                        vostMom(2005, materialGoalBlock({}, 0, 0, 1))});
  EXPECT_TRUE(space_.entries.empty()) << "an empty list files nothing";
  frame(t);
  auto* value = mom<_velmMaterialValueGoal>(t, 1);
  auto* alpha = mom<_velmMaterialAlphaGoal>(t, 2);
  ASSERT_NE(value, nullptr);
  ASSERT_NE(alpha, nullptr);
  EXPECT_TRUE(value->isDisabled());
  t->setFrame(0.0f);
  frame(t);
  EXPECT_TRUE(value->isDisabled()) << "a restart does not clear it";
  EXPECT_TRUE(alpha->isDisabled());
  expectColour(colourOf(t), 0.5f, 0.5f, 0.5f, 0.5f, "nothing applied");
  // Calls the module directly, since nothing was filed that a control id could reach. Even goal 0
  // does not exist in an empty list.
  value->ControlCallback(1, 1);
  EXPECT_FALSE(value->walk.goal) << "no goal to find";
}

// Both modules walk from 1 to 0 in 40 frames; the drawn one has equal minimum and maximum, so its
// numbers are fixed. Frame 10 shows 1 - 10/40 = 0.75 for both. After the restart the fixed walk is
// back at 1, while the drawn one shows 0.75 again and only then moves on by 1/40 to 0.725.
TEST_F(VelmMaterialGoal, TheValueGoalRestartsAtEveryStartAndTheRandomGoalGoesOn) {
  const std::vector<MaterialValueGoal> goals = {{0.0f, 0, 40.0f, 1.0f, 0, 0, -1}};
  const std::vector<MaterialRandomGoal> drawn = {{0.0f, 0.0f, 0, 40.0f, 40.0f, 1.0f, 1.0f, 0, 0}};
  VelkTrunk* t = chain({vostMom(2011, materialGoalBlock(goals, 0, 1, 0)),
                        vostMom(2012, materialRandomGoalBlock(drawn, 2, 0, 1, 0))});
  frames(t, 11);
  auto* fixed = mom<_velmMaterialValueGoal>(t, 0);
  auto* random = mom<_velmMaterialValueRandomGoal>(t, 1);
  EXPECT_NEAR(fixed->walk.current, 0.75f, 1e-5f);
  EXPECT_NEAR(random->walk.current, 0.75f, 1e-5f);
  t->setFrame(0.0f);
  frame(t);
  EXPECT_NEAR(fixed->walk.current, 1.0f, 1e-5f) << "from 1.0 at goal 0 again";
  EXPECT_NEAR(random->walk.current, 0.75f, 1e-5f) << "where it stood";
  frame(t);
  EXPECT_NEAR(random->walk.current, 0.725f, 1e-5f) << "and on from there";
}

// A redraw moves the ends of the walk but not its clock. Resetting the remaining time as well
// would keep the goal 30 frames away for ever.
TEST_F(VelmMaterialGoal, RandomKindThreeRedrawsTheTargetEveryStepKeepingTheTime) {
  const std::vector<MaterialRandomGoal> drawn = {{0.0f, 1.0f, 0, 30.0f, 30.0f, 1.0f, 1.0f, 0, 0}};
  VelkTrunk* t = chain({vostMom(2012, materialRandomGoalBlock(drawn, 3, 0, 0, 0))});
  frames(t, 2);
  auto* m = mom<_velmMaterialValueRandomGoal>(t);
  // Target and remaining time are saved first, because the next frame replaces the one and counts
  // down the other.
  const float target = m->walk.target;
  const float remaining = m->walk.remaining;
  frame(t);
  EXPECT_NE(m->walk.target, target);
  EXPECT_FLOAT_EQ(m->walk.start, target) << "the old target is the new start";
  EXPECT_FLOAT_EQ(m->walk.remaining, remaining - 1.0f) << "only the step is spent";
}

class VelmMaterialColour : public VelmMaterialFramework {};

// Frame k shows 1 - k/30, so alpha reaches 0 at frame 30 and the last ten frames prove that it
// neither goes negative nor starts again. Red stays 1 because the module's RGB is white.
TEST_F(VelmMaterialColour, TheAlphaGoalFallsByAThirtiethAndHoldsZero) {
  const std::vector<MaterialValueGoal> fade = {{0.0f, 0, 30.0f, 1.0f, 0, 0, -1}};
  VelkTrunk* t = chain({vostMom(2005, materialGoalBlock(fade, 0, 0, 0), 3)});
  for (int k = 0; k < 40; ++k) {
    frame(t);
    ASSERT_EQ(space_.entries.size(), 1u) << "filed with a goal";
    const float want = k < 30 ? 1.0f - static_cast<float>(k) / 30.0f : 0.0f;
    ASSERT_NEAR(colourOf(t).a, want, 1e-5f) << "frame " << k;
    ASSERT_FLOAT_EQ(colourOf(t).r, 1.0f);
  }
  // Adding: RGB up by 1 and alpha up by the walked value.
  reset();
  VelkTrunk* add = chain({colourer(0.2f, 0.2f, 0.2f, 0.5f), vostMom(2005, materialGoalBlock(fade, 0, 0, 1))});
  // Sixteen frames end on k = 15, where the walked alpha is 1 - 15/30 = 0.5. The white RGB adds a
  // full 1 to each colour channel, giving 1.2.
  frames(add, 16);
  expectColour(colourOf(add), 1.2f, 1.2f, 1.2f, 0.5f + 0.5f, "added");
}

// Equal minimum and maximum make the draw certain: target 0 in 10 frames. The sixth frame is k = 5
// and shows 1 - 5/10 = 0.5.
TEST_F(VelmMaterialColour, TheDrawnAlphaGoalWalksFromOne) {
  const std::vector<MaterialRandomGoal> drawn = {{0.0f, 0.0f, 0, 10.0f, 10.0f, 1.0f, 1.0f, 0, 0}};
  VelkTrunk* t = chain({vostMom(2006, materialRandomGoalBlock(drawn, 2, 0, 0, 0))});
  frame(t);
  EXPECT_FLOAT_EQ(colourOf(t).a, 1.0f);
  frames(t, 5);
  EXPECT_NEAR(colourOf(t).a, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(colourOf(t).g, 1.0f);
}

// A duration of 0 reaches the target on the first frame, so the tests using it see the blend alone
// and no walk.
const std::vector<ColourGoal> kInstantColour = {{0.25f, 0.5f, 0.75f, 0, 0.0f, 1.0f, 0, 0, -1}};
// Needed beside the colour list even where alpha is of no interest, because the module runs only
// when both lists hold a goal.
const std::vector<MaterialValueGoal> kInstantAlpha = {{0.5f, 0, 0.0f, 1.0f, 0, 0, -1}};

// The result is built on white, not on the leaf's colour: mode 0 gives 0.25 for red and not 0.1 *
// 0.25, mode 1 gives 1 + 0.25, and mode 2 gives 1 - 0.25. Mode 4 applies nothing, so the
// colourer's values remain.
TEST_F(VelmMaterialColour, TheColourGoalGivesTheModuleColourOrWhiteMinusIt) {
  struct Case {
    int32_t mode;
    XolColorReal want;
  } cases[] = {{0, {0.25f, 0.5f, 0.75f, 0.5f}}, {1, {1.25f, 1.5f, 1.75f, 1.5f}}, {2, {0.75f, 0.5f, 0.25f, 0.5f}},
               {4, {0.1f, 0.2f, 0.3f, 0.4f}}};
  for (const Case& c : cases) {
    reset();
    VelkTrunk* t = chain({colourer(0.1f, 0.2f, 0.3f, 0.4f),
                          vostMom(2072, materialColorGoal2Block(kInstantColour, kInstantAlpha, 0, 0, c.mode))});
    // A second frame shows that the blend does not pile up: mode 1 stays at 1.25 for red.
    frames(t, 2);
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    expectColour(colourOf(t), c.want.r, c.want.g, c.want.b, c.want.a, "leaf colour");
    // The kept colour is the leaf's colour after the blend and not the module's own: in mode 1 it
    // holds 1.25, not 0.25.
    expectColour(leafOf(t)->status.color3, c.want.r, c.want.g, c.want.b, c.want.a, "kept colour");
  }
}

// The first module has colours but no alpha goals, the second alpha but no colours. Neither may
// apply the half it does have.
TEST_F(VelmMaterialColour, AnEmptyListOfEitherKindDisablesTheModule) {
  VelkTrunk* t = chain({colourer(0.1f, 0.2f, 0.3f, 0.4f), vostMom(2072, materialColorGoal2Block(kInstantColour, {}, 0, 0, 0)),
                        vostMom(2073, materialColorRandomGoal2Block({}, {MaterialRandomGoal{}}, 0, 0, 0, 0))});
  frames(t, 3);
  EXPECT_TRUE(mom<_velmMaterialColorGoal2>(t, 1)->isDisabled());
  EXPECT_TRUE(mom<_velmMaterialColorRandomGoal2>(t, 2)->isDisabled());
  expectColour(colourOf(t), 0.1f, 0.2f, 0.3f, 0.4f, "nothing applied");
}

// The two windows meet without overlapping: the first module runs to frame 15, the second from 16
// with no end. Handing over through the leaf's kept colour is what stops the picture from jumping
// back to white between them.
TEST_F(VelmMaterialColour, ANewLeafStartsFromWhiteAndALaterModuleFromTheKeptColour) {
  const std::vector<ColourGoal> toBlack = {{0.0f, 0.0f, 0.0f, 0, 30.0f, 1.0f, 0, 0, -1}};
  const std::vector<MaterialValueGoal> stay = {{1.0f, 0, 30.0f, 1.0f, 0, 0, -1}};
  VelkTrunk* t = chain({windowed(2072, materialColorGoal2Block(toBlack, stay, 0, 0, 0), 0, 0.0f, 15.0f),
                        windowed(2072, materialColorGoal2Block(toBlack, stay, 0, 0, 0), 0, 16.0f, -1.0f)});
  frame(t);
  expectColour(colourOf(t), 1.0f, 1.0f, 1.0f, 1.0f, "the walk starts from white");
  frames(t, 15);
  // Sixteen frames end on k = 15, half way from white to black. The colour is copied because the
  // second module will write to the same field.
  const XolColorReal kept = leafOf(t)->status.color3;
  EXPECT_NEAR(kept.r, 0.5f, 1e-5f);
  frame(t);  // frame 16: the second module starts from the kept colour
  auto* second = mom<_velmMaterialColorGoal2>(t, 1);
  EXPECT_FLOAT_EQ(second->walks[0].start, kept.r);
  EXPECT_NEAR(colourOf(t).g, kept.g, 1e-5f);
}

// The low bits choose the walks: 1 red, 2 green, 4 blue, 8 alpha; the upper 16 bits name the goal.
// So (2 << 16) | 8 sends alpha alone to goal 2, and walks[3] is the alpha walk.
TEST_F(VelmMaterialColour, AControlCodeOfBitEightMovesOnlyTheAlphaWalk) {
  const std::vector<ColourGoal> colours = {{1.0f, 0.0f, 0.0f, 0, 20.0f, 1.0f, 0, 0, -1},
                                           {0.0f, 1.0f, 0.0f, 0, 20.0f, 1.0f, 0, 0, -1},
                                           {0.0f, 0.0f, 1.0f, 0, 20.0f, 1.0f, 0, 0, -1}};
  const std::vector<MaterialValueGoal> alphas = {
      {0.8f, 0, 20.0f, 1.0f, 0, 0, -1}, {0.6f, 0, 20.0f, 1.0f, 0, 0, -1}, {0.2f, 0, 20.0f, 1.0f, 0, 0, -1}};
  VelkTrunk* t = chain({vostMom(2072, materialColorGoal2Block(colours, alphas, 0, 0, 0), 9)});
  frames(t, 6);
  auto* m = mom<_velmMaterialColorGoal2>(t);
  // Six frames bring alpha to 1 - 0.2 * 5/20 = 0.95, the value from which the jump to 0.2 has to
  // set out.
  const float alpha = m->walks[3].current;
  t->SetMomentumControlId(-1, 9, 1, (2L << 16) | 8);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(m->walks[c].index, 0) << "channel " << c;
  EXPECT_EQ(m->walks[3].index, 2);
  EXPECT_FLOAT_EQ(m->walks[3].start, alpha);
  EXPECT_FLOAT_EQ(m->walks[3].target, 0.2f);
  // Red, green, blue in turn by their bits.
  t->SetMomentumControlId(-1, 9, 1, (1L << 16) | 2);
  EXPECT_EQ(m->walks[1].index, 1);
  EXPECT_EQ(m->walks[0].index, 0);
}

// The range 0 to 1 makes a target equal to its raw table entry. Channel c reads entry c + 1, from
// 1 for red to 4 for alpha; one shared entry would allow nothing but greys.
TEST_F(VelmMaterialColour, KindZeroChannelsDrawFromDifferentSeeds) {
  const std::vector<RandomColourGoal> drawn = {{0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0}};
  const std::vector<MaterialRandomGoal> alpha = {{0.0f, 1.0f, 0, 0.0f, 0.0f, 1.0f, 1.0f, 0, 0}};
  VelkTrunk* t = chain({vostMom(2073, materialColorRandomGoal2Block(drawn, alpha, 0, 0, 0, 0))});
  frame(t);
  auto* m = mom<_velmMaterialColorRandomGoal2>(t);
  for (uint32_t c = 0; c < 4; ++c) {
    EXPECT_FLOAT_EQ(m->walks[c].target, _velkGetEasyRndFloat(c + 1)) << "channel " << c;
  }
  EXPECT_NE(m->walks[0].target, m->walks[1].target);
  EXPECT_NE(m->walks[1].target, m->walks[2].target);
  // The durations are 0, so the walks stand on their targets in the first frame and the leaf
  // already shows them.
  expectColour(colourOf(t), m->walks[0].target, m->walks[1].target, m->walks[2].target, m->walks[3].target,
               "applied to the white leaf");
}

class VelmMaterialDirection : public VelmMaterialFramework {
protected:
  // The module's colour depends on the angle between the leaf's direction and the camera's view,
  // so the camera is pinned down: from z = 100 toward the origin, it looks along (0, 0, -1).
  // setLookAt() comes after the three vectors it works from. A failed ASSERT here keeps the test
  // body from running.
  void SetUp() override {
    VelmMaterialFramework::SetUp();
    ASSERT_NE(g_pEnv->_pCurrentCamera, nullptr);
    defaultCamera_.vPosition = {0.0f, 0.0f, 100.0f};
    defaultCamera_.vInterest = {0.0f, 0.0f, 0.0f};
    defaultCamera_.vUp = {0.0f, 1.0f, 0.0f};
    defaultCamera_.setLookAt();
  }
  // The leaf's direction at `degrees` from the view direction (0, 0, -1), turned about Y.
  VelkTrunk* facing(float degrees, std::vector<AngleKey> keys, int32_t mode = 0) {
    // 0 degrees gives (0, 0, -1), straight along the view, and 90 degrees gives (1, 0, 0).
    const float a = degrees * 0.017453292f;
    return chain({vostMom(2014, materialColorDirBlock(std::sin(a), 0.0f, -std::cos(a), 0, mode, keys))});
  }
};

// Below the first key the colour is blended from the white base at angle 0: at 45 of 90 degrees
// green and blue are half way, 0.5. Past the last key its colour holds, so 150 degrees is as red
// as 90.
TEST_F(VelmMaterialDirection, OneRedKeyAtNinetyDegrees) {
  const std::vector<AngleKey> red = {{0, 1.0f, 0, 90.0f, 1.0f, 0.0f, 0.0f, 1.0f}};
  struct Case {
    float degrees;
    XolColorReal want;
  } cases[] = {{0.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
               {45.0f, {1.0f, 0.5f, 0.5f, 1.0f}},
               {90.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
               {150.0f, {1.0f, 0.0f, 0.0f, 1.0f}}};
  for (const Case& c : cases) {
    reset();
    VelkTrunk* t = facing(c.degrees, red);
    frame(t);
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
    expectColour(mom<_velmMaterialColorDir>(t)->color, c.want.r, c.want.g, c.want.b, c.want.a, "module colour");
    expectColour(colourOf(t), c.want.r, c.want.g, c.want.b, c.want.a, "leaf colour");
  }
}

// colourAt() is asked directly for the angles, so the leaf's own direction does not matter here. A
// frame has to run first, and after each reset() the module is fetched again from the new trunk.
TEST_F(VelmMaterialDirection, AHoldKeyAndTwoKeysAtOneAngle) {
  VelkTrunk* t = facing(0.0f, {});
  frame(t);
  auto* m = mom<_velmMaterialColorDir>(t);
  expectColour(m->colourAt(40.0f), 1.0f, 1.0f, 1.0f, 1.0f, "an empty key list keeps the base colour");
  reset();
  const std::vector<AngleKey> hold = {{0, 1.0f, 0, 30.0f, 1.0f, 0.0f, 0.0f, 1.0f},
                                      {2, 1.0f, 0, 60.0f, 0.0f, 0.0f, 1.0f, 1.0f}};
  t = facing(0.0f, hold);
  frame(t);
  m = mom<_velmMaterialColorDir>(t);
  // The key of kind 2 at 60 does not blend toward itself: 45 degrees lies half way between the
  // keys, yet the result is pure red and not half blue.
  expectColour(m->colourAt(45.0f), 1.0f, 0.0f, 0.0f, 1.0f, "key 30's colour holds");
  expectColour(m->colourAt(61.0f), 0.0f, 0.0f, 1.0f, 1.0f, "above 60 key 60's");
  reset();
  const std::vector<AngleKey> same = {{0, 1.0f, 0, 40.0f, 1.0f, 0.0f, 0.0f, 1.0f},
                                      {0, 1.0f, 0, 40.0f, 0.0f, 1.0f, 0.0f, 1.0f}};
  t = facing(0.0f, same);
  frame(t);
  m = mom<_velmMaterialColorDir>(t);
  expectColour(m->colourAt(20.0f), 1.0f, 0.5f, 0.5f, 1.0f, "up to the angle from the base colour to the first");
  // A key's own angle still belongs to the stretch that ends there, so at exactly 40 the first of
  // two equal keys wins. Two keys at one angle thus make a hard edge, in list order.
  expectColour(m->colourAt(40.0f), 1.0f, 0.0f, 0.0f, 1.0f, "at it the first");
  expectColour(m->colourAt(41.0f), 0.0f, 1.0f, 0.0f, 1.0f, "above it the second");
  // A power key by its direction.
  const std::vector<AngleKey> power = {{1, 2.0f, 1, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
  reset();
  t = facing(0.0f, power);
  frame(t);
  m = mom<_velmMaterialColorDir>(t);
  // At 50 of 100 degrees u is 0.5 and u^2 is 0.25, so red falls from 1 to 0.75. Easing the other
  // way, 1 - (1 - u)^2, would give 0.25.
  EXPECT_NEAR(m->colourAt(50.0f).r, 0.75f, 1e-5f) << "u^p";
}

// At 90 degrees this key would turn the leaf red if a camera were present, so white shows that the
// module left its base colour alone.
TEST_F(VelmMaterialDirection, WithoutACameraTheColourStays) {
  // The kit's camera without its engine camera: no current camera.
  XolCamera* camera = g_pEnv->_pCurrentCamera;
  _sCamera* kept = camera->_pCamera;
  camera->_pCamera = nullptr;
  VelkTrunk* t = facing(90.0f, {{0, 1.0f, 0, 90.0f, 1.0f, 0.0f, 0.0f, 1.0f}});
  frames(t, 2);
  // Put back before the check, because the camera is reached through the global environment and
  // must not stay cut off from its engine camera.
  camera->_pCamera = kept;
  expectColour(colourOf(t), 1.0f, 1.0f, 1.0f, 1.0f, "the base colour");
}

}  // namespace
