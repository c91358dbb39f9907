// The computer rival: its tables (path files, strength factors), the pace controller with its
// rubber band, the slow-down after the goal, the push sum with decay, the pace sample that a
// zero time word cannot break, a missing or empty recording, the afterfire and misfire of the
// scripted rivals, the braking points, the run without lights, and a golden trace of a scripted
// race on the data tree's circuit with its recording.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/RivalChallengeInfo.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmOther.h"
#include "game/carsim/KelmOtherPaths.h"
#include "game/tests/CorpusSeeds.h"
#include "game/tests/carsim/GoldenTrace.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/fakes/StoryFakes.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/mkgamedata/GameTables.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

// A rival on a path of its own making, with a car state and no road.
class KelmOtherTest : public ::testing::Test {
protected:
  void SetUp() override {
    state_.init();
    rival_.ppCarState = &slot_;
    rival_.bSoundEnabled = false;
  }
  // A straight recording along -z from record 50, one metre a record, time word t; the records
  // from turnAt on run along -x (a right-angle corner there); padding before and after.
  void straight(int32_t records, float t, int32_t turnAt = -1) {
    OtherCarPath* p = rival_.pPath;
    std::fill(p, p + OtherCarPath::kRecords, OtherCarPath{});
    float x = 0.0f, z = 0.0f;
    for (int32_t i = 50; i < 50 + records; ++i) {
      const bool turned = turnAt >= 0 && i >= turnAt;
      p[i] = {x, 0.0f, z, turned ? 1.5707964f : 0.0f, 0.0f, 0.0f, bits(t)};
      if (turned) {
        x -= 1.0f;
      } else {
        z -= 1.0f;
      }
    }
    for (int32_t i = 0; i < 50; ++i) p[i] = p[50];
    p[50 + records] = p[49 + records];
    rival_.fPathPos = rival_.fFollowPos = 50.0f;
    rival_.fPathEnd = static_cast<float>(rival_.findEnd(rival_.findStart()));
  }
  // Started, 1/60 s frames, record time 0.04, all factors 1.
  void racing() {
    CAR_WORK& w = *rival_.pWork;
    rival_.bStarted = true;
    w.fDt = kFrame;
    rival_.fPointTime = 0.04f;
    rival_.fRacePace = 1.0f;
    rival_.fStrength = 1.0f;
    rival_.fPaceAverage = 1.0f;
    rival_.fKeepAhead = 150.0f;
    rival_.fKeepBehind = -150.0f;
    w.slRivalID = 2;  // level 1, sections 1, no script
  }

  cCarState state_;
  cCarState* slot_ = &state_;
  cKelmOther rival_;
};

TEST_F(KelmOtherTest, PathFilesShareRecordingsAndNameTheirNumber) {
  for (int32_t r = 0; r < cKelmOther::kRivals; ++r) {
    const int32_t n = cKelmOther::kRivalPathFileNumber[r];
    const std::string file = cKelmOther::rivalPathFile(r);
    if (r == 30 || r == 31) {
      EXPECT_EQ(n, -1);
      EXPECT_EQ(file, "") << r;
      continue;
    }
    // The file number is the first rival that uses it, and the name ends in it.
    EXPECT_LE(n, r);
    EXPECT_EQ(cKelmOther::kRivalPathFileNumber[n], n) << r;
    char tail[16];
    std::snprintf(tail, sizeof tail, "_%02d.dat", n);
    EXPECT_EQ(file.rfind("./data/PATH/", 0), 0u) << file;
    EXPECT_EQ(file.substr(file.size() - std::strlen(tail)), tail) << r;
    EXPECT_EQ(file, cKelmOther::rivalPathFile(n)) << r;
  }
  EXPECT_EQ(cKelmOther::kRivalPathFileNumber[3], 2);
  EXPECT_EQ(std::string(cKelmOther::rivalPathFile(4)), "./data/PATH/Ringwood_B_04.dat");
  EXPECT_EQ(cKelmOther::kRivalPathFileNumber[46], 5);
  EXPECT_EQ(std::string(cKelmOther::rivalPathFile(-1)), "");
  EXPECT_EQ(std::string(cKelmOther::rivalPathFile(50)), "");
  // The data tree's rival of the circuit races the circuit's recording.
  EXPECT_EQ(std::string(cKelmOther::rivalPathFile(mkgamedata::kCircuitRival)).rfind(
                std::string("./data/PATH/") + mkgamedata::kCircuitCourse + "_", 0),
            0u);
}

