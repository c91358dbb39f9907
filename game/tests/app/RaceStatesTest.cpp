// The race's frame work on the fake courses: the clock unarmed and armed with its countdown
// cues and start signal, checkpoint crossings with their interpolated times, the goal, the
// time limit with its extensions and warnings, the rank and the gap, the wrong-way warning,
// the headlights and their button, and a scripted two-car race traced frame by frame.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/course/Course.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/CourseDB.h"
#include "game/tests/app/RaceFixture.h"
#include "tools/coursewriter/RoadWriter.h"

namespace race_test {
namespace {

// Course key bits. They are passed to straightCourse() and can be OR-ed together, as the wet night
// in the headlight test does.
constexpr uint32_t kNight = 1u << 20;
constexpr uint32_t kWet = 1u << 24;

// The entries after the time table are set so that a read past it would show.
const char kTimes[] = "[Harrow_Dry_Forward]\nTimeTable = 30,12,10,8\nDiffAdjust = 5,6,7,9\n";

// Adds one shortcut to the fixture. Tests that need a running clock call started(); tests of a
// single rule build the race with makeRace(), write its fields by hand and call just the method
// concerned, so no other frame step disturbs the values. A test that builds several races in a
// loop destroys each one before the next.
class RaceStates : public RaceFixture {
protected:
  // A one-car race of a mode on the straight, armed 4 s before the start and run to the
  // start signal (200 frames of 20 ms).
  cRace& started(cGameSession::SESSION_MODE mode, float step = 0.0f, uint32_t key = 0) {
    // With the default step of 0 the car stands still, so nothing is crossed unless the test sets
    // the progress flags itself.
    cRace& race = makeRace(mode, straightCourse(key), {&player_}, step);
    arm(race, 4000);
    // One frame takes the race out of start-ready. The wait then needs about 200 frames, so the
    // bound of 400 leaves room and still ends the loop if the start signal never comes.
    runWhile(race, cRace::kRACE_STATE_START_READY, 1);
    runWhile(race, cRace::kRACE_STATE_START_WAIT, 400);
    return race;
  }
};

// ---- Clock ------------------------------------------------------------------------------

TEST_F(RaceStates, UnarmedTheRaceTimeStaysFarBelowZeroAndTheStartNeverComes) {
  // There is no arm() here, which is the whole point: the state machine moves on to the wait, but
  // the clock keeps its unarmed offset.
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  race.slState = cRace::kRACE_STATE_START_READY;
  for (int i = 0; i < 500; ++i) frame(race);
  EXPECT_EQ(race.slState, cRace::kRACE_STATE_START_WAIT);
  // 500 frames of 20 ms move the clock by only 10,000 ms, well within the tolerance of 200,000.
  // The next check keeps the time far from the start even if the constant is changed.
  EXPECT_NEAR(race.slRaceTime, -cRace::kClockOffsetUnarmed, 200000);
  EXPECT_LT(race.slRaceTime, -8000000);
  EXPECT_EQ(sound_.count("start_signal_3_2_1"), 0);
  EXPECT_EQ(sound_.count("start_signal_go"), 0);
  // The race is counted at the start signal and not when it is made or waiting, so an unarmed race
  // leaves the count at 0.
  EXPECT_EQ(session_.slRaceCount, 0);
}

TEST_F(RaceStates, ArmedTheCountdownBeepsThreeTimesThenTheStartSignal) {
  readSettings(kTimes);
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_}, 0.5f);
  arm(race, 4000);
  std::vector<int> beeps;
  int go = -1;
  // The signal is due in frame 200. The bound of 210 makes a late or absent one fail on the value
  // of go instead of looping on.
  for (int k = 1; k <= 210 && go < 0; ++k) {
    // The cue list grows over the whole test. Remembering its size before the frame means that
    // only the cues added by this frame are given its race time.
    const size_t before = sound_.cues.size();
    frame(race);
    for (size_t i = before; i < sound_.cues.size(); ++i) {
      if (sound_.cues[i].cue == "start_signal_3_2_1") beeps.push_back(race.slRaceTime);
      if (sound_.cues[i].cue == "start_signal_go") go = k;
    }
    // The first frame already leaves start-ready, and it is here that the first table entry, 30 s,
    // becomes the time left. The clock doesn't run down during the countdown, as the value is set
    // for a race yet to start.
    if (k == 1) {
      EXPECT_EQ(race.slState, cRace::kRACE_STATE_START_WAIT);
      EXPECT_EQ(race.slTimeLeft, 30000);
      EXPECT_EQ(programLog_[0].conditions.back(), cActor::kCONDITION_STANDING);
    }
  }
  // Frame k has the race time 20 k - 4000: the first frame of each of the last three seconds.
  EXPECT_EQ(beeps, (std::vector<int>{-2980, -1980, -980}));
  // 20 x 200 - 4000 = 0, so the signal falls in the frame whose race time is exactly zero, and the
  // state, the condition, the counters and the logger all change in that same frame.
  EXPECT_EQ(go, 200);
  EXPECT_EQ(race.slRaceTime, 0);
  EXPECT_EQ(race.slState, cRace::kRACE_STATE_RACING);
  EXPECT_EQ(programLog_[0].conditions.back(), cActor::kCONDITION_RACING);
  EXPECT_EQ(session_.slRaceCount, 1);
  EXPECT_EQ(player_.car.nRunCount, 1);
  EXPECT_TRUE(race.logger.bRunning);
  // The day song of the course on the music player.
  EXPECT_EQ(sound_.music, (std::vector<std::string>{"song1"}));
  // The lap shot's boundaries count from the car's starting point: checkpoint 1 is at point 20 and
  // the car starts at 9, which leaves 11 points.
  const cLapShot& shot = race.aProgress[0].lapShot;
  EXPECT_EQ(shot.slState, cLapShot::kSTATE_COUNTING);
  EXPECT_EQ(shot.aslBoundary[1], 20 - 9);  // started one point before checkpoint 0 at 10
  // The countdown object shown from 3.25 s before the start.
  FakeVostEffect* countdown = world_.screen("RAC020_start_n_R8");
  ASSERT_NE(countdown, nullptr);
  EXPECT_TRUE(countdown->bVisible);
  // Frame 37 has the race time -3260 and frame 38 has -3240, so 38 is the first frame past -3250.
  // The field holds the running clock at that frame, which is why the sum starts from 100000 and
  // not from a race time.
  EXPECT_EQ(race.slCountdownStart, 100000 + 38 * kFrame);
}

// An explicit index wins over the choice by mode. Without one, story takes the rival's song if the
// second car is a rival, and otherwise song 1 even by night; the other modes with a course song
// choose by day or night. Asking for no music stops the player once, while the ending neither
// plays nor stops anything.
TEST_F(RaceStates, TheMusicAtTheStartSignal) {
  struct Case {
    const char* name;
    cGameSession::SESSION_MODE mode;
    uint32_t key;
    cCharacter* other;  // the second car, or none
    int32_t index;      // the race's music index
    std::vector<std::string> music;
    int stops;
  };
  // The fake rival table gives rival n the race song 40 + n; the course plays 1 by day, 2 by
  // night.
  const auto ta = cGameSession::kSESSION_MODE_TIME_ATTACK;
  const auto story = cGameSession::kSESSION_MODE_STORY;
  const std::vector<Case> cases = {
      {"course by day", ta, 0, nullptr, cRace::kMusicDefault, {"song1"}, 0},
      {"course by night", ta, kNight, nullptr, cRace::kMusicDefault, {"song2"}, 0},
      {"battle by night", cGameSession::kSESSION_MODE_STORE_BATTLE, kNight, &second_, cRace::kMusicDefault, {"song2"}, 0},
      {"the story rival's", story, kNight, &rival_, cRace::kMusicDefault, {"song41"}, 0},
      {"story without a rival", story, kNight, nullptr, cRace::kMusicDefault, {"song1"}, 0},
      {"story against a player id", story, kNight, &second_, cRace::kMusicDefault, {"song1"}, 0},
      {"given", ta, kNight, nullptr, 7, {"song7"}, 0},
      {"none", ta, 0, nullptr, cRace::kMusicNone, {}, 1},
      {"story ending", cGameSession::kSESSION_MODE_ENDING, 0, nullptr, cRace::kMusicDefault, {}, 0},
  };
  app_.ucVolume[1][0] = 150;  // the game volume of the music category
  for (const Case& c : cases) {
    // The recorders belong to the fixture and outlive each race, so they are cleared for every
    // case. The volume starts at -1, a value that shows no volume was set when a case plays
    // nothing.
    sound_.music.clear();
    sound_.musicStops = 0;
    sound_.musicVolume = -1;
    std::vector<cCharacter*> drivers = {&player_};
    if (c.other != nullptr) drivers.push_back(c.other);
    cRace& race = makeRace(c.mode, straightCourse(c.key), drivers);
    // The index has to be in place before the start signal, because that is when the race picks
    // its song.
    race.slBGMIndex = c.index;
    // 100 ms before the start is five frames, enough to pass through the wait quickly; the bound
    // of 20 below is ample.
    arm(race, 100);
    runWhile(race, cRace::kRACE_STATE_START_READY, 1);
    runWhile(race, cRace::kRACE_STATE_START_WAIT, 20);
    ASSERT_EQ(race.slState, cRace::kRACE_STATE_RACING) << c.name;
    EXPECT_EQ(sound_.music, c.music) << c.name;
    EXPECT_EQ(sound_.musicStops, c.stops) << c.name;
    EXPECT_EQ(sound_.musicVolume, c.music.empty() ? -1 : 1000 + 150) << c.name;
    session_.destroyRace();
  }
}

