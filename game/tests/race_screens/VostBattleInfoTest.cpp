// The battle information panel on the data tree's panel resources: the tab scheme and its early
// exit, the full refresh of the group lists, the common section and the profile and record tabs
// of each variant, the win rate, the event-results tab and the course pages.
#include <gtest/gtest.h>

#include <cstring>

#include "game/app/RivalChallengeInfo.h"
#include "game/race_screens/VostBattleInfo.h"
#include "game/race_screens/VostBattleInfoParts.h"
#include "game/race_screens/VostBattleInfoVariant.h"
#include "game/tests/race_screens/BattleScreensFixture.h"

namespace battlescreens_test {
namespace {

using Args = cVostBattleInfo::Args;

// Each test builds a panel of one variant, calls start() and then update(), and reads the result
// back from the panel's two effects: list numbers with listOf, texts with textOf and lineOf, and
// picture patterns with layerPattern. Since update() does nothing when the tab and both records
// are the ones it had last time, a test that needs a rewrite changes the tab, hands over another
// record or builds a new panel.
class VostBattleInfoTest : public BattleScreensFixture {
protected:
  // A null record stands for the fixture's own me_ or you_. Two calls with the same tab and no
  // records therefore pass identical pointers, which the panel takes as nothing new.
  Args args(int32_t tab, const cPlayerData* me = nullptr, const cPlayerData* you = nullptr) {
    Args a;
    a.slTab = tab;
    a.pMyData = me != nullptr ? me : &me_;
    a.pRivalData = you != nullptr ? you : &you_;
    return a;
  }
  // A list number no switch writes: any switch afterwards replaces it.
  static void swapMarker(cVostEffect* e) { e->ulSwapSecond = 99; }
};

TEST(VostBattleInfoRate, WinRateIsA64BitQuotientInHundredths) {
  struct Row {
    uint32_t battles, wins;
    const char* shown;
  };
  // One win in 3 is 10000 / 3 = 3333 hundredths, 33.33 percent, shown as 33.3. No battles must
  // give 0.0 without a division, even with 5 wins on record. The last two rows are about width:
  // 300000 * 10000 = 3,000,000,000 no longer fits a signed 32-bit product, and 3000000 * 10000
  // doesn't fit an unsigned one either.
  const Row rows[] = {{3, 1, "33.3"}, {3, 2, "66.7"}, {0, 0, "0.0"}, {0, 5, "0.0"}, {400000, 300000, "75.0"},
                      {4000000, 3000000, "75.0"}};
  for (const Row& r : rows) {
    char shown[16];
    // The format rounds where the integer quotient cuts off: 2 of 3 is 6666 hundredths, 66.66, and
    // reads 66.7.
    std::snprintf(shown, sizeof shown, "%3.1f", static_cast<double>(battleinfo::winRate(r.battles, r.wins)));
    EXPECT_STREQ(shown, r.shown) << r.wins << " of " << r.battles;
  }
}

TEST(VostBattleInfoRate, RankTextsByRankAndAward) {
  struct Row {
    uint32_t rank;
    bool awarded;
    const char* part;  // "" for an empty text
  };
  // Rank 0 is the only rank here tried both ways, and the award flag decides between a word and
  // the number. The bracket at the start of "]0位" and "]2位" ties the match to the end of the
  // markup, so that a longer number ending in the same digit can't pass. From 10 to 1000 the first
  // markup number shrinks with the digits, 20, 16, 14, and 1001 is past the last rank with a text.
  const Row rows[] = {{0, true, "入賞"}, {0, false, "]0位"}, {1, false, "優勝"}, {2, true, "]2位"},
                      {10, false, "[20]$y[18]$b[1]10位"}, {100, false, "[16]$y[18]$b[1]100位"},
                      {1000, false, "[14]$y[18]$b[1]1000位"}, {1001, false, ""}};
  for (const Row& r : rows) {
    char text[battleinfo::kLineSize];
    battleinfo::rankText(r.rank, r.awarded, text);
    // strstr finds an empty string in any text, so the empty row needs a comparison of its own.
    if (r.part[0] == '\0') {
      EXPECT_STREQ(text, "") << r.rank;
    } else {
      EXPECT_NE(std::strstr(text, r.part), nullptr) << r.rank << ": " << text;
    }
  }
}

TEST(VostBattleInfoRate, CourseComparisonPatterns) {
  struct Row {
    uint32_t b1, w1, b2, w2;
    int32_t pair0;
  };
  // The patterns in order: neither side has battles, only the first has, only the second has,
  // equal rates (1 of 3 against 2 of 6), the first rate higher (2 of 2 against 1 of 2), the second
  // higher (1 of 4 against 3 of 4). Equality is judged on the rate and not on the counts.
  const Row rows[] = {{0, 0, 0, 0, 1}, {2, 1, 0, 0, 2}, {0, 0, 2, 1, 3}, {3, 1, 6, 2, 4}, {2, 2, 2, 1, 5}, {4, 1, 4, 3, 6}};
  for (const Row& r : rows) {
    EXPECT_EQ(battleinfo::comparisonPattern(0, r.b1, r.w1, r.b2, r.w2), r.pair0);
    // The second pair uses the same six cases moved up by 7, so 1 to 6 become 8 to 13.
    EXPECT_EQ(battleinfo::comparisonPattern(1, r.b1, r.w1, r.b2, r.w2), r.pair0 + 7);
  }
}

TEST_F(VostBattleInfoTest, TabSchemeOfTheNetworkPanel) {
  cVostBattleInfo panel(cVostBattleInfo::kBATTLE_TYPE_Z);
  ASSERT_NE(panel.pInfoZ, nullptr);
  EXPECT_EQ(panel.pInfoR, nullptr);
  cVostEffect* base = panel.pInfoZ->pBaseEffect;
  cVostEffect* text = panel.pInfoZ->pTextEffect;
  panel.start();
  // start() raises bFirst and the first update lowers it. It is what lets tab 0 be refreshed on
  // list 0 at first, while every later return to tab 0 in this test goes to list 1.
  EXPECT_TRUE(panel.pInfoZ->lastArgs.bFirst);
  panel.update(args(0));
  EXPECT_EQ(listOf(base, 0), 0) << "the first update with tab 0 stays on the opening list";
  EXPECT_FALSE(panel.pInfoZ->lastArgs.bFirst);
  EXPECT_EQ(textOf(text, 0), u"LOCAL");
  panel.update(args(1));
  // Apart from the opening, tab n stands on list n + 1 of group 0.
  EXPECT_EQ(listOf(base, 0), 2);
  EXPECT_EQ(listOf(text, 0), 2);
  EXPECT_EQ(text->pTrunk->_status.frameStep, 0.0f) << "a list switch runs the trunk with step 0";
  panel.update(args(0));
  EXPECT_EQ(listOf(base, 0), 1);
  EXPECT_EQ(text->pTrunk->_status.frameStep, 1.0f) << "back on the profile the texts ran ahead in steps of 1";
  EXPECT_EQ(base->pTrunk->_status.frameStep, 0.0f);

  // The same tab and records: nothing, even with changed contents.
  me_.setDriverName("RENAMED");
  // The comparison is by record address and not by content: me_ was renamed in place, so the panel
  // keeps the text it wrote before.
  panel.update(args(0));
  EXPECT_EQ(textOf(text, 0), u"LOCAL");
  // Another record with the same tab: rewritten, no list switch.
  cPlayerData other;
  other.init();
  other.setDriverName("OTHER");
  swapMarker(base);
  // The new opponent has another address, which is enough for a rewrite. The marker set just
  // before survives only if group 0 is left alone.
  panel.update(args(0, nullptr, &other));
  EXPECT_EQ(textOf(text, 1), u"OTHER");
  EXPECT_EQ(base->ulSwapSecond, 99u) << "no list was switched";
  panel.end();
  EXPECT_FALSE(base->bVisible);
  EXPECT_TRUE(text->bVisible) << "the texts stay until the panel goes";
}

TEST_F(VostBattleInfoTest, TabSchemeOfTheRivalAndLinkedPanelsAndAnUnknownType) {
  cVostBattleInfo rival(cVostBattleInfo::kBATTLE_TYPE_R);
  ASSERT_NE(rival.pInfoR, nullptr);
  rival.start();
  rival.update(args(0));
  // This variant switches twice for one tab, to list n + 1 and then n + 5: tab 1 gives 2 and 6,
  // tab 3 gives 4 and 8. Only the second number is left to read afterwards.
  rival.update(args(1));
  EXPECT_EQ(listOf(rival.pInfoR->pBaseEffect, 0), 6) << "list 2 and then 6";
  EXPECT_EQ(listOf(rival.pInfoR->pTextEffect, 0), 6);
  rival.update(args(3));
  EXPECT_EQ(listOf(rival.pInfoR->pBaseEffect, 0), 8) << "list 4 and then 8";
  EXPECT_EQ(listOf(rival.pInfoR->pTextEffect, 0), 8);
  EXPECT_EQ(listOf(rival.pInfoR->pBaseEffect, 5), 1);
  // Going back to tab 0 ends on list 1, as in the network panel, without a further list 5.
  rival.update(args(0));
  EXPECT_EQ(listOf(rival.pInfoR->pBaseEffect, 0), 1);

  cVostBattleInfo linked(cVostBattleInfo::kBATTLE_TYPE_V_EXP);
  ASSERT_NE(linked.pInfoVEXP, nullptr);
  linked.start();
  linked.update(args(1));
  EXPECT_EQ(listOf(linked.pInfoVEXP->pBaseEffect, 0), 2);
  EXPECT_EQ(listOf(linked.pInfoVEXP->pTextEffect, 0), 2);
  linked.update(args(0));
  EXPECT_EQ(listOf(linked.pInfoVEXP->pBaseEffect, 0), 1);
  // Tab 5 has no section to fill, yet group 0 still gets 5 + 1 = 6 and the tab is remembered in
  // lastArgs.
  linked.update(args(5));
  EXPECT_EQ(linked.pInfoVEXP->pBaseEffect->ulSwapSecond, 6u) << "a tab beyond the dispatch still switches group 0";
  EXPECT_EQ(linked.pInfoVEXP->lastArgs.slTab, 5);

  // A type outside the enumeration builds no variant. The three calls below have no expectations
  // of their own; that they return with every panel pointer null is the result.
  cVostBattleInfo none(static_cast<cVostBattleInfo::BATTLE_TYPE>(7));
  EXPECT_EQ(none.pInfoZ, nullptr);
  EXPECT_EQ(none.pInfoR, nullptr);
  EXPECT_EQ(none.pInfoV, nullptr);
  EXPECT_EQ(none.pInfoVEXP, nullptr);
  none.start();
  none.update(args(1));
  none.end();
}

TEST_F(VostBattleInfoTest, FullRefreshPairsTheMemberAndTeamBits) {
  struct Row {
    bool mine, theirs;
    int32_t pair;
  };
  // The pair number is the local player's bit plus twice the opponent's, so (true, false) is 1 and
  // (false, true) is 2.
  for (const Row& r : {Row{false, false, 0}, Row{true, false, 1}, Row{false, true, 2}, Row{true, true, 3}}) {
    me_.drvFlags = r.mine ? 0x80000000u : 0u;
    you_.drvFlags = r.theirs ? 0x80000000u : 0u;
    me_.teamFlag = r.mine ? 0x8080u : 0u;
    you_.teamFlag = r.theirs ? 0x8080u : 0u;
    // A new panel for each row, because the flags change inside the same two records and a panel
    // already updated with them on this tab would skip the refresh.
    cVostBattleInfo panel(cVostBattleInfo::kBATTLE_TYPE_Z);
    panel.start();
    panel.update(args(0));
    EXPECT_EQ(listOf(panel.pInfoZ->pBaseEffect, 1), r.pair);
    EXPECT_EQ(listOf(panel.pInfoZ->pTextEffect, 3), r.pair);
    EXPECT_EQ(listOf(panel.pInfoZ->pTextEffect, 4), r.pair);
    EXPECT_EQ(listOf(panel.pInfoZ->pBaseEffect, 5), 0);
    panel.update(args(1));
    EXPECT_EQ(listOf(panel.pInfoZ->pTextEffect, 3), 0) << "other tabs: no team flags";

    cVostBattleInfo rival(cVostBattleInfo::kBATTLE_TYPE_R);
    rival.start();
    rival.update(args(0));
    // Here the row with only the opponent's bit gives 0, where the network panel gives 2.
    EXPECT_EQ(listOf(rival.pInfoR->pTextEffect, 3), r.mine ? 1 : 0) << "the local player's bit alone";
  }
  session_->bEventBattle = true;
  cVostBattleInfo panel(cVostBattleInfo::kBATTLE_TYPE_Z);
  panel.start();
  panel.update(args(0));
  EXPECT_EQ(listOf(panel.pInfoZ->pBaseEffect, 2), 1);
  EXPECT_EQ(listOf(panel.pInfoZ->pTextEffect, 2), 1);
}

TEST_F(VostBattleInfoTest, CommonSectionsOfTheVariants) {
  cVostBattleInfo z(cVostBattleInfo::kBATTLE_TYPE_Z);
  z.start();
  z.update(args(0));
  EXPECT_EQ(textOf(z.pInfoZ->pTextEffect, 2), u"") << "outside an event battle";
  me_.eventProgress.ulResult[0] = 1234567;
  you_.eventProgress.ulResult[0] = 0;
  session_->bEventBattle = true;
  // Neither the event flag nor the results would cause a rewrite by themselves, so the tab moves
  // from 0 to 1 along with them. It also shows that the common section is written on a tab other
  // than the profile.
  z.update(args(1));
  EXPECT_EQ(textOf(z.pInfoZ->pTextEffect, 2), u"1,234,567");
  EXPECT_EQ(textOf(z.pInfoZ->pTextEffect, 3), u"0");

  me_.storeBattle.wins = 150000;
  // The count is taken as signed and held between 0 and 99,999. Read as unsigned, this value would
  // be 4,294,967,292 and end at the upper limit instead of 0.
  you_.storeBattle.wins = static_cast<uint32_t>(-4);
  cVostBattleInfo v(cVostBattleInfo::kBATTLE_TYPE_V);
  v.start();
  v.update(args(1));
  EXPECT_EQ(textOf(v.pInfoV->pTextEffect, 2), u"99,999");
  EXPECT_EQ(textOf(v.pInfoV->pTextEffect, 3), u"0");

  // The story team's name exactly is shown larger; a longer one is not.
  you_.setDriverName(battleinfo::kStoryTeamName);
  cVostBattleInfo r(cVostBattleInfo::kBATTLE_TYPE_R);
  r.start();
  r.update(args(0));
  EXPECT_EQ(textOf(r.pInfoR->pTextEffect, 1), u16(std::string("$x[35]") + battleinfo::kStoryTeamName + "$x"));
  cPlayerData longer;
  longer.init();
  longer.setDriverName((std::string(battleinfo::kStoryTeamName) + "X").c_str());
  // The longer name sits in a new record, so the unchanged tab 0 is still rewritten.
  r.update(args(0, nullptr, &longer));
  EXPECT_EQ(textOf(r.pInfoR->pTextEffect, 1), u16(std::string(battleinfo::kStoryTeamName) + "X"));
}

TEST_F(VostBattleInfoTest, RivalFaceGroupsOutsideTheTableShowPatternZero) {
  auto* info = new cRivalChallengeInfo;
  session_->pRivalChallengeInfo = info;
  struct Row {
    int32_t group, number, pattern;
  };
  // Numbers within a group start at 0, and number 2 of group 0 is pattern 3, which keeps pattern 0
  // free for groups outside the table. Groups 8 and -1 try both ends.
  for (const Row& row : {Row{0, 2, 3}, Row{5, 1, 50}, Row{7, 0, 57}, Row{8, 1, 0}, Row{-1, 1, 0}}) {
    info->aslWord[1] = row.group;
    info->aslWord[2] = row.number;
    EXPECT_EQ(battleinfo::rivalFacePattern(), row.pattern) << row.group;
  }
  // The session holds a bare pointer, so it is cleared before the object goes.
  session_->pRivalChallengeInfo = nullptr;
  delete info;
}

TEST_F(VostBattleInfoTest, ProfileTeamsAndAvatars) {
  me_.teamID = -1;
  you_.teamID = 7;
  you_.setTeamName("ROADRUNNERS");
  // The high byte is the team's size and the low byte the place in it: 0x0502 reads "No.2(5".
  you_.teamFlag = static_cast<uint16_t>((5 << 8) | 2);  // second of five
  cVostBattleInfo z(cVostBattleInfo::kBATTLE_TYPE_Z);
  z.start();
  z.update(args(0));
  const cVostEffect* text = z.pInfoZ->pTextEffect;
  EXPECT_EQ(lineOf(text, 8, 0), u"--");
  EXPECT_EQ(lineOf(text, 8, 1), u"");
  EXPECT_EQ(lineOf(text, 8, 2), u"ROADRUNNERS");
  EXPECT_TRUE(has(lineOf(text, 8, 3), "No.2(5"));

  // The colour avatar only once built; no texture leaves the key as it was.
  auto* plain = reinterpret_cast<_sSerial::_sTexture*>(&me_);
  auto* colour = reinterpret_cast<_sSerial::_sTexture*>(&you_);
  me_.avatar.pTexture = plain;
  me_.avatar.pFramedTexture = colour;
  me_.avatar.built = 0;
  EXPECT_EQ(battleinfo::avatarPicture(me_), plain);
  me_.avatar.built = 1;
  EXPECT_EQ(battleinfo::avatarPicture(me_), colour);
  me_.avatar.pTexture = nullptr;
  me_.avatar.pFramedTexture = nullptr;
}

TEST_F(VostBattleInfoTest, RecordTabClassPointsByTopClass) {
  struct Row {
    int32_t mine, theirs;
    const char* myLine;
    const char* theirLine;
    int32_t mark;
  };
  // Class 16 counts as a top class, 3 and 5 do not. With neither driver there both lines stay
  // empty and the mark is 0; with one there, the other gets a dash; the mark is 2 as soon as
  // points are shown.
  const Row rows[] = {{3, 5, "", "", 0}, {3, 16, "-", "4,321", 2}, {16, 16, "1,234", "4,321", 2}};
  me_.driverClass.points = 1234;
  you_.driverClass.points = 4321;
  me_.netBattle.games = 3;
  me_.netBattle.wins = 1;
  me_.netBattle.curStreak = 2;
  me_.netBattle.maxStreak = 0xFFFF;  // a signed 16-bit -1
  for (const Row& r : rows) {
    me_.driverClass.classIndex = r.mine;
    you_.driverClass.classIndex = r.theirs;
    cVostBattleInfo z(cVostBattleInfo::kBATTLE_TYPE_Z);
    z.start();
    z.update(args(1));
    const cVostEffect* text = z.pInfoZ->pTextEffect;
    EXPECT_EQ(lineOf(text, 10, 0), u16(r.myLine)) << r.mine << "/" << r.theirs;
    EXPECT_EQ(lineOf(text, 10, 1), u16(r.theirLine)) << r.mine << "/" << r.theirs;
    EXPECT_EQ(layerPattern(*z.pInfoZ->pBaseEffect, 17, 4), r.mark);
    EXPECT_TRUE(has(lineOf(text, 9, 0), "    3")) << "battles";
    EXPECT_TRUE(has(lineOf(text, 9, 1), "33.3%"));
    EXPECT_TRUE(has(lineOf(text, 9, 3), "   -1")) << "the longest streak is signed";
  }
}

TEST_F(VostBattleInfoTest, EventTabRowsRegionsAndMarks) {
  // Slot 0: regional, region 20 (beyond the table), rank 2, mark bit 1; slot 1 empty.
  auto& slot = me_.eventProgress.triples[0];
  slot.ulValue = 0x00000201u;  // format 1
  // The mark bits are lowest, the kind starts at bit 4 (2 regional, 1 nationwide) and the region
  // at bit 6: 1 + 32 + 1280 = 0x521.
  slot.usValue = static_cast<uint16_t>((2u << 4) | (20u << 6) | 1u);
  slot.ssValue = 2;
  me_.eventProgress.ulWords[0] = 11;
  me_.eventProgress.ulWords[1] = 22;
  cVostBattleInfo z(cVostBattleInfo::kBATTLE_TYPE_Z);
  z.start();
  z.update(args(2));
  const cVostEffect* text = z.pInfoZ->pTextEffect;
  const cVostEffect* base = z.pInfoZ->pBaseEffect;
  EXPECT_EQ(lineOf(text, 11, 0), u"22");
  EXPECT_EQ(lineOf(text, 11, 1), u"11");
  EXPECT_EQ(layerPattern(*base, 20, 0), 4) << "regional";
  EXPECT_EQ(layerPattern(*base, 19, 0), 1) << "the mark bit";
  EXPECT_EQ(layerPattern(*base, 21, 0), 7);
  EXPECT_EQ(layerPattern(*base, 19, 1), 2) << "an empty slot";
  EXPECT_EQ(layerPattern(*base, 20, 1), 6);
  EXPECT_EQ(layerPattern(*base, 21, 1), 8);
  // Region 20 reads region 15's name (a Shift-JIS text between the colour markup).
  EXPECT_TRUE(has(lineOf(text, 13, 0), "$c[00C0FFFF]"));
  // The name itself isn't compared; a line longer than the opening and closing markup proves that
  // some text stands between them.
  EXPECT_GT(lineOf(text, 13, 0).size(), std::strlen("$c[00C0FFFF]$c"));

  slot.usValue = static_cast<uint16_t>(1u << 4);  // nationwide, mark bit clear
  cVostBattleInfo linked(cVostBattleInfo::kBATTLE_TYPE_V_EXP);
  linked.start();
  // The linked panel has its event results on tab 1, where the network panel has them on tab 2,
  // and its own layer numbers, 10 and 11 in place of 19 and 20.
  linked.update(args(1));
  EXPECT_EQ(layerPattern(*linked.pInfoVEXP->pBaseEffect, 10, 0), 1) << "the linked panel's mark is always 1";
  EXPECT_EQ(layerPattern(*linked.pInfoVEXP->pBaseEffect, 11, 0), 3);
}

TEST_F(VostBattleInfoTest, CoursePagesOrderLinesAndCountLosses) {
  ASSERT_NE(cCourseDB::getInstance(), nullptr);
  // The course number indexes the win-rate counters, two rows to a course: 2 * c for pair 0 and 2
  // * c + 1 for pair 1, each with battles first and wins second.
  const int32_t c4 = courses_->findCourse(course_names::kCodeName[4]);
  const int32_t c5 = courses_->findCourse(course_names::kCodeName[5]);
  const int32_t c6 = courses_->findCourse(course_names::kCodeName[6]);
  ASSERT_GE(c4, 0);
  // Course 4 pair 0: 3 battles 1 win against 6 and 2; course 5 pair 1: 4 battles 5 wins.
  me_.winRate.counters[2 * c4][0] = 3;
  me_.winRate.counters[2 * c4][1] = 1;
  you_.winRate.counters[2 * c4][0] = 6;
  you_.winRate.counters[2 * c4][1] = 2;
  me_.winRate.counters[2 * c5 + 1][0] = 4;
  me_.winRate.counters[2 * c5 + 1][1] = 5;
  me_.winRate.counters[2 * c6][0] = 9;
  cVostBattleInfo z(cVostBattleInfo::kBATTLE_TYPE_Z);
  z.start();
  z.update(args(4));
  const cVostEffect* text = z.pInfoZ->pTextEffect;
  const cVostEffect* base = z.pInfoZ->pBaseEffect;
  // 1 of 3 against 2 of 6, the equal-rates pattern of pair 0.
  EXPECT_EQ(layerPattern(*base, 22, 1), 4) << "equal rates";
  EXPECT_TRUE(has(lineOf(text, 21, 0), "33.3%"));
  EXPECT_TRUE(has(lineOf(text, 22, 0), "33.3%"));
  EXPECT_TRUE(has(lineOf(text, 15, 5), "    4")) << "course 5 pair 1 on line 5";
  // Losses are battles less wins, held at 0: 4 - 5 would otherwise wrap round in unsigned
  // arithmetic.
  EXPECT_TRUE(has(lineOf(text, 17, 5), "    0")) << "more wins than battles: no losses";
  EXPECT_EQ(layerPattern(*base, 24, 2), 9) << "course 5 on the third layer key";
  EXPECT_TRUE(has(lineOf(text, 15, 2), "    9")) << "course 6 on line 2";
  // Course 6 has 9 battles for the local player and none for the opponent, whose line is left
  // empty and not filled with zeros.
  EXPECT_EQ(lineOf(text, 18, 2), u"") << "no battles: empty";
}

}  // namespace
}  // namespace battlescreens_test
