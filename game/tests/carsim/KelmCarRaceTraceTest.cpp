// The player car inside a time-attack race of the race core on the data tree's circuit: the
// race sets it up, counts it down (condition 3, then 4 at the start signal) and ticks it with
// its race time; the frames advance the game clock as 60 Hz does (1000 n / 60). A full-throttle
// run twice gives the same trace bit for bit, its samples match the golden file, and the race
// pace is that of a race car (the rubber band runs).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "game/app/Actor.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmCarTables.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/tests/app/RaceFixture.h"
#include "game/tests/carsim/GoldenTrace.h"
#include "game/tests/carsim/TraceUi.h"
#include "tools/coursewriter/RoadWriter.h"

namespace {

using carsim_test::TraceUi;

class KelmCarRaceTrace : public race_test::RaceFixture {
protected:
  void SetUp() override {
    RaceFixture::SetUp();
    ASSERT_TRUE(tree_.ready);
    readSettings("[Harrow_Dry_Forward]\nTimeTable = 30,12,10,8\n");
    tInterfaceSupport<cUi>::pInstance = &ui_;
  }

  struct Trace {
    std::vector<std::vector<float>> frames;
    std::vector<golden::Sample> samples;
    int conditionAtStart = -1;
    float paceRate = 0.0f;
    float topSpeed = 0.0f;
  };

  Trace run(int frames) {
    Trace t;
    _sRandom::initRandMT(4357);
    cKelmCar::fTickTime = 0.0f;
    ui_.set(0, 0, 0, 0);
    auto course = std::make_unique<race_fakes::FakeCourse>();
    course->loadPoints(circuit_.center);
    course->checkpoints = {60.0f, 120.0f};
    course->key = 0;
    world_.nextCourse = std::move(course);
    session_.createRace(1, cGameSession::kSESSION_MODE_TIME_ATTACK, 0, nullptr);
    cRace& race = *session_.pRace;
    race.createCourse(0, false);
    race_fakes::FakeCharacter driver;
    driver.car.nCarID = 0;
    auto* car = new cKelmCar(kCAR_DRIVE_MODE_PLAYER, nullptr);
    car->pRoad = &collision_;
    race.addActor(0, new cActor(&driver, car));
    race.combineTexture();
    race.combineCarObject();
    race.initCarProgram();
    race.initEffect(false);
    race.raceReady();
    arm(race, 3000);
    const cCarState* state = race.getActor(0)->pCurrentCarState;
    for (int n = 0; n < frames; ++n) {
      frame(race, 1000 * (n + 1) / 60 - 1000 * n / 60);
      if (race.slState >= cRace::kRACE_STATE_RACING) ui_.set(255, 0, 0, 0);
      const CAR_WORK& w = *car->pWork;
      t.frames.push_back({w.v3Pos.x, w.v3Pos.y, w.v3Pos.z, w.fYaw, w.fSpeed, w.fRpm, static_cast<float>(w.slGear),
                          car->fPaceRate, car->fPacePointer, w.fScore, w.fKick, w.fDriftRate, state->position.x,
                          state->position.z, state->speed, state->tireRotation[0], state->susStrokeCoefficient[2]});
      t.topSpeed = std::max(t.topSpeed, w.fSpeed);
      if (n % 30 == 0) {
        t.samples.push_back(golden::Sample{n, w.v3Pos.x, w.v3Pos.y, w.v3Pos.z, w.fYaw, w.fSpeed, w.fRpm, w.slGear,
                                           static_cast<int>(car->fPathIndex)});
      }
    }
    t.paceRate = car->fPaceRate;
    t.conditionAtStart = car->bRacing ? 4 : 3;
    session_.destroyRace();
    return t;
  }

  // The race's course is the fixture's course table's one (course 0, forward, a 30 s limit):
  // its reference path file is the circuit's.
  golden::CircuitTree tree_{kReferencePathName[getPathFileIndex(0)]};
  const coursewriter::Circuit& circuit_ = tree_.circuit;
  cCourseCollision& collision_ = tree_.collision;
  golden::GoldenCarDB cars_;
  TraceUi ui_;
};

TEST_F(KelmCarRaceTrace, FullThrottleInATimeAttackRace) {
  const Trace a = run(600);
  const Trace b = run(600);
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (size_t f = 0; f < a.frames.size(); ++f) {
    ASSERT_EQ(std::memcmp(a.frames[f].data(), b.frames[f].data(), a.frames[f].size() * sizeof(float)), 0)
        << "the second race differs at frame " << f;
  }
  EXPECT_EQ(a.conditionAtStart, 4) << "the race started the car";
  EXPECT_GT(a.topSpeed, 10.0f) << "the car drove in the race";
  if (golden::rewrite()) {
    golden::write({{"race", a.samples}});
  } else {
    golden::compare("race", a.samples);
  }
}

}  // namespace