TEST_F(KelmOtherTest, StrengthTables) {
  struct Case {
    int32_t rival;
    float dry, wet;
  };
  for (const Case& c : {Case{0, 1.0f, 0.96f}, Case{14, 0.9f, 0.864f}, Case{15, 0.9f, 0.864f}, Case{20, 1.0f, 0.965f},
                        Case{21, 1.0f, 0.965f}, Case{22, 1.0f, 0.965f}, Case{23, 1.0f, 0.965f}, Case{24, 1.0f, 0.96f},
                        Case{32, 1.0f, 0.95f}, Case{35, 0.9f, 0.855f}, Case{38, 0.9f, 0.855f}, Case{49, 1.0f, 0.95f},
                        Case{-1, 1.0f, 1.0f}, Case{50, 1.0f, 1.0f}, Case{200, 1.0f, 1.0f}}) {
    EXPECT_FLOAT_EQ(cKelmOther::rivalLevel(c.rival, false), c.dry) << c.rival;
    EXPECT_FLOAT_EQ(cKelmOther::rivalLevel(c.rival, true), c.wet) << c.rival;
  }
  EXPECT_FLOAT_EQ(cKelmOther::strength(12, 0), 1.09f);
  EXPECT_FLOAT_EQ(cKelmOther::strength(0, 20), 0.9655f);
  EXPECT_FLOAT_EQ(cKelmOther::strength(3, 2), 1.035f * 0.9952f);
  EXPECT_FLOAT_EQ(cKelmOther::strength(-5, -5), 1.0f);
  // Sections: the telling rows, rival 1's section 13, every factor in range, sections 14 on 1.0.
  EXPECT_FLOAT_EQ(cKelmOther::sectionLevel(12, 9500.0f), 1.23f);
  EXPECT_FLOAT_EQ(cKelmOther::sectionLevel(15, 10999.0f), 1.18f);
  EXPECT_FLOAT_EQ(cKelmOther::sectionLevel(0, 0.0f), 0.98f);
  EXPECT_FLOAT_EQ(cKelmOther::sectionLevel(0, 25000.0f), 1.0f) << "section 17 at most";
  EXPECT_FLOAT_EQ(cKelmOther::sectionLevel(1, 13000.0f), 0.95f);
  EXPECT_FLOAT_EQ(cKelmOther::sectionLevel(1, 12999.0f), 1.0f);
  EXPECT_FLOAT_EQ(cKelmOther::sectionLevel(60, 9500.0f), 1.0f);
  for (int32_t r = 0; r < cKelmOther::kRivals; ++r) {
    float sum = 0.0f;
    for (int32_t s = 0; s < cKelmOther::kSections; ++s) {
      const float f = cKelmOther::RivalSectionLevel[r][s];
      EXPECT_GE(f, 0.90f) << r << " " << s;
      EXPECT_LE(f, 1.23f) << r << " " << s;
      if (s < 13) sum += f;
      if (s >= 14 || (s == 13 && r != 1)) {
        EXPECT_EQ(f, 1.0f) << r << " " << s;
      }
    }
    EXPECT_NEAR(sum / 13.0f, 1.0f, 1e-5f) << r;
  }
}

TEST_F(KelmOtherTest, TheRubberBandAndThePathSpeed) {
  straight(2000, 0.04f);
  racing();
  CAR_WORK& w = *rival_.pWork;
  const float record = kFrame / 0.04f;  // the recording's pace
  struct Case {
    const char* what;
    float gap, speed, target;
  };
  const Case cases[] = {
      {"player 200 ahead", 200.0f, 0.5f, record * 1.8f},
      {"player 200 behind", -200.0f, 0.5f, record * 0.8f},
      {"within the band", 0.0f, 0.5f, 1.0f},
      {"within the band, fast", 0.0f, 0.9f, 1.0f},
  };
  for (const Case& c : cases) {
    w.fRaceGap = c.gap;
    rival_.fPathSpeed = c.speed;
    rival_.fPointTime = 0.04f;
    const float before = rival_.fPathPos;
    rival_.OtherCarTest();
    // Below 0.8 records a frame 85 % of the way, above 1.1 %.
    const float gain = c.speed > 0.8f ? 0.011f : 0.85f;
    EXPECT_NEAR(rival_.fPathSpeed, c.speed + (c.target - c.speed) * gain, 1e-5f) << c.what;
    EXPECT_NEAR(rival_.fPathPos - before, rival_.fPathSpeed, 1e-3f) << c.what;
  }
  // 0.5 towards 1.0: 0.925.
  w.fRaceGap = 0.0f;
  rival_.fPathSpeed = 0.5f;
  rival_.OtherCarTest();
  EXPECT_NEAR(rival_.fPathSpeed, 0.925f, 1e-5f);
  // The strength tables scale the target in the band: rival 12 in section 0 on a wet course.
  w.slRivalID = 12;
  w.bWet = 1;
  rival_.fStrength = 1.09f;
  rival_.fRacePace = 0.95f;
  rival_.fPaceAverage = 1.1f;
  rival_.fPathSpeed = 0.0f;
  rival_.fPathPos = 500.0f;
  rival_.OtherCarTest();
  EXPECT_NEAR(rival_.fPathSpeed, 0.85f * 1.1f * 0.96f * 0.95f * 0.93f * 1.09f, 1e-5f);
}

