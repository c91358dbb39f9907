// The story ending's title, staff roll and logo on the tick counts that shape them: the title's
// alpha and stretch, the roll lines' start places and fades, the logo's slide and clamp, and
// the roll table's shape. The printers measure their texts through the outline-font layer of
// the 2D layer fixture; the data tree's staff-roll pictures feed both players.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include "engine/font/fit/zirn_fit_font.h"
#include "engine/math/zirn_random_core.h"
#include "game/attract/EndRollPlayer.h"
#include "game/attract/EndingPlayer.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "tools/mkscenedb/PlateDatabase.h"
#include "tools/mkscenedb/StaffRollDatabase.h"
#include "game/tests/screens2d/VostLayerFixture.h"

namespace attract_test {
namespace {

// Follows the ending from its text table to the finished pictures. The player is stepped by whole
// ticks, with no clock: the title runs first, the roll lines move once it has ended, and the logo
// joins by tick count, so each test ticks up to a chosen count and then reads the state of the
// lines, title or logo. The picture tests write the staff-roll database to disk before a player is
// initialized, and the last test inspects the same sheets in memory.
TEST(EndRollTable, HoldsTheRollsShape) {
  int main = 0, second = 0, headings = 0, rules = 0, sjis = 0;
  int lastMainRow = 0;
  std::set<int> headingRows, ruleRows, secondRows;
  for (const sEndText& l : endRollTbl) {
    ASSERT_NE(l.text, nullptr);
    // The limit is in bytes, not characters: a double-byte character counts twice.
    EXPECT_LE(std::strlen(l.text), 77u) << l.row;
    EXPECT_GE(l.row, 1);
    EXPECT_LE(l.row, 340);
    if (l.x == -600.0f) {
      ++main;
      // Equal rows are allowed, as a heading and its rule share one; only a step backwards fails.
      EXPECT_GE(l.row, lastMainRow) << "the main column in row order";
      lastMainRow = l.row;
    } else {
      EXPECT_EQ(l.x, -350.0f);
      ++second;
      secondRows.insert(l.row);
    }
    if (l.heading) headingRows.insert(l.row), ++headings;
    if (l.rule) {
      ++rules;
      ruleRows.insert(l.row);
      EXPECT_STREQ(l.text, "-");
    }
    for (const char* p = l.text; *p != '\0'; ++p) {
      // The cast is needed because plain char may be signed, and a high byte would then compare as
      // negative. The break makes sjis count lines, not bytes.
      if (static_cast<unsigned char>(*p) >= 0x80) {
        ++sjis;
        break;
      }
    }
  }
  EXPECT_EQ(main, 212);
  EXPECT_EQ(second, 66);
  EXPECT_EQ(headings, 27);
  EXPECT_EQ(rules, 3);
  EXPECT_EQ(sjis, 4);
  EXPECT_EQ(lastMainRow, 340);
  EXPECT_EQ(headingRows, (std::set<int>{1, 5, 11, 22, 28, 41, 47, 66, 72, 82, 88, 100, 111, 119, 125, 131, 138, 146, 150,
                                        154, 160, 166, 173, 180, 215, 322, 328}));
  EXPECT_EQ(ruleRows, (std::set<int>{1, 180, 215}));
  std::set<int> expected;
  // The two blocks have 30 and 36 rows, which make up the 66 lines of the second column: one line
  // per row. They begin two rows below the ruled headings of rows 180 and 215.
  for (int r = 182; r <= 211; ++r) expected.insert(r);
  for (int r = 217; r <= 252; ++r) expected.insert(r);
  EXPECT_EQ(secondRows, expected);
}

class Ending : public vostlayer_test::VostLayerFixture {
protected:
  void SetUp() override {
    // Set before the base SetUp runs, since the player's texts are measured with the fonts.
    withFonts_ = true;
    VostLayerFixture::SetUp();
    _sRandom::initRandMT(5489);
    player_ = std::make_unique<cEndingPlayer>();
    player_->initialize();
  }
  void TearDown() override {
    // The player goes first, while the layer and fonts that its printers use still exist.
    player_.reset();
    VostLayerFixture::TearDown();
  }
  // Alpha is the top byte of the packed colour. Corner 0 is at the top of the text and corner 2 at
  // the bottom, which matters while a line fades.
  uint32_t alphaOf(const cFitPrint& p, int corner = 0) const { return p.pFiTFont->uColor[corner].ulColor >> 24; }
  std::unique_ptr<cEndingPlayer> player_;
};

TEST_F(Ending, TheTitleFlickersInThenStretchesAwayAndEndsOnItsHundredSixtiethTick) {
  struct Case {
    int tick;
    uint32_t alpha;
    float scaleX, scaleY;
  };
  // From tick 150 each tick takes 26 off the alpha, adds 0.3 to the width scale and takes 0.08 off
  // the height scale. Nine ticks on, at 159, that gives 255 - 234 = 21, 2.7 and 0.28.
  const Case cases[] = {{150, 255, 0.0f, 1.0f}, {151, 229, 0.3f, 0.92f}, {159, 21, 2.7f, 0.28f}};
  int done = 0;
  for (const Case& c : cases) {
    // The count carries over from case to case, so the cases must be in rising tick order.
    while (done < c.tick) {
      player_->tick();
      ++done;
      if (done < 60) {
        EXPECT_LE(alphaOf(player_->title[0]), 255u);
        // The flicker varies above a floor that rises by 3 a tick: at tick 59 the alpha is at
        // least 177.
        EXPECT_GE(alphaOf(player_->title[0]), static_cast<uint32_t>(3 * done)) << done;
        EXPECT_LE(std::abs(player_->title[0].fPosX), 1.0f);
        // The second title text follows the first one's sideways shake, 9 units to its left.
        EXPECT_FLOAT_EQ(player_->title[1].fPosX, player_->title[0].fPosX - 9.0f);
      } else if (done < 150) {
        EXPECT_GE(alphaOf(player_->title[1]), 200u) << done;
        EXPECT_LE(alphaOf(player_->title[1]), 253u) << done;
      }
    }
    EXPECT_EQ(alphaOf(player_->title[0]), c.alpha) << c.tick;
    EXPECT_EQ(alphaOf(player_->title[1]), c.alpha) << c.tick;
    EXPECT_NEAR(player_->title[0].fScaleX, c.scaleX, 1e-5f) << c.tick;
    EXPECT_NEAR(player_->title[1].fScaleY, c.scaleY, 1e-5f) << c.tick;
    EXPECT_FALSE(player_->isTitleEnd()) << c.tick;
  }
  player_->tick();
  EXPECT_TRUE(player_->isTitleEnd()) << "from tick 160";
}

TEST_F(Ending, RollLinesStartBelowTheScreenAndFadeThroughTheBand) {
  // Row 1: the heading and the rule.
  const cEndingText& heading = player_->lines[0];
  const cEndingText& rule = player_->lines[1];
  EXPECT_TRUE(heading.bHeading);
  EXPECT_FLOAT_EQ(heading.fY, -433.0f);
  EXPECT_FLOAT_EQ(heading.fX, -614.0f);
  EXPECT_TRUE(rule.bRule);
  EXPECT_FLOAT_EQ(rule.fY, -443.0f);
  // The rule's text is a single dash, stretched to 60 times its width to make a line.
  EXPECT_FLOAT_EQ(rule.fScaleX, 60.0f);
  const cEndingText& last = player_->lines[kEndRollLines - 1];
  ASSERT_EQ(endRollTbl[kEndRollLines - 1].row, 340);
  // The places fit 23 units a row: -400 - 23 * 340 = -8220. Row 1 would be at -423 by the same
  // sum; its heading stands 10 lower and its rule 20 lower.
  EXPECT_FLOAT_EQ(last.fY, -8220.0f);
  // Roll ticks are counted from the end of the title, so the title's ticks are used up first.
  for (int i = 0; i < cEndingPlayer::kTitleTicks; ++i) player_->tick();
  ASSERT_TRUE(player_->isTitleEnd());
  struct Mark {
    int rollTick;
    bool visible;
    const char* what;
  };
  // Each pair of neighbouring ticks pins one edge: the line appears at 5234, starts to fade out at
  // 5701 and is gone at 5730. The marks must stay in rising order, as the player cannot tick
  // backwards.
  const Mark marks[] = {{5233, false, "not yet in"}, {5234, true, "first drawn"}, {5700, true, "before the fade-out"},
                        {5701, true, "fading out"},  {5729, true, "still drawn"}, {5730, false, "gone"}};
  int roll = 0;
  for (const Mark& m : marks) {
    while (roll < m.rollTick) {
      player_->tick();
      ++roll;
    }
    EXPECT_EQ(last.isVisible(), m.visible) << m.what << " at roll tick " << m.rollTick;
    if (m.rollTick == 5701) {
      EXPECT_EQ(last.slFadeOut, 1);
      EXPECT_EQ(alphaOf(last, 0), 242u) << "top corners fade first";
      EXPECT_EQ(alphaOf(last, 2), 255u);
    }
    if (m.rollTick == 5234) {
      EXPECT_EQ(last.slFadeIn, 1);
      EXPECT_EQ(alphaOf(last, 0), 13u);
      EXPECT_EQ(alphaOf(last, 2), 0u) << "bottom corners follow ten ticks later";
    }
  }
}

TEST_F(Ending, TheLogoStartsLateSlidesUpToItsPlaceAndClampsItsAlpha) {
  int ticks = 0;
  while (!player_->bLogoStarted) {
    player_->tick();
    ++ticks;
  }
  // The count includes the title's 160 ticks, so the logo starts 5292 ticks after the title has
  // ended.
  EXPECT_EQ(ticks, 5452);
  cEndingTorvLogo& logo = player_->logo;
  EXPECT_TRUE(logo.bActive);
  EXPECT_EQ(logo.slTick, 1) << "ticked in its first tick";
  while (logo.slTick < 85) player_->tick();
  // The alpha is read after a draw. At tick 85 it would reach 255, and the clamp holds it at 254.
  player_->draw();
  EXPECT_EQ(logo.slAlpha, 254) << "255 clamped";
  while (logo.slTick < 314) player_->tick();
  EXPECT_FLOAT_EQ(logo.fY, 297.0f);
  // Two more ticks show that 297 is where the slide stops and not just a point it passes.
  player_->tick();
  player_->tick();
  EXPECT_FLOAT_EQ(logo.fY, 297.0f) << "it stops there";
  EXPECT_FLOAT_EQ(logo.fX, 128.0f);
}

// The data tree's staff-roll pictures, as the writer makes them, read by both players.
class EndingPictures : public vostlayer_test::VostLayerFixture {
protected:
  void SetUp() override {
    VostLayerFixture::SetUp();
    // The path is relative to the working directory. Directories that already exist are no error,
    // so the set-up can run again.
    std::filesystem::create_directories("data/VELOSTRA/Resource/K_ENDING");
    // A fatal failure in SetUp makes gtest skip the test body, so the players never start without
    // the file.
    ASSERT_TRUE(mkscenedb::writeStaffRoll("data/VELOSTRA/Resource/K_ENDING/staffroll.zfo", mkscenedb::defaultPlateFont()));
  }
};

TEST_F(EndingPictures, TheLogoAndTheStripsComeFromTheStaffRollDatabase) {
  {
    // The inner scope destroys the first player before the second one opens the same database.
    cEndingPlayer player;
    player.initialize();
    ASSERT_NE(player.pDatabase, nullptr);
    EXPECT_EQ(player.pDatabase->getTextureNumber(), 9u);
    // The logo's texture is checked once the logo has started, which takes these 5452 ticks.
    for (int i = 0; i < 5452; ++i) player.tick();
    ASSERT_TRUE(player.bLogoStarted);
    ASSERT_NE(player.logo.pTexture, nullptr);
    EXPECT_FLOAT_EQ(player.logo.fWidth, 256.0f);
    EXPECT_FLOAT_EQ(player.logo.fHeight, 64.0f);
  }
  cEndRollPlayer roll;
  roll.initialize();
  ASSERT_NE(roll.pDatabase, nullptr);
  const cEndRollPlayer::sLine& first = roll.pLines[0];
  ASSERT_NE(first.pTexture, nullptr);
  EXPECT_FLOAT_EQ(first.fTop, 0.0f);
  // A strip is 24 rows high, and its coordinates run from its first row to its last: 0 to 23 of
  // the texture's 512.
  EXPECT_FLOAT_EQ(first.fBottom, 23.0f / 512.0f);
  EXPECT_FLOAT_EQ(first.fWidth, 512.0f);
  EXPECT_EQ(first.ulColour, cEndRollPlayer::HEADERCOL);
  EXPECT_EQ(roll.pLines[1].pTexture, nullptr) << "an empty line";
  // The last strip: texture 6, strip 19.
  const cEndRollPlayer::sLine& last = roll.pLines[161];
  EXPECT_EQ(last.pTexture, roll.apTexture[6]);
  // Strip 19 begins at row 24 * 19 = 456, so its top is 456 / 512 = 0.890625.
  EXPECT_FLOAT_EQ(last.fTop, 24.0f * 19.0f / 512.0f);
  EXPECT_NE(roll.apTexture[7], nullptr) << "the logo";
  roll.terminate();
}

TEST(StaffRollSheets, EveryUsedStripHoldsItsLineAndTheRestIsClear) {
  mkscenedb::GlyphPen pen(mkscenedb::defaultPlateFont());
  ASSERT_TRUE(pen.isOpen());
  const std::vector<mkscenedb::Sheet> sheets = mkscenedb::staffRollSheets(pen);
  ASSERT_EQ(sheets.size(), 9u);
  // Counts the texels of rows y0 up to but not including y1 whose alpha, the top byte, is above
  // 128, so faint glyph edges do not count as ink.
  auto inked = [](const mkscenedb::Sheet& s, uint32_t y0, uint32_t y1) {
    int n = 0;
    for (uint32_t y = y0; y < y1; ++y) {
      for (uint32_t x = 0; x < s.width; ++x) n += (s.texels[y * s.width + x] >> 24) > 128 ? 1 : 0;
    }
    return n;
  };
  for (int strip = 0; strip < mkscenedb::kStaffRollStrips; ++strip) {
    // Sheet 0 holds the title, so the strips begin on sheet 1, 21 to a sheet. Strip 124 is on
    // sheet 1 + 5 = 6 at row 19 * 24 = 456.
    const mkscenedb::Sheet& s = sheets[static_cast<size_t>(1 + strip / 21)];
    const uint32_t y = static_cast<uint32_t>(strip % 21) * 24;
    EXPECT_GT(inked(s, y, y + 24), 20) << "strip " << strip;
  }
  // The range starts at row 480 and runs to the sheet's end, so it also covers the 8 rows left
  // over below 21 strips of 24.
  EXPECT_EQ(inked(sheets[6], 20 * 24, 512), 0) << "texture 6's last strip is unused";
  EXPECT_GT(inked(sheets[0], 0, 128), 500) << "the title";
  EXPECT_GT(inked(sheets[7], 0, 64), 200) << "the logo";
}

}  // namespace
}  // namespace attract_test