// The mirror is on for exactly one frame: off after the start-ready frame, on after the second,
// off again after the third. The viewport is reset once, when it goes off and not when it comes
// on.
TEST_F(RaceStates, TheBackMirrorWarmsUpForOneFrameOffScreen) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  arm(race, 4000);
  frame(race);  // start-ready
  EXPECT_FALSE(renderer_.isEnableBackMirror());
  frame(race);
  EXPECT_TRUE(renderer_.isEnableBackMirror());
  EXPECT_EQ(renderer_.viewportResets, 0);
  frame(race);
  EXPECT_FALSE(renderer_.isEnableBackMirror());
  EXPECT_EQ(renderer_.viewportResets, 1);
  FakeVostEffect* countdown = world_.screen("RAC020_start_n_R8");
  ASSERT_NE(countdown, nullptr);
  // Three frames have run, yet the countdown object has had 60 steps while still hidden. It is
  // thus stepped ahead of its showing, and not at one step a frame.
  EXPECT_EQ(countdown->steps, 60);
  EXPECT_FALSE(countdown->bVisible);
}

// A replay goes through the same states on the same clock as a live race. Only the sounds are held
// back, so the state check is needed beside the empty cue list to show that the start did come.
TEST_F(RaceStates, ReplaysStartWithoutCues) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_REPLAY, straightCourse(), {&player_});
  EXPECT_FALSE(race.bLivePlay);
  arm(race, 4000);
  runWhile(race, cRace::kRACE_STATE_START_READY, 1);
  runWhile(race, cRace::kRACE_STATE_START_WAIT, 400);
  EXPECT_EQ(race.slState, cRace::kRACE_STATE_RACING);
  EXPECT_TRUE(sound_.cues.empty());
}

TEST_F(RaceStates, RainFadesDuringTheLastFourSecondsInIntegerSteps) {
  app_.ucVolume[1][3] = 200;  // the game volume of the rain category
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(kWet), {&player_});
  // Frame n has the race time 20 n - 5000, so one second passes before the fade begins. Frames 50
  // to 249 carry the 200 fade steps and frame 250 starts the race.
  arm(race, 5000);
  std::vector<float> fades;
  for (int k = 0; k < 260; ++k) {
    const size_t before = sound_.volumes.size();
    frame(race);
    // At most one value is taken from each frame, the last one set, so the number of fades is the
    // number of frames that changed the volume.
    if (sound_.volumes.size() > before) fades.push_back(sound_.volumes.back());
  }
  // front() and back() on an empty vector are undefined, so the test must stop here if no volume
  // was set.
  ASSERT_FALSE(fades.empty());
  // level = 200 - (e + 4000) x 160 / 4000 from e = -4000 to -20, one frame each; the
  // integer division makes the last 200 - 159.
  EXPECT_FLOAT_EQ(fades.front(), 200.0f / 255.0f);
  EXPECT_FLOAT_EQ(fades.back(), 41.0f / 255.0f);
  EXPECT_EQ(fades.size(), 200u);
  EXPECT_EQ(race.slState, cRace::kRACE_STATE_RACING);
}

// ---- Checkpoints and the goal ----------------------------------------------------------

TEST_F(RaceStates, CrossingTimesAreInterpolatedWithinTheFrame) {
  enum Course { kStraight, kLoop, kLoopBackward };
  struct Case {
    const char* name;
    Course course;
    float p, q;
    int32_t prev, now;
    int32_t t;
  };
  // With the checkpoint at X, the time is now - (now - prev) x (q - X) / (q - p), cut to whole
  // milliseconds. For 19.9 to 20.3 that is 1000 - 20 x 0.3 / 0.4 = 985. A car that didn't move
  // would divide by zero and gets the frame's own time. For 20.2 to 20.4 the formula gives 960,
  // before the frame began, so the result is held at 980.
  const std::vector<Case> cases = {
      {"half way", kStraight, 19.5f, 20.5f, 980, 1000, 990},
      {"late in the frame", kStraight, 19.9f, 20.3f, 980, 1000, 985},
      {"truncated", kStraight, 19.7f, 20.4f, 980, 1000, 988},  // 1000 - 20 x 0.4 / 0.7
      {"long frame", kStraight, 19.0f, 21.0f, 0, 1000, 500},
      {"no move", kStraight, 20.0f, 20.0f, 980, 1000, 1000},
      {"clamped", kStraight, 20.2f, 20.4f, 980, 1000, 980},
      {"across the line", kLoop, 39.6f, 0.2f, 980, 1000, 993},  // 0.2 of a 0.6 move
      // Backward the line at point 0 is reached as point 40: 0.25 of a 0.5 move past it.
      {"backward across the line", kLoopBackward, 0.25f, 39.75f, 980, 1000, 990},
  };
  for (const Case& c : cases) {
    // On the loop the path index wraps from 40 to 0, so a plain q - p would be about -39.4 for the
    // forward case. The move has to be taken round the line: 40.2 - 39.6 = 0.6.
    std::unique_ptr<FakeCourse> course = c.course == kStraight ? straightCourse()
                                         : c.course == kLoop   ? loopCourse()
                                                               : loopCourse(2, 1u << 28);
    cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, std::move(course), {&player_});
    race.slState = cRace::kRACE_STATE_RACING;
    cCourseProgress& progress = race.aProgress[0];
    progress.fPrevPathIndex = c.p;
    progress.fPathIndex = c.q;
    // The lap shot's own detection isn't run here. Its flag says that a checkpoint was passed, and
    // checkSection() works out the time from the two path indices and the two race times set
    // around it.
    progress.lapShot.bPassed = true;
    race.slPrevRaceTime = c.prev;
    race.slRaceTime = c.now;
    race.checkSection();
    // This is the first section, so the section time and the crossing time are equal. They differ
    // from the second crossing on, when the section time is counted from the crossing before.
    EXPECT_EQ(race.apSectionTime[0][0], c.t) << c.name;
    EXPECT_EQ(race.aslLastCrossing[0], c.t) << c.name;
    EXPECT_EQ(actors_[0]->slLastCheckpoint, 0) << c.name;
    EXPECT_EQ(screens_.pack.sections.back().time, c.t) << c.name;
    EXPECT_EQ(screens_.pack.sections.back().section, 0) << c.name;
    session_.destroyRace();
  }
  // The cue list is not cleared between the cases, so the total shows one cue for each crossing,
  // the unmoved and the clamped ones included.
  EXPECT_EQ(sound_.count("check_point"), static_cast<int>(cases.size()));
}

// The screen fake is told to answer that a record was set, so this covers only the race's reaction
// to that answer, not how a record is found.
TEST_F(RaceStates, ANewSectionRecordHasItsCue) {
  screens_.pack.newRecord = true;
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  race.aProgress[0].lapShot.bPassed = true;
  race.checkSection();
  EXPECT_EQ(sound_.count("laptime_newrecord"), 1);
  // The last checkpoint before the goal is not the right block's.
  race.aProgress[0].slSection = 2;
  race.aProgress[0].lapShot.bPassed = true;
  race.checkSection();
  EXPECT_EQ(screens_.pack.sections.size(), 1u);
}