TEST_F(KelmOtherTest, AfterTheGoalItSlowsToAStop) {
  straight(20000, 0.04f);
  racing();
  rival_.fPathSpeed = 1.0f;
  rival_.changeCondition(5);
  EXPECT_TRUE(rival_.bFinished);
  for (int frame = 0; frame < 130; ++frame) {
    const float before = rival_.fPathSpeed;
    state_.brake = 0.0f;
    rival_.OtherCarTest();
    const float share = frame <= 120 ? 0.985f : 0.785f;
    EXPECT_NEAR(rival_.fPathSpeed, before + (before * share - before) * 0.011f, 1e-6f) << frame;
    EXPECT_EQ(state_.brake, 1.0f);
  }
  EXPECT_EQ(rival_.slFinishFrames, 130);
}

TEST_F(KelmOtherTest, PushesSumWithDecayAndMoveTheTarget) {
  straight(2000, 0.04f);
  racing();
  CAR_WORK& w = *rival_.pWork;
  const float expected[] = {0.49f, 0.9702f, 1.440796f, 1.9019801f, 2.0f, 2.0f};
  for (float e : expected) {
    cKelmCar::writePushSlot(state_, 0.5f, 0.0f, -0.25f);
    rival_.OtherCarTest();
    EXPECT_NEAR(w.fCarPushX, e, 1e-4f);
  }
  EXPECT_LT(w.fCarPushZ, 0.0f);
  // Held at the limit, the car settles 2 to the negative x side of the path point.
  for (int frame = 0; frame < 200; ++frame) {
    cKelmCar::writePushSlot(state_, 0.5f, 0.0f, 0.0f);
    rival_.OtherCarTest();
  }
  OtherCarPath p{};
  rival_.getPosi(rival_.fFollowPos, &p);
  EXPECT_NEAR(w.v3Pos.x, p.x - 2.0f, 0.05f);
  // Once the pushes stop the offset shrinks by 2 % a frame, whatever the race state.
  rival_.bStarted = false;
  cKelmCar::writePushSlot(state_, 0.0f, 0.0f, 0.0f);
  rival_.OtherCarTest();
  EXPECT_NEAR(w.fCarPushX, 1.96f, 1e-5f);
  rival_.OtherCarTest();
  EXPECT_NEAR(w.fCarPushX, 1.9208f, 1e-5f);
}

TEST_F(KelmOtherTest, ThePaceSampleKeepsItsValueOnAZeroTimeWord) {
  straight(2000, 0.0f);
  racing();
  CAR_WORK& w = *rival_.pWork;
  std::fill(std::begin(rival_.fPaceSample), std::end(rival_.fPaceSample), 1.0f);
  rival_.fPointTime = 0.02f;
  rival_.execOtherCar();
  EXPECT_NEAR(rival_.fPaceAverage, (31.0f + kFrame / 0.02f) / 32.0f, 1e-5f);
  const float average = rival_.fPaceAverage;
  // The recording's words are 0: the sample of the frame stays, nothing becomes infinite.
  for (int frame = 0; frame < 40; ++frame) {
    rival_.OtherCarTest();
    EXPECT_EQ(rival_.fPointTime, 0.0f);
    rival_.execOtherCar();
    EXPECT_TRUE(std::isfinite(rival_.fPaceAverage));
  }
  EXPECT_NEAR(rival_.fPaceAverage, average, 1e-6f);
  EXPECT_TRUE(std::isfinite(rival_.fPathPos));
  EXPECT_LT(rival_.fPathPos, 200.0f) << "not thrown to the end of the path";
  // Finished: 1.0.
  rival_.bFinished = true;
  rival_.execOtherCar();
  EXPECT_EQ(rival_.fPaceAverage, 1.0f);
  EXPECT_EQ(w.slFrameCount, 42);

  // Negative, tiny and not-a-number words of a broken file give no pace either: the default
  // 0.98 records a frame, a finite mean, a position on the path.
  for (float t : {-0.04f, 1e-41f, std::nanf("")}) {
    straight(2000, t);
    racing();
    rival_.bFinished = false;
    rival_.fPointTime = t;
    std::fill(std::begin(rival_.fPaceSample), std::end(rival_.fPaceSample), 1.0f);
    rival_.fPathSpeed = 0.9f;
    for (int frame = 0; frame < 40; ++frame) {
      rival_.OtherCarTest();
      rival_.execOtherCar();
    }
    EXPECT_TRUE(std::isfinite(rival_.fPaceAverage)) << t;
    EXPECT_TRUE(std::isfinite(rival_.fPathPos)) << t;
    if (!(t > 0.0f)) {
      EXPECT_NEAR(rival_.fPathSpeed, 0.98f + (0.9f - 0.98f) * std::pow(1.0f - 0.011f, 40.0f), 1e-4f) << t;
    } else {
      EXPECT_LE(rival_.fPathPos, rival_.fPathEnd - 20.0f) << "a tiny word runs the rival to its end, not beyond";
    }
  }
}

