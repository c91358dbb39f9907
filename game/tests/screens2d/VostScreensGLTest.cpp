// The entry and selection screens on the tests' Mesa under Xvfb, in a window of the screen's
// size (one design unit one pixel, origin at the centre, y up), read back before the swap:
// the name entry's cursor cell over its letter table and the table following the page, the course menu's highlighted row and the
// roulette's cells turning and then standing.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_scene.h"
#include "engine/tests/TestDisplay.h"
#include "game/camera/CourseCodeNames.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostBackAnim.h"
#include "game/screens2d/VostBoost.h"
#include "game/screens2d/VostCardEntry.h"
#include "game/screens2d/VostCourseMenu.h"
#include "game/screens2d/VostCourseModel.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGameMode.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMissionSelect.h"
#include "game/screens2d/VostModePictures.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/VostMyCharaSlot.h"
#include "game/screens2d/VostRivalChallenge.h"
#include "game/screens2d/VostRivalTables.h"
#include "game/screens2d/VostNameEntry.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostSelectionWord.h"
#include "game/screens2d/ShopPartsData.h"
#include "game/screens2d/VostTuneShop.h"
#include "game/screens2d/VostTips.h"
#include "game/tests/app/Scene2DOnMesa.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/util/System.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "game/util/FileUtil.h"
#include "game/sequence/menu/SeqStartMenu.h"
#include "game/screens2d/VostMessageDialog.h"
#include "tools/mkscenedb/CreditSheet.h"
#include "tools/mkvelostra/RaceScreens.h"
#include "tools/mkvelostra/VelmDrawBasic.h"
#include "tools/mkvelostra/VostAttractScreens.h"
#include "tools/mkvelostra/VostEntryScreens.h"

namespace vostlayer_test {
namespace {

constexpr int kW = 1360;
constexpr int kH = 768;
constexpr uint8_t kGrey = 0x80;

using Pixel = std::array<uint8_t, 3>;
using Frame = gametest::DesignFrame;

// VANTOR_FRAME_DUMP=<folder> writes a test's frames there as PPM pictures, to be looked at.
void dumpFrame(const Frame& f, const std::string& name) {
  const char* dir = std::getenv("VANTOR_FRAME_DUMP");
  if (dir == nullptr) return;
  FILE* out = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb");
  if (out == nullptr) return;
  std::fprintf(out, "P6\n%d %d\n255\n", kW, kH);
  for (int y = kH - 1; y >= 0; --y) {
    for (int x = 0; x < kW; ++x) std::fwrite(&f.rgba[(static_cast<size_t>(y) * kW + x) * 4], 1, 3, out);
  }
  std::fclose(out);
}

class VostScreensOnMesa : public VostScreenFixture {
protected:
  void SetUp() override {
    REQUIRE_TEST_DISPLAY();
    onMesa_ = true;
    withFonts_ = true;
    up_ = true;
    VostScreenFixture::SetUp();
    ASSERT_TRUE(gametest::greyGroundUnderThe2DLayer(kGrey));
    cSystem::_pInstance = &system_;
  }
  void TearDown() override {
    cSystem::_pInstance = nullptr;
    if (up_) VostScreenFixture::TearDown();
  }
  Frame show(int frames = 8) {
    for (int i = 0; i < frames; ++i) {
      frame(17);
      _sScene::execute();
    }
    return gametest::readFrame(kW, kH);
  }
  bool up_ = false;
  cSystem system_;
};

// The letter table's rows: 64 design units high, row 0's middle at y 148, row 4's at -108.
constexpr float kRow0Bottom = 116.0f;
constexpr float kRow4Bottom = -140.0f;

TEST_F(VostScreensOnMesa, TheNameEntrysCursorCellMovesOverTheGrid) {
  cVostNameEntry entry;
  ASSERT_TRUE(entry.initialize(load("Lnew000_card_input_m_R8"), 2, 1.0f));
  // Past the screen's fade-in (10 frames), with the cursor box in its first cell.
  const Frame before = show(20);
  EXPECT_NE(before.at(0.0f, 20.0f), (Pixel{kGrey, kGrey, kGrey})) << "the letter grid is drawn";
  for (int i = 0; i < 3; ++i) press(entry, 0x100);
  const Frame after = show(12);
  // The cursor cell left column 0 and went along row 0; the other rows of the grid are as
  // they were.
  EXPECT_GT(after.diff(before, -416.0f, kRow0Bottom, 416.0f, kRow0Bottom + 64.0f), 64 * 32) << "row 0 changed";
  EXPECT_EQ(after.diff(before, -416.0f, kRow4Bottom, 416.0f, kRow0Bottom), 0) << "rows 1 to 4 did not";
  EXPECT_GT(after.diff(before, -416.0f, kRow0Bottom, -352.0f, kRow0Bottom + 64.0f), 0) << "column 0 lost the cursor";
  EXPECT_GT(after.diff(before, -224.0f, kRow0Bottom, -160.0f, kRow0Bottom + 64.0f), 0) << "column 3 has it";
  entry.destroy();
}

// The letter table is drawn on its plate, a letter in each cell, and shows the page the keys act
// on; the page's name beside the slots follows the page, and the plate draws nothing beyond
// its box.
TEST_F(VostScreensOnMesa, TheNameEntrysTableAndPageNameFollowThePage) {
  cVostNameEntry entry;
  ASSERT_TRUE(entry.initialize(load("Lnew000_card_input_m_R8"), 2, 1.0f));
  const Frame letters = show(12);
  // Cell (2, 2), "１" of the letters and signs: ink off the plate's colour inside the cell.
  const uint32_t plate = mkvelostra::velmCellColour(7);
  const int want[3] = {static_cast<int>((plate >> 16) & 0xFF), static_cast<int>((plate >> 8) & 0xFF), static_cast<int>(plate & 0xFF)};
  int ink = 0, ground = 0;
  for (float y = -12.0f; y < 52.0f; y += 1.0f) {
    for (float x = -288.0f; x < -224.0f; x += 1.0f) {
      const Pixel px = letters.at(x, y);
      const bool onPlate = std::abs(px[0] - want[0]) <= 4 && std::abs(px[1] - want[1]) <= 4 && std::abs(px[2] - want[2]) <= 4;
      (onPlate ? ground : ink) += 1;
    }
  }
  EXPECT_GT(ink, 40) << "the cell shows its letter";
  EXPECT_GT(ground, 64 * 32) << "on the plate";
  press(entry, 0x80);  // to the page key of row 0
  const Frame before = show(12);
  press(entry, 0x10);  // to the hiragana
  ASSERT_EQ(entry.slPage, 0);
  const Frame after = show(12);
  EXPECT_GT(after.diff(before, -416.0f, kRow4Bottom, 416.0f, kRow0Bottom), 2000) << "rows 1 to 4 show the new page";
  EXPECT_GT(after.diff(before, 280.0f, 200.0f, 440.0f, 224.0f), 0) << "the page's name changed";
  EXPECT_EQ(after.diff(before, -300.0f, 266.0f, 300.0f, 294.0f), 0) << "the title did not";
  EXPECT_EQ(after.at(-440.0f, 20.0f), (Pixel{kGrey, kGrey, kGrey})) << "nothing beyond the plate";
  entry.destroy();
}

TEST_F(VostScreensOnMesa, TheCourseMenusHighlightedRow) {
  CourseTable courses;
  cVostCourseMenu menu;
  menu.initialize(0L);
  for (int32_t i = 0; i < 4; ++i) {
    menu.aslCourse[i] = i;
    menu.abShown[i] = true;
  }
  menu.slCount = 4;
  menu.start();
  const Frame first = show(12);
  EXPECT_NE(first.at(-500.0f, 200.0f), (Pixel{kGrey, kGrey, kGrey})) << "the menu is drawn";
  menu.setCursor(2);
  const Frame third = show(12);
  EXPECT_GT(third.diff(first, -600.0f, 180.0f, -400.0f, 220.0f), 0) << "row 0 lost the highlight";
  EXPECT_GT(third.diff(first, -600.0f, 100.0f, -400.0f, 140.0f), 0) << "row 2 took it";
  // The menus' column spans x -640 to -200.
  EXPECT_EQ(third.diff(first, -190.0f, -384.0f, 680.0f, 384.0f), 0) << "nothing else changed";
  menu.destroy();
}

TEST_F(VostScreensOnMesa, TheRoulettesCellsTurnAndThenStand) {
  CourseTable courses(8);
  _sRandom::initRandMT(1234);
  cVostBoost boost(vostword::make(3, 1, 0, 1), cVostBoost::kMODE_ALL);
  boost.startBoost();
  const Frame first = show(4);
  // The four cells (course, route, weather, time) side by side across the middle.
  const float left[4] = {-390.0f, -190.0f, 10.0f, 210.0f};
  // Pixels that differ in a cell's inner half (a cell that turns changes over its whole face).
  const auto cellChanged = [&left](const Frame& a, const Frame& b, int cell) {
    return a.diff(b, left[cell] + 45.0f, -30.0f, left[cell] + 135.0f, 30.0f);
  };
  for (int cell = 0; cell < 4; ++cell) {
    EXPECT_NE(first.at(left[cell] + 90.0f, 0.0f), (Pixel{kGrey, kGrey, kGrey})) << "cell " << cell << " is drawn";
  }
  // While it turns every cell shows other pictures from frame to frame.
  int changes[4] = {0, 0, 0, 0};
  Frame last = first;
  for (int step = 0; step < 12; ++step) {
    boost.updateBoost(true, true, false);
    const Frame now = show(1);
    for (int cell = 0; cell < 4; ++cell) changes[cell] += cellChanged(now, last, cell) > 90 * 60 / 4 ? 1 : 0;
    last = now;
  }
  for (int cell = 0; cell < 4; ++cell) EXPECT_GE(changes[cell], 2) << "cell " << cell << " turns";
  // Stopped, the cells show the selection and stay.
  boost.updateBoost(true, true, true);
  const Frame stopped = show(4);
  for (int step = 0; step < 4; ++step) boost.updateBoost(true, true, false);
  const Frame later = show(4);
  for (int cell = 0; cell < 4; ++cell) EXPECT_EQ(cellChanged(later, stopped, cell), 0) << "cell " << cell << " stands";
  boost.stopBoost();
}

// The selection screens' panels each show the one cell of the panel sheet they are laid out
// with, at their place: two points a panel's half-width apart see the same cell colour, where a
// quad showing the whole sheet would show two different cells.
struct PanelPoint {
  const char* screen;
  unsigned long trunk;
  float x, y;
  uint32_t cell;
};

const PanelPoint kPanelPoints[] = {
    // The mode screen's explanation line (1000 x 60 at (0, -300)) and title (500 x 40 at (300, 250)).
    {"M010_mode_base_m_R8A", 0, -400.0f, -300.0f, 3},
    {"M010_mode_base_m_R8A", 0, 400.0f, -300.0f, 3},
    {"M010_mode_base_m_R8A", 0, 100.0f, 250.0f, 3},
    {"M010_mode_base_m_R8A", 0, 500.0f, 250.0f, 3},
    // The car type's first information row (360 x 36 at (480, 260)), either side of its texts.
    {"Cnew020_cartype_m_R8", 1, 301.0f, 260.0f, 3},
    {"Cnew020_cartype_m_R8", 1, 655.0f, 260.0f, 3},
    // The rival choice's name line (500 x 40 at (200, -100)).
    {"K010_rival_m_R8", 1, 0.0f, -95.0f, 3},
    {"K010_rival_m_R8", 1, 400.0f, -95.0f, 3},
    // The time attack's records (560 x 64 at (350, 250)) and its course-condition picture
    // (300 x 150 at (-420, -270), under the menus' column).
    {"CRS000_TA_records_m_R8", 0, 100.0f, 250.0f, 3},
    {"CRS000_TA_records_m_R8", 0, 600.0f, 250.0f, 3},
    {"CRS000_Md_crs_condition_i_R8", 0, -540.0f, -270.0f, 22},
    {"CRS000_Md_crs_condition_i_R8", 0, -300.0f, -270.0f, 22},
};

TEST_F(VostScreensOnMesa, SelectionPanelsShowTheirCellNotTheWholeSheet) {
  for (const PanelPoint& p : kPanelPoints) {
    cRawVostEffect screen;
    ASSERT_TRUE(screen.initialize(load(p.screen), p.trunk, 1.0f)) << p.screen;
    const Frame f = show(20);
    const uint32_t argb = mkvelostra::velmCellColour(p.cell);
    const Pixel want = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)};
    const Pixel got = f.at(p.x, p.y);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(got[c], want[c], 4) << p.screen << " trunk " << p.trunk << " at " << p.x << ", " << p.y << " channel " << c;
    }
    screen.destroy();
  }
}

// The mode select's five buttons, a column down the left half (centres 80 apart from y 220,
// 560 wide about x -380): each carries its label, and the one under the cursor is lit in
// another cell with a frame round it; the decided list keeps the choice lit.
constexpr int kModeButtons = 5;
float modeButtonY(int button) { return 220.0f - 80.0f * static_cast<float>(button); }
// A point of a button's face right of its label, and one of the frame's edge beside it.
constexpr float kModeFaceX = -115.0f;
constexpr float kModeFrameX = -96.0f;
// The part of a button its label stands on.
constexpr float kModeLabelX0 = -470.0f;
constexpr float kModeLabelX1 = -130.0f;

Pixel cellPixel(uint32_t cell) {
  const uint32_t argb = mkvelostra::velmCellColour(cell);
  return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)};
}

bool nearPixel(const Pixel& a, const Pixel& b) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(int(a[c]) - int(b[c])) > 4) return false;
  }
  return true;
}

// Near-white pixels of the design box (the labels' ink).
int inkIn(const Frame& f, float x0, float y0, float x1, float y1) {
  int n = 0;
  for (float y = y0; y < y1; y += 1.0f) {
    for (float x = x0; x < x1; x += 1.0f) {
      const Pixel p = f.at(x, y);
      n += (p[0] > 200 && p[1] > 200 && p[2] > 200) ? 1 : 0;
    }
  }
  return n;
}

// Pixels of the design box of the panel sheet's cell n's colour.
int cellIn(const Frame& f, uint32_t cell, float x0, float y0, float x1, float y1) {
  int n = 0;
  for (float y = y0; y < y1; y += 1.0f) {
    for (float x = x0; x < x1; x += 1.0f) n += nearPixel(f.at(x, y), cellPixel(cell)) ? 1 : 0;
  }
  return n;
}

// A counter's row of the panel sheet's cells (each place kCellSize square, the row's left end
// at x0, its middle at y) shows these digits from its first place on, each its own cell with
// its number on it, and nothing in the places after them.
void expectDigits(const Frame& f, float x0, float y, const std::string& digits, size_t places, const std::string& what) {
  const float cell = static_cast<float>(mkvelostra::kCellSize);
  for (size_t i = 0; i < places; ++i) {
    const float l = x0 + cell * static_cast<float>(i), b = y - cell / 2.0f;
    const std::string where = what + ", place " + std::to_string(i);
    if (i >= digits.size() || digits[i] == ' ') {
      int drawn = 0;
      for (float py = b; py < b + cell; py += 1.0f) {
        for (float px = l; px < l + cell; px += 1.0f) drawn += f.at(px, py) != Pixel{kGrey, kGrey, kGrey} ? 1 : 0;
      }
      EXPECT_EQ(drawn, 0) << where << " is blank";
      continue;
    }
    const uint32_t d = static_cast<uint32_t>(digits[i] - '0');
    // The cell's colour fills the place but for its number (white, at its middle).
    EXPECT_GT(cellIn(f, d, l, b, l + cell, b + cell), static_cast<int>(cell * cell * 0.8f)) << where << " shows the cell of " << d;
    EXPECT_GT(inkIn(f, l + cell / 4.0f, b + cell / 4.0f, l + cell * 0.75f, b + cell * 0.75f), 8) << where << ": its number";
    EXPECT_EQ(inkIn(f, l, b, l + cell, b + cell), inkIn(f, l + cell / 4.0f, b + cell / 4.0f, l + cell * 0.75f, b + cell * 0.75f))
        << where << ": its number at its middle";
  }
}

TEST_F(VostScreensOnMesa, TheModeSelectLabelsItsButtonsAndShowsTheCursor) {
  cVostGameMode mode;
  ASSERT_TRUE(mode.initialize(load("M010_mode_base_m_R8A"), 0, 1.0f));
  Frame frames[kModeButtons];
  for (int position = 0; position < kModeButtons; ++position) {
    mode.setCursor(position);
    frames[position] = show(12);
  }
  for (int position = 0; position < kModeButtons; ++position) {
    const Frame& f = frames[position];
    for (int button = 0; button < kModeButtons; ++button) {
      const float y = modeButtonY(button);
      const bool lit = button == position;
      EXPECT_EQ(f.at(kModeFaceX, y), lit ? cellPixel(19) : cellPixel(0)) << "cursor " << position << ", button " << button;
      EXPECT_EQ(nearPixel(f.at(kModeFrameX, y), cellPixel(24)), lit) << "cursor " << position << ", button " << button << " frame";
      EXPECT_GT(inkIn(f, kModeLabelX0, y - 20.0f, kModeLabelX1, y + 20.0f), 200) << "cursor " << position << ", button " << button << " label";
    }
  }
  // Each button's first lamp (layer key 0) at its left end; greying the in-store battle and the
  // event dims theirs (rows 2 and 3 of the layers), the others keep their colour.
  const auto lamp = [](const Frame& f, int button) { return f.at(-632.0f, modeButtonY(button) + 8.0f); };
  const Pixel bright = cellPixel(20);
  const Pixel dim = {static_cast<uint8_t>(bright[0] * 0.35f), static_cast<uint8_t>(bright[1] * 0.35f), static_cast<uint8_t>(bright[2] * 0.35f)};
  for (int button = 0; button < kModeButtons; ++button) EXPECT_TRUE(nearPixel(lamp(frames[4], button), bright)) << "lamp " << button;
  mode.grayOutVsBattle();
  mode.grayOutEvent();
  const Frame greyed = show(4);
  for (int button = 0; button < kModeButtons; ++button) {
    EXPECT_TRUE(nearPixel(lamp(greyed, button), button >= 3 ? dim : bright)) << "greyed, lamp " << button;
  }
  // Decided on the in-store battle: the choice stays lit, and only the line over the column changes.
  mode.setCursor(3);
  const Frame before = show(12);
  mode.decide();
  const Frame decided = show(12);
  EXPECT_EQ(decided.at(kModeFaceX, modeButtonY(3)), cellPixel(19));
  EXPECT_TRUE(nearPixel(decided.at(kModeFrameX, modeButtonY(3)), cellPixel(24)));
  EXPECT_EQ(decided.diff(before, -680.0f, modeButtonY(4) - 50.0f, -90.0f, modeButtonY(0) + 42.0f), 0) << "the buttons stand";
  EXPECT_GT(decided.diff(before, -680.0f, modeButtonY(0) + 42.0f, -90.0f, modeButtonY(0) + 84.0f), 0) << "the line says so";
  mode.destroy();
}

