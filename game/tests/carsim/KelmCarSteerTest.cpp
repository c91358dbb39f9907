// The player car's steering and drift half of the driving model: the time step, the pedal
// bytes, the wheel, the kicks, the yaw and the drift, the beginner's aid and the path reads at
// the ends of the path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "game/app/GameSession.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmCarTables.h"
#include "game/input/Ui.h"
#include "game/tests/carsim/TraceUi.h"

namespace {

constexpr float kPi = 3.14159265358979f;

using carsim_test::TraceUi;


class KelmCarSteer : public ::testing::Test {
protected:
  void SetUp() override {
    cUi::pInstance = &ui_;
    cKelmCar::fTickTime = 0.0f;  // the shortest step
    car_.slPathFile = 0;
    car_.slCourseNo = 0;
    car_.bRacing = true;
    car_.bInputOff = false;
    car_.fCurve = 1.0f;
    CAR_WORK& w = *car_.pWork;
    w.slCarIndex = 0;
    w.fVmax = SetMaxV[0] / 3.6f;
    // A straight path along -Z from the origin.
    for (int32_t i = 0; i < OtherCarPath::kRecords; ++i) car_.pPath[i] = OtherCarPath{0.0f, 0.0f, -1.0f * i, 0.0f, 0, 0, 0};
  }
  void TearDown() override { cUi::pInstance = nullptr; }

