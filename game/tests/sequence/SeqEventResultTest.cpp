// The event results: the rules on their own (totals, references, the battle score, the border
// bits, the border record of an area code) and the score updates of both result sequences on a
// session's race of the race core's fixture with the game settings' event points table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "game/app/EventInfo.h"
#include "game/effect/TimeRecord.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostEventResult.h"
#include "game/sequence/aftergame/SeqEventResult.h"
#include "game/tests/app/RaceFixture.h"

namespace {

using race_test::RaceFixture;

// Checks the event results in two layers. The first tests call the eventresult functions with bare
// numbers and need no session. The later ones run on a fixture that loads the points text below;
// those that need a race build it with finished() and call onCreate, onTick and onExit of a result
// sequence directly, with no sequence manager between. Progress, award bits and straight wins live
// in the session, so they carry over from one sequence to the next inside a test.
const char kPoints[] =
    "[EventModePointTable]\n"
    "VSEventWinBonus = 100,110,120,130,140,150,160,170,180,190,200,210,220,230,240,1000\n"
    "VSEventLoseBonus = -50,-50,-50,-50,-50,-50,-50,-50,-50,-50,-50,-50,-50,-50,-50,-400\n"
    "VSEventLoseBonusBeginner = -10,-10,-10,-10,-10,-10,-10,-10,-10,-10,-10,-10,-10,-10,-10,-20\n"
    "VSEventLoseBonusFirst = 30,30,30,30,30,30,30,30,30,30,30,30,30,30,30,40\n"
    "VSEventMatchingClassTbl = 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n"
    "VSEventBeginnerPlayCount = 5\n"
    "VSEventMatchClassMin = 1\n"
    "VSEventMatchClassMax = 8\n"
    "VSEventMatchClassWin = 1\n"
    "VSEventMatchClassLose = 4294967295\n"
    "VSEventContWinBonusRate = 1.0,1.5,2.0\n";

TEST(EventResultRules, TotalsAndReferences) {
  const int32_t run[4] = {10000, 11000, 12000, 0};
  // The second argument is the number of sections that count: three add up to 33000, while
  // including the fourth, still 0, voids the whole total instead of giving a partial sum.
  EXPECT_EQ(eventresult::totalTime(run, 3), 33000);
  EXPECT_EQ(eventresult::totalTime(run, 4), 0) << "an unfinished run";
  EXPECT_EQ(eventresult::totalTime(run, 0), 0);
  const int32_t best[3] = {9000, 10000, 11000};
  struct Case {
    int32_t i, n, previous, reference;
  };
  // The best array has three entries; the last section's reference is derived from the previous
  // total instead: with n = 3, 31000 - 9000 - 10000 = 12000; with n = 4, 40000 - 30000 = 10000.
  // Earlier sections use their stored best, and an index equal to n gives 0.
  const Case cases[] = {{0, 4, 40000, 9000},  {1, 4, 40000, 10000}, {2, 4, 40000, 11000},
                        {2, 3, 31000, 12000}, {3, 4, 40000, 10000}, {4, 4, 40000, 0}};
  for (const Case& c : cases) EXPECT_EQ(eventresult::reference(c.i, c.n, c.previous, best), c.reference) << c.i << "/" << c.n;
}

TEST(EventResultRules, BorderBitsForTimesAndScores) {
  struct TimeCase {
    int32_t total, previous;
    bool has;
    int32_t b1, b2;
    uint32_t bits;
  };
  // A lower time is better, and at most one bit comes back: 50000 beats both 52000 and 55000 but
  // earns only the tighter border's bit, which is the second one when the borders are swapped. A
  // total of 0 is an unfinished run and earns nothing, though 0 is below both borders.
  const TimeCase times[] = {
      {50000, 0, false, 52000, 55000, eventresult::kAWARD_BORDER1},
      {53000, 0, false, 52000, 55000, eventresult::kAWARD_BORDER2},
      {53000, 54000, true, 52000, 55000, 0},  // the second border was passed before
      {50000, 60000, true, 52000, 55000, eventresult::kAWARD_BORDER1},
      {0, 60000, true, 52000, 55000, 0},
      {700000, 0, false, 52000, 800000, 0},   // above the limit without a best
      {50000, 0, false, 56000, 55000, eventresult::kAWARD_BORDER2},  // borders the other way round
  };
  for (const TimeCase& c : times) {
    EXPECT_EQ(eventresult::timeBorderBits(c.total, c.previous, c.has, c.b1, c.b2), c.bits) << c.total << "/" << c.previous;
  }
  // The arguments are the old score, the new one and the two borders, and here higher is better.
  // Rising from 100 to 600 crosses both borders and gives the first alone; from 400 to 450 crosses
  // neither, since 300 was already behind.
  EXPECT_EQ(eventresult::scoreBorderBits(100, 600, 500, 300), eventresult::kAWARD_BORDER1);
  EXPECT_EQ(eventresult::scoreBorderBits(100, 400, 500, 300), eventresult::kAWARD_BORDER2);
  EXPECT_EQ(eventresult::scoreBorderBits(400, 450, 500, 300), 0u);
  EXPECT_EQ(eventresult::scoreBorderBits(600, 500, 500, 300), 0u) << "no rise, no bit";
}

TEST(EventResultRules, OnlyAreaCodesNamingARecordHaveBorders) {
  cEventInfo info;
  EXPECT_EQ(eventresult::borderRecord(&info, 0), &info.region[0]);
  EXPECT_EQ(eventresult::borderRecord(&info, 53), &info.region[53]);
  // A prefectural event's entry check passes 54, one past its 54 records.
  EXPECT_EQ(eventresult::borderRecord(&info, 54), nullptr);
  EXPECT_EQ(eventresult::borderRecord(&info, 63), nullptr);
  EXPECT_EQ(eventresult::borderRecord(&info, -1), nullptr);
  EXPECT_EQ(eventresult::borderRecord(nullptr, 0), nullptr);
}

TEST(EventResultRules, TheTenthPlaySetsItsBitOnce) {
  cEventProgress p;
  // Starting at 8, the three calls bring the count to 9, 10 and 11, and only the call that reaches
  // 10 returns the bit.
  p.slPlayCount = 8;
  EXPECT_EQ(eventresult::countPlay(p), 0u);
  EXPECT_EQ(eventresult::countPlay(p), eventresult::kAWARD_TENTH);
  EXPECT_EQ(eventresult::countPlay(p), 0u);
  EXPECT_EQ(p.slPlayCount, 11);
  EXPECT_EQ(p.ulWords[0], 3u);
  EXPECT_NE(p.usFlags & 0x10, 0);
}

class EventResults : public RaceFixture {
protected:
  void SetUp() override {
    RaceFixture::SetUp();
    // A fatal failure in the base only returns from the base's SetUp; without this check the lines
    // below would go on with a half-built fixture.
    if (HasFatalFailure()) return;
    // In the four bonus rows the sixteenth column (1000, -400, -20, 40) differs from the other
    // fifteen, so the class 16 cases notice a lookup in the wrong column.
    readSettings(kPoints);
    session_.initialize();
    seqEventResultBase::_pIsMusicPlaying = [] { return true; };
  }
  void TearDown() override {
    // The hook is a static pointer and would stay set for later tests if it were not cleared.
    seqEventResultBase::_pIsMusicPlaying = nullptr;
    RaceFixture::TearDown();
  }
  cEventProgress& progress() { return session_.pPlayer->playerData.eventProgress; }
  // A finished race of four checkpoints (three sections) with the section times given.
  cRace& finished(std::vector<int32_t> sections, bool battle = false) {
    cRace& race = battle ? makeRace(cGameSession::kSESSION_MODE_NET_BATTLE, race_test::straightCourse(), {&player_, &second_})
                         : makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, race_test::straightCourse(), {&player_});
    for (size_t i = 0; i < sections.size(); ++i) race.apSectionTime[0][i] = sections[i];
    // The goal reason is set even when a section time is 0, so in these tests an unfinished run is
    // recognised by the missing time and not by the abort reason.
    race.slAbortReason = cRace::kABORT_REASON_GOAL;
    return race;
  }
};