// A mode the cursor cannot reach shows dimmed lamps: greying the network battle dims its three
// lamps (button 2) and no other button's.
TEST_F(VostScreensOnMesa, TheModeSelectDimsTheNetworkBattleItSkips) {
  cVostGameMode mode;
  ASSERT_TRUE(mode.initialize(load("M010_mode_base_m_R8A"), 0, 1.0f));
  mode.setCursor(0);
  show(12);
  mode.grayOutNetBattle();
  const Frame f = show(4);
  for (int32_t key = 0; key <= 2; ++key) {
    const Pixel bright = cellPixel(static_cast<uint32_t>(20 + key));
    const Pixel dim = {static_cast<uint8_t>(bright[0] * 0.35f), static_cast<uint8_t>(bright[1] * 0.35f),
                       static_cast<uint8_t>(bright[2] * 0.35f)};
    const float x = -632.0f + 40.0f * static_cast<float>(key);
    for (int button = 0; button < kModeButtons; ++button) {
      EXPECT_TRUE(nearPixel(f.at(x, modeButtonY(button) + 8.0f), button == 2 ? dim : bright)) << "lamp " << key << " of button " << button;
    }
  }
  mode.destroy();
}

// The new-card offer: its question, the price line and the two answers, buy above and going
// on without a card below, the one under the cursor lit; once answered, the panel fades out
// for the coin dialog.
TEST_F(VostScreensOnMesa, TheNewCardOfferAsksAndLightsTheAnswerUnderTheCursor) {
  constexpr float kAskY = 230.0f;
  constexpr float kCoinY = 160.0f;
  constexpr float kBuyY = 40.0f;
  constexpr float kDeclineY = -50.0f;
  constexpr float kHintY = -200.0f;
  // A point of each answer's face beyond the longest label, and the labels' span.
  constexpr float kFaceX = 285.0f;
  constexpr float kLabelX = 250.0f;
  cVostCardEntry offer;
  offer.initialize(1);
  offer.startPurchase(3);
  offer.cancelPurchase();
  const Frame declining = show(20);
  offer.buyPurchase();
  const Frame buying = show(20);
  const auto line = [](const Frame& f, float y, float half) { return inkIn(f, -half, y - 18.0f, half, y + 18.0f); };
  for (const Frame* f : {&declining, &buying}) {
    const char* which = f == &declining ? "declining" : "buying";
    EXPECT_GT(line(*f, kAskY, 300.0f), 300) << which << ": the question";
    EXPECT_GT(line(*f, kCoinY, 400.0f), 300) << which << ": the price";
    EXPECT_GT(line(*f, kBuyY, kLabelX), 100) << which << ": the buy answer's label";
    EXPECT_GT(line(*f, kDeclineY, kLabelX), 300) << which << ": the decline answer's label";
    EXPECT_GT(line(*f, kHintY, 300.0f), 100) << which << ": how to answer";
  }
  EXPECT_EQ(declining.at(kFaceX, kDeclineY), cellPixel(19));
  EXPECT_EQ(declining.at(kFaceX, kBuyY), cellPixel(0));
  EXPECT_EQ(buying.at(kFaceX, kBuyY), cellPixel(19));
  EXPECT_EQ(buying.at(kFaceX, kDeclineY), cellPixel(0));
  offer.decidePurchase();
  const Frame answered = show(30);
  EXPECT_EQ(line(answered, kAskY, 300.0f), 0) << "the panel closes once answered";
  EXPECT_EQ(line(answered, kDeclineY, kLabelX), 0);
  EXPECT_EQ(answered.at(kFaceX, kBuyY), (Pixel{kGrey, kGrey, kGrey}));
  offer.destroy();
}

// The coin dialog asks for coins and shows how many are still missing: its words over the box
// and the count on the second-generation counter, each digit the panel-sheet cell of its value.
TEST_F(VostScreensOnMesa, TheCoinDialogAsksForCoinsAndShowsHowManyAreMissing) {
  cVostCoinDialog dialog;
  cVostEffect* e = dialog.initialize();
  ASSERT_NE(e, nullptr);
  e->setPatternListDraw2(0, 0, 2, true);
  e->setCounterDraw2(1, 3);
  e->bVisible = true;
  e->bUpdating = true;
  const Frame f = show(20);
  EXPECT_GT(inkIn(f, -200.0f, 44.0f, 200.0f, 76.0f), 300) << "the request";
  EXPECT_GT(inkIn(f, -20.0f, -40.0f, 50.0f, -8.0f), 50) << "the word before the count";
  EXPECT_GT(inkIn(f, 160.0f, -40.0f, 200.0f, -8.0f), 30) << "the word after it";
  // The digits' cells: 0 then 3, in a corner clear of the digit's glyph.
  EXPECT_TRUE(nearPixel(f.at(62.0f, -46.0f), cellPixel(0))) << "tens";
  EXPECT_TRUE(nearPixel(f.at(110.0f, -46.0f), cellPixel(3))) << "ones";
}

// The coin dialog's pattern (which prompt asks) shows no numbered stand-in beside its words:
// the box's own colour where it lies, whatever the prompt.
TEST_F(VostScreensOnMesa, TheCoinDialogShowsNoBareNumber) {
  cVostCoinDialog dialog;
  cVostEffect* e = dialog.initialize();
  ASSERT_NE(e, nullptr);
  e->setPatternListDraw2(0, 0, 2, true);
  e->bVisible = true;
  e->bUpdating = true;
  const Frame f = show(20);
  // The pattern's cell hangs right of and below its leaf at (-60, 0).
  for (const float d : {4.0f, 16.0f, 28.0f}) {
    EXPECT_TRUE(nearPixel(f.at(-60.0f + d, -d), cellPixel(16))) << "the pattern at " << d;
  }
}

