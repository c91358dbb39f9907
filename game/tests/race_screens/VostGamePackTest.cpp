// The race pack: its walk through a race for every game mode, the race core's seam (the values
// the race writes reach the blocks and the meter; restart bytes rewrite once), the record
// notice, and what destroy leaves.
#include <cstring>

#include "game/race_screens/Vost2DBackMirror.h"
#include "game/race_screens/Vost2DLeftBlock.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/Vost2DTacho.h"
#include "game/race_screens/VostStart.h"
#include "game/race_screens/VostWrongWay.h"
#include "game/screens2d/VostData.h"
#include "game/tests/race_screens/RaceScreensFixture.h"

namespace racescreens_test {
namespace {

using race_test::straightCourse;
using race_test::loopCourse;

// One row of the mode walk. The session and flags go into makeRace, the mode and event into
// currentPack, and the remaining fields are what the built pack must show.
struct ModeCase {
  const char* name;
  cGameSession::SESSION_MODE session;
  // Handed to makeRace as its last argument. In the table 0x10 stands on the rival challenge and
  // 0x08 on the two rows whose event field is true.
  unsigned long flags;
  long mode;
  bool event;
  // Compared with the left effect's trunk only when it is zero or more. The camera test's -1
  // instead expects the effect to be uninitialised, so its trunk number is not read.
  int32_t leftTrunk;   // -1: not started
  int32_t rightTrunk;
  // Searched for as a substring of the start resource's path, so the directory in front of it does
  // not matter.
  const char* start;
};

// The rival challenge has the same session and mode 3 as the story. Only its flag moves the
// trunks, from 2 and 3 to 0 and 7, and changes the start resource.
const ModeCase kModes[] = {
    {"story", cGameSession::kSESSION_MODE_STORY, 0, 3, false, 2, 3, "RAC_K_010_pre_n_R8"},
    {"rival challenge", cGameSession::kSESSION_MODE_STORY, 0x10, 3, false, 0, 7, "RAC_R_010_pre_n_R8"},
    {"time attack", cGameSession::kSESSION_MODE_TIME_ATTACK, 0, 4, false, 1, 5, "RAC_T_010_pre_n_R8"},
    {"time-attack event", cGameSession::kSESSION_MODE_TIME_ATTACK, 0x08, 4, true, 1, 6, "RAC_ET_010_n_R8"},
    {"network battle", cGameSession::kSESSION_MODE_NET_BATTLE, 0, 5, false, 0, 4, "RAC_Z_010_pre_n_R8"},
    {"network-battle event", cGameSession::kSESSION_MODE_NET_BATTLE, 0x08, 5, true, 8, 4, "RAC_EZ_010_n_R8"},
    {"in-store battle", cGameSession::kSESSION_MODE_STORE_BATTLE, 0, 6, false, 0, 4, "RAC_V_010_pre_n_R8"},
    {"camera test", cGameSession::kSESSION_MODE_DEVELOP, 0, 8, false, -1, 3, "RAC_K_010_pre_n_R8"},
};

using VostGamePackWalk = RaceScreensFixture;

// Each pass takes one pack through build, start, standing, finish, time up and destroy. The steps
// depend on each other: a check often relies on what the step before it left shown or started, so
// they cannot be reordered freely.
TEST_F(VostGamePackWalk, EveryModeBuildsShowsAndHidesItsParts) {
  for (const ModeCase& c : kModes) {
    SCOPED_TRACE(c.name);
    makeRace(c.session, straightCourse(), {&player_, &second_}, 0.0f, c.flags);
    // Counted after the race exists but before currentPack initialises the pack, so whatever is
    // resident without the pack is part of the baseline. The count after destroy must come back to
    // this number.
    const int32_t standing = manager_->getDatabase()->getVostDataNumber();
    cVostGamePack& pack = currentPack(c.mode, c.event);
    ASSERT_NE(pack.pLeftBlock, nullptr);
    ASSERT_NE(pack.pRightBlock, nullptr);
    EXPECT_EQ(pack.pLeftBlock->pEffect->bInitialized, c.leftTrunk >= 0);
    if (c.leftTrunk >= 0) {
      EXPECT_EQ(pack.pLeftBlock->pEffect->slEffectTrunkNo, c.leftTrunk);
    }
    // Checked without a condition, unlike the left trunk: every row has a right trunk, even the
    // camera test.
    EXPECT_EQ(pack.pRightBlock->pEffect->slEffectTrunkNo, c.rightTrunk);
    EXPECT_NE(std::strstr(pack.pStart->pDetail->szPath, c.start), nullptr) << pack.pStart->pDetail->szPath;
    // Built: nothing drawn, the mirror frame updating, the meter hidden.
    EXPECT_FALSE(pack.pBackMirror->effect()->bVisible);
    EXPECT_TRUE(pack.pBackMirror->effect()->bUpdating);
    EXPECT_TRUE(pack.pTacho->bHidden);
    EXPECT_TRUE(hidden(pack.pFinishMsg));
    EXPECT_TRUE(hidden(pack.pNaviMapFrame));
    EXPECT_TRUE(pack.pWrongWay->bPinned);
    // The countdown is still full, because building the pack must not use up any of the start
    // camera's life.
    EXPECT_EQ(pack.pStartCamera->pEffect->fLife, cVostGamePack::kAutoReleaseFrames);

    pack.onBeforeStart();
    EXPECT_TRUE(shown(pack.pStartCamera->pEffect));
    EXPECT_TRUE(pack.pStart->bSoundArmed);

    pack.onDrawStanding(true);
    EXPECT_TRUE(pack.bStanding);
    EXPECT_TRUE(pack.pLeftBlock->bStarted);
    EXPECT_TRUE(pack.pRightBlock->bStarted);
    // The meter is looked up through the tacho's own bLight, so the check follows whichever meter
    // is in use.
    EXPECT_TRUE(shown(pack.pTacho->meterFor(pack.pTacho->bLight)));
    EXPECT_TRUE(shown(pack.pNaviMapFrame));
    // A second standing call changes nothing, whatever its navi flag.
    pack.pRightBlock->bStarted = false;
    // The flag cleared above is a probe: a call that did its work again would set it back to true,
    // and the false argument could hide the map frame. Neither may happen once bStanding is set.
    pack.onDrawStanding(false);
    EXPECT_FALSE(pack.pRightBlock->bStarted);
    EXPECT_TRUE(shown(pack.pNaviMapFrame));
    // Puts the probe back, so that the finish below starts from a block that counts as started.
    pack.pRightBlock->bStarted = true;

    pack.onFinish(session_.pRace);
    EXPECT_TRUE(shown(pack.pFinishMsg));
    EXPECT_FALSE(pack.pLeftBlock->bStarted);
    EXPECT_TRUE(hidden(pack.pRightBlock->pEffect));
    EXPECT_TRUE(pack.pTacho->bHidden);
    EXPECT_TRUE(hidden(pack.pNaviMapFrame));
    EXPECT_FALSE(pack.bStart);

    // Time up after the finish: the other branch of the same resource.
    pack.onResult(cVostGamePack::kRESULT_TIME_UP, session_.pRace);
    // The time-up message replaces the finish message; the two are not shown together.
    EXPECT_TRUE(hidden(pack.pFinishMsg));
    EXPECT_TRUE(shown(pack.pTimeUpMsg));
    EXPECT_EQ(pack.pTimeUpMsg->slEffectTrunkNo, 1);

    cVostData* wrongWayData = pack.pWrongWay->pData;
    ASSERT_NE(wrongWayData, nullptr);
    EXPECT_TRUE(wrongWayData->bPinned);
    cVostPackManager::resetCurrent();
    // destroy empties the pack but does not end the object, so its cleared pointers can still be
    // read below.
    pack.destroy();
    EXPECT_EQ(pack.pLeftBlock, nullptr);
    EXPECT_EQ(pack.pWrongWay, nullptr);
    EXPECT_FALSE(pack.isInitialized());
    EXPECT_EQ(manager_->getDatabase()->getVostDataNumber(), standing) << "a resource is still resident";
    // Ends this row's race, so that the next row's makeRace starts from nothing.
    session_.destroyRace();
  }
}

TEST_F(VostGamePackWalk, ResultsShowTheirMessagesAndTheWinRecordsTheClock) {
  makeRace(cGameSession::kSESSION_MODE_NET_BATTLE, straightCourse(), {&player_, &second_});
  cVostGamePack& pack = currentPack(5);
  pack.onDrawStanding(false);
  // Written by hand so that the win has an exact time to record.
  cTimer::_nPauseTime = 123456;
  pack.onResult(cVostGamePack::kRESULT_WON, session_.pRace);
  EXPECT_TRUE(shown(pack.pWinMsg));
  EXPECT_TRUE(hidden(pack.pTimeUpMsg));
  EXPECT_EQ(pack.slWinTime, 123456) << "the pause time while the clock is paused";
  pack.onResult(cVostGamePack::kRESULT_LOST, session_.pRace);
  EXPECT_TRUE(shown(pack.pLoseMsg));
  pack.clear2D(session_.pRace);
  EXPECT_TRUE(shown(pack.pLoseMsg)) << "clear2D leaves the messages";
  pack.destroy();
  // -1 stands for no win recorded. Without this reset the next race would begin with the old win's
  // time.
  EXPECT_EQ(pack.slWinTime, -1);
}

TEST_F(VostGamePackWalk, DestroyOfAPackNeverInitialisedDoesNothing) {
  cVostGamePack pack;
  pack.destroy();
  EXPECT_FALSE(pack.isInitialized());
  EXPECT_EQ(pack.pLeftBlock, nullptr);
}

// With no race, initialisation still succeeds but leaves the blocks null. The calls below have to
// get by without them, and updateSectionTime answers false.
TEST_F(VostGamePackWalk, WithoutARaceNothingIsBuilt) {
  cVostGamePack& pack = currentPack(3);
  EXPECT_TRUE(pack.isInitialized());
  EXPECT_EQ(pack.pLeftBlock, nullptr);
  pack.initRace(3);
  pack.onDrawStanding(true);
  pack.onTick();
  EXPECT_FALSE(pack.updateSectionTime(1000, 0));
}

// The pattern is the course number except for 5 and 6, which trade places. Courses 4 and 7, on
// either side of the pair, show that the swap goes no further.
TEST_F(VostGamePackWalk, CoursesFiveAndSixSwapTheirCourseNamePatterns) {
  const struct {
    uint32_t course;
    int32_t pattern;
  } cases[] = {{0, 0}, {4, 4}, {5, 6}, {6, 5}, {7, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.course);
    makeRace(cGameSession::kSESSION_MODE_STORY, straightCourse(c.course), {&player_, &rival_});
    cVostGamePack& pack = currentPack(3);
    pack.onDrawStanding(true);
    EXPECT_EQ(pack.pNaviMapFrame->getPatternListDraw2(0, 0), c.pattern);
    pack.destroy();
    session_.destroyRace();
  }
}

// The argument governs the map frame alone: the left block starts all the same.
TEST_F(VostGamePackWalk, StandingWithoutTheNaviMapLeavesItsFrameHidden) {
  makeRace(cGameSession::kSESSION_MODE_STORY, straightCourse(), {&player_, &rival_});
  cVostGamePack& pack = currentPack(3);
  pack.onDrawStanding(false);
  EXPECT_TRUE(hidden(pack.pNaviMapFrame));
  EXPECT_TRUE(pack.pLeftBlock->bStarted);
}

// Either kind of best time plays the cue, and both at once still play it once, not twice.
TEST_F(VostGamePackWalk, BestTimeSwitchesTheFinishListAndPlaysTheRecordCue) {
  const struct {
    bool personal, event;
    bool sound;
  } cases[] = {{true, false, true}, {true, true, true}, {false, true, true}, {false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.personal << c.event);
    makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
    cVostGamePack& pack = currentPack(4);
    pack.onFinish(session_.pRace);
    // Drops whatever the finish itself played, so that only cues from setBestTimeString are
    // counted.
    sound_.cues.clear();
    pack.setBestTimeString(c.personal, c.event);
    EXPECT_EQ(sound_.count("laptime_newrecord"), c.sound ? 1 : 0);
    if (c.sound) {
      ASSERT_FALSE(sound_.cues.empty());
      // The lower bound rules out a cue that is played but silent.
      EXPECT_GE(sound_.cues.back().volume, 0.001f);
      EXPECT_LE(sound_.cues.back().volume, 1.0f);
    }
    pack.destroy();
    session_.destroyRace();
  }
}

TEST_F(VostGamePackWalk, TheStartPresentationIsTickedOnlyWhileTheStartCameraRuns) {
  makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, straightCourse(), {&player_});
  cVostGamePack& pack = currentPack(4);
  pack.onBeforeStart();
  pack.onTick();
  EXPECT_EQ(pack.pStart->slSoundFrames, 1);
  // Ends the countdown by hand. The next tick then passes the start presentation by, and its frame
  // count stays at 1 instead of reaching 2.
  pack.pStartCamera->pEffect->fLife = 0.0f;
  pack.onTick();
  EXPECT_EQ(pack.pStart->slSoundFrames, 1) << "the camera's countdown ran out";
}

// ---- The race core's seam ----

using VostGamePackSeam = RaceScreensFixture;

TEST_F(VostGamePackSeam, TheSeamIsInstalledWithThePacksAndAnswersTheCurrentRacePack) {
  ASSERT_NE(iRaceScreens::get(), nullptr);
  // The seam is installed before any pack is current, so callers must expect null here.
  EXPECT_EQ(iRaceScreens::get()->getGamePack(), nullptr) << "no current pack";
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_GAME);
  EXPECT_EQ(iRaceScreens::get()->getGamePack(), cVostPackManager::getGamePack());
  char path[256];
  iRaceScreens::get()->VOST_GAMEPATH("RAC000_meter_l", path, sizeof path);
  EXPECT_STREQ(path, "./data/VELOSTRA/JP/RAC000_meter_l");
  char points[64];
  // Filled with a visible character, so that text left further along the buffer, or not
  // terminated, would fail the comparison.
  std::memset(points, 'x', sizeof points);
  iRaceScreens::get()->createPointString(1234567, points, sizeof points);
  EXPECT_STREQ(points, "1,234,567") << "the text moved to the buffer's start";
  // Points are held between 0 and 999,999,999: -5 becomes 0, and 2000000000 becomes the upper
  // limit.
  iRaceScreens::get()->createPointString(-5, points, sizeof points);
  EXPECT_STREQ(points, "0");
  iRaceScreens::get()->createPointString(2000000000, points, sizeof points);
  EXPECT_STREQ(points, "999,999,999");
}

