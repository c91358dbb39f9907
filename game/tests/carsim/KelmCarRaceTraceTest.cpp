// The player car inside a time-attack race of the race core on the data tree's circuit: the
// race sets it up, counts it down (condition 3, then 4 at the start signal) and ticks it with
// its race time; the frames advance the game clock as 60 Hz does (1000 n / 60). A full-throttle
// run twice gives the same trace bit for bit, its samples match the golden file, and the race
// pace is that of a race car (the rubber band runs). The race's log carries the car's
// evaluation totals to the driving advice: a race into the circuit's walls gives the cornering
// advice, one of heavy steering on an open plane the steering advice.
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
#include "game/race_screens/VostContinueDialog.h"
#include "game/tests/app/RaceFixture.h"
#include "game/tests/carsim/GoldenTrace.h"
#include "game/tests/carsim/GridRoad.h"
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
    driver_.car.nCarID = 0;
  }

  struct Trace {
    std::vector<std::vector<float>> frames;
    std::vector<golden::Sample> samples;
    int conditionAtStart = -1;
    float paceRate = 0.0f;
    float topSpeed = 0.0f;
  };

  // The time-attack race on the circuit's course with the player car on a road, armed to count
  // down; the car is the race's. Three laps of the course's checkpoints outlast the time limit.
  cKelmCar* makeRace(cCourseCollision& road, bool laps) {
    _sRandom::initRandMT(4357);
    cKelmCar::fTickTime = 0.0f;
    ui_.set(0, 0, 0, 0);
    auto course = std::make_unique<race_fakes::FakeCourse>();
    course->loadPoints(circuit_.center);
    course->checkpoints = {60.0f, 120.0f};
    if (laps) {
      course->type = iRaceCourse::kCOURSE_TYPE_LAP;
      course->laps = 3;
      course->checkpoints = {60.0f, 100.0f, 60.0f};
    }
    course->key = 0;
    world_.nextCourse = std::move(course);
    session_.createRace(1, cGameSession::kSESSION_MODE_TIME_ATTACK, 0, nullptr);
    cRace& race = *session_.pRace;
    race.createCourse(0, false);
    auto* car = new cKelmCar(kCAR_DRIVE_MODE_PLAYER, nullptr);
    car->pRoad = &road;
    race.addActor(0, new cActor(&driver_, car));
    race.combineTexture();
    race.combineCarObject();
    race.initCarProgram();
    race.initEffect(false);
    race.raceReady();
    arm(race, 3000);
    return car;
  }

  Trace run(int frames) {
    Trace t;
    cKelmCar* car = makeRace(collision_, false);
    cRace& race = *session_.pRace;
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
  race_fakes::FakeCharacter driver_;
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

// The advice after a lost race reads the race's log. Both races hold the accelerator down (past
// 0.9) and stab the brake in one frame of 100 (past 0.8, with the accelerator: 1 % of the time),
// which passes the advice's throttle, braking and pedal tests, so that the car's totals decide:
// into the circuit's walls without steering the cornering advice; on an open plane with the
// wheel thrown from lock to lock every three frames, which keeps the car off any wall, the
// steering advice. The first rival's row takes a steering total down to -200, the second
// course's rows down to -350.
TEST_F(KelmCarRaceTrace, TheRaceLogCarriesTheTotalsThatChooseTheCorneringAndSteeringAdvice) {
  vantortest::TempDir dir("vantor-plane-");
  ASSERT_TRUE(dir.made());
  cCourseCollision plane;
  {
    coursewriter::RoadMesh m;
    roadmeshes::grid(
        m, 175, 300, 4.0f, gridroad::flat, [](int, int) { return gridroad::kRoad; }, -500.0f, -1100.0f);
    ASSERT_TRUE(gridroad::load(plane, dir, m));
  }
  struct Case {
    const char* what;
    cCourseCollision* road;
    bool weave;
    int32_t advice;
  };
  const Case cases[] = {
      {"into the walls", &collision_, false, 2},
      {"heavy steering", &plane, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.road->attach()) << "the road queries read the current road";
    cKelmCar* car = makeRace(*c.road, true);
    cRace& race = *session_.pRace;
    // Until the time is up and the car has been told so.
    int n = 0;
    for (; n < 2400 && !car->bFinished; ++n) {
      frame(race, 1000 * (n + 1) / 60 - 1000 * n / 60);
      const int8_t steer = c.weave ? static_cast<int8_t>((n / 3) % 2 != 0 ? 127 : -127) : int8_t{0};
      if (race.slState >= cRace::kRACE_STATE_RACING) ui_.set(240, n % 100 == 0 ? 230 : 0, steer, 0);
    }
    ASSERT_TRUE(car->bFinished) << "the race ended in " << n << " frames";
    ASSERT_EQ(race.slAbortReason, cRace::kABORT_REASON_TIME_UP);
    const cRaceLogger& log = race.logger;
    const CAR_WORK& w = *car->pWork;
    // The wall and steering totals stop with the race; the log holds the race record's six.
    EXPECT_EQ(log.afEvaluation[cRaceLogger::kEVAL_CORNERING], w.fScoreWall);
    EXPECT_EQ(log.afEvaluation[cRaceLogger::kEVAL_STEERING], w.fScoreSteer);
    for (int i = 0; i < cRaceLogger::kEvaluations; ++i) {
      EXPECT_EQ(log.afEvaluation[i], race.afDrivingEvaluation[i]) << i;
    }
    for (long row : {0L, 2L}) {
      cVostContinue_Advice advice;
      advice.startDisp(row, &log);
      EXPECT_TRUE(advice.bCommon) << "row " << row;
      EXPECT_EQ(advice.slAdvice, c.advice)
          << "row " << row << ": wall " << w.fScoreWall << ", steering " << w.fScoreSteer << ", full throttle "
          << log.afShare[cRaceLogger::kSHARE_FULL_ACCEL] << ", hard braking "
          << log.afShare[cRaceLogger::kSHARE_HARD_BRAKE];
    }
    session_.destroyRace();
  }
}

}  // namespace
