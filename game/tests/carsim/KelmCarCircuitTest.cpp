// The player car driven on the data tree's circuit through the places where a car was seen
// held: the road joint across the first straight, crossed slowly on several lines (a car whose
// tyres on one side run on the shoulder must not be taken back when the others meet the
// joint), and the first curve at full gas without steering, where the car must meet only the
// outer wall and slide along it. A standalone car with the generator's first car, ticked at
// the 60 Hz game clock's times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/math/zirn_random_core.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/input/Ui.h"
#include "game/tests/carsim/GoldenTrace.h"
#include "game/tests/carsim/TraceUi.h"
#include "game/tests/fakes/RaceFakes.h"
#include "tools/coursewriter/RoadWriter.h"

namespace {

using carsim_test::TraceUi;

constexpr float kPi = 3.14159265358979f;
constexpr int kCountDown = 30;  // frames in condition 3 before the start

// The circuit's geometry the checks measure against (RoadWriter's loop of 320 m, radius 30):
// the first straight runs along +x at z = -30 from x = 0, left is -z, the path points are 2 m
// apart; the first curve's centre is at the straight's end.
constexpr float kRowLength = 2.0f;
const float kStraight = (320.0f - 2.0f * kPi * 30.0f) / 2.0f;
const float kCurveCentreX = kStraight / 2.0f;
constexpr float kOuterWall = 30.0f + 5.0f;  // the wall strip's road side

struct Frame {
  float x, z, speed;
  int joint = 0, shoulder = 0;  // tyres on a joint code (low nibble 11), on the shoulder
  float wallRadius[4];         // per corner in contact: where it met the wall, from the curve centre
};

class KelmCarCircuit : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(tree_.ready);
    course_.loadPoints(tree_.circuit.center);
    course_.key = 6;
    cUi::pInstance = &ui_;
  }
  void TearDown() override { cUi::pInstance = nullptr; }

  // A car placed `left` metres left of the first straight's centre line at x, turned `turn`
  // radians to the left of the straight, the wheel centred; the pedal each frame from the
  // script (given the frame and the speed). Until `until` says the run is over or `frames`.
  std::vector<Frame> drive(float x, float left, float turn, int frames, const std::function<uint8_t(float)>& gas,
                           const std::function<bool(const Frame&)>& until) {
    _sRandom::initRandMT(4357);
    cKelmCar::fTickTime = 0.0f;
    ui_.set(0, 0, 0, 0);
    cCarState state;
    cCarState* slot = &state;
    state.position = {x, 0.5f, -30.0f - left};
    state.rotation = {0.0f, -kPi / 2.0f + turn, 0.0f};
    cCarSpec spec{};
    spec.nCarID = 0;
    cKelmCar car(kCAR_DRIVE_MODE_PLAYER, nullptr);
    car.ppCarState = &slot;
    car.pCourse = &course_;
    car.pCarSpec = &spec;
    car.pRoad = &tree_.collision;
    car.supplyInitializationForStandalone(0, cGameSession::kSESSION_MODE_DEVELOP, kCAR_DRIVE_MODE_PLAYER, 0);
    car.init(0);
    car.changeCondition(3);
    std::vector<Frame> out;
    for (int n = 0; n < frames; ++n) {
      if (n == kCountDown) car.changeCondition(4);
      const CAR_WORK& w = *car.pWork;
      ui_.set(n >= kCountDown ? gas(w.fSpeed) : 0, 0, 0, 0);
      car.tick(static_cast<unsigned long>(1000 * n / 60));
      Frame f{w.v3Pos.x, w.v3Pos.z, w.fSpeed, 0, 0, {}};
      for (int t = 0; t < 4; ++t) {
        if ((w.ucSurface[t] & 0xFu) == 11) ++f.joint;
        if (w.ucSurface[t] == coursewriter::kCircuitShoulder) ++f.shoulder;
      }
      for (int c = 0; c < 4; ++c) {
        f.wallRadius[c] = -1.0f;
        if (w.fWallDepth[c] <= 0.0f) continue;
        const cVector& p = state.collision[cKelmCar::kSlotCorner + c].v3Point;
        f.wallRadius[c] = std::hypot(p.x - kCurveCentreX, p.z);
      }
      out.push_back(f);
      if (n >= kCountDown && until(f)) break;
    }
    return out;
  }

  golden::CircuitTree tree_{"Ringwood_F"};
  race_fakes::FakeCourse course_;
  golden::GoldenCarDB cars_;
  TraceUi ui_;
};

