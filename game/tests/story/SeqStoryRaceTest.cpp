// The story race and its result run frame by frame over the race core's fixture: the goal in
// first or second place, the time-up and the give-up (the songs, the recorded battle, the
// end-of-race photo), the aura cue's fade, and the result's points, its START skip and the
// points cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "game/app/Actor.h"
#include "game/app/GameDB.h"
#include "game/app/Rival.h"
#include "game/app/RivalBattleStatus.h"
#include "game/playerdata/Player.h"
#include "game/sequence/SeqCommon.h"
#include "game/story/SeqStoryRace.h"
#include "game/story/SeqStoryResult.h"
#include "game/story/StoryProgress.h"
#include "game/tests/app/RaceFixture.h"
#include "game/tests/fakes/StoryFakes.h"

namespace {

using race_test::RaceFixture;

class StoryRaceRun : public RaceFixture {
protected:
  // The values set here are the base of the expected numbers in the tests below: a win is worth
  // 1000, and the advantage bonus is the time gap times 2.0.
  void SetUp() override {
    RaceFixture::SetUp();
    if (HasFatalFailure()) return;
    session_.initialize();
    world_ = std::make_unique<story_fakes::StoryWorld>();
    rookie_ = &world_->rivals.add(story::kFirstRivalKey, 0);
    rookie_->ulWinBonus = 1000;
    rookie_->fAdvBonusRate = 2.0f;
    // A minute to race; the rival table hands out the record's time table.
    rookie_->slTimeTable[0] = 60;
    // The give-up is allowed by default. The give-up test switches this bit for each of its rows.
    session_.pGameConfig->ucData[2] |= seqStoryRace::kCONFIG_GIVE_UP;
    // The taken flag starts set, so a race that ends without a photo can be seen to clear it.
    session_.flagsWord() |= seqRace::kFLAG_PHOTO_WANTED | seqRace::kFLAG_PHOTO_TAKEN;
  }
  void TearDown() override {
    // The sequences go before the rival world and before the base fixture takes down the session,
    // since they work on both.
    race_.reset();
    result_.reset();
    world_.reset();
    RaceFixture::TearDown();
  }
  cPlayerData& player() { return session_.pPlayer->playerData; }

  // The race on the straight course with the player and a rival of Rookie's record, which the
  // session owns as its opponent (the race's creation replaces the one it had).
  void makeStoryRace(float step = 0.0f) {
    auto* rival = new cRival();
    rival->setRivalData(rookie_, 0);
    // The player comes first and the rival second, which gives them slots 0 and 1. startRace sets
    // programs_[0] and programs_[1] by that order, and finishedRace sets the actors by it too.
    makeRace(cGameSession::kSESSION_MODE_STORY, race_test::straightCourse(), {session_.pPlayer, rival}, step);
    delete session_.pOpponent;
    session_.pOpponent = rival;
  }
  // The story race on the straight course, the player's car and the rival's each moving by
  // their own step per tick once racing.
  void startRace(float playerStep, float rivalStep) {
    // The 0.5 is a placeholder, replaced for both cars by the next two lines. The race must exist
    // before the sequence is created on it.
    makeStoryRace(0.5f);
    programs_[0]->step = playerStep;
    programs_[1]->step = rivalStep;
    race_ = std::make_unique<seqStoryRace>();
    race_->onCreate(nullptr);
  }
  // One frame driven by hand, with no sequence manager. Both clocks move on before the tick, so
  // the sequence sees the new time, and the buttons are released at the end: a press lasts exactly
  // one call.
  void step(uint32_t pressed = 0, uint32_t held = 0) {
    input_.ulTrg = pressed;
    input_.ulSts = held;
    cTimer::_nPauseTime += kFrame;
    systemClock += kFrame;
    race_->onTick(nullptr);
    race_->onUpdate(nullptr);
    race_->onDraw(nullptr);
    input_.ulTrg = input_.ulSts = 0;
  }
  // Gives up silently after n frames, so a caller that depends on the phase has to check it
  // afterwards. If the phase is already reached, no frame is run.
  void runToPhase(int32_t phase, int n = 4000) {
    for (int i = 0; i < n && race_->slPhase != phase; ++i) step();
  }
  bool played(const std::string& song) const {
    return std::find(sound_.music.begin(), sound_.music.end(), song) != sound_.music.end();
  }
  int32_t recorded() { return player().rivalStatus.getBattleResult(story::kFirstRivalKey); }