// Either car's goal ends a store battle, and the other car is put to the end condition. In story
// only the player's goal does so: a rival that arrives first is marked as finished, but the player
// drives on.
TEST_F(RaceStates, TheGoalEndsTheRaceUnlessItIsTheStoryRivals) {
  struct Case {
    cGameSession::SESSION_MODE mode;
    int slot;
    cRace::RACE_STATE state;
    int32_t otherCondition;
  };
  const std::vector<Case> cases = {
      {cGameSession::kSESSION_MODE_STORE_BATTLE, 0, cRace::kRACE_STATE_GOAL, cActor::kCONDITION_END},
      {cGameSession::kSESSION_MODE_STORE_BATTLE, 1, cRace::kRACE_STATE_GOAL, cActor::kCONDITION_END},
      {cGameSession::kSESSION_MODE_STORY, 0, cRace::kRACE_STATE_GOAL, cActor::kCONDITION_END},
      {cGameSession::kSESSION_MODE_STORY, 1, cRace::kRACE_STATE_RACING, cActor::kCONDITION_RACING},
  };
  for (const Case& c : cases) {
    cRace& race = makeRace(c.mode, straightCourse(), {&player_, &rival_});
    race.slState = cRace::kRACE_STATE_RACING;
    // Both cars must be racing first. A car with a finished condition is left out of the check,
    // and the other car's condition could not be seen to change.
    for (cActor* a : actors_) a->setCondition(cActor::kCONDITION_RACING, 0);
    cCourseProgress& progress = race.aProgress[c.slot];
    // Index 2 is the last of the straight's three sections, the one that ends at point 40. The
    // move from 39.5 to 40.5 puts the goal half way through the frame, at 30010.
    progress.slSection = 2;
    progress.fPrevPathIndex = 39.5f;
    progress.fPathIndex = 40.5f;
    progress.lapShot.bPassed = progress.lapShot.bGoal = true;
    race.slPrevRaceTime = 30000;
    race.slRaceTime = 30020;
    // The logger is started by hand since no start signal was run; without it the check that the
    // goal stops it would pass for nothing.
    race.logger.start();
    race.checkSection();
    EXPECT_EQ(actors_[c.slot]->slCondition, cActor::kCONDITION_GOAL) << c.mode << "/" << c.slot;
    EXPECT_EQ(actors_[1 - c.slot]->slCondition, c.otherCondition) << c.mode << "/" << c.slot;
    EXPECT_EQ(race.slState, c.state) << c.mode << "/" << c.slot;
    if (c.state == cRace::kRACE_STATE_GOAL) {
      EXPECT_EQ(race.slFinishTime, 30010);
      EXPECT_EQ(race.slAbortReason, cRace::kABORT_REASON_GOAL);
      // The after-race steps read how the race ended from the logger.
      EXPECT_FALSE(race.logger.bRunning);
      EXPECT_EQ(race.logger.slAbortReason, cRace::kABORT_REASON_GOAL);
    } else {
      EXPECT_TRUE(race.logger.bRunning);
    }
    // No earlier crossings were recorded for this car, so the whole 30010 ms falls into the last
    // section.
    EXPECT_EQ(race.apSectionTime[c.slot][2], 30010);
    // The goal extends no time.
    EXPECT_FALSE(race.bExtensionCounting);
    session_.destroyRace();
  }
}

TEST_F(RaceStates, AGoalInTheFrameTheTimeRunsOutIsAFinish) {
  readSettings(kTimes);
  cRace& race = started(cGameSession::kSESSION_MODE_TIME_ATTACK);
  ASSERT_EQ(race.slState, cRace::kRACE_STATE_RACING);
  // The next frame takes 20 ms, so a clock run down before the goal check would reach its end and
  // give a time-up. The goal has to be decided first, and the 5 ms must still be there afterwards.
  race.slTimeLeft = 5;  // less than the next frame
  cCourseProgress& progress = race.aProgress[0];
  progress.slSection = 2;
  progress.lapShot.bPassed = progress.lapShot.bGoal = true;
  frame(race);
  EXPECT_EQ(race.slState, cRace::kRACE_STATE_GOAL);
  EXPECT_EQ(race.slAbortReason, cRace::kABORT_REASON_GOAL);
  EXPECT_EQ(race.logger.slAbortReason, cRace::kABORT_REASON_GOAL);
  // The condition is checked after one more frame, by which time the car has taken over the goal.
  // That frame also gives a clock that had not stopped the chance to show itself.
  frame(race);
  EXPECT_EQ(actors_[0]->slCondition, cActor::kCONDITION_GOAL);
  EXPECT_EQ(race.slTimeLeft, 5);  // the clock stopped with the goal
}

// The passed flag is set on a car that has already ended, so only its condition can keep the
// section from advancing. Otherwise the car left behind would go on collecting times after the
// race.
TEST_F(RaceStates, FinishedCarsAreNotCheckedAgain) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_STORE_BATTLE, straightCourse(), {&player_, &second_});
  actors_[1]->setCondition(cActor::kCONDITION_END, 0);
  race.aProgress[1].lapShot.bPassed = true;
  race.checkSection();
  EXPECT_EQ(race.aProgress[1].slSection, 0);
  EXPECT_EQ(race.apSectionTime[1][0], 0);
}

// ---- Time limit -------------------------------------------------------------------------

TEST_F(RaceStates, AnExtensionIsCountedInAtFiftyTimesTheFrameTime) {
  struct Case {
    int32_t frameMs;
    int frames;  // until the 12,000 ms are in
    int cues;    // one on every eighth of them, from the first
  };
  // Each frame adds 50 times its length: 20 ms gives 1000, so 12,000 takes 12 frames. At 7 ms it
  // is 350 a frame, and 34 frames give 11,900, so a 35th adds just the remaining 100. Cues fall on
  // counting frames 1, 9, 17, 25 and 33, which makes five in 35 frames and one in 6.
  const std::vector<Case> cases = {{20, 12, 2}, {16, 15, 2}, {7, 35, 5}, {40, 6, 1}};
  for (const Case& c : cases) {
    readSettings(kTimes);
    cRace& race = started(cGameSession::kSESSION_MODE_TIME_ATTACK);
    // Pretends that the final seconds were already being announced. An extension has to put the
    // warning back to its full count, so that it can sound again from the top when time next runs
    // short.
    race.slWarningSecond = 3;
    // Checkpoint 0 takes entry 1 of the time table, 12 s, because entry 0 is the time at the
    // start.
    race.checkTimeExtension(0, 0);
    EXPECT_TRUE(race.bExtensionCounting);
    EXPECT_EQ(race.slPendingExtension, 12000);
    const int32_t before = race.slTimeLeft;
    const int cuesBefore = sound_.count("time_extend_counter");
    int n = 0;
    while (race.bExtensionCounting && n < 100) {
      frame(race, c.frameMs);
      ++n;
      EXPECT_EQ(race.slWarningSecond, cRace::kWarningSeconds);
    }
    EXPECT_EQ(n, c.frames) << c.frameMs;
    // The race clock goes on running while the extension is counted in, so the gain is 12,000 less
    // the time of the frames it took: 11,760 at 20 ms.
    EXPECT_EQ(race.slTimeLeft, before + 12000 - c.frames * c.frameMs) << c.frameMs;
    EXPECT_EQ(sound_.count("time_extend_counter") - cuesBefore, c.cues) << c.frameMs;
    session_.destroyRace();
  }
}

TEST_F(RaceStates, TheExtensionNoticeShowsForThreeSeconds) {
  readSettings(kTimes);
  cRace& race = started(cGameSession::kSESSION_MODE_TIME_ATTACK);
  FakeVostEffect* notice = world_.screen("RAC030_notice_time_extended_m_R8");
  ASSERT_NE(notice, nullptr);
  race.checkTimeExtension(0, 0);
  EXPECT_TRUE(notice->bVisible);
  // 149 frames are 2980 ms and the notice must still be there; the 150th makes it 3000 and takes
  // it away.
  for (int i = 0; i < 149; ++i) frame(race);
  EXPECT_TRUE(notice->bVisible);
  frame(race);
  EXPECT_FALSE(notice->bVisible);
}