TEST_F(KelmOtherTest, AMissingOrUnknownRecordingHoldsTheCarOnTheZeroPath) {
  for (int32_t rival : {30, 31, 60, -3}) {
    cKelmOther car;
    cCarState state;
    state.init();
    state.position = {5.0f, 1.0f, 7.0f};
    cCarState* slot = &state;
    car.ppCarState = &slot;
    car.bSoundEnabled = false;
    car.pWork->slRivalID = rival;
    car.init(0);
    // The start search runs to its limit and every read stays in the buffer.
    EXPECT_EQ(car.fPathPos, 30001.0f) << rival;
    EXPECT_EQ(car.fFollowPos, 30001.0f);
    EXPECT_EQ(car.fPathEnd, 30002.0f);
    car.changeCondition(4);
    car.fStrength = 1.0f;
    for (int frame = 0; frame < 30; ++frame) car.tick(static_cast<unsigned long>(frame * 16));
    EXPECT_TRUE(car.bPathEnd) << rival;
    EXPECT_EQ(state.brake, 1.0f);
    EXPECT_NEAR(state.position.x, 5.0f * std::pow(0.8f, 30.0f), 1e-3f) << "drawn towards the zero record";
    EXPECT_EQ(car.fPathSpeed, 0.0f);
  }
}

TEST_F(KelmOtherTest, TheFirstTickStepsAHundredAndTwentiethAndTheStateFollows) {
  straight(2000, 0.04f);
  racing();
  rival_.slPrevTick = cKelmOther::kNoTick;
  rival_.pWork->v3Pos = {0.0f, 0.0f, -1.0f};
  rival_.tick(5000);
  EXPECT_FLOAT_EQ(rival_.pWork->fDt, 1.0f / 120.0f);
  EXPECT_EQ(rival_.slPrevTick, 5000);
  rival_.tick(5020);
  EXPECT_FLOAT_EQ(rival_.pWork->fDt, 0.02f);
  rival_.tick(9000);
  EXPECT_FLOAT_EQ(rival_.pWork->fDt, 1.0f) << "limited";
  // The car state: yaw + pi within [-pi, pi], the score word, the speed in km/h.
  const CAR_WORK& w = *rival_.pWork;
  EXPECT_FLOAT_EQ(state_.position.z, w.v3Pos.z);
  EXPECT_NEAR(std::remainder(state_.rotation.y - (w.fYaw + 3.14159265f), 6.2831853f), 0.0f, 1e-5f);
  EXPECT_LE(std::fabs(state_.rotation.y), 3.1415927f);
  EXPECT_FLOAT_EQ(state_.simValue, -34.8f);
  const float z = w.v3Pos.z;
  rival_.tick(9100);
  EXPECT_NEAR(state_.speed, std::fabs(w.v3Pos.z - z) / 0.1f * 3.6f, 1e-2f);
}