  std::unique_ptr<story_fakes::StoryWorld> world_;
  cRivalData* rookie_ = nullptr;
  std::unique_ptr<seqStoryRace> race_;
  std::unique_ptr<seqStoryResult> result_;
};

TEST_F(StoryRaceRun, TheGoalAndTheTimeUpSongsRecordsAndPhoto) {
  struct Case {
    const char* name;
    float playerStep, rivalStep;
    bool timeUp;
    int32_t before;
    const char* song;
    int32_t recorded;
    bool photo;
  };
  // The larger step reaches the goal first: 0.8 against 0.4 puts the player in first place, and
  // the swapped values put him second.
  const Case cases[] = {
      {"first at the goal: a win", 0.8f, 0.4f, false, 0, "SONG:WIN_R8", cRivalBattleStatus::kRESULT_WON, true},
      {"second at the goal: a loss, photo still taken", 0.4f, 0.8f, false, 0, "SONG:LOSE_R8", cRivalBattleStatus::kRESULT_LOST,
       true},
      {"second at the goal keeps an earlier win", 0.4f, 0.8f, false, 2, "SONG:LOSE_R8", cRivalBattleStatus::kRESULT_WON, true},
      {"time-up: a loss without photo", 0.4f, 0.8f, true, 0, "SONG:TIME_UP_R8", cRivalBattleStatus::kRESULT_LOST, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A clean status, so a win recorded by one row cannot pass for the earlier win of another.
    // Only the row with 2 in before starts with a win on record.
    player().rivalStatus = cRivalBattleStatus{};
    if (c.before == 2) player().rivalStatus.setBattleResult(story::kFirstRivalKey, true);
    sound_.music.clear();
    // Set again for each row, because a race that ends without a photo clears it.
    session_.flagsWord() |= seqRace::kFLAG_PHOTO_TAKEN;
    startRace(c.playerStep, c.rivalStep);
    runToPhase(seqStoryRace::kPHASE_RACING);
    ASSERT_EQ(race_->slPhase, seqStoryRace::kPHASE_RACING);
    // A negative remaining time brings on the time-up without running the minute down.
    if (c.timeUp) session_.pRace->slTimeLeft = -1;
    runToPhase(seqStoryRace::kPHASE_CLOSING);
    ASSERT_EQ(race_->slPhase, seqStoryRace::kPHASE_CLOSING);
    EXPECT_TRUE(played(c.song));
    EXPECT_FALSE(played(c.timeUp ? "SONG:WIN_R8" : "SONG:TIME_UP_R8"));
    EXPECT_EQ(recorded(), c.recorded);
    EXPECT_EQ(race_->slResult, 0);
    EXPECT_EQ(race_->pSSCaptor != nullptr, c.photo);
    EXPECT_EQ((session_.flagsWord() & seqRace::kFLAG_PHOTO_TAKEN) != 0, c.photo) << "no photo clears the taken flag";
    // The sequence leaves and is destroyed before the race it works on. The next row builds both
    // anew.
    race_->onExit(nullptr);
    race_.reset();
    session_.destroyRace();
  }
}

TEST_F(StoryRaceRun, GiveUpIsRefusedPastNinetyNinePercentInAnExtensionAndWithoutTheSetting) {
  struct Case {
    const char* name;
    bool allowed;  // the configuration's give-up bit
    bool extending;
    bool nearGoal;
    bool gaveUp;
  };
  const Case cases[] = {
      {"given up", true, false, false, true},
      {"setting off", false, false, false, false},
      {"during a time extension", true, true, false, false},
      {"99 % covered", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t& config = session_.pGameConfig->ucData[2];
    // The bit is written both ways because config refers to the session's own byte, which keeps
    // its value from row to row.
    config = c.allowed ? static_cast<uint8_t>(config | seqStoryRace::kCONFIG_GIVE_UP)
                       : static_cast<uint8_t>(config & ~seqStoryRace::kCONFIG_GIVE_UP);
    startRace(0.5f, 0.4f);
    runToPhase(seqStoryRace::kPHASE_RACING);
    for (int i = 0; i < 20; ++i) step();
    ASSERT_EQ(session_.pRace->slState, cRace::kRACE_STATE_RACING);
    // The course fake recomputes the rate each frame, after the sequence has read it.
    cRace& r = *session_.pRace;
    // 0.995 lies past the 99 % limit and 0.5 well below it. The rate goes into the local car's
    // entry, or into entry 0 if there is no local slot.
    r.aProgress[r.slLocalSlot >= 0 ? r.slLocalSlot : 0].fRaceRate = c.nearGoal ? 0.995f : 0.5f;
    session_.pRace->bExtensionCounting = c.extending;
    // START held, VIEW CHANGE pressed in this frame.
    step(cUi::kBTN_VIEW, cUi::kBTN_START);
    // The extension is needed just for the frame of the button press. Switched off again, the race
    // can run on to its normal end.
    session_.pRace->bExtensionCounting = false;
    // Leaves a few frames for the phase to change. A refused give-up uses up all ten and is still
    // racing.
    for (int i = 0; i < 10 && race_->slPhase == seqStoryRace::kPHASE_RACING; ++i) step();
    EXPECT_EQ(race_->slPhase == seqStoryRace::kPHASE_ENDED, c.gaveUp) << "ended as a time-up at once";
    runToPhase(seqStoryRace::kPHASE_CLOSING);
    // The refused rows drive on to the goal, so they close without the time-up song.
    EXPECT_EQ(played("SONG:TIME_UP_R8"), c.gaveUp);
    race_->onExit(nullptr);
    race_.reset();
    session_.destroyRace();
    sound_.music.clear();
  }
}

TEST_F(StoryRaceRun, TheAuraCueFadesOutWithinThirtyTwoStandingTicks) {
  rookie_->ulCarAuraID = 3;
  // 255 is the most a byte can hold, so the cue starts at full volume and has the longest way to
  // fade.
  for (auto& row : app_.ucVolume) {
    for (uint8_t& v : row) v = 255;
  }
  startRace(0.5f, 0.5f);
  step();
  EXPECT_EQ(sound_.count("race_start_aura"), 1);
  EXPECT_GT(race_->slAuraVolume, 0);
  runToPhase(seqStoryRace::kPHASE_STANDING);
  ASSERT_EQ(race_->slPhase, seqStoryRace::kPHASE_STANDING);
  int ticks = 0;
  // Zero still counts as fading and the loop ends below it. The limit of 100 is well above the 32
  // allowed, so a cue that never fades shows up as a failed comparison and not as a hang.
  while (race_->slAuraVolume >= 0 && ticks < 100) {
    step();
    ++ticks;
  }
  EXPECT_LE(ticks, 32);
  EXPECT_EQ(race_->pAuraCue, nullptr);
  race_->onExit(nullptr);
}

// The initialisation hides the player's mirrored car and shows the aura of each car that has
// one; the standing start switches the auras off again.
TEST_F(StoryRaceRun, TheStartHidesThePlayersMirroredCarAndShowsTheAurasUntilTheStanding) {
  rookie_->ulCarAuraID = 3;
  // Only the start class's column is set, so the 200 expected further down can be traced to it.
  for (auto& row : app_.ucVolume) row[seqcommon::kSE_START] = 200;
  startRace(0.5f, 0.5f);
  cRace& r = *session_.pRace;
  cActor* me = r.getLocalActor();
  ASSERT_NE(me, nullptr);
  // There are two cars in slots 0 and 1, so the rival has whichever the player does not.
  cActor* rival = r.getActor(me->slSlot == 0 ? 1 : 0);
  ASSERT_NE(rival, nullptr);
  auto* myModel = dynamic_cast<race_fakes::FakeCarModel*>(me->pCarModel);
  auto* rivalModel = dynamic_cast<race_fakes::FakeCarModel*>(rival->pCarModel);
  ASSERT_NE(myModel, nullptr);
  ASSERT_NE(rivalModel, nullptr);
  // Both mirrored models start shown and both auras off, the opposite of what the initialisation
  // should leave on the player's model and the rival's aura. A value that does not change is then
  // a real result too.
  myModel->mirrored = rivalModel->mirrored = true;
  me->pCurrentCarState->bAura = rival->pCurrentCarState->bAura = false;
  // Called directly, so the initialisation is the first code to see the state prepared above.
  race_->tickInitialize();
  EXPECT_FALSE(myModel->mirrored) << "the player's mirrored model hidden";
  EXPECT_TRUE(rivalModel->mirrored) << "the rival's left alone";
  EXPECT_TRUE(rival->pCurrentCarState->bAura) << "the rival has an aura";
  EXPECT_FALSE(me->pCurrentCarState->bAura) << "the player's class has none";
  // The volume the fade counts down is the start class's mode volume.
  EXPECT_EQ(race_->slAuraVolume, 200);
  EXPECT_EQ(sound_.count("race_start_aura"), 1);
  // Without the race pack's start camera the presentation is over on the next tick.
  ASSERT_EQ(race_->slPhase, seqStoryRace::kPHASE_BEFORE_START);
  runToPhase(seqStoryRace::kPHASE_STANDING);
  ASSERT_EQ(race_->slPhase, seqStoryRace::kPHASE_STANDING);
  EXPECT_FALSE(rival->pCurrentCarState->bAura);
  EXPECT_FALSE(me->pCurrentCarState->bAura);
  race_->onExit(nullptr);
}

// A challenger coming in ends the race without recording it: the banner's 5000 ms instead of
// the time-up's 6000, "rival_found", no time-up song, no photo, and -1 for the story root.
TEST_F(StoryRaceRun, AnIncomingChallengerEndsTheRaceUnrecordedAfterFiveSeconds) {
  for (bool challenger : {true, false}) {
    SCOPED_TRACE(challenger ? "a challenger" : "a plain time-up");
    player().rivalStatus = cRivalBattleStatus{};
    sound_.music.clear();
    // The music list is cleared for each pass, but the cue counts run on, so the cue is judged by
    // its increase.
    const int before = sound_.count("rival_found");
    startRace(0.4f, 0.8f);
    runToPhase(seqStoryRace::kPHASE_RACING);
    ASSERT_EQ(race_->slPhase, seqStoryRace::kPHASE_RACING);
    auto* match = new race_fakes::FakeMatch(nullptr);
    match->progress = challenger ? iMatchInterface::kPROGRESS_INCOMING : 0;
    session_.pMatchInterface = match;
    // Both passes end the race by the same expired clock. The match's progress is the one thing
    // that differs between them.
    session_.pRace->slTimeLeft = -1;
    runToPhase(seqStoryRace::kPHASE_ENDED, 20);
    ASSERT_EQ(race_->slPhase, seqStoryRace::kPHASE_ENDED);
    const uint32_t ended = cTimer::_nPauseTime;
    runToPhase(seqStoryRace::kPHASE_CLOSING);
    ASSERT_EQ(race_->slPhase, seqStoryRace::kPHASE_CLOSING);
    const int32_t took = static_cast<int32_t>(cTimer::_nPauseTime - ended);
    const int32_t wait = challenger ? seqStoryRace::kChallengerMs : seqStoryRace::kOutcomeMs;
    // The phase can be seen to change just at frame ends, so the measured time may be off by a
    // frame either way.
    EXPECT_GE(took, wait - kFrame);
    EXPECT_LE(took, wait + kFrame);
    EXPECT_EQ(race_->slResult, challenger ? -1 : 0);
    EXPECT_EQ(recorded(), challenger ? 0 : cRivalBattleStatus::kRESULT_LOST) << "a challenger records nothing";
    EXPECT_EQ(played("SONG:TIME_UP_R8"), !challenger);
    EXPECT_EQ(sound_.count("rival_found") - before, challenger ? 1 : 0);
    EXPECT_EQ(race_->pSSCaptor, nullptr);
    race_->onExit(nullptr);
    race_.reset();
    // The test made the match and deletes it here, after the sequence is gone. The pointer is
    // cleared so the session does not keep a dead object for the next pass.
    delete session_.pMatchInterface;
    session_.pMatchInterface = nullptr;
    session_.destroyRace();
  }
}

// ---- The result ----

class StoryResultRun : public StoryRaceRun {
protected:
  // The race as the goal left it: the player's place and time gap, then the result sequence.
  void finishedRace(int32_t rank, float gap) {
    // The step of 0 leaves the cars standing. No race is run: the end reason, the gap and the
    // ranks are written by hand.
    makeStoryRace();
    cRace& r = *session_.pRace;
    r.slAbortReason = cRace::kABORT_REASON_GOAL;
    r.fGap = gap;
    cActor* me = r.getActor(0);
    me->slCondition = cActor::kCONDITION_GOAL;
    me->slRank = rank;
    // Ranks count from 0, and the rival takes whichever of the two places the player does not
    // have.
    r.getActor(1)->slRank = rank == 0 ? 1 : 0;
    result_ = std::make_unique<seqStoryResult>();
    result_->onCreate(nullptr);
  }
  // The held buttons come first here, the other way round from step(), where the pressed ones do.
  void resultStep(uint32_t held = 0, uint32_t pressed = 0) {
    input_.ulSts = held;
    input_.ulTrg = pressed;
    cTimer::_nPauseTime += kFrame;
    systemClock += kFrame;
    result_->onTick(nullptr);
    input_.ulTrg = input_.ulSts = 0;
  }
  // No manager is there to carry out a state change, so the request to exit is the furthest the
  // sequence gets, and it counts as the end.
  bool resultOver() const { return result_->bPending && result_->slPendingState == cSequence::kSTATE_EXITING; }
  // Frames until the result is over; the ms it took.
  int32_t runResult(uint32_t held = 0, int n = 2000) {
    const uint32_t start = cTimer::_nPauseTime;
    // The elapsed time is returned even when the limit ran out, so callers check resultOver()
    // before they rely on it.
    for (int i = 0; i < n && !resultOver(); ++i) resultStep(held);
    return static_cast<int32_t>(cTimer::_nPauseTime - start);
  }
};

TEST_F(StoryResultRun, WinPointsByTheWinsBeforeAndTheAdvantageBonus) {
  readSettings(
      "[ PointAssignment ]\nStoryBattlePoint = 100\nStory2ndWinBonus = 50\nStory3rdBonusRate = 1.5\n"
      "StoryAdvantageBonusMax = 300\n");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    int32_t rank;
    int32_t before;
    float gap;
    int32_t win, bonus;
  };
  // Worked through: the first win is 1000 with a bonus of 10 x 2.0 = 20, the second 1000 + 50 =
  // 1050, the third (1000 + 50) x 1.5 = 1575. With the gap of 3e38 the doubled value is beyond the
  // range of a float and must still come out as 300.
  const Case cases[] = {
      {"first win", 0, 0, 10.0f, 1000, 20},
      {"second win: the second-win bonus", 0, 2, 0.0f, 1050, 0},
      {"third win: (win + bonus) x rate", 0, 3, 0.0f, 1575, 0},
      {"second place: no win points", 1, 0, 0.0f, 0, 0},
      {"a negative product gives no bonus", 0, 0, -40.0f, 1000, 0},
      {"a huge product is capped at the maximum", 0, 0, 3e38f, 1000, 300},
      {"a NaN product gives no bonus", 0, 0, static_cast<float>(nan), 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player().drvPoint = 500;
    session_.ucRivalResultBefore = static_cast<uint8_t>(c.before);
    finishedRace(c.rank, c.gap);
    // The points are already worked out after one tick, before the count-up is over. The player's
    // total is checked once the result has ended.
    resultStep();
    EXPECT_EQ(result_->points.battle, 100);
    EXPECT_EQ(result_->points.win, c.win);
    EXPECT_EQ(result_->points.advantageBonus, c.bonus);
    runResult();
    ASSERT_TRUE(resultOver());
    EXPECT_EQ(player().drvPoint, 500 + 100 + c.win + c.bonus);
    result_->onExit(nullptr);
    result_.reset();
    session_.destroyRace();
  }
}

TEST_F(StoryResultRun, StartInTheFirstThreeSecondsSkipsTheCountAndPointsStopAtTheCap) {
  readSettings("[ PointAssignment ]\nStoryBattlePoint = 100\n");
  struct Case {
    const char* name;
    int32_t before;
    bool startHeld;
    int32_t after;
  };
  const Case cases[] = {
      {"counted up", 1000, false, 1000 + 100 + 1000},
      {"START: shown at once", 1000, true, 1000 + 100 + 1000},
      {"the cap", seqStoryResult::kPointsMax - 50, true, seqStoryResult::kPointsMax},
  };
  // The time of the row that counts up, kept as the measure for the START rows. That row has to
  // stay first in the table.
  int32_t counted = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player().drvPoint = c.before;
    // With no earlier result and no gap there are no bonuses, so the gain is the 100 for the
    // battle and the 1000 for the win. From 50 below the cap, that 1100 must stop at the cap.
    session_.ucRivalResultBefore = 0;
    finishedRace(0, 0.0f);
    resultStep();
    // START is held from the second frame on, since the step above ran without it.
    const int32_t took = runResult(c.startHeld ? cUi::kBTN_START : 0u);
    ASSERT_TRUE(resultOver());
    EXPECT_TRUE(result_->bCounted);
    EXPECT_EQ(player().drvPoint, c.after);
    if (!c.startHeld) counted = took;
    if (c.startHeld && counted > 0) {
      EXPECT_LT(took, counted) << "START skips the count-up";
    }
    result_->onExit(nullptr);
    result_.reset();
    session_.destroyRace();
  }
}

}  // namespace