// The checkpoint notice names what was passed with its time: a section of a road, a lap of a
// lap course (its time since the lap began), and the time the crossing adds.
TEST_F(RaceStates, TheCheckpointNoticeNamesTheSectionOrLapPassedWithItsTime) {
  readSettings(kTimes);
  struct Case {
    bool loop;
    int32_t lap, section;  // before the crossing
    float p, q;            // the frame's move across it
    int32_t lastCrossing, lapStart;
    std::string passed, added;
  };
  // The crossing at 990 less the last one at 400 gives the 590 of the second section. On the loop
  // the time is 993, and less a lap start of 500 it is 493. The added time goes by section on a
  // road but by lap on a lap course, so the second lap takes table entry 2, 10 s.
  const std::vector<Case> cases = {
      {false, 0, 0, 19.5f, 20.5f, 0, 0, "SECTION 1  0'00\"990", "TIME +12"},
      {false, 0, 1, 29.5f, 30.5f, 400, 0, "SECTION 2  0'00\"590", "TIME +10"},
      {true, 0, 0, 39.6f, 0.2f, 0, 0, "LAP 1  0'00\"993", "TIME +12"},
      {true, 1, 0, 39.6f, 0.2f, 500, 500, "LAP 2  0'00\"493", "TIME +10"},
  };
  for (const Case& c : cases) {
    // The loop has three laps here so that completing the second is still a checkpoint and not the
    // goal.
    cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, c.loop ? loopCourse(3) : straightCourse(), {&player_});
    FakeVostEffect* notice = world_.screen("RAC030_notice_time_extended_m_R8");
    ASSERT_NE(notice, nullptr);
    race.slState = cRace::kRACE_STATE_RACING;
    cCourseProgress& progress = race.aProgress[0];
    progress.slLap = c.lap;
    progress.slSection = c.section;
    progress.fPrevPathIndex = c.p;
    progress.fPathIndex = c.q;
    progress.lapShot.bPassed = true;
    race.aslLastCrossing[0] = c.lastCrossing;
    race.aslLapStart[0] = c.lapStart;
    race.slPrevRaceTime = 980;
    race.slRaceTime = 1000;
    race.checkSection();
    EXPECT_TRUE(notice->bVisible) << c.passed;
    // The extra parentheses are needed: the preprocessor would take the comma inside the braces as
    // the end of a macro argument.
    EXPECT_EQ((notice->lines[{1, 0}]), c.passed);
    EXPECT_EQ((notice->lines[{1, 1}]), c.added) << c.passed;
    session_.destroyRace();
  }
}

TEST_F(RaceStates, TheLastTenSecondsAreAnnouncedThenTheTimeRunsOut) {
  struct Case {
    cGameSession::SESSION_MODE mode;
    int32_t limit;
  };
  // A time attack ends when the time left reaches 0, after 600 frames. A net battle runs on for
  // two more seconds, to -2000, which makes 700 frames; the announcements still number ten, so
  // none sounds below zero.
  const std::vector<Case> cases = {{cGameSession::kSESSION_MODE_TIME_ATTACK, 0},
                                   {cGameSession::kSESSION_MODE_NET_BATTLE, -2000}};
  for (const Case& c : cases) {
    // A start time of 12 s leaves two quiet seconds before the warnings begin. The car stands
    // still, so no checkpoint extends the time.
    readSettings("[Harrow_Dry_Forward]\nTimeTable = 12,5,5,5\n");
    std::vector<std::string> matchLog;
    // The match writes to the log of this pass through the loop. The session therefore has to let
    // go of the match at the end of the pass, before the log's life is over.
    session_.pMatchInterface = new FakeMatch(&matchLog);
    cRace& race = started(c.mode);
    const int before = sound_.count("time_aleat");
    int n = 0;
    while (race.slState == cRace::kRACE_STATE_RACING && n < 2000) {
      frame(race);
      ++n;
    }
    EXPECT_EQ(n, (12000 - c.limit) / kFrame) << c.mode;
    EXPECT_EQ(race.slState, cRace::kRACE_STATE_END);
    EXPECT_EQ(race.slAbortReason, cRace::kABORT_REASON_TIME_UP);
    EXPECT_EQ(race.slTimeLeft, c.limit);
    EXPECT_EQ(race.slFinishTime, 12000 - c.limit);
    EXPECT_EQ(sound_.count("time_aleat") - before, 10) << c.mode;
    EXPECT_FALSE(race.logger.bRunning);
    // Only a battle aborts its match.
    const bool aborted = !matchLog.empty() && matchLog.back() == "abort";
    EXPECT_EQ(aborted, c.mode == cGameSession::kSESSION_MODE_NET_BATTLE);
    // The end condition is checked one frame later, since the car's program is told of it on the
    // frame after the state changes.
    frame(race);
    EXPECT_EQ(programLog_[0].conditions.back(), cActor::kCONDITION_END);
    session_.destroyRace();
    session_.detachMatchInterface();
  }
}

TEST_F(RaceStates, WhoGetsAnExtension) {
  struct Case {
    cGameSession::SESSION_MODE mode;
    long slot;
    int32_t rank;
    int32_t lastExtended;
    long checkpoint;
    bool extends;
    int32_t lastAfter;
  };
  // In a battle the last extended checkpoint is what shares out the time: the leader gets it and
  // the checkpoint is noted, and the trailing car gets time only for a checkpoint beyond the noted
  // one. Modes without that contest leave the note at -1. In story the player is extended even
  // when second, and the rival not even when first.
  const std::vector<Case> cases = {
      {cGameSession::kSESSION_MODE_TIME_ATTACK, 0, 0, -1, 0, true, -1},
      {cGameSession::kSESSION_MODE_STORY, 0, 1, -1, 0, true, -1},
      {cGameSession::kSESSION_MODE_STORY, 1, 0, -1, 0, false, -1},
      {cGameSession::kSESSION_MODE_STORE_BATTLE, 0, 0, 0, 0, true, 0},   // the leader always
      {cGameSession::kSESSION_MODE_STORE_BATTLE, 1, 1, 0, 0, false, 0},  // trailing, same checkpoint
      {cGameSession::kSESSION_MODE_NET_BATTLE, 1, 1, 0, 1, true, 1},     // trailing, a new one
      {cGameSession::kSESSION_MODE_DEVELOP, 0, 0, -1, 0, false, -1},
      {cGameSession::kSESSION_MODE_REPLAY, 0, 0, -1, 0, false, -1},
  };
  for (const Case& c : cases) {
    cRace& race = makeRace(c.mode, straightCourse(), {&player_, &second_});
    actors_[c.slot]->slRank = c.rank;
    race.slLastExtendedCheckpoint = c.lastExtended;
    // Only the decision is tested: counting begins whenever an extension is granted, whatever its
    // length.
    race.checkTimeExtension(c.slot, c.checkpoint);
    EXPECT_EQ(race.bExtensionCounting, c.extends) << c.mode << "/" << c.slot;
    EXPECT_EQ(race.slLastExtendedCheckpoint, c.lastAfter) << c.mode << "/" << c.slot;
    session_.destroyRace();
  }
}

