// The game setting table: number forms, the course time table and its keys, the recover
// chain, defaults of missing categories and short lists, and the option bytes' defaults.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/GameDB.h"
#include "game/app/seam/CourseTable.h"
#include "game/util/SettingFile.h"

namespace {

// Course names are the first part of the category names: course 0 reads [Harrow_Dry_Forward] and
// its three variants. With three courses and four variants each, the time table has 12 entries.
class ThreeCourses : public iCourseTable {
public:
  int32_t getCourseCount() const override { return 3; }
  const char* getCourseName(int32_t course) const override {
    static const char* const names[] = {"Harrow", "Lindmoor", "Cobalt"};
    return course >= 0 && course < 3 ? names[course] : nullptr;
  }
  int32_t getCourseType(int32_t) const override { return 1; }
  int32_t getCheckpointCount(int32_t) const override { return 3; }
  int32_t getLapCount(int32_t) const override { return 0; }
};

class GameDBTest : public ::testing::Test {
protected:
  // Parses the text in memory and prepares db_ from it. EXPECT is used since GoogleTest's ASSERT
  // macros need a function returning void. Further calls prepare the same db_ again, so take the
  // returned reference anew after each.
  const cGameSetting& read(const std::string& text) {
    cSettingFile file;
    file.loadFromMemory(text.data(), text.size());
    db_.prepare(file, &courses_);
    EXPECT_NE(db_.pSetting, nullptr);
    return *db_.pSetting;
  }
  // The course number sits in the low bits, rain in bit 24 and backward in bit 28: key(2, true,
  // true) is 0x11000002.
  static constexpr uint32_t key(uint32_t course, bool rain, bool backward) {
    return course | (rain ? 1u << 24 : 0u) | (backward ? 1u << 28 : 0u);
  }

  // Declared before db_, which is given its address, so it is destroyed after it.
  ThreeCourses courses_;
  cGameDB_Dynamic db_;
};

// A single number takes its base from its prefix, so 0x10 is 16 and 010 is octal 8. In a list the
// same 010 is read as decimal 10, as TimeTable[0] shows.
TEST_F(GameDBTest, SinglesTakeTheirBaseFromThePrefixAndListsAreDecimal) {
  const cGameSetting& s = read(
      "[PointAssignment]\nStoryBattlePoint = 0x10\nStory2ndWinBonus = 010\nRaceBonus = 12\n"
      "Story3rdBonusRate = 1.25\nTAFinishBonus = 4294967297\n"
      "[Harrow_Dry_Forward]\nTimeTable = 010,20,30,40\nSlowCarBoost = 0.5\n");
  EXPECT_EQ(s.StoryBattlePoint, 16u);
  EXPECT_EQ(s.Story2ndWinBonus, 8u);
  EXPECT_EQ(s.RaceBonus, 12u);
  EXPECT_FLOAT_EQ(s.Story3rdBonusRate, 1.25f);
  EXPECT_EQ(s.TAFinishBonus, 1u);  // the low 32 bits of 2^32 + 1
  const cCourseTimeSetting* t = db_.getCourseTimeSetting(key(0, false, false));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->TimeTable[0], 10);
  EXPECT_EQ(t->TimeTable[3], 40);
  EXPECT_FLOAT_EQ(t->SlowCarBoost, 0.5f);
}

TEST_F(GameDBTest, CourseKeysPickTheirEntryAndOutOfRangeCoursesNone) {
  read("[Cobalt_Rain_Backward]\nTimeTable = 1,2,3,4\n");
  const cCourseTimeSetting* entry = db_.getCourseTimeSetting(key(2, true, true));
  ASSERT_NE(entry, nullptr);
  // The position is four times the course, plus 1 for rain, plus 2 for backward: 8 + 1 + 2 = 11,
  // the last entry of three courses. Below, course 1 dry and backward gives 4 + 0 + 2 = 6.
  EXPECT_EQ(entry - db_.pSetting->pCourseTime, 11);
  EXPECT_EQ(entry->TimeTable[0], 1);
  EXPECT_EQ(db_.getCourseTimeSetting(key(1, false, true)) - db_.pSetting->pCourseTime, 6);
  // Course 3 is the first past the count, and must give null rather than an entry beyond the
  // table.
  EXPECT_EQ(db_.getCourseTimeSetting(key(3, false, false)), nullptr);
  EXPECT_EQ(db_.getCourseTimeSetting(key(255, true, true)), nullptr);
}

