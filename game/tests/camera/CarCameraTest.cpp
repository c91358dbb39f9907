// The car cameras over a scripted car on hand-made roads: the chase camera's standing pose,
// delayed and short-way heading, tilt smoothing and paused frames; the in-car eye and its slope
// smoothing; the around-car camera's modes and moves; the race-start fly-in; and a golden trace
// of a scripted drive with a blend between the chase and in-car views.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraMath.h"
#include "game/camera/CarCameras.h"
#include "game/camera/StartCamera.h"
#include "game/tests/camera/CameraFixtures.h"
#include "game/tests/camera/CarFixtures.h"

namespace {

using camera_test::near;
using camera_test::pose;
using camera_test::SceneTen;
using camera_test::ScriptedCar;
using camera_test::Vec;
using namespace camera_math;

class CarCamera : public clock_test::ClockFixture {
protected:
  void SetUp() override {
    ClockFixture::SetUp();
    // One road is current at a time: the slope's tests make theirs current.
    slope_ = roads_.load(roadmeshes::slope());
    flat_ = roads_.load(camera_test::flatGround());
    chase_.ppCarState = car_.link();
    chase_.pCollision = flat_.get();
    onboard_.ppCarState = car_.link();
    onboard_.pCollision = flat_.get();
  }
  void TearDown() override {
    cClearCurrentRoad();
    ClockFixture::TearDown();
  }
  // The heading the chase view shows, from its eye and interest on flat road.
  float shownHeading() const {
    const Vec back = sub(chase_.v3Position, chase_.v3Interest);
    return std::atan2(-back.x, -back.z);
  }
  // One frame of ms at heading h, the chase camera updated.
  void drive(uint32_t ms, float h, const Vec& at = {5, 0, 5}) {
    frame(ms);
    pose(car_.state(), at, h);
    chase_.update(false);
  }

