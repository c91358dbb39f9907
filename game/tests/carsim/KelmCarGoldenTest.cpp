// Golden traces of the player car on the data tree's circuit: scripted wheel and pedals, ticks
// at the 60 Hz game clock's times, a standalone car. Each scenario runs twice in one process
// and must give bit-identical car states and model records every frame; its pose, speed,
// gear, engine speed and path record every 30 frames are compared with the committed golden
// file within 1e-3 m and 1e-4 rad (so another libm passes while any model change fails).
// VANTOR_REWRITE_GOLDEN=1 writes the file anew from this run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/input/Ui.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/tests/carsim/GoldenTrace.h"
#include "game/tests/carsim/TraceUi.h"
#include "game/tests/fakes/RaceFakes.h"
#include "tools/coursewriter/RoadWriter.h"

namespace {

using carsim_test::TraceUi;

constexpr uint32_t kShiftDown = 1u << 15;
constexpr uint32_t kShiftUp = 1u << 16;
constexpr uint32_t kRingwood = 6;
constexpr int kEvery = 30;

struct Input {
  uint8_t accel = 0, brake = 0;
  int8_t steer = 0;
  uint32_t pressed = 0;
};

struct Scenario {
  const char* name;
  int frames;
  uint16_t tune;  // bit 15 a manual box
  std::function<Input(int)> script;
};

// What each frame is compared on, bit for bit, between the two runs.
std::vector<float> snapshot(const cKelmCar& car, const cCarState& s) {
  const CAR_WORK& w = *car.pWork;
  std::vector<float> v = {w.v3Pos.x,
                          w.v3Pos.y,
                          w.v3Pos.z,
                          w.fPitch,
                          w.fYaw,
                          w.fRoll,
                          w.fSpeed,
                          w.fRpm,
                          static_cast<float>(w.slGear),
                          w.fKick,
                          w.fKickSmooth,
                          w.fDriftRate,
                          w.fTravelDir,
                          w.fTravelDirWrapped,
                          w.fYawRate,
                          w.fWallPushX,
                          w.fWallPushZ,
                          w.fCarPushX,
                          w.fCarPushZ,
                          w.fResistance,
                          w.fSteerDelayed,
                          w.fAccel,
                          w.fBrake,
                          w.fRevBoost,
                          w.fWheelRpm,
                          w.fDistance,
                          w.fLineDistance,
                          static_cast<float>(w.bSnapToPath),
                          car.fPathIndex,
                          car.fSteerAssist,
                          car.fPaceRate,
                          s.position.x,
                          s.position.y,
                          s.position.z,
                          s.rotation.x,
                          s.rotation.y,
                          s.rotation.z,
                          s.speed,
                          s.fTacho,
                          static_cast<float>(s.slGear),
                          static_cast<float>(s.slShiftDir),
                          s.steer};
  for (int i = 0; i < 4; ++i) {
    v.push_back(w.fSusTravel[i]);
    v.push_back(w.fTyreHeight[i]);
    v.push_back(w.fWallDepth[i]);
    v.push_back(s.tireRotation[i]);
    v.push_back(s.susStrokeCoefficient[i]);
    v.push_back(s.tireSmoke[i]);
  }
  return v;
}

struct Trace {
  std::vector<std::vector<float>> frames;
  std::vector<golden::Sample> samples;
  // What the scenario's own checks look at.
  int topGear = 0;
  float vmax = 0.0f;
  float topSpeed = 0.0f, maxKick = 0.0f, maxDrift = 0.0f, maxWallPush = 0.0f;
  bool snapped = false, queued = false;
  std::vector<int> gears;
};

class KelmCarGolden : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(tree_.ready);
    course_.loadPoints(circuit_.center);
    course_.key = kRingwood;
    cUi::pInstance = &ui_;
  }
  void TearDown() override { cUi::pInstance = nullptr; }

  Trace run(const Scenario& sc) {
    _sRandom::initRandMT(4357);
    cKelmCar::fTickTime = 0.0f;
    ui_.set(0, 0, 0, 0);  // the wheel is read while the car settles
    Trace r;
    cCarState state;
    cCarState* slot = &state;
    // At the path's start record, heading along it.
    const coursewriter::RefRecord& start = circuit_.forward[coursewriter::kCircuitPadding];
    state.position = {start.x, start.y + 0.5f, start.z};
    state.rotation = {0.0f, start.heading, 0.0f};
    cCarSpec spec{};
    spec.nCarID = 0;
    spec.Tune = sc.tune;
    cKelmCar car(kCAR_DRIVE_MODE_PLAYER, nullptr);
    car.ppCarState = &slot;
    car.pCourse = &course_;
    car.pCarSpec = &spec;
    car.pRoad = &collision_;
    car.supplyInitializationForStandalone(0, cGameSession::kSESSION_MODE_DEVELOP, kCAR_DRIVE_MODE_PLAYER, 0);
    car.init(0);
    car.changeCondition(3);
    for (int n = 0; n < sc.frames; ++n) {
      if (n == 30) car.changeCondition(4);
      const Input in = n >= 30 ? sc.script(n - 30) : Input{};
      ui_.set(in.accel, in.brake, in.steer, in.pressed);
      car.tick(static_cast<unsigned long>(1000 * n / 60));
      const CAR_WORK& w = *car.pWork;
      r.frames.push_back(snapshot(car, state));
      r.topGear = std::max(r.topGear, w.slGear);
      r.topSpeed = std::max(r.topSpeed, w.fSpeed);
      r.vmax = w.fVmax;
      r.maxKick = std::max(r.maxKick, std::fabs(w.fKick));
      r.maxDrift = std::max(r.maxDrift, std::fabs(w.fDriftRate));
      r.maxWallPush = std::max(r.maxWallPush, std::fabs(w.fWallPushX) + std::fabs(w.fWallPushZ));
      r.snapped = r.snapped || w.bSnapToPath != 0;
      r.queued = r.queued || w.bShiftDownQueued != 0;
      r.gears.push_back(w.slGear);
      if (n % kEvery == 0) {
        r.samples.push_back(golden::Sample{n, w.v3Pos.x, w.v3Pos.y, w.v3Pos.z, w.fYaw, w.fSpeed, w.fRpm, w.slGear,
                                           static_cast<int>(car.fPathIndex)});
      }
    }
    return r;
  }

  // Both runs alike bit for bit, then the samples against the golden file.
  void check(const Scenario& sc, const Trace& a, const Trace& b) {
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t f = 0; f < a.frames.size(); ++f) {
      ASSERT_EQ(a.frames[f].size(), b.frames[f].size());
      for (size_t k = 0; k < a.frames[f].size(); ++k) {
        ASSERT_EQ(std::memcmp(&a.frames[f][k], &b.frames[f][k], sizeof(float)), 0)
            << sc.name << ": the second run differs at frame " << f << " in value " << k;
      }
      ASSERT_EQ(std::memcmp(a.frames[f].data(), b.frames[f].data(), a.frames[f].size() * sizeof(float)), 0)
          << sc.name << ": the second run differs at frame " << f;
    }
    if (rewrite()) {
      written_[sc.name] = a.samples;
      return;
    }
    golden::compare(sc.name, a.samples);
  }

  static bool rewrite() { return golden::rewrite(); }

  void scenario(const Scenario& sc) {
    const Trace a = run(sc);
    const Trace b = run(sc);
    check(sc, a, b);
    last_ = a;
  }

  static inline std::map<std::string, std::vector<golden::Sample>> written_;
  golden::CircuitTree tree_{"Ringwood_F"};
  const coursewriter::Circuit& circuit_ = tree_.circuit;
  cCourseCollision& collision_ = tree_.collision;
  race_fakes::FakeCourse course_;
  golden::GoldenCarDB cars_;
  TraceUi ui_;
  Trace last_;
};