TEST_F(VostGamePackSeam, WhatTheRaceWritesReachesTheBlocksAndTheMeter) {
  cRace& race = makeRace(cGameSession::kSESSION_MODE_NET_BATTLE, straightCourse(), {&player_, &second_});
  cVostGamePack& pack = currentPack(5);
  pack.initRace(3);
  pack.onDrawStanding(false);
  race.slRaceTime = 61234;
  // The remaining time is cut to whole seconds, not rounded: 45900 gives 45, where rounding would
  // give 46. The speed of 123.7 likewise becomes 123.
  race.slTimeLeft = 45900;
  race.fGap = -1.5f;
  actors_[0]->pCurrentCarState->speed = 123.7f;
  actors_[0]->pCurrentCarState->fTacho = 4500.0f;
  actors_[0]->pCurrentCarState->slGear = 3;
  // The order matters: the race first writes its values into the pack, and onTick then carries
  // them on to the blocks and the meter.
  race.tickVost2D();
  race.drawVost2D();
  pack.onTick();
  EXPECT_EQ(pack.pLeftBlock->slRemainSec, 45);
  EXPECT_EQ(pack.pRightBlock->fAdvantage, -1.5f);
  EXPECT_EQ(pack.pTacho->slSpeed, 123);
  EXPECT_EQ(pack.pTacho->fNeedleTarget, 4500.0f);
  EXPECT_EQ(pack.pTacho->slReadout2, 3);
  cVostEffect* meter = pack.pTacho->meterFor(pack.pTacho->bLight);
  EXPECT_EQ(counter1(meter, 1), 123);
  EXPECT_EQ(counter1(meter, 2), 3);
  EXPECT_EQ(needle(meter), 4500.0f) << "the needle jumps on its first frame";
  EXPECT_EQ(counter2(pack.pLeftBlock->pEffect, 0), 45);

  // The second read-out is written once, and again after the race's restart byte.
  meter->setCounterDraw(2, 77);
  pack.onTick();
  EXPECT_EQ(counter1(meter, 2), 77) << "written once";
  actors_[0]->pCurrentCarState->slGear = 4;
  race.tickVost2D();
  pack.onTick();
  EXPECT_EQ(counter1(meter, 2), 4);
  EXPECT_EQ(pack.meter.aucRestart[1], 0) << "the restart byte is reset";

  // A section restart byte rewrites that split once.
  pack.rightBlock.aslSectionTime[0] = 41000;
  // Set directly, without the race, to show that the byte alone triggers the write. The time sits
  // in the right block's data but appears on the left block's counter 3, in full and not cut to
  // seconds.
  pack.rightBlock.aucRestart[0] = 1;
  pack.onTick();
  EXPECT_EQ(counter2(pack.pLeftBlock->pEffect, 3), 41000);
  EXPECT_EQ(pack.rightBlock.aucRestart[0], 0);
}