TEST_F(RaceStates, ExtendTimesFromTheCourseTableOrTheRivals) {
  readSettings(kTimes);
  struct Case {
    const char* name;
    cGameSession::SESSION_MODE mode;
    unsigned long flags;
    int32_t rivalId;  // of the second car, 0 for a one-car race
    long index;
    int32_t ms;
  };
  // The id has its top bit set and doesn't fit a signed 32-bit constant, so the cast is written
  // out to allow it in the braced table.
  const int32_t rival2 = static_cast<int32_t>(0xFF000002u);
  // Index 0 is the starting time and 1 to 3 are the extensions; an index outside the table, on
  // either side, must give 0. The fake rivals' times carry the rival's number, as 20 + 2 s for
  // rival 2, so a wrong record shows in the result. In story, flag 0x10 goes back to the course
  // table even when a rival is present.
  const std::vector<Case> cases = {
      {"start", cGameSession::kSESSION_MODE_TIME_ATTACK, 0, 0, 0, 30000},
      {"third", cGameSession::kSESSION_MODE_TIME_ATTACK, 0, 0, 3, 8000},
      {"beyond the table", cGameSession::kSESSION_MODE_TIME_ATTACK, 0, 0, 4, 0},
      {"far beyond", cGameSession::kSESSION_MODE_TIME_ATTACK, 0, 0, 7, 0},
      {"negative", cGameSession::kSESSION_MODE_TIME_ATTACK, 0, 0, -1, 0},
      {"rival's table", cGameSession::kSESSION_MODE_STORY, 0, rival2, 1, (20 + 2) * 1000},
      {"rival's start", cGameSession::kSESSION_MODE_STORY, 0, rival2, 0, (60 + 2) * 1000},
      {"rival past the count", cGameSession::kSESSION_MODE_STORY, 0, static_cast<int32_t>(0xFF000004u), 0, 0},
      {"no rival id", cGameSession::kSESSION_MODE_STORY, 0, 0x300, 0, 0},
      {"story without rivals' tables", cGameSession::kSESSION_MODE_STORY, 0x10, rival2, 0, 30000},
  };
  for (const Case& c : cases) {
    // The character lives only for this pass, so the race that drives it is destroyed before the
    // pass ends.
    FakeCharacter other(c.rivalId);
    std::vector<cCharacter*> drivers = {&player_};
    if (c.rivalId != 0) drivers.push_back(&other);
    cRace& race = makeRace(c.mode, straightCourse(), drivers, 0.0f, c.flags);
    EXPECT_EQ(race.getExtendTime(c.index), c.ms) << c.name;
    session_.destroyRace();
  }
  // A table that numbers its rivals from 1: the rival id's number finds its record, whatever
  // its place (rival n's place is n - 1), and a number no rival carries has no times.
  rivals_.firstNumber = 1;
  const struct {
    uint32_t id;
    long index;
    int32_t ms;
  } numbered[] = {{0xFF000002u, 1, (20 + 1) * 1000}, {0xFF000604u, 0, (60 + 3) * 1000}, {0xFF000000u, 0, 0}, {0xFF000005u, 0, 0}};
  // Four records numbered from 1 carry the numbers 1 to 4, so 0 and 5 find nothing. 0xFF000604
  // shows that the digits above the lowest byte are not part of the number: it is rival 4 at place
  // 3, hence 60 + 3.
  for (const auto& n : numbered) {
    FakeCharacter other(static_cast<int32_t>(n.id));
    cRace& race = makeRace(cGameSession::kSESSION_MODE_STORY, straightCourse(), {&player_, &other});
    EXPECT_EQ(race.getExtendTime(n.index), n.ms) << std::hex << n.id;
    session_.destroyRace();
  }
  rivals_.firstNumber = 0;
}

TEST_F(RaceStates, ALapCoursePastTheTableExtendsByNothing) {
  readSettings(kTimes);
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, loopCourse(6), {&player_});
  // Checkpoint 4 asks for table entry 5, and the table has four entries. The count still starts,
  // with nothing to add, so the frame code that ends a count has to cope with a pending time of 0.
  race.checkTimeExtension(0, 4);
  EXPECT_TRUE(race.bExtensionCounting);
  EXPECT_EQ(race.slPendingExtension, 0);
}

TEST_F(RaceStates, EventBattleCheckpointsScoreTheLead) {
  readSettings(std::string(kTimes) +
               "[EventModePointTable]\nVSEventCPLeadBonusBase = 100\nVSEventCPLeadBonusRate = 2.5\n"
               "VSEventCPLeadBonusMax = 150\n");
  struct Case {
    float gap;
    int32_t section;
    int32_t score;
    bool shown;  // the score object, for a lead only
  };
  // The score is the base plus the rate times the lead, up to the maximum: 100 + 2.5 x 10 = 125,
  // while a lead of 30 would give 175 and is held at 150. A car behind scores 0. A gap of exactly
  // 0 scores the base but isn't shown, and the last section scores 0 but is shown, so visibility
  // follows the gap and not the score.
  const std::vector<Case> cases = {
      {10.0f, 0, 125, true}, {30.0f, 0, 150, true}, {-1.0f, 0, 0, false},
      {0.0f, 0, 100, false}, {10.0f, 1, 125, true}, {10.0f, 2, 0, true},  // the last before the goal: none
  };
  for (const Case& c : cases) {
    // Flag 0x08 is what makes this net battle score its checkpoints.
    cRace& race = makeRace(cGameSession::kSESSION_MODE_NET_BATTLE, straightCourse(), {&player_, &second_}, 0.0f, 0x08);
    FakeVostEffect* score = world_.screen("RAC_EZ_030_section_socre_m_R8");
    ASSERT_NE(score, nullptr);
    // The gap is written directly, and checkSection() is called without a frame, which would work
    // the gap out again from the trip distances.
    race.fGap = c.gap;
    race.aProgress[0].slSection = c.section;
    race.aProgress[0].lapShot.bPassed = true;
    race.slRaceTime = 5000;
    race.checkSection();
    EXPECT_EQ(race.aslSectionScore[c.section], c.score) << c.gap << "/" << c.section;
    EXPECT_EQ(race.slLastSectionScore, c.score);
    EXPECT_EQ(race.slSectionScoreTotal, c.score);
    EXPECT_EQ(score->bVisible, c.shown) << c.gap << "/" << c.section;
    if (c.shown) {
      EXPECT_EQ(score->text, "\x81\x7B" + std::to_string(c.score) + "pt");
    }
    // The right block gets its scores only when the display is drawn, so this call must come
    // before the block is read.
    race.drawVost2D();
    const iGamePack::sRightBlock& block = screens_.pack.rightBlock;
    EXPECT_EQ(block.aslSectionScore[c.section], c.score);
    EXPECT_EQ(block.abScorePositive[c.section], c.score > 0);
    session_.destroyRace();
  }
}

TEST_F(RaceStates, TheScoreSwitchesAfterTwoSecondsAndGoesHalfASecondLater) {
  readSettings(kTimes);
  cRace& race = makeRace(cGameSession::kSESSION_MODE_NET_BATTLE, straightCourse(), {&player_, &second_}, 0.0f, 0x08);
  FakeVostEffect* score = world_.screen("RAC_EZ_030_section_socre_m_R8");
  ASSERT_NE(score, nullptr);
  race.slState = cRace::kRACE_STATE_RACING;
  // Plenty of time is set by hand, as no start signal has given the race any; the 125 frames below
  // use up 2.5 s.
  race.slTimeLeft = 60000;
  race.fGap = 4.0f;
  race.checkTimeExtension(0, 0);
  ASSERT_TRUE(score->bVisible);
  EXPECT_EQ(score->log.back(), "swap0");
  // 99 frames are 1980 ms, still on the first face; the 100th reaches 2000 and swaps it. Of the 25
  // frames after that, the last completes the 500 ms and hides the object.
  for (int i = 0; i < 99; ++i) frame(race);
  EXPECT_EQ(score->log.back(), "swap0");
  frame(race);
  EXPECT_EQ(score->log.back(), "swap1");
  EXPECT_TRUE(score->bVisible);
  for (int i = 0; i < 24; ++i) frame(race);
  EXPECT_TRUE(score->bVisible);
  frame(race);
  EXPECT_FALSE(score->bVisible);
}

