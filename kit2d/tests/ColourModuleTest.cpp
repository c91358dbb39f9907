// The material colour modules on writer-made trunks, the leaf's two colours read after each
// frame: the blend modes and targets, the sines, the draws, the channel walks with a stopped
// channel and the masked jumps, and the lookup by the distance to the camera.
#include <gtest/gtest.h>

#include <vector>

#include "kit2d/momentum/velm_material_color_goal.h"
#include "kit2d/momentum/velm_material_color_random_normal.h"
#include "kit2d/tests/ModuleRecordSupport.h"

namespace {

using namespace module_test;

class ColourModule : public RecordingFramework {
protected:
  static XolColorReal colourAfter(VelkTrunk* t, float step = 1.0f, bool second = false) {
    frame(t, step);
    const _velkLeaf* l = leafOf(t);
    EXPECT_NE(l, nullptr);
    if (l == nullptr) return XolColorReal{};
    return second ? l->status.color2 : l->status.color;
  }
  static bool colourSet(VelkTrunk* t) { return (leafOf(t)->status.flags & kVelkLeafColorSet) != 0; }
};

void expectColour(const XolColorReal& c, Colour want, float tolerance = 1e-5f) {
  EXPECT_NEAR(c.r, want.r, tolerance);
  EXPECT_NEAR(c.g, want.g, tolerance);
  EXPECT_NEAR(c.b, want.b, tolerance);
  EXPECT_NEAR(c.a, want.a, tolerance);
}

ValueGoal goal(float value, float duration, int32_t keepOn = 0) {
  ValueGoal g;
  g.value = value;
  g.duration = duration;
  g.keepOn = keepOn;
  return g;
}

}  // namespace

TEST_F(ColourModule, BlendModesCombineIntoTheTargetColour) {
  const Colour c = {0.5f, 0.25f, 2.0f, 1.0f};
  struct Case {
    int32_t blend;
    Colour want;
  } cases[] = {{0, {0.5f, 0.25f, 2, 1}}, {1, {1.5f, 1.25f, 3, 2}}, {2, {0.5f, 0.75f, -1, 0}}, {3, {1, 1, 1, 1}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.blend);
    VelkTrunk* t = startRecorded({moduleOf(200, colorNormalBlock(c, 0, k.blend))});
    expectColour(colourAfter(t), k.want);
    EXPECT_TRUE(colourSet(t)) << "target 0 raises the colour-set flag whatever the mode";
    VelkTrunk* second = startRecorded({moduleOf(200, colorNormalBlock(c, 1, k.blend))});
    expectColour(colourAfter(second, 1.0f, true), k.want);
    expectColour(leafOf(second)->status.color, {1, 1, 1, 1});
    EXPECT_FALSE(colourSet(second));
  }
  // The chain composes in order, afresh every frame.
  VelkTrunk* chain = startRecorded({moduleOf(200, colorNormalBlock({0.5f, 0.5f, 0.5f, 0.5f}, 0, 0)),
                                    moduleOf(200, colorNormalBlock({0.25f, 0, 0, 0}, 0, 1))});
  expectColour(colourAfter(chain), {0.75f, 0.5f, 0.5f, 0.5f});
  expectColour(colourAfter(chain), {0.75f, 0.5f, 0.5f, 0.5f});
}

TEST_F(ColourModule, TheSineStartsOnTheMidpointAndReachesThePeak) {
  const Colour peak = {1, 1, 1, 1};
  const Colour trough = {0, 0.5f, 1, 0};
  VelkTrunk* t = startRecorded({moduleOf(201, colorSinBlock(60, peak, trough, 0, 0, 0, 0))});
  expectColour(colourAfter(t), {0.5f, 0.75f, 1, 0.5f});
  for (int i = 1; i < 15; ++i) frame(t);
  expectColour(colourAfter(t), peak, 2e-4f);
  for (int i = 16; i < 45; ++i) frame(t);
  expectColour(colourAfter(t), trough, 2e-4f);
}

TEST_F(ColourModule, DrawnColoursAndTheirModes) {
  VelkTrunk* fixed = startRecorded({moduleOf(202, colorRandomNormalBlock({{0.5f, 0.5f}, {1, 1}, {0, 0}, {1, 1}}, 2, 0, 0))});
  expectColour(colourAfter(fixed), {0.5f, 1, 0, 1});
  VelkTrunk* none = startRecorded({moduleOf(202, colorRandomNormalBlock({{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}}, 4, 0, 0))});
  expectColour(colourAfter(none), {0, 0, 0, 0});

  // Mode 3 draws in every frame with a step, and keeps its colour in a frame without one.
  VelkTrunk* redrawn = startRecorded({moduleOf(202, colorRandomNormalBlock({{0, 1}, {0, 1}, {0, 1}, {0, 1}}, 3, 0, 0))});
  const XolColorReal first = colourAfter(redrawn);
  const XolColorReal still = colourAfter(redrawn, 0.0f);
  expectColour(still, {first.r, first.g, first.b, first.a}, 0.0f);
  const XolColorReal next = colourAfter(redrawn);
  EXPECT_FALSE(next.r == first.r && next.g == first.g && next.b == first.b && next.a == first.a);

  // The drawn sine with fixed ranges is the fixed sine.
  VelkTrunk* sine = startRecorded(
      {moduleOf(203, colorRandomSinBlock({60, 60}, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
                                         {90, 90}, 2, 0, 0, 0))});
  expectColour(colourAfter(sine), {1, 1, 1, 1}, 2e-4f);
}

