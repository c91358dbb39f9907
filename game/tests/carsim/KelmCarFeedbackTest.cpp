// The player car's pull on a recording wheel: the torque cap by option and strength (an index
// past the table holds the last cap), centring at a standstill against damping only, the
// softer spring on a wet course, no repeated torque, 0 sent as a positive-direction 0, the
// front-corner wall bumps only under a small lock, vibrations by the last rule that applies,
// the servo once settled, and a board fault that stops every command. The race conditions
// with the wheel's start settings and the scores handed to the race, and the battle boost
// fed from the race's gap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/AppSound.h"
#include "game/carsim/KelmCar.h"
#include "game/input/Feedback.h"
#include "game/util/System.h"

namespace {

// Writes each command as text in call order, so a test can compare a whole frame's output, order
// included, with one list. The direction is logged as its enum number, which is why the expected
// strings hold 1 and -1.
class RecordingFeedback : public cFeedback {
public:
  void servoOn() override { log.push_back("servoOn"); }
  void addTorque(TQ_DIR dir, int amount) override {
    log.push_back("addTorque " + std::to_string(dir) + " " + std::to_string(amount));
  }
  void setViscosity(int a, int b) override {
    log.push_back("setViscosity " + std::to_string(a) + " " + std::to_string(b));
  }
  void addVibration(int a, int r) override {
    log.push_back("addVibration " + std::to_string(a) + " " + std::to_string(r));
  }
  void SetRequest_(unsigned long request) override { log.push_back("SetRequest_ " + std::to_string(request)); }
  int32_t GetRecv_() override { return recv; }

  std::vector<std::string> log;
  // What the board reports back. 0 is the quiet state; the fault test sets 1.
  int32_t recv = 0;
};

class KelmCarFeedback : public ::testing::Test {
protected:
  // The pointers must be in place before the first step, since the car reaches the wheel and the
  // settings through them. Frame 21 with racing on is the plain running state, so a test changes
  // only what it is about. Strength 10 with option 10 gives the highest cap, 72, which leaves the
  // small torques below untouched.
  void SetUp() override {
    cFeedback::pInstance = &wheel_;
    system_.scForceFeedbackStrength = 10;
    cSystem::_pInstance = &system_;
    session_.aucPlayerOptions[0] = 0x2A;  // volume 2, steering force 10
    car_.bFFEnabled = true;
    car_.slFrame = 21;
    car_.bRacing = true;
  }
  // The pointers lead to fixture members, so they are cleared before those members go.
  void TearDown() override {
    cFeedback::pInstance = nullptr;
    cSystem::_pInstance = nullptr;
  }
  // Runs one step and returns only what that step sent. Clearing first also drops anything an
  // earlier changeCondition logged.
  std::vector<std::string> frame() {
    wheel_.log.clear();
    car_.stepForceFeedback();
    return wheel_.log;
  }
  using Log = std::vector<std::string>;

  RecordingFeedback wheel_;
  cSystem system_;
  cGameSession session_;
  // Declared last, so the car is built after the wheel, settings and session and destroyed before
  // them.
  cKelmCar car_{kCAR_DRIVE_MODE_PLAYER, nullptr};
};

// The rows fit index = option + strength - 4, held to 0..10, with the option cut to its low four
// bits and then to 10. For {7, 3} that is index 6, cap 50; for {3, 40} the strength counts as 10,
// giving index 9, cap 65; {0, 0} gives -4, held at index 0, cap 5.
TEST(KelmCarKickBack, TheCapByOptionAndStrengthHoldsTheLastBeyondTheTable) {
  struct Case {
    int32_t option, strength, cap;
  } const cases[] = {
      {0, 0, 5},
      {4, 0, 5},
      {5, 0, 10},
      {7, 3, 50},
      {6, 8, 72} /* index 10 */,
      {10, 10, 72} /* index 16: past the 11 entries */,
      {0x1F, 10, 72} /* low bits 15, at most 10 */,
      {0x35, 0, 10} /* only the low four bits */,
      {3, -5, 5},
      {3, 40, 65} /* strength at most 10 */,
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cKelmCar::kickBackCap(c.option, c.strength), c.cap) << c.option << " " << c.strength;
  }
  EXPECT_EQ(cKelmCar::KickBackForce[10], 72);
}