TEST_F(RaceStates, AnIncomingChallengerEndsTheRace) {
  struct Case {
    cGameSession::SESSION_MODE mode;
    unsigned long flags;
    float rate;
    int32_t progress;
    cRace::RACE_STATE state;
    bool leaves, ends;
  };
  const int32_t in = iMatchInterface::kPROGRESS_INCOMING;
  const auto ta = cGameSession::kSESSION_MODE_TIME_ATTACK;
  // Leaving the match and ending the race are decided apart, and each can happen without the
  // other. The flags move the share of the race from which the match is left: with flag 1 it is
  // not yet left at 0.95 but it is at 0.995. After the goal the match is left and the race,
  // already over, keeps its state.
  const std::vector<Case> cases = {
      {ta, 0, 0.5f, in, cRace::kRACE_STATE_RACING, true, true},
      {ta, 2, 0.5f, in, cRace::kRACE_STATE_RACING, false, true},
      {ta, 4, 0.8f, 5, cRace::kRACE_STATE_RACING, true, false},
      {ta, 1, 0.95f, in, cRace::kRACE_STATE_RACING, false, true},
      {ta, 1, 0.995f, in, cRace::kRACE_STATE_RACING, true, true},
      {ta, 0, 0.0f, in, cRace::kRACE_STATE_GOAL, true, false},
      {ta, 0, 0.9f, iMatchInterface::kPROGRESS_IDLE, cRace::kRACE_STATE_RACING, false, false},
      {cGameSession::kSESSION_MODE_STORE_BATTLE, 2, 0.1f, in, cRace::kRACE_STATE_RACING, false, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    cRace& race = makeRace(c.mode, straightCourse(), {&player_}, 0.0f, c.flags);
    auto* match = new FakeMatch(&log);
    match->progress = c.progress;
    session_.pMatchInterface = match;
    race.slState = c.state;
    // An arbitrary time that can be recognised when it turns up as the finish time.
    race.slRaceTime = 4321;
    race.aProgress[0].fRaceRate = c.rate;
    EXPECT_EQ(race.checkIncomingMatch(), c.ends) << c.flags << "/" << c.rate;
    const bool left = std::find(log.begin(), log.end(), "leave") != log.end();
    EXPECT_EQ(left, c.leaves) << c.flags << "/" << c.rate;
    if (c.ends) {
      EXPECT_EQ(race.slState, cRace::kRACE_STATE_END);
      EXPECT_EQ(race.slAbortReason, cRace::kABORT_REASON_INCOMING);
      EXPECT_EQ(race.slFinishTime, 4321);
    } else {
      EXPECT_EQ(race.slState, c.state);
    }
    // Abort is a separate message from leave: it is sent only if a battle is cut short, so a time
    // attack ended by a challenger must not send it.
    const bool aborted = std::find(log.begin(), log.end(), "abort") != log.end();
    EXPECT_EQ(aborted, c.ends && c.mode == cGameSession::kSESSION_MODE_STORE_BATTLE);
    session_.destroyRace();
    session_.detachMatchInterface();
  }
}

// ---- Rank and gap -----------------------------------------------------------------------

TEST_F(RaceStates, RankByShareOfTheRaceWithTiesToTheFirstCar) {
  struct Case {
    float a, b;
    int32_t rank0, rank1;
  };
  const std::vector<Case> cases = {{0.5f, 0.5f, 0, 1}, {0.2f, 0.3f, 1, 0}, {0.31f, 0.3f, 0, 1}, {0.0f, 0.0f, 0, 1}};
  // One race serves all the cases, because checkRank() works both ranks out afresh from the two
  // rates. The order of the cases makes the lead change hands and come back.
  cRace& race = makeRace(cGameSession::kSESSION_MODE_STORE_BATTLE, straightCourse(), {&player_, &second_});
  for (const Case& c : cases) {
    race.aProgress[0].fRaceRate = c.a;
    race.aProgress[1].fRaceRate = c.b;
    race.checkRank();
    EXPECT_EQ(actors_[0]->slRank, c.rank0);
    EXPECT_EQ(actors_[1]->slRank, c.rank1);
  }
}

TEST_F(RaceStates, OneCarLeadsAlone) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  race.aProgress[0].fRaceRate = 0.1f;
  race.checkRank();
  EXPECT_EQ(actors_[0]->slRank, 0);
}

TEST_F(RaceStates, TheGapFollowsTheTripsUntilACarFinishes) {
  // The side has to be chosen before the race is made, since that is when the race takes its local
  // slot.
  session_.slLocalSide = 1;
  cRace& race = makeRace(cGameSession::kSESSION_MODE_STORE_BATTLE, straightCourse(), {&player_, &second_});
  ASSERT_EQ(race.slLocalSlot, 1);
  race.aProgress[0].fTripDistance = 30.0f;
  race.aProgress[1].fTripDistance = 42.0f;
  frame(race);
  EXPECT_FLOAT_EQ(race.fGap, 12.0f);  // the local car's lead
  // It is the other car that finishes here, not the local one. Either finish must freeze the gap,
  // or it would now become 50 - 30 = 20.
  actors_[0]->setCondition(cActor::kCONDITION_GOAL, 0);
  race.aProgress[1].fTripDistance = 50.0f;
  frame(race);
  EXPECT_FLOAT_EQ(race.fGap, 12.0f);
  EXPECT_FLOAT_EQ(screens_.pack.fGap, 12.0f);
}

// ---- Wrong way --------------------------------------------------------------------------

TEST_F(RaceStates, TheWrongWayWarningComesAfter182FramesAtSpeed) {
  struct Case {
    float speed;
    bool shown;
  };
  // The speed limit is inclusive: 0.1 still counts as driving and 0.099 does not. The method is
  // called directly, so each call stands for one frame and the 182nd is the one that shows the
  // warning.
  for (const Case& c : std::vector<Case>{{0.1f, true}, {50.0f, true}, {0.099f, false}}) {
    cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
    race.aProgress[0].lapShot.bReverse = true;
    actors_[0]->carState.speed = c.speed;
    for (int i = 0; i < 181; ++i) race.checkWrongWay();
    EXPECT_FALSE(race.bWrongWayShown);
    race.checkWrongWay();
    EXPECT_EQ(race.bWrongWayShown, c.shown) << c.speed;
    session_.destroyRace();
  }
}

TEST_F(RaceStates, TheWarningGoesNineFramesAfterTurningOrAtOnceWhenSlow) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  cLapShot& shot = race.aProgress[0].lapShot;
  shot.bReverse = true;
  actors_[0]->carState.speed = 30.0f;
  for (int i = 0; i < 182; ++i) race.checkWrongWay();
  ASSERT_TRUE(race.bWrongWayShown);
  shot.bReverse = false;
  // Eight right-way frames are not enough to hide the warning; the ninth does it and puts the
  // counter back to -1, its resting value.
  for (int i = 0; i < 8; ++i) race.checkWrongWay();
  EXPECT_TRUE(race.bWrongWayShown);
  race.checkWrongWay();
  EXPECT_FALSE(race.bWrongWayShown);
  EXPECT_EQ(race.slWrongWayCounter, -1);

  shot.bReverse = true;
  for (int i = 0; i < 182; ++i) race.checkWrongWay();
  ASSERT_TRUE(race.bWrongWayShown);
  // The car is still turned round, so it is the low speed alone that hides the warning, with no
  // nine-frame delay.
  actors_[0]->carState.speed = 0.05f;
  race.checkWrongWay();
  EXPECT_FALSE(race.bWrongWayShown);
}

TEST_F(RaceStates, StoppingWhileTurnedRoundRestartsTheCount) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  race.aProgress[0].lapShot.bReverse = true;
  actors_[0]->carState.speed = 30.0f;
  // 150 frames are close to the limit. If the single stopped frame only paused the count, the
  // warning would come 32 frames later and not after a full 182.
  for (int i = 0; i < 150; ++i) race.checkWrongWay();
  actors_[0]->carState.speed = 0.0f;
  race.checkWrongWay();
  actors_[0]->carState.speed = 30.0f;
  for (int i = 0; i < 181; ++i) race.checkWrongWay();
  EXPECT_FALSE(race.bWrongWayShown);
  race.checkWrongWay();
  EXPECT_TRUE(race.bWrongWayShown);
}

// The warning counts frames in a row: legs of wrong-way driving (frames going the wrong way,
// then frames going the right way, ...) that each stay below the warning's 182 frames never
// bring it, however many there are; a shown warning needs nine right-way frames in a row to go.
TEST_F(RaceStates, TheWrongWayWarningCountsFramesInARow) {
  struct Leg {
    bool reverse;
    int frames;
  };
  struct Case {
    const char* what;
    std::vector<Leg> legs;
    bool shown;  // after the last leg
  };
  // The legs are chosen so that a running total would give the wrong answer: 150 + 40 and 100 +
  // 100 + 100 both exceed 182, and three legs of 8 right-way frames make 24, far above nine. Only
  // a count that starts again whenever the direction changes passes all five.
  const std::vector<Case> cases = {
      {"a turn round and back, then on the right way", {{true, 150}, {false, 60}, {true, 40}, {false, 600}}, false},
      {"short wrong-way legs between right-way ones", {{true, 100}, {false, 5}, {true, 100}, {false, 5}, {true, 100}}, false},
      {"one leg long enough", {{true, 100}, {false, 5}, {true, 182}}, true},
      {"shown, right way for 8 frames at a time between wrong-way ones",
       {{true, 182}, {false, 8}, {true, 1}, {false, 8}, {true, 1}, {false, 8}}, true},
      {"shown, then nine right-way frames in a row", {{true, 182}, {false, 8}, {true, 1}, {false, 9}}, false},
  };
  for (const Case& c : cases) {
    cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
    cLapShot& shot = race.aProgress[0].lapShot;
    actors_[0]->carState.speed = 30.0f;
    for (const Leg& leg : c.legs) {
      shot.bReverse = leg.reverse;
      for (int i = 0; i < leg.frames; ++i) race.checkWrongWay();
    }
    EXPECT_EQ(race.bWrongWayShown, c.shown) << c.what;
    session_.destroyRace();
  }
}