// The pack outlives its races: a new race's left block starts with no split of the last race
// shown, before and after the new race's first write.
TEST_F(VostGamePackSeam, ANewRacesLeftBlockShowsNoSplitOfTheLastRace) {
  makeRace(cGameSession::kSESSION_MODE_STORY, straightCourse(), {&player_, &rival_});
  cVostGamePack& first = currentPack(3);
  first.initRace(3);
  first.onDrawStanding(false);
  const int32_t splits[3] = {14100, 14752, 14793};
  for (int32_t k = 0; k < 3; ++k) {
    first.rightBlock.aslSectionTime[k] = splits[k];
    first.rightBlock.aucRestart[k] = 1;
  }
  // Set to something other than zero, so that the zero checks in the next race prove a reset.
  first.slLap = 3;
  first.slLapCount = 3;
  first.onTick();
  layerFrame();  // the opened splits' branches start
  first.onTick();
  // A precondition for the rest: unless the old split really was on show, finding zeros later
  // would prove nothing.
  ASSERT_EQ(counter2(first.pLeftBlock->pEffect, cVost2DLeftBlock::soft_id_section_purple[1]), 14752) << "the last race's second split is shown";
  first.destroy();
  session_.destroyRace();

  cRace& race = makeRace(cGameSession::kSESSION_MODE_STORY, straightCourse(), {&player_, &rival_});
  cVostGamePack& pack = currentPack(3);
  EXPECT_EQ(&pack, &first) << "one pack for every race";
  pack.initRace(3);  // opens slot 3, the one after the three splits
  pack.onDrawStanding(false);
  for (int32_t k = 0; k < iGamePack::kSections; ++k) {
    EXPECT_EQ(pack.rightBlock.aslSectionTime[k], 0) << "section " << k;
  }
  EXPECT_EQ(pack.slLap, 0);
  EXPECT_EQ(pack.slLapCount, 0);
  pack.onTick();
  layerFrame();
  pack.onTick();
  cVost2DLeftBlock& left = *pack.pLeftBlock;
  for (int32_t k = 1; k < cVost2DLeftBlock::kSplits; ++k) {
    // Slot 3 is left out because initRace(3) opened it. Its counter must still read zero, so that
    // check covers it too.
    if (k < 3) {
      EXPECT_FALSE(left.bSlotOpened[k]) << "split " << k << " opened before its first section";
    }
    EXPECT_EQ(counter2(left.pEffect, left.soft_id_section_purple[k]), 0) << "split " << k;
  }
  // The race's first write could bring old splits back, so the same checks run again after it.
  race.tickVost2D();
  pack.onTick();
  layerFrame();
  pack.onTick();
  for (int32_t k = 1; k < cVost2DLeftBlock::kSplits; ++k) {
    if (k < 3) {
      EXPECT_FALSE(left.bSlotOpened[k]) << "split " << k << " after the race's first write";
    }
    EXPECT_EQ(counter2(left.pEffect, left.soft_id_section_purple[k]), 0) << "split " << k;
  }
}

