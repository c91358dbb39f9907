// The story's rules that need no screen: the result's points (with advantage products far out
// of range), the talk's scene and music tables, the celebration's sound rows and the decision
// after a conquest, the continue's results and preview lengths, the ending's replay periods,
// window, bars and night light, the rival select's countdown and marks, the race's give-up
// rule and the loading's start-time adjustment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/RivalBattleStatus.h"
#include "game/app/Race.h"
#include "game/camera/CourseCodeNames.h"
#include "game/playerdata/Player.h"
#include "game/story/SeqAreaConquered.h"
#include "game/story/SeqRivalSelect.h"
#include "game/story/SeqRivalTalk.h"
#include "game/story/SeqStoryContinue.h"
#include "game/story/SeqStoryEnding.h"
#include "game/story/SeqStoryLoadResource.h"
#include "game/story/SeqStoryRace.h"
#include "game/story/SeqStoryResult.h"
#include "game/story/StoryProgress.h"
#include "game/tests/fakes/StoryFakes.h"

namespace {

// Each row is one call of computePoints with a base win value of 1000. The expected total is
// battle + win + advantage bonus: for the third win, (1000 + 50) x 1.5 = 1575, and with the 100
// battle points 1675. On a loss the win part is 0 but the other two are still added.
TEST(StoryResultPoints, WinsBonusesAndAdvantage) {
  seqStoryResult::sPointSettings s;
  s.battlePoint = 100;
  s.secondWinBonus = 50;
  s.thirdBonusRate = 1.5;
  s.advantageBonusMax = 300.0;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    bool won;
    // The history with this rival before the race: 0 none, 1 lost to, 2 beaten once, 3 beaten
    // twice. It picks the win formula: 0 and 1 pay the plain value, 2 adds secondWinBonus, 3 also
    // multiplies by thirdBonusRate.
    int32_t before;
    // Multiplied by rate, truncated and held between 0 and advantageBonusMax: 12.9 x 2.0 = 25.8
    // gives 25, 10.0 x 2.0 gives 20, and 1000.0 x 2.0 stops at 300.
    double advantage;
    double rate;
    int32_t win, bonus, gained;
  };
  const Case cases[] = {
      {"first win", true, 0, 10.0, 2.0, 1000, 20, 1120},
      {"first win after a loss", true, 1, 0.0, 2.0, 1000, 0, 1100},
      {"second win", true, 2, 0.0, 2.0, 1050, 0, 1150},
      {"third win: (win + bonus) x rate, truncated", true, 3, 0.0, 2.0, 1575, 0, 1675},
      {"a loss still gives the battle points and the bonus", false, 2, 12.9, 2.0, 0, 25, 125},
      {"the bonus is capped", false, 0, 1000.0, 2.0, 0, 300, 400},
      {"a negative product gives no bonus", true, 0, -50.0, 2.0, 1000, 0, 1100},
      {"a product beyond 32 bits is capped, not undefined", false, 0, 1e30, 1e30, 0, 300, 400},
      {"a NaN product gives no bonus", false, 0, nan, 2.0, 0, 0, 100},
      {"an infinite product is capped", false, 0, std::numeric_limits<double>::infinity(), 1.0, 0, 300, 400},
  };
  for (const Case& c : cases) {
    const auto p = seqStoryResult::computePoints(s, 1000, c.rate, c.won, c.before, c.advantage);
    EXPECT_EQ(p.battle, 100) << c.name;
    EXPECT_EQ(p.win, c.win) << c.name;
    EXPECT_EQ(p.advantageBonus, c.bonus) << c.name;
    EXPECT_EQ(p.gained, c.gained) << c.name;
  }
  // A third-win rate that overflows, and a NaN rate.
  s.thirdBonusRate = 1e300;
  // The advantage rate is 0 here, so the win part is tested alone. 1050 x 1e300 does not fit in 32
  // bits and must saturate at the largest int32_t, since converting such a double directly is
  // undefined in C++.
  EXPECT_EQ(seqStoryResult::computePoints(s, 1000, 0.0, true, 3, 0.0).win, 2147483647);
  s.thirdBonusRate = nan;
  // NaN fails every ordered comparison, so a clamp made of less-than and greater-than alone would
  // let it through to the conversion. The expected 0 pins that it is caught.
  EXPECT_EQ(seqStoryResult::computePoints(s, 1000, 0.0, true, 3, 0.0).win, 0);
  // A huge bonus maximum does not wrap when added up.
  s.advantageBonusMax = 1e20;
  s.thirdBonusRate = 1.0;
  // With the maximum at 1e20 the bonus itself saturates at 2147483647. Adding the 2000000000 for
  // the win and the 100 for the battle in 32 bits would wrap to a wrong total, so the sum has to
  // saturate as well.
  EXPECT_EQ(seqStoryResult::computePoints(s, 2000000000, 1e20, true, 0, 1e20).gained, 2147483647);
}