TEST_F(KelmOtherTest, CornersBrakeHeatTheDiscsAndFireTheExhaust) {
  // A right angle at record 400.
  straight(2000, 0.04f, 400);
  racing();
  CAR_WORK& w = *rival_.pWork;
  w.slRivalID = 0;  // afterfire
  rival_.fPathPos = 300.0f;
  rival_.fPathSpeed = 1.0f;
  int fired = 0, firstFire = -1;
  float maxBrake = 0.0f, maxHeat = 0.0f;
  for (int frame = 0; frame < 120; ++frame) {
    rival_.OtherCarTest();
    maxBrake = std::max(maxBrake, state_.brake);
    maxHeat = std::max(maxHeat, w.fBrakeHeat[0]);
    EXPECT_NEAR(state_.brakeHeat[3], w.fBrakeHeat[0] / 255.0f, 1e-6f);
    if ((state_.flags & cOtherCarBase::kFLAG_AFTERFIRE) != 0) {
      ++fired;
      if (firstFire < 0) firstFire = frame;
      EXPECT_EQ(w.bBlowOff, 1);
      EXPECT_EQ(w.slBlowOffHold, 70);
    }
  }
  // The corner enters the look-ahead at 400 - 68: once, at most once in 70 frames.
  EXPECT_EQ(fired, 1);
  EXPECT_NEAR(rival_.fPathPos - (120 - firstFire), 400.0f - 68.0f, 2.5f);
  EXPECT_EQ(maxBrake, 1.0f);
  // The discs heat while the corner is 50 to 69 records ahead, and cool again.
  EXPECT_NEAR(maxHeat, 18.0f, 2.0f);
  EXPECT_EQ(w.fBrakeHeat[0], 0.0f);
}

TEST_F(KelmOtherTest, Rival15MisfiresAtTheCornerEntryAndAgainByTheTenths) {
  int repeats = 0;
  for (float speed : {1.0f, 1.05f, 1.13f}) {
    straight(2000, 0.04f, 400);
    racing();
    CAR_WORK& w = *rival_.pWork;
    w.slRivalID = 15;
    w.slMisfireTimer = 0;
    rival_.fCurvature = 0.0f;
    // Held at this speed: the target is the speed itself.
    rival_.fRacePace = speed / (0.9f * 0.95f);
    rival_.fPathSpeed = speed;
    rival_.fPathPos = 300.0f;
    int entry = -1;
    for (int frame = 0; frame < 80; ++frame) {
      rival_.OtherCarTest();
      const uint32_t f = state_.flags & 0x60u;
      if (entry < 0 && f == 0x60u) {
        entry = frame;
        EXPECT_EQ(w.slMisfireTimer, 29) << "set to 30 and counted down in the same frame";
        continue;
      }
      if (entry < 0) {
        EXPECT_EQ(f, 0u) << frame;
        continue;
      }
      const int after = frame - entry;
      const int32_t k = static_cast<int32_t>(rival_.fPathPos * 10.0f);
      const bool again = (after == 10 && (k & 1) != 0) || (after == 29 && (k & 1) == 0);
      EXPECT_EQ(f, again ? 0x40u : 0u) << speed << " " << after;
      EXPECT_EQ(w.bMisfire, again ? 1 : 0);
      repeats += again ? 1 : 0;
    }
    EXPECT_GE(entry, 0) << speed;
  }
  EXPECT_GT(repeats, 0) << "the parity rule fired in one of the runs";
}

TEST_F(KelmOtherTest, BrakingPointsOfTheScriptedRivals) {
  straight(12000, 0.04f);
  racing();
  CAR_WORK& w = *rival_.pWork;
  struct Case {
    int32_t rival;
    float pos;
    bool brake;
  };
  for (const Case& c : {Case{17, 3430.0f, true}, Case{17, 3405.0f, false}, Case{17, 10400.0f, true},
                        Case{17, 9000.0f, false}, Case{28, 8990.0f, true}, Case{28, 3430.0f, false},
                        Case{2, 3430.0f, false}}) {
    w.slRivalID = c.rival;
    rival_.fPathPos = c.pos;
    rival_.fPathSpeed = 0.0f;
    w.fRaceGap = 0.0f;
    rival_.fPointTime = 0.0f;  // the default pace: 0.98 x 0.85 a frame
    rival_.OtherCarTest();
    EXPECT_EQ(state_.brake, c.brake ? 1.0f : 0.0f) << c.rival << " " << c.pos;
  }
}