TEST_F(KelmCarFeedback, AtAStandstillOneSideCentresAndTheOtherIsOnlyDamped) {
  CAR_WORK& w = *car_.pWork;
  w.fSpeedRatio = 0.0f;
  w.fSteerDelayed = 0.5125f;  // target 0.41: 0.1025 - 0.005 beyond it, x 200 = 19.5
  // An equal previous value makes the steering change 0, so no damping mixes into the spring's
  // torque.
  w.fSteerDelayedPrev = 0.5125f;
  // The fraction is cut, not rounded: 19.5 is sent as 19. A positive slFFTorque goes out as
  // direction -1 with its size, a negative one as direction 1.
  EXPECT_EQ(frame(), (Log{"addTorque -1 19"}));
  EXPECT_EQ(car_.slFFTorque, 19);
  EXPECT_EQ(frame(), Log{}) << "the same torque is not sent again";

  w.fSteerDelayed = -0.5f;
  w.fSteerDelayedPrev = -0.4f;
  // The change is -0.5 - (-0.4) = -0.1, so the torque is -7.5, cut towards zero to -7. The raised
  // gain is needed to see it: at gain 1 the result is -0.075, which becomes 0. No spring term
  // shows on this side, although the wheel is half over.
  car_.fFFTorqueGain = 100.0f;  // damping 0.75 x -0.1 x 100
  EXPECT_EQ(frame(), (Log{"addTorque 1 7"}));
  EXPECT_EQ(car_.slFFTorque, -7);
  car_.fFFTorqueGain = 1.0f;
  EXPECT_EQ(frame(), (Log{"addTorque 1 0"})) << "0 goes the positive way";
  EXPECT_EQ(car_.slFFTorque, 0);
}

TEST_F(KelmCarFeedback, AWetCourseHasTheSofterSpringAndTheCapLimitsIt) {
  CAR_WORK& w = *car_.pWork;
  w.fSpeedRatio = 0.0f;
  // The target is 0.8 of the position, 0.21 here: 0.0525 less the 0.005 dead band leaves 0.0475.
  // Dry, 200 x 0.0475 = 9.5 gives 9; wet, 7.6 gives 7.
  w.fSteerDelayed = w.fSteerDelayedPrev = 0.2625f;  // s = 0.0475
  EXPECT_EQ(frame(), (Log{"addTorque -1 9"}));
  w.bWet = 1;
  EXPECT_EQ(frame(), (Log{"addTorque -1 7"})) << "160 x 0.0475";
  // The spring alone would give 160 x (0.2 - 0.005) = 31.2, just above the cap of 30, so the 30
  // expected below can only come from the cap.
  w.fSteerDelayed = w.fSteerDelayedPrev = 1.0f;
  system_.scForceFeedbackStrength = 0;
  session_.aucPlayerOptions[0] = 7;  // index 3: 30
  EXPECT_EQ(frame(), (Log{"addTorque -1 30"}));
}