// The message dialog shows only what its kind means (the box 1100 x 320 about the middle, in
// cell 12): a notice no answer button, a question its two answers named side by side with the
// cursor's lit one on the answer chosen (lists 1 yes, 2 no; yes when it opens), and the card
// dialog's pattern (kinds 0 to 2 on trunks 9 to 11) no numbered stand-in.
TEST_F(VostScreensOnMesa, TheMessageDialogShowsOnlyWhatItsKindMeans) {
  constexpr float kAnswerY = -110.0f;
  constexpr float kYesX = -160.0f;
  constexpr float kNoX = 160.0f;
  constexpr uint32_t kBox = 12;
  constexpr uint32_t kAnswer = 14;
  constexpr uint32_t kLit = 19;
  struct Case {
    const char* name;
    long trunk;
    long cursorList;  // -1: not switched
    long pattern;     // -1: not set
    bool answers;
    bool yesLit;
  };
  const Case cases[] = {
      {"a notice", 4, -1, -1, false, false},
      {"a card dialog with its pattern", 9, -1, 1, false, false},
      {"a question as it opens", 14, -1, -1, true, true},
      {"a question on yes", 14, 1, -1, true, true},
      {"a question on no", 14, 2, -1, true, false},
      {"the title-only question on no", 15, 2, -1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cRawVostEffect box;
    ASSERT_TRUE(box.initialize(load("DIA000_dialog_m_R8"), static_cast<unsigned long>(c.trunk), 1.0f));
    if (c.cursorList >= 0) box.swapMomlist(0, 1, static_cast<unsigned long>(c.cursorList), 1);
    if (c.pattern >= 0) box.setPatternListDraw2(3, 0, c.pattern, true);
    const Frame f = show(30);
    // Between the answers (or where a bar without a word stood under a notice): the box.
    EXPECT_TRUE(nearPixel(f.at(0.0f, -120.0f), cellPixel(kBox))) << "a bar under the lines";
    for (const float x : {kYesX, kNoX}) {
      const Pixel under = f.at(x + 90.0f, kAnswerY + 16.0f);
      if (!c.answers) {
        EXPECT_TRUE(nearPixel(under, cellPixel(kBox))) << "a button at " << x;
        EXPECT_EQ(inkIn(f, x - 110.0f, kAnswerY - 20.0f, x + 110.0f, kAnswerY + 20.0f), 0) << "a word at " << x;
        continue;
      }
      const bool lit = (x == kYesX) == c.yesLit;
      EXPECT_TRUE(nearPixel(under, cellPixel(lit ? kLit : kAnswer))) << "the answer at " << x << (lit ? " lit" : " unlit");
      EXPECT_GT(inkIn(f, x - 110.0f, kAnswerY - 20.0f, x + 110.0f, kAnswerY + 20.0f), 60) << "the answer at " << x << " is named";
    }
    if (c.pattern >= 0) {
      // Its cell hangs right of and below its leaf at (340, 100).
      for (const float d : {4.0f, 16.0f, 28.0f}) {
        EXPECT_TRUE(nearPixel(f.at(340.0f + d, 100.0f - d), cellPixel(kBox))) << "the pattern at " << d;
      }
    }
    box.destroy();
  }
}

// The start menu's three buttons, a row under the player panel (centres 420 apart about x 0 at
// y -150, 380 wide): each carries its label, the one under the cursor (lists 1 to 3) is lit in
// another cell with a frame round it, and the chosen one (lists 4 to 6) stays so; the caption
// under them names what the button does. The player panel's rows (44 apart from y 250) each
// carry their name on the strip's left part, beside the value the sequence writes.
constexpr int kStartButtons = 3;
float startButtonX(int button) { return 420.0f * static_cast<float>(button - 1); }
constexpr float kStartButtonY = -150.0f;

TEST_F(VostScreensOnMesa, TheStartMenuLabelsItsButtonsAndRowsAndShowsTheCursor) {
  cRawVostEffect panel;
  cRawVostEffect menu;
  ASSERT_TRUE(panel.initialize(load("L040_start_m_R8A"), 0, 1.0f));
  ASSERT_TRUE(menu.initialize(load("L040_start_m_R8A"), 1, 1.0f));
  menu.swapMomlist(0, 0, 0, 1);
  Frame frames[2 * kStartButtons];
  for (int list = 1; list <= 2 * kStartButtons; ++list) {
    menu.swapMomlist(0, 0, static_cast<unsigned long>(list), 1);
    menu.setFitText2(0, 1, false);
    frames[list - 1] = show(12);
  }
  for (int list = 1; list <= 2 * kStartButtons; ++list) {
    const Frame& f = frames[list - 1];
    const int chosen = (list - 1) % kStartButtons;
    for (int button = 0; button < kStartButtons; ++button) {
      const float x = startButtonX(button);
      const bool lit = button == chosen;
      EXPECT_EQ(f.at(x + 170.0f, kStartButtonY), lit ? cellPixel(19) : cellPixel(0)) << "list " << list << ", button " << button;
      EXPECT_EQ(nearPixel(f.at(x - 194.0f, kStartButtonY), cellPixel(24)), lit) << "list " << list << ", button " << button << " frame";
      EXPECT_GT(inkIn(f, x - 160.0f, kStartButtonY - 20.0f, x + 160.0f, kStartButtonY + 20.0f), 200)
          << "list " << list << ", button " << button << " label";
    }
  }
  // The caption: static text 1 under the buttons.
  EXPECT_GT(inkIn(frames[0], -390.0f, -250.0f, 390.0f, -210.0f), 200) << "the caption";
  // Each row's name, left of its value (empty here: the sequence writes them).
  for (int row = 0; row < 7; ++row) {
    const float y = 250.0f - 44.0f * static_cast<float>(row);
    EXPECT_GT(inkIn(frames[0], -16.0f, y - 14.0f, 156.0f, y + 14.0f), 150) << "row " << row << "'s name";
    EXPECT_EQ(inkIn(frames[0], 170.0f, y - 14.0f, 610.0f, y + 14.0f), 0) << "row " << row << "'s value is not written yet";
  }
  panel.setFitText2SJIS(0, "ABCDEF");
  const Frame named = show(4);
  EXPECT_GT(inkIn(named, 170.0f, 250.0f - 14.0f, 610.0f, 250.0f + 14.0f), 150) << "the driver's name beside its row name";
  menu.destroy();
  panel.destroy();
}

// The player panel left of its rows (design units): the avatar (128 square about (-480, 160))
// and the team's emblem (about (-480, -30)) with the emblem's caption over it (256 x 32 about
// (-480, 52)); the class's letters (64 x 40 about (-215, 185)), the top class's mark beside
// them (64 x 32 about (-135, 185)) and the car's name (256 x 40 about (-215, 90)), each under
// its name. The sequence fills it every frame (its modules are made on the panel's first
// frames) as for a player of class 5 outside any team, then of class 16 in a named team.
_sSerial::_sTexture* solidTexture(int w, int h, uint32_t rgba);

struct StartBox {
  const char* what;
  float x, y, w, h;
};
constexpr StartBox kStartAvatar{"the avatar", -480.0f, 160.0f, 128.0f, 128.0f};
constexpr StartBox kStartEmblem{"the team's emblem", -480.0f, -30.0f, 128.0f, 128.0f};
constexpr StartBox kStartEmblemCaption{"the emblem's caption", -480.0f, 52.0f, 256.0f, 32.0f};
constexpr StartBox kStartClass{"the class", -215.0f, 185.0f, 64.0f, 40.0f};
constexpr StartBox kStartTopMark{"the top class's mark", -135.0f, 185.0f, 64.0f, 32.0f};
constexpr StartBox kStartCar{"the car", -215.0f, 90.0f, 256.0f, 40.0f};
int inkOf(const Frame& f, const StartBox& b) { return inkIn(f, b.x - b.w / 2, b.y - b.h / 2, b.x + b.w / 2, b.y + b.h / 2); }
int diffOf(const Frame& f, const Frame& g, const StartBox& b) { return f.diff(g, b.x - b.w / 2, b.y - b.h / 2, b.x + b.w / 2, b.y + b.h / 2); }

TEST_F(VostScreensOnMesa, TheStartMenusPlayerPanelShowsWhatEachFigureIs) {
  cRawVostEffect panel;
  ASSERT_TRUE(panel.initialize(load("L040_start_m_R8A"), 0, 1.0f));
  show(2);
  const auto fill = [&](int32_t cls, int32_t carId, bool team, _sSerial::_sTexture* avatar, _sSerial::_sTexture* emblem) {
    panel.setPrimitiveDraw2_Texture(1, avatar, true);
    panel.setLayerDraw2(2, 0, cls, false);
    panel.setLayerDraw2_Enable(3, cls >= 16);
    panel.setLayerDraw2(4, 0, cVostManager::convCarId(carId), false);
    panel.setLayerDraw2_ColorID(8, 0, team ? 1u : 0u);
    panel.setPrimitiveDraw2_Texture(14, emblem, true);
    return show(12);
  };
  const Frame plain = fill(5, 0x0100, false, nullptr, nullptr);
  // Each figure's name: the avatar's over it, the class's and the car's over their figures.
  const StartBox labels[] = {{"the avatar's name", -480.0f, 250.0f, 200.0f, 28.0f},
                             {"the class's name", -215.0f, 230.0f, 200.0f, 28.0f},
                             {"the car's name", -215.0f, 130.0f, 200.0f, 28.0f}};
  for (const StartBox& b : labels) EXPECT_GT(inkOf(plain, b), 100) << b.what;
  for (const StartBox& b : {kStartAvatar, kStartClass, kStartCar}) EXPECT_GT(inkOf(plain, b), 60) << b.what << " shows words";
  for (const StartBox& b : {kStartTopMark, kStartEmblemCaption, kStartEmblem}) {
    EXPECT_EQ(inkOf(plain, b), 0) << b.what << " is not shown below the top class and outside a team";
  }
  EXPECT_EQ(plain.at(kStartEmblem.x, kStartEmblem.y), (Pixel{kGrey, kGrey, kGrey})) << "no emblem: nothing stands there";

  // Another class and another car show other words; the top class its mark too.
  const Frame other = fill(16, 0x0201, false, nullptr, nullptr);
  EXPECT_GT(diffOf(plain, other, kStartClass), 40) << "class 16's letters are not class 5's";
  EXPECT_GT(diffOf(plain, other, kStartCar), 40) << "another car, another name";
  EXPECT_GT(inkOf(other, kStartTopMark), 20) << "the top class's mark";

  // The sequence's pictures in their places: the avatar over its stand-in, the emblem under its
  // caption, which a named team shows.
  _sSerial::_sTexture* avatar = solidTexture(16, 16, 0xFF00FF00u);
  _sSerial::_sTexture* emblem = solidTexture(16, 16, 0xFFFF00FFu);
  const Frame member = fill(16, 0x0201, true, avatar, emblem);
  const Pixel green{0, 0xFF, 0};
  const Pixel magenta{0xFF, 0, 0xFF};
  EXPECT_EQ(member.at(kStartAvatar.x, kStartAvatar.y), green) << "the avatar's picture";
  EXPECT_EQ(inkOf(member, kStartAvatar), 0) << "the avatar covers its stand-in";
  EXPECT_EQ(member.at(kStartEmblem.x, kStartEmblem.y), magenta) << "the emblem's picture";
  EXPECT_GT(inkOf(member, kStartEmblemCaption), 60) << "the emblem's caption";
  panel.setPrimitiveDraw2_Texture(1, nullptr, true);
  panel.setPrimitiveDraw2_Texture(14, nullptr, true);
  panel.destroy();
  for (_sSerial::_sTexture* t : {avatar, emblem}) {
    cRenderer::destroyTexture(t);
    t->unlink();
  }
}

// The transmission choice's two buttons one over the other (centres at x 20, y -150 and -230,
// 300 wide): each labelled, the one under the cursor lit and framed from the opening on, and
// the decided one kept so.
TEST_F(VostScreensOnMesa, TheTransmissionChoiceLabelsItsButtonsAndShowsTheCursor) {
  cVostMissionSelect choice;
  ASSERT_TRUE(choice.initialize(load("Cnew040_mission_m_R8"), 0, 1.0f));
  choice.start();
  const auto check = [&](const Frame& f, int lit, const char* when) {
    for (int button = 0; button < 2; ++button) {
      const float y = -150.0f - 80.0f * static_cast<float>(button);
      EXPECT_EQ(f.at(155.0f, y), button == lit ? cellPixel(19) : cellPixel(0)) << when << ", button " << button;
      EXPECT_EQ(nearPixel(f.at(-134.0f, y), cellPixel(24)), button == lit) << when << ", button " << button << " frame";
      EXPECT_GT(inkIn(f, -110.0f, y - 20.0f, 150.0f, y + 20.0f), 200) << when << ", button " << button << " label";
    }
  };
  check(show(12), 0, "opened");
  choice.change();
  check(show(12), 1, "moved");
  choice.end();
  check(show(12), 1, "decided");
  choice.destroy();
}

// Pixels of the design box [x0, x1) x [y0, y1) other than the cleared grey (something drawn).
int drawnIn(const Frame& f, float x0, float y0, float x1, float y1) {
  int n = 0;
  for (float y = y0; y < y1; y += 1.0f) {
    for (float x = x0; x < x1; x += 1.0f) n += f.at(x, y) != Pixel{kGrey, kGrey, kGrey} ? 1 : 0;
  }
  return n;
}

// The title line names the choice made so far in words on a clear ground: the course's picture
// number its name (eight letters for Ringwood, four for Cobalt), the route's, weather's and time's
// pictures their words, never cells of the panel sheet with a bare number on a coloured square.
TEST_F(VostScreensOnMesa, TheCourseTitleLineNamesTheChoiceInWords) {
  cRawVostEffect title;
  ASSERT_TRUE(title.initialize(load("CRS000_course_m_R8"), 4, 1.0f));
  const auto choose = [&](int32_t course, int32_t route, int32_t weather, int32_t time) {
    for (int32_t key : {1, 2}) title.setPatternListDraw2(key, 0, course, true);
    for (int32_t key : {5, 6}) title.setPatternListDraw2(key, 0, route, true);
    for (int32_t key : {7, 8}) title.setPatternListDraw2(key, 0, weather + 1, true);
    for (int32_t key : {9, 10}) title.setPatternListDraw2(key, 0, time + 3, true);
    return show(12);
  };
  // The line's boxes along y 270, 32 high: the course's 256 wide from x -600, then the route's,
  // the weather's and the time's, 128 wide, 16 apart. A word's 5 x 7 dots are 2 pixels each, its
  // letters 12 apart about the box's middle.
  struct Box {
    float x0, x1;
  };
  const Box course{-600.0f, -344.0f}, route{-328.0f, -200.0f}, weather{-184.0f, -56.0f}, time{-40.0f, 88.0f};
  const auto inkOf = [](const Frame& f, const Box& b, float from, float to) {
    const float middle = (b.x0 + b.x1) / 2.0f;
    return inkIn(f, middle + from, 256.0f, middle + to, 284.0f);
  };
  const int32_t ringwood = cVostObject::CourseNameToVelostraID("Ringwood");
  const int32_t cobalt = cVostObject::CourseNameToVelostraID("Cobalt");
  const Frame ring = choose(ringwood, cVostObject::getCouseDirID(1, "Ringwood"), 1, 1);
  for (const Box& b : {course, route, weather, time}) {
    EXPECT_LT(drawnIn(ring, b.x0, 254.0f, b.x1, 286.0f), (b.x1 - b.x0) * 32.0f / 2.0f) << "a clear ground at x " << b.x0;
  }
  // "RINGWOOD" reaches 47 pixels either side of its middle, "COBALT" 35.
  EXPECT_GT(inkOf(ring, course, -47.0f, -36.0f), 20) << "Ringwood's first letter";
  EXPECT_GT(inkOf(ring, course, 36.0f, 47.0f), 20) << "Ringwood's last letter";
  // "DOWN", "RAIN" and "NIGHT": four, four and five letters.
  EXPECT_GT(inkOf(ring, route, -23.0f, 23.0f), 150) << "the route";
  EXPECT_GT(inkOf(ring, time, 19.0f, 29.0f), 20) << "the time's fifth letter";
  const Frame cob = choose(cobalt, cVostObject::getCouseDirID(0, "Cobalt"), 0, 0);
  EXPECT_EQ(inkOf(cob, course, -47.0f, -38.0f), 0) << "Cobalt is shorter";
  EXPECT_GT(inkOf(cob, course, -35.0f, -26.0f), 20) << "Cobalt's first letter";
  // "UP", "FINE" and "DAY": the time has no fourth letter.
  EXPECT_EQ(inkOf(cob, time, 18.0f, 29.0f), 0) << "day";
  EXPECT_GT(cob.diff(ring, weather.x0, 254.0f, weather.x1, 286.0f), 50) << "fine and rain differ";
  title.destroy();
}

// The rival choice shows the rival under the cursor by its course row's pictures: the portrait's
// cell the rival's initials (inside a frame), the name picture's cell the rival's name, and key 5
// the course's name; no picture of the row is shown whole, with the bare number of a stand-in.
TEST_F(VostScreensOnMesa, TheRivalChoiceNamesTheRivalAndTheCourse) {
  cRawVostEffect choice;
  ASSERT_TRUE(choice.initialize(load("K010_rival_m_R8"), 1, 1.0f));
  const sVostRivalCourseRow& harrow = vostrival::kCourseRowsJP[0];
  ASSERT_STREQ(harrow.pszCourse, "Harrow");
  services_.startJobs(1);
  const int32_t ids[5] = {10, 11, 1, 4, 2};
  for (int32_t i = 0; i < 5; ++i) {
    cResourceList files;
    const std::string path = VOST_PATH("Resource", (std::string("K020/") + harrow.apszPicture[i]).c_str());
    files.addFile(path.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
    cResourceStorage* storage = loadedStorage(files);
    ASSERT_TRUE(storage->isCompletedLoad()) << path;
    ASSERT_TRUE(choice.replaceResource(ids[i], storage->getSceneDatabaseByIndex(0)));
  }
  const auto pick = [&](int32_t rival, int32_t course) {
    choice.setPatternListDraw2(2, 0, harrow.slBase + rival, true);
    choice.setPatternListDraw2(4, 0, harrow.slBase + rival, true);
    choice.setPatternListDraw2(5, 0, course, true);
    return show(12);
  };
  // Harrow's rivals in the rival table's order: Dale Rook, then Mira Vance. The portrait's box
  // is 128 x 96 about (-80, 150), its initials' 3-texel dots drawn twice their size; the name's
  // and the course's lines 256 x 32 about (200, 174) and (200, 126), their dots 2 pixels.
  const Frame first = pick(0, 0);
  const Frame second = pick(1, 2);
  for (const Frame* f : {&first, &second}) {
    EXPECT_GT(inkIn(*f, -120.0f, 130.0f, -40.0f, 172.0f), 300) << "the initials";
    EXPECT_GT(inkIn(*f, 80.0f, 160.0f, 320.0f, 190.0f), 200) << "the name";
    EXPECT_GT(inkIn(*f, 160.0f, 112.0f, 240.0f, 142.0f), 100) << "the course";
    // The right of the screen, where the row's pictures stood whole, shows nothing.
    EXPECT_EQ(drawnIn(*f, 460.0f, -60.0f, 640.0f, 240.0f), 0) << "no whole picture";
  }
  // "DALE ROOK" is 9 letters (53 pixels either side of its middle), "MIRA VANCE" 10 (59).
  EXPECT_EQ(inkIn(first, 256.0f, 160.0f, 259.0f, 190.0f), 0) << "Dale Rook ends before";
  EXPECT_GT(inkIn(second, 254.0f, 160.0f, 259.0f, 190.0f), 5) << "Mira Vance's last letter";
  EXPECT_GT(second.diff(first, -144.0f, 102.0f, -16.0f, 198.0f), 100) << "the initials follow the rival";
  EXPECT_GT(second.diff(first, 72.0f, 110.0f, 328.0f, 142.0f), 50) << "the course follows key 5";
  choice.destroy();
}

// The rival choice shows the rival's stars as that many gold stars in a row (key 1, the copy
// module's count): 32 x 32 each, 32 apart from x -40 on (under the left edge of the car's
// line) about y -160; none for a count of 0, and nothing where the stars end.
TEST_F(VostScreensOnMesa, TheRivalChoiceShowsItsStarsOneByOne) {
  cRawVostEffect choice;
  ASSERT_TRUE(choice.initialize(load("K010_rival_m_R8"), 1, 1.0f));
  const auto goldIn = [](const Frame& f, float x0, float x1) {
    int n = 0;
    for (float y = -176.0f; y < -144.0f; y += 1.0f) {
      for (float x = x0; x < x1; x += 1.0f) {
        const Pixel p = f.at(x, y);
        n += p[0] > 200 && p[1] > 150 && p[1] < 230 && p[2] < 100 ? 1 : 0;
      }
    }
    return n;
  };
  const auto gold = [&](const Frame& f, int32_t star) {
    const float x0 = -40.0f + 32.0f * static_cast<float>(star);
    return goldIn(f, x0, x0 + 32.0f);
  };
  // Until the choice writes the count, no star; the count's setter reaches a module that is made.
  const Frame before = show(2);
  EXPECT_EQ(gold(before, 0), 0) << "no star before the count";
  for (int32_t count : {1, 3, 0, 5}) {
    EXPECT_TRUE(choice.setCopyDraw2_Count(1, count));
    const Frame f = show(8);
    for (int32_t star = 0; star < 6; ++star) {
      if (star < count) {
        EXPECT_GT(gold(f, star), 200) << count << " stars: star " << star;
      } else {
        EXPECT_EQ(gold(f, star), 0) << count << " stars: no star " << star;
      }
    }
    // The stars stand apart: the middle between two is clear of gold.
    if (count >= 2) {
      EXPECT_EQ(goldIn(f, -10.0f, -6.0f), 0) << "the first two stars apart";
    }
  }
  choice.destroy();
}

// The event result's slot panels dim a blank slot: the brightness the screen sets on a slot's
// keys 2 and 9 (0.3 for a blank ranker) dims its texts and its points, and leaves the other
// slot's bright. Panel 2 (trunk 2) has two slots side by side, their texts from x -212 and 12
// down from y 95, 35 apart, the points at y -120.
TEST_F(VostScreensOnMesa, TheEventResultDimsTheTextsOfABlankSlot) {
  cRawVostEffect panel;
  ASSERT_TRUE(panel.initialize(load("A320_event_result_n_R8A"), 2, 1.0f));
  // The setters without a keep flag reach modules that are made.
  show(2);
  for (int32_t slot = 0; slot < 2; ++slot) {
    const int32_t b = 15 * slot;
    for (int32_t key = b + 3; key <= b + 6; ++key) panel.setFitText2SJIS(key, "MMMMM");
    panel.setFitTextArray2SJIS(b + 11, 0, "MMMMM");
  }
  panel.setMaterialValueNormal(2, 1.0f);
  panel.setMaterialValueNormal(9, 1.0f);
  panel.setMaterialValueNormal(15 + 2, 0.3f);
  panel.setMaterialValueNormal(15 + 9, 0.3f);
  const Frame f = show(12);
  for (int32_t line = 0; line < 5; ++line) {
    const float top = 95.0f - 35.0f * static_cast<float>(line);
    EXPECT_GT(inkIn(f, -212.0f, top - 30.0f, -80.0f, top + 2.0f), 100) << "the bright slot's line " << line;
    EXPECT_GT(drawnIn(f, 12.0f, top - 30.0f, 144.0f, top + 2.0f), 100) << "the blank slot's line " << line << " is drawn";
    EXPECT_EQ(inkIn(f, 12.0f, top - 30.0f, 144.0f, top + 2.0f), 0) << "the blank slot's line " << line << " is dim";
  }
  // The points' cells (the panel sheet's blue cell of a 0): dark in the blank slot's row, not in
  // the bright slot's.
  const auto darkIn = [&f](float x0, float y0, float x1, float y1) {
    int n = 0;
    for (float y = y0; y < y1; y += 1.0f) {
      for (float x = x0; x < x1; x += 1.0f) {
        const Pixel p = f.at(x, y);
        n += std::max({p[0], p[1], p[2]}) < 40 ? 1 : 0;
      }
    }
    return n;
  };
  EXPECT_GT(darkIn(64.0f, -134.0f, 160.0f, -122.0f), 500) << "the blank slot's points are drawn dim";
  EXPECT_GT(drawnIn(f, -161.0f, -134.0f, -65.0f, -122.0f), 500) << "the bright slot's points are drawn";
  EXPECT_EQ(darkIn(-161.0f, -134.0f, -65.0f, -122.0f), 0) << "and not dim";
  panel.destroy();
}

// The back mirror's frame stands round the mirror's view and leaves the view itself clear, so
// that the picture the renderer draws there shows through: in the 2D layer's units the view is
// x -256 to 256, y 250 to 352; the frame's bars lie along its edges outside it.
TEST_F(VostScreensOnMesa, TheBackMirrorFrameLeavesTheMirrorsViewClear) {
  cRawVostEffect frame;
  ASSERT_TRUE(frame.initialize(load("RAC000_mirror_frame_m"), 0, 1.0f));
  const Frame f = show(20);
  constexpr float kHalfW = cRenderer::kDesignWidth / 2.0f;
  constexpr float kHalfH = cRenderer::kDesignHeight / 2.0f;
  const float left = cRenderer::kBackMirrorLeft - kHalfW, right = cRenderer::kBackMirrorRight - kHalfW;
  const float top = kHalfH - cRenderer::kBackMirrorTop, bottom = kHalfH - cRenderer::kBackMirrorBottom;
  EXPECT_EQ(drawnIn(f, left, bottom, right, top), 0) << "the view is clear";
  const float w = right - left, h = top - bottom;
  EXPECT_GT(drawnIn(f, left, top, right, top + 6.0f), w * 6.0f * 0.9f) << "the top bar";
  EXPECT_GT(drawnIn(f, left, bottom - 6.0f, right, bottom), w * 6.0f * 0.9f) << "the bottom bar";
  EXPECT_GT(drawnIn(f, left - 6.0f, bottom, left, top), h * 6.0f * 0.9f) << "the left bar";
  EXPECT_GT(drawnIn(f, right, bottom, right + 6.0f, top), h * 6.0f * 0.9f) << "the right bar";
  EXPECT_EQ(drawnIn(f, -680.0f, -384.0f, 680.0f, bottom - 12.0f), 0) << "nothing below the frame";
  frame.destroy();
}

// The garage's menu rows show the transmission in words on a clear ground (no numbered cell of
// the panel sheet), and its panel's colour chip is the car's colour itself, not a numbered cell
// tinted into stripes; the part icons carry no number.
TEST_F(VostScreensOnMesa, TheGarageShowsWordsAndPlainChipsInsteadOfNumberedCells) {
  cRawVostEffect menu;
  cRawVostEffect panel;
  ASSERT_TRUE(menu.initialize(load("C010_garage_m_R8"), 0, 1.0f));
  ASSERT_TRUE(panel.initialize(load("C010_garage_m_R8"), 1, 1.0f));
  // One car: its count list, and its row's transmission under the cursor (key 13) and not
  // (key 5).
  menu.swapMomlist(0, 2, 0, 1);
  const auto transmission = [&](int32_t pattern) {
    menu.setPatternListDraw2(13, 0, pattern, true);
    menu.setPatternListDraw2(5, 0, 0, true);
    return show(12);
  };
  // The chip's setters have no keep flag: they reach modules that are made.
  show(2);
  EXPECT_TRUE(panel.setLayerDraw2_Enable(4, true));
  EXPECT_TRUE(panel.setLayerDraw2_IndexColor(4, 0, 1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(panel.setLayerDraw2_IndexColor(4, 1, 1.0f, 0.0f, 0.0f, 1.0f));
  for (int32_t row = 0; row < 8; ++row) panel.setLayerDraw2(3, row, row + 1, true);
  const Frame automatic = transmission(1);
  const Frame manual = transmission(2);
  // The row's second column (x -528 to -480, y 176 to 224) holds the word; the columns of the
  // car-name pictures' keys are gone, so nothing stands right of it before the names' bar.
  for (const Frame* f : {&automatic, &manual}) {
    EXPECT_GT(inkIn(*f, -528.0f, 176.0f, -480.0f, 224.0f), 100) << "the word";
    EXPECT_LT(drawnIn(*f, -528.0f, 176.0f, -480.0f, 224.0f), 48 * 48 / 2) << "on a clear ground";
    EXPECT_EQ(drawnIn(*f, -476.0f, 176.0f, -390.0f, 224.0f), 0) << "no car-name cells";
  }
  EXPECT_GT(manual.diff(automatic, -528.0f, 176.0f, -480.0f, 224.0f), 30) << "AT and MT differ";
  // The chip about (302, 236), 48 x 32: red all over.
  int red = 0;
  for (float y = 222.0f; y < 250.0f; y += 1.0f) {
    for (float x = 280.0f; x < 324.0f; x += 1.0f) {
      const Pixel p = manual.at(x, y);
      red += p[0] > 200 && p[1] < 60 && p[2] < 60 ? 1 : 0;
    }
  }
  EXPECT_GT(red, 44 * 28 * 8 / 10) << "the chip is the car's colour";
  // The icons' column about x 282 from y -25 down, 30 apart: no white figures.
  EXPECT_GT(drawnIn(manual, 266.0f, -250.0f, 298.0f, 0.0f), 8 * 100) << "the icons are drawn";
  EXPECT_EQ(inkIn(manual, 266.0f, -250.0f, 298.0f, 0.0f), 0) << "with no numbers";
  panel.destroy();
  menu.destroy();
}

// The garage's sticker places name their stickers: a sticker of the parts makers' table by its
// name in the dot font ("VTW" for id 100, "KST" for 101), any other by its number ("7"), each
// on a lit plate; an empty place (pattern 0, colour 0) is a dim plate with no word. The places
// stand in two rows of two, 48 x 24 plates about (472, 249), (524, 249), (472, 223), (524, 223).
TEST_F(VostScreensOnMesa, TheGarageNamesItsStickersOnTheirPlates) {
  cRawVostEffect panel;
  ASSERT_TRUE(panel.initialize(load("C010_garage_m_R8"), 1, 1.0f));
  // The colour index setter has no keep flag: it reaches modules that are made.
  show(2);
  const int32_t ids[4] = {100, 101, 7, 0};
  for (int32_t slot = 0; slot < 4; ++slot) {
    EXPECT_TRUE(panel.setLayerDraw2_ColorID(6, slot, ids[slot] != 0 ? 1u : 0u));
    EXPECT_TRUE(panel.setLayerDraw2(7, slot, ids[slot], true));
  }
  const Frame f = show(12);
  struct Place {
    float x, y;
  };
  const Place places[4] = {{472.0f, 249.0f}, {524.0f, 249.0f}, {472.0f, 223.0f}, {524.0f, 223.0f}};
  const auto plate = [&](const Frame& frame, int32_t slot, const auto& count) {
    const Place& p = places[slot];
    int n = 0;
    for (float y = p.y - 11.0f; y < p.y + 11.0f; y += 1.0f) {
      for (float x = p.x - 23.0f; x < p.x + 23.0f; x += 1.0f) n += count(frame.at(x, y)) ? 1 : 0;
    }
    return n;
  };
  const auto lit = [](const Pixel& p) { return p[2] > 130 && p[2] < 190 && p[0] < 80 && p[1] < 110; };
  const auto ink = [](const Pixel& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
  const auto dark = [](const Pixel& p) { return p[0] + p[1] + p[2] < 3 * 110; };
  for (int32_t slot = 0; slot < 3; ++slot) {
    EXPECT_GT(plate(f, slot, lit), 48 * 24 / 2) << "place " << slot << ": a lit plate";
    EXPECT_GT(plate(f, slot, ink), 40) << "place " << slot << ": its sticker's name";
  }
  EXPECT_EQ(plate(f, 3, lit), 0) << "the empty place's plate is dim";
  EXPECT_GT(plate(f, 3, dark), 44 * 20) << "the empty place's plate is dim";
  EXPECT_EQ(plate(f, 3, ink), 0) << "the empty place names nothing";
  // "VTW" and "KST": three letters of 5 x 7 dots, 2 pixels each, 34 wide about the middle;
  // "7" one, 10 wide.
  const auto inkIn = [&](int32_t slot, float from, float to) {
    const Place& p = places[slot];
    int n = 0;
    for (float y = p.y - 8.0f; y < p.y + 8.0f; y += 1.0f) {
      for (float x = p.x + from; x < p.x + to; x += 1.0f) n += ink(f.at(x, y)) ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(inkIn(0, -17.0f, -12.0f), 6) << "VTW's first letter";
  EXPECT_GT(inkIn(0, 12.0f, 17.0f), 6) << "VTW's last letter";
  EXPECT_EQ(inkIn(2, -17.0f, -6.0f), 0) << "7 is shorter";
  EXPECT_GT(inkIn(2, -5.0f, 5.0f), 20) << "7";
  // The two names differ.
  int differ = 0;
  for (float y = 238.0f; y < 260.0f; y += 1.0f) {
    for (float x = 450.0f; x < 494.0f; x += 1.0f) differ += f.at(x, y) != f.at(x + 52.0f, y) ? 1 : 0;
  }
  EXPECT_GT(differ, 30) << "VTW and KST";
  panel.destroy();
}

// The maker and car lists name their rows in text and draw nothing left of the names, where
// cells of bare pattern numbers stood; the car select's writes to those keys find nothing.
TEST_F(VostScreensOnMesa, TheCarSelectListsShowNoNumberCellsBesideTheirNames) {
  struct Case {
    const char* pack;
    int32_t highlight;
    int32_t firstKey, lastKey;
    float namesLeft;
  };
  // The rows' band down the left edge: eight rows 52 apart from the first row's top at y 224.
  const Case cases[] = {{"Cnew010_make_m_R8", 5, 1, 4, -450.0f}, {"Cnew020_cartype_m_R8", 7, 1, 6, -346.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pack);
    cRawVostEffect list;
    ASSERT_TRUE(list.initialize(load(c.pack), 0, 1.0f));
    for (int32_t row = 0; row < 8; ++row) {
      for (int32_t key = c.firstKey; key <= c.lastKey; ++key) {
        list.setLayerDraw2(key, row, row + 1, true);
        list.setPatternListDraw2(key, row, row + 1, true);
      }
    }
    list.setTransMatrixSoftRow(c.highlight, 0);
    const Frame f = show(12);
    EXPECT_EQ(drawnIn(f, -660.0f, -192.0f, c.namesLeft, 224.0f), 0);
    list.destroy();
  }
}

// The car select's pictures each show what they stand for, in the place the screen gives them:
// the maker page's mark of the maker under the cursor, its car strip's name, drive and driver's
// face of the row's car, the car page's picture of the car and its drivers' faces. The number
// 0 (a row without a car, a car without a driver) leaves the place empty; two numbers show two
// different pictures; a name or a drive is written in words (white ink), a face is drawn.
TEST_F(VostScreensOnMesa, TheCarSelectsPicturesShowTheirMakerCarDriveAndDriver) {
  enum Setter { kPatternEntry, kLayerRow };
  struct Case {
    const char* what;
    const char* pack;
    int32_t branch;
    Setter setter;
    int32_t key;
    int32_t a, b;
    float x0, y0, x1, y1;
    bool words;
  };
  // The first cars of the first two makers, and two of their pictures' drivers.
  const int32_t carA = cVostManager::convCarId(0x0000);
  const int32_t carB = cVostManager::convCarId(0x0100);
  const int32_t faceA = cVostManager::getRivalFace0(carA);
  const int32_t faceB = cVostManager::getRivalFace0(carB);
  ASSERT_GT(carA, 0);
  ASSERT_GT(carB, 0);
  ASSERT_NE(carA, carB);
  ASSERT_GT(faceA, 0);
  ASSERT_GT(faceB, 0);
  ASSERT_NE(faceA, faceB);
  const Case cases[] = {
      {"the maker's mark", "Cnew010_make_m_R8", 1, kPatternEntry, 0, 1, 2, 12.0f, 176.0f, 268.0f, 224.0f, true},
      {"the strip's car name", "Cnew010_make_m_R8", 2, kLayerRow, 0, carA, carB, 20.0f, 106.0f, 276.0f, 134.0f, true},
      {"the strip's drive", "Cnew010_make_m_R8", 2, kLayerRow, 4, 1, 4, 284.0f, 106.0f, 348.0f, 134.0f, true},
      {"the strip's first driver", "Cnew010_make_m_R8", 2, kLayerRow, 2, faceA, faceB, 380.0f, 104.0f, 412.0f, 136.0f, false},
      {"the car's picture", "Cnew020_cartype_m_R8", 1, kPatternEntry, 0, carA, carB, 104.0f, 212.0f, 296.0f, 268.0f, true},
      {"the car's first driver", "Cnew020_cartype_m_R8", 2, kPatternEntry, 0, faceA, faceB, 320.0f, 20.0f, 480.0f, 180.0f, false},
      {"the car's second driver", "Cnew020_cartype_m_R8", 2, kPatternEntry, 2, faceA, faceB, 320.0f, -210.0f, 480.0f, -50.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cRawVostEffect screen;
    ASSERT_TRUE(screen.initialize(load(c.pack), c.branch, 1.0f));
    const auto put = [&](int32_t value) {
      if (c.setter == kPatternEntry) {
        screen.setPatternListDraw2(c.key, 0, value, true);
      } else {
        screen.setLayerDraw2(c.key, 0, value, true);
      }
    };
    put(0);
    const Frame none = show(12);
    put(c.a);
    const Frame a = show(4);
    put(c.b);
    const Frame b = show(4);
    EXPECT_EQ(drawnIn(none, c.x0, c.y0, c.x1, c.y1), 0) << "nothing for 0";
    const float area = (c.x1 - c.x0) * (c.y1 - c.y0);
    for (const Frame* f : {&a, &b}) {
      EXPECT_GT(drawnIn(*f, c.x0, c.y0, c.x1, c.y1), static_cast<int>(area / 10.0f)) << "its picture";
      if (c.words) {
        EXPECT_GT(inkIn(*f, c.x0, c.y0, c.x1, c.y1), 40) << "its words";
      }
    }
    EXPECT_GT(a.diff(b, c.x0, c.y0, c.x1, c.y1), 40) << "each number its own picture";
    screen.destroy();
  }
}

// The maker page's car strip names its columns over their first row, whatever the rows hold:
// the cars, their drive and their story drivers.
TEST_F(VostScreensOnMesa, TheMakersCarStripNamesItsColumns) {
  struct Head {
    const char* words;
    float x0, x1;
  };
  const Head heads[] = {{"CARS", 100.0f, 196.0f}, {"DRIVE", 288.0f, 344.0f}, {"DRIVERS", 368.0f, 460.0f}};
  cRawVostEffect strip;
  ASSERT_TRUE(strip.initialize(load("Cnew010_make_m_R8"), 2, 1.0f));
  const Frame f = show(12);
  for (const Head& h : heads) {
    EXPECT_GT(inkIn(f, h.x0, 138.0f, h.x1, 160.0f), 30) << h.words;
  }
  // Nothing between the headings and the first row, nor above the headings.
  EXPECT_EQ(drawnIn(f, 20.0f, 160.0f, 460.0f, 172.0f), 0);
  strip.destroy();
}

// A driver's caption strip on the car page stands only while its driver is shown: hidden at the
// start (list 0), shown by the driver's list 1 and kept when decided (9), gone again with list 0
// (a car without that driver), so no empty strip is left standing.
TEST_F(VostScreensOnMesa, TheDriversCaptionStripStandsOnlyWithItsDriver) {
  struct Case {
    int32_t driver;  // the face's leaf control
    float y;         // the strip's middle
  };
  for (const Case& c : {Case{1, -5.0f}, Case{2, -235.0f}}) {
    SCOPED_TRACE(c.driver);
    cRawVostEffect rival;
    ASSERT_TRUE(rival.initialize(load("Cnew020_cartype_m_R8"), 2, 1.0f));
    rival.swapMomlist(0, 0, 1, 1);
    const auto strip = [&](const Frame& f) { return drawnIn(f, 220.0f, c.y - 16.0f, 580.0f, c.y + 16.0f); };
    const Frame start = show(16);
    rival.swapMomlist(0, c.driver, 1, 1);
    const Frame shown = show(16);
    rival.swapMomlist(0, c.driver, 9, 1);
    const Frame decided = show(16);
    rival.swapMomlist(0, c.driver, 0, 1);
    const Frame hidden = show(16);
    EXPECT_EQ(strip(start), 0) << "no driver shown yet";
    EXPECT_GT(strip(shown), 5000) << "its driver shown";
    EXPECT_GT(strip(decided), 5000) << "decided";
    EXPECT_EQ(strip(hidden), 0) << "its driver hidden";
    rival.destroy();
  }
}

// The mode screen's event column: left of each of its lines the caption that says what the line
// holds. Until the screen is given an event's description every figure shows dashes; once given
// one, each figure's place shows the event's, the captions the screen writes (the condition's,
// the border's, the player's figure's, the reward's) say the event's kind, and those it never
// writes keep theirs. Each row: the middle of its band, the caption's and the figure's boxes
// across (no figure box for a row whose figure is not a line of text).
struct EventColumnRow {
  const char* what;
  float y;
  float captionX0, captionX1;
  float figureX0, figureX1;
  bool captionWritten;
};

const EventColumnRow kEventColumnRows[] = {
    {"period", 231.0f, 60.0f, 156.0f, 166.0f, 545.0f, false},
    {"course", 195.0f, 60.0f, 156.0f, 166.0f, 545.0f, false},
    {"condition", 159.0f, 60.0f, 156.0f, 166.0f, 545.0f, true},
    {"fee", 123.0f, 60.0f, 156.0f, 166.0f, 545.0f, false},
    {"reward", 80.0f, 60.0f, 156.0f, 0.0f, 0.0f, true},
    {"appendix", 1.0f, 60.0f, 156.0f, 0.0f, 0.0f, false},
    {"appendix's first line", -35.0f, 0.0f, 0.0f, 55.0f, 545.0f, false},
    {"border", -114.0f, 60.0f, 156.0f, 380.0f, 545.0f, true},
    {"own figure", -150.0f, 60.0f, 156.0f, 380.0f, 545.0f, true},
};

// Pixels of the box that the bare panel's cell does not show: what is drawn on the panel there.
int markedIn(const Frame& f, float x0, float y0, float x1, float y1, uint32_t cell) {
  const Pixel ground = cellPixel(cell);
  int n = 0;
  for (float y = y0; y < y1; y += 1.0f) {
    for (float x = x0; x < x1; x += 1.0f) n += nearPixel(f.at(x, y), ground) ? 0 : 1;
  }
  return n;
}

TEST_F(VostScreensOnMesa, TheModeScreensEventColumnCaptionsEachFigure) {
  cVostGameMode mode;
  ASSERT_TRUE(mode.initialize(load("M010_mode_base_m_R8A"), 0, 1.0f));
  mode.setCursor(0);
  const Frame none = show(20);
  for (const EventColumnRow& r : kEventColumnRows) {
    if (r.captionX1 > r.captionX0) {
      EXPECT_GT(inkIn(none, r.captionX0, r.y - 12.0f, r.captionX1, r.y + 12.0f), 60) << r.what << "'s caption";
    }
    if (r.figureX1 > r.figureX0) {
      EXPECT_GT(markedIn(none, r.figureX0, r.y - 12.0f, r.figureX1, r.y + 12.0f, 3), 10) << r.what << "'s dashes";
    }
  }
  // The stickers' places: the first shows dashes, the other two stand empty.
  const float kStickerY = 44.0f;
  const float kStickerX[3] = {180.0f, 300.0f, 420.0f};
  EXPECT_GT(markedIn(none, kStickerX[0] - 24.0f, kStickerY - 12.0f, kStickerX[0] + 24.0f, kStickerY + 12.0f, 3), 10) << "no sticker's dashes";
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(markedIn(none, kStickerX[i] - 24.0f, kStickerY - 12.0f, kStickerX[i] + 24.0f, kStickerY + 12.0f, 3), 0) << "sticker " << i;
  }
  // A qualifying time attack's description, as the mode select fills it.
  mode.setEventTimeAttack();
  mode.setTARaceQualify();
  mode.setEventLavel("QUALIFY ");
  mode.setEventPeriod("2027.01.03-01.10 (10:00-22:00)");
  mode.setEventInfo("RINGWOOD", "TOP 10%", "500 pts.");
  mode.setEventBorder("1'23\"456", "1'24\"000");
  mode.setEventAppendix("ABC\\nDEF", true);
  mode.setSticker3(1, 2, 3);
  const Frame described = show(12);
  for (const EventColumnRow& r : kEventColumnRows) {
    if (r.captionX1 > r.captionX0) {
      const int changed = described.diff(none, r.captionX0, r.y - 12.0f, r.captionX1, r.y + 12.0f);
      EXPECT_EQ(changed > 0, r.captionWritten) << r.what << "'s caption (" << changed << " pixels changed)";
      EXPECT_GT(inkIn(described, r.captionX0, r.y - 12.0f, r.captionX1, r.y + 12.0f), 60) << r.what << "'s caption";
    }
    if (r.figureX1 > r.figureX0) {
      EXPECT_GT(described.diff(none, r.figureX0, r.y - 12.0f, r.figureX1, r.y + 12.0f), 0) << r.what << "'s figure";
      EXPECT_GT(markedIn(described, r.figureX0, r.y - 12.0f, r.figureX1, r.y + 12.0f, 3), 10) << r.what << "'s figure";
    }
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(described.diff(none, kStickerX[i] - 24.0f, kStickerY - 12.0f, kStickerX[i] + 24.0f, kStickerY + 12.0f), 0) << "sticker " << i;
    EXPECT_GT(markedIn(described, kStickerX[i] - 24.0f, kStickerY - 12.0f, kStickerX[i] + 24.0f, kStickerY + 12.0f, 3), 10) << "sticker " << i;
  }
  mode.destroy();
}

// The record note under the event column says, once the cursor comes to the time attack, that
// this play's time-attack record cannot be kept, when that is so, and nothing otherwise; the
// note stays when the cursor moves on.
TEST_F(VostScreensOnMesa, TheModeSelectsNoteLineSaysWhenTheRecordCannotBeKept) {
  struct Case {
    bool unupdatable;
    bool noted;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    cVostGameMode mode;
    ASSERT_TRUE(mode.initialize(load("M010_mode_base_m_R8A"), 0, 1.0f));
    mode.setTARecordUnupdatable(c.unupdatable);
    mode.setCursor(0);
    const Frame before = show(20);
    // The note's line: 28 high about (300, -230), as wide as the column.
    EXPECT_EQ(inkIn(before, 50.0f, -244.0f, 550.0f, -216.0f), 0) << "flag " << c.unupdatable << ", before the time attack";
    mode.setCursor(1);
    const Frame onTimeAttack = show(12);
    EXPECT_EQ(inkIn(onTimeAttack, 50.0f, -244.0f, 550.0f, -216.0f) > 200, c.noted) << "flag " << c.unupdatable;
    mode.setCursor(2);
    const Frame after = show(12);
    EXPECT_EQ(inkIn(after, 50.0f, -244.0f, 550.0f, -216.0f) > 200, c.noted) << "flag " << c.unupdatable << ", cursor moved on";
    mode.destroy();
  }
}

// The waiting line along the bottom stands captioned when nothing waits; waiting for an
// opponent of each kind, its note stands right of the caption, which keeps its place.
TEST_F(VostScreensOnMesa, TheModeSelectsWaitingLineIsCaptionedAndHoldsItsNote) {
  // The caption's box at the line's left (its first band), the note's second band right of it.
  const auto caption = [](const Frame& f) { return inkIn(f, -490.0f, -296.0f, -394.0f, -270.0f); };
  const auto note = [](const Frame& f) { return inkIn(f, -380.0f, -326.0f, 500.0f, -298.0f); };
  for (int32_t kind : {1, 2, 4}) {
    cVostGameMode mode;
    ASSERT_TRUE(mode.initialize(load("M010_mode_base_m_R8A"), 0, 1.0f));
    mode.setCursor(0);
    mode.setNotWaiting();
    const Frame idle = show(20);
    EXPECT_GT(caption(idle), 60) << "the caption";
    EXPECT_EQ(note(idle), 0) << "nothing waits";
    mode.setWaiting(kind);
    const Frame waiting = show(12);
    EXPECT_GT(note(waiting), 200) << "waiting, kind " << kind;
    EXPECT_EQ(waiting.diff(idle, -490.0f, -296.0f, -394.0f, -270.0f), 0) << "the caption stands, kind " << kind;
    mode.destroy();
  }
}

// Pixels of the box (w x h about (ax, ay)) that differ from those of the same box about (bx, by).
int boxesDiffer(const Frame& f, float ax, float ay, float bx, float by, float w, float h) {
  int n = 0;
  for (float dy = -h / 2.0f; dy < h / 2.0f; dy += 1.0f) {
    for (float dx = -w / 2.0f; dx < w / 2.0f; dx += 1.0f) n += f.at(ax + dx, ay + dy) != f.at(bx + dx, by + dy) ? 1 : 0;
  }
  return n;
}

// The buttons' lamps name what a mode needs: the network battle a card and the network, the
// in-store battle the store's link, the event itself, a card and the network; "--" where a mode
// needs nothing more. Lamps of one key look alike where they say the same and differ where they
// do not; with no event, the event's two last lamps say nothing more either.
TEST_F(VostScreensOnMesa, TheModeSelectsLampsNameWhatEachModeNeeds) {
  // The words of keys 0 to 2 down the buttons (cursor order: story, time attack, network
  // battle, in-store battle, event).
  const char* const kWords[3][kModeButtons] = {
      {"--", "--", "CRD", "LAN", "EVT"},
      {"--", "--", "NET", "--", "CRD"},
      {"--", "--", "--", "--", "NET"},
  };
  constexpr float kTileW = 36.0f, kTileH = 32.0f;
  const auto lampX = [](int key) { return -632.0f + 40.0f * static_cast<float>(key); };
  cVostGameMode mode;
  ASSERT_TRUE(mode.initialize(load("M010_mode_base_m_R8A"), 0, 1.0f));
  mode.setCursor(0);
  const Frame f = show(20);
  for (int key = 0; key < 3; ++key) {
    for (int a = 0; a < kModeButtons; ++a) {
      const float x = lampX(key), y = modeButtonY(a);
      EXPECT_GT(inkIn(f, x - kTileW / 2.0f, y - kTileH / 2.0f, x + kTileW / 2.0f, y + kTileH / 2.0f), 10) << "lamp " << key << " of button " << a;
      for (int b = a + 1; b < kModeButtons; ++b) {
        const bool same = std::string(kWords[key][a]) == kWords[key][b];
        EXPECT_EQ(boxesDiffer(f, x, y, x, modeButtonY(b), kTileW, kTileH) == 0, same)
            << "lamp " << key << ": button " << a << " (" << kWords[key][a] << ") and " << b << " (" << kWords[key][b] << ")";
      }
    }
  }
  mode.setEventNone();
  const Frame noEvent = show(4);
  for (int key = 0; key < 3; ++key) {
    const float x = lampX(key);
    const int differs = boxesDiffer(noEvent, x, modeButtonY(4), x, modeButtonY(0), kTileW, kTileH);
    EXPECT_EQ(differs == 0, key > 0) << "with no event, lamp " << key << " of the event";
  }
  mode.destroy();
}

// The mode screen's event picture says what it stands for, in dark letters on a light plate in
// its middle: the slot's stand-in and every background the mode select puts in.
TEST_F(VostScreensOnMesa, TheModeScreensEventPictureNamesItself) {
  cVostGameMode mode;
  ASSERT_TRUE(mode.initialize(load("M010_mode_base_m_R8A"), 0, 1.0f));
  mode.setCursor(0);
  // The picture's middle band (its checkered bands a quarter of its 128 high each).
  const auto lettered = [](const Frame& f, const std::string& what) {
    int dark = 0, plate = 0;
    for (float y = -220.0f; y < -180.0f; y += 1.0f) {
      for (float x = -428.0f; x < -172.0f; x += 1.0f) {
        const Pixel p = f.at(x, y);
        dark += (p[0] < 40 && p[1] < 40 && p[2] < 40) ? 1 : 0;
        plate += (std::abs(p[0] - 176) < 8 && std::abs(p[1] - 176) < 8 && std::abs(p[2] - 176) < 8) ? 1 : 0;
      }
    }
    EXPECT_GT(dark, 200) << what << "'s letters";
    EXPECT_GT(plate, 1000) << what << "'s plate";
  };
  lettered(show(12), "the stand-in");
  services_.startJobs(1);
  for (int32_t background : {0, 6, 19}) {
    cResourceList files;
    const std::string path = VOST_PATH("Resource", ("M010/" + vostmode::eventPictureFile(background)).c_str());
    files.addFile(path.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
    cResourceStorage* storage = loadedStorage(files);
    ASSERT_TRUE(storage->isCompletedLoad()) << path;
    ASSERT_TRUE(mode.replaceResource(vostmode::kEventPictureId, storage->getSceneDatabaseByIndex(0)));
    lettered(show(4), "background " + std::to_string(background));
  }
  mode.destroy();
}

// The mode screen's event picture, loaded into its slot as the mode select loads it, is a
// picture of its own: no white figure of a numbered stand-in on it.
TEST_F(VostScreensOnMesa, TheModeScreensEventPictureShowsNoNumber) {
  cVostGameMode mode;
  ASSERT_TRUE(mode.initialize(load("M010_mode_base_m_R8A"), 0, 1.0f));
  mode.setCursor(0);
  // The picture's box: 256 x 128 about (-300, -200).
  const Frame standIn = show(12);
  EXPECT_GT(drawnIn(standIn, -428.0f, -264.0f, -172.0f, -136.0f), 256 * 128 / 2) << "the slot's stand-in shows";
  EXPECT_EQ(inkIn(standIn, -428.0f, -264.0f, -172.0f, -136.0f), 0) << "the slot's stand-in";
  services_.startJobs(1);
  for (int32_t background : {0, 6, 19}) {
    cResourceList files;
    const std::string path = VOST_PATH("Resource", ("M010/" + vostmode::eventPictureFile(background)).c_str());
    files.addFile(path.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
    cResourceStorage* storage = loadedStorage(files);
    ASSERT_TRUE(storage->isCompletedLoad()) << path;
    ASSERT_TRUE(mode.replaceResource(vostmode::kEventPictureId, storage->getSceneDatabaseByIndex(0)));
    const Frame f = show(4);
    // The stand-in is background 0's banner: the others show their own colours.
    if (background != 0) {
      EXPECT_GT(f.diff(standIn, -428.0f, -264.0f, -172.0f, -136.0f), 0) << "background " << background << " is in";
    }
    EXPECT_EQ(inkIn(f, -428.0f, -264.0f, -172.0f, -136.0f), 0) << "background " << background;
  }
  mode.destroy();
}

// The top bar's class badge shows the class's text: class 0's two dashes (ink only in the
// glyphs' middle row), class 16's "SS" (ink from their top), never a cell of the panel sheet
// with its number.
TEST_F(VostScreensOnMesa, TheTopBarsClassBadgeShowsTheClassText) {
  cRawVostEffect bar;
  ASSERT_TRUE(bar.initialize(load("Common_basic_m_R8"), 0, 1.0f));
  // The badge: 64 x 32 from (484, 346) right and down; its glyphs 21 high from 5 below its top,
  // the dash in their fourth row of three.
  const auto inkAt = [](const Frame& f, float top, float bottom) { return inkIn(f, 484.0f, bottom, 548.0f, top); };
  bar.setPatternListDraw2(3, 0, 0, true);
  const Frame none = show(12);
  EXPECT_EQ(inkAt(none, 341.0f, 335.0f), 0) << "class 0: nothing above the dashes";
  EXPECT_GT(inkAt(none, 332.0f, 329.0f), 20) << "class 0: the dashes";
  EXPECT_EQ(inkAt(none, 326.0f, 314.0f), 0) << "class 0: nothing under the dashes";
  bar.setPatternListDraw2(3, 0, 16, true);
  const Frame top = show(4);
  EXPECT_GT(inkAt(top, 341.0f, 335.0f), 20) << "class 16: the letters' tops";
  EXPECT_GT(inkAt(top, 326.0f, 320.0f), 20) << "class 16: the letters' feet";
  bar.destroy();
}

// The class badge is named: the word "CLASS" over its cell (484 to 548, from y 346 down), in
// the row of the countdown's word, with the countdown's panel and with the system's wait panel
// (branch 0 leaf 1 lists 0 and 1), which both show the badge.
TEST_F(VostScreensOnMesa, TheTopBarNamesItsClassBadgeInBothPanels) {
  cRawVostEffect bar;
  ASSERT_TRUE(bar.initialize(load("Common_basic_m_R8"), 0, 1.0f));
  bar.setPatternListDraw2(3, 0, 0, true);
  for (unsigned long list : {0UL, 1UL}) {
    bar.swapMomlist(0, 1, list, 1);
    const Frame f = show(12);
    EXPECT_GT(inkIn(f, 478.0f, 364.0f, 540.0f, 384.0f), 30) << "panel list " << list << ": the badge's word";
    EXPECT_GT(inkIn(f, 484.0f, 329.0f, 548.0f, 332.0f), 20) << "panel list " << list << ": the badge under it";
  }
  bar.destroy();
}

// The guide band names the player's points: the word "ポイント" ends left of the figure the
// game writes, which starts just right of it; the band without points (type 2, trunk 5) has
// neither. The band is 48 high about y -350; its texts hang from y -336, 29 high.
TEST_F(VostScreensOnMesa, TheGuideBandNamesThePointsBesideTheirFigure) {
  const auto word = [](const Frame& f) { return inkIn(f, 250.0f, -372.0f, 366.0f, -330.0f); };
  const auto gap = [](const Frame& f) { return inkIn(f, 366.0f, -372.0f, 378.0f, -330.0f); };
  const auto figure = [](const Frame& f) { return inkIn(f, 378.0f, -372.0f, 440.0f, -330.0f); };
  // The guide types' trunks and their points' keys (cVostGuide).
  struct Band {
    long trunk;
    int32_t key;
  };
  for (const Band& b : {Band{3, 4}, Band{4, 0}, Band{5, -1}}) {
    cRawVostEffect band;
    ASSERT_TRUE(band.initialize(load("Common_basic_m_R8"), b.trunk, 1.0f));
    band.swapMomlist(0x10000, 1);
    // The text setter has no keep flag: it reaches a module that is made.
    show(2);
    if (b.key >= 0) {
      EXPECT_TRUE(band.setFitText2SJIS(b.key, "1,234"));
    }
    const Frame f = show(12);
    if (b.key >= 0) {
      EXPECT_GT(word(f), 150) << "trunk " << b.trunk << ": the word";
      EXPECT_EQ(gap(f), 0) << "trunk " << b.trunk << ": the word and the figure apart";
      EXPECT_GT(figure(f), 60) << "trunk " << b.trunk << ": the figure right of the word";
    } else {
      EXPECT_EQ(word(f) + figure(f), 0) << "trunk " << b.trunk << " shows no points";
    }
    band.destroy();
  }
}

// The guide's points box in the top margin shows a payment only: a restart of the guide (every
// menu) leaves the margin bare, a payment at the mode select or at the shop shows the box with
// its word at its left end and the paid figure ending at its right end, and the next
// restart takes it away again. The box spans x -90 to 170 about y 366, 32 high. Its word names
// the payment ("支払い", three glyphs from x -84), not the balance the band's "ポイント" names
// (four glyphs): the figure beside it is the price paid.
TEST_F(VostScreensOnMesa, TheGuidesPointsBoxShowsOnlyAPayment) {
  const auto box = [](const Frame& f) { return drawnIn(f, -90.0f, 350.0f, 170.0f, 382.0f); };
  const auto word = [](const Frame& f) { return inkIn(f, -90.0f, 350.0f, 0.0f, 382.0f); };
  const auto figure = [](const Frame& f) { return inkIn(f, 60.0f, 350.0f, 170.0f, 382.0f); };
  struct Payment {
    const char* name;
    void (cVostGuide::*pay)(int32_t);
  };
  for (const Payment& p : {Payment{"the mode select's", &cVostGuide::payPointAtModeSelect},
                           Payment{"the shop's", &cVostGuide::payPointAtShop}}) {
    SCOPED_TRACE(p.name);
    cVostGuide guide;
    guide.startGuide(0, 0x10002);
    const Frame menu = show(20);
    EXPECT_EQ(box(menu), 0) << "no box beside a menu";
    (guide.*p.pay)(1234567);
    const Frame paid = show(20);
    EXPECT_GT(box(paid), 260 * 32 / 2) << "the box";
    EXPECT_GT(word(paid), 40) << "its word";
    EXPECT_EQ(inkIn(paid, -16.0f, 350.0f, 0.0f, 382.0f), 0) << "the payment's word, shorter than the balance's four glyphs";
    EXPECT_GT(figure(paid), 60) << "the paid figure";
    guide.startGuide(0, 0x10003);
    EXPECT_EQ(box(show(20)), 0) << "the next menu's restart takes the box away";
    guide.stopGuide();
  }
}

// The car type's information rows: the drive and the gearbox, each named beside the value the
// car select picks by its static text.
TEST_F(VostScreensOnMesa, TheCarInformationNamesItsRowsAndShowsTheirValues) {
  cRawVostEffect info;
  ASSERT_TRUE(info.initialize(load("Cnew020_cartype_m_R8"), 1, 1.0f));
  const Frame bare = show(12);
  info.setFitText2(1, 4, true);
  info.setFitText2(2, 9, true);
  const Frame set = show(4);
  for (float y : {260.0f, 220.0f}) {
    EXPECT_GT(inkIn(bare, 306.0f, y - 14.0f, 434.0f, y + 14.0f), 100) << "the name of the row at " << y;
    EXPECT_EQ(inkIn(bare, 454.0f, y - 14.0f, 646.0f, y + 14.0f), 0) << "no value yet at " << y;
    EXPECT_GT(inkIn(set, 454.0f, y - 14.0f, 646.0f, y + 14.0f), 50) << "the value at " << y;
  }
  info.destroy();
}

// A dialog over a screen hides the screen's texts under its box: the mode select's labels of
// the rows the box covers lose their ink, those outside it keep theirs; the dialog's gray-out
// dims the rest of the screen, labels too.
TEST_F(VostScreensOnMesa, ADialogsBoxHidesTheTextsOfTheScreenUnderIt) {
  cVostGameMode mode;
  ASSERT_TRUE(mode.initialize(load("M010_mode_base_m_R8A"), 0, 1.0f));
  mode.setCursor(0);
  const Frame bare = show(12);
  // Rows 1 to 3 lie inside the box (900 x 320 about the middle), row 0 above it.
  constexpr float kBoxLeft = -440.0f;
  for (int button = 0; button <= 3; ++button) {
    const float y = modeButtonY(button);
    ASSERT_GT(inkIn(bare, kBoxLeft, y - 18.0f, kModeLabelX1, y + 18.0f), 200) << "button " << button << " is labelled";
  }
  cRawVostEffect box;
  ASSERT_TRUE(box.initialize(load("DIA000_dialog_m_R8"), 0, 1.0f));
  const Frame asked = show(30);
  for (int button = 1; button <= 3; ++button) {
    const float y = modeButtonY(button);
    EXPECT_EQ(inkIn(asked, kBoxLeft, y - 18.0f, kModeLabelX1, y + 18.0f), 0) << "button " << button << "'s label shows through";
    EXPECT_TRUE(nearPixel(asked.at(kBoxLeft, y), cellPixel(12))) << "the box at button " << button;
  }
  EXPECT_GT(inkIn(asked, kBoxLeft, modeButtonY(0) - 18.0f, kModeLabelX1, modeButtonY(0) + 18.0f), 200) << "row 0 stays";
  cRawVostEffect grayout;
  ASSERT_TRUE(grayout.initialize(load("DIA000_dialog_m_R8"), 17, 1.0f));
  const Frame dimmed = show(30);
  EXPECT_EQ(inkIn(dimmed, kBoxLeft, modeButtonY(0) - 18.0f, kModeLabelX1, modeButtonY(0) + 18.0f), 0) << "row 0 is dimmed";
  EXPECT_TRUE(nearPixel(dimmed.at(kBoxLeft, modeButtonY(2)), cellPixel(12))) << "the box stands over the gray-out";
  grayout.destroy();
  box.destroy();
  mode.destroy();
}

// A texture of one colour (four bytes in memory order), made as the avatar pictures are.
_sSerial::_sTexture* solidTexture(int w, int h, uint32_t rgba) {
  auto* t = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
  cRenderer::createTexture(t, static_cast<unsigned short>(w), static_cast<unsigned short>(h), _sScene::kTEXTUREFORMAT_RGBA8);
  auto* p = static_cast<uint8_t*>(t->lockImage(nullptr, 0));
  for (int i = 0; i < w * h; ++i) std::memcpy(p + 4 * i, &rgba, 4);
  t->unlockImage(0);
  return t;
}

int pixelsOf(const Frame& f, const Pixel& want) {
  int n = 0;
  for (size_t i = 0; i + 3 < f.rgba.size(); i += 4) {
    bool near = true;
    for (int c = 0; c < 3; ++c) near = near && std::abs(int(f.rgba[i + c]) - int(want[c])) <= 4;
    n += near ? 1 : 0;
  }
  return n;
}

// The avatar slot's frame shows both of its pictures at once: the avatar worn now and, once the
// reels stand, the one the slot shows (the preview of the won item), neither under the other.
TEST_F(VostScreensOnMesa, TheAvatarSlotShowsBothOfItsPictures) {
  cVostMyCharaSlot slot;
  for (int32_t i = 0; i < 10; ++i) slot.setSlotItem(i, i == 0, static_cast<unsigned short>(i + 1), "a", "b");
  slot.initialize();
  // Green and magenta read the same whichever of red and blue the texture's first byte is.
  _sSerial::_sTexture* now = solidTexture(16, 16, 0xFF00FF00u);
  _sSerial::_sTexture* shown = solidTexture(16, 16, 0xFFFF00FFu);
  const Pixel green{0, 0xFF, 0};
  const Pixel magenta{0xFF, 0, 0xFF};
  slot.setAvatarTexture(0, now);
  const Frame first = show();
  EXPECT_GT(pixelsOf(first, green), 1000) << "picture 0 alone";
  // The game puts the preview up once the reels have stopped and the frame shows the won item.
  slot.stopSlotEffect(true);
  slot.setAvatarTexture(1, shown);
  const Frame both = show();
  const int greenBoth = pixelsOf(both, green);
  EXPECT_GT(greenBoth, 1000) << "picture 0 beside picture 1";
  EXPECT_GT(pixelsOf(both, magenta), 1000) << "picture 1 (the preview) is seen";
  EXPECT_EQ(greenBoth, pixelsOf(first, green)) << "picture 1 covers nothing of picture 0";
  slot.setAvatarTexture(0, nullptr);
  slot.setAvatarTexture(1, nullptr);
  for (_sSerial::_sTexture* t : {now, shown}) {
    cRenderer::destroyTexture(t);
    t->unlink();
  }
}

// The rival challenge panel shows its challenger's picture (the data tree's: the challenger's
// name in white on a dark ground) in its place, 160 units square about (-350, 60).
TEST_F(VostScreensOnMesa, TheRivalChallengeShowsTheChallengersPicture) {
  cResourceList list;
  cVostRivalChallenge::addResourceList(1, "ROOKIE", &list);
  services_.startJobs(1);
  cResourceStorage* storage = loadedStorage(list);
  ASSERT_TRUE(storage->isCompletedLoad());
  cVostRivalChallenge panel;
  ASSERT_TRUE(panel.initialize(1, "ROOKIE", storage));
  const Frame closed = show();
  panel.open();
  const Frame opened = show(30);
  int white = 0;
  int changed = 0;
  for (float y = -10.0f; y < 130.0f; y += 2.0f) {
    for (float x = -420.0f; x < -280.0f; x += 2.0f) {
      const Pixel p = opened.at(x, y);
      white += p == Pixel{0xFF, 0xFF, 0xFF} ? 1 : 0;
      changed += p != closed.at(x, y) ? 1 : 0;
    }
  }
  EXPECT_GT(changed, 4000) << "the picture covers its place";
  EXPECT_GT(white, 100) << "the picture's name";
  // The name is one line across the picture's middle: nothing white in its upper and lower
  // quarters, where a numbered stand-in repeats its number.
  int edges = 0;
  for (float y : {-18.0f, 0.0f, 120.0f, 136.0f}) {
    for (float x = -428.0f; x < -272.0f; x += 1.0f) {
      const Pixel p = opened.at(x, y);
      edges += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
    }
  }
  EXPECT_EQ(edges, 0) << "no figures off the name's line";
  panel.destroy();
}

}  // namespace
}  // namespace vostlayer_test

namespace vostlayer_test {
namespace {

// The story's course choice as the rival select builds it: the rival marks (trunk 0 of the
// rival screen), the course menu and the title line, then the course effect (trunk 9 of the
// course screen), which is pinned and stays for the whole choice. The effect is made last, so
// whatever it draws lies over the others: it must leave the menu, the marks and the title in
// sight instead of covering the screen.
TEST_F(VostScreensOnMesa, TheCourseEffectLeavesTheCourseChoiceInSight) {
  cRawVostEffect marks, menu, title, effect;
  ASSERT_TRUE(marks.initialize(load("K010_rival_m_R8"), 0, 1.0f));
  ASSERT_TRUE(menu.initialize(load("CRS000_course_m_R8"), 0, 1.0f));
  ASSERT_TRUE(title.initialize(load("CRS000_course_m_R8"), 4, 1.0f));
  const Frame before = show(30);
  ASSERT_NE(before.at(-400.0f, 0.0f), (Pixel{kGrey, kGrey, kGrey})) << "the rival marks are drawn";
  ASSERT_TRUE(effect.initialize(load("CRS000_course_m_R8"), 9, 1.0f));
  const Frame after = show(30);
  // The screen between the top bar's and the guide's bands is as it was.
  EXPECT_EQ(after.diff(before, -680.0f, -340.0f, 680.0f, 340.0f), 0);
  const uint32_t argb = mkvelostra::velmCellColour(24);
  const Pixel yellow = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)};
  for (const auto& p : {std::array<float, 2>{-400.0f, 0.0f}, std::array<float, 2>{0.0f, 0.0f}, std::array<float, 2>{300.0f, 200.0f}}) {
    EXPECT_NE(after.at(p[0], p[1]), yellow) << "at " << p[0] << ", " << p[1];
  }
  effect.destroy();
  title.destroy();
  menu.destroy();
  marks.destroy();
}

}  // namespace
}  // namespace vostlayer_test

namespace vostlayer_test {
namespace {

// The white dots of a word in the dot font at `dot` texels a dot, drawn one texel a pixel.
int dotWordInk(const std::string& word, int dot) {
  int dots = 0;
  for (char c : word) {
    for (int32_t y = 0; y < 7; ++y) {
      for (int32_t x = 0; x < 5; ++x) dots += mkscenedb::dotFontInk(c, x, y) ? 1 : 0;
    }
  }
  return dots * dot * dot;
}

// The time attack's start presentation names the course, the route, the weather and the time
// of day in words in its caption row (course pattern 7 Ringwood Circuit, route pattern 6 the
// way up Vesper Gorge, weather 1, time 2), and nothing for a caption without a pattern: a cell
// of the panel sheet showed the pattern's bare number.
TEST_F(VostScreensOnMesa, TheStartPresentationNamesTheCourseInWords) {
  cRawVostEffect captions;
  ASSERT_TRUE(captions.initialize(load("RAC_T_010_pre_n_R8"), 0, 1.0f));
  show(1);
  struct Case {
    int32_t pattern;
    const char* word;
  };
  const Case cases[4] = {{7, "RINGWOOD CIRCUIT"}, {6, "UP"}, {1, "FINE"}, {2, "NIGHT"}};
  // A word's box: its letters (six dots a letter) about its cell's middle, with a margin.
  const auto box = [&cases](const Frame& f, int column) {
    const float x = mkvelostra::kRaceCaptionX[column];
    const float half = 3.0f * static_cast<float>(mkvelostra::kRaceCaptionDot * std::strlen(cases[column].word)) + 4.0f;
    return inkIn(f, x - half, mkvelostra::kRaceCaptionY - 16.0f, x + half, mkvelostra::kRaceCaptionY + 16.0f);
  };
  // The kind's caption keys are 0 to 3: course, route, weather, time.
  for (int32_t key = 0; key < 4; ++key) ASSERT_TRUE(captions.setUvControl(key, cases[key].pattern, true));
  const Frame named = show(12);
  for (int column = 0; column < 4; ++column) {
    const int want = dotWordInk(cases[column].word, static_cast<int>(mkvelostra::kRaceCaptionDot));
    EXPECT_NEAR(box(named, column), want, want / 20) << cases[column].word;
  }
  for (int32_t key = 0; key < 4; ++key) ASSERT_TRUE(captions.setUvControl(key, 0, true));
  const Frame none = show(12);
  for (int column = 0; column < 4; ++column) EXPECT_EQ(box(none, column), 0) << "column " << column;
  EXPECT_EQ(inkIn(none, -680.0f, mkvelostra::kRaceCaptionY - 20.0f, 680.0f, mkvelostra::kRaceCaptionY + 20.0f), 0);
  captions.destroy();
}

// The drivers' rows of a start presentation are their modules' own: the time attack's, all
// texts, draw nothing before the race writes them (a cell of the panel sheet stood under each,
// a column of squares).
TEST_F(VostScreensOnMesa, TheStartPresentationsDriverRowsDrawNothingOfTheirOwn) {
  const Frame before = show(4);
  cRawVostEffect detail;
  ASSERT_TRUE(detail.initialize(load("RAC_T_010_pre_n_R8"), 1, 1.0f));
  const Frame f = show(12);
  // The column of rows from x 200 down the window, under the kind's caption.
  EXPECT_EQ(f.diff(before, 150.0f, -384.0f, 300.0f, 170.0f), 0);
  detail.destroy();
}

// The time-attack ranking board (A300_ranking_n_R8): trunk 2 the title, 3 to 6 the four boards
// (cells 12 to 15), 1 the parts' band, 7 the frame layer.
constexpr float kRankingLeft = -mkvelostra::kRankingBoardWidth / 2.0f;
constexpr float kRankingBottom = mkvelostra::kRankingBoardY - mkvelostra::kRankingBoardHeight / 2.0f;

// The ten best number their rows: each row's place, left of its name, shows its own text.
TEST_F(VostScreensOnMesa, TheRankingsTenBestNumberTheirRows) {
  cRawVostEffect board;
  ASSERT_TRUE(board.initialize(load("A300_ranking_n_R8"), 3, 1.0f));
  const Frame f = show(20);
  // The place box of row r: the place column on the row's line.
  const auto place = [](int r) {
    const float x0 = mkvelostra::kRankingColumnLeft[mkvelostra::kRankingPlace];
    const float top = mkvelostra::rankingRowTop(r);
    return std::array<float, 4>{x0, top - mkvelostra::kRankingRowPitch + 2.0f, x0 + mkvelostra::kRankingPlaceWidth, top};
  };
  for (int r = 0; r < 10; ++r) {
    const auto b = place(r);
    EXPECT_GT(inkIn(f, b[0], b[1], b[2], b[3]), 60) << "row " << r << " shows its place";
    // Nothing of it reaches into the name's place right of it.
    EXPECT_EQ(inkIn(f, b[2], b[1], b[2] + 40.0f, b[3]), 0) << "row " << r << "'s name place is clear without a name";
  }
  // Each place its own text: the ink of the first row's place against every other's.
  const auto first = place(0);
  for (int r = 1; r < 10; ++r) {
    const auto b = place(r);
    int differing = 0;
    for (float dy = 0.0f; dy < b[3] - b[1]; dy += 1.0f) {
      for (float dx = 0.0f; dx < b[2] - b[0]; dx += 1.0f) {
        differing += f.at(first[0] + dx, first[1] + dy) != f.at(b[0] + dx, b[1] + dy) ? 1 : 0;
      }
    }
    EXPECT_GT(differing, 20) << "row " << r << " shows another place than row 0";
  }
  board.destroy();
}

// Each board names its columns in a heading line over its rows (the ten best also the places'
// column, the car pages not), and its rows end above the attract's version line, which stands
// whole over the board: its band and its words (the band lay under the board, its word alone
// in sight, over a row's date).
TEST_F(VostScreensOnMesa, TheRankingBoardsNameTheirColumnsOverRowsThatLeaveTheVersionLineInSight) {
  using namespace mkvelostra;
  VelkDataInst* data = load("A300_ranking_n_R8");
  // A column's heading: from its left edge to the next column's.
  const auto heading = [](const Frame& f, int column) {
    const float right = column + 1 < kRankingColumns ? kRankingColumnLeft[column + 1] : kRankingColumnLeft[column] + 110.0f;
    return inkIn(f, kRankingColumnLeft[column], kRankingHeadingY - 24.0f, right, kRankingHeadingY);
  };
  for (unsigned long trunk = 3; trunk <= 6; ++trunk) {
    SCOPED_TRACE(trunk);
    cRawVostEffect board;
    ASSERT_TRUE(board.initialize(data, trunk, 1.0f));
    show(1);
    // Every row's name and time, and its three information lines, written.
    const int32_t rows = trunk == 3 ? 10 : trunk == 4 ? 11 : trunk == 5 ? 12 : 8;
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t line = 0; line < 2; ++line) ASSERT_TRUE(board.setFitTextArray2(3 * r, line, "AAAA", true));
      for (int32_t line = 0; line < 3; ++line) ASSERT_TRUE(board.setFitTextArray2(3 * r + 1, line, "AAAA", true));
    }
    const Frame f = show(20);
    for (int c = kRankingName; c < kRankingColumns; ++c) EXPECT_GT(heading(f, c), 30) << "column " << c;
    if (trunk == 3) {
      EXPECT_GT(heading(f, kRankingPlace), 30) << "the places' column";
    } else {
      EXPECT_EQ(heading(f, kRankingPlace), 0) << "no places on a car page";
    }
    EXPECT_EQ(inkIn(f, -650.0f, -300.0f, 650.0f, -226.0f), 0) << "the rows end above the version line";
    board.destroy();
  }
  cRawVostEffect board, version;
  ASSERT_TRUE(board.initialize(data, 3, 1.0f));
  ASSERT_TRUE(version.initialize(load("A000_version_m"), 0, 1.0f));
  const Frame f = show(20);
  for (const float x : {150.0f, 220.0f}) {
    EXPECT_TRUE(nearPixel(f.at(x, -252.0f), cellPixel(4))) << "the version's band at " << x;
  }
  EXPECT_GT(inkIn(f, -230.0f, -252.0f, -110.0f, -228.0f), 50) << "the word VERSION";
  version.destroy();
  board.destroy();
}

// The board's heading over its title band names the page: each rank type its own words.
TEST_F(VostScreensOnMesa, TheRankingsHeadingNamesThePage) {
  cRawVostEffect title;
  ASSERT_TRUE(title.initialize(load("A300_ranking_n_R8"), 2, 1.0f));
  constexpr float y0 = mkvelostra::kRankingTitleY + 40.0f, y1 = mkvelostra::kRankingTitleY + 80.0f;
  show(1);  // the modules are made on the first step
  std::vector<Frame> pages;
  for (int32_t type = 0; type < 4; ++type) {
    ASSERT_TRUE(title.setUvControl(0, type, true));
    pages.push_back(show(12));
    EXPECT_GT(inkIn(pages.back(), 8.0f, y0, 392.0f, y1), 200) << "type " << type;
  }
  for (int32_t a = 0; a < 4; ++a) {
    for (int32_t b = a + 1; b < 4; ++b) EXPECT_GT(pages[a].diff(pages[b], 8.0f, y0, 392.0f, y1), 100) << a << " and " << b;
  }
  title.destroy();
}

// Nothing crosses the boards' rows: over each board the title, the parts' band and the frame
// layer leave every pixel inside the board's panel as the board alone draws it, and the board's
// own sweep groups draw nothing in its middle.
TEST_F(VostScreensOnMesa, NothingOfTheRankingBoardCrossesItsRows) {
  VelkDataInst* data = load("A300_ranking_n_R8");
  for (unsigned long trunk = 3; trunk <= 6; ++trunk) {
    cRawVostEffect board;
    ASSERT_TRUE(board.initialize(data, trunk, 1.0f));
    const Frame alone = show(20);
    const Pixel face = cellPixel(static_cast<uint32_t>(12 + trunk - 3));
    for (const auto& p : {std::array<float, 2>{0.0f, 0.0f}, std::array<float, 2>{-10.0f, 10.0f}, std::array<float, 2>{10.0f, -10.0f}}) {
      EXPECT_TRUE(nearPixel(alone.at(p[0], p[1]), face)) << "board " << trunk - 3 << " at " << p[0] << ", " << p[1];
    }
    cRawVostEffect others[3];
    const unsigned long around[3] = {1, 2, 7};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(others[i].initialize(data, around[i], 1.0f));
    const Frame together = show(20);
    EXPECT_EQ(together.diff(alone, kRankingLeft, kRankingBottom, -kRankingLeft, mkvelostra::kRankingBoardY + mkvelostra::kRankingBoardHeight / 2.0f), 0)
        << "over board " << trunk - 3;
    for (cRawVostEffect& e : others) e.destroy();
    board.destroy();
  }
}

}  // namespace
}  // namespace vostlayer_test

namespace vostlayer_test {
namespace {

// The course menu's rows are 44 apart from y 200 in the column x -640 to -200; the rows' badges
// and the cursor's marker stand at x -614, the names right of them.
float courseRowY(int row) { return 200.0f - 44.0f * static_cast<float>(row); }
constexpr float kCourseBadgeX = -614.0f;
constexpr float kCourseNameFaceX = -260.0f;

// The cursor's bar and its marker (cell 14 in a frame of cell 13) go to the highlighted row
// together, over the column's panel; no other row shows the marker.
TEST_F(VostScreensOnMesa, TheCourseMenusMarkerMovesWithTheHighlight) {
  CourseTable courses;
  cVostCourseMenu menu;
  menu.initialize(0L);
  for (int32_t i = 0; i < 7; ++i) {
    menu.aslCourse[i] = i;
    menu.abShown[i] = true;
  }
  menu.slCount = 7;
  menu.start();
  for (int32_t cursor : {0, 3, 6, 1}) {
    menu.setCursor(cursor);
    // The bar glides to its row.
    const Frame f = show(60);
    for (int row = 0; row < 7; ++row) {
      const bool lit = row == cursor;
      EXPECT_EQ(nearPixel(f.at(kCourseBadgeX, courseRowY(row)), cellPixel(14)), lit) << "cursor " << cursor << ", row " << row << ": marker";
      EXPECT_EQ(nearPixel(f.at(kCourseBadgeX - 14.0f, courseRowY(row)), cellPixel(13)), lit)
          << "cursor " << cursor << ", row " << row << ": the marker's frame";
      EXPECT_TRUE(nearPixel(f.at(kCourseNameFaceX, courseRowY(row) + 14.0f), lit ? cellPixel(19) : cellPixel(0)))
          << "cursor " << cursor << ", row " << row << ": the bar over the column";
    }
  }
  menu.destroy();
}

// The preview right of the menus shows the name of the course under the cursor on its plate
// (each course its own), nothing before a course is shown, and nothing once the course is
// decided.
TEST_F(VostScreensOnMesa, TheCoursePreviewNamesTheCourseUntilItIsDecided) {
  constexpr float x0 = mkvelostra::kPreviewX - 230.0f, x1 = mkvelostra::kPreviewX + 230.0f;
  constexpr float y0 = mkvelostra::kPreviewY - 30.0f, y1 = mkvelostra::kPreviewY + 30.0f;
  const Pixel plate = {0x20, 0x28, 0x4A};
  const auto plateAt = [&](const Frame& f) {
    int n = 0;
    for (float y = y0; y < y1; y += 4.0f) {
      for (float x = x0; x < x1; x += 4.0f) n += nearPixel(f.at(x, y), plate) ? 1 : 0;
    }
    return n;
  };
  cVostCourseModel model;
  const Frame none = show(12);
  EXPECT_EQ(plateAt(none), 0) << "no course shown yet";
  EXPECT_EQ(inkIn(none, x0, y0, x1, y1), 0);
  std::vector<Frame> shown;
  for (const char* key : {"Ringwood", "Harrow", "Vesper"}) {
    model.changeCourseModel(key);
    shown.push_back(show(12));
    EXPECT_GT(plateAt(shown.back()), 300) << key << ": its plate";
    EXPECT_GT(inkIn(shown.back(), x0, y0, x1, y1), 300) << key << ": its name";
  }
  EXPECT_GT(shown[0].diff(shown[1], x0, y0, x1, y1), 200) << "each course its own name";
  EXPECT_GT(shown[1].diff(shown[2], x0, y0, x1, y1), 200);
  model.decide();
  const Frame decided = show(12);
  EXPECT_EQ(plateAt(decided), 0) << "decided: the preview leaves";
  EXPECT_EQ(inkIn(decided, x0, y0, x1, y1), 0);
}

}  // namespace
}  // namespace vostlayer_test

namespace vostlayer_test {
namespace {

// The hint panels (the card hints after a play, the driving hints on the loading screen): the
// longest hint of each table, folded as the hints show it, stays inside its panel (1100 x 88
// about (0, -250)): ink inside, none above, below or beside it.
TEST_F(VostScreensOnMesa, TheLongestHintStaysInsideItsPanel) {
  struct Table {
    const char* panel;
    const sTipsRow* rows;
    int32_t count;
  };
  for (const Table& t : {Table{"G_005_tips_msg_m_R8", g_tips_cardUTF8, cVostTips::kCardTips},
                         Table{"RAC_K_005_tips_msg_m_R8", g_tips_loadUTF8, cVostTips::kLoadTips}}) {
    const char* longest = t.rows[0].pair.japanese;
    for (int32_t i = 1; i < t.count; ++i) {
      if (std::strlen(t.rows[i].pair.japanese) > std::strlen(longest)) longest = t.rows[i].pair.japanese;
    }
    cRawVostEffect panel;
    ASSERT_TRUE(panel.initialize(load(t.panel), 0, 1.0f));
    show(2);
    ASSERT_TRUE(panel.setFitTextArray2(cVostTips::kTextKey, 0, cVostTips::wrapLines(longest).c_str(), true));
    const Frame f = show(12);
    EXPECT_GT(inkIn(f, -550.0f, -294.0f, 550.0f, -206.0f), 500) << t.panel << ": the hint";
    EXPECT_EQ(inkIn(f, 550.0f, -300.0f, 680.0f, -200.0f), 0) << t.panel << ": nothing right of the panel";
    EXPECT_EQ(inkIn(f, -680.0f, -300.0f, -550.0f, -200.0f), 0) << t.panel << ": nothing left of it";
    EXPECT_EQ(inkIn(f, -680.0f, -206.0f, 680.0f, -120.0f), 0) << t.panel << ": nothing above it";
    EXPECT_EQ(inkIn(f, -680.0f, -384.0f, 680.0f, -294.0f), 0) << t.panel << ": nothing below it";
    panel.destroy();
  }
}

}  // namespace
}  // namespace vostlayer_test

namespace vostlayer_test {
namespace {

// The car select's colour list as the car select shows it: the chips' resource, then the colour
// step's panel over the same place. The names stand on the strip's blue, and the cursor, moved
// to a row, lights the strip's whole width on that row; the panel made after them covers
// neither.
TEST_F(VostScreensOnMesa, TheColourListsNamesAndCursorStandOverItsPanel) {
  cRawVostEffect chips, panel;
  ASSERT_TRUE(chips.initialize(load("CAR030_color_menu_m"), 0, 1.0f));
  ASSERT_TRUE(panel.initialize(load("Cnew030_color_m_R8"), 0, 1.0f));
  show(2);
  const char* names[] = {"Frost White", "Ember Red", "Night Black"};
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(chips.setFitTextArrayUTF8(11, i, names[i], true, false));
  // The rows 36 apart, the first row's middle at y -56; the strip from x -460 to -180.
  const auto rowY = [](int row) { return -56.0f - 36.0f * static_cast<float>(row); };
  for (int cursor : {1, 2}) {
    ASSERT_TRUE(chips.setTransMatrixSoftRow(16, cursor));
    const Frame f = show(60);
    for (int row = 0; row < 4; ++row) {
      // Right of the names, to the strip's right end.
      int lit = 0, strip = 0;
      for (float x = -270.0f; x < -186.0f; x += 1.0f) {
        lit += nearPixel(f.at(x, rowY(row)), cellPixel(19)) ? 1 : 0;
        strip += nearPixel(f.at(x, rowY(row)), cellPixel(0)) ? 1 : 0;
      }
      if (row == cursor) {
        EXPECT_EQ(lit, 84) << "cursor " << cursor << ": the cursor spans its row";
      } else {
        EXPECT_EQ(lit, 0) << "cursor " << cursor << ", row " << row;
        EXPECT_EQ(strip, 84) << "cursor " << cursor << ", row " << row << ": the strip under the names";
      }
    }
    for (int row = 0; row < 3; ++row) EXPECT_GT(inkIn(f, -456.0f, rowY(row) - 16.0f, -184.0f, rowY(row) + 16.0f), 100) << "row " << row << "'s name";
  }
  panel.destroy();
  chips.destroy();
}

// The colour column's chips show the car's colours: the colour each chip's white body is tinted
// with (a second body colour on its lower half), in a frame lit under the cursor; a chip past
// the car's colours shows nothing. The chips (32 x 32) run down from x -500, their middles on
// the names' rows.
TEST_F(VostScreensOnMesa, TheColourChipsShowTheCarsColours) {
  cRawVostEffect chips;
  ASSERT_TRUE(chips.initialize(load("CAR030_color_menu_m"), 0, 1.0f));
  show(2);
  // As the column writes them: every slot reset (frames 2, layers 7), then chip 0 under the
  // cursor (the even ids) red with a blue lower half and chip 1 (the odd ids) green, neither
  // with a mark or an accent.
  for (int32_t i = 0; i < 8; ++i) {
    for (int32_t id : {1, 2}) ASSERT_TRUE(chips.setPatternList(id, i, 2, true));
    for (int32_t id = 3; id <= 10; ++id) ASSERT_TRUE(chips.setPatternList(id, i, 7, true));
  }
  const struct {
    int32_t chip;
    int32_t frame, body, second, shade, accent;
    int32_t secondPattern;
    float r, g, b;
  } written[] = {{0, 2, 4, 6, 8, 10, 4, 1.0f, 0.0f, 0.0f}, {1, 1, 3, 5, 7, 9, 7, 0.0f, 1.0f, 0.0f}};
  for (const auto& w : written) {
    ASSERT_TRUE(chips.setPatternList(w.frame, w.chip, 0, true));
    ASSERT_TRUE(chips.setPatternList(w.body, w.chip, 0, true));
    ASSERT_TRUE(chips.setPatternList(w.second, w.chip, w.secondPattern, true));
    ASSERT_TRUE(chips.setPatternList(w.shade, w.chip, 2, true));
    ASSERT_TRUE(chips.setPatternList(w.accent, w.chip, 1, true));
    ASSERT_TRUE(chips.setPatternListColor(w.body, w.chip, w.r, w.g, w.b, 1.0f));
    ASSERT_TRUE(chips.setPatternListColor(w.second, w.chip, 0.0f, 0.0f, 1.0f, 1.0f));
    ASSERT_TRUE(chips.setPatternListColor(w.accent, w.chip, 0.0f, 0.0f, 0.0f, 0.0f));
  }
  const Frame f = show(30);
  const auto rowY = [](int row) { return -56.0f - 36.0f * static_cast<float>(row); };
  constexpr float kChipMiddle = -484.0f;
  // Pixels of the box near the colour.
  const auto near = [&f](float x0, float y0, float x1, float y1, const Pixel& want) {
    int n = 0;
    for (float y = y0; y < y1; y += 1.0f) {
      for (float x = x0; x < x1; x += 1.0f) n += nearPixel(f.at(x, y), want) ? 1 : 0;
    }
    return n;
  };
  const Pixel red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, lit{0xF0, 0xC0, 0x30}, rim{0xB0, 0xB0, 0xB0};
  const Pixel ground{kGrey, kGrey, kGrey};
  EXPECT_GT(near(kChipMiddle - 10.0f, rowY(0) + 3.0f, kChipMiddle + 10.0f, rowY(0) + 10.0f, red), 100) << "chip 0's body";
  EXPECT_GT(near(kChipMiddle - 10.0f, rowY(0) - 10.0f, kChipMiddle + 10.0f, rowY(0) - 3.0f, blue), 100) << "chip 0's lower half";
  EXPECT_GT(near(kChipMiddle - 10.0f, rowY(1) - 10.0f, kChipMiddle + 10.0f, rowY(1) + 10.0f, green), 350) << "chip 1, one colour";
  EXPECT_GT(near(kChipMiddle - 17.0f, rowY(0) - 17.0f, kChipMiddle + 17.0f, rowY(0) + 17.0f, lit), 100) << "the cursor chip's frame";
  EXPECT_GT(near(kChipMiddle - 17.0f, rowY(1) - 17.0f, kChipMiddle + 17.0f, rowY(1) + 17.0f, rim), 100) << "chip 1's frame";
  for (int row = 2; row < 8; ++row) {
    EXPECT_EQ(near(kChipMiddle - 17.0f, rowY(row) - 17.0f, kChipMiddle + 17.0f, rowY(row) + 17.0f, ground), 34 * 34)
        << "chip " << row << " past the colours";
  }
  chips.destroy();
}

}  // namespace
}  // namespace vostlayer_test

namespace vostlayer_test {
namespace {

// The course-condition panel (300 x 150 about (-420, -270)) names the condition of each list in
// words: each of the four its own, the opening list the first (fine and day, where the weather
// and time steps start), and the decided list keeps the last one shown.
TEST_F(VostScreensOnMesa, TheConditionPanelNamesItsCondition) {
  for (const char* resource : {"CRS000_Md_crs_condition_i_R8", "CRS000_Md_crs_condition_i_R8_Selector"}) {
    cRawVostEffect panel;
    ASSERT_TRUE(panel.initialize(load(resource), 0, 1.0f));
    const auto words = [](const Frame& f) { return inkIn(f, -570.0f, -345.0f, -270.0f, -195.0f); };
    panel.swapMomlist(1, 0, 0, 1);
    const Frame opened = show(12);
    std::vector<Frame> shown;
    for (uint32_t list = 2; list <= 5; ++list) {
      panel.swapMomlist(1, 0, list, 1);
      shown.push_back(show(12));
      EXPECT_GT(words(shown.back()), 200) << resource << " list " << list;
    }
    for (size_t a = 0; a < shown.size(); ++a) {
      for (size_t b = a + 1; b < shown.size(); ++b) {
        EXPECT_GT(shown[a].diff(shown[b], -570.0f, -345.0f, -270.0f, -195.0f), 100) << resource << ": lists " << a + 2 << " and " << b + 2;
      }
    }
    EXPECT_EQ(opened.diff(shown[0], -570.0f, -345.0f, -270.0f, -195.0f), 0) << resource << ": the opening list names fine and day";
    panel.swapMomlist(1, 0, 6, 1);
    EXPECT_EQ(show(12).diff(shown[3], -570.0f, -345.0f, -270.0f, -195.0f), 0) << resource << ": decided, the condition stays";
    panel.destroy();
  }
}

}  // namespace
}  // namespace vostlayer_test

namespace vostlayer_test {
namespace {

// The time attack's records panel (560 wide about x 350, bands 70 apart from y 250): its
// heading on the top band, and each of the four times named at the left of its line, clear of
// the times written in the middle.
TEST_F(VostScreensOnMesa, TheRecordsPanelHeadsItsBandsAndNamesEachTime) {
  cRawVostEffect records;
  ASSERT_TRUE(records.initialize(load("CRS000_TA_records_m_R8"), 0, 1.0f));
  const Frame bare = show(12);
  const auto bandY = [](int band) { return 250.0f - 70.0f * static_cast<float>(band); };
  // The times' bands (the records' second, the player's fourth): a name on each line.
  for (int band : {1, 3}) {
    for (float dy : {16.0f, -16.0f}) {
      EXPECT_GT(inkIn(bare, 80.0f, bandY(band) + dy - 12.0f, 200.0f, bandY(band) + dy + 12.0f), 40) << "band " << band << " line " << dy;
    }
  }
  // Nothing on the other bands' left, and nothing in the middle where the times go.
  for (int band : {0, 2, 4}) EXPECT_EQ(inkIn(bare, 80.0f, bandY(band) - 30.0f, 200.0f, bandY(band) + 30.0f), 0) << "band " << band;
  for (int band = 0; band < 5; ++band) EXPECT_EQ(inkIn(bare, 260.0f, bandY(band) - 30.0f, 440.0f, bandY(band) + 30.0f), 0) << "band " << band;
  // The heading (key 2) lands on the top band.
  ASSERT_TRUE(records.setFitTextArray2(2, 0, "\xE5\xBA\x97\xE5\x86\x85\xE8\xA8\x98\xE9\x8C\xB2", true));
  const Frame headed = show(8);
  EXPECT_GT(headed.diff(bare, 70.0f, bandY(0) - 32.0f, 630.0f, bandY(0) + 32.0f), 100) << "the heading on the top band";
  for (int band = 1; band < 5; ++band) {
    EXPECT_EQ(headed.diff(bare, 70.0f, bandY(band) - 32.0f, 630.0f, bandY(band) + 32.0f), 0) << "band " << band;
  }
  records.destroy();
}

}  // namespace
}  // namespace vostlayer_test

namespace vostlayer_test {
namespace {

// The loading screen says it is loading: its items' words stand right above the hint panel,
// and nothing of the items lies on the panel (1100 x 88 about (0, -250)).
TEST_F(VostScreensOnMesa, TheLoadingScreenSaysItIsLoadingClearOfTheHint) {
  cRawVostEffect hint, items;
  ASSERT_TRUE(hint.initialize(load("RAC_K_005_tips_msg_m_R8"), 0, 1.0f));
  const Frame alone = show(12);
  ASSERT_TRUE(items.initialize(load("RAC005_loading_items_m_R8"), 0, 1.0f));
  const Frame both = show(12);
  EXPECT_GT(inkIn(both, mkvelostra::kLoadingTextRight - 240.0f, mkvelostra::kLoadingTextY - 20.0f, mkvelostra::kLoadingTextRight,
                  mkvelostra::kLoadingTextY + 20.0f),
            300)
      << "the words";
  EXPECT_EQ(both.diff(alone, -550.0f, -294.0f, 550.0f, -206.0f), 0) << "the hint panel as it was";
  items.destroy();
  hint.destroy();
}

// The tune shop's pages name what they show, about the header row (y 262): the page's title
// (x -500) and the badge beside it (x -630) the category, the category bar's seven tabs (x 130
// to 610, 80 apart) each category of the shop on show and nothing where the shop has fewer, the
// captions' panel (x -400 to 100) only where a shop writes captions; the part under the cursor
// its tuning step ("STEP n", about (100, -260)); a rival's face (about (450, 168)) the rival.
TEST_F(VostScreensOnMesa, TheTuneShopsPagesNameTheirCategoryAndTheStep) {
  constexpr float kHeaderY = 250.0f;
  const auto tab = [](const Frame& f, int32_t i) {
    const float x = 80.0f + 80.0f * static_cast<float>(i);
    return inkIn(f, x - 32.0f, kHeaderY - 12.0f, x + 32.0f, kHeaderY + 12.0f);
  };
  const auto title = [](const Frame& f) { return inkIn(f, -540.0f, kHeaderY - 12.0f, -360.0f, kHeaderY + 12.0f); };
  const auto badge = [](const Frame& f) { return inkIn(f, -600.0f, kHeaderY - 12.0f, -540.0f, kHeaderY + 12.0f); };
  const auto captions = [](const Frame& f) { return drawnIn(f, -350.0f, 212.0f, 30.0f, 288.0f); };
  constexpr float kStepBox[4] = {40.0f, -132.0f, 160.0f, -108.0f};
  sShopPartsData records[4];
  // The second part's name is as long as the longest of the tree (a transmission's).
  const char* const names[4] = {"first step", "third step", "a muffler", "オートマチックトランスミッション"};
  for (int i = 0; i < 4; ++i) records[i].pszName = names[i];
  records[0].slStep = 1;
  records[1].slStep = 3;
  records[2].slRivalFace1 = 0;
  records[2].pszRivalText1 = "rival";
  records[2].slMakerID = -1;
  records[2].ulState = 1;
  records[3].slMakerID = 2;
  records[3].slPrice = 70000;
  records[3].slRivalFace1 = 1;
  records[3].pszRivalText1 = "rival";
  records[3].slRivalFace2 = 2;
  records[3].pszRivalText2 = "rival";
  struct Page {
    Frame frame;
    Frame next;  // the tuning shop: the next step; the parts shop: the next category
    std::vector<Frame> pages;  // the parts shops: each category's page
    Frame report;              // the purchase's report on the next
  };
  const auto pages = [&](cVostTuneShop::SHOP_TYPE type) {
    cVostTuneShop shop;
    if (type == cVostTuneShop::kTUNING) {
      shop.setPartsData(0, 0, &records[0]);
      shop.setPartsData(0, 1, &records[1]);
    } else {
      shop.setPartsData(0, 0, &records[2]);
      shop.setPartsData(1, 0, &records[3]);
    }
    shop.initialize(load("TUN000_tune_shop_m_R8"));
    shop.setShopType(type);
    shop.open(0, 0);
    Page page;
    page.frame = show(12);
    if (type == cVostTuneShop::kTUNING) {
      shop.changeList(1);
    } else {
      shop.changeCategory(1);
    }
    page.next = show(12);
    for (int32_t c = 0; c < 7 && type == cVostTuneShop::kPARTS_1; ++c) {
      shop.changeCategory(c);
      page.pages.push_back(show(12));
    }
    shop.buy(false);
    page.report = show(24);
    shop.destroy();
    return page;
  };
  const Page tuning = pages(cVostTuneShop::kTUNING);
  const Page parts = pages(cVostTuneShop::kPARTS_1);
  const Page aero = pages(cVostTuneShop::kPARTS_AERO);
  // Each shop's tabs: the tuning shop five categories, the parts shop seven, the aero shop six.
  const struct {
    const char* shop;
    const Page* page;
    int32_t tabs;
  } shops[] = {{"tuning", &tuning, 5}, {"parts", &parts, 7}, {"aero", &aero, 6}};
  for (const auto& s : shops) {
    for (const Frame* f : {&s.page->frame, &s.page->next}) {
      EXPECT_GT(title(*f), 40) << s.shop << ": the title's word";
      EXPECT_GT(badge(*f), 20) << s.shop << ": the badge's mark";
      for (int32_t i = 0; i < 7; ++i) {
        if (i < s.tabs) {
          EXPECT_GT(tab(*f, i), 20) << s.shop << ": tab " << i << " is labelled";
        } else {
          EXPECT_EQ(tab(*f, i), 0) << s.shop << ": tab " << i << " is not the shop's";
        }
      }
    }
    if (s.page != &tuning) {
      EXPECT_GT(s.page->frame.diff(s.page->next, -600.0f, kHeaderY - 12.0f, -360.0f, kHeaderY + 12.0f), 20)
          << s.shop << ": another category, another title and badge";
    }
  }
  EXPECT_GT(tuning.frame.diff(parts.frame, 48.0f, kHeaderY - 12.0f, 592.0f, kHeaderY + 12.0f), 100)
      << "the tuning shop's tabs are not the parts shop's";
  EXPECT_GT(tuning.frame.diff(parts.frame, -600.0f, kHeaderY - 12.0f, -540.0f, kHeaderY + 12.0f), 20)
      << "the badge of the first category differs by shop";
  // The current category's tab is lit: the first on the first page, the second on the next.
  const auto tabGround = [](const Frame& f, int32_t i) { return f.at(80.0f + 80.0f * static_cast<float>(i) + 33.0f, kHeaderY - 17.0f); };
  EXPECT_NE(tabGround(parts.frame, 0), tabGround(parts.frame, 1)) << "the first tab lit";
  EXPECT_NE(tabGround(parts.next, 1), tabGround(parts.next, 0)) << "the second tab lit on the second page";
  EXPECT_EQ(tabGround(parts.next, 0), tabGround(parts.frame, 1)) << "and the first no more";
  for (int32_t c = 0; c < 7; ++c) {
    const Frame& f = parts.pages[c];
    for (int32_t i = 0; i < 7; ++i) {
      if (i == c) continue;
      EXPECT_NE(tabGround(f, c), tabGround(f, i)) << "page " << c << ": its tab is lit, tab " << i << " not";
      EXPECT_EQ(tabGround(f, i), tabGround(parts.frame, 6)) << "page " << c << ": tab " << i << " is not lit";
    }
  }
  // A long name (the first line of the parts shop's second page, y 147 to 176, the name's
  // column about x -240) ends before its price (about x -40) begins: a clear gap between them.
  EXPECT_GT(inkIn(parts.next, -360.0f, 147.0f, -120.0f, 176.0f), 100) << "the long name";
  EXPECT_GT(inkIn(parts.next, -80.0f, 147.0f, 0.0f, 176.0f), 40) << "its price";
  int gap = 0;
  int widest = 0;
  for (float x = -160.0f; x < -60.0f; x += 1.0f) {
    gap = inkIn(parts.next, x, 147.0f, x + 1.0f, 176.0f) == 0 ? gap + 1 : 0;
    widest = std::max(widest, gap);
  }
  EXPECT_GE(widest, 12) << "the long name runs into its price";
  // The state column (x -596 to -564) says the first line's part is the car's own, under the
  // cursor; the second page's line has no state.
  EXPECT_GT(inkIn(parts.frame, -596.0f, 150.0f, -564.0f, 174.0f), 20) << "OWN on the line";
  EXPECT_EQ(inkIn(parts.next, -596.0f, 150.0f, -564.0f, 174.0f), 0) << "no state, no word";
  // The description's panel (about (320, 142)) stands in the tuning shop only.
  const auto description = [](const Frame& f) { return drawnIn(f, 60.0f, 132.0f, 580.0f, 152.0f); };
  EXPECT_GT(description(tuning.frame), 520 * 20 * 9 / 10) << "the tuning shop's description";
  EXPECT_EQ(description(parts.frame), 0) << "no empty description's panel in a parts shop";
  // The report at the right part's foot names the category bought in (its words about
  // (320, -180)).
  for (const auto& s : shops) {
    EXPECT_GT(inkIn(s.page->report, 192.0f, -196.0f, 448.0f, -164.0f), 40) << s.shop << ": the report's category";
  }
  EXPECT_GT(tuning.report.diff(parts.report, 192.0f, -196.0f, 448.0f, -164.0f), 40) << "another shop's category, other words";
  // It opens at the foot of the right part (x 40 to 600, y -298 to -158), clear of the list (x
  // -600 to 40) and of the part's lines: its box's colour nowhere else, the part's name and
  // description as they were before the purchase.
  const Pixel reportBox = cellPixel(21);
  for (const auto& s : shops) {
    const Frame& before = s.page == &parts ? parts.pages.back() : s.page->next;
    dumpFrame(before, std::string("shop-") + s.shop);
    dumpFrame(s.page->report, std::string("shop-") + s.shop + "-report");
    int inside = 0, outside = 0;
    for (float y = -384.0f; y < 384.0f; y += 1.0f) {
      for (float x = -680.0f; x < 680.0f; x += 1.0f) {
        if (!nearPixel(s.page->report.at(x, y), reportBox)) continue;
        ++(x >= 40.0f && x < 600.0f && y >= -298.0f && y < -158.0f ? inside : outside);
      }
    }
    EXPECT_GT(inside, 560 * 140 / 4) << s.shop << ": the report's box";
    EXPECT_EQ(outside, 0) << s.shop << ": the report's box elsewhere";
    EXPECT_EQ(inkIn(s.page->report, 40.0f, 122.0f, 600.0f, 210.0f), inkIn(before, 40.0f, 122.0f, 600.0f, 210.0f))
        << s.shop << ": the report over the part's name and description";
  }
  // The captions stand in the parts shop only.
  EXPECT_GT(captions(parts.frame), 400 * 50) << "the parts shop's captions' panel";
  EXPECT_EQ(captions(tuning.frame), 0) << "no empty captions' panel in the tuning shop";
  EXPECT_EQ(captions(aero.frame), 0) << "no empty captions' panel in the aero shop";
  // The step under the cursor, in words; the next step's differ.
  for (const Frame* f : {&tuning.frame, &tuning.next}) {
    EXPECT_GT(inkIn(*f, kStepBox[0], kStepBox[1], kStepBox[2], kStepBox[3]), 60) << "STEP n";
  }
  EXPECT_GT(tuning.frame.diff(tuning.next, kStepBox[0], kStepBox[1], kStepBox[2], kStepBox[3]), 20) << "STEP 1 and STEP 3";
  // The rival's face: a word on its square; a part one rival uses shows no second face, one
  // of two rivals both, each face its rival's.
  EXPECT_GT(inkIn(parts.frame, 492.0f, 22.0f, 588.0f, 118.0f), 40) << "the rival's face names the rival";
  EXPECT_GT(drawnIn(parts.frame, 494.0f, 24.0f, 586.0f, 116.0f), 92 * 92 * 9 / 10) << "on its square";
  EXPECT_EQ(inkIn(parts.frame, 492.0f, -78.0f, 588.0f, 18.0f), 0) << "no second face for one rival";
  EXPECT_GT(inkIn(parts.next, 492.0f, -78.0f, 588.0f, 18.0f), 40) << "the second rival's face";
  EXPECT_GT(parts.frame.diff(parts.next, 492.0f, 22.0f, 588.0f, 118.0f), 40) << "another rival, another face";
  // The maker's mark (about (330, -120)): a parts shop's part's, none in the tuning shop.
  EXPECT_GT(inkIn(parts.next, 250.0f, -136.0f, 410.0f, -104.0f), 40) << "the maker's mark";
  EXPECT_EQ(inkIn(tuning.frame, 250.0f, -136.0f, 410.0f, -104.0f), 0) << "no maker in the tuning shop";
  // The car's placement draws nothing mid-screen, where the list's last column shows its
  // panel's one colour.
  int speck = 0;
  for (float y = -6.0f; y < 6.0f; y += 1.0f) {
    for (float x = -6.0f; x < 6.0f; x += 1.0f) speck += tuning.frame.at(x, y) != tuning.frame.at(-100.0f, -250.0f) ? 1 : 0;
  }
  EXPECT_EQ(speck, 0) << "no speck where the car stands";
}

// The replay overlay's status panel (the replay of a recorded race, or the live view of the
// partner cabinet's): the first driver's win streak as a count with its word "WINS" (about
// (-576, -300) and right of it) stands only when the overlay switches the first driver's
// branch (1) to the counted streak (list 2 of leaf control 3); a replay (list 0) and a streak
// written as text (list 1) show neither the count's cells nor its word.
TEST_F(VostScreensOnMesa, TheReplayStatusShowsAWinCountOnlyWithAStreakToCount) {
  cRawVostEffect status;
  ASSERT_TRUE(status.initialize(load("A210_replay_status_n_R8A"), 0, 1.0f));
  const auto shown = [&](unsigned long list) {
    status.swapMomlist(1, 3, list, 1);
    status.swapMomlist(2, 3, 0, 1);
    if (list == 2) status.setCounterDraw2(5, 7);
    return show(12);
  };
  // The count's cells and the word, and a grey band under them where neither stands.
  const auto drawn = [](const Frame& f) {
    int n = 0;
    for (float y = -316.0f; y < -284.0f; y += 1.0f) {
      for (float x = -630.0f; x < -380.0f; x += 1.0f) n += f.at(x, y) != Pixel{kGrey, kGrey, kGrey} ? 1 : 0;
    }
    return n;
  };
  const Frame replay = shown(0);
  EXPECT_EQ(drawn(replay), 0) << "a replay shows no win count";
  const Frame asText = shown(1);
  EXPECT_EQ(drawn(asText), 0) << "a streak written as text shows no count";
  const Frame counted = shown(2);
  dumpFrame(counted, "replay-status-counted");
  EXPECT_GT(drawn(counted), 400) << "the count's cells";
  EXPECT_GT(inkIn(counted, -520.0f, -312.0f, -440.0f, -288.0f), 40) << "its word right of it";
  // The count's two places (from x -624, about y -300): 7 wins show blank and the cell of 7,
  // 12 the cells of 1 and 2.
  expectDigits(counted, -624.0f, -300.0f, " 7", 2, "7 wins");
  status.setCounterDraw2(5, 12);
  expectDigits(show(4), -624.0f, -300.0f, "12", 2, "12 wins");
  status.destroy();
}

// The previous event's report names the player's rank with its digits (trunks 2 and 3 the
// rank beside its layer, 5 under the area's name): each digit is its own cell of the panel
// sheet, the digit's number on it, and nothing of the leaf's own over or under them.
TEST_F(VostScreensOnMesa, TheEventReportsRankShowsItsDigits) {
  struct Rank {
    long trunk;
    float x, y;  // the digits' row's left end and middle
  };
  for (const Rank& r : {Rank{2, 24.0f, 0.0f}, Rank{3, 24.0f, 0.0f}, Rank{5, -120.0f, -40.0f}}) {
    cRawVostEffect report;
    ASSERT_TRUE(report.initialize(load("Leve010_report_m_R8A"), r.trunk, 1.0f));
    report.swapMomlist(0, 0, 1, 1);
    for (const int32_t rank : {27, 4103}) {
      report.setCounterDraw2(1, rank);
      const Frame f = show(12);
      dumpFrame(f, "event-report-rank-" + std::to_string(r.trunk) + "-" + std::to_string(rank));
      expectDigits(f, r.x, r.y, std::to_string(rank), 5, "trunk " + std::to_string(r.trunk) + ", rank " + std::to_string(rank));
      // "RANK" left of the digits.
      EXPECT_GT(inkIn(f, r.x - 80.0f, r.y - 14.0f, r.x - 8.0f, r.y + 14.0f), 60) << "trunk " << r.trunk << ": its word";
    }
    report.destroy();
  }
}

// The tune shop's opening notice says "このマークが表示されます" (this mark is shown when the
// shop is open): the notice shows the mark as its icon (its kind has one, right of its lines at
// (340, 0)), and the start menu shows the same mark on its garage button's right end while the
// shop is open (list 1 of the menu's leaf control 4), none while it is closed (list 0).
TEST_F(VostScreensOnMesa, TheShopsOpeningNoticeAndTheStartMenuShowTheShopsMark) {
  const uint32_t g = mkvelostra::kShopMarkGround;
  const Pixel ground{static_cast<uint8_t>(g >> 16), static_cast<uint8_t>(g >> 8), static_cast<uint8_t>(g)};
  const auto marked = [&](const Frame& f, float x0, float y0, float x1, float y1) {
    int n = 0;
    for (float y = y0; y < y1; y += 1.0f) {
      for (float x = x0; x < x1; x += 1.0f) n += nearPixel(f.at(x, y), ground) ? 1 : 0;
    }
    return n;
  };
  std::string path = VOST_PATH("Resource", "DIA/");
  path += "DIA030_shop_open_icon_m_R8.zfo";
  _sSerial::_sSceneDatabase* icon = cFileUtil::createSceneDatabaseFromFile(path.c_str());
  ASSERT_NE(icon, nullptr) << path;
  ASSERT_GT(icon->getTextureNumber(), 0u);
  ASSERT_NE(manager_, nullptr);
  manager_->createMessageDialog();
  cVostMessageDialog* notice = manager_->getMessageDialog();
  ASSERT_NE(notice, nullptr);
  notice->setIconTexture(icon->getTexture(0));
  notice->set(rscDialogMessagesUTF8::start_menu_shop_open);
  notice->start();
  const Frame shown = show(30);
  EXPECT_GE(cVostMessageDialog::sDialogParamList[notice->getKind()].iconKey, 0) << "the notice's kind shows an icon";
  EXPECT_GT(marked(shown, 292.0f, -48.0f, 388.0f, 48.0f), 96 * 96 / 3) << "the mark beside the notice's lines";
  EXPECT_GT(inkIn(shown, 292.0f, -48.0f, 388.0f, 48.0f), 40) << "the mark's word";
  notice->forceEnd();
  show(4);
  manager_->disposeMessageDialog();
  icon->destroy();

  cRawVostEffect menu;
  ASSERT_TRUE(menu.initialize(load("L040_start_m_R8A"), 1, 1.0f));
  menu.swapMomlist(0, 0, 0, 1);
  menu.swapMomlist(0, 0, 2, 1);
  menu.swapMomlist(0, 4, 0, 1);
  const Frame closed = show(12);
  menu.swapMomlist(0, 4, 1, 1);
  const Frame open = show(12);
  // The garage button: 380 wide about (0, -150); its label in the middle, clear of the mark.
  EXPECT_EQ(marked(closed, -190.0f, -180.0f, 190.0f, -120.0f), 0) << "no mark while the shop is closed";
  EXPECT_GT(marked(open, 110.0f, -175.0f, 190.0f, -125.0f), 48 * 48 / 3) << "the mark at the button's right end";
  EXPECT_EQ(marked(open, -100.0f, -175.0f, 100.0f, -125.0f), 0) << "clear of the button's label";
  EXPECT_GT(inkIn(open, -100.0f, -170.0f, 100.0f, -130.0f), 200) << "the label still shows";
  menu.destroy();
}

}  // namespace
}  // namespace vostlayer_test
namespace vostlayer_test {
namespace {

// The course choice's preview of the course under the cursor (its name on a navy plate, right
// of the menus) stands over the menus' plate, the background's animation, whichever of the two
// was made first: a continue's blue background makes the red plate again after the next
// condition select made its preview.
TEST_F(VostScreensOnMesa, TheCoursePreviewStandsOverTheMenusPlateWhicheverWasMadeFirst) {
  CourseTable courses(8);
  const auto previewGround = [](const Frame& f) {
    int n = 0;
    for (float y = 0.0f; y < 150.0f; y += 1.0f) {
      for (float x = 100.0f; x < 680.0f; x += 1.0f) {
        const Pixel p = f.at(x, y);
        if (std::abs(p[0] - 0x20) < 6 && std::abs(p[1] - 0x28) < 6 && std::abs(p[2] - 0x4A) < 6) ++n;
      }
    }
    return n;
  };
  for (const bool plateFirst : {true, false}) {
    SCOPED_TRACE(plateFirst ? "the plate made first" : "the plate made after the preview");
    std::unique_ptr<cVostBackAnim> before, after;
    if (plateFirst) {
      before = std::make_unique<cVostBackAnim>();
      before->setColorRed();
    }
    cVostCourseModel view;
    if (!plateFirst) {
      after = std::make_unique<cVostBackAnim>();
      after->setColorRed();
    }
    view.changeCourseModel("Ringwood");
    // The plate 480 x 72 (a 320 x 48 cell at 1.5 times) about (330, 60): most of it its ground.
    EXPECT_GT(previewGround(show(12)), 15000) << "the preview is hidden";
  }
}

}  // namespace
}  // namespace vostlayer_test