TEST_F(KelmCarCircuit, ASlowCarCrossesTheRoadJointOnEveryLine) {
  // The pedal pulses to hold the speed, as a driver holding a slow pace does. The lines start
  // with all four tyres on the road; those turned to a side bring that side's tyres onto the
  // shoulder (an off-road code) before the joint.
  struct Case {
    const char* name;
    float left, turn, speed;
    bool shoulder;  // the run meets the joint with two tyres on the shoulder
  };
  const Case cases[] = {
      {"the centre line at 4 m/s", 0.0f, 0.0f, 4.0f, false},
      {"the centre line at 8 m/s", 0.0f, 0.0f, 8.0f, false},
      {"drifting left onto the shoulder at 8 m/s", 2.5f, 0.05f, 8.0f, true},
      {"drifting right onto the shoulder at 5 m/s", -2.5f, -0.05f, 5.0f, true},
  };
  const float jointStart = static_cast<float>(coursewriter::kCircuitJointRow) * kRowLength;
  const float beyond = jointStart + 4.0f * kRowLength;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Frame> run = drive(
        2.0f, c.left, c.turn, kCountDown + 60 * 20, [&](float v) { return v < c.speed ? uint8_t{255} : uint8_t{0}; },
        [&](const Frame& f) { return f.x > beyond; });
    ASSERT_FALSE(run.empty());
    EXPECT_GT(run.back().x, beyond) << "the car stopped at x " << run.back().x << ", z " << run.back().z;
    bool onJoint = false, withShoulder = false;
    float worstStepBack = 0.0f, slowest = 1e9f;
    for (size_t n = kCountDown + 60; n < run.size(); ++n) {
      onJoint = onJoint || run[n].joint > 0;
      withShoulder = withShoulder || (run[n].joint > 0 && run[n].shoulder == 2);
      worstStepBack = std::max(worstStepBack, run[n - 1].x - run[n].x);
      if (run[n].x > jointStart - 4.0f && run[n].x < beyond) slowest = std::min(slowest, run[n].x - run[n - 1].x);
    }
    EXPECT_TRUE(onJoint) << "the line crosses the joint";
    EXPECT_EQ(withShoulder, c.shoulder) << "the shoulder's tyres meet the joint";
    EXPECT_LT(worstStepBack, 0.01f) << "the car was put back";
    EXPECT_GT(slowest, 0.5f * c.speed / 60.0f) << "the car kept its pace over the joint";
  }
}

TEST_F(KelmCarCircuit, FullGasIntoTheFirstCurveSlidesAlongTheOuterWall) {
  // Without steering the car keeps its heading into the curve: only the outer wall may stop
  // it, met by a body corner at the wall strip's edge (no wall inside the road), and it slides
  // along that wall round the curve until it points straight at it.
  const std::vector<Frame> run = drive(0.0f, 0.0f, 0.0f, kCountDown + 60 * 15, [](float) { return uint8_t{255}; },
                                       [](const Frame&) { return false; });
  ASSERT_FALSE(run.empty());
  size_t first = 0;
  int contacts = 0;
  for (size_t n = 0; n < run.size(); ++n) {
    for (int c = 0; c < 4; ++c) {
      if (run[n].wallRadius[c] < 0.0f) continue;
      if (first == 0) first = n;
      ++contacts;
      EXPECT_NEAR(run[n].wallRadius[c], kOuterWall, 0.05f) << "frame " << n << " corner " << c << " met a wall at "
                                                           << run[n].x << ", " << run[n].z;
    }
  }
  ASSERT_GT(first, 0u) << "the car met the outer wall";
  EXPECT_GT(contacts, 60);
  EXPECT_GT(run[first].x, kCurveCentreX) << "the wall is met in the curve, not on the straight";
  // Along the wall: from the first contact the car goes on round the curve's centre by more
  // than half a radian (over 17 m of wall), the gas held all the way.
  const auto angle = [](const Frame& f) { return std::atan2(f.z, f.x - kCurveCentreX); };
  EXPECT_GT(angle(run.back()) - angle(run[first]), 0.5f) << "the car ends at " << run.back().x << ", " << run.back().z;
  EXPECT_GT(run.back().speed, 15.0f) << "the gas is held";
  // It ends pointing at the wall (heading +x, the curve's tangent +z there): its centre lies its
  // front overhang inside the wall, not further.
  const float centre = std::hypot(run.back().x - kCurveCentreX, run.back().z);
  EXPECT_GT(centre, kOuterWall - 2.5f);
}

}  // namespace
