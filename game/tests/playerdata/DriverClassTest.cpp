// The driver class: its texts, and the rule that moves it after a battle as one table over the
// class, its state, the result, the run and the opponent's column.
#include <gtest/gtest.h>

#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/playerdata/DriverClass.h"

namespace {

// Table values that name their table, tier and column: a win adds 10 * tier + col + 1, a win
// on a run 30 + 10 * tier + col, a loss -(10 + col), a loss on a run -(20 + col), a result of
// 0 adds 2.
cGameSetting settings(uint32_t losesToDrop) {
  // Zero-initialised, so a setting not assigned below reads as 0.
  cGameSetting s{};
  for (int t = 0; t < cGameSetting::kClasses; ++t) {
    for (int c = 0; c < cGameSetting::kClassColumns; ++c) {
      // In the middle column 3, a class 5 driver (tier 1) gains 10 + 3 + 1 = 14 for a plain win
      // and 30 + 10 + 3 = 43 on a win run, so the points a row ends with show which table and cell
      // were read.
      s.WinnerAddition[t][c] = 10 * t + c + 1;
      s.WinnerAdditionCnt[t][c] = 30 + 10 * t + c;
      s.LoserAddition[t][c] = -(10 + c);
      s.LoserAdditionCnt[t][c] = -(20 + c);
      s.ComWinAddition[t][c] = 2;
    }
  }
  s.Pride_StartPoint = 500;
  s.Pride_WinnerAddition = 50;
  // The field is unsigned, so the loss is stored as its 32-bit wrap-around; class 16 falling from
  // 100 to 60 shows that it still acts as -40.
  s.Pride_Loseraddition = static_cast<uint32_t>(-40);
  s.Pride_NoContestAddition = 5;
  // With 2 wins needed, a first win in a challenge only raises the counter, and the second one
  // promotes.
  s.WinsToPromote = 2;
  s.LosesToDroppedDown = losesToDrop;
  // Three different starting values, so that the points alone tell a promotion (20), a failed
  // challenge (60) and a demotion (30) apart. A promotion into class 16 starts at Pride_StartPoint
  // instead.
  s.PromotionSuccessPointBegin = 20;
  s.PromotionFailedPointBegin = 60;
  s.DroppedDownPointBegin = 30;
  return s;
}

// An argument of -1 asks the member function for the driver's own class, while the static one has
// no driver and answers "--" for it. Class 0 and numbers outside 1 to 16 have no letters either.
TEST(DriverClass, Letters) {
  cDriverClass c;
  c.classIndex = 9;
  EXPECT_STREQ(c.getClassLetter(), "B1");
  EXPECT_STREQ(c.getClassLetter(-1), "B1");
  EXPECT_STREQ(c.getClassLetter(17), "--");
  EXPECT_STREQ(c.getClassLetter(-2), "--");
  EXPECT_STREQ(c.getClassLetter(0), "--");
  EXPECT_STREQ(cDriverClass::static_getClassLetter(1), "D3");
  EXPECT_STREQ(cDriverClass::static_getClassLetter(16), "SS");
  EXPECT_STREQ(cDriverClass::static_getClassLetter(-1), "--");
  // The tiers are uneven: classes 0 to 3, 4 to 6, 7 to 9, 10 to 12 and 13 to 16. Numbers outside
  // the range are clamped to the first or last tier.
  const int tiers[17] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4};
  for (int n = 0; n <= 16; ++n) EXPECT_EQ(cDriverClass::getTier(n), tiers[n]) << n;
  EXPECT_EQ(cDriverClass::getTier(-3), 0);
  EXPECT_EQ(cDriverClass::getTier(40), 4);
}

// One battle: the driver before it, the battle itself and the settings, then the expected return
// code and the driver after it.
struct Row {
  const char* what;
  int cls, state, points, counter;
  int opponent, result;
  CONTINUOUS_WIN_LOSE streak;
  bool capped;
  uint32_t losesToDrop;
  int code;
  int cls2, state2, points2, counter2;
};

// One-letter names keep each table row on a single line.
constexpr CONTINUOUS_WIN_LOSE N = kCONTINUOUS_NONE, W = kCONTINUOUS_WIN, L = kCONTINUOUS_LOSE;

