// The battle results: the points arithmetic at its edges, and the in-store and network result
// run frame by frame after a scripted race end: the outcome shown, the points counted and
// written, the avatar points, the award bits and the result code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/battle/SeqBattleResult.h"
#include "game/battle/SeqNetResult.h"
#include "game/battle/SeqVSResult.h"
#include "game/tests/battle/BattleFixture.h"
#include "platform/media/SoundKit.h"

namespace {

using battle_test::BattleFixture;

// The product is converted to an integer before the cap is applied. 5.55 * 10 truncates to 55, but
// 1e30 * 10 does not fit 32 bits, becomes the lowest integer and ends at 0, not at the cap of 100.
TEST(BattleResultPoints, AdvantageBonusIsRangeChecked) {
  struct Row {
    float value, rate, max;
    int32_t bonus;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Row rows[] = {
      {12.9f, 10.0f, 100.0f, 100},  // capped
      {5.55f, 10.0f, 100.0f, 55},   // truncated
      {-3.0f, 10.0f, 100.0f, 0},    // negative
      {1e30f, 10.0f, 100.0f, 0},    // outside the 32-bit range: the lowest integer
      {-1e30f, 10.0f, 100.0f, 0},
      {nan, 10.0f, 100.0f, 0},
      {std::numeric_limits<float>::infinity(), 1.0f, 100.0f, 0},
      {3.0f, 10.0f, 1e30f, 0},   // a cap outside the range is the lowest integer too
  };
  for (const Row& r : rows) EXPECT_EQ(battleresult::advantageBonus(r.value, r.rate, r.max), r.bonus) << r.value;
}

TEST(BattleResultPoints, StraightWinBonusAvatarWrapAndAwards) {
  // Streak times base, held at the maximum: 4 * 100 = 400 gives 300, while 2 * 100 stays under it.
  EXPECT_EQ(battleresult::netStraightWinBonus(4, 100, 300), 300);
  EXPECT_EQ(battleresult::netStraightWinBonus(2, 100, 300), 200);
  EXPECT_EQ(battleresult::netStraightWinBonus(-1, 100, 300), 0);
  // The product of these factors exceeds 32 bits even unsigned, so it must be held at INT32_MAX
  // and not wrap to a small or negative bonus.
  EXPECT_EQ(battleresult::netStraightWinBonus(65535, 0xFFFFFFFFu, 0xFFFFFFFFu), INT32_MAX);

  // Avatar points run from 0 to 9. 8 + 3 = 11 leaves 1 and makes a part due; landing exactly on
  // 10, as 9 + 1 does below, leaves 0.
  const battleresult::sAvatarGain a = battleresult::addAvatarPoints(8, 3);
  EXPECT_EQ(a.points, 1);
  EXPECT_TRUE(a.partDue);
  const battleresult::sAvatarGain b = battleresult::addAvatarPoints(3, 2);
  EXPECT_EQ(b.points, 5);
  EXPECT_FALSE(b.partDue);
  EXPECT_EQ(battleresult::addAvatarPoints(9, 1).points, 0);

  struct Row {
    bool net;
    uint32_t streak, wins, bits;
  };
  // Awards fall on exact values, so a streak of 4 or 6 and 31 wins give nothing. In-store awards
  // use the high four bits and network ones the low four; a streak of 5 adds a bit in-store but
  // none on the network.
  const Row rows[] = {{false, 3, 7, 0x10}, {false, 5, 30, 0x60}, {false, 4, 100, 0x80}, {false, 6, 31, 0},
                      {true, 3, 30, 0x6},  {true, 5, 100, 0x8},  {true, 2, 29, 0}};
  for (const Row& r : rows) EXPECT_EQ(battleresult::awardBits(r.net, r.streak, r.wins), r.bits) << r.streak << " " << r.wins;

  EXPECT_EQ(battleresult::clampPoints(-5), 0);
  EXPECT_EQ(battleresult::clampPoints(2000000000LL), 999999999);
}

TEST(BattleResultPoints, TimeText) {
  char t[64];
  // 83456 ms is 1 min 23 s 456 ms; a one-digit minute is padded with a space. A time of 0 counts
  // as no time and is drawn as dashes.
  battleresult::formatTime(83456, t);
  EXPECT_STREQ(t, " 1'23\"456");
  battleresult::formatTime(0, t);
  EXPECT_STREQ(t, "$x[29]--$x'$x[29]--$x\"$x[29]---$x");
}

class BattleResult : public BattleFixture {
protected:
  void SetUp() override {
    BattleFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // lines below would run on an unfinished fixture.
    if (HasFatalFailure()) return;
    settings().RaceBonus = 100;
    settings().VSWinnerBonus = 500;
    settings().NetWinnerBonus = 1000;
    settings().NetStrWinBonusBase = 100;
    settings().NetStrWinBonusMax = 300;
    settings().VSAdvantageBonusRate = 10.0f;
    settings().VSAdvantageBonusMax = 100.0f;
    settings().AvatarPointWin = 3;
    settings().AvatarPointLose = 1;
    settings().AvatarPointRetire = 2;
    settings().AvatarPointRivalChallengeBonus = 5;
    settings().RivalChallengeClearBonus = 2000;
    player().drvPoint = 1000;
    // A non-zero card is needed for avatar points; a test that wants none sets it to 0.
    player().cardID = 77;
    system_.Config.nInShopWinLimit = 3;
    system_.Config.nOstravWinLimit = 3;
  }
};

TEST_F(BattleResult, TimeUpIsNoContestWithoutWinPoints) {
  race(0, cRace::kABORT_REASON_TIME_UP);
  player().avatarPoint = 4;
  seqVSResult* s = start(new seqVSResult());
  frame1();
  frame1();
  EXPECT_FALSE(s->bWon);
  EXPECT_EQ(s->slOutcomeShown, seqBattleResult::kOUTCOME_NO_CONTEST);
  EXPECT_EQ(s->slWinPoints, 0);
  EXPECT_EQ(s->slAdvantageBonus, 0);
  // Only the race bonus is left, since a no contest earns neither win points nor an advantage
  // bonus.
  EXPECT_EQ(s->slBattlePoints, 100);
  EXPECT_EQ(player().avatarPoint, 6) << "the retire gain, written at once";
  EXPECT_EQ(session_->slStraightWinCount, 0);
  ASSERT_TRUE(runToEnd(3000, cUi::kBTN_START));
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(player().drvPoint, 1100);
}

TEST_F(BattleResult, NetworkWinWithAStreakCountsAndWritesTheBonus) {
  session_->ulModeWord = cGameSession::kSESSION_MODE_NET_BATTLE;
  cRace& r = race(0);
  // 12.9 * 10 = 129, capped at 100 by VSAdvantageBonusMax.
  r.fGap = 12.9f;
  // 4 * 100 = 400, capped at 300. The streak award needs exactly 3, so this streak sets no award
  // bit and only the 30 wins do.
  player().netBattle.curStreak = 4;
  player().netBattle.wins = 30;
  player().avatarPoint = 8;
  session_->slStraightWinCount = 3;  // raised by the race
  player().avatar.wonItem = 55;
  seqNetResult* s = start(new seqNetResult());
  frame1();
  frame1();
  EXPECT_TRUE(s->bWon);
  EXPECT_EQ(s->slWinPoints, 1000 + 300);
  EXPECT_EQ(s->slAdvantageBonus, 100);
  EXPECT_EQ(s->slTotal, 100 + 1300 + 100);
  EXPECT_EQ(player().avatarPoint, 1);
  EXPECT_TRUE(s->bAvatarOverflow);
  EXPECT_TRUE(s->bStrWinLimit) << "3 of a limit of 3";
  EXPECT_EQ(session_->ulAwardWord & 0xE, 0x4u) << "30 network wins";
  EXPECT_EQ(session_->slStraightWinCount, 3) << "the network race raised the counter";
  // The count: nothing moves in the first 3 s, then 1500 points at 50 a millisecond.
  for (int i = 0; i < 3000 / kFrameMs - 3; ++i) frame1();
  // Two frames have already run, so the loop above stops just short of the 3 s pause and the whole
  // total must still be waiting.
  EXPECT_EQ(s->slToCount, s->slTotal);
  // 1500 points need 30 ms; the bound of 10 frames keeps a stuck count from looping forever.
  for (int i = 0; i < 10 && s->slToCount > 0; ++i) frame1();
  EXPECT_EQ(s->slShown, 1000 + 1500);
  EXPECT_TRUE(s->bCountingDone);
  ASSERT_TRUE(runToEnd(3000, cUi::kBTN_START));
  EXPECT_EQ(result_, 1 | 2) << "limit and avatar part due";
  EXPECT_EQ(player().drvPoint, 2500);
  EXPECT_EQ(player().avatar.wonItem, 55) << "the network result leaves the pending item to the slot";
}

TEST_F(BattleResult, ThreeThousandPointsTakeSixtyMillisecondsAfterThePause) {
  settings().RaceBonus = 3000;
  race(1);
  player().cardID = 0;  // without a card: no avatar points
  seqVSResult* s = start(new seqVSResult());
  frame1();
  const int32_t begin = cTimer::_nFrameTime;
  while (current() != nullptr && s->slToCount == s->slTotal) frame1(0, 10);
  const int32_t firstStep = cTimer::_nFrameTime;
  EXPECT_GE(firstStep - begin, 3000);
  while (current() != nullptr && !s->bCountingDone) frame1(0, 10);
  // 3000 points at 50 a millisecond take 60 ms. The first 10 ms frame moves 500, which leaves 2500
  // for the next 50 ms.
  EXPECT_EQ(cTimer::_nFrameTime - firstStep, 60 - 10) << "the first step already counted 10 ms";
  EXPECT_EQ(s->slShown, 4000);
  EXPECT_EQ(s->usNewAvatar, s->usOldAvatar);
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(player().drvPoint, 4000);
  EXPECT_TRUE(visited(seqVSResult::kPHASE_WAIT_AND_KILL));
  EXPECT_FALSE(visited(seqVSResult::kPHASE_MYCHARA_PARTS));
}

TEST_F(BattleResult, InStoreWinReachingTheLimitWithAnAvatarPart) {
  race(0);
  player().avatarPoint = 9;
  player().storeBattle.curStreak = 3;
  // One below the limit of 3: the result itself must raise the counter before it compares, or bit
  // 1 would be missing from the result code.
  session_->slStraightWinCount = 2;
  seqVSResult* s = start(new seqVSResult());
  frame1();
  frame1();
  EXPECT_EQ(session_->slStraightWinCount, 3) << "the in-store result raises the counter";
  EXPECT_EQ(session_->ulAwardWord & 0xF0, 0x10u);
  EXPECT_EQ(s->slWinPoints, 500);
  ASSERT_TRUE(runToEnd(4000, cUi::kBTN_START));
  EXPECT_TRUE(visited(seqVSResult::kPHASE_MYCHARA_PARTS));
  // Limit reached and part due, as on the network, plus bit 4, which the network results with a
  // part due do not return.
  EXPECT_EQ(result_, 1 | 2 | 4);
  EXPECT_EQ(player().avatar.wonItem, -1) << "a part is due";
  // 9 + 3 = 12 wraps to 2.
  EXPECT_EQ(player().avatarPoint, 2);
}

TEST_F(BattleResult, ALimitOfOneMeansNone) {
  system_.Config.nInShopWinLimit = 1;
  race(0);
  // Well past the configured limit, so a plain comparison would set bit 1.
  session_->slStraightWinCount = 5;
  start(new seqVSResult());
  ASSERT_TRUE(runToEnd(4000, cUi::kBTN_START));
  EXPECT_EQ(result_ & 1, 0);
  EXPECT_EQ(result_ & 2, 2);
}

TEST_F(BattleResult, ANetworkEventBattlePassesAtOnce) {
  // The mode flags sit in the byte above the mode, hence the shift; getModeFlags() reads them back
  // unshifted.
  session_->ulModeWord = cGameSession::kSESSION_MODE_NET_BATTLE | (0x08u << 8);
  race(0);
  player().avatarPoint = 1;
  seqNetResult* s = start(new seqNetResult());
  for (int i = 0; i < 6 && current() != nullptr && current()->slPhase <= seqNetResult::kPHASE_POINT_RESULT; ++i) frame1();
  EXPECT_EQ(s->slTotal, 0);
  EXPECT_EQ(s->slDeadline, 0) << "no deadline is set";
  EXPECT_GT(current()->slPhase, seqNetResult::kPHASE_POINT_RESULT) << "phase 1 passed on its first ticks";
  EXPECT_LT(sinceStart(), 200);
  EXPECT_EQ(player().drvPoint, 1000);
  // The win's 3 avatar points are still added, although the battle earns no driver points.
  EXPECT_EQ(player().avatarPoint, 4);
  EXPECT_GE(heard("rankup_se"), 1);
}

TEST_F(BattleResult, ARivalChallengeWinAddsAvatarPointsAndTheClearBonus) {
  session_->ulModeWord = cGameSession::kSESSION_MODE_NET_BATTLE | (0x10u << 8);
  race(0);
  // The win alone gives 2 + 3 = 5 and no part; only the challenge's extra 5 reaches 10.
  player().avatarPoint = 2;
  seqNetResult* s = start(new seqNetResult());
  ASSERT_TRUE(runToEnd(6000));
  EXPECT_TRUE(visited(seqNetResult::kPHASE_EXTRA_AVATAR_POINT));
  EXPECT_TRUE(visited(seqNetResult::kPHASE_RIVAL_CHALLENGE_BONUS));
  (void)s;
  EXPECT_EQ(player().avatarPoint, 0) << "2 + 3 + 5 wraps";
  EXPECT_EQ(result_, 2) << "the extra points made a part due";
  // Starting points, race bonus, network win bonus and clear bonus: 4100 in all.
  EXPECT_EQ(player().drvPoint, 1000 + 100 + 1000 + 2000);
  EXPECT_EQ(songPlayer("SE:RIVAL_DEFEAT_BONUS"), 1) << "on the second streamed player";
  EXPECT_EQ(session_->getModeFlags() & 0x10u, 0u) << "the challenge flag is cleared on exit";
}

// The network result starts its song only on a music player that has none under way; the
// in-store result always starts it.
TEST_F(BattleResult, TheNetworkResultSongStartsOnlyWhenNoSongIsUnderWay) {
  struct Case {
    const char* name;
    int32_t status;
    bool network;
    bool started;
  };
  const Case cases[] = {
      {"network, a song playing", ADXT_STAT_PLAYING, true, false},
      {"network, a song reading its header", ADXT_STAT_DECINFO, true, false},
      {"network, a song preparing", ADXT_STAT_PREP, true, false},
      {"network, a song playing its decoded tail", ADXT_STAT_DECEND, true, false},
      {"network, stopped", ADXT_STAT_STOP, true, true},
      {"network, played to its end", ADXT_STAT_PLAYEND, true, true},
      {"network, failed", ADXT_STAT_ERROR, true, true},
      {"network, no player", iAppSound::kADX_NO_PLAYER, true, true},
      {"in-store, a song playing", ADXT_STAT_PLAYING, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session_->ulModeWord = c.network ? cGameSession::kSESSION_MODE_NET_BATTLE : cGameSession::kSESSION_MODE_STORE_BATTLE;
    race(0);
    // The recorded calls carry over between cases, so they are cleared for heard() to count only
    // this case's song. The player status must be set before the sequence starts, as it decides
    // whether the song does.
    sound_.calls.clear();
    sound_.adxStatus = c.status;
    // The two result types differ, so one branch is cast to the common base for the conditional to
    // have a single type.
    cSequence* s = c.network ? static_cast<cSequence*>(start(new seqNetResult())) : start(new seqVSResult());
    frame1();
    frame1();
    EXPECT_EQ(heard("SONG:RESULT01"), c.started ? 1 : 0);
    EXPECT_EQ(songPlayer("SONG:RESULT01"), c.started ? 0 : -1) << "on the music player";
    // The sequence is ended here so that the next case does not start beside one still running.
    s->kill();
    ASSERT_TRUE(runToEnd(10));
  }
}

TEST(BattleResultNames, Names) {
  // These sequences are never started; the name is read after a direct makeName() call.
  seqVSResult vs;
  vs.makeName();
  EXPECT_STREQ(vs.strName, "VsResult");
  seqNetResult net;
  net.makeName();
  EXPECT_STREQ(net.strName, "NetResult");
}

}  // namespace