TEST_F(KelmOtherTest, TheLightsGoOffBehindThePlayerAndOnAgainPastIt) {
  straight(13000, 0.04f);
  racing();
  CAR_WORK& w = *rival_.pWork;
  w.slRivalID = 29;
  state_.flags = cKelmOther::kFLAG_LIGHTS;
  struct Step {
    float pos, gap;
    uint8_t state;
    bool off;
  };
  const Step steps[] = {
      {11000.0f, 2.0f, 0, false},  {11000.0f, 10.0f, 1, true},  {11000.0f, 0.0f, 1, true},
      {11000.0f, -5.0f, 2, false}, {11000.0f, 10.0f, 2, false}, {11000.0f, 25.0f, 0, false},
      {11000.0f, 19.0f, 1, true},  {12500.0f, 10.0f, 0, false}, {10000.0f, 10.0f, 0, false},
  };
  for (const Step& s : steps) {
    rival_.fPathPos = s.pos;
    rival_.fPathSpeed = 0.0f;
    rival_.fPointTime = 0.0f;
    w.fRaceGap = s.gap;
    rival_.OtherCarTest();
    EXPECT_EQ(rival_.ucLightsState, s.state) << s.pos << " " << s.gap;
    EXPECT_EQ(rival_.isLightsOff(), s.off) << s.pos << " " << s.gap;
    EXPECT_EQ((state_.flags & cKelmOther::kFLAG_LIGHTS) == 0, s.off) << s.pos << " " << s.gap;
  }
  // Rival 43 runs dark only at night.
  race_fakes::FakeCourse course;
  rival_.pCourse = &course;
  w.slRivalID = 43;
  for (uint32_t night : {0u, 1u}) {
    course.key = night << 20;
    rival_.ucLightsState = 0;
    rival_.fPathPos = 10000.0f;
    w.fRaceGap = 10.0f;
    rival_.OtherCarTest();
    EXPECT_EQ(rival_.isLightsOff(), night == 1u) << night;
  }
  rival_.pCourse = nullptr;
}

TEST_F(KelmOtherTest, SmokeByDriveLayoutAndTheStartSmoke) {
  straight(2000, 0.04f, 120);
  racing();
  CAR_WORK& w = *rival_.pWork;
  // Before the start: none, the start-smoke level held at 6000.
  rival_.bStarted = false;
  rival_.OtherCarTest();
  EXPECT_EQ(w.fRevBoost, 6000.0f);
  for (float s : state_.tireSmoke) EXPECT_EQ(s, 0.0f);
  struct Case {
    int32_t layout;
    float fl, rl;
  };
  for (const Case& c : {Case{0, 0.08f, 0.5f}, Case{2, 0.5f, 0.08f}, Case{3, 0.5f, 0.5f}}) {
    w.slDriveLayout = c.layout;
    rival_.bStarted = true;
    w.fRevBoost = 6000.0f;
    rival_.fPathPos = 60.0f;
    rival_.fPathSpeed = 0.0f;
    rival_.OtherCarTest();
    // The start smoke: level / 4500 while above 450.
    const float s = 6000.0f / 4500.0f;
    EXPECT_NEAR(state_.tireSmoke[0], s * c.fl, 1e-5f) << c.layout;
    EXPECT_NEAR(state_.tireSmoke[1], s * c.fl, 1e-5f) << c.layout;
    EXPECT_NEAR(state_.tireSmoke[2], s * c.rl, 1e-5f) << c.layout;
    EXPECT_NEAR(state_.tireSmoke[3], s * c.rl, 1e-5f) << c.layout;
    EXPECT_NEAR(w.fRevBoost, 6000.0f * 0.98f, 1e-2f);
  }
  // At the corner (records 106 to 120 ahead turn): (c2 - 0.18) x 10, limited to 1.
  w.slDriveLayout = 0;
  w.fRevBoost = 100.0f;
  rival_.fPathPos = 110.0f;
  rival_.OtherCarTest();
  EXPECT_NEAR(state_.tireSmoke[2], 0.5f, 1e-5f);
  EXPECT_NEAR(state_.tireSmoke[0], 0.08f, 1e-5f);
}