TEST_F(EventResults, AFirstTimeRunBecomesTheBestAnEqualRunDoesNot) {
  finished({10000, 11000, 12000});
  seqEventTAResult first;
  first.onCreate(nullptr);
  EXPECT_TRUE(first.bUpdated);
  EXPECT_EQ(eventresult::bestValue(progress()), 33000);
  EXPECT_EQ(eventresult::bestSection(progress(), 2), 12000);
  EXPECT_NE(session_.ulAwardWord & eventresult::kAWARD_TA_BEST, 0u);
  EXPECT_EQ(progress().slPlayCount, 1);
  // The award bits stay in the session word, so the first run's best bit must go before the next
  // check can show that the equal run did not set it.
  session_.ulAwardWord = 0;
  seqEventTAResult same;
  same.onCreate(nullptr);
  EXPECT_FALSE(same.bUpdated);
  EXPECT_EQ(session_.ulAwardWord & eventresult::kAWARD_TA_BEST, 0u);
  EXPECT_EQ(progress().slPlayCount, 2);
  // An unfinished run records nothing but counts.
  session_.destroyRace();
  finished({10000, 0, 12000});
  seqEventTAResult unfinished;
  unfinished.onCreate(nullptr);
  EXPECT_EQ(unfinished.slTotal, 0);
  EXPECT_EQ(eventresult::bestValue(progress()), 33000);
  EXPECT_EQ(progress().slPlayCount, 3);
  // A network error in the play: not recorded as the event best.
  session_.destroyRace();
  // The total of 27000 would beat 33000, so only the network error can keep it from becoming the
  // best.
  finished({9000, 9000, 9000});
  session_.statusWord() |= seqEventResultBase::kSTATUS_NETWORK_ERROR;
  seqEventTAResult offline;
  offline.onCreate(nullptr);
  EXPECT_TRUE(offline.bOffline);
  EXPECT_FALSE(offline.bUpdated);
  EXPECT_EQ(eventresult::bestValue(progress()), 33000);
}

