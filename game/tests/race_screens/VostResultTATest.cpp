// The time-attack result, the rank-in banner and the speech balloons: time and difference texts
// with their colours, placeholders and blank columns, the banner's lists by type, and the
// balloons' fades, hand-over and fitted glyph widths.
#include <gtest/gtest.h>

#include <string>

#include "game/race_screens/ResultTexts.h"
#include "game/race_screens/VostResultTA.h"
#include "game/race_screens/VostResultTABalloon.h"
#include "game/race_screens/VostTARankIn.h"
#include "game/screens2d/VostObject.h"
#include "game/tests/race_screens/ResultScreensFixture.h"

namespace resultscreens_test {
namespace {

using VostResultTATest = ResultScreensFixture;

// Takes the suffix from the constant that the screens append, so these checks follow a change of
// suffix. Its exact spelling is pinned by the composition test in VostResultTest.
std::string suffixed(const std::string& s) { return s + resulttext::kTimeSuffix; }

// The sign of the difference picks the lead bytes and the faster flag, and only a negative one
// counts as faster. Zero has its own sign and two minute digits, while 61005 ms becomes 1 minute,
// 1 second and 5 ms.
TEST(VostResultTAText, DifferencesBySign) {
  struct Row {
    long diff;
    std::string expected;
    bool faster;
  };
  // The literals are split after the sign bytes because a hex escape takes in every hex digit that
  // follows it. The last row is the lowest 32-bit value, written as a subtraction because its
  // magnitude does not fit a 32-bit long, and its text stops at 9'59"999.
  const Row rows[] = {
      {-1234, suffixed("\x81\x7C" "0'01\"234"), true},
      {0, suffixed("\x81\x7D" "00'00\"000"), false},
      {61005, suffixed("\x81\x7B" "1'01\"005"), false},
      {-2147483647L - 1, suffixed("\x81\x7C" "9'59\"999"), true},
  };
  for (const Row& r : rows) {
    char out[cVostResultTA::kTextSize];
    // Starts as the opposite of the expected flag, so the check passes only if diffText writes it.
    bool faster = !r.faster;
    EXPECT_EQ(cVostResultTA::diffText(r.diff, out, faster), r.expected) << r.diff;
    EXPECT_EQ(faster, r.faster) << r.diff;
  }
  char out[cVostResultTA::kTextSize];
  // Zero and negative times both give the placeholder, while 83456 ms splits into 1 minute, 23
  // seconds and 456 ms. The small placeholder differs only in the number inside its markup.
  EXPECT_EQ(std::string(cVostResultTA::timeText(0, out)), suffixed("$x[29]--$x'$x[29]--$x\"$x[29]---$x"));
  EXPECT_EQ(std::string(cVostResultTA::timeText(-5, out)), suffixed("$x[29]--$x'$x[29]--$x\"$x[29]---$x"));
  EXPECT_EQ(std::string(cVostResultTA::timeText(83456, out)), suffixed("1'23\"456"));
  EXPECT_EQ(std::string(cVostResultTA::smallPlaceholder(out)), suffixed("$x[19]--$x'$x[19]--$x\"$x[19]---$x"));
}

TEST_F(VostResultTATest, ColumnsDifferencesAndPoints) {
  cVostResultTA ta;
  ta.initialize(1L);
  ta.start();
  EXPECT_TRUE(ta.bVisible);
  EXPECT_EQ(ta.ulSwapSecond, 0u);
  ta.setNewRecord();
  EXPECT_EQ(ta.ulSwapSecond, 1u);
  ta.setAsLapTime();
  EXPECT_EQ(text(ta, 1), u16("LAP"));
  ta.setAsSectionTime();
  EXPECT_EQ(text(ta, 1), u16("SECTION"));
  // A time of 0 means no time, so the column shows the placeholder. Column 2 writes text key 4 and
  // column 3 key 6.
  ta.setSectionTime(2, 0);
  EXPECT_EQ(text(ta, 4), u16(suffixed("$x[29]--$x'$x[29]--$x\"$x[29]---$x")));
  ta.setSectionTime(3, 45120);
  EXPECT_EQ(text(ta, 6), u16(suffixed("0'45\"120")));
  ta.setSectionTime(4, 45120);  // no fifth column
  ta.setSectionDiffTime(0, -1234);
  // Difference texts sit at key 10 + 2 * column, so column 0 is key 10 and column 3 is key 16. The
  // pointer is asserted because the colour checks dereference it.
  const sVostFitLine* diff0 = line(ta, 10);
  ASSERT_NE(diff0, nullptr);
  EXPECT_TRUE(diff0->bUseColor);
  EXPECT_FLOAT_EQ(diff0->fRed, 1.0f);
  EXPECT_FLOAT_EQ(diff0->fGreen, 0.2f);
  EXPECT_FLOAT_EQ(diff0->fBlue, 0.0f);
  // Dropping the first UTF-16 unit removes the sign, so only digits and suffix are compared.
  EXPECT_EQ(text(ta, 10).substr(1), u16(suffixed("0'01\"234"))) << "after the full-width minus";
  // An equal time must bring green and blue back to 1, otherwise the colour of the earlier faster
  // difference would stay on the line.
  ta.setSectionDiffTime(0, 0);
  EXPECT_FLOAT_EQ(line(ta, 10)->fGreen, 1.0f);
  EXPECT_FLOAT_EQ(line(ta, 10)->fBlue, 1.0f);
  EXPECT_EQ(text(ta, 10).substr(1), u16(suffixed("00'00\"000")));
  ta.setSectionDiffTime(1, 300);
  EXPECT_FLOAT_EQ(line(ta, 12)->fGreen, 1.0f);
  ta.setHyphenSectionDiffTime(2);
  EXPECT_EQ(text(ta, 14), u16(suffixed("$x[19]--$x'$x[19]--$x\"$x[19]---$x")));
  // Blank columns: key 6 and the dimmed label only for the fourth.
  ta.setBlankSectionTime(2);
  EXPECT_EQ(text(ta, 4), u" ");
  // Column 2 is blanked first on purpose: the dimming of key 5 checked below can then only come
  // from blanking column 3.
  EXPECT_FALSE(line(ta, 5)->bUseAlpha);
  ta.setBlankSectionTime(3);
  EXPECT_EQ(text(ta, 6), u" ");
  EXPECT_TRUE(line(ta, 5)->bUseAlpha);
  EXPECT_FLOAT_EQ(line(ta, 5)->fAlpha, 0.4f);
  ta.setBlankSectionDiffTime(3);
  EXPECT_EQ(text(ta, 16), u" ");
  // Blanking a difference also clears the visibility word of its companion key, 9 + 2 * column: 15
  // for column 3. Key 13 belongs to column 2 and must stay at 1.
  const cVostBlock visible15 = ta.findBlock(15, vostmom::kDrawParam);
  ASSERT_TRUE(visible15);
  EXPECT_EQ(visible15.s32(0), 0);
  EXPECT_EQ(ta.findBlock(13, vostmom::kDrawParam).s32(0), 1) << "the other columns' visibility stays";
  // Total.
  ta.setTotalTime(125000);
  EXPECT_EQ(text(ta, 0), u16(suffixed("2'05\"000")));
  ta.setHyphenTotalTime();
  EXPECT_EQ(text(ta, 0), u16(suffixed("$x[29]--$x'$x[29]--$x\"$x[29]---$x")));
  // Gives the total difference the faster colour first, so that the next check can show the
  // placeholder leaves it alone.
  ta.setTotalDiffTime(-50);
  EXPECT_FLOAT_EQ(line(ta, 8)->fGreen, 0.2f);
  ta.setHyphenTotalDiffTime();
  EXPECT_FLOAT_EQ(line(ta, 8)->fGreen, 0.2f) << "the placeholder keeps the colour";
  ta.setBlankTotalDiffTime();
  EXPECT_EQ(text(ta, 8), u" ");
  EXPECT_EQ(ta.findBlock(7, vostmom::kDrawParam).s32(0), 0);
  // Points.
  ta.setRunPoint(1500);
  ta.setFinishBonus(0);
  ta.setRecordBonus(1000000);
  // The total is shown as passed in and not summed from the parts: 1,500 + 0 + 1,000,000 would be
  // 1,001,500. It alone carries the digit-width markup in front.
  ta.setTotalPoint(2501500);
  EXPECT_EQ(text(ta, 17), u16("1,500"));
  EXPECT_EQ(text(ta, 18), u16("0"));
  EXPECT_EQ(text(ta, 19), u16("1,000,000"));
  EXPECT_EQ(text(ta, 21), u16("$t[0:1024]0123456789$t[0:0]2,501,500"));
  ta.end();
  EXPECT_EQ(ta.ulSwapSecond, 9u);
  ta.skip();
  ta.destroy();
}

TEST_F(VostResultTATest, RankInTypesOpenAndCloseTheirLists) {
  struct Row {
    cVostTARankIn::RANK_TYPE type;
    uint32_t open, close;
  };
  // Type t opens with list t and closes with list t + 9.
  for (const Row& r : {Row{cVostTARankIn::kRANK_TYPE_ONLINE, 0, 9}, Row{cVostTARankIn::kRANK_TYPE_STORE, 1, 10},
                       Row{cVostTARankIn::kRANK_TYPE_THIRD, 2, 11}}) {
    cVostTARankIn banner;
    EXPECT_EQ(banner.eRankType, cVostTARankIn::kRANK_TYPE_ONLINE);
    banner.initialize(cVostTARankIn::kBranch);
    // Cleared by hand, so the flags checked after open can only have been set by open.
    banner.bVisible = banner.bUpdating = false;
    banner.setRankType(r.type);
    // Parks the banner on list 5, which no row expects, so a list left over from before cannot
    // pass for the one that open selects.
    banner.swapMomlist(0, 0, 5, 1);
    banner.open();
    EXPECT_TRUE(banner.bVisible && banner.bUpdating);
    EXPECT_EQ(banner.ulSwapSecond, r.open);
    banner.close();
    EXPECT_EQ(banner.ulSwapSecond, r.close);
    banner.destroy();
  }
  cVostTARankIn banner;
  banner.initialize(cVostTARankIn::kBranch);
  banner.setRankType(static_cast<cVostTARankIn::RANK_TYPE>(3));
  banner.swapMomlist(0, 0, 5, 1);
  banner.open();
  banner.close();
  EXPECT_EQ(banner.ulSwapSecond, 5u) << "a type outside 0 to 2 switches nothing";
  banner.setTime("1'23\"456");
  // E4 BD 8D is the UTF-8 form of U+4F4D, so three bytes must arrive as a single UTF-16 character.
  banner.setOnlineRank("12\xE4\xBD\x8D ");
  banner.setInStoreRank("----\xE4\xBD\x8D ");
  EXPECT_EQ(text(banner, 0), u16("1'23\"456"));
  EXPECT_EQ(text(banner, 1), std::u16string(u"12\u4F4D "));
  EXPECT_EQ(text(banner, 2), std::u16string(u"----\u4F4D "));
  banner.destroy();
}

TEST(VostResultTABalloonText, FittedWidths) {
  const std::string l62(62, 'a'), l40(40, 'b'), l124(124, 'c');
  // The longer line decides, whichever argument it is: 62 glyphs of 14 and 124 glyphs of 7 both
  // fill 868. Empty and null lines keep the full width of 14.
  EXPECT_EQ(cVostResultTABalloon::fittedGlyphWidth(l62.c_str(), l40.c_str()), 14u);
  EXPECT_EQ(cVostResultTABalloon::fittedGlyphWidth(l40.c_str(), l124.c_str()), 7u);
  EXPECT_EQ(cVostResultTABalloon::fittedGlyphWidth("", ""), 14u) << "two empty lines divide by nothing";
  EXPECT_EQ(cVostResultTABalloon::fittedGlyphWidth(nullptr, nullptr), 14u);
}

TEST_F(VostResultTATest, BalloonsFadeInHandOverAndFitEnglishLines) {
  cVostResultTABalloon balloons;
  balloons.initialize();
  ASSERT_NE(balloons.pPicture, nullptr) << "the data tree's balloon picture";
  EXPECT_FLOAT_EQ(balloons.aBalloon[0].x, 680.0f - 638.0f);
  EXPECT_FLOAT_EQ(balloons.aBalloon[1].y, 384.0f + 238.0f);
  EXPECT_FLOAT_EQ(balloons.aBalloon[2].y, 384.0f + 174.0f);
  for (const auto& b : balloons.aBalloon) EXPECT_EQ(b.slAlpha, 0);
  balloons.openBalloon(0, "first", "second");
  int32_t ticks = 0;
  // The limit of 20 ends the loop if the fade never completes. Nine ticks fit a step of 31: eight
  // give 248, and the ninth is held at 254 with the step back at 0.
  while (balloons.aBalloon[0].slAlpha < 254 && ticks < 20) {
    balloons.tick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 9);
  EXPECT_EQ(balloons.aBalloon[0].slStep, 0);
  balloons.draw();
  balloons.openBalloon(1, "next", nullptr);
  EXPECT_EQ(balloons.aBalloon[0].pszFirst, nullptr) << "the lines go at once";
  EXPECT_EQ(balloons.aBalloon[0].pszSecond, nullptr);
  // The old balloon starts to fade as the new one opens. From 254, eight steps of 31 leave 6 and
  // the ninth stops at 0, so both fades are over after the same nine ticks.
  EXPECT_EQ(balloons.aBalloon[0].slStep, -31);
  for (int32_t i = 0; i < 9; ++i) balloons.tick();
  EXPECT_EQ(balloons.aBalloon[0].slAlpha, 0);
  EXPECT_EQ(balloons.aBalloon[1].slAlpha, 254);
  EXPECT_EQ(balloons.aBalloon[2].slAlpha, 0);
  balloons.openBalloon(3, "none", nullptr);
  // A step of 0 also shows that the refused call did not start closing the balloon that is open.
  EXPECT_EQ(balloons.aBalloon[1].slStep, 0) << "balloon 3 does not exist";
  // English: the glyph width fitted to the longer line; Japanese keeps the attributes.
  const std::string l124(124, 'c');
  balloons.openBalloon(2, l124.c_str(), "x");
  // The same 124-glyph line is opened under both languages: it keeps width 14 here and gets 868 /
  // 124 = 7 once the language is 1. The language is therefore read at each opening.
  EXPECT_EQ(balloons.text.ulWidth, 14u);
  system_.Config.nLanguage = 1;
  balloons.openBalloon(2, l124.c_str(), "x");
  EXPECT_EQ(balloons.text.ulWidth, 7u);
  EXPECT_EQ(balloons.text.ulHeight, 14u);
  balloons.openBalloon(2, "", "");
  // The width is worked out anew for each opening, so the narrow 7 does not carry over to later,
  // shorter lines.
  EXPECT_EQ(balloons.text.ulWidth, 14u);
  balloons.terminate();
  EXPECT_EQ(balloons.pDatabase, nullptr);
  EXPECT_EQ(balloons.aBalloon[0].pPicture, nullptr);
}

}  // namespace
}  // namespace resultscreens_test