TEST_F(KelmCarFeedback, FrontCornerWallsBumpOnlyUnderASmallLock) {
  CAR_WORK& w = *car_.pWork;
  // The ratio and the depth are picked so that the products, 40.25 and 31.5, lie well away from a
  // whole number; float error cannot change the cut result.
  w.fSpeedRatio = 0.5025f;
  w.fWallDepth[0] = 0.21f;
  w.ucWallAttr[0] = 1;
  // Torque 150 x 0.21; the wall's vibration (0.5025 - 0.1) x 100 at rate 8.
  EXPECT_EQ(frame(), (Log{"addTorque -1 31", "addVibration 40 8"}));
  w.ucWallAttr[0] = 0;
  w.ucWallAttr[1] = 2;
  // Slot 1 has the same depth as slot 0 had but pulls the other way.
  w.fWallDepth[1] = 0.21f;
  EXPECT_EQ(frame(), (Log{"addTorque 1 31"}));
  w.fSteer = 0.5f;
  EXPECT_EQ(frame(), (Log{"addTorque 1 0"})) << "at a lock of 0.5 the front walls do not pull";
  w.ucWallAttr[1] = 0;
  w.ucWallAttr[3] = 1;
  // Slot 3 pulls the same way as slot 0 but far more weakly for its depth: the front's factor of
  // 150 would give 75, held at the cap of 72, instead of 25. The lock is still 0.5 from the step
  // above.
  w.fWallDepth[3] = 0.5f;
  EXPECT_EQ(frame(), (Log{"addTorque -1 25"})) << "the rear walls pull up to 0.99";
  car_.bFFEnabled = false;
  EXPECT_EQ(frame(), (Log{"addTorque 1 0"})) << "the switch off: no bump and no vibration";
}

TEST_F(KelmCarFeedback, VibrationByTheLastRuleThatApplies) {
  CAR_WORK& w = *car_.pWork;
  w.fSpeedRatio = 0.5025f;
  w.fSteerDelayed = w.fSteerDelayedPrev = 0.0f;
  car_.slFFTorque = 0;
  w.bRough = 1;
  EXPECT_EQ(frame(), (Log{"addVibration 80 10"}));
  // The earlier flags stay set as each new one is added, so every expectation shows the newer rule
  // replacing the older one, even when its vibration is weaker (8 after 80).
  w.bCarHit = 1;
  EXPECT_EQ(frame(), (Log{"addVibration 8 5"}));
  w.bGutterSound = 1;
  EXPECT_EQ(frame(), (Log{"addVibration 120 30"})) << "175 limited to 120";
  w.bRough = w.bCarHit = w.bGutterSound = 0;
  // With no rule left, the stop is sent once as 0 0; the next frame is silent because nothing
  // changed.
  EXPECT_EQ(frame(), (Log{"addVibration 0 0"}));
  EXPECT_EQ(frame(), Log{});
}

// The frame number is set by hand. Frame 19 switches the servo on and sends a zero vibration,
// frame 20 sends nothing, and a finished car at a standstill has its viscosity set to 0.
TEST_F(KelmCarFeedback, TheServoOnceSettledAndTheWheelLetGoAfterTheGoal) {
  car_.slFrame = 19;
  EXPECT_EQ(frame(), (Log{"servoOn", "addVibration 0 0"}));
  car_.slFrame = 20;
  EXPECT_EQ(frame(), Log{}) << "nothing before frame 21";
  car_.bFinished = true;
  car_.pWork->fSpeedRatio = 0.0f;
  EXPECT_EQ(frame(), (Log{"setViscosity 0 0"}));
}

TEST_F(KelmCarFeedback, ABoardFaultStopsEveryCommand) {
  CAR_WORK& w = *car_.pWork;
  w.fSpeedRatio = 0.5f;
  // The same report is given twice, first outside the race and then in it; only the second may set
  // the flag.
  wheel_.recv = 1;
  car_.bRacing = false;
  car_.stepForceFeedback();
  EXPECT_FALSE(car_.bFFFailed) << "only a report during the race counts";
  car_.bRacing = true;
  car_.stepForceFeedback();
  EXPECT_TRUE(car_.bFFFailed);
  // The report is back to 0, yet the commands stay off: the fault is remembered in bFFFailed and
  // not read anew each frame.
  wheel_.recv = 0;
  w.ucWallAttr[0] = 1;
  w.fWallDepth[0] = 0.31f;
  w.bRough = 1;
  EXPECT_EQ(frame(), Log{});
  // 150 x 0.31 = 46.5, cut to 46. The torque is still worked out and stored; only the sending
  // stops.
  EXPECT_EQ(car_.slFFTorque, 46) << "the model runs on";
  car_.slFrame = 19;
  car_.bFinished = true;
  w.fSpeedRatio = 0.0f;
  EXPECT_EQ(frame(), Log{}) << "no servo, viscosity or vibration either";
  // Without the fault this condition sends setViscosity 12 18 and SetRequest_ 31, as the condition
  // table below expects.
  car_.changeCondition(3);
  EXPECT_TRUE(wheel_.log.empty()) << "nor the start's viscosity";
}

