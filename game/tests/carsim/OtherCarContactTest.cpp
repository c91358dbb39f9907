// The other cars' contact step on hand-built roads: the pose from four contact heights (level,
// pitched, rolled with the positive-side limits), a tyre over a gap or a wall triangle, the
// rival's gutters, its slow fall after a jump and its arm-limit suspension, the opponent's
// short suspension, its wall push and its snap on a deep hit or a tyre off the road.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/OtherCarContact.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/tests/carsim/GridRoad.h"
#include "platform/tests/TempDir.h"

namespace {

using gridroad::flat;
using gridroad::kRoad;
using gridroad::kWall;

uint16_t allRoad(int, int) { return kRoad; }

class OtherCarContactTest : public ::testing::TestWithParam<cOtherCarContact::KIND> {
protected:
  void SetUp() override {
    ASSERT_TRUE(road_.dir.made());
    state_.init();
    contact_.pWork = &work_;
    contact_.pState = &state_;
    contact_.pSoft = soft_;
    contact_.pArmLimit = arms_;
  }
  void TearDown() override { cClearCurrentRoad(); }

  void road(int columns, int rows, const std::function<float(float, float)>& y,
            const std::function<uint16_t(int, int)>& code, float gx = 0.0f, float gz = 0.0f) {
    ASSERT_TRUE(road_.make(columns, rows, y, code, gx, gz));
    contact_.pRoad = &road_.collision;
  }
  void place(float x, float y, float z) {
    work_.v3Pos = {x, y, z};
    state_.position = {x, y, z};
  }