TEST_F(KelmOtherTest, ARivalChallengeSessionGivesTheRivalItsNumberPaceAndStrength) {
  cGameSession session;
  cGameConfig config;
  config.ucData[1] = 0xC0;  // story round 12
  session.pGameConfig = &config;
  session.slStoryRetryCount = 20;
  cRivalChallengeInfo info;
  info.ulRivalID = 0xFF010C0Fu;  // rival 15
  info.aslWord[cRivalChallengeInfo::kWordRacePace] = static_cast<int32_t>(bits(0.97f));
  info.aslWord[cRivalChallengeInfo::kWordKeepUp] = static_cast<int32_t>(bits(-80.0f));
  info.aslWord[cRivalChallengeInfo::kWordKeepUp + 1] = static_cast<int32_t>(bits(90.0f));
  session.pRivalChallengeInfo = &info;
  session.bRivalChallenge = true;
  rival_.pWork->slRivalID = 3;
  rival_.init(0);
  EXPECT_EQ(rival_.pWork->slRivalID, 15);
  EXPECT_FLOAT_EQ(rival_.fRacePace, 0.97f);
  EXPECT_FLOAT_EQ(rival_.fKeepBehind, -80.0f);
  EXPECT_FLOAT_EQ(rival_.fKeepAhead, 90.0f);
  EXPECT_FLOAT_EQ(rival_.fStrength, 1.09f * 0.9655f);
  EXPECT_EQ(rival_.fPointTime, 0.04f);
  for (float s : rival_.fPaceSample) EXPECT_EQ(s, 1.0f);
  EXPECT_EQ(rival_.slPrevTick, cKelmOther::kNoTick);
  // Held until the race starts; condition 6 holds it again.
  rival_.changeCondition(3);
  EXPECT_FALSE(rival_.bStarted);
  rival_.changeCondition(4);
  EXPECT_TRUE(rival_.bStarted);
  rival_.changeCondition(6);
  EXPECT_FALSE(rival_.bStarted);
  session.pRivalChallengeInfo = nullptr;
  session.pGameConfig = nullptr;
}

TEST_F(KelmOtherTest, InAStorySessionTheRivalTableGivesTheRubberBandAndPace) {
  cGameSession session;
  story_fakes::FakeRivalTable table;
  for (int32_t i = 0; i < 3; ++i) {
    cRivalData& r = table.add("R" + std::to_string(i), 6);
    r.fKeepUpLength[0] = -100.0f - static_cast<float>(i);
    r.fKeepUpLength[1] = 120.0f + static_cast<float>(i);
    r.fRacePace = 0.9f + 0.01f * static_cast<float>(i);
  }
  iRivalTable* saved = iRivalTable::get();
  iRivalTable::install(&table);
  rival_.pWork->slRivalID = 2;
  rival_.init(0);
  EXPECT_FLOAT_EQ(rival_.fKeepBehind, -102.0f);
  EXPECT_FLOAT_EQ(rival_.fKeepAhead, 122.0f);
  EXPECT_FLOAT_EQ(rival_.fRacePace, 0.92f);
  EXPECT_FLOAT_EQ(rival_.fStrength, 1.0f) << "round 0 without a game configuration, no retries";
  // A number the table does not hold leaves them.
  rival_.pWork->slRivalID = 7;
  rival_.init(0);
  EXPECT_FLOAT_EQ(rival_.fRacePace, 0.92f);
  iRivalTable::install(saved);
}

// The data tree's rival on the circuit, in a scripted race without a race object: the gap runs
// through the rubber band, the player pushes twice, the goal comes at frame 1500.
class KelmOtherGolden : public ::testing::Test {
protected:
  std::vector<golden::Sample> run() {
    cCarState state;
    state.init();
    cCarState* slot = &state;
    cKelmOther car;
    car.ppCarState = &slot;
    car.pRoad = &tree_.collision;
    car.bSoundEnabled = false;
    cCarSpec spec;
    spec.nCarID = 0;
    car.pCarSpec = &spec;
    car.pWork->slRivalID = mkgamedata::kCircuitRival;
    car.fKeepBehind = -150.0f;
    car.fKeepAhead = 150.0f;
    car.fRacePace = 0.93f;
    car.fStrength = cKelmOther::strength(2, 1);
    // The start pose: the first record of the recording.
    const coursewriter::RefRecord& first = run_[coursewriter::kCircuitPadding];
    state.position = {first.x, first.y + 0.5f, first.z};
    state.rotation = {0.0f, first.heading + 3.14159265f, 0.0f};
    car.init(0);
    car.changeCondition(3);
    std::vector<golden::Sample> samples;
    uint32_t t = 0;
    for (int n = 0; n < 1800; ++n) {
      if (n == 60) car.changeCondition(4);
      if (n == 1500) car.changeCondition(5);
      CAR_WORK& w = *car.pWork;
      // The player pulls away, falls far behind, then races alongside.
      w.fRaceGap = n < 400 ? n * 0.5f : n < 900 ? 200.0f - (n - 400) * 0.8f : 10.0f * std::sin(n * 0.01f);
      const bool pushing = (n >= 1000 && n < 1010) || (n >= 1200 && n < 1203);
      cKelmCar::writePushSlot(state, pushing ? 0.3f : 0.0f, 0.0f, pushing ? -0.2f : 0.0f);
      t += static_cast<uint32_t>(1000 * (n + 1) / 60 - 1000 * n / 60);
      car.tick(t);
      if (n % 30 == 0) {
        samples.push_back(golden::Sample{n, state.position.x, state.position.y, state.position.z, state.rotation.y,
                                         state.speed, car.fPathSpeed * 1000.0f, static_cast<int>(state.flags),
                                         static_cast<int>(car.fPathPos)});
      }
    }
    return samples;
  }