// The application's player calls the car's end makes.
class RecordingAppSound : public iAppSound {
public:
  // Stands for a handle that is set but has nothing behind it: such a slot must be skipped just
  // like a null one.
  bool hasPlayer(caPlayAudio* player) override { return player != nullptr && player != empty; }
  // Only notes the pointer and frees nothing, so made-up handles can be used.
  void destroyPlayer(caPlayAudio* player) override { destroyed.push_back(player); }
  caPlayAudio* empty = nullptr;
  std::vector<caPlayAudio*> destroyed;
};

TEST_F(KelmCarFeedback, TheEndDestroysWhatPlaysOnEverySlot) {
  cApplication app;
  cApplication* saved = cApplication::pInst;
  cApplication::pInst = &app;
  RecordingAppSound sound;
  iAppSound* savedSound = iAppSound::get();
  iAppSound::install(&sound);
  // Twenty handles; slot 4's has no kit player.
  caPlayAudio* handles = reinterpret_cast<caPlayAudio*>(new char[cApplication::kCarSECount]);
  std::vector<caPlayAudio*> want;
  for (int32_t i = 0; i < cApplication::kCarSECount; ++i) {
    // The handles are just distinct addresses one byte apart. The fake compares them and never
    // reads through them.
    app.pCarSE[i] = reinterpret_cast<caPlayAudio*>(reinterpret_cast<char*>(handles) + i);
    if (i != 4) want.push_back(app.pCarSE[i]);
  }
  sound.empty = app.pCarSE[4];
  car_.exit();
  // Compares order as well as content: the slots must be destroyed in ascending order, each once,
  // without slot 4.
  EXPECT_EQ(sound.destroyed, want);
  EXPECT_EQ(car_.pWindVoice, nullptr);
  // The handles are cleared before their bytes are freed, so app holds no dangling pointers when
  // it is destroyed at the end of the test.
  for (caPlayAudio*& h : app.pCarSE) h = nullptr;
  delete[] reinterpret_cast<char*>(handles);
  iAppSound::install(savedSound);
  cApplication::pInst = saved;
}

// Flags that a condition should change start at the opposite value. Condition 4 appears with
// bFinished both off and on to show that it leaves that flag alone; 10 differs from 5 and 6 in not
// setting it; 7, 8 and 0 change nothing.
TEST_F(KelmCarFeedback, TheConditionTable) {
  struct Flags {
    bool inputOff, racing, finished;
  };
  struct Case {
    long condition;
    Flags before, after;
    bool wheel;  // the start's viscosity and request
  } const cases[] = {
      {3, {true, true, true}, {false, false, false}, true},    {4, {true, false, false}, {false, true, false}, false},
      {4, {true, false, true}, {false, true, true}, false},    {5, {false, true, false}, {true, false, true}, false},
      {6, {false, true, false}, {true, false, true}, false},   {9, {true, false, true}, {false, true, true}, false},
      {10, {false, true, false}, {true, false, false}, false}, {7, {false, true, false}, {false, true, false}, false},
      {8, {true, false, true}, {true, false, true}, false},    {0, {true, false, true}, {true, false, true}, false},
  };
  for (const Case& c : cases) {
    car_.bInputOff = c.before.inputOff;
    car_.bRacing = c.before.racing;
    car_.bFinished = c.before.finished;
    // Two different values make the copy visible: only condition 3 may take the current path index
    // as the start's.
    car_.fPathIndex = 77.0f;
    car_.pWork->fStartPathIndex = 5.0f;
    wheel_.log.clear();
    car_.changeCondition(c.condition);
    EXPECT_EQ(car_.bInputOff, c.after.inputOff) << c.condition;
    EXPECT_EQ(car_.bRacing, c.after.racing) << c.condition;
    EXPECT_EQ(car_.bFinished, c.after.finished) << c.condition;
    EXPECT_EQ(wheel_.log, c.wheel ? (Log{"setViscosity 12 18", "SetRequest_ 31"}) : Log{}) << c.condition;
    EXPECT_EQ(car_.pWork->fStartPathIndex, c.condition == 3 ? 77.0f : 5.0f) << c.condition;
  }
}

