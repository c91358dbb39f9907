// The left and right blocks, the meter and the wrong-way notice on the data tree's resources,
// with a race of the race core's fixture behind them.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/kit2d_modules/velm_rotate_soft.h"
#include "game/race_screens/Vost2DLeftBlock.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/Vost2DTacho.h"
#include "game/race_screens/VostWrongWay.h"
#include "game/screens2d/VostPath.h"
#include "game/tests/race_screens/RaceScreensFixture.h"
#include "tools/mkvelostra/RaceScreens.h"

namespace racescreens_test {
namespace {

using race_test::straightCourse;

// ---- Left block ----

class VostLeftBlock : public RaceScreensFixture {
protected:
  // Builds the race before the block that reads it, then initializes and starts the block. The
  // reference stays valid until left_ is reset or this is called again, because a new call
  // replaces the owned block.
  cVost2DLeftBlock& block(cGameSession::SESSION_MODE session, long mode, unsigned long flags = 0) {
    makeRace(session, straightCourse(), {&player_, &second_}, 0.0f, flags);
    left_ = std::make_unique<cVost2DLeftBlock>();
    left_->initialize(mode);
    left_->startLeftBlock();
    return *left_;
  }
  // The block is released before the fixture tears down, so it never outlives the race it was
  // started on.
  void TearDown() override {
    left_.reset();
    RaceScreensFixture::TearDown();
  }
  std::unique_ptr<cVost2DLeftBlock> left_;
};

// Clamping has two ends: 120 is written back to the field as 99, while -3 is checked through the
// counter, which shows 0. The warning colour is written when the warning state changes, not on
// each tick.
TEST_F(VostLeftBlock, RemainingSecondsAreClampedAndTurnToTheWarningColourOnce) {
  cVost2DLeftBlock& b = block(cGameSession::kSESSION_MODE_NET_BATTLE, 5);
  b.slRemainSec = 120;
  b.tick();
  EXPECT_EQ(b.slRemainSec, 99);
  EXPECT_EQ(counter2(b.pEffect, 0), 99);
  b.slRemainSec = -3;
  b.tick();
  EXPECT_EQ(counter2(b.pEffect, 0), 0);
  EXPECT_TRUE(b.bTimeWarning);
  EXPECT_FLOAT_EQ(digitGreen(b.pEffect, 0), 0.25f);
  EXPECT_FLOAT_EQ(digitBlue(b.pEffect, 0), 0.0f);
  // Once: a colour written over it in between stays.
  b.pEffect->setCounterDraw2_Color(0, 1.0f, 0.5f, 0.5f, 1.0f);
  // 9 is still inside the warning range, so the tick finds bTimeWarning already set and leaves the
  // hand-written green of 0.5 alone. A block that rewrote the colour each tick would bring it back
  // to 0.25.
  b.slRemainSec = 9;
  b.tick();
  EXPECT_FLOAT_EQ(digitGreen(b.pEffect, 0), 0.5f);
  // 15 lies outside the warning range. The flag clears and the digits go back to full green and
  // blue, which also overwrites the 0.5 put in by hand.
  b.slRemainSec = 15;
  b.tick();
  EXPECT_FALSE(b.bTimeWarning);
  EXPECT_FLOAT_EQ(digitGreen(b.pEffect, 0), 1.0f);
  EXPECT_FLOAT_EQ(digitBlue(b.pEffect, 0), 1.0f);
}

// Split i is read on counter key 3 + i. The counter takes the time as decimal digits, minutes in
// front of five digits of seconds and milliseconds: 83456 ms is 1 minute and 23456 ms, so 1 *
// 100000 + 23456 = 123456.
TEST_F(VostLeftBlock, OnlyTheFirstSplitIsWrittenUntilTheNextHasATime) {
  cVost2DLeftBlock& b = block(cGameSession::kSESSION_MODE_NET_BATTLE, 5);
  b.slSplitCount = 3;
  b.slSectionTime[0] = 41000;
  b.tick();
  EXPECT_EQ(counter2(b.pEffect, 3), 41000) << "0 minutes, 41 seconds, 000 ms";
  EXPECT_TRUE(b.bSectionSet[0]);
  EXPECT_FALSE(b.bSectionSet[1]);
  EXPECT_TRUE(b.bSlotOpened[0]);
  EXPECT_FALSE(b.bSlotOpened[1]);
  // Giving the second split a time takes two ticks to show. The first tick opens the slot and
  // leaves bSectionSet false, and the value is written by a tick that follows a layer frame.
  b.slSectionTime[1] = 83456;
  b.tick();
  EXPECT_TRUE(b.bSlotOpened[1]);
  // The branch's modules are made when the trunk next runs: the split is written then.
  EXPECT_FALSE(b.bSectionSet[1]);
  layerFrame();
  b.tick();
  EXPECT_TRUE(b.bSectionSet[1]);
  EXPECT_EQ(counter2(b.pEffect, 4), 123456) << "1 minute, 23 seconds, 456 ms";
  EXPECT_FALSE(b.bSlotOpened[2]) << "a later split opens only after a time";
}

// The lap (or section) of how many the car is on, on the block's own text key, in every mode
// that labels its splits; rewritten when the race moves on.
TEST_F(VostLeftBlock, TheLapOfHowManyIsShownAndFollowsTheRace) {
  // A row gives the session, the block's mode and the course kind, then the texts expected on lap
  // 1 and on lap 2 of 3. The same mode 4 appears with both course kinds, so the word must come
  // from bLapCourse and not from the mode.
  struct Case {
    cGameSession::SESSION_MODE session;
    long mode;
    bool lapCourse;
    std::string first, second;
  };
  const std::vector<Case> cases = {
      {cGameSession::kSESSION_MODE_TIME_ATTACK, 4, true, "LAP 1/3", "LAP 2/3"},
      {cGameSession::kSESSION_MODE_TIME_ATTACK, 4, false, "SECTION 1/3", "SECTION 2/3"},
      {cGameSession::kSESSION_MODE_STORE_BATTLE, 6, true, "LAP 1/3", "LAP 2/3"},
      {cGameSession::kSESSION_MODE_STORY, 3, false, "SECTION 1/3", "SECTION 2/3"},
  };
  for (const Case& c : cases) {
    cVost2DLeftBlock& b = block(c.session, c.mode);
    b.bLapCourse = c.lapCourse;
    b.slLap = 1;
    b.slLapCount = 3;
    b.tick();
    EXPECT_EQ(text2(b.pEffect, cVost2DLeftBlock::kLapKey), c.first) << c.mode;
    b.slLap = 2;
    b.tick();
    EXPECT_EQ(text2(b.pEffect, cVost2DLeftBlock::kLapKey), c.second) << c.mode;
    // The loop makes a new race for the next row, so the block has to go first and the race after
    // it. With the order turned round, the block would outlive its race.
    left_.reset();
    session_.destroyRace();
  }
}

TEST_F(VostLeftBlock, TheEventBattleShowsScoresAndItsStreakOnKeySixteen) {
  cVost2DLeftBlock& b = block(cGameSession::kSESSION_MODE_NET_BATTLE, 5, 0x08);
  ASSERT_FALSE(b.bShowSections);
  EXPECT_EQ(b.pEffect->slEffectTrunkNo, 8);
  b.slSplitCount = 3;
  // A score of 0 is a real result and is printed, here as BEHIND since bSectionLead[0] is not set.
  // It is a negative score, as in slot 2, that marks a split without one.
  b.slSectionScore[0] = 0;
  b.slSectionScore[1] = 1500;
  b.bSectionLead[1] = true;
  b.slSectionScore[2] = -1;
  // The streak is cut to four digits, so 12000 is shown as 9999.
  b.slWinStreak = 12000;
  b.tick();
  EXPECT_EQ(textLine(b.pEffect, 4, 0), "$c[FFFFFF99]BEHIND$c");
  EXPECT_EQ(textLine(b.pEffect, 4, 1), "$c[FFFFFF99]0$c");
  EXPECT_EQ(textLine(b.pEffect, 6, 0), "$c[00FF00FF]LEAD$c");
  EXPECT_EQ(textLine(b.pEffect, 6, 1), "$c[00FF00FF]?1,500$c") << "the full-width plus sign";
  EXPECT_FALSE(b.bSlotOpened[2]) << "a negative score ends the loop";
  EXPECT_EQ(counter2(b.pEffect, 16), 9999);
  EXPECT_FALSE(b.bModeLabelSet);
}

// A race time is set, yet the tick leaves the effect uninitialized. Mode 8 therefore has nothing
// to draw on, whatever values the race puts into the block.
TEST_F(VostLeftBlock, AModeOutsideTheRaceModesShowsNoTimes) {
  cVost2DLeftBlock& b = block(cGameSession::kSESSION_MODE_DEVELOP, 8);
  b.slRaceTime = 5000;
  b.tick();
  EXPECT_FALSE(b.pEffect->bInitialized);
}

// ---- Right block ----

class VostRightBlock : public RaceScreensFixture {
protected:
  // Works like the left block's helper, but also moves the clock on and runs one tick, so tests
  // receive a block that has already passed its first update. Expected values in the tests start
  // from that state.
  cVost2DRightBlock& block(cGameSession::SESSION_MODE session, long mode, uint32_t courseKey = 0,
                           unsigned long flags = 0) {
    makeRace(session, straightCourse(courseKey), {&player_, &second_}, 0.0f, flags);
    right_ = std::make_unique<cVost2DRightBlock>();
    right_->initialize(mode);
    right_->startRightBlock();
    cTimer::_nPauseTime += 400;  // past the parameter swap
    right_->tick();
    return *right_;
  }
  void TearDown() override {
    right_.reset();
    RaceScreensFixture::TearDown();
  }
  std::unique_ptr<cVost2DRightBlock> right_;
};

// Both conditions are tested at their edge. The gap must be greater than 4.2, so 4.2 itself is
// refused, while the wait is met at exactly 500 ms: 499 still fails, and one more millisecond lets
// the switch through.
TEST_F(VostRightBlock, TheAheadListNeedsMoreThanTheGapAndHalfASecond) {
  cVost2DRightBlock& b = block(cGameSession::kSESSION_MODE_STORY, 3);
  b.slLastGradeSwap = cTimer::_nPauseTime;
  b.fAdvantage = 4.2f;
  b.swapGrade();
  EXPECT_FALSE(b.bAhead);
  b.fAdvantage = 4.21f;
  cTimer::_nPauseTime += 499;
  b.swapGrade();
  EXPECT_FALSE(b.bAhead) << "499 ms after the last switch";
  cTimer::_nPauseTime += 1;
  b.swapGrade();
  EXPECT_TRUE(b.bAhead);
  // The four overtaking counters are added up, so the check does not depend on which one was
  // raised. A total of 1 also shows that the refused calls before it counted nothing.
  const int32_t overtakes = session_.pRace->logger.aslOverTaken[0] + session_.pRace->logger.aslOverTaken[1] +
                            session_.pRace->logger.aslOverTaken[2] + session_.pRace->logger.aslOverTaken[3];
  EXPECT_EQ(overtakes, 1);
}

// Bit 20 of the course key makes the time of day 1, which the assertion confirms before anything
// relies on it. The rival's lights being off and a positive advantage then complete the conditions
// set here.
TEST_F(VostRightBlock, BlindAttackAtNightTurnsTheCounterRedUntilTheRivalsLightsComeOn) {
  cVost2DRightBlock& b = block(cGameSession::kSESSION_MODE_STORY, 3, 1u << 20);
  ASSERT_EQ(b.slTimeOfDay, 1);
  b.bRivalLight = false;
  b.fAdvantage = 5.0f;
  // The counter colour eases in steps, so one tick would not be enough. Forty ticks bring green
  // within 0.001 of its target of 0.25.
  for (int i = 0; i < 40; ++i) b.tickStory();
  EXPECT_TRUE(b.bBlindAttack);
  EXPECT_TRUE(b.pEffect->getCounterDraw2_SpacialState(0));
  EXPECT_NEAR(b.fColorG, 0.25f, 1e-3f);
  EXPECT_FLOAT_EQ(b.fColorB, 0.0f);
  b.bRivalLight = true;
  // Calling the update alone is enough to leave the blind attack once the lights are on. The
  // colour is not checked here, as it would need further ticks to ease back.
  b.updateBlindAttack();
  EXPECT_FALSE(b.bBlindAttack);
}

TEST_F(VostRightBlock, TheColourEasesTowardItsTargetAndTheAdvantageIsClamped) {
  cVost2DRightBlock& b = block(cGameSession::kSESSION_MODE_NET_BATTLE, 5);
  b.fAdvantage = -1.5f;
  b.setAdvantageAndName();
  // One call covers a fifth of the distance to the target: green goes from 1 to 0.95 and blue from
  // 1 to 0.9. After sixty more calls the rest is about 0.8^60 of the start, far below the
  // tolerance of 1e-4.
  EXPECT_FLOAT_EQ(b.fColorG, 1.0f + (0.75f - 1.0f) * 0.2f);
  EXPECT_FLOAT_EQ(b.fColorB, 1.0f + (0.5f - 1.0f) * 0.2f);
  for (int i = 0; i < 60; ++i) b.setAdvantageAndName();
  EXPECT_NEAR(b.fColorG, 0.75f, 1e-4f);
  EXPECT_NEAR(b.fColorB, 0.5f, 1e-4f);
  EXPECT_EQ(counter2(b.pEffect, 0), -15);
  // The counter shows tenths, so 0.25 becomes 2.5 and is shown as 2. 12345.67 would be 123456
  // tenths and is held at 99999, with the same limit below zero. NAN and INFINITY both give 0, so
  // an infinite advantage does not end up at the upper limit.
  const struct {
    float advantage;
    int32_t shown;
  } cases[] = {{12345.67f, 99999}, {-12345.67f, -99999}, {NAN, 0}, {INFINITY, 0}, {0.25f, 2}};
  for (const auto& c : cases) {
    b.fAdvantage = c.advantage;
    b.setAdvantageAndName();
    EXPECT_EQ(counter2(b.pEffect, 0), c.shown) << c.advantage;
  }
}

TEST_F(VostRightBlock, SectionDifferencesAreSignedTimesAndMissingRecordsShowTheirFace) {
  cVost2DRightBlock& b = block(cGameSession::kSESSION_MODE_TIME_ATTACK, 4);
  b.bTimeTypeLocked = false;
  b.slTimeType = 0;
  // Row 0 is the record compared with while slTimeType is 0, and row 3 is the personal best. For a
  // section of 30000 ms the differences are 30000 - 31234 = -1234 and 30000 - 29000 = 1000, a
  // negative one meaning faster.
  b.slRecordSection[0][0] = 31234;
  b.slRecordSection[3][0] = 29000;
  b.slTotal[0] = 100000;
  // The return value answers to row 3, not to the chosen target: 30000 beats the 31234 of row 0
  // but not the 29000 of row 3, so it is false. 28000 beats both.
  EXPECT_FALSE(b.updateSectionTime(30000, 0)) << "slower than the personal best";
  EXPECT_EQ(b.slDiff[0], -1234);
  b.tickTimeAttack();
  EXPECT_EQ(counter2(b.pEffect, 5), -1234) << "-1 second 234 ms";
  EXPECT_FLOAT_EQ(digitGreen(b.pEffect, 5), 0.0f);
  EXPECT_EQ(counter2(b.pEffect, 6), 1000);
  EXPECT_EQ(counter2(b.pEffect, 1), 140000) << "1:40.000";
  EXPECT_TRUE(b.pEffect->getCounterDraw2_SpacialState(2)) << "record 3 has no total";
  EXPECT_EQ(b.pEffect->getCounterDraw2_SpacialTexture(2), cVost2DRightBlock::kMissingTimeFace);
  EXPECT_TRUE(b.updateSectionTime(28000, 0)) << "beats the personal best";
}

TEST_F(VostRightBlock, ComparisonTargetsCycleAndEventsToggle) {
  cVost2DRightBlock& b = block(cGameSession::kSESSION_MODE_TIME_ATTACK, 4);
  b.bTimeTypeLocked = false;
  b.slTimeType = 0;
  // In the normal time attack, false steps back and true steps forward through three targets,
  // wrapping at the ends: 0 goes back to 2, and 2 goes forward to 0. While the lock is set the
  // call changes nothing.
  b.changeTATimeType(false);
  EXPECT_EQ(b.slTimeType, 2);
  b.changeTATimeType(true);
  EXPECT_EQ(b.slTimeType, 0);
  b.bTimeTypeLocked = true;
  b.changeTATimeType(true);
  EXPECT_EQ(b.slTimeType, 0);
  b.bTimeTypeLocked = false;
  // In an event the choice moves between 0 and 2. It stays at 0 while totals 0 and 1 differ (1000
  // and 2000) and moves once they are equal. Starting from 1, even a step back leads to 2.
  b.bEvent = true;
  b.slTotal[0] = 1000;
  b.slTotal[1] = 2000;
  b.changeTATimeType(true);
  EXPECT_EQ(b.slTimeType, 0) << "different targets without the flag bits";
  b.slTotal[1] = 1000;
  b.changeTATimeType(true);
  EXPECT_EQ(b.slTimeType, 2);
  b.slTimeType = 1;
  b.changeTATimeType(false);
  EXPECT_EQ(b.slTimeType, 2);
}

// The comparison target is named over its total, and the name follows the target: the record
// it is in the normal time attack, the event's target of its number in an event.
TEST_F(VostRightBlock, TheComparisonTargetIsNamedAndTheNameFollowsIt) {
  // The first target comes round again at the end of the list, so a name written once and then
  // kept would fail. In an event the number shown is the target plus one: target 2 reads EVENT
  // TARGET 3.
  struct Case {
    const char* what;
    unsigned long flags;
    std::vector<std::pair<int32_t, std::string>> targets;
  };
  const Case cases[] = {
      {"time attack", 0, {{2, "STORE BEST"}, {0, "NATIONAL BEST"}, {1, "CAR BEST"}, {2, "STORE BEST"}}},
      {"event", 0x08, {{0, "EVENT TARGET 1"}, {2, "EVENT TARGET 3"}, {0, "EVENT TARGET 1"}}},
  };
  for (const Case& c : cases) {
    cVost2DRightBlock& b = block(cGameSession::kSESSION_MODE_TIME_ATTACK, 4, 0, c.flags);
    ASSERT_EQ(b.bEvent, c.flags != 0) << c.what;
    for (const auto& [target, name] : c.targets) {
      // Writing the target directly goes round changeTATimeType, so neither the lock nor the
      // event's own rules keep a listed target from being reached.
      b.slTimeType = target;
      b.tick();
      EXPECT_EQ(text2(b.pEffect, cVost2DRightBlock::kTargetKey), name) << c.what << ", target " << target;
    }
    right_.reset();
    session_.destroyRace();
  }
}

// The block is looked at just as the helper leaves it: index 2, the third target, with the lock
// on. This is why the tests that change the target clear bTimeTypeLocked first.
TEST_F(VostRightBlock, WithoutTheOnlineServiceTheTargetIsLockedOnTheThird) {
  cVost2DRightBlock& b = block(cGameSession::kSESSION_MODE_TIME_ATTACK, 4);
  EXPECT_EQ(b.slTimeType, 2);
  EXPECT_TRUE(b.bTimeTypeLocked);
}

TEST_F(VostRightBlock, InformationPagesTurnEvery180UnpausedFrames) {
  cVost2DRightBlock& b = block(cGameSession::kSESSION_MODE_NET_BATTLE, 5);
  std::snprintf(b.strCarName, sizeof b.strCarName, "CarA");
  std::snprintf(b.strRivalCarName, sizeof b.strRivalCarName, "CarB");
  std::snprintf(b.strRivalTeamName, sizeof b.strRivalTeamName, "TeamB");
  // Clearing the flag and zeroing both clock values makes the next call write page 0 with no time
  // passed, so the count of frames below starts from nothing.
  b.bInfoSet = false;
  cTimer::_bIsPaused = false;
  cTimer::_nPrev = cTimer::_nFrameTime = 0;
  b.setInformation();
  EXPECT_EQ(b.slInfoPage, 0);
  EXPECT_EQ(text2(b.pEffect, 10), "CarA");
  EXPECT_EQ(text2(b.pEffect, 5), "CarB");
  // 100 ms frames: 6 frames of 60 Hz each; 180 frames are passed on the 31st.
  for (int i = 0; i < 30; ++i) {
    // The old frame time has to be saved before the clock moves on, since the elapsed time is the
    // difference of the two. Thirty rounds give exactly 180 frames, which does not turn the page
    // yet; the page turns at 186.
    cTimer::_nPrev = cTimer::_nFrameTime;
    cTimer::_nFrameTime += 100;
    b.setInformation();
  }
  EXPECT_EQ(b.slInfoPage, 0);
  cTimer::_nPrev = cTimer::_nFrameTime;
  cTimer::_nFrameTime += 100;
  b.setInformation();
  EXPECT_EQ(b.slInfoPage, 1);
  EXPECT_EQ(text2(b.pEffect, 5), "TeamB");
  // Paused frames do not count.
  cTimer::_bIsPaused = true;
  // A hundred frames of 100 ms would be 600 frames of 60 Hz, enough for several page turns if
  // paused time were counted.
  for (int i = 0; i < 100; ++i) {
    cTimer::_nPrev = cTimer::_nFrameTime;
    cTimer::_nFrameTime += 100;
    b.setInformation();
  }
  EXPECT_EQ(b.slInfoPage, 1);
}

TEST_F(VostRightBlock, RivalNamesAreConvertedAndTheFaceLoadsOnlyForKnownRivals) {
  cVost2DRightBlock& b = block(cGameSession::kSESSION_MODE_STORY, 3);
  b.setRivalName("Rookie");
  EXPECT_STREQ(b.strRivalName, "Dale Rook");
  b.setRivalName("Someone");
  EXPECT_STREQ(b.strRivalName, "Someone");
  // 30 and -1 lie outside the known rivals on either side and leave the database pointer null.
  // Rival 1 is then loaded through the same call, so the null results are not just a load that
  // never works.
  b.slRivalNo = 30;
  b.initRivalFace();
  EXPECT_EQ(b.pRivalFaceDB, nullptr);
  b.slRivalNo = -1;
  b.initRivalFace();
  EXPECT_EQ(b.pRivalFaceDB, nullptr);
  b.slRivalNo = 1;
  b.initRivalFace();
  EXPECT_NE(b.pRivalFaceDB, nullptr);
  // With both flags cleared, the next story tick has to put the face and its pattern into the
  // effect again. The pattern is read back from the effect itself, so a flag set without a write
  // would not pass.
  b.bFaceDBSet = b.bFacePatternSet = false;
  b.slFacePattern = 2;
  b.tickStory();
  EXPECT_TRUE(b.bFacePatternSet);
  EXPECT_EQ(b.pEffect->getPatternListDraw2(1, 0), 2);
}

// ---- Meter ----

class VostTacho : public RaceScreensFixture {
protected:
  cVost2DTacho& meter() {
    makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
    tacho_ = std::make_unique<cVost2DTacho>();
    tacho_->initialize();
    return *tacho_;
  }
  void TearDown() override {
    tacho_.reset();
    RaceScreensFixture::TearDown();
  }
  std::unique_ptr<cVost2DTacho> tacho_;
};

// The needle jumps to its first target, then moves toward each new one by the whole
// difference when it is under 300, else by 300 a frame; every frame its value reaches the
// needle module of the shown meter.
TEST_F(VostTacho, TheNeedleMovesAtMost300AFrame) {
  struct Case {
    float from, to;
    int frames;
  };
  const Case cases[] = {
      {1000.0f, 7000.0f, 20},  // 6000 at 300 a frame
      {7000.0f, 7299.0f, 1},   // 299: at once
      {7299.0f, 7000.0f, 1},   // -299
      {0.0f, 650.0f, 3},       // 300, 600, then the 50 left
      {9000.0f, 0.0f, 30},
      {5000.0f, 5000.0f, 0},
  };
  cVost2DTacho& t = meter();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    t.fNeedle = -1.0f;  // as before the first frame: the needle jumps
    t.fNeedleTarget = c.from;
    t.tick();
    ASSERT_EQ(t.fNeedle, c.from);
    t.fNeedleTarget = c.to;
    int frames = 0;
    float last = t.fNeedle;
    // The limit of 100 ends the loop if the needle never reaches its target; the longest row needs
    // 9000 / 300 = 30 frames. The comparison is exact because the last step takes the whole
    // remaining difference.
    while (t.fNeedle != c.to && frames < 100) {
      t.tick();
      ++frames;
      EXPECT_LE(std::fabs(t.fNeedle - last), cVost2DTacho::kNeedleStep);
      last = t.fNeedle;
      EXPECT_EQ(needle(t.meterFor(t.bLight)), t.fNeedle) << "frame " << frames;
    }
    EXPECT_EQ(frames, c.frames);
  }
  // A target that is not a number counts as 0: the needle falls at its usual pace.
  t.fNeedle = -1.0f;
  t.fNeedleTarget = 7000.0f;
  // This tick uses up the jump, placing the needle at 7000. The tick with NAN is then an ordinary
  // step toward 0, 7000 - 300 = 6700, instead of a jump straight to it.
  t.tick();
  t.fNeedleTarget = NAN;
  t.tick();
  EXPECT_EQ(t.fNeedle, 6700.0f);
}

// The needle module of the data tree's meter turns its leaf by the value the meter writes,
// linearly from 0 to the scale's end through the dial's sweep, clockwise, in every trunk the
// meter can start (designs 0 to 15, unlit and lit).
TEST_F(VostTacho, TheNeedleModuleTurnsWithTheValueInEveryTrunk) {
  cVost2DTacho& t = meter();
  t.fNeedleTarget = 5000.0f;
  // The tick writes the value and the layer frame lets the needle module turn its leaf by it.
  // Without that frame the rotation read below would not yet follow the new value.
  t.tick();
  layerFrame();
  const auto* turn = t.meterFor(t.bLight)->findAs<_velmRotateSoft>(cVost2DTacho::kNeedleKey);
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(turn->rotation.z, velmDegreesToAngle(-mkvelostra::kRaceDialSweep / 2.0f)) << "half the scale, half the sweep";
  EXPECT_EQ(turn->rotation.x, 0);
  EXPECT_EQ(turn->rotation.y, 0);
  tacho_.reset();
  // The four bits of a car's flags name 16 designs; each starts its trunk and the lit one 8 on.
  const int32_t designs = cVost2DTacho::meterDesign(0xF0u) + 1;
  ASSERT_EQ(designs, 16);
  for (int32_t d = 0; d < designs; ++d) {
    for (const int32_t trunk : {d, d + cVost2DTacho::kLitOffset}) {
      SCOPED_TRACE(trunk);
      cVostEffect e(VOST_GAMEPATH(cVost2DTacho::kResource));
      e.initialize(trunk);
      const cVostBlock b = e.findBlock(cVost2DTacho::kNeedleKey, 2013);
      ASSERT_TRUE(b.holds(36));
      EXPECT_EQ(b.f32(8), 0.0f) << "0 turns nothing";
      // The sweep is stored negative, in agreement with the negative angle expected of the turned
      // leaf above: a growing value turns the needle clockwise.
      EXPECT_EQ(b.f32(20), -mkvelostra::kRaceDialSweep);
      EXPECT_EQ(b.f32(24), 0.0f);
      EXPECT_EQ(b.f32(28), mkvelostra::kRaceDialTop);
      e.destroy();
    }
  }
}

TEST_F(VostTacho, LightsSwitchTheVariantAndRewriteTheReadouts) {
  cVost2DTacho& t = meter();
  ASSERT_FALSE(t.bLight);
  EXPECT_EQ(t.pMeter->slEffectTrunkNo, 0);
  EXPECT_EQ(t.pMeterLit->slEffectTrunkNo, 8);
  // The readouts go to the unlit meter first. After the lights come on, the fields have not
  // changed, yet the lit meter must show the same 2 and 1, so switching variants has to write them
  // again.
  t.slReadout2 = 2;
  t.bIndicator = true;
  t.tick();
  EXPECT_EQ(counter1(t.pMeter, 2), 2);
  EXPECT_EQ(counter1(t.pMeter, 4), 1);
  actors_[0]->pCurrentCarState->flags |= cCarState::kFLAG_HEADLIGHT;
  t.tick();
  EXPECT_TRUE(t.bLight);
  EXPECT_TRUE(hidden(t.pMeter));
  EXPECT_TRUE(shown(t.pMeterLit));
  EXPECT_EQ(counter1(t.pMeterLit, 2), 2);
  EXPECT_EQ(counter1(t.pMeterLit, 4), 1);
}

TEST_F(VostTacho, MeterDesignsComeFromTheCarFlags) {
  // 0x35 holds 3 in bits 4 to 7 and 5 in bits 0 to 3. The plain flags give 3, and the same value
  // with bit 20 added gives 5.
  EXPECT_EQ(cVost2DTacho::meterDesign(0x00000035u), 3);
  EXPECT_EQ(cVost2DTacho::meterDesign(0x00100035u), 5);
  EXPECT_EQ(cVost2DTacho::meterDesign(0u), 0);
}

// ---- Wrong way ----

using VostWrongWay = RaceScreensFixture;

TEST_F(VostWrongWay, ATenFrameRequestShowsThirtyFrames) {
  cVostWrongWay notice;
  notice.initialize();
  EXPECT_FALSE(notice.bVisible);
  // The notice is hidden but goes on updating, because onUpdate is what makes it visible when a
  // request comes.
  EXPECT_TRUE(notice.bUpdating);
  int shownFrames = 0;
  for (int f = 0; f < 90; ++f) {
    // The old flag has to be shifted before the new one is written, so the notice can see a change
    // between frames: the request starts at frame 0 and ends at frame 10. The other order would
    // make both flags equal in each frame.
    notice.bWasWrongWay = notice.bWrongWayNow;
    notice.bWrongWayNow = f < 10;
    notice.onUpdate(1.0f);
    if (notice.bVisible) ++shownFrames;
  }
  EXPECT_EQ(shownFrames, 30);
  notice.destroy();
}

}  // namespace
}  // namespace racescreens_test