TEST_F(EventResults, BattleScores) {
  struct Case {
    bool won;
    bool opponentLost;
    int32_t straightWins;
    // Chooses the loss row: 0 plays take the first-battle value 40, 3 plays are below the beginner
    // limit of 5 and cost 20, and 9 plays cost the full 400.
    int32_t playCount;
    int32_t previous;
    // The win value 1000 is scaled by the straight wins: x 1.5 = 1500 for the second, x 2.0 = 2000
    // for the third. When the opponent lost, the rate is left out: 5 % of 1000 is 50, not 100.
    int32_t bonus;
    // Previous score plus bonus, stopped at 0: 100 - 400 gives 0 while the reported bonus stays
    // -400.
    int32_t score;
    bool limit;
  };
  // Class 16 (row 15): win 1000; rates 1.0, 1.5, 2.0.
  const Case cases[] = {
      {true, false, 1, 3, 500, 1000, 1500, false},
      {true, false, 2, 3, 500, 1500, 2000, false},
      {true, false, 3, 3, 500, 2000, 2500, true},   // the third straight win
      {true, true, 3, 3, 500, 50, 550, true},       // the opponent lost: 5 %
      {false, false, 0, 0, 100, 40, 140, false},    // the first event battle
      {false, false, 0, 3, 100, -20, 80, false},    // a beginner
      {false, false, 0, 9, 100, -400, 0, false},    // never below 0
  };
  for (const Case& c : cases) {
    const cEventModePointTable& table = db_.pSetting->EventMode;
    const eventresult::sScore r =
        eventresult::battleScore(table, 16, c.won, c.opponentLost, c.straightWins, c.playCount, c.previous, 0, 8);
    EXPECT_EQ(r.bonus, c.bonus) << c.won << " " << c.straightWins << " " << c.playCount;
    EXPECT_EQ(r.score, c.score);
    EXPECT_EQ(r.limit, c.limit);
    EXPECT_EQ(r.straightWins, c.won ? c.straightWins : 0);
    // The win step is 1 and the loss step 4294967295, which in 32-bit arithmetic is -1: from class
    // 8 a win would give 9 and is held at 8, while a loss gives 7.
    EXPECT_EQ(r.matchingClass, c.won ? 8 : 7) << "clamped to the maximum on a win";
  }
  EXPECT_EQ(eventresult::battleScore(db_.pSetting->EventMode, 16, false, false, 0, 9, 0, 0, 1).matchingClass, 1)
      << "clamped to the minimum on a loss";
}