TEST(StoryResultPoints, ConversionsAndTheCap) {
  EXPECT_EQ(seqStoryResult::toPoints(-0.5), 0);
  EXPECT_EQ(seqStoryResult::toPoints(7.99), 7);
  EXPECT_EQ(seqStoryResult::toPoints(3e9), 2147483647);
  EXPECT_EQ(seqStoryResult::toPoints(std::nan("")), 0);
  // The running total has its own cap, lower than the 32-bit one: 999999000 + 5000 would be
  // 1000004000 and stops at 999999999. A sum below zero, as -20 + 5, becomes 0.
  EXPECT_EQ(seqStoryResult::addPoints(999999000, 5000), 999999999);
  EXPECT_EQ(seqStoryResult::addPoints(10, 5), 15);
  EXPECT_EQ(seqStoryResult::addPoints(-20, 5), 0);
  char text[64];
  // Milliseconds split into minutes, seconds and thousandths: 83456 = 60000 + 23000 + 456. A
  // one-digit minute gets a leading space.
  seqStoryResult::formatTime(83456, text, sizeof text);
  EXPECT_STREQ(text, " 1'23\"456");
  // Zero stands for no time set, so dashes are written in place of digits rather than 0'00"000.
  seqStoryResult::formatTime(0, text, sizeof text);
  EXPECT_STREQ(text, "$x[29]--$x'$x[29]--$x\"$x[29]---$x");
}

// The scene name is the meeting's number (versus + 1) and a letter for the situation. Two cases
// leave that pattern: a win at the second meeting uses 1W, not 2W, and parting uses 1N whatever
// the history and the outcome.
TEST(RivalTalkTables, ScenesByHistoryAndSituation) {
  struct Case {
    int32_t versus;
    seqRivalTalk::TALK_SITUATION situation;
    bool won;
    const char* scene;
  };
  const Case cases[] = {
      {0, seqRivalTalk::kTALK_BEFORE, false, "1B"}, {0, seqRivalTalk::kTALK_AFTER, true, "1W"},
      {0, seqRivalTalk::kTALK_AFTER, false, "1L"},  {1, seqRivalTalk::kTALK_BEFORE, false, "2B"},
      {1, seqRivalTalk::kTALK_AFTER, true, "1W"},   {1, seqRivalTalk::kTALK_AFTER, false, "2L"},
      {2, seqRivalTalk::kTALK_BEFORE, false, "3B"}, {2, seqRivalTalk::kTALK_AFTER, true, "3W"},
      {2, seqRivalTalk::kTALK_AFTER, false, "3L"},  {0, seqRivalTalk::kTALK_PARTING, false, "1N"},
      {1, seqRivalTalk::kTALK_PARTING, true, "1N"}, {2, seqRivalTalk::kTALK_PARTING, false, "1N"},
      {2, seqRivalTalk::kTALK_BEFORE_3, false, "3B"}, {1, seqRivalTalk::kTALK_BEFORE_1, false, "2B"},
  };
  for (const Case& c : cases) {
    const int32_t i = seqRivalTalk::sceneIndex(c.versus, c.situation, c.won);
    // The bounds are asserted, not just expected, because the index is used on sceneNameTbl right
    // after.
    ASSERT_GE(i, 0);
    ASSERT_LT(i, seqRivalTalk::kScenes);
    EXPECT_STREQ(seqRivalTalk::sceneNameTbl[i], c.scene) << c.versus << "/" << c.situation << "/" << c.won;
  }
}

