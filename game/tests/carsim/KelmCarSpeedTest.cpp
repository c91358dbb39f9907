// The player car's speed half of the driving model: the gearbox (automatic shift points,
// kick-down, a manual box with a queued down-shift), free revving into the limiter, full
// throttle through every gear up to the bound the engine gives, and the wrong-way flag.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/app/GameSession.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmCarTables.h"
#include "game/carsim/SetGear.h"
#include "game/input/Ui.h"
#include "game/tests/carsim/TraceUi.h"
#include "game/playerdata/CarSpec.h"

namespace {

using carsim_test::TraceUi;


// Bits of the ui's ulTrg word. The tests set them before a step and clear them by hand, because a
// bit left set reads as another press in the next step.
constexpr uint32_t kShiftDown = 1u << 15;
constexpr uint32_t kShiftUp = 1u << 16;

// A player car with no race, road or session around it: SetUp fills in by hand what the steps
// read, so a test can call a single step such as stepGearbox, or the whole frame through
// execKelmCar.
class KelmCarSpeed : public ::testing::Test {
protected:
  void SetUp() override {
    // The car reads its pedals and buttons through this global pointer. TearDown clears it because
    // ui_ dies with the fixture.
    cUi::pInstance = &ui_;
    // This member is static and outlives a test, so it has to be set again here and not taken as
    // some other test left it.
    cKelmCar::fTickTime = 1.0f / 60.0f;
    car_.slPathFile = 0;
    car_.slCourseNo = 0;
    car_.bRacing = true;
    car_.bInputOff = false;
    car_.fCurve = 1.0f;
    car_.fPaceRate = car_.fPaceRateSmooth = 1.0f;
    car_.fPathEnd = 29000.0f;
    CAR_WORK& w = *car_.pWork;
    w.slCarIndex = 0;  // gear set 0, five gears
    w.fTopRate = 1.0f;
    w.fRpmIdle = CAR_WORK::kRpmIdle;
    w.fRpmMax = CAR_WORK::kRpmMax;
    // The table is in km/h, the model's speeds in m/s.
    w.fVmax = SetMaxV[0] / 3.6f;
    w.fDt = 1.0f / 60.0f;
    // A straight path along -Z with two units between records, so a position converts to an index
    // by halving: z = -1000 is record 500.
    for (int32_t i = 0; i < OtherCarPath::kRecords; ++i) car_.pPath[i] = OtherCarPath{0.0f, 0.0f, -2.0f * i, 0, 0, 0, 0};
  }
  void TearDown() override { cUi::pInstance = nullptr; }