TEST_F(ColourModule, AStoppedChannelBesideWalkingOnes) {
  const std::vector<std::vector<ValueGoal>> lists = {
      {goal(0.2f, 0, 1), goal(0.4f, 0, 1)},  // red: a pass of zero durations stops it
      {goal(0, 4)},                          // green: from 1 down to 0 over 4 frames
      {goal(1, 0)},
      {goal(1, 0)},
  };
  VelkTrunk* t = startRecorded({moduleOf(204, colorGoalBlock(lists, 0, 0, 0))});
  const float greens[] = {1, 0.75f, 0.5f, 0.25f, 0, 0};
  for (float g : greens) expectColour(colourAfter(t), {0.2f, g, 1, 1});
  const auto* m = chainModule<_velmMaterialColorGoal>(t, 0);
  EXPECT_FALSE(m->_walks[0]._pGoal) << "red stopped";
  EXPECT_TRUE(m->_walks[1]._pGoal);
  EXPECT_EQ(m->_flags & kVelmFlagInvalid, 0u) << "the module stays valid";
  // A restart starts every channel's walk again.
  t->setFrame(0.0f);
  expectColour(colourAfter(t), {0.2f, 1, 1, 1});
  EXPECT_TRUE(m->_walks[1]._pGoal);
}

TEST_F(ColourModule, JumpsSteerTheChannelsOfTheMask) {
  const std::vector<ValueGoal> three = {goal(0.1f, 0), goal(0.2f, 0), goal(0.9f, 0)};
  VelkTrunk* t = startRecorded({moduleOf(204, colorGoalBlock({three, three, three, three}, 0, 0, 0))});
  expectColour(colourAfter(t), {0.1f, 0.1f, 0.1f, 0.1f});
  auto* m = chainModule<_velmMaterialColorGoal>(t, 0);
  m->ControlCallback(1, (2L << 16) | 0x5);
  expectColour(colourAfter(t), {0.9f, 0.1f, 0.9f, 0.1f});
  m->ControlCallback(1, (3L << 16) | 0xF);
  expectColour(colourAfter(t), {0.9f, 0.1f, 0.9f, 0.1f});  // index 3 lies past every list
  // The jump index is the upper 16 bits as unsigned: 0xFFFF is past the list, not -1.
  m->ControlCallback(1, static_cast<long>(0xFFFF0002u));
  expectColour(colourAfter(t), {0.9f, 0.1f, 0.9f, 0.1f});
}

TEST_F(ColourModule, ARandomGoalListThatIsEmptyMakesTheModuleInert) {
  RandomValueGoal g;
  g.value = {0.5f, 0.5f};
  VelkTrunk* t = startRecorded({moduleOf(205, colorRandomGoalBlock({{g}, {g}, {}, {g}}, 2, 0, 0, 0))});
  expectColour(colourAfter(t), {1, 1, 1, 1});
  EXPECT_FALSE(colourSet(t));
  VelkTrunk* full = startRecorded({moduleOf(205, colorRandomGoalBlock({{g}, {g}, {g}, {g}}, 2, 0, 0, 0))});
  expectColour(colourAfter(full), {0.5f, 0.5f, 0.5f, 0.5f});
}

TEST_F(ColourModule, TheCameraDistanceLooksUpItsKeys) {
  defaultCamera_.vPosition = {0.0f, 0.0f, 0.0f};
  const Colour red = {1, 0, 0, 1};
  const Colour green = {0, 1, 0, 1};
  struct Case {
    float distance;
    std::vector<DistanceKey> keys;
    Colour want;
  } cases[] = {
      {3, {{10, red}}, red},
      {30, {{10, red}}, red},
      {10, {{10, red}, {20, green}}, red},
      {20, {{10, red}, {20, green}}, green},
      {15, {{10, red}, {20, green}}, {0.5f, 0.5f, 0, 1}},
      {50, {{10, red}, {20, green}}, green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    VelkTrunk* t = startRecorded({moduleOf(0, translateNormalBlock({0, 0, c.distance}, 2)),
                                  moduleOf(206, colorByCameraDistanceBlock(0, 0, c.keys))});
    expectColour(colourAfter(t), c.want);
  }
  // No keys: nothing is applied.
  VelkTrunk* empty = startRecorded({moduleOf(206, colorByCameraDistanceBlock(0, 0, {}))});
  expectColour(colourAfter(empty), {1, 1, 1, 1});
  EXPECT_FALSE(colourSet(empty));
  // Without a camera the colour stays as it was (none yet: nothing applied).
  env_->_pCurrentCamera = nullptr;
  VelkTrunk* blind = startRecorded({moduleOf(206, colorByCameraDistanceBlock(0, 0, {{10, red}}))});
  expectColour(colourAfter(blind), {1, 1, 1, 1});
  EXPECT_FALSE(colourSet(blind));
}