// The columns repeat in groups of six: column 0 of a group holds the entry song, 2 the win song, 3
// the lose song, and the others must be null. Win and lose songs are the same in each group of a
// row; the entry song may change after the first group.
TEST(RivalTalkTables, MusicRowsFollowTheColumnRule) {
  int rows = 0;
  bool split = false;
  for (const seqRivalTalk::sBgmRow& row : seqRivalTalk::bgmNameTbl) {
    // The table may hold rows without a key. They carry no rival, so they are neither checked nor
    // counted.
    if (row.key == nullptr) continue;
    ++rows;
    for (int32_t col = 0; col < seqRivalTalk::kScenes; ++col) {
      const int32_t c = col % 6;
      const char* cue = row.cue[col];
      if (c == 0) {
        // A fatal check, since building a std::string from a null pointer on the next line is
        // undefined.
        ASSERT_NE(cue, nullptr) << row.key << " " << col;
        EXPECT_EQ(std::string(cue).rfind("SONG:RIVAL_IN_", 0), 0u) << row.key;
      } else if (c == 2) {
        ASSERT_NE(cue, nullptr);
        EXPECT_EQ(std::string(cue).rfind("SONG:RIVAL_WIN_", 0), 0u) << row.key;
        EXPECT_STREQ(cue, row.cue[2]);
      } else if (c == 3) {
        ASSERT_NE(cue, nullptr);
        EXPECT_EQ(std::string(cue).rfind("SONG:RIVAL_LOSE_", 0), 0u) << row.key;
        EXPECT_STREQ(cue, row.cue[3]);
      } else {
        EXPECT_EQ(cue, nullptr) << row.key << " column " << col;
      }
    }
    // The one row whose entry song changes: 09A at the first meeting, 09B in the second and third
    // groups. Other rows must repeat column 0 in column 6.
    if (std::strcmp(row.cue[0], "SONG:RIVAL_IN_09A") == 0) {
      split = true;
      EXPECT_STREQ(row.cue[6], "SONG:RIVAL_IN_09B");
      EXPECT_STREQ(row.cue[12], "SONG:RIVAL_IN_09B");
    } else {
      EXPECT_STREQ(row.cue[6], row.cue[0]) << row.key;
    }
  }
  // Without this flag the test would still pass if the 09A row vanished from the table, as its
  // branch would just not run.
  EXPECT_TRUE(split);
  EXPECT_GE(rows, 4);
  for (const char* key : {story::kFirstRivalKey, story::kFinalRivalKey, "Drifter", "Veteran"}) {
    EXPECT_NE(seqRivalTalk::findBgmRow(key), nullptr) << key << ": the data tree's rivals have music";
  }
  EXPECT_EQ(seqRivalTalk::findBgmRow("Nobody"), nullptr);
  EXPECT_EQ(seqRivalTalk::findBgmRow(nullptr), nullptr);
}

TEST(AreaConqueredRows, SoundRowsAndTheChineseCabinet) {
  EXPECT_STREQ(seqAreaConquered::soundRow(6, false)->first, "SE:TOUGE_CLEAR_A4");
  EXPECT_EQ(seqAreaConquered::soundRow(6, false)->firstDelay, 1160);
  // The second argument changes the row for course 6, which then takes A3 and a delay of 1230 in
  // place of A4 and 1160. Courses outside 0 to 7 have no row and give null, so callers must test
  // the result before using it.
  EXPECT_STREQ(seqAreaConquered::soundRow(6, true)->first, "SE:TOUGE_CLEAR_A3") << "course 6 uses row 0";
  EXPECT_EQ(seqAreaConquered::soundRow(6, true)->firstDelay, 1230);
  EXPECT_STREQ(seqAreaConquered::soundRow(4, true)->first, "SE:TOUGE_CLEAR_A4");
  EXPECT_EQ(seqAreaConquered::soundRow(1, false)->secondDelay, 1920);
  EXPECT_EQ(seqAreaConquered::soundRow(8, false), nullptr);
  EXPECT_EQ(seqAreaConquered::soundRow(-1, false), nullptr);
  for (const char* name : seqAreaConquered::kEffectNames) {
    const std::string n = name;
    EXPECT_EQ(n.rfind("K500_cleared_", 0), 0u);
    EXPECT_EQ(n.substr(n.size() - 5), "_n_R8");
  }
}

class StoryProgressTest : public ::testing::Test {
protected:
  void SetUp() override {
    world_ = std::make_unique<story_fakes::StoryWorld>();
    session_.pPlayer = new cPlayer();
    session_.pGameConfig = new cGameConfig();
  }
  // The world is dropped here while session_ is still alive. Left to the destructor, the order
  // would be reversed, since members are destroyed last declared first.
  void TearDown() override { world_.reset(); }
  cPlayerData& player() { return session_.pPlayer->playerData; }
  std::unique_ptr<story_fakes::StoryWorld> world_;
  cGameSession session_;
};