TEST_F(EventResults, TheThirdStraightWinAddsItsLeadBonusAndTheStatusAward) {
  cRace& race = finished({10000, 11000, 12000}, true);
  actors_[0]->slRank = 0;
  race.slSectionScoreTotal = 120;
  session_.pPlayer->playerData.driverClass.classIndex = 16;
  session_.slStraightWinCount = 3;
  progress().usHalf0 = eventresult::kVSStatusAward;
  eventresult::setBestValue(progress(), 1000);
  // Nine plays are already counted, so this battle is the tenth and must also set the tenth-play
  // bit.
  progress().slPlayCount = 9;
  seqEventVSResult seq;
  seq.onCreate(nullptr);
  EXPECT_TRUE(seq.bUpdated);
  EXPECT_TRUE(seq.bLimit);
  // The base 1000 at the third win's rate 2.0. The 120 points of the race are added to the score
  // but are not part of the bonus, so the new best is 3120.
  EXPECT_EQ(seq.slBonus, 2000);
  EXPECT_EQ(eventresult::bestValue(progress()), 1000 + 2000 + 120);
  EXPECT_NE(session_.ulAwardWord & eventresult::kAWARD_VS_STATUS, 0u);
  EXPECT_NE(session_.ulAwardWord & eventresult::kAWARD_TENTH, 0u);
  // A loss resets the straight wins.
  actors_[0]->slRank = 1;
  seqEventVSResult lost;
  lost.onCreate(nullptr);
  EXPECT_FALSE(lost.bUpdated);
  EXPECT_EQ(session_.slStraightWinCount, 0);
}

TEST_F(EventResults, TheRunIsOfferedToThePersonalBestsAtExitWhenItHoldsARecord) {
  struct Case {
    int16_t car;
    uint32_t total;
    uint32_t stored;  // the slot's time before the run (0: empty)
    uint32_t after;   // and after the exit
  };
  const Case cases[] = {
      {7, 33000, 0, 33000},      // an empty slot takes the run
      {7, 33000, 40000, 33000},  // a faster run replaces the old best
      {7, 33000, 30000, 30000},  // a slower one does not
      {-1, 33000, 0, 0},         // no car: no record
      {7, 0, 0, 0},              // no time: no record
  };
  // The slot is looked up by this key, and the race's course gets the same key below; otherwise
  // the slot checked would not be the one belonging to the race.
  const uint32_t courseKey = 3u | (1u << cTimeRecord::kDirectionShift);
  uint32_t slot = 0;
  ASSERT_TRUE(cTimeRecord(session_.pPlayer->playerData.taRecords, cPlayerData::kRecordCount).getSlot(courseKey, slot));
  for (const Case& c : cases) {
    sTimeAttackRecord& best = session_.pPlayer->playerData.taRecords[slot];
    best.reset();
    if (c.stored != 0) {
      best.carID = 7;
      best.time = c.stored;
    }
    // The sections add up to 33000 in each case, but the record's own total is set by hand
    // afterwards, so the case with total 0 shows that the record decides and not the section
    // times.
    cRace& race = finished({10000, 11000, 12000});
    world_.course->key = courseKey;
    ASSERT_EQ(race.getCourseKey(), courseKey);
    race.record.ssCarID = c.car;
    race.record.ulTotalTime = c.total;
    EXPECT_EQ(seqEventTAResult::hasValidRecord(race), c.car >= 0 && c.total > 0);
    {
      seqEventTAResult seq;
      seq.onCreate(nullptr);
      seq.onExit(nullptr);
    }
    EXPECT_EQ(best.time, c.after) << c.car << " " << c.total << " " << c.stored;
    for (uint32_t other = 0; other < cPlayerData::kRecordCount; ++other) {
      if (other != slot) {
        EXPECT_EQ(session_.pPlayer->playerData.taRecords[other].time, 0u) << other;
      }
    }
    session_.destroyRace();
  }
}