  golden::CircuitTree tree_{"unused_reference"};
  golden::GoldenCarDB cars_;
  std::vector<coursewriter::RefRecord> run_ = [this] {
    std::vector<coursewriter::RefRecord> r = coursewriter::rivalRun(tree_.circuit, true, mkgamedata::kCircuitRivalLaps);
    const coursewriter::Bytes bytes = coursewriter::referencePath(r);
    const std::string file = cKelmOther::rivalPathFile(mkgamedata::kCircuitRival);
    std::filesystem::create_directories("data/PATH");
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return r;
  }();
};

TEST_F(KelmOtherGolden, TheCircuitRivalInAScriptedRace) {
  ASSERT_TRUE(tree_.ready);
  const std::vector<golden::Sample> a = run();
  const std::vector<golden::Sample> b = run();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof a[i]), 0) << "the second run differs at sample " << i;
  }
  // The rival moved along its recording and came to a stop after the goal.
  EXPECT_GT(a.back().path, 500);
  EXPECT_LT(a.back().rpm, a[40].rpm);
  // Rewrite the golden file with VANTOR_REWRITE_GOLDEN=1; the samples carry the path speed x
  // 1000 in place of the engine speed, the flag word in place of the gear and the path record.
  if (golden::rewrite()) {
    golden::write({{"rival", a}});
  } else {
    golden::compare("rival", a);
  }
}

// The rival path fuzzer's seeds: a 16-byte head (rival, layout and flags, frames, round and
// retries, gap, start position, push) and a recording.
TEST(KelmOtherCorpus, SeedsMatchTheWriters) {
  using Bytes = std::vector<uint8_t>;
  auto head = [](uint8_t rival, uint8_t flags, uint8_t frames, float gap, float start, float push) {
    Bytes b(16, 0);
    b[0] = rival;
    b[1] = flags;
    b[2] = frames;
    b[3] = 0x2A;
    std::memcpy(&b[4], &gap, 4);
    std::memcpy(&b[8], &start, 4);
    std::memcpy(&b[12], &push, 4);
    return b;
  };
  auto join = [](Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const coursewriter::Circuit circuit = coursewriter::makeCircuit();
  const std::vector<coursewriter::RefRecord> run = coursewriter::rivalRun(circuit, true, 2);
  const coursewriter::Bytes tree = coursewriter::referencePath(run);
  const Bytes recording(tree.begin(), tree.end());
  auto withTime = [&run](float t) {
    std::vector<coursewriter::RefRecord> r = run;
    for (size_t i = 60; i < r.size(); i += 3) std::memcpy(&r[i].word, &t, 4);
    const coursewriter::Bytes b = coursewriter::referencePath(r);
    return Bytes(b.begin(), b.end());
  };
  const std::vector<std::pair<std::string, Bytes>> seeds = {
      {"tree.bin", join(head(4, 4, 100, 0.0f, 60.0f, 0.0f), recording)},
      {"tree_ahead.bin", join(head(15, 5, 110, 200.0f, 70.5f, 0.4f), recording)},
      {"tree_finished.bin", join(head(29, 12, 90, -200.0f, 29999.5f, -3.0f), recording)},
      {"empty.bin", head(30, 4, 60, 10.0f, 30001.0f, 0.0f)},
      {"cut.bin", join(head(43, 6, 60, 10.0f, 5.0f, 0.0f), Bytes(recording.begin(), recording.begin() + 28 * 70 + 13))},
      {"zero_time.bin", join(head(17, 4, 100, 0.0f, 50.0f, 0.0f), withTime(0.0f))},
      {"nan_time.bin", join(head(0, 7, 100, std::nanf(""), std::nanf(""), 0.0f), withTime(std::nanf("")))},
      {"huge_time.bin", join(head(200, 4, 100, 1e30f, -1e30f, 1e30f), withTime(1e30f))},
  };
  corpus_seeds::checkOrWrite("carsim_rival_path_fuzz", seeds);
}

}  // namespace