// One mask bit per course: 0x7F lacks course 7, so decide gives 0; 0xFF has all eight. Then 1
// calls for the final rival in the first round, and 2 completes the round, raising the count up to
// 99 and clearing the rivals' status.
TEST_F(StoryProgressTest, AreaConqueredDecidesByRoundsAndFlags) {
  // The world's courses of a type other than -1: 0 to 7.
  struct Case {
    const char* name;
    uint32_t conquered;
    // Bit 0 tells that the call comes from a battle. It turns the first round's answer from 1 into
    // 2, and the round count goes from 0 to 1.
    uint32_t flags;
    int16_t rounds;
    int32_t result;
    int16_t roundsAfter;
    bool cleared;
  };
  const Case cases[] = {
      {"a course to go", 0x7F, 0, 0, 0, 0, false},
      {"the hidden course does not count; first round: the final rival", 0xFF, 0, 0, 1, 0, false},
      {"negative rounds read as the first round", 0xFF, 0, -3, 1, 0, false},
      {"a later round completes", 0xFF, 0, 2, 2, 3, true},
      {"from a battle in the first round: the round completes", 0xFF, 1, 0, 2, 1, true},
      {"the rounds stop at 99", 0xFF, 0, 99, 2, 99, true},
      {"a count above 99 reads as 99", 0xFF, 0, 500, 2, 99, true},
  };
  for (const Case& c : cases) {
    player().storyRounds = c.rounds;
    player().rivalStatus.ulConqueredMask = c.conquered;
    // Set to a nonzero value before each call, because a cleared status is how the test sees that
    // the round was completed. The award word is zeroed for the same reason: a value left by an
    // earlier case would hide a missing or extra award.
    player().rivalStatus.aulStatus[3] = 0x2;
    session_.ulAwardWord = 0;
    EXPECT_EQ(seqAreaConquered::decide(c.flags), c.result) << c.name;
    EXPECT_EQ(player().storyRounds, c.roundsAfter) << c.name;
    EXPECT_EQ(player().rivalStatus.aulStatus[3] == 0, c.cleared) << c.name;
    // The condition groups as (cleared and roundsAfter == 1), so the award is expected at the
    // first completion and not at later ones, such as 2 to 3.
    EXPECT_EQ(session_.ulAwardWord, c.cleared && c.roundsAfter == 1 ? story::kAWARD_FIRST_CLEAR : 0u) << c.name;
    if (c.cleared) {
      // The high four bits of this configuration byte carry the completed rounds, held at 10: 3
      // rounds read as 3, 99 as 10.
      EXPECT_EQ(session_.pGameConfig->ucData[1] >> 4, c.roundsAfter > 10 ? 10 : c.roundsAfter) << c.name;
    }
  }
}

TEST_F(StoryProgressTest, CountersAndKeys) {
  player().rivalChallengeCtr = 98;
  story::raiseChallengeCounter();
  story::raiseChallengeCounter();
  EXPECT_EQ(player().rivalChallengeCtr, 99);
  player().storyRounds = -1;
  EXPECT_EQ(story::clampRounds(), 0);
  EXPECT_EQ(player().storyRounds, 0) << "the clamped value is written back";
  const cRivalData& a = world_->rivals.add(story::kFinalRivalKey, 3);
  // A second rival on the same course, so that isFinalRival below cannot pass by looking at the
  // course alone.
  world_->rivals.add("Other", 3);
  const int32_t key = static_cast<int32_t>(a.ulRivalID);
  EXPECT_EQ(story::keyIndex(key), 0);
  EXPECT_EQ(story::keyCourse(key), 3);
  EXPECT_EQ(story::keyCell(key), 0);
  EXPECT_TRUE(story::isFinalRival(key));
  EXPECT_FALSE(story::isFinalRival(static_cast<int32_t>(world_->rivals.records[1].ulRivalID)));
  EXPECT_EQ(story::rivalKeyOf("Missing"), -1);
}