TEST_F(GameDBTest, VariantsWithoutTheirCategoryAndShortListsKeepTheDefaults) {
  read("[Lindmoor_Dry_Forward]\nTimeTable = 70,20\nDiffAdjust = -9\n");
  // [Harrow_Rain_Forward] is not in the text, yet its entry exists and holds the defaults: a
  // missing category is no reason for a null pointer.
  const cCourseTimeSetting* missing = db_.getCourseTimeSetting(key(0, true, false));
  ASSERT_NE(missing, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(missing->TimeTable[i], 90);
  EXPECT_EQ(missing->DiffAdjust[0], -5);
  EXPECT_EQ(missing->DiffAdjust[1], -3);
  EXPECT_EQ(missing->DiffAdjust[2], 3);
  EXPECT_EQ(missing->DiffAdjust[3], 5);
  EXPECT_FLOAT_EQ(missing->SlowCarBoost, 1.0f);
  // A list shorter than its row replaces the leading values and leaves the others: 70,20 gives 70,
  // 20, 90, 90, and the single -9 leaves the -3 after it.
  const cCourseTimeSetting* shortList = db_.getCourseTimeSetting(key(1, false, false));
  ASSERT_NE(shortList, nullptr);
  EXPECT_EQ(shortList->TimeTable[0], 70);
  EXPECT_EQ(shortList->TimeTable[1], 20);
  EXPECT_EQ(shortList->TimeTable[2], 90);
  EXPECT_EQ(shortList->TimeTable[3], 90);
  EXPECT_EQ(shortList->DiffAdjust[0], -9);
  EXPECT_EQ(shortList->DiffAdjust[1], -3);
}

// Rows run from class D at 0 to class S at 4. The eighth and ninth values of the S row have no
// column and are dropped, and the columns a short row does not reach stay 0.
TEST_F(GameDBTest, ClassRowsTakeSevenValuesAndIgnoreExtras) {
  const cGameSetting& s = read(
      "[DrvClassPointTable]\nClassS_WinnerAddition = 1,2,3,4,5,6,7,8,9\nClassD_LoserAddition = -1,-2\n"
      "Pride_Loseraddition = 0x20\n");
  EXPECT_EQ(s.WinnerAddition[4][0], 1);
  EXPECT_EQ(s.WinnerAddition[4][6], 7);
  EXPECT_EQ(s.LoserAddition[0][0], -1);
  EXPECT_EQ(s.LoserAddition[0][1], -2);
  EXPECT_EQ(s.LoserAddition[0][2], 0);
  EXPECT_EQ(s.Pride_Loseraddition, 32u);
}

// The chain runs from RecoverPerPlayCount over PowerOffCounterRecover to
// WanDisconnectCounterRecover. In the second case the 4 is present but the power-off value is
// missing, so the disconnect value stays 0. The default of the first is -1, not 0.
TEST_F(GameDBTest, TheRecoverChainReadsEachValueOnlyAfterTheOneBefore) {
  struct Case {
    const char* text;
    int32_t perPlay;
    uint32_t powerOff;
    uint32_t disconnect;
  };
  const Case cases[] = {
      {"[CheatPenaltyRecover]\nWanDisconnectCounterRecover = 4\n", -1, 0, 0},
      {"[CheatPenaltyRecover]\nRecoverPerPlayCount = 7\nWanDisconnectCounterRecover = 4\n", 7, 0, 0},
      {"[CheatPenaltyRecover]\nRecoverPerPlayCount = 7\nPowerOffCounterRecover = 2\nWanDisconnectCounterRecover = 4\n",
       7, 2, 4},
      {"[Other]\nKey = 1\n", -1, 0, 0},
  };
  for (const Case& c : cases) {
    const cGameSetting& s = read(c.text);
    EXPECT_EQ(s.RecoverPerPlayCount, c.perPlay) << c.text;
    EXPECT_EQ(s.PowerOffCounterRecover, c.powerOff) << c.text;
    EXPECT_EQ(s.WanDisconnectCounterRecover, c.disconnect) << c.text;
  }
}

TEST_F(GameDBTest, PenaltyAndEventTablesFillTheirRows) {
  const cGameSetting& s = read(
      "[CheatPenaltyTable2]\nPridePenaltyThreshold = 9\nBattleCountAddition = 3\n"
      "[EventModePointTable]\nVSEventWinBonus = 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\n"
      "VSEventContWinBonusRate = 1.5,2.5\nVSEventCPLeadBonusRate = 0.75\nVSEventMatchClassMax = 4\n"
      "[PointAssignment]\nVSAdvantageBonusMax = 1e300\n");
  // The digit at the end of the category name picks the row, so table 2 must leave row 0 at its
  // zeros.
  EXPECT_EQ(s.CheatPenalty[0].PridePenaltyThreshold, 0u);
  EXPECT_EQ(s.CheatPenalty[2].PridePenaltyThreshold, 9u);
  EXPECT_EQ(s.CheatPenalty[2].BattleCountAddition, 3u);
  // Seventeen values are given for sixteen places: the last place keeps 16 and the 17 is ignored.
  EXPECT_EQ(s.EventMode.VSEventWinBonus[15], 16);
  EXPECT_FLOAT_EQ(s.EventMode.VSEventContWinBonusRate[1], 2.5f);
  EXPECT_FLOAT_EQ(s.EventMode.VSEventContWinBonusRate[2], 0.0f);
  EXPECT_FLOAT_EQ(s.EventMode.VSEventCPLeadBonusRate, 0.75f);
  EXPECT_EQ(s.EventMode.VSEventMatchClassMax, 4u);
  EXPECT_EQ(s.VSAdvantageBonusMax, FLT_MAX);  // beyond the float's range: its largest
}

TEST_F(GameDBTest, WithoutAFileOrACourseTableNothingIsFound) {
  cGameDB_Dynamic none;
  none.prepare();  // the test's folder has no data tree
  EXPECT_EQ(none.pSetting, nullptr);
  EXPECT_EQ(none.getCourseTimeSetting(0), nullptr);
  cSettingFile file;
  // The setting file was never loaded, but handing over a file object is enough to get a setting
  // with defaults. Without a course table there is no time table, and the lookup must notice that
  // before it indexes.
  db_.prepare(file, nullptr);
  ASSERT_NE(db_.pSetting, nullptr);
  EXPECT_EQ(db_.pSetting->pCourseTime, nullptr);
  EXPECT_EQ(db_.getCourseTimeSetting(0), nullptr);
}

TEST(GameConfig, InitGivesTheDefaultsWithTheCabinetsView) {
  cGameConfig config;
  // The argument shows up in bit 3 of the third byte: 0x0D with 1 and 0x05 with 0. The other bytes
  // are the same for both.
  config.init(1);
  EXPECT_EQ(std::vector<uint8_t>(config.ucData, config.ucData + 4), (std::vector<uint8_t>{0x14, 0x01, 0x0D, 0x00}));
  config.init(0);
  EXPECT_EQ(std::vector<uint8_t>(config.ucData, config.ucData + 4), (std::vector<uint8_t>{0x14, 0x01, 0x05, 0x00}));
}

}  // namespace
