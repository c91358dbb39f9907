// The rules both cabinets compute alike: course code, random pick and the event battle's
// draws over scripted random values, the win rate's digits, the battle record, the timed
// sections, the agreed start and the guest names.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>

#include "game/battle/BattleRules.h"
#include "game/playerdata/PlayerData.h"

namespace {

std::deque<int> g_draws;
int scripted() {
  const int v = g_draws.empty() ? 0 : g_draws.front();
  if (!g_draws.empty()) g_draws.pop_front();
  return v;
}

TEST(BattleRules, CourseCodeFields) {
  EXPECT_EQ(battle::courseCode(-1, -1, -1, 0xF, 0xFF), battle::kCOURSE_NONE);
  EXPECT_EQ(battle::courseCode(1, 0, 1, 3, 5), 0x10130005u);
  EXPECT_EQ(battle::courseCode(0, -1, -1, 2, 0x104), 0x0FF20004u) << "course number & 0xFF";
  const uint32_t c = 0x01100204u;
  EXPECT_EQ(battle::directionOf(c), 0u);
  EXPECT_EQ(battle::weatherOf(c), 1u);
  EXPECT_EQ(battle::timeOf(c), 1u);
  EXPECT_EQ(battle::courseOf(c), 4u);
}

TEST(BattleRules, RandomPickThresholds) {
  struct Case {
    int r1, r2, r3, r4;
    uint32_t code;
  };
  const Case cases[] = {
      {8, 178, 0, 0, 0x00000000u},    {9, 179, 1, 0, 0x11000001u},   {27, 0, 0, 1, 0x00100001u},
      {28, 0, 0, 0, 0x00000002u},     {65, 0, 0, 0, 0x00000002u},    {66, 0, 0, 0, 0x00000003u},
      {104, 0, 0, 0, 0x00000004u},    {142, 0, 0, 0, 0x00000005u},   {180, 0, 0, 0, 0x00000006u},
      {217, 0, 0, 0, 0x00000006u},    {218, 0, 0, 0, 0x00000007u},   {255 + 256, 256 + 179, 3, 5, 0x11100007u},
  };
  for (const Case& c : cases) {
    g_draws = {c.r1, c.r2, c.r3, c.r4};
    EXPECT_EQ(battle::randomCourse(&scripted), c.code) << c.r1 << " " << c.r2;
    EXPECT_TRUE(g_draws.empty()) << "four draws";
  }
}

TEST(BattleRules, EventDrawsOnlyTheOpenFields) {
  struct Case {
    uint32_t code;
    std::deque<int> draws;
    uint32_t result;
    int32_t randomMode;
  };
  const Case cases[] = {
      {0xFFF00003u, {50, 30, 50}, 0x11100003u, 2},   // all open: at the limits each is drawn "on"
      {0xFFF00003u, {51, 31, 51}, 0x00000003u, 2},
      {0x0FF00003u, {30, 99}, 0x01000003u, 3},        // direction given: weather and time drawn
      {0x10000003u, {}, 0x10000003u, 0},              // nothing open: no draw
  };
  for (const Case& c : cases) {
    g_draws = c.draws;
    EXPECT_EQ(battle::eventRandomMode(c.code), c.randomMode) << std::hex << c.code;
    EXPECT_EQ(battle::drawOpenFields(c.code, &scripted), c.result) << std::hex << c.code;
    EXPECT_TRUE(g_draws.empty()) << std::hex << c.code;
  }
}

TEST(BattleRules, WinRateDigits) {
  EXPECT_EQ(battle::winRateDigits(3, 2), 667);
  EXPECT_EQ(battle::winRateDigits(0, 0), 0);
  EXPECT_EQ(battle::winRateDigits(1, 1), 1000);
  EXPECT_EQ(battle::winRateDigits(8, 1), 125);
  EXPECT_EQ(battle::winRateDigits(3, 0), 0);
}

TEST(BattleRules, BattleRecordAfterWinsAndLosses) {
  sBattleRecord r;
  battle::countBattle(r, false);
  EXPECT_EQ(r.games, 1u);
  EXPECT_EQ(r.curStreakIsLoss, 0) << "no battles before: not a consecutive loss";
  battle::countBattle(r, false);
  EXPECT_EQ(r.curStreakIsLoss, 1);
  battle::countBattle(r, true);
  battle::countBattle(r, true);
  EXPECT_EQ(r.wins, 2u);
  EXPECT_EQ(r.curStreak, 2);
  EXPECT_EQ(r.maxStreak, 2);
  EXPECT_EQ(r.curStreakIsLoss, 0);
  battle::countBattle(r, false);
  EXPECT_EQ(r.curStreak, 0);
  EXPECT_EQ(r.maxStreak, 2);
  EXPECT_EQ(r.curStreakIsLoss, 0) << "the run had wins";
  EXPECT_EQ(r.games, 5u);
}

TEST(BattleRules, ACutBattleCountsInTheRecordUpToItsLargestValue) {
  sBattleRecord r;
  battle::countCut(r);
  EXPECT_EQ(r.noContest, 1u);
  EXPECT_EQ(r.games, 0u) << "the battle itself is counted apart";
  r.noContest = UINT32_MAX;
  battle::countCut(r);
  EXPECT_EQ(r.noContest, UINT32_MAX);
}

TEST(BattleRules, TheEventMatchingValueIsHeldToTheClassTable) {
  // Rows as the game settings hold them: the last entry is the ceiling.
  const int32_t table[] = {0, 0, 1, 1, 2, 6, 8, 10, 12};
  const int32_t n = static_cast<int32_t>(std::size(table));
  struct Case {
    int32_t value, driverClass, want;
  };
  const Case cases[] = {
      {0, 0, 0},      // 0 - 5 is held at 0
      {-3, 0, 0},     // below the floor
      {0, 5, 1},      // 6 - 5
      {1, 5, 1},      // at the floor
      {2, 6, 3},      // 8 - 5
      {11, 7, 11},    // between floor and ceiling
      {12, 7, 12},    // at the ceiling
      {13, 7, 12},    // capped
      {400, 3, 12},   // capped
      {0, 40, 7},     // a class beyond the table takes its last row: 12 - 5
      {0, -2, 0},     // a class below the table takes its first row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(battle::clampEventMatching(c.value, c.driverClass, table, n), c.want) << c.value << " at class " << c.driverClass;
  }
  EXPECT_EQ(battle::clampEventMatching(77, 3, nullptr, 0), 77) << "no table: unchanged";
}

TEST(BattleRules, TimedSectionsAndTheAgreedStart) {
  EXPECT_EQ(battle::timedSections(4, battle::kCOURSE_TYPE_LAP, 2), 6);
  EXPECT_EQ(battle::timedSections(4, 0, 2), 3);
  EXPECT_EQ(battle::timedSections(0, 0, 1), 0);
  const int32_t stored = battle::storedStart(30000);
  EXPECT_EQ(stored, 35000);
  EXPECT_EQ(battle::greenLight(stored), 47000);
}

TEST(BattleRules, GuestNamesBySeatKeepTheirSeatDigit) {
  // Shift-JIS, as the screens draw driver names: "プレイヤー１", "プレイヤー２", "ＲＩＶＡＬ１",
  // "ＲＩＶＡＬ２".
  char name[32];
  battle::guestName(false, false, name, sizeof name);
  EXPECT_STREQ(name, "\x83\x76\x83\x8C\x83\x43\x83\x84\x81\x5B\x82\x50");
  battle::guestName(false, true, name, sizeof name);
  EXPECT_STREQ(name, "\x83\x76\x83\x8C\x83\x43\x83\x84\x81\x5B\x82\x51");
  battle::guestName(true, false, name, sizeof name);
  EXPECT_STREQ(name, "\x82\x71\x82\x68\x82\x75\x82\x60\x82\x6B\x82\x50");
  battle::guestName(true, true, name, sizeof name);
  EXPECT_STREQ(name, "\x82\x71\x82\x68\x82\x75\x82\x60\x82\x6B\x82\x51");
  char small[8];
  battle::guestName(false, true, small, sizeof small);
  EXPECT_STREQ(small, "\x83\x76\x83\x8C\x83\x43") << "cut at a character's end";
}

}  // namespace