TEST(StoryLoading, TimeAdjustment) {
  // Seconds for difficulties 0, 1, 3 and 4. Difficulty 2 is neutral and has no entry, so values
  // above it index with d - 1: 3 takes adjust[2] = -10. The extra seconds are added before the
  // conversion to milliseconds: (-20 + 5) x 1000 = -15000. An out-of-range 7 adjusts nothing.
  const int32_t adjust[4] = {30, 20, -10, -20};
  EXPECT_EQ(story::timeAdjustMs(2, adjust, 0), 0);
  EXPECT_EQ(story::timeAdjustMs(0, adjust, 0), 30000);
  EXPECT_EQ(story::timeAdjustMs(1, adjust, 0), 20000);
  EXPECT_EQ(story::timeAdjustMs(3, adjust, 0), -10000) << "d - 1 above 2";
  EXPECT_EQ(story::timeAdjustMs(4, adjust, 5), -15000) << "a rival won before adds its extra time";
  EXPECT_EQ(story::timeAdjustMs(2, adjust, 5), 5000);
  EXPECT_EQ(story::timeAdjustMs(7, adjust, 0), 0);
}

TEST(StoryContinueRules, ResultsAndPreviewLengths) {
  using C = seqStoryContinue;
  EXPECT_EQ(C::resultOf(C::kQUERY_LOST, 0), C::kRESULT_REMATCH);
  EXPECT_EQ(C::resultOf(C::kQUERY_LOST, 1), C::kRESULT_LEAVE);
  EXPECT_EQ(C::resultOf(C::kQUERY_LOST, 2), C::kRESULT_END);
  // After a loss the first two choices mean rematch and leave; in these three modes they mean next
  // rival and other course. The third choice ends the story in each mode.
  for (C::QUERY_MODE m : {C::kQUERY_WON, C::kQUERY_CONQUERED, C::kQUERY_ROUND_COMPLETE}) {
    EXPECT_EQ(C::resultOf(m, 0), C::kRESULT_NEXT_RIVAL);
    EXPECT_EQ(C::resultOf(m, 1), C::kRESULT_OTHER_COURSE);
    EXPECT_EQ(C::resultOf(m, 2), C::kRESULT_END);
  }
  EXPECT_EQ(C::previewMs(0), 1416);
  // The stage boss kind lengthens the preview by 1000 ms. Bit 0 is passed along with it and must
  // not disturb the test for the boss.
  EXPECT_EQ(C::previewMs(story::kKIND_STAGE_BOSS | 1u), 2416);
  Continue3Selector afterWin(false), afterLoss(true);
  EXPECT_EQ(afterWin.getSize(), 3);
  EXPECT_EQ(afterWin.getItem(0)->strTitle, "次ライバル");
  EXPECT_EQ(afterLoss.getItem(0)->strTitle, "再戦");
  EXPECT_EQ(afterLoss.getItem(1)->strTitle, "遠征");
  EXPECT_EQ(afterLoss.getItem(2)->strTitle, "終了");
}

TEST(StoryEndingRules, PeriodsWindowBarsAndLight) {
  EXPECT_TRUE(seqStoryEnding::replayPeriods(90000).empty()) << "90 s is replayed whole";
  // A longer race is cut to two pieces of 90 s in total: the first 10 s, then 80 s from 45 s on.
  // The second piece starts 75 s before the end and runs 5 s past it, to 125000.
  const auto p = seqStoryEnding::replayPeriods(120000);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].ulBegin, 0u);
  EXPECT_EQ(p[0].ulLength, 10000u);
  EXPECT_EQ(p[1].ulBegin, 45000u);
  EXPECT_EQ(p[1].ulLength, 80000u);
  const _sScreenCoord w = seqStoryEnding::stretchViewport(1365, 768);
  EXPECT_EQ(w.slX, 546) << "40 % of the width, truncated";
  EXPECT_EQ(w.slY, 192);
  // Half of 1365 is 682.5, truncated to 682. The height is halved too, and the top at a quarter of
  // 768 centres the window vertically.
  EXPECT_EQ(w.slWidth, 682);
  EXPECT_EQ(w.slHeight, 384);
  float bars[4][4];
  seqStoryEnding::barRects(w, 1365, 768, bars);
  double covered = 0;
  // Each rectangle is left, top, right, bottom. The areas must add up to 1048320 - 261888 =
  // 786432; bars that overlap at the corners would give more, a gap less. The coordinates are
  // whole numbers, so the sum is exact.
  for (const float* r : bars) covered += (r[2] - r[0]) * (r[3] - r[1]);
  EXPECT_DOUBLE_EQ(covered, 1365.0 * 768.0 - 682.0 * 384.0) << "the bars cover the screen outside the window once";
  // The height is dropped, and the rest is scaled to length 1 and reversed: (3, -4) has length 5,
  // giving -0.6 and 0.8.
  const _sSerial::_sVector3d v = seqStoryEnding::nightLight({3.0f, -0.2f, -4.0f});
  EXPECT_FLOAT_EQ(v.x, -0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.0f);
  EXPECT_FLOAT_EQ(v.z, 0.8f);
  // With the height dropped nothing is left to scale, and dividing by a length of 0 would give
  // NaN.
  const _sSerial::_sVector3d zero = seqStoryEnding::nightLight({0.0f, -0.2f, 0.0f});
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_FALSE(std::isnan(zero.y)) << "a zero vector is left unchanged";
}