TEST_F(RaceStates, TheMissCueSoundsTwicePer1024Milliseconds) {
  cRace& race = started(cGameSession::kSESSION_MODE_TIME_ATTACK);
  // The speed is set on the driving program here and not on the car state, because whole frames
  // are run and the program supplies the state in each of them.
  programs_[0]->speed = 40.0f;
  race.aProgress[0].lapShot.bReverse = true;
  for (int i = 0; i < 182; ++i) frame(race);
  ASSERT_TRUE(race.bWrongWayShown);
  // From a race time that is a multiple of 1024 on, four periods.
  while (race.slRaceTime % 1024 >= kFrame) frame(race);
  // The start is aligned to a period, so four whole periods hold four times two cues. Begun at any
  // other moment, the 204 frames could catch one cue more or fewer.
  const int before = sound_.count("miss");
  int shownFrames = 0;
  // 4 x 1024 / 20 cuts to 204 frames, 4080 of the 4096 ms. A frame isn't a whole part of a period,
  // so the number of shown frames, 153 in theory, is checked with a tolerance.
  for (int i = 0; i < 4 * 1024 / kFrame; ++i) {
    frame(race);
    shownFrames += screens_.pack.bWrongWay ? 1 : 0;
  }
  EXPECT_EQ(sound_.count("miss") - before, 8);
  // Blinking: shown three quarters of each period.
  EXPECT_NEAR(shownFrames, 3 * 4 * 1024 / 4 / kFrame, 4);
}

// ---- Headlights -------------------------------------------------------------------------

TEST_F(RaceStates, HeadlightsAndShadowsAtTheStartByTimeAndWeather) {
  struct Case {
    uint32_t key;
    bool lights;
    bool shadow, clip, mirrored, shadowIndex;
  };
  // A wet day has lights but clips the shadow instead of drawing it. A wet night behaves just like
  // a dry one, so night takes precedence over rain, and only at night is a shadow map index sent
  // to the model.
  const std::vector<Case> cases = {
      {0, false, true, false, false, false},
      {kNight, true, true, false, true, true},
      {kWet, true, false, true, true, false},
      {kNight | kWet, true, true, false, true, true},
  };
  for (const Case& c : cases) {
    cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(c.key), {&player_});
    // The flag starts as the opposite of what is expected, so the case passes only if the frame
    // really writes it, both when switching on and when switching off.
    actors_[0]->carState.flags = c.lights ? 0u : cCarState::kFLAG_HEADLIGHT;
    race.slState = cRace::kRACE_STATE_START_READY;
    frame(race);
    EXPECT_EQ((actors_[0]->carState.flags & cCarState::kFLAG_HEADLIGHT) != 0, c.lights) << c.key;
    const FakeCarModel* model = world_.models.back();
    EXPECT_EQ(model->drawShadow, c.shadow) << c.key;
    EXPECT_EQ(model->clipShadow, c.clip) << c.key;
    EXPECT_EQ(model->mirrored, c.mirrored) << c.key;
    EXPECT_TRUE(model->combined);
    EXPECT_EQ(model->bias, 127);
    bool index = false;
    // The command may stand anywhere among those sent to the model, so the whole list is searched.
    for (const FakeCarModel::Command& command : model->commands) {
      index = index || command.id == iCarModel::kCOMMAND_ID_SET_SHADOW_MAP_INDEX;
    }
    EXPECT_EQ(index, c.shadowIndex) << c.key;
    session_.destroyRace();
  }
}

TEST_F(RaceStates, TheStartButtonSwitchesLightsOnAndAHoldOfOverASecondOff) {
  struct Step {
    uint32_t trg, sts;  // the button pressed this frame, held
    int32_t ms;         // frame length
    bool lights;
  };
  // The steps run on one race and build on each other. The hold is counted from the frame after
  // the press: 1000 ms is not yet over a second, and the next 20 ms make it 1020 and switch the
  // lights off. The last step passes 2000 ms with the button up, which must not count as a hold.
  const std::vector<Step> steps = {
      {cUi::kBTN_START, cUi::kBTN_START, 20, true},  // already on: a press alone does nothing
      {0, cUi::kBTN_START, 1000, true},              // held 1000 ms
      {0, cUi::kBTN_START, 20, false},               // held 1020 ms
      {0, 0, 20, false},
      {cUi::kBTN_START, cUi::kBTN_START, 20, true},  // a press switches them on
      {0, 0, 2000, true},                            // released: no hold
  };
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(kNight), {&player_});
  race.slState = cRace::kRACE_STATE_START_READY;
  frame(race);
  ASSERT_NE(actors_[0]->carState.flags & cCarState::kFLAG_HEADLIGHT, 0u);
  for (size_t i = 0; i < steps.size(); ++i) {
    input_.ulTrg = steps[i].trg;
    input_.ulSts = steps[i].sts;
    frame(race, steps[i].ms);
    EXPECT_EQ((actors_[0]->carState.flags & cCarState::kFLAG_HEADLIGHT) != 0, steps[i].lights) << i;
  }
}

TEST_F(RaceStates, ByDayInTheDryTheButtonDoesNothing) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  race.slState = cRace::kRACE_STATE_START_READY;
  frame(race);
  // Pressed and held together, the input that switches the lights on at night in the steps above.
  input_.ulTrg = input_.ulSts = cUi::kBTN_START;
  frame(race);
  EXPECT_EQ(actors_[0]->carState.flags & cCarState::kFLAG_HEADLIGHT, 0u);
}

// ---- Display values ---------------------------------------------------------------------

TEST_F(RaceStates, TheMeterShowsSpeedGearAndGearMode) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  player_.car.setMissionType(1);
  actors_[0]->carState.speed = 123.7f;
  actors_[0]->carState.slGear = 3;
  actors_[0]->carState.fTacho = 5500.0f;
  race.tickVost2D();
  // A reference, so the checks after the second tick read the new values without fetching the
  // block again.
  const iGamePack::sMeterBlock& meter = screens_.pack.meter;
  EXPECT_TRUE(meter.bGearMode);
  EXPECT_EQ(meter.slSpeed, 123);
  EXPECT_EQ(meter.slGear, 3);
  EXPECT_EQ(meter.fTacho, 5500.0f);
  EXPECT_EQ(meter.aucRestart[0], 1);
  EXPECT_EQ(meter.aucRestart[1], 1);
  // Converting a NaN to an integer is undefined, so the meter has to catch it and show 0. The
  // ordinary speed before it is cut and not rounded: 123.7 shows as 123.
  actors_[0]->carState.speed = std::nanf("");
  race.tickVost2D();
  EXPECT_EQ(meter.slSpeed, 0);
}

// ---- A scripted race ----------------------------------------------------------------------