TEST_F(KelmCarFeedback, TheGoalHandsTheSixScoresToTheRaceInOrder) {
  CAR_WORK& w = *car_.pWork;
  // Six different values, so two scores swapped on the way to the race would show.
  w.fScore = 1.0f;
  w.fScoreLead = 2.0f;
  w.fScoreLine = 3.0f;
  w.fScoreWall = 4.0f;
  w.fScoreSteer = 5.0f;
  w.fScoreDrift = 6.0f;
  car_.changeCondition(5);  // no race: nothing to hand over
  cRace race(0);
  session_.pRace = &race;
  for (long condition : {5L, 6L}) {
    // Both targets are emptied for each condition; otherwise 6 could pass on what 5 had left
    // there.
    std::fill(std::begin(race.afDrivingEvaluation), std::end(race.afDrivingEvaluation), 0.0f);
    race.logger.clear();
    car_.changeCondition(condition);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(race.afDrivingEvaluation[i], static_cast<float>(i + 1)) << condition << " " << i;
      EXPECT_EQ(race.logger.afEvaluation[i], static_cast<float>(i + 1)) << "the race's log, " << condition << " " << i;
    }
  }
  std::fill(std::begin(race.afDrivingEvaluation), std::end(race.afDrivingEvaluation), 0.0f);
  race.logger.clear();
  car_.changeCondition(10);
  EXPECT_EQ(race.afDrivingEvaluation[0], 0.0f) << "a suspension is no goal";
  EXPECT_EQ(race.logger.afEvaluation[0], 0.0f);
  // The race is local to this test while session_ lives on into TearDown, so the pointer must not
  // outlive it.
  session_.pRace = nullptr;
}

TEST_F(KelmCarFeedback, TheBattleBoostTakesTheRacesGapOnlyInABattleWithTheSwitchOn) {
  cRace race(0);
  session_.pRace = &race;
  race.slLocalSlot = 0;
  // Beyond the limit of 1000 on purpose: the local slot's car gets -1000, and the car in the other
  // slot gets the gap with its sign turned, 1500 held to 1000.
  race.fGap = -1500.0f;
  struct Case {
    uint32_t mode;
    bool boost;
    int32_t actor;
    float gap;
  } const cases[] = {
      {4, true, 0, -1000.0f} /* limited */,
      {5, true, 0, -1000.0f},
      {4, true, 1, 1000.0f} /* the other side's view */,
      {4, false, 0, 0.0f},
      {2, true, 0, 0.0f},
      {3, true, 0, 0.0f},
  };
  for (const Case& c : cases) {
    session_.ulModeWord = c.mode;
    race.bBoostEnable = c.boost;
    car_.slActorIndex = c.actor;
    // Reset for each row, since the car is shared and a gap from the row before would spoil the
    // rows that expect 0.
    car_.pWork->fGap = 0.0f;
    car_.execKelmCar();
    EXPECT_EQ(car_.pWork->fGap, c.gap) << c.mode << " " << c.boost << " " << c.actor;
  }
  session_.pRace = nullptr;
}

}  // namespace