  camera_test::RoadFiles roads_;
  std::unique_ptr<cCourseCollision> flat_, slope_;
  ScriptedCar car_;
  cBackViewCamera chase_;
  cOnboardCamera onboard_;
};

TEST_F(CarCamera, DefaultsAndKinds) {
  EXPECT_EQ(chase_.slKind, 5);
  EXPECT_FLOAT_EQ(chase_.fFovY, 1.0035644f);
  EXPECT_FLOAT_EQ(chase_.fDistance, -5.0f);
  EXPECT_FLOAT_EQ(chase_.fTiltCos, 0.9973f);
  EXPECT_EQ(onboard_.slKind, 4);
  EXPECT_FLOAT_EQ(onboard_.fFovY, 0.8726646f);
  EXPECT_TRUE(near(onboard_.v3EyeOffset, Vec{0, 0.7f, 0}));
  EXPECT_TRUE(near(onboard_.v3InterestOffset, Vec{0, 0, 2}));
  cAroundCarCamera around;
  EXPECT_EQ(around.slKind, 1);
  EXPECT_TRUE(near(around.v3PositionOffset, Vec{0, 5, -10}));
}

TEST_F(CarCamera, StandingChasePose) {
  const float h = 0.3f;
  for (int i = 0; i < 6; ++i) drive(16, h);
  EXPECT_TRUE(near(chase_.v3Interest, Vec{5, 1.25f, 5}));
  EXPECT_TRUE(near(chase_.v3Position, Vec{5 - 5 * std::sin(h), 1.45f, 5 - 5 * std::cos(h)}, 1e-4f));
  EXPECT_TRUE(near(row(chase_.mtxView, 1), Vec{0, 1, 0}, 0.05f)) << "upright on flat road";
}

// The first update of a new chase camera, whenever it comes: the view already stands behind
// the car at its heading (the zeroed history is no heading the car had, and would turn the
// view towards heading 0 in proportion to the time since the clock began).
TEST_F(CarCamera, TheFirstUpdateStandsBehindTheCarAtAnyGameTime) {
  struct Case {
    uint32_t clockMs;
    float h;
  };
  const Case cases[] = {{30, 3.1415927f}, {130, 3.1415927f}, {100000, 3.1415927f}, {130, 1.0f}, {5000, -2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.clockMs << " ms, heading " << c.h);
    cBackViewCamera fresh;
    fresh.ppCarState = car_.link();
    fresh.pCollision = flat_.get();
    frame(c.clockMs);
    pose(car_.state(), {5, 0, 5}, c.h);
    fresh.update(false);
    EXPECT_TRUE(near(fresh.v3Position, Vec{5 - 5 * std::sin(c.h), 1.45f, 5 - 5 * std::cos(c.h)}, 1e-3f));
    EXPECT_TRUE(near(fresh.v3Interest, Vec{5, 1.25f, 5}));
    frame(16);
    fresh.update(false);
    EXPECT_TRUE(near(fresh.v3Position, Vec{5 - 5 * std::sin(c.h), 1.45f, 5 - 5 * std::cos(c.h)}, 1e-3f))
        << "and the frame after it";
  }
}

TEST_F(CarCamera, AHeadingStepArrivesSixtyFiveMillisecondsLater) {
  for (int i = 0; i < 10; ++i) drive(10, 0.0f);
  // The step happens now; frames every 10 ms.
  struct Step {
    int32_t after;
    float shown;
  };
  const Step steps[] = {{0, 0.0f}, {10, 0.0f}, {50, 0.0f}, {60, 0.5f}, {70, 1.0f}, {100, 1.0f}};
  drive(10, 1.0f);
  int32_t t = 0;
  for (const Step& s : steps) {
    while (t < s.after) {
      drive(10, 1.0f);
      t += 10;
    }
    EXPECT_NEAR(shownHeading(), s.shown, 1e-3f) << s.after << " ms after the step";
  }
  EXPECT_NEAR(chase_.v3Interest.x, 5.0f, 1e-5f) << "the interest follows the car at once";
}

TEST_F(CarCamera, HeadingAcrossPiTurnsTheShortWay) {
  for (int i = 0; i < 10; ++i) drive(10, 3.1f);
  for (int i = 0; i < 7; ++i) drive(10, -3.1f);
  // 60 ms after the step the view is half way: at pi, not at 0.
  const float shown = shownHeading();
  EXPECT_NEAR(std::fabs(shown), 3.1415927f, 2e-3f);
  EXPECT_LT(chase_.v3Interest.z - chase_.v3Position.z, -4.9f) << "looking along -z, not turned the long way round";
}

TEST_F(CarCamera, RecordsOfOneGameTimeTakeTheLaterHeading) {
  frame(1000);
  const int32_t now = cTimer::getGameTime();
  for (sCameraHeading& r : chase_.asHeading) r = {0.6f, now};
  chase_.asHeading[1] = {0.2f, now};  // becomes record 0 in the update
  frame(0);
  pose(car_.state(), {5, 0, 5}, 0.6f);
  chase_.update(false);
  EXPECT_EQ(chase_.asHeading[0].slTime, chase_.asHeading[1].slTime);
  EXPECT_NEAR(shownHeading(), 0.6f, 1e-5f) << "no division by the zero span";
}

TEST_F(CarCamera, TiltedCarSmoothsSlowlyThenFaster) {
  for (int i = 0; i < 5; ++i) drive(16, 0.0f);
  // On its side: the car's up axis is horizontal.
  frame(16);
  pose(car_.state(), {5, 0, 5}, 0.0f, 0.0f, 1.5707964f);
  const Vec carUp = column(car_.state().matrix, 1);
  chase_.update(false);
  const Vec expected = normalize(add(scale(carUp, 0.007f), scale(Vec{0, 1, 0}, 0.993f)));
  EXPECT_TRUE(near(chase_.v3UpSmooth, expected));
  EXPECT_TRUE(near(chase_.v3Normal, expected));
  EXPECT_FLOAT_EQ(chase_.fBlend, 0.017f);
  frame(16);
  chase_.update(false);
  EXPECT_FLOAT_EQ(chase_.fBlend, 0.017f) << "held at 0.007 (+0.01) while tilted";
  // Upright again: the factor grows by 0.01 a frame from 0.017.
  const float factors[] = {0.017f, 0.027f, 0.037f};
  for (float f : factors) {
    const Vec before = chase_.v3UpSmooth;
    frame(16);
    pose(car_.state(), {5, 0, 5}, 0.0f);
    chase_.update(false);
    EXPECT_TRUE(near(chase_.v3UpSmooth, normalize(add(scale(Vec{0, 1, 0}, f), scale(before, 1.0f - f)))));
  }
  for (int i = 0; i < 120; ++i) drive(16, 0.0f);
  EXPECT_FLOAT_EQ(chase_.fBlend, 1.0f);
  EXPECT_TRUE(near(chase_.v3UpSmooth, Vec{0, 1, 0}));
}

TEST_F(CarCamera, PausedFrameRecordsNothingAndLosesTheTilt) {
  for (int i = 0; i < 5; ++i) drive(16, 0.2f);
  chase_.v3UpSmooth = normalize(Vec{0.3f, 1, 0});
  chase_.update(false);
  sCameraHeading before[cBackViewCamera::kHistory];
  std::memcpy(before, chase_.asHeading, sizeof before);
  const Vec eye = chase_.v3Position;
  cTimer::pause();
  frame(16);
  pose(car_.state(), {9, 0, 9}, 1.0f);
  chase_.update(true);
  EXPECT_EQ(std::memcmp(before, chase_.asHeading, sizeof before), 0);
  EXPECT_TRUE(near(chase_.v3Position, eye));
  cCamera upright;
  upright.v3Position = chase_.v3Position;
  upright.v3Interest = chase_.v3Interest;
  upright.update(false);
  EXPECT_TRUE(camera_test::sameMatrix(chase_.mtxView, upright.mtxView));
  cTimer::resume();
}

TEST_F(CarCamera, ChaseWithoutACarKeepsItsPose) {
  cBackViewCamera unlinked;
  const Vec eye = unlinked.v3Position;
  unlinked.update(false);
  EXPECT_TRUE(near(unlinked.v3Position, eye));
  cCarState* none = nullptr;
  unlinked.ppCarState = &none;  // a link to nothing counts as no link
  unlinked.update(false);
  EXPECT_TRUE(near(unlinked.v3Position, eye));
  cOnboardCamera inCar;
  inCar.ppCarState = &none;
  inCar.update(false);
  EXPECT_TRUE(near(inCar.v3Position, Vec{1, 1, 1}));
}

TEST_F(CarCamera, ChaseOnASlopeTiltsWithTheRoad) {
  chase_.pCollision = slope_.get();
  ASSERT_TRUE(slope_->attach());
  // Up the slope along +x, the car pitched with the road (its up is the road normal).
  for (int i = 0; i < 6; ++i) {
    frame(16);
    pose(car_.state(), {10, 5, 10}, 1.5707964f, -std::atan(0.5f));
    chase_.update(false);
  }
  const float n = 1.0f / std::sqrt(1.25f);
  EXPECT_TRUE(near(chase_.v3Normal, Vec{-0.5f * n, n, 0}, 1e-4f));
  // The eye: 5 back along the road's downhill forward and 0.2 along its normal.
  const Vec a{0, 0, -1};  // side axis at heading pi/2
  const Vec expected =
      add(add(chase_.v3Interest, scale(cross(a, chase_.v3Normal), -5.0f)), scale(chase_.v3Normal, 0.2f));
  EXPECT_TRUE(near(chase_.v3Position, expected, 1e-4f));
  EXPECT_LT(chase_.v3Position.y, chase_.v3Interest.y) << "behind and below on an uphill road";
  EXPECT_TRUE(near(chase_.v3UpSmooth, Vec{0, 1, 0})) << "the view's up stays upright";

  // The same car level on that road is tilted against it: both vectors head for its up.
  frame(16);
  pose(car_.state(), {10, 5, 10}, 1.5707964f);
  chase_.update(false);
  EXPECT_FLOAT_EQ(chase_.fBlend, 0.017f);
}

TEST_F(CarCamera, InCarEyeIsAboveTheCarAtAnyPitch) {
  struct Case {
    float pitch, roll;
  };
  for (const Case& k : {Case{0, 0}, Case{0.3f, 0}, Case{-0.2f, 0.4f}}) {
    cOnboardCamera cam;
    cam.ppCarState = car_.link();
    cam.pCollision = flat_.get();
    pose(car_.state(), {5, 0, 5}, 0.5f, k.pitch, k.roll);
    cam.update(false);
    EXPECT_TRUE(near(cam.v3Position, Vec{5, 0.7f, 5})) << k.pitch;
    const Vec ahead = car_.state().matrix.transformVector(Vec{0, 0, 2});
    EXPECT_TRUE(near(cam.v3Interest, add(cam.v3Position, ahead))) << k.pitch;
    EXPECT_EQ(cam.fSlope, 0.0f);
    EXPECT_NEAR(cam.mtxView.m[0][1], 0.0f, 1e-6f) << "never rolls";
  }
}

TEST_F(CarCamera, InCarSlopeSmoothing) {
  struct Case {
    const char* what;
    Vec car;
    float slope;
  };
  // Heading +x on the slope (road height 0.5 x): eye at x, interest at x + 2.
  const Case cases[] = {{"both on the road", {5, 2.5f, 5}, -0.5f},
                        {"no road under the eye: its height counts as 0", {-1.5f, 0, 5}, -0.125f}};
  ASSERT_TRUE(slope_->attach());
  for (const Case& k : cases) {
    cOnboardCamera cam;
    cam.ppCarState = car_.link();
    cam.pCollision = slope_.get();
    pose(car_.state(), k.car, 1.5707964f);
    cam.update(false);
    EXPECT_NEAR(cam.fSlope, k.slope, 1e-4f) << k.what;
    EXPECT_NEAR(cam.v3Position.y, k.car.y + 0.7f + 0.2f * k.slope, 1e-4f) << k.what;
    EXPECT_NEAR(cam.v3Interest.y, k.car.y + 0.7f + 0.6f * k.slope, 1e-4f) << k.what;
  }
  // No road under the interest: nothing changes.
  cOnboardCamera cam;
  cam.ppCarState = car_.link();
  cam.pCollision = slope_.get();
  cam.fSlope = 0.25f;
  pose(car_.state(), {60, 0, 60}, 0.0f);
  cam.update(false);
  EXPECT_EQ(cam.fSlope, 0.25f);
  EXPECT_NEAR(cam.v3Position.y, 0.7f, 1e-6f);
}

TEST_F(CarCamera, AroundCarModesAndMoves) {
  cAroundCarCamera cam;
  // Without a race only the offsets move.
  const Vec eye = cam.v3Position;
  for (int expected : {1, 2, 0, 1}) {
    cam.ulTrigger = cAroundCarCamera::kINPUT_MODE;
    cam.update(false);
    EXPECT_EQ(cam.slUiMode, expected);
  }
  EXPECT_TRUE(near(cam.v3Position, eye));
  cam.ulTrigger = 0;

  struct Case {
    const char* what;
    int32_t mode;
    uint32_t hold;
    Vec position, interest;
  };
  const float d = 0.017453292f;
  const float r = std::sqrt(125.0f);
  const float e = std::atan2(5.0f, 10.0f);  // elevation of the eye offset
  const Case cases[] = {
      {"no input: nothing moves", 0, 0, {0, 5, -10}, {0, 0, 0}},
      {"eye yaw +1 degree with bit 4", 0, 0x4, {10 * std::sin(d), 5, -10 * std::cos(d)}, {0, 0, 0}},
      {"eye pitch with bit 1 (bit 1 wins over 2)", 0, 0x3, {0, r * std::sin(e + d), -r * std::cos(e + d)}, {0, 0, 0}},
      {"interest yaw with bit 8", 1, 0x8, {0, 5, -10}, {0, 5, -10}},
      {"all up with bit 1", 2, 0x1, {0, 5.1f, -10}, {0, 0.1f, 0}},
      {"all sideways with bit 4", 2, 0x4, {0.1f, 5, -10}, {0.1f, 0, 0}},
  };
  for (const Case& k : cases) {
    cAroundCarCamera c;
    c.slUiMode = k.mode;
    c.ulHold = k.hold;
    c.doUi();
    EXPECT_TRUE(near(c.v3PositionOffset, k.position, 1e-4f)) << k.what;
    if (k.mode != 1) {
      EXPECT_TRUE(near(c.v3InterestOffset, k.interest, 1e-4f)) << k.what;
    } else {
      // The interest swings about the eye, keeping its distance.
      EXPECT_NEAR(length(sub(c.v3InterestOffset, c.v3PositionOffset)), r, 1e-4f) << k.what;
      EXPECT_GT(std::fabs(c.v3InterestOffset.x), 0.1f) << k.what;
    }
  }
}

TEST_F(CarCamera, AroundCarFollowsThePlayersCarOfTheRace) {
  cGameSession session;
  cRace race(0);
  session.pRace = &race;
  race.apActor[race.slLocalSlot] = &car_.actor;
  pose(car_.state(), {10, 0, 20}, 1.5707964f);
  cAroundCarCamera cam;
  cam.update(false);
  // Offsets in the car's frame: its forward is +x, its side -z.
  EXPECT_TRUE(near(cam.v3Position, Vec{0, 5, 20}, 1e-4f));
  EXPECT_TRUE(near(cam.v3Interest, Vec{10, 0, 20}, 1e-4f));
  race.apActor[race.slLocalSlot] = nullptr;
  session.pRace = nullptr;
}

// ---- Start camera ----------------------------------------------------------------------------

class StartCamera : public clock_test::ClockFixture {
protected:
  std::vector<coursewriter::PathPoint> line() {
    std::vector<coursewriter::PathPoint> points;
    for (int i = 0; i < 10; ++i) points.push_back({0, 2, 10.0f * static_cast<float>(i), 0});
    return points;
  }
  camera_test::RoadFiles files_;
};

TEST_F(StartCamera, FlyInPoses) {
  auto course = files_.course(line(), 0x00000003u);
  cStartCamera cam(course.get(), 4.6f, 1000);
  EXPECT_EQ(cam.slKind, 0);
  EXPECT_TRUE(near(cam.v3Start, Vec{0, 2, 40}));
  EXPECT_TRUE(near(cam.v3Back, Vec{0, 0, -1})) << "from the next point back to the start";
  struct Step {
    uint32_t advance;
    float angle, distance, base;
  };
  const Step steps[] = {{0, 4.712389f, 10.0f, 3.0f}, {500, 1.1780972f, 6.25f, 2.625f}, {500, 0.0f, 5.0f, 2.5f}};
  for (const Step& s : steps) {
    frame(s.advance);
    cam.update(false);
    EXPECT_NEAR(cam.fAngle, s.angle, 1e-5f);
    const Vec o = scale(cam.v3Back, s.distance);
    const float c = std::cos(s.angle), n = std::sin(s.angle);
    EXPECT_TRUE(near(cam.v3Position, Vec{c * o.x + n * o.z, s.base, 40 - n * o.x + c * o.z}, 1e-4f)) << s.advance;
    EXPECT_TRUE(near(cam.v3Interest, Vec{0, s.base + 2, 40})) << s.advance;
  }
  EXPECT_TRUE(near(cam.v3Position, Vec{0, 2.5f, 35})) << "ends behind the start, looking along the course";
  frame(1000);
  cam.update(false);
  EXPECT_NEAR(cam.fAngle, 4.712389f, 1e-4f) << "one duration later it is back at the start pose";
}

TEST_F(StartCamera, ReversedCourseAndZeroDuration) {
  auto course = files_.course(line(), 0x10000003u);
  cStartCamera reversed(course.get(), 4.0f, 1000);
  EXPECT_TRUE(near(reversed.v3Back, Vec{0, 0, 1})) << "walked with step -1";
  for (int32_t duration : {0, -20}) {
    cStartCamera now(course.get(), 4.0f, duration);
    now.update(false);
    EXPECT_EQ(now.fAngle, 0.0f);
    EXPECT_TRUE(near(now.v3Position, Vec{0, 2.5f, 45}));
  }
}

// ---- Golden trace ----------------------------------------------------------------------------

uint64_t fnv(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

class CarCameraTrace : public clock_test::ClockFixture {
protected:
  // 600 frames of 16 ms on a curve with bumps and one tilt; the chase camera active, a 200 ms
  // blend to the in-car camera at frame 300. The hash of every frame's engine view matrix.
  uint64_t run() {
    camera_test::RoadFiles roads;
    auto road = roads.load(camera_test::flatGround());
    SceneTen scene;
    ScriptedCar car;
    cCameraChannel channel(10, 0.0f);
    channel.initialize();
    auto* chase = new cBackViewCamera;
    chase->ppCarState = car.link();
    chase->pCollision = road.get();
    auto* inCar = new cOnboardCamera;
    inCar->ppCarState = car.link();
    inCar->pCollision = road.get();
    const int32_t chaseSlot = channel.addCamera(chase);
    const int32_t inCarSlot = channel.addCamera(inCar);
    channel.setActive(chaseSlot);
    uint64_t h = 0xcbf29ce484222325ull;
    for (int f = 0; f < 600; ++f) {
      frame(16);
      const float t = static_cast<float>(f) / 60.0f;
      const float heading = 0.8f * t;
      const Vec at{30.0f * std::sin(0.8f * t), 0.15f * std::sin(7.0f * t) + 0.05f * static_cast<float>(f % 9 == 0),
                   30.0f * (1.0f - std::cos(0.8f * t)) - 15.0f};
      const float roll = (f >= 400 && f < 430) ? 0.6f : 0.0f;
      pose(car.state(), at, heading, 0.05f * std::sin(3.0f * t), roll);
      if (f == 300) channel.interpolate(inCarSlot, 200);
      channel.update(false);
      h = fnv(h, &scene.engine.mtxView, sizeof scene.engine.mtxView);
    }
    cClearCurrentRoad();
    return h;
  }
};

TEST_F(CarCameraTrace, GoldenViewMatrices) {
  const uint64_t first = run();
  TearDown();
  SetUp();
  const uint64_t second = run();
  EXPECT_EQ(first, second) << "two runs agree";
  EXPECT_EQ(first, 5411213278235671970ull) << first;
}

}  // namespace