TEST_F(VostGamePackSeam, ASectionPastTheFourOfALapCourseIsRefused) {
  makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, loopCourse(3), {&player_});
  cVostGamePack& pack = currentPack(4);
  cVost2DRightBlock& right = *pack.pRightBlock;
  // A copy from before the refused calls, to show that they leave the stored times untouched.
  int32_t sections[4];
  std::memcpy(sections, right.slPlayerSection, sizeof sections);
  EXPECT_FALSE(pack.updateSectionTime(30000, 5));
  EXPECT_FALSE(pack.updateSectionTime(30000, -1));
  EXPECT_EQ(std::memcmp(sections, right.slPlayerSection, sizeof sections), 0);
  EXPECT_EQ(right.slSection, -1);
  // False has two meanings. Sections 5 and -1 are refused and nothing is stored, while section 0
  // is accepted and its time kept, but there is no record for it to beat.
  EXPECT_FALSE(pack.updateSectionTime(30000, 0)) << "no record to beat";
  EXPECT_EQ(right.slPlayerSection[0], 30000);
}

TEST_F(VostGamePackSeam, InitRaceClampsTheSplitCountToFour) {
  makeRace(cGameSession::kSESSION_MODE_STORY, straightCourse(), {&player_, &rival_});
  cVostGamePack& pack = currentPack(3);
  pack.initRace(9);
  EXPECT_EQ(pack.pLeftBlock->slSplitCount, 4);
  // The slot opened is the one after the last split, as with initRace(3) and slot 3. A count of 9
  // is cut to 4 first, so slot 4 opens.
  EXPECT_TRUE(pack.pLeftBlock->bSlotOpened[4]);
}

TEST_F(VostGamePackSeam, TheWrongWayFlagIsHandedOverEveryTick) {
  makeRace(cGameSession::kSESSION_MODE_STORY, straightCourse(), {&player_, &rival_});
  cVostGamePack& pack = currentPack(3);
  pack.bWrongWay = true;
  pack.onTick();
  EXPECT_TRUE(pack.pWrongWay->bWrongWayNow);
  // Each tick moves the previous flag into bWasWrongWay before taking the new one. After true then
  // false, now is false and was is true, which lets a change be told from a steady state.
  EXPECT_FALSE(pack.pWrongWay->bWasWrongWay);
  pack.bWrongWay = false;
  pack.onTick();
  EXPECT_FALSE(pack.pWrongWay->bWrongWayNow);
  EXPECT_TRUE(pack.pWrongWay->bWasWrongWay);
}

}  // namespace
}  // namespace racescreens_test