  // Half tracks 0.8, axles 1.25 from the centre (g2 + g3 = 2.5), tyre radii 0.3.
  float soft_[cOtherCarContact::kSoftValues] = {0.8f, 0.8f, 1.25f, 1.25f, 0.9f, 0.9f, 2.2f, 2.2f, 0.3f, 0.3f, 0.1f};
  float arms_[8] = {0.1f, 0.1f, 0.12f, 0.12f, 0.2f, 0.2f, 0.25f, 0.25f};
  gridroad::TestRoad road_{"vantor-othercontact-"};
  CAR_WORK work_{};
  cCarState state_;
  cOtherCarContact contact_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Kinds, OtherCarContactTest,
                         ::testing::Values(cOtherCarContact::kRIVAL, cOtherCarContact::kOPPONENT),
                         [](const auto& info) { return info.param == cOtherCarContact::kRIVAL ? "Rival" : "Opponent"; });

TEST_P(OtherCarContactTest, ThePoseComesFromTheFourContactHeights) {
  struct Case {
    const char* what;
    std::function<float(float, float)> y;
    float pitch, roll, height;
  };
  // Wide tracks (1.6 either side) keep the tyres two cells from a height step.
  soft_[0] = soft_[1] = 1.6f;
  const Case cases[] = {
      {"level", [](float, float) { return 1.0f; }, 0.0f, 0.0f, 1.15f},
      // The rear axle (z 11.25, the work frame's z points backwards) 0.5 higher: sine 0.5 / 2.5.
      {"rear higher", [](float, float z) { return z > 10.5f ? 0.5f : 0.0f; }, std::asin(0.2f), 0.0f, 0.4f},
      // The front higher: negative pitch is not limited.
      {"front higher", [](float, float z) { return z > 10.5f ? 0.0f : 2.0f; }, std::asin(-0.8f), 0.0f, 1.15f},
      // The rear 2 higher: the sine 0.8 would give 0.93, the pitch stops at 0.28.
      {"rear far higher", [](float, float z) { return z > 10.5f ? 2.0f : 0.0f; }, 0.28f, 0.0f, 1.15f},
      // The left (-x) tyres 0.3 higher on a track of 3.2: sine 0.3 / 3.2 limited to 0.07.
      {"left higher", [](float x, float) { return x < 5.2f ? 0.3f : 0.0f; }, 0.0f, 0.07f, 0.3f},
      {"right higher", [](float x, float) { return x < 5.2f ? 0.0f : 0.3f; }, 0.0f, std::asin(-0.09375f), 0.3f},
  };
  for (const Case& c : cases) {
    road(10, 20, c.y, allRoad);
    work_ = CAR_WORK{};
    state_.init();
    for (cCrsColliResult& r : state_.collision) r = cCrsColliResult{};
    place(5.5f, 3.0f, 10.0f);
    contact_.exec();
    EXPECT_NEAR(work_.fPitch, c.pitch, 1e-4f) << c.what;
    EXPECT_NEAR(work_.fRoll, c.roll, 1e-4f) << c.what;
    EXPECT_NEAR(work_.v3Pos.y, c.height, 1e-4f) << c.what;
    EXPECT_EQ(work_.slFrameCount, 1) << c.what;
    for (int t = 0; t < 4; ++t) EXPECT_EQ(work_.ucSurface[t], kRoad) << c.what;
    cClearCurrentRoad();
  }
}

TEST_P(OtherCarContactTest, ATyreOverAGapKeepsItsHeightAndOneOverAWallKeepsThePreviousOne) {
  // Road only for x >= 4.5: the left tyres (x 4.2) hang over the gap first.
  road(10, 20, flat, allRoad);
  place(5.0f, 0.5f, 10.0f);
  contact_.exec();
  EXPECT_EQ(contact_.bSnap, false);
  const cVector onRoad = contact_.calcTireColli(0, {4.2f, 0.5f, 8.75f}, {5.0f, 0.5f, 10.0f});
  EXPECT_NEAR(onRoad.y, 0.5f, 1e-4f);
  const cVector gap = contact_.calcTireColli(0, {-3.0f, 0.5f, 8.75f}, {5.0f, 0.5f, 10.0f});
  EXPECT_EQ(work_.ucSurface[0], 0);
  EXPECT_EQ(gap.x, 0.0f);
  EXPECT_EQ(gap.y, 0.0f) << "the tyre's own height is its road height";
  EXPECT_EQ(gap.z, 0.0f);
  cClearCurrentRoad();

  // The strip x < 4.5 is a wall triangle: the tyre takes the height above the road of the last
  // frame's result.
  road(10, 20, flat, [](int c, int) { return c < 4 ? kWall : kRoad; });
  for (cCrsColliResult& r : state_.collision) r = cCrsColliResult{};
  EXPECT_NEAR(contact_.calcTireColli(0, {4.5f, 0.7f, 8.75f}, {}).y, 0.7f, 1e-4f);
  const cVector wall = contact_.calcTireColli(0, {3.5f, 0.2f, 8.75f}, {});
  EXPECT_EQ(work_.ucSurface[0], kWall & 0xFF);
  EXPECT_NEAR(wall.y, 0.7f, 1e-4f);
  EXPECT_NEAR(contact_.calcTireColli(0, {3.4f, 0.1f, 8.75f}, {}).y, 0.2f, 1e-4f) << "the wall frame's own height";

  // A car with a tyre off the road: the opponent snaps back, the rival does not know the flag.
  road(10, 20, flat, [](int c, int) { return c < 4 ? uint16_t{3} : kRoad; });
  for (cCrsColliResult& r : state_.collision) r = cCrsColliResult{};
  place(4.5f, 0.5f, 10.0f);
  contact_.exec();
  EXPECT_EQ(work_.ucSurface[0], 3);
  EXPECT_EQ(contact_.bSnap, GetParam() == cOtherCarContact::kOPPONENT);
}

// Three frames over a wall triangle while the road below it rises and falls: each frame the
// tyre has the height above the road that the last frame's result stored, not the one of the
// frame before the wall.
TEST_P(OtherCarContactTest, OverAWallTheTyreFollowsTheLastFramesHeight) {
  for (cCrsColliResult& r : state_.collision) r = cCrsColliResult{};
  struct Frame {
    float x, ground;  // the tyre at height 1 over x; the road's height there
    float expected;   // the height above the road the tyre is given
  } frames[] = {
      {5.5f, 0.0f, 1.0f},  // on the road: its own height above it
      {3.5f, 0.2f, 1.0f},  // over the wall: the road frame's 1.0
      {3.5f, 0.5f, 0.8f},  // the first wall frame's 1 - 0.2
      {3.5f, 0.3f, 0.5f},  // the second's 1 - 0.5
  };
  for (const Frame& f : frames) {
    road(10, 20, [&](float, float) { return f.ground; }, [](int c, int) { return c < 4 ? kWall : kRoad; });
    const cVector contact = contact_.calcTireColli(1, {f.x, 1.0f, 8.75f}, {});
    EXPECT_NEAR(contact.y, f.expected, 1e-4f) << "at x " << f.x << " over a road at " << f.ground;
    EXPECT_NEAR(state_.collision[cOtherCarContact::kSlotTyre + 1].fHeight, 1.0f - f.ground, 1e-4f)
        << "the result keeps this frame's height";
  }
}

TEST_P(OtherCarContactTest, WallsPushTheCarOutAndTheOpponentSnapsOnADeepHit) {
  // A wall below x = 10.
  road(30, 40, flat, [](int c, int) { return c < 10 ? kWall : kRoad; });
  // Narrow tracks keep the tyres on the road beside the wall.
  soft_[0] = soft_[1] = 0.4f;
  const bool opponent = GetParam() == cOtherCarContact::kOPPONENT;
  for (bool started : {false, true}) {
    contact_.bRaceStarted = started;
    place(10.5f, 0.5f, 20.0f);
    state_.position = {12.0f, 0.5f, 20.0f};
    contact_.exec();
    EXPECT_NEAR(work_.fWallDepth[0], 0.4f, 1e-3f) << "corner 0 at x 9.6";
    EXPECT_NEAR(work_.fWallDepth[2], 0.4f, 1e-3f);
    EXPECT_EQ(work_.fWallDepth[1], 0.0f);
    EXPECT_NEAR(work_.fWallPushX, 0.8f, 2e-3f);
    EXPECT_NEAR(work_.fWallPushZ, 0.0f, 1e-4f);
    // The rival takes the push in its next placement; the opponent moves by it once racing.
    EXPECT_NEAR(work_.v3Pos.x, opponent && started ? 11.3f : 10.5f, 2e-3f) << started;
    EXPECT_FALSE(contact_.bSnap);
  }
  // From x 14 to 6: every corner beyond the wall.
  place(6.0f, 0.5f, 20.0f);
  state_.position = {14.0f, 0.5f, 20.0f};
  contact_.exec();
  EXPECT_NEAR(work_.fWallPushX, 16.0f, 5e-3f) << "4.9 at the left corners, 3.1 at the right ones";
  EXPECT_EQ(contact_.bSnap, opponent);
  EXPECT_NEAR(work_.v3Pos.x, 6.0f, 1e-5f) << "a deep hit does not move the car";
}

TEST_P(OtherCarContactTest, TheSuspensionFollowsTheChangeOfVelocity) {
  road(10, 20, flat, allRoad);
  place(5.0f, 0.5f, 10.0f);
  work_.v3Vel = {0.0f, 0.0f, 0.01f};  // a push backwards in the work frame
  contact_.exec();
  const bool rival = GetParam() == cOtherCarContact::kRIVAL;
  // Offsets: front z -1.25, rear z 1.25; change of velocity 0.01 along z.
  for (int t = 0; t < 4; ++t) {
    const float oz = t < 2 ? -1.25f : 1.25f;
    float s = 0.0f, stroke = 0.0f;
    if (rival) {
      const float up = arms_[t], down = arms_[4 + t];
      const float load = std::max(-down, std::min(0.01f * oz * 75.5f, up));
      s = std::max(-0.77f * down, std::min(load * 0.01f, 0.4f * up));
      stroke = s > 0.0f ? s / up : s / down;
    } else {
      const float T = 0.04f;
      const float rate = std::clamp(std::clamp(0.01f * oz * 3.0f, -0.1f, 0.1f) * 0.7f, -0.002f, 0.002f);
      s = t < 2 ? std::max(-0.3f * T, std::min(rate, T)) : std::max(-0.2f * T, std::min(rate, 0.2f * T));
      stroke = s / T;
      EXPECT_NEAR(work_.fSusRate[t], rate * 0.92f, 1e-6f) << t;
    }
    EXPECT_NEAR(work_.fSusTravel[t], s, 1e-6f) << t;
    EXPECT_NEAR(work_.fSusStroke[t], stroke, 1e-5f) << t;
    EXPECT_NEAR(state_.susStrokeCoefficient[t], std::clamp(stroke, -1.0f, 1.0f), 1e-5f) << t;
  }
  EXPECT_FLOAT_EQ(work_.v3VelPrev.z, 0.01f);
  EXPECT_FLOAT_EQ(work_.v3VelChange.z, 0.01f);
}

// The rival's own rules: gutters take the partner tyre's height, a jump lets it fall slowly.
using RivalContactTest = OtherCarContactTest;
INSTANTIATE_TEST_SUITE_P(Rival, RivalContactTest, ::testing::Values(cOtherCarContact::kRIVAL));

TEST_P(RivalContactTest, AGutterTyreTakesItsPartnersHeight) {
  struct Case {
    int32_t course;
    uint16_t code;
    bool partner;
  };
  // The left strip lies 0.4 lower; its code decides whether the left tyres drop into it. Wide
  // tracks keep the tyres off the cells of the step.
  soft_[0] = soft_[1] = 1.6f;
  for (const Case& c : {Case{7, 32, true}, Case{3, 32, false}, Case{3, 45, true}, Case{7, 45, true}}) {
    road(
        10, 20, [](float x, float) { return x < 4.5f ? -0.4f : 0.0f; },
        [&](int col, int) { return col < 4 ? c.code : kRoad; });
    work_ = CAR_WORK{};
    work_.slCourseNumber = c.course;
    for (cCrsColliResult& r : state_.collision) r = cCrsColliResult{};
    place(5.0f, 1.0f, 10.0f);
    contact_.exec();
    EXPECT_NEAR(work_.fRoll, c.partner ? 0.0f : std::asin(-0.125f), 1e-4f) << c.course << " " << c.code;
    cClearCurrentRoad();
  }
}

TEST_P(RivalContactTest, OffAJumpTheRivalSinksByAGrowingStep) {
  // A jump surface for z < 10, then plain road, all at height 0.
  road(10, 60, flat, [](int, int r) { return r < 10 ? uint16_t{28} : kRoad; });
  place(5.0f, 1.5f, 5.0f);
  contact_.exec();
  EXPECT_EQ(work_.slJumpTimer, 40);
  EXPECT_NEAR(work_.v3Pos.y, 1.5f, 1e-4f) << "held up over the jump";
  float y = work_.v3Pos.y;
  float drop = 0.0f;
  for (int frame = 1; frame <= 12; ++frame) {
    work_.v3Pos.z = 20.0f + frame;
    state_.position = work_.v3Pos;
    contact_.exec();
    EXPECT_EQ(work_.slJumpTimer, 40 - frame);
    const float expected = std::max(y - static_cast<float>(frame) * 0.0163f, 0.15f);
    EXPECT_NEAR(work_.v3Pos.y, expected, 1e-4f) << frame;
    if (frame > 1 && expected > 0.15f) {
      EXPECT_NEAR((y - work_.v3Pos.y) - drop, 0.0163f, 1e-4f) << frame;
    }
    drop = y - work_.v3Pos.y;
    y = work_.v3Pos.y;
  }
  // Once the timer has run out the car rides the road.
  for (int frame = 13; frame <= 40; ++frame) contact_.exec();
  EXPECT_EQ(work_.slJumpTimer, 0);
  EXPECT_NEAR(work_.v3Pos.y, 0.15f, 1e-4f);
}

}  // namespace