  TraceUi ui_;
  cKelmCar car_{kCAR_DRIVE_MODE_PLAYER, nullptr};
};

TEST_F(KelmCarSpeed, AutomaticShiftPoints) {
  CAR_WORK& w = *car_.pWork;
  // Entry 0 of the row scales the others, and entry 1 + g is the upper end of gear g's band: 0.77
  // x 0.26 for first, 0.77 x 0.55 for second.
  const float gear1 = SetGear[0][0][0] * SetGear[0][0][2];  // 0.77 x 0.26 = 0.2002
  const float gear2 = SetGear[0][0][0] * SetGear[0][0][3];  // 0.4235
  ASSERT_NEAR(gear1, 0.2002f, 1e-6f);
  ASSERT_NEAR(gear2, 0.4235f, 1e-6f);
  // An up-shift comes exactly at the band's end, a down-shift only at 95 % of it, which keeps the
  // box from hunting: between second and third it goes up at 0.4235 and down at 0.4023. One step
  // may cross several gears, as from 5 to 1 at a ratio of 0.1.
  struct Case {
    int32_t from;
    float ratio;
    int32_t want;
  } const cases[] = {
      {1, 0.0f, 1},           {1, gear1 - 1e-4f, 1},  {1, gear1, 2},          {2, gear2 - 1e-4f, 2},
      {2, gear2, 3},          {3, 0.95f * gear2 + 1e-4f, 3} /* no margin yet */,
      {3, 0.95f * gear2, 2},  {5, 0.1f, 1},           {1, 2.0f, 5} /* beyond every band: the top */,
  };
  for (const Case& c : cases) {
    w.slGear = c.from;
    // A shift begun by the case before must not still be counting in this one.
    w.slShiftFrames = 0;
    w.fSpeedRatio = c.ratio;
    car_.stepGearbox();
    EXPECT_EQ(w.slGear, c.want) << "from " << c.from << " at " << c.ratio;
  }
  // In a race this ratio would give second gear, as it lies between 0.2002 and 0.4235, so the 0
  // below comes from bRacing alone.
  w.fSpeedRatio = 0.3f;
  car_.bRacing = false;
  car_.stepGearbox();
  EXPECT_EQ(w.slGear, 0) << "neutral before the race";
}

TEST_F(KelmCarSpeed, KickDownHoldsAGearLowerForSixtyFrames) {
  CAR_WORK& w = *car_.pWork;
  w.slGear = 3;
  // Above second gear's band end of 0.4235, so the automatic box would not choose second here;
  // only the button can bring it.
  w.fSpeedRatio = 0.5f;
  ui_.ulTrg = kShiftDown;
  car_.stepGearbox();
  ui_.ulTrg = 0;
  EXPECT_EQ(w.slGear, 2);
  EXPECT_EQ(w.slShiftFrames, 1) << "a shift started";
  int frames = 1;
  // The step with the press counts as frame 1. Steps 1 to 60 show second gear and step 61 brings
  // third back; the bound of 200 only ends the loop if that never happens.
  while (w.slGear == 2 && frames < 200) {
    car_.stepGearbox();
    ++frames;
  }
  EXPECT_EQ(frames, 61) << "60 frames in the lower gear";
  EXPECT_EQ(w.slGear, 3);
}

TEST_F(KelmCarSpeed, AManualDownShiftDuringAShiftComesAtItsEnd) {
  CAR_WORK& w = *car_.pWork;
  w.bManual = 1;
  w.slGear = 0;
  car_.stepGearbox();
  EXPECT_EQ(w.slGear, 1) << "neutral becomes first";
  // Enough steps for the shift out of neutral to run past its count of 20; a shift still in
  // progress would swallow the press that follows.
  for (int i = 0; i < 25; ++i) car_.stepGearbox();
  ASSERT_EQ(w.slShiftFrames, 0);
  ui_.ulTrg = kShiftUp;
  car_.stepGearbox();
  EXPECT_EQ(w.slGear, 2);
  // The up-shift bit is still set, so this step sees a second press.
  car_.stepGearbox();
  EXPECT_EQ(w.slGear, 2) << "no second shift while one is in progress";
  // Unlike the up-shift just refused, a down-shift pressed during a shift is remembered and
  // carried out later.
  ui_.ulTrg = kShiftDown;
  car_.stepGearbox();
  ui_.ulTrg = 0;
  EXPECT_EQ(w.slGear, 2);
  EXPECT_EQ(w.bShiftDownQueued, 1);
  std::vector<int32_t> gears;
  // The up-shift set the count to 1 and two more steps took it to 3, so entry i is recorded at
  // count i + 4: entry 16 at 20, still shifting, and entry 17 at 21, where the shift ends.
  for (int i = 0; i < 25; ++i) {
    car_.stepGearbox();
    gears.push_back(w.slGear);
  }
  // The up-shift started at frame 1 of its count; it ends past 20, when the queued one runs.
  EXPECT_EQ(gears[16], 2);
  EXPECT_EQ(gears[17], 1);
  EXPECT_EQ(w.bShiftDownQueued, 0);
  // The queued shift starts the kick-down timer too, not just the gear change.
  EXPECT_GT(w.slKickDownTimer, 0);
  // Top gear bounds the up-shifts.
  for (int i = 0; i < 10; ++i) {
    // Lets the previous shift finish so that the next press is accepted. From first gear four
    // presses reach fifth; the other six must change nothing.
    for (int k = 0; k < 25; ++k) car_.stepGearbox();
    ui_.ulTrg = kShiftUp;
    car_.stepGearbox();
    ui_.ulTrg = 0;
  }
  EXPECT_EQ(w.slGear, 5);
}

TEST_F(KelmCarSpeed, FreeRevvingBeforeTheRaceHitsTheLimiter) {
  CAR_WORK& w = *car_.pWork;
  car_.bRacing = false;
  ui_.ucAccel = 255;
  float peak = 0.0f;
  int limiterFrames = 0;
  for (int frame = 0; frame < 600; ++frame) {
    car_.execKelmCar();
    if (frame < 59) {
      ASSERT_EQ(w.fRpm, w.fRpmIdle) << "the first 60 frames idle";
    }
    peak = std::max(peak, w.fRpm);
    limiterFrames += w.bLimiter;
  }
  // The engine speed swings about the limit rather than resting on it, hence the 100 rpm allowed
  // above it for the peak and below it for the last frame.
  const float limit = ShiftTbl[0].fRevBase + 1540.0f;
  EXPECT_EQ(w.slGear, 0);
  EXPECT_EQ(w.fSpeed, 0.0f);
  EXPECT_GT(limiterFrames, 100);
  EXPECT_LE(peak, limit + 100.0f);
  EXPECT_GE(w.fRpm, limit - 100.0f);
  EXPECT_FLOAT_EQ(w.fRevBoost, 6000.0f);
  ui_.ucAccel = 0;
  for (int frame = 0; frame < 400; ++frame) car_.execKelmCar();
  EXPECT_EQ(w.bLimiter, 0);
  EXPECT_LT(w.fRpm, 1000.0f) << "back toward idle";
  EXPECT_GE(w.fRpm, w.fRpmIdle);
}

TEST_F(KelmCarSpeed, FullThrottleThroughEveryGearToTheEnginesBound) {
  CAR_WORK& w = *car_.pWork;
  // Starts the count past the opening frames, in which the free-revving test sees the engine held
  // at idle.
  car_.slFrame = 60;
  ui_.ucAccel = 255;
  std::vector<int32_t> gears;
  float top = 0.0f;
  for (int frame = 0; frame < 4000; ++frame) {
    car_.execKelmCar();
    // Only changes are recorded, so a box that hunted between two gears would lengthen the list
    // and fail the comparison below.
    if (gears.empty() || gears.back() != w.slGear) gears.push_back(w.slGear);
    top = std::max(top, w.fSpeed);
  }
  EXPECT_EQ(gears, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  // The drive stops once the engine speed the wheels give passes 8000 rpm; it may pass it by one
  // frame's rise in top gear (6 dt x 24 / 1).
  const float rise = 60.0f * 0.1f * (1.0f / 60.0f) * SetGear[0][0][8 + 5] / SetGear[0][0][1 + 5];
  // In a gear, 10000 rpm stands for the top speed times that gear's ratio. With a rise of 0.1 x 24
  // = 2.4 rpm the bound is 8002.4 / 10000, or about 0.8002 of the top speed in fifth; the next
  // check closes the range from below at 0.79.
  EXPECT_LE(top, (8000.0f + rise) / 10000.0f * w.fVmax * SetGear[0][0][1 + 5]);
  EXPECT_GT(top, 0.79f * w.fVmax);
  EXPECT_GT(w.fSpeed, 0.7f * w.fVmax);
  EXPECT_LT(w.v3Pos.z, -1000.0f) << "it drove along the path";
  EXPECT_NEAR(w.v3Pos.x, 0.0f, 0.01f);
  EXPECT_GT(car_.fPathIndex, 500.0f);
  EXPECT_EQ(car_.yosoku.fPathIndex, car_.fPathIndex);
  EXPECT_EQ(car_.yosoku.slFrame, car_.slFrame - 1) << "written before the frame count";

  // Braking from there slows the car to a stop.
  ui_.ucAccel = 0;
  ui_.ucBrake = 255;
  int frames = 0;
  while (w.fSpeed > 0.0f && frames < 2000) {
    car_.execKelmCar();
    ++frames;
  }
  EXPECT_EQ(w.fSpeed, 0.0f);
  EXPECT_GT(frames, 60) << "not at once";
  // A stopped car stays in first while racing; neutral is only for the time before the race.
  EXPECT_EQ(w.slGear, 1);
}

TEST_F(KelmCarSpeed, TheWrongWayFlagAfter128FramesAtMinusThree) {
  CAR_WORK& w = *car_.pWork;
  // The two rates lie just either side of the threshold. The second must stay unflagged for the
  // whole 200 frames, well past the 128 that the first one needs.
  struct Case {
    float rate;
    int flaggedAt;  // 0: never
  } const cases[] = {{-0.31f, 128}, {-0.29f, 0}};
  for (const Case& c : cases) {
    // Forward progress throughout, so that no backward value from the case before counts toward
    // this one.
    std::fill(std::begin(car_.fProgressRing), std::end(car_.fProgressRing), 1.0f);
    // bWrongWay itself is not reset here, so the second case also relies on the step taking the
    // flag back once the timer is 0.
    car_.slWrongWayTimer = 0;
    car_.fPathIndex = 5000.0f;
    w.slPrevPathIndex = 5000;
    // The car moves back one record a frame in both cases, so only the time step tells them apart:
    // 0.31 / 60 s against 0.29 / 60 s.
    w.fDt = c.rate / -60.0f;  // one record back per frame
    int flagged = 0;
    for (int frame = 1; frame <= 200 && flagged == 0; ++frame) {
      w.v3Pos = {0.0f, 0.0f, car_.pPath[5000 - frame].z};
      car_.stepPathTracking();
      // execKelmCar normally advances the frame count; a step called on its own leaves that to the
      // test.
      ++car_.slFrame;
      if (car_.bWrongWay) flagged = frame;
    }
    EXPECT_EQ(flagged, c.flaggedAt) << c.rate;
    if (c.flaggedAt != 0) {
      EXPECT_EQ(car_.slWrongWayTimer, 800);
      EXPECT_EQ(car_.yosoku.slWrongWay, 1);
    }
  }
}

TEST_F(KelmCarSpeed, TheRubberBand) {
  CAR_WORK& w = *car_.pWork;
  car_.bRacing = false;  // the pointer stays where it is put
  // The wanted rates follow 1 + 0.0025 e, where e is the lead of the pointer, taken as at least 20
  // when it is not behind and at most -30 when it is. A lead of 100 gives 1.25, cut to 1.13; -100
  // with full brake gives e = -150 and 0.625, raised to 0.9.
  struct Case {
    float ahead;  // the pointer less the path index, score 0
    float brake;
    float want;  // the pace rate it settles at
  } const cases[] = {
      {0.0f, 0.0f, 1.05f},     // on the pace: e = 20, not 1.0
      {10.0f, 0.0f, 1.05f},    // up to 20 the same
      {100.0f, 0.0f, 1.13f},   // 1.25, capped
      {290.0f, 0.0f, 1.16f},   // above 280 a higher cap
      {-10.0f, 0.0f, 0.925f},  // at least 30 behind: 1 - 0.075
      {-100.0f, 1.0f, 0.9f},   // -100 and -50 more for the brake: 0.625, at least 0.9
  };
  for (const Case& c : cases) {
    car_.fPathIndex = 5000.0f;
    car_.fPacePointer = 5000.0f + c.ahead;
    car_.fPaceRate = car_.fPaceRateSmooth = 1.0f;
    w.fBrake = c.brake;
    // The rate only creeps toward its target, so it is given many frames to settle.
    for (int frame = 0; frame < 3000; ++frame) car_.stepPace();
    EXPECT_NEAR(car_.fPaceRate, c.want, 1e-3f) << c.ahead;
    // The smoothed rate settles at 2.1 times the deviation from 1: a pace rate of 1.05 gives
    // 1.105, one of 0.9 gives 0.79.
    EXPECT_NEAR(car_.fPaceRateSmooth, (c.want - 1.0f) * 2.1f + 1.0f, 1e-3f) << c.ahead;
  }
  // One record short of 1900. A single step must put both rates back to exactly 1, without the
  // gradual approach seen above.
  car_.fPathIndex = 1899.0f;
  car_.stepPace();
  EXPECT_EQ(car_.fPaceRate, 1.0f) << "the first 1900 records at the plain pace";
  EXPECT_EQ(car_.fPaceRateSmooth, 1.0f);
  car_.bRacing = true;
  car_.fPacePointer = 0.0f;
  w.fDt = 1.0f / 60.0f;
  car_.stepPace();
  EXPECT_FLOAT_EQ(car_.fPacePointer, PointerPaceTbl[0]) << "a racing pointer advances a frame's pace";
}

TEST_F(KelmCarSpeed, TheEvaluation) {
  CAR_WORK& w = *car_.pWork;
  car_.fPathIndex = 2000.0f;
  w.fSpeedRatio = 0.5f;
  w.fWallPushX = 0.5f;
  w.fWallPushZ = -0.25f;
  w.bLimiter = 1;
  w.fSteerOver = 0.2f;
  w.fDrift = 0.5f;
  w.fLineDistance = 100.0f;
  w.fDistance = 98.0f;
  w.fSizeFactor = 0.5f;
  car_.stepEvaluation();
  // The sizes of the two pushes are added, 0.5 + 0.25; with their signs kept they would partly
  // cancel and score only a third of this.
  EXPECT_FLOAT_EQ(w.fScoreWall, -6.0f * 0.75f);
  EXPECT_FLOAT_EQ(w.fScoreRev, -0.1f * 0.998f);
  EXPECT_FLOAT_EQ(w.fScoreSteer, -0.1f);
  EXPECT_FLOAT_EQ(w.fScoreDrift, 0.2f);
  EXPECT_FLOAT_EQ(w.fScoreLine, 4.0f) << "a shorter line than the path scores";
  w.fCarPushX = 0.1f;
  car_.stepEvaluation();
  EXPECT_FLOAT_EQ(w.fScoreWall, -6.0f * 0.75f) << "no wall score while the other car pushes";
  // Standing still early in the race costs a point, two past record 400.
  w.fWallPushX = w.fWallPushZ = 0.0f;
  // The test leaves fCarPushX at 0.1, so the penalty for standing still applies even while the
  // other car's push holds back the wall score.
  w.fSpeedRatio = 0.0f;
  car_.fPathIndex = 500.0f;
  const float before = w.fScoreWall;
  car_.stepEvaluation();
  EXPECT_FLOAT_EQ(w.fScoreWall, before - 2.0f);
  // The floor rises while the total is below -1200.
  w.fScoreWall = -1300.0f;
  car_.stepEvaluation();
  EXPECT_EQ(w.fScoreFloor, 1.0f);
}

TEST_F(KelmCarSpeed, TheBattleBoostByZone) {
  CAR_WORK& w = *car_.pWork;
  std::fill(std::begin(w.ucTune), std::end(w.ucTune), uint8_t{7});  // no handicap: j = 36.3
  car_.fCatchUpGain = 1.0f;
  car_.fCatchUpFactor = 1.0f;
  // With j = 36.3 the final stretch gives 2 j = 72.6 when well behind and 2.5 j = 90.75 when
  // close, while a car far behind in mid-race gets only 0.1 j = 3.63.
  struct Case {
    float pathRatio, gap;
    int32_t zone;
    bool catching;
    float pointer;  // less the path index
  } const cases[] = {
      {0.3f, -35.0f, 1, true, 64.0f * 0.8f},              // behind: the boost, at most 64 x 0.8
      {0.3f, -30.0f, 1, true, 64.0f * 0.8f * 0.5f},       // q = 0.5 of the boost
      {0.3f, -500.0f, 1, true, 3.63f},                    // far behind: 0.1 j
      {0.3f, 5.0f, 0, false, -1.0f},                      // ahead: no boost, the pointer kept
      {0.05f, -100.0f, 1, true, 64.0f},                   // a quiet zone, far enough behind
      {0.95f, -60.0f, 1, true, 72.6f},                    // the final stretch
      {0.95f, -10.0f, 2, false, 2.5f * 36.3f},
  };
  for (const Case& c : cases) {
    car_.fPathRatio = c.pathRatio;
    car_.fPathIndex = 3000.0f;
    // One record behind the car, so an untouched pointer shows as -1 and cannot be mistaken for a
    // boost, which places it relative to the path index.
    car_.fPacePointer = 2999.0f;
    w.fScore = 0.0f;
    w.slBattleState = 0;
    car_.stepBoost(c.gap);
    EXPECT_EQ(w.slBattleState, c.zone) << c.pathRatio << " " << c.gap;
    EXPECT_EQ(car_.bCatchingUp, c.catching) << c.pathRatio << " " << c.gap;
    EXPECT_NEAR(car_.fPacePointer - 3000.0f, c.pointer, 1e-3f) << c.pathRatio << " " << c.gap;
  }
  car_.fPathRatio = 0.3f;
  w.fWallPushX = 0.2f;
  car_.stepBoost(-2.0f);
  EXPECT_FLOAT_EQ(car_.fPacePointer, 3000.0f - 20.0f) << "on a wall just behind: held back";
}

TEST_F(KelmCarSpeed, TheFrameWritesTheCarState) {
  CAR_WORK& w = *car_.pWork;
  cCarState state;
  // The car reaches its state through a pointer to a pointer, so this local has to outlive the
  // calls that write.
  cCarState* slot = &state;
  cCarSpec spec{};
  car_.ppCarState = &slot;
  car_.pCarSpec = &spec;
  w.slCarIndex = 2;
  car_.geoOwn.v3Position = {1.0f, 2.0f, 3.0f};
  car_.geoOwn.v3Rotation = {0.1f, 0.5f, -0.2f};
  car_.geoOwn.fSteerAngle = 0.3f;
  w.fAccel = 0.75f;
  // The model's brake and the pedal's differ on purpose, so that the check on the state shows
  // which of them was written.
  w.fBrake = 0.05f;
  w.fBrakeRaw = 0.5f;
  w.fSpeed = 10.0f;
  w.fRpm = 5000.0f;
  w.fScore = 2000.0f;
  car_.yosoku = Yosoku{123.0f, 0.9f, -1.5f, 2.5f, 1, 77, -12.5f};
  // From 1 to 3 is two gears, yet the shift direction expected below is 1: it gives the sign of
  // the change, not its size.
  state.slGear = 1;
  w.slGear = 3;
  car_.writeCarState();
  EXPECT_EQ(state.position.z, 3.0f);
  EXPECT_FLOAT_EQ(state.rotation.y, 0.5f + 3.14159265f) << "the state faces the other way";
  EXPECT_EQ(state.rotation.z, -0.2f);
  EXPECT_EQ(state.steer, 0.3f);
  EXPECT_EQ(state.accel, 0.75f);
  EXPECT_EQ(state.brake, 0.5f) << "the pedal, not the model's brake";
  EXPECT_FLOAT_EQ(state.speed, 36.0f);
  EXPECT_EQ(state.slGear, 3);
  EXPECT_EQ(state.slShiftDir, 1);
  EXPECT_FLOAT_EQ(state.fTacho, 0.9894f * 5000.0f);
  EXPECT_EQ(state.simValue, 2000.0f) << "no session: no handicap";
  EXPECT_EQ(state.simOutput->afValue[0], 123.0f);
  EXPECT_EQ(state.simOutput->afValue[3], 2.5f);
  EXPECT_EQ(state.simOutput->aulWord[0], 1u);
  EXPECT_EQ(state.simOutput->aulWord[1], 77u);
  // The last float travels as raw bits in an integer word, so it is copied back bytewise; a
  // numeric conversion would not give -12.5.
  float score;
  std::memcpy(&score, &state.simOutput->aulWord[2], sizeof score);
  EXPECT_EQ(score, -12.5f);

  w.slGear = 0;  // neutral shows first
  // This flag scales the tachometer by a further 0.89: 5000 rpm shows as 4947 without it and about
  // 4403 with it.
  spec.CarFlags = 1u << 20;
  car_.writeCarState();
  EXPECT_EQ(state.slGear, 1);
  EXPECT_EQ(state.slShiftDir, -1);
  EXPECT_FLOAT_EQ(state.fTacho, 0.9894f * 5000.0f * 0.89f);
  car_.writeCarState();
  EXPECT_EQ(state.slShiftDir, 0);

  // A store battle takes 220 points per win, up to six wins: 3 wins cost 660 and 25 cost 1320. A
  // negative count costs nothing, and neither do wins in a net battle.
  struct Case {
    uint32_t mode;
    int32_t wins;
    float handicap;
  } const cases[] = {{cGameSession::kSESSION_MODE_STORE_BATTLE, 0, 0.0f},
                     {cGameSession::kSESSION_MODE_STORE_BATTLE, 3, 660.0f},
                     {cGameSession::kSESSION_MODE_STORE_BATTLE, 25, 1320.0f},
                     {cGameSession::kSESSION_MODE_STORE_BATTLE, -4, 0.0f},
                     {cGameSession::kSESSION_MODE_NET_BATTLE, 3, 0.0f}};
  for (const Case& c : cases) {
    // battleScore is not handed a session; having one alive is enough for it to be found, and it
    // goes again at the end of the case.
    cGameSession session;
    session.ulModeWord = c.mode;
    session.slStoreWinCount = c.wins;
    EXPECT_FLOAT_EQ(car_.battleScore(), 2000.0f - c.handicap) << c.mode << " " << c.wins;
  }
}

TEST_F(KelmCarSpeed, ALiftAtHighRevsMisfiresOrBlowsOff) {
  CAR_WORK& w = *car_.pWork;
  cCarState state;
  cCarState* slot = &state;
  car_.ppCarState = &slot;
  // A lift is full throttle in one frame and none in the next. stepExhaust alone does not carry
  // the pedal over, so the lambda clears fAccelPrev afterwards, or the following step would look
  // like another lift.
  auto lift = [&](float rpm) {
    w.fWheelRpm = rpm;
    w.fAccelPrev = 1.0f;
    w.fAccel = 0.0f;
    car_.stepExhaust();
    w.fAccelPrev = 0.0f;  // the frame after
  };
  // The misfiring car: flame and pop on the lift, a pop again at 20 and 1 on an odd 3 x speed.
  w.slCarIndex = 23;
  w.ucTune[4] = 7;
  w.fSpeed = 1.0f;  // 3: odd
  lift(6000.0f);
  // Bit 0x20 is the flame and 0x40 the pop; the frames after the lift may repeat the pop but not
  // the flame.
  EXPECT_EQ(state.flags & 0x60u, 0x60u);
  EXPECT_EQ(w.bMisfire, 1);
  EXPECT_EQ(w.slMisfireTimer, 29);
  std::vector<int> pops;
  for (int frame = 0; frame < 40; ++frame) {
    car_.stepExhaust();
    if ((state.flags & 0x40u) != 0) pops.push_back(frame);
    EXPECT_EQ(state.flags & 0x20u, 0u);
  }
  // The lift leaves the timer at 29, so loop frame f begins with it at 29 - f: 20 at frame 9 and 1
  // at frame 28.
  EXPECT_EQ(pops, (std::vector<int>{9, 28}));
  lift(4000.0f);
  EXPECT_EQ(w.bMisfire, 0) << "not above 5000 rpm";
  w.ucTune[4] = 6;
  lift(6000.0f);
  EXPECT_EQ(w.bMisfire, 0) << "only with the full electrical tune";

  // A turbo car with a custom muffler blows off.
  w.slCarIndex = 3;
  w.ucTune[3] = 3;
  w.ucTurbo = 1;
  w.bMuffler = 1;
  lift(6000.0f);
  EXPECT_EQ(state.flags & 0x2u, 0x2u);
  EXPECT_EQ(w.bBlowOff, 1);
  // The blow-off lasts one frame: the next step clears both the flag and the state's bit.
  car_.stepExhaust();
  EXPECT_EQ(state.flags & 0x2u, 0u);
  EXPECT_EQ(w.bBlowOff, 0);
  w.bMuffler = 0;
  lift(6000.0f);
  EXPECT_EQ(w.bBlowOff, 0) << "not without the muffler";
}

TEST_F(KelmCarSpeed, TrackingAtThePathsEndsStaysInsideIt) {
  CAR_WORK& w = *car_.pWork;
  // The second position lies 50 units beyond the last record at z = -59998. The search starts 49
  // records short of the end and has to stop at record 29999 instead of reading past the array.
  struct Case {
    float from;
    _sSerial::_sVector3d pos;
    float want;
  } const cases[] = {
      {0.0f, {0.5f, 0.0f, 3.0f}, 0.0f},  // behind the start: record 0, the offset from record 0 alone
      {29950.0f, {0.0f, 0.0f, -2.0f * 29999 - 50.0f}, 29999.0f},
  };
  for (const Case& c : cases) {
    car_.fPathIndex = c.from;
    w.v3Pos = c.pos;
    car_.stepPathTracking();
    EXPECT_EQ(car_.fPathIndex, c.want);
    EXPECT_EQ(car_.yosoku.fPathIndex, c.want);
  }
  car_.fPathIndex = 0.0f;
  w.v3Pos = {0.5f, 0.0f, 3.0f};
  car_.stepPathTracking();
  EXPECT_FLOAT_EQ(car_.yosoku.fOffsetX, 0.5f);
  EXPECT_FLOAT_EQ(car_.yosoku.fOffsetZ, 3.0f);
  // Level with record 5 at z = -10 but 20 units to the side, so only the sideways offset reaches
  // its limit.
  w.v3Pos = {20.0f, 0.0f, -10.0f};
  car_.fPathIndex = 5.0f;
  car_.stepPathTracking();
  EXPECT_EQ(car_.yosoku.fOffsetX, 7.0f) << "within 7";
}

}  // namespace