TEST(RivalSelectRules, CountdownAndMarks) {
  EXPECT_EQ(seqRivalSelect::shownSeconds(13000, 0, false), 13);
  // With the last argument true the display is held to one digit, at most 9. Time already run out
  // shows 0, not a negative number.
  EXPECT_EQ(seqRivalSelect::shownSeconds(10000, 0, true), 9) << "a fresh 10 s shows from 9";
  EXPECT_EQ(seqRivalSelect::shownSeconds(9500, 0, true), 9);
  EXPECT_EQ(seqRivalSelect::shownSeconds(-100, 0, true), 0);
  EXPECT_EQ(seqRivalSelect::resultMark(0), '_');
  EXPECT_EQ(seqRivalSelect::resultMark(1), 'm');
  EXPECT_EQ(seqRivalSelect::resultMark(2), '/');
  EXPECT_EQ(seqRivalSelect::resultMark(3), 'X');
  EXPECT_EQ(seqRivalSelect::resultMark(-1), '?');
}

// Each refused row differs from the allowed first one in a single argument, so a failure names the
// rule that broke. The configuration bit is 0x10; 0x08 is its neighbour and must not count.
TEST(StoryRaceRules, GiveUpRefusals) {
  struct Case {
    const char* name;
    uint8_t config;
    float progress;
    bool extending;
    int32_t state;
    bool allowed;
  };
  const Case cases[] = {
      {"allowed", 0x10, 0.5f, false, cRace::kRACE_STATE_RACING, true},
      {"configuration bit clear", 0x08, 0.5f, false, cRace::kRACE_STATE_RACING, false},
      {"99 % covered", 0x10, 0.99f, false, cRace::kRACE_STATE_RACING, false},
      {"during a time extension", 0x10, 0.5f, true, cRace::kRACE_STATE_RACING, false},
      {"not racing", 0x10, 0.5f, false, cRace::kRACE_STATE_GOAL, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(seqStoryRace::mayGiveUp(c.config, c.progress, c.extending, c.state), c.allowed) << c.name;
  }
}

TEST(StoryNames, EverySequenceNamesItself) {
  std::unique_ptr<cSequence> seqs[] = {
      std::make_unique<seqStoryLoadResource>(0), std::make_unique<seqRivalSelect>(false),
      std::make_unique<seqRivalTalk>(0, seqRivalTalk::kTALK_BEFORE), std::make_unique<seqStoryRace>(),
      std::make_unique<seqStoryResult>(), std::make_unique<seqAreaConquered>(0, 0u),
      std::make_unique<seqStoryContinue>(seqStoryContinue::kQUERY_LOST), std::make_unique<seqStoryEnding>(),
  };
  const char* names[] = {"StoryLoadResource", "RivalSelect", "RivalTalk", "StoryRace",
                         "StoryResult", "AreaConquered", "StoryContinue", "StoryEnding"};
  // The two arrays are matched by position and the loop runs over the sequences, so a sequence
  // added above needs its name at the same place below. makeName has to run first, as it fills
  // strName.
  for (size_t i = 0; i < std::size(seqs); ++i) {
    seqs[i]->makeName();
    EXPECT_STREQ(seqs[i]->strName, names[i]);
  }
}

}  // namespace

namespace {

// Ties the effect table to the shared course code names, index by index, so reordering or renaming
// courses in one table but not the other fails here.
TEST(AreaConqueredRows, TheEffectsAreNamedByTheCourseKeys) {
  for (int32_t i = 0; i < seqAreaConquered::kCourses; ++i) {
    EXPECT_EQ(std::string(seqAreaConquered::kEffectNames[i]),
              std::string("K500_cleared_") + course_names::kCodeName[i] + "_n_R8");
  }
}

}  // namespace