  TraceUi ui_;
  cKelmCar car_{kCAR_DRIVE_MODE_PLAYER, nullptr};
};

TEST(KelmCarStep, TheTimeStepOfATick) {
  struct Case {
    unsigned long time;
    int32_t last;
    float dt, clamped;
  } const cases[] = {
      {5000, cKelmCar::kNoTick, 0.0f, 1.0f / 120.0f},  // the first tick
      {1016, 1000, 0.016f, 0.016f},
      {3000, 1000, 2.0f, 1.0f},                         // a pause
      {900, 1000, 4294967.296f - 0.1f, 1.0f},           // earlier: a huge unsigned difference
      {1000, 1000, 0.0f, 1.0f / 120.0f},
  };
  for (const Case& c : cases) {
    const float dt = cKelmCar::tickStep(c.time, c.last);
    EXPECT_NEAR(dt, c.dt, c.dt * 1e-6f) << c.time << " after " << c.last;
    EXPECT_FLOAT_EQ(cKelmCar::clampStep(dt), c.clamped) << c.time << " after " << c.last;
  }
}

TEST(KelmCarStep, PedalBytes) {
  struct Case {
    uint8_t byte;
    float throttle, brake;
  } const cases[] = {
      {0, 0.0f, 0.0f},      {47, 0.0f, 0.0f},          {48, 0.0f, 0.0f},           {64, 16.0f / 130.0f, 0.0f},
      {113, 0.5f, 49.0f / 110.0f}, {174, 126.0f / 130.0f, 1.0f}, {178, 1.0f, 114.0f / 110.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(cKelmCar::throttleOfByte(c.byte), c.throttle) << int(c.byte);
    EXPECT_NEAR(cKelmCar::brakeOfByte(c.byte), c.brake, 1e-6f) << int(c.byte);
  }
}

// An angle comes back within [-pi, pi] as whole turns taken away or added would leave it, also
// from far out (where a turn taken away changes nothing in a float) and in bounded time.
TEST(KelmCarStep, AnglesWrapIntoOneTurn) {
  const float pi = 3.14159265f;
  const struct {
    float in, out;
  } cases[] = {{0.5f, 0.5f}, {pi + 0.5f, 0.5f - pi}, {-pi - 0.5f, pi - 0.5f}, {4.0f * pi + 1.0f, 1.0f}};
  for (const auto& c : cases) EXPECT_NEAR(cKelmCar::wrapAngle(c.in), c.out, 1e-5f) << c.in;
  for (float far : {1e30f, -1e30f, 3.0e38f, 1e9f}) {
    const float a = cKelmCar::wrapAngle(far);
    EXPECT_TRUE(a >= -pi - 1e-5f && a <= pi + 1e-5f) << far << " gave " << a;
  }
  EXPECT_EQ(cKelmCar::wrapAngle(std::numeric_limits<float>::infinity()), 0.0f);
  EXPECT_EQ(cKelmCar::wrapAngle(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST_F(KelmCarSteer, ThePedalsInTheModel) {
  CAR_WORK& w = *car_.pWork;
  struct Case {
    uint8_t accel, brake;
    bool racing, inputOff;
    float wantAccel, wantBrake, wantBrakeRaw;
  } const cases[] = {
      {178, 0, true, false, 1.0f, 0.0f, 0.0f},
      {255, 255, true, false, 1.0f, 0.05f, 1.0f},  // both: the brake is capped by the lift, at least 0.05
      {48, 174, true, false, 0.0f, 1.0f, 1.0f},
      {113, 119, true, false, 0.5f, 0.5f, 0.5f},
      {200, 200, false, false, 1.0f, 1.0f, 1.0f},  // not racing: full brake
      {255, 255, true, true, 0.0f, 0.0f, 0.0f},    // inputs off: both read as 0
  };
  for (const Case& c : cases) {
    ui_.set(c.accel, c.brake, 0);
    car_.bRacing = c.racing;
    car_.bInputOff = c.inputOff;
    car_.stepPedals();
    EXPECT_FLOAT_EQ(w.fAccel, c.wantAccel) << int(c.accel) << "/" << int(c.brake);
    EXPECT_FLOAT_EQ(w.fBrake, c.wantBrake) << int(c.accel) << "/" << int(c.brake);
    EXPECT_FLOAT_EQ(w.fBrakeRaw, c.wantBrakeRaw) << int(c.accel) << "/" << int(c.brake);
  }
}

TEST_F(KelmCarSteer, ThePedalFlagsMarkChanges) {
  CAR_WORK& w = *car_.pWork;
  w.fLiftShare = 0.4f;
  ui_.set(0, 0, 0);
  car_.stepPedals();
  ui_.set(255, 0, 0);
  car_.stepPedals();
  EXPECT_EQ(w.bAccelFull, 1);
  EXPECT_FLOAT_EQ(w.fLiftAtFull, 0.4f) << "the lift share when full throttle came";
  EXPECT_EQ(w.bAccelAtFull, 1);
  car_.stepPedals();
  EXPECT_EQ(w.bAccelFull, 0) << "only in the frame it changed";
  EXPECT_EQ(w.bAccelAtFull, 1);
  ui_.set(0, 200, 0);
  car_.stepPedals();
  EXPECT_EQ(w.bAccelReleased, 1);
  EXPECT_EQ(w.bBrakeStep, 1) << "the brake came from 0";
  EXPECT_EQ(w.bBraking, 1);
  car_.stepPedals();
  EXPECT_EQ(w.bBrakeStep, 0);
}

TEST_F(KelmCarSteer, FullLockAtRestGivesNoYaw) {
  CAR_WORK& w = *car_.pWork;
  w.fHeading = w.fTravelDir = 0.25f;
  w.fYawRate = 0.03f;  // left over: cleared at rest
  for (const int8_t steer : {int8_t{-128}, int8_t{127}}) {
    ui_.set(0, 0, steer);
    for (int frame = 0; frame < 30; ++frame) car_.execKelmCar();
    EXPECT_EQ(w.fYawRate, 0.0f) << int(steer);
    EXPECT_EQ(w.fHeading, 0.25f) << int(steer);
    EXPECT_NE(w.fSteerDelayed, 0.0f) << "the wheel did turn";
  }
}

TEST_F(KelmCarSteer, TheNoseTurnsWithTheWheelAndTheTravelFollows) {
  CAR_WORK& w = *car_.pWork;
  w.fSpeed = 0.5f * w.fVmax;
  w.fSpeedRatio = 0.5f;
  ui_.set(255, 0, -100);  // wheel to the left: the input is the negated byte
  for (int frame = 0; frame < 40; ++frame) car_.execKelmCar();
  EXPECT_EQ(car_.slSteerInput, 100);
  EXPECT_GT(w.fYawRate, 0.0f);
  EXPECT_GT(w.fHeading, 0.1f);
  EXPECT_GT(w.fTravelDir, 0.0f) << "the travel direction swings after the heading";
  EXPECT_LT(w.fTravelDir, w.fHeading);
  EXPECT_GT(w.fSlip, 0.0f);
  EXPECT_EQ(car_.slFrame, 40);
  EXPECT_FLOAT_EQ(car_.fRaceFrames, 40.0f * 60.0f / 120.0f) << "every frame at the shortest step";
}

TEST_F(KelmCarSteer, BrakingWhileSteeringRaisesTheAskedYawUntilTheSpeedTermIsFull) {
  CAR_WORK& w = *car_.pWork;
  // The yaw the wheel asks for at a pedal state, the car otherwise the same each time.
  auto askedYaw = [&](float accel, float speed, float brake) {
    w.fSteerDelayed = 0.5f;
    w.fSteerSmooth = 0.5f;
    w.fKick = w.fKickSmooth = 0.0f;  // no kick: the brake's own small term c applies too
    w.fYawRate = 0.0f;
    w.fHeading = 0.0f;
    w.fAccel = w.fAccelSmooth = accel;
    w.fSpeedRatio = speed;
    w.fBrake = brake;
    car_.stepYaw();
    return w.fYawAccel;
  };
  struct Case {
    float accel, speed, brake;
    float ratio;  // with the brake to without
  } const cases[] = {
      // Low speed: the lift-and-speed term stays below 1 with the brake, which raises it by half
      // its amount.
      {0.0f, 0.1f, 0.5f, 1.25f * 1.005f},
      {0.0f, 0.1f, 1.0f, 1.5f * 1.01f},
      {0.5f, 0.15f, 0.5f, 1.25f * 1.005f},
      // The brake lifts the term to its limit of 1 (1.6 x 0.51 = 0.816 without).
      {0.0f, 0.2f, 1.0f, 1.01f / 0.816f},
      // Already at the limit without the brake: only the small term remains.
      {0.0f, 0.3f, 0.5f, 1.005f},
  };
  for (const Case& c : cases) {
    const float free = askedYaw(c.accel, c.speed, 0.0f);
    const float braked = askedYaw(c.accel, c.speed, c.brake);
    ASSERT_GT(free, 0.0f) << c.speed;
    EXPECT_NEAR(braked / free, c.ratio, 1e-4f) << "accel " << c.accel << " speed " << c.speed << " brake " << c.brake;
  }
}

TEST_F(KelmCarSteer, TwoRunsGiveTheSameWork) {
  auto run = [](cKelmCar& car, TraceUi& ui) {
    CAR_WORK& w = *car.pWork;
    w.fSpeed = 0.7f * w.fVmax;
    for (int frame = 0; frame < 200; ++frame) {
      const int8_t steer = static_cast<int8_t>(frame < 100 ? -90 + frame : 60 - frame / 2);
      ui.set(frame % 50 < 30 ? 255 : 0, frame % 70 == 5 ? 200 : 0, steer);
      car.tick(static_cast<unsigned long>(1000 * frame / 60));
    }
  };
  run(car_, ui_);
  cKelmCar other(kCAR_DRIVE_MODE_PLAYER, nullptr);
  other.slPathFile = 0;
  other.bRacing = true;
  other.bInputOff = false;
  other.fCurve = 1.0f;
  other.pWork->fVmax = car_.pWork->fVmax;
  std::memcpy(other.pPath, car_.pPath, sizeof(OtherCarPath) * OtherCarPath::kRecords);
  run(other, ui_);
  EXPECT_EQ(std::memcmp(other.pWork, car_.pWork, sizeof(CAR_WORK)), 0);
  EXPECT_NE(car_.pWork->fHeading, 0.0f);
}

TEST_F(KelmCarSteer, AResetAfterDrivingStartsFromAClearedWorkRecord) {
  CAR_WORK& w = *car_.pWork;
  w.fSpeed = 0.5f * w.fVmax;
  w.fSpeedRatio = 0.5f;
  ui_.set(255, 0, -100);
  for (int frame = 0; frame < 40; ++frame) car_.execKelmCar();
  ASSERT_NE(w.fHeading, 0.0f);
  ASSERT_NE(w.fSpeed, 0.0f);
  car_.reset();
  const cKelmCar fresh(kCAR_DRIVE_MODE_PLAYER, nullptr);
  EXPECT_EQ(std::memcmp(car_.pWork, fresh.pWork, sizeof(CAR_WORK)), 0) << "the work of a car just made";
  EXPECT_EQ(w.fHeading, 0.0f);
  EXPECT_EQ(w.fYawRate, 0.0f);
  EXPECT_EQ(w.fSpeed, 0.0f);
  EXPECT_EQ(std::memcmp(&car_.workSafe, &fresh.workSafe, sizeof(CAR_WORK)), 0) << "and its copy";
  EXPECT_EQ(car_.slFrame, 0);
  EXPECT_EQ(car_.slLastTick, cKelmCar::kNoTick);
}

TEST_F(KelmCarSteer, TheFirstTickStepsTheShortestTimeAndAnEarlierTimeOneSecond) {
  CAR_WORK& w = *car_.pWork;
  car_.tick(4000);
  EXPECT_FLOAT_EQ(w.fDt, 1.0f / 120.0f);
  EXPECT_EQ(car_.slLastTick, 4000);
  car_.tick(4016);
  EXPECT_FLOAT_EQ(w.fDt, 0.016f);
  // An earlier time reads as a very long one: one second, stepped as its 60 model frames.
  const int32_t frames = car_.slFrame;
  car_.tick(3000);
  EXPECT_EQ(car_.slFrame - frames, 60);
  EXPECT_FLOAT_EQ(w.fDt, 1.0f / 60.0f);
}

TEST_F(KelmCarSteer, AStoryTickConsumesTheLeadChangeNoticesAndKeepsTheOtherBits) {
  EXPECT_EQ(car_.ulStoryEvents, 0u);
  car_.slSessionMode = cGameSession::kSESSION_MODE_STORY;
  car_.ulStoryEvents = iCarProgram::kNOTICE_BEHIND | 0x3Du;
  car_.tick(4000);
  EXPECT_EQ(car_.ulStoryEvents, 0x3Du);
  car_.ulStoryEvents |= iCarProgram::kNOTICE_AHEAD;
  car_.tick(4016);
  EXPECT_EQ(car_.ulStoryEvents, 0x3Du);
}

TEST_F(KelmCarSteer, ABrakeStabAtALockKicksTheCar) {
  CAR_WORK& w = *car_.pWork;
  w.bBrakeStep = 1;
  w.fSpeedRatio = 0.5f;
  w.fSteer = 0.8f;
  car_.stepKick();
  // 0.5 beyond the dead zone x sin(0.8 pi) x 850 x 0.08 on course 0 is 20: limited to 2, then
  // the growth of a strong kick without throttle.
  EXPECT_NEAR(w.fKick, 2.0f + 0.08125f, 1e-5f);
  EXPECT_EQ(w.fKickMode, 2.0f);
  EXPECT_EQ(w.fKickTimer, 11.0f);
  const float x = 0.5f * std::sin(0.8f * kPi) * 850.0f * 0.08f;
  EXPECT_NEAR(w.fDriftTimer, x / 63.5f * 60.0f, 1e-4f);

  w.fSteer = 0.6f;  // below the lock the brake kicks nothing new
  w.fKick = 0.0f;
  car_.stepKick();
  EXPECT_EQ(w.fKick, 0.0f);
}

TEST_F(KelmCarSteer, CounterSteerAtFullLockDampsTheKickAFifthAFrame) {
  CAR_WORK& w = *car_.pWork;
  for (const float side : {1.0f, -1.0f}) {
    w.fKick = 10.0f * side;
    w.fKickTimer = 0.0f;
    w.fSteer = -side;
    w.fAccel = 0.0f;
    for (int frame = 0; frame < 3; ++frame) {
      const float before = w.fKick;
      car_.stepKick();
      EXPECT_NEAR(w.fKick, (before - side * 0.000002f) * 0.8f, 1e-5f) << side << " frame " << frame;
    }
    w.fSteer = 0.5f * side;  // with the kick: it grows
    const float before = w.fKick;
    car_.stepKick();
    EXPECT_NEAR(w.fKick, before + side * 0.08125f, 1e-5f);
  }
}

TEST_F(KelmCarSteer, TheBeginnersAidLimitsTheKick) {
  CAR_WORK& w = *car_.pWork;
  struct Case {
    uint8_t tune;
    float pathRatio, speedRatio, want;
  } const cases[] = {
      {0, 0.1f, 0.6f, 0.3f},   // every level 0: at most 0.3
      {1, 0.1f, 0.6f, 0.55f},  // 0.3 + 0.05 x 5
      {7, 0.1f, 0.6f, 5.0f},   // all levels full: no aid
      {0, 0.04f, 0.6f, 5.0f},  // not 5 % of the path yet
      {0, 0.1f, 0.5f, 5.0f},   // not above half the top speed
  };
  for (const Case& c : cases) {
    std::fill(std::begin(w.ucTune), std::end(w.ucTune), c.tune);
    car_.fPathRatio = c.pathRatio;
    w.fSpeedRatio = c.speedRatio;
    w.fKick = 5.0f;
    car_.stepPathGuidance();
    EXPECT_FLOAT_EQ(w.fKick, c.want) << int(c.tune) << " " << c.pathRatio << " " << c.speedRatio;
    w.fKick = -5.0f;
    car_.stepPathGuidance();
    EXPECT_FLOAT_EQ(w.fKick, -c.want);
  }
}

TEST_F(KelmCarSteer, PathReadsStayInsideThePath) {
  CAR_WORK& w = *car_.pWork;
  // A bend at the far end: the curvature ahead reads the last record, never past it.
  for (int32_t i = OtherCarPath::kRecords - 10; i < OtherCarPath::kRecords; ++i) {
    car_.pPath[i] = OtherCarPath{static_cast<float>(i), 0.0f, 0.0f, 0.0f, 0, 0, 0};
  }
  for (const float index : {-1.0f, 0.0f, 29779.0f, 29999.0f, 35000.0f}) {
    car_.fPathIndex = index;
    w.v3Pos = {0.0f, 0.0f, 5.0f};
    car_.stepPathGuidance();
    EXPECT_TRUE(std::isfinite(car_.fCurve)) << index;
    EXPECT_TRUE(std::isfinite(w.fTravelDirWrapped)) << index;
  }
  car_.fPathIndex = 29779.0f;
  car_.stepPathGuidance();
  EXPECT_NEAR(car_.fCurve, kPi / 2.0f - 0.0008f, 0.001f) << "from along -Z to along +X, capped at 1.57";
}

TEST_F(KelmCarSteer, SnappingPutsTheCarOnThePath) {
  CAR_WORK& w = *car_.pWork;
  car_.fPathIndex = 120.5f;
  w.v3Pos = {3.0f, 1.0f, -50.0f};
  w.fSpeed = 20.0f;
  w.fHeading = w.fTravelDir = 2.0f;
  w.fWallPushX = 0.5f;
  w.bSnapToPath = 1;
  car_.stepPathGuidance();
  EXPECT_EQ(w.v3Pos.x, 0.0f);
  EXPECT_EQ(w.v3Pos.z, -120.0f);
  EXPECT_EQ(w.v3Pos.y, 1.0f);
  EXPECT_FLOAT_EQ(w.fHeading, 0.0f) << "the path runs along -Z: heading 0";
  EXPECT_EQ(w.fTravelDir, w.fHeading);
  EXPECT_EQ(w.fWallPushX, 0.0f);
  EXPECT_FLOAT_EQ(w.fSpeed, 18.0f);
}

}  // namespace