// The column is the opponent's class minus the driver's plus 3, held within 0 to 6, or to 5 when
// capped. Class 5 beating class 10 gives 8, so column 6 and 50 + 17 = 67 points, or column 5 and
// 66 with the cap.
const Row kRows[] = {
    // Below class 16, losses.
    {"class 1 loses into 0 points: no danger", 1, 0, 5, 0, 1, -1, N, false, 1, 0, 1, 0, 0, 0},
    {"class 5 loses into danger", 5, 0, 5, 3, 5, -1, N, false, 1, 3, 5, 2, 0, 0},
    {"plain loss", 5, 0, 50, 0, 5, -1, N, false, 1, 8, 5, 0, 37, 0},
    {"loss on a loss run", 5, 0, 50, 0, 5, -1, L, false, 1, 8, 5, 0, 27, 0},
    {"loss on a win run counts as plain", 5, 0, 50, 0, 5, -1, W, false, 1, 8, 5, 0, 37, 0},
    {"loss in danger demotes", 5, 2, 0, 0, 5, -1, N, false, 1, 6, 4, 0, 30, 0},
    {"class 0 in danger stays", 0, 2, 0, 0, 0, -1, N, false, 1, 0, 0, 0, 30, 0},
    {"two losses needed: the first counts", 5, 2, 0, 0, 5, -1, N, false, 2, 0, 5, 2, 0, 1},
    {"two losses needed: the second demotes", 5, 2, 0, 1, 5, -1, N, false, 2, 6, 4, 0, 30, 0},
    {"loss in a promotion challenge", 5, 1, 100, 1, 5, -1, N, false, 1, 2, 5, 0, 60, 0},
    // Below class 16, wins and results of 0.
    {"challenge: first win counts", 15, 1, 100, 0, 15, 1, N, false, 1, 0, 15, 1, 100, 1},
    {"challenge: second win promotes to 16", 15, 1, 100, 1, 15, 1, N, false, 1, 5, 16, 0, 500, 0},
    {"challenge: second win promotes below 16", 9, 1, 100, 1, 9, 1, N, false, 1, 5, 10, 0, 20, 0},
    {"challenge: result 0 carries over", 9, 1, 100, 1, 9, 0, N, false, 1, 11, 9, 1, 100, 1},
    {"danger: result 0 carries over", 9, 2, 0, 0, 9, 0, N, false, 1, 12, 9, 2, 0, 0},
    {"danger: a win averts, points set", 5, 2, 3, 1, 5, 1, N, false, 1, 4, 5, 0, 14, 0},
    {"danger: a win on a run averts", 5, 2, 3, 0, 5, 1, W, false, 1, 4, 5, 0, 43, 0},
    {"plain win", 5, 0, 50, 0, 5, 1, N, false, 1, 7, 5, 0, 64, 0},
    {"win on a win run", 5, 0, 50, 0, 5, 1, W, false, 1, 7, 5, 0, 93, 0},
    {"result 0", 5, 0, 50, 0, 5, 0, N, false, 1, 7, 5, 0, 52, 0},
    {"win past 99 reaches the challenge", 5, 0, 95, 0, 5, 1, N, false, 1, 1, 5, 1, 100, 0},
    {"win to 99 exactly stays", 5, 0, 85, 0, 5, 1, N, false, 1, 7, 5, 0, 99, 0},
    // Columns.
    {"opponent five classes up: column 6", 5, 0, 50, 0, 10, 1, N, false, 1, 7, 5, 0, 67, 0},
    {"opponent five classes up, capped: column 5", 5, 0, 50, 0, 10, 1, N, true, 1, 7, 5, 0, 66, 0},
    {"opponent five classes down: column 0", 5, 0, 50, 0, 0, 1, N, false, 1, 7, 5, 0, 61, 0},
    {"opponent one class down: column 2", 5, 0, 50, 0, 4, 1, N, true, 1, 7, 5, 0, 63, 0},
    // Class 16.
    {"16: win up to the limit", 16, 0, 99990, 0, 16, 1, N, false, 1, 9, 16, 0, 99999, 0},
    {"16: no contest", 16, 0, 100, 0, 16, 0, N, false, 1, 9, 16, 0, 105, 0},
    {"16: loss", 16, 0, 100, 0, 16, -1, N, false, 1, 10, 16, 0, 60, 0},
    {"16: loss into danger", 16, 0, 30, 0, 16, -1, N, false, 1, 3, 16, 2, 0, 0},
    {"16: loss in danger demotes", 16, 2, 0, 3, 16, -1, N, false, 2, 6, 15, 0, 30, 0},
    {"16: result 0 in danger carries over", 16, 2, 0, 0, 16, 0, N, false, 1, 12, 16, 2, 0, 0},
    {"16: a win in danger averts", 16, 2, 0, 0, 16, 1, N, false, 1, 4, 16, 0, 50, 0},
};

TEST(DriverClass, UpdateTable) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    // Built anew for each row, because the number of losses that demote is part of the row.
    const cGameSetting s = settings(r.losesToDrop);
    cDriverClass c;
    c.classIndex = r.cls;
    c.state = r.state;
    c.points = r.points;
    c.counter = r.counter;
    // The call changes the driver in place, so the four fields are compared only after it.
    EXPECT_EQ(c.updateClass(r.opponent, r.result, r.streak, s, r.capped), r.code);
    EXPECT_EQ(c.classIndex, r.cls2);
    EXPECT_EQ(c.state, r.state2);
    EXPECT_EQ(c.points, r.points2);
    EXPECT_EQ(c.counter, r.counter2);
  }
}

// The settings and the cap come from the game database and the session's current race.
TEST(DriverClass, SettingsAndCapFromTheGame) {
  // The database only points at these settings, and both are locals, so the pointers are taken
  // back at the end of the test.
  cGameSetting s = settings(1);
  cGameDB_Dynamic db;
  db.pSetting = &s;
  cGameDB::_pInstance = &db;
  cGameSession session;
  for (bool eventBattle : {false, true}) {
    session.bEventBattle = eventBattle;
    // A new driver for each round, so that the points won in the first do not carry into the
    // second.
    cDriverClass c;
    c.classIndex = 5;
    c.points = 50;
    EXPECT_EQ(c.updateClass(12, 1, kCONTINUOUS_NONE), cDriverClass::kRESULT_POINTS_WIN);
    // Class 12 is seven classes up, which clamps to column 6 and adds 17; in an event battle the
    // cap holds it to column 5 and adds 16.
    EXPECT_EQ(c.points, eventBattle ? 66 : 67);
  }
  cGameDB::_pInstance = nullptr;
  db.pSetting = nullptr;
}

}  // namespace
