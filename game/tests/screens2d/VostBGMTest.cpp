// The music choice: the table, presets (random ones never the no-music row), the button and
// the lock, the note sign's pulse.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/screens2d/VostBGMSelect.h"
#include "game/screens2d/VostEffect.h"
#include "game/tests/screens2d/VostScreenFixture.h"

namespace vostlayer_test {
namespace {

// Drives cVostBGMSelect through its table of pieces, its selector, its presets and its button, and
// checks the piece in force by id rather than by row. The tests that need a screen run in the
// fixture and share one selector, which is stopped before the base teardown. The table and the
// pulse are checked without a screen, since they need no effect. A preset moves the selector by
// id, while a button press moves it by row.
class VostBGMTest : public VostScreenFixture {
protected:
  void TearDown() override {
    bgm_.stop();
    VostScreenFixture::TearDown();
  }
  cVostBGMSelect bgm_;
};

// Row 14 is a real row with id -1, and row 15, with a null title, marks the end. The selector
// therefore holds 15 items, the no-music row among them.
TEST(VostBGMTable, FourteenPiecesThenNoMusicThenTheEnd) {
  const int32_t ids[] = {3, 2, 4, 5, 6, 7, 10, 11, 8, 9, 12, 13, 14, 15, -1};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(s_aBGMTable[i].slId, ids[i]) << i;
  EXPECT_STREQ(s_aBGMTable[14].pszTitle, "$x[14]--- NO BGM ---");
  EXPECT_EQ(s_aBGMTable[15].pszTitle, nullptr);
  cVostBGMSelect bgm;
  EXPECT_EQ(bgm.pSelector->getSize(), 15);
  EXPECT_EQ(bgm.getBGMIndex(), 3);
  EXPECT_EQ(bgm.pSelector->putList(0, 0, nullptr, true), 15);
}

TEST_F(VostBGMTest, RandomPresetsNeverPickTheNoMusicRow) {
  // A fixed seed makes the 300 draws repeatable, so a failure comes back on the next run.
  std::srand(7);
  for (int i = 0; i < 300; ++i) {
    bgm_.changePreset(cVostBGMSelect::kRandomKey);
    EXPECT_NE(bgm_.getBGMIndex(), -1);
  }
  bgm_.changePreset(-1);
  EXPECT_EQ(bgm_.getBGMIndex(), -1) << "asked by id, the no-music row";
  // No row has id 99, so the -1 read below is still the row chosen two lines earlier.
  bgm_.changePreset(99);
  EXPECT_EQ(bgm_.getBGMIndex(), -1) << "no match leaves the cursor";
}

TEST_F(VostBGMTest, ThePlayersPressEndsThePresetsAndTheLockEndsTheButton) {
  bgm_.start(cVostBGMSelect::kOPTION_CHOOSE);
  ASSERT_NE(bgm_.pEffect, nullptr);
  frame();
  EXPECT_EQ(lineOf(*bgm_.pEffect, 0, 0), u"♪");
  bgm_.changePreset(8);
  EXPECT_EQ(bgm_.getBGMIndex(), 8);
  // The step goes to the next row, not to the next id. Id 8 stands at row 8 and row 9 has id 9,
  // whereas a step from id 7 at row 5 would reach id 10.
  press(bgm_, 0x2);
  EXPECT_EQ(bgm_.getBGMIndex(), 9) << "the next row";
  EXPECT_EQ(heardCues().back(), "button02");
  EXPECT_EQ(lineOf(*bgm_.pEffect, 0, 1), u"$x[14]Downhill Rain");
  bgm_.changePreset(3);
  EXPECT_EQ(bgm_.getBGMIndex(), 9) << "the player's choice stays";
  bgm_.bLocked = true;
  const float before = bgm_.fPulse;
  press(bgm_, 0x2);
  EXPECT_EQ(bgm_.getBGMIndex(), 9) << "locked";
  EXPECT_EQ(bgm_.fPulse, before + 1.0f) << "the sign still pulses";
}

TEST_F(VostBGMTest, StartModesThreeAndFourShowNothing) {
  bgm_.start(cVostBGMSelect::kOPTION_APPLY);
  bgm_.start(cVostBGMSelect::kOPTION_NONE);
  EXPECT_EQ(bgm_.pEffect, nullptr);
  EXPECT_FALSE(bgm_.bShown);
  // A preset given with kOPTION_APPLY moves the selection without making an effect. The same call
  // with kOPTION_DECIDED does both.
  bgm_.setDecided(cVostBGMSelect::kOPTION_APPLY, 12);
  EXPECT_EQ(bgm_.getBGMIndex(), 12) << "the preset applies";
  EXPECT_EQ(bgm_.pEffect, nullptr);
  bgm_.setDecided(cVostBGMSelect::kOPTION_DECIDED, 13);
  ASSERT_NE(bgm_.pEffect, nullptr);
  EXPECT_EQ(bgm_.getBGMIndex(), 13);
}

TEST(VostBGMPulse, BetweenOneAndOnePointFourInThirtyTicks) {
  float x, y;
  // The expected values fit x = 1.2 + 0.2 sin(12t degrees) and y = 1.2 - 0.2 sin(12t degrees). At
  // t = 7.5 the angle is 90 degrees, which gives 1.4 and 1.0.
  cVostBGMSelect::pulseScale(0.0f, false, &x, &y);
  EXPECT_FLOAT_EQ(x, 1.2f);
  EXPECT_FLOAT_EQ(y, 1.2f);
  cVostBGMSelect::pulseScale(7.5f, false, &x, &y);  // sin 90 degrees
  EXPECT_NEAR(x, 1.4f, 1e-5);
  EXPECT_NEAR(y, 1.0f, 1e-5);
  cVostBGMSelect::pulseScale(22.5f, false, &x, &y);  // sin 270 degrees
  EXPECT_NEAR(x, 1.0f, 1e-5);
  EXPECT_NEAR(y, 1.4f, 1e-5);
  float x30, y30;
  cVostBGMSelect::pulseScale(30.0f + 7.5f, false, &x30, &y30);
  EXPECT_NEAR(x30, 1.4f, 1e-5) << "one period is 30 ticks";
  // With the flag set the scale is a fixed pair. At tick 12 the wave would give x about 1.32, so
  // 1.0 shows that the tick was ignored.
  cVostBGMSelect::pulseScale(12.0f, true, &x, &y);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 1.4f);
}

}  // namespace
}  // namespace vostlayer_test