// Two cars on the straight in an in-store battle: car 0 at 0.75 m a frame, car 1 at 0.5 m.
// The trace lists what changed, frame by frame. The straight is the fake course, or the
// course itself (cCourse) built from a course record whose centre path is the same straight.
class RaceBattle : public RaceStates {
protected:
  // Takes the course to run on; with null the race's own creator makes it. Both callers share one
  // expected trace, so they also check that the two courses behave alike.
  void traceBattle(std::unique_ptr<FakeCourse> course) {
    readSettings(kTimes);
    cRace& race = makeRace(cGameSession::kSESSION_MODE_STORE_BATTLE, std::move(course), {&player_, &second_});
    // The path points are 2 m apart, so 0.75 m a frame is 0.375 of a point and 0.5 m is 0.25.
    programs_[0]->step = 0.75f;
    programs_[0]->speed = 90.0f;
    programs_[1]->step = 0.5f;
    programs_[1]->speed = 60.0f;
    arm(race, 4000);
    std::vector<std::string> trace;
    int state = race.slState;
    // -1 matches no condition, so the first frame always lists both cars. The section times start
    // at 0 like the race's own, and therefore appear only once a crossing sets them.
    int32_t conditions[2] = {-1, -1};
    int32_t sections[2][3] = {{0, 0, 0}, {0, 0, 0}};
    size_t cue = 0;
    // The goal ends the loop after its own frame has been listed, in frame 284; 800 just bounds a
    // race that never finishes.
    for (int k = 1; k <= 800 && race.slState != cRace::kRACE_STATE_GOAL; ++k) {
      frame(race);
      const std::string f = "f" + std::to_string(k) + " ";
      // The assignment inside the call both remembers the new state and gives the number to print.
      if (race.slState != state) trace.push_back(f + "state " + std::to_string(state = race.slState));
      for (int s = 0; s < 2; ++s) {
        if (actors_[s]->slCondition != conditions[s]) {
          conditions[s] = actors_[s]->slCondition;
          trace.push_back(f + "car" + std::to_string(s) + " condition " + std::to_string(conditions[s]));
        }
        for (int c = 0; c < 3; ++c) {
          if (race.apSectionTime[s][c] != sections[s][c]) {
            sections[s][c] = race.apSectionTime[s][c];
            trace.push_back(f + "car" + std::to_string(s) + " section " + std::to_string(c) + " " +
                            std::to_string(sections[s][c]));
          }
        }
      }
      // The cues come last, so the lines of one frame have a fixed order: state, cars, cues. The
      // cursor carries over from frame to frame, and each cue is listed once. Car 1's crossing at
      // f245 brings no cue, as the checkpoint sound belongs to the local car.
      for (; cue < sound_.cues.size(); ++cue) trace.push_back(f + sound_.cues[cue].cue);
    }
    // Car 0 is at point 9 + 0.375 (k - 199) after frame k's update; the crossing of point X
    // is found in the frame after next, timed from the race time of the frame after (one frame
    // behind the car): t = 20 (X - 9) / 0.375. Car 1 moves 0.25 a frame.
    const std::vector<std::string> expected = {
        "f1 state 3",
        "f1 car0 condition 3",
        "f1 car1 condition 3",
        "f51 start_signal_3_2_1",
        "f101 start_signal_3_2_1",
        "f151 start_signal_3_2_1",
        "f200 state 4",
        "f200 car0 condition 4",
        "f200 car1 condition 4",
        "f200 start_signal_go",
        // Car 0 reaches point 20 after frame 229 (9 + 0.375 x 30 = 20.25): 20 x 11 / 0.375.
        "f231 car0 section 0 586",
        "f231 check_point",
        "f231 time_extend_counter",
        "f239 time_extend_counter",
        // Car 1 reaches point 20 after frame 243 exactly: 20 x 11 / 0.25 = 880. Trailing at the
        // checkpoint car 0 had extended, it extends nothing.
        "f245 car1 section 0 880",
        // Point 30 after frame 255 (30.0 exactly): at 20 x 21 / 0.375 = 1120, 534 after the
        // truncated 586.
        "f257 car0 section 1 534",
        "f257 check_point",
        "f257 time_extend_counter",
        "f265 time_extend_counter",
        // The goal at point 40 after frame 282 (40.125): 20 x 31 / 0.375 = 1653.33, less the
        // 1120 of the two sections before.
        "f284 state 5",
        "f284 car0 condition 5",
        "f284 car0 section 2 533",
        "f284 car1 condition 6",
        "f284 check_point",
    };
    EXPECT_EQ(trace, expected);
    // The three section times add up to it exactly, 586 + 534 + 533, because each is the
    // difference of two crossing times that were already cut to whole milliseconds.
    EXPECT_EQ(race.slFinishTime, 1653);
    EXPECT_EQ(race.slAbortReason, cRace::kABORT_REASON_GOAL);
    // The gap of the frame before the goal: the trips of frame 281, 82 frames after the start:
    // 2 x 82 x (0.375 - 0.25) metres.
    EXPECT_FLOAT_EQ(race.fGap, 20.5f);
    EXPECT_EQ(actors_[0]->slRank, 0);
    EXPECT_EQ(race.aProgress[0].slSection, 3);
  }
};

TEST_F(RaceBattle, AScriptedBattleRunsAsTraced) { traceBattle(straightCourse()); }

// The same battle on a cCourse made from a private course table: its first course a straight
// of 60 points along +z with the checkpoints 10, 20, 30 and 40, over a road collision of its
// own. The race's creator builds the course; the trace is the same.
TEST_F(RaceBattle, TheSameBattleRunsAsTracedOnTheCourseItself) {
  const vantortest::TempDir data("race-course-");
  ASSERT_TRUE(data.made());
  std::vector<coursewriter::PathPoint> line;
  // Points 2 m apart, as on the fake straight; with any other spacing the same steps would cross
  // the checkpoints in other frames.
  for (int i = 0; i < 60; ++i) line.push_back({0.0f, 0.0f, 2.0f * static_cast<float>(i), 0.0f});
  const coursewriter::Bytes path = coursewriter::pointPath(line);
  const std::string centre = data.write("line.path", std::vector<unsigned char>(path.begin(), path.end()));
  coursewriter::RoadMesh mesh;
  // Vertices 0 and 1 lie across the road at z = -10 and 2 and 3 at z = 130. The two triangles
  // below make them a strip 20 m wide that reaches past both ends of the path, which runs from 0
  // to 118.
  for (int i = 0; i < 2; ++i) mesh.vertices.push_back({-10.0f + 20.0f * static_cast<float>(i), 0, -10, 0, 1, 0});
  for (int i = 0; i < 2; ++i) mesh.vertices.push_back({-10.0f + 20.0f * static_cast<float>(i), 0, 130, 0, 1, 0});
  coursewriter::addTriangle(mesh, 0, 1, 3, 1);
  coursewriter::addTriangle(mesh, 0, 3, 2, 1);
  // Neighbours can only be linked once both triangles are in the mesh.
  coursewriter::linkNeighbours(mesh);
  mesh.areas.push_back(coursewriter::flatArea(-5.0f, -100, -100, 400, -100, -100, 400, 0));
  const coursewriter::Bytes road = coursewriter::roadFile(mesh);
  const std::string collision = data.write("road.bin", std::vector<unsigned char>(road.begin(), road.end()));
  const std::string table =
      "[ CourseOrder ]\n1 = Line\n[ Line ]\nCourseType = 1\nCheckpoint0 = 10\n"
      "Checkpoint1 = 20\nCheckpoint2 = 30\nCheckpoint3 = 40\nSongForDay = 1\nCenterPath = " +
      centre + "\nRecordPath = " + centre + "\nCollision = " + collision + "\n";
  // The course database looks for its table at this path relative to the working directory, so the
  // process steps into the temporary directory for the creation alone and goes back at once.
  data.write("data/COURSE/COURSE_DATA.ini", std::vector<unsigned char>(table.begin(), table.end()));
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(data.path().c_str()), 0);
  // Held until the end of the test, so that the database is there when the race looks its course
  // up and while it runs.
  std::unique_ptr<cCourseDB_Dynamic> courses(cCourseDB_Dynamic::create());
  ASSERT_EQ(chdir(here), 0);
  ASSERT_EQ(courses->getCourseCount(), 1);
  // The fixture's races otherwise run on a fake course. With this creator and the null course
  // below, the race builds a cCourse.
  cAppModules::get().race.newCourse = []() -> iRaceCourse* { return new cCourse; };
  traceBattle(nullptr);
  // The trace alone can't tell the two courses apart, as it is meant to be the same, so the type
  // is checked too.
  EXPECT_NE(dynamic_cast<cCourse*>(session_.pRace->pCourse), nullptr) << "the race ran on the course itself";
  // The race is destroyed here, while the course database and the temporary directory still exist,
  // and not left to the fixture, which outlives both.
  session_.destroyRace();
}

}  // namespace
}  // namespace race_test