TEST_F(KelmCarGolden, AFullThrottleFromRestThroughTheGears) {
  // The circuit's straight is 65 m long: the car is in second gear when it reaches the bend and
  // scrapes along its outer wall from there.
  scenario({"throttle", 600, 0, [](int) { return Input{255, 0, 0, 0}; }});
  EXPECT_EQ(last_.gears[20], 0) << "neutral before the start";
  EXPECT_EQ(last_.gears[60], 1) << "first gear from rest";
  EXPECT_EQ(last_.topGear, 2) << "second gear on the straight";
  EXPECT_GT(last_.topSpeed, 20.0f);
  EXPECT_GT(last_.maxWallPush, 0.0f) << "the bend's wall";
  EXPECT_LT(last_.topSpeed, 0.8f * last_.vmax * 1.05f) << "within the engine's bound";
  if (rewrite()) golden::write(written_);
}

TEST_F(KelmCarGolden, BrakingFromSpeed) {
  scenario({"brake", 540, 0, [](int n) { return n < 300 ? Input{255, 0, 0, 0} : Input{0, 255, 0, 0}; }});
  const std::vector<float>& end = last_.frames.back();
  EXPECT_LT(end[6], 1.0f) << "stopped by the brake";
  if (rewrite()) golden::write(written_);
}

TEST_F(KelmCarGolden, AThrottleLiftSteeringKickStartsADrift) {
  // Up to speed, then a lift with half a lock, the throttle flat again with the lock held (a full
  // lock throws no kick: the swing sin(pi |steer|) is 0 there).
  scenario({"kick", 480, 0, [](int n) {
              if (n < 240) return Input{255, 0, 0, 0};
              if (n < 250) return Input{0, 0, -64, 0};
              return Input{255, 0, -64, 0};
            }});
  EXPECT_GT(last_.maxKick, 1.0f) << "the kick";
  EXPECT_GT(last_.maxDrift, 0.001f) << "the travel direction swings after the heading";
  if (rewrite()) golden::write(written_);
}

TEST_F(KelmCarGolden, AWallHitPushesTheCarBack) {
  scenario({"wall", 480, 0, [](int n) { return n < 150 ? Input{255, 0, 0, 0} : Input{255, 0, 127, 0}; }});
  EXPECT_GT(last_.maxWallPush, 0.0f) << "a wall pushed the car";
  if (rewrite()) golden::write(written_);
}

TEST_F(KelmCarGolden, AManualBoxWithAQueuedDownShift) {
  scenario({"manual", 480, 0x8000, [](int n) {
              Input in{255, 0, 0, 0};
              if (n == 60 || n == 120 || n == 180) in.pressed = kShiftUp;
              if (n == 182) in.pressed = kShiftDown;  // during the shift: queued
              return in;
            }});
  EXPECT_TRUE(last_.queued) << "the down-shift waited for the shift in progress";
  EXPECT_GE(last_.topGear, 4);
  if (rewrite()) golden::write(written_);
}

}  // namespace