TEST_F(EventResults, TheBattlePanelShowsBothDriversWithTheirPortraits) {
  _sSerial::_sTexture plain, framed, otherPlain, otherFramed;
  struct Case {
    bool humanOpponent;
    // The framed texture is chosen only when this flag is set and the texture exists; if either is
    // missing, the plain one is used.
    uint8_t built;           // both avatars' build flag
    bool framedExists;       // both avatars' framed texture made
    bool wantFramed;         // the framed texture is the portrait
  };
  const Case cases[] = {
      {true, 1, true, true},
      {true, 0, true, false},  // not built: the plain avatar
      {true, 1, false, false},
      {false, 1, true, true},  // a character without player data has no portrait
  };
  for (const Case& c : cases) {
    finished({10000, 11000, 12000}, true);
    cAvatarData& own = session_.pPlayer->playerData.avatar;
    // A name filling its whole field, with no terminator.
    std::memset(session_.pPlayer->playerData.driverName, 'N', sizeof session_.pPlayer->playerData.driverName);
    cPlayer* human = nullptr;
    if (c.humanOpponent) {
      delete session_.pOpponent;
      session_.pOpponent = human = new cPlayer;
      std::snprintf(human->playerData.driverName, sizeof human->playerData.driverName, "%s", "Rikuto");
    }
    own.built = c.built;
    own.pTexture = &plain;
    own.pFramedTexture = c.framedExists ? &framed : nullptr;
    if (human != nullptr) {
      human->playerData.avatar.built = c.built;
      human->playerData.avatar.pTexture = &otherPlain;
      human->playerData.avatar.pFramedTexture = c.framedExists ? &otherFramed : nullptr;
    }
    {
      seqEventVSResult seq;
      seq.onCreate(nullptr);
      seq.onTick(nullptr);
      ASSERT_NE(seq.pResult, nullptr);
      EXPECT_EQ(std::string(seq.pResult->szOwnName), std::string(31, 'N')) << "cut at 31 bytes";
      EXPECT_EQ(seq.pResult->pOwnPortrait, c.wantFramed ? &framed : &plain);
      if (c.humanOpponent) {
        EXPECT_STREQ(seq.pResult->szOpponentName, "Rikuto");
        EXPECT_EQ(seq.pResult->pOpponentPortrait, c.wantFramed ? &otherFramed : &otherPlain);
      } else {
        EXPECT_STREQ(seq.pResult->szOpponentName, "Opponent");
        EXPECT_EQ(seq.pResult->pOpponentPortrait, nullptr);
      }
      seq.onExit(nullptr);
    }
    // The textures are the test's: the avatars forget them before they go.
    own.pTexture = own.pFramedTexture = nullptr;
    if (human != nullptr) human->playerData.avatar.pTexture = human->playerData.avatar.pFramedTexture = nullptr;
    session_.destroyRace();
  }
}

}  // namespace
