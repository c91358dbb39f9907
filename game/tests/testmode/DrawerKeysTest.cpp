// The cabinet side of the test menus: the drawer over the debug-text overlay's queue, the key
// mapping from the input driver's words, the root's tick with the blink phase, and the drawing
// from column 74, row 3.
#include "engine/system/Fix.h"
#include "game/input/Ui.h"
#include "game/testmode/TclStandardDraw.h"
#include "game/testmode/TclSystem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/testmode/tcl/TclTest.h"
#include "game/tests/testmode/TclTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace testmode_test;

namespace {

struct Queued {
  int x;
  int y;
  _sFix::FIX_COLOR_TYPE colour;
  std::string text;
  bool operator==(const Queued& o) const { return x == o.x && y == o.y && colour == o.colour && text == o.text; }
};
std::ostream& operator<<(std::ostream& out, const Queued& q) {
  return out << "(" << q.x << "," << q.y << " c" << q.colour << " \"" << q.text << "\")";
}

std::vector<Queued> queued() {
  std::vector<Queued> out;
  for (int i = 0; i < _sFix::getLineCount(); ++i) {
    const _sFix::Line* line = _sFix::getLine(i);
    std::string text;
    for (const unsigned short* p = _sFix::getLineText(*line); *p != 0; ++p) text += static_cast<char>(*p);
    out.push_back({line->x, line->y, line->color, text});
  }
  return out;
}

class StandardDraw : public ::testing::Test {
protected:
  void SetUp() override {
    _sFix::setEnable(true);
    _sFix::clear();
  }
  void TearDown() override {
    _sFix::clear();
    _sFix::setEnable(false);
  }
  TclStandardDraw draw_;
};

}  // namespace

TEST_F(StandardDraw, GreyForTheDisabledWordWhiteOtherwiseAndLinesOnRowsOfTheirOwn) {
  EXPECT_EQ(TCL_DRAW::m_this, &draw_);
  draw_.DrawText(TCL_LOCATOR(74, 3), "GREY", 0x808080FFu, TCL_TEXT_ALIGN_CENTER, 1);
  draw_.DrawText(TCL_LOCATOR(74, 4), "WHITE", 0xFFFFFFFFu, TCL_TEXT_ALIGN_RIGHT, 0);
  draw_.DrawText(TCL_LOCATOR(74, 5), "OTHER", 0x12345678u, TCL_TEXT_ALIGN_LEFT, 0);
  draw_.DrawText(TCL_LOCATOR(74, 6), "SELECT WITH SERVICE BUTTON\n          AND\n     PRESS TEST BUTTON", 0xFFFFFFFFu,
                 TCL_TEXT_ALIGN_CENTER, 0);
  draw_.DrawText(TCL_LOCATOR(10, 20), "A\n\nB\n", 0xFFFFFFFFu, 0, 0);
  draw_.DrawText(TCL_LOCATOR(10, 30), "\n\n", 0x808080FFu, 0, 0);
  draw_.DrawText(10, 31, 0xFFFFFFFFu, "PLAIN");
  const std::vector<Queued> expected = {
      {74, 3, _sFix::kFIX_COLOR_GREY, "GREY"},
      {74, 4, _sFix::kFIX_COLOR_WHITE, "WHITE"},
      {74, 5, _sFix::kFIX_COLOR_WHITE, "OTHER"},
      {74, 6, _sFix::kFIX_COLOR_WHITE, "SELECT WITH SERVICE BUTTON"},
      {74, 7, _sFix::kFIX_COLOR_WHITE, "          AND"},
      {74, 8, _sFix::kFIX_COLOR_WHITE, "     PRESS TEST BUTTON"},
      {10, 20, _sFix::kFIX_COLOR_WHITE, "A"},
      {10, 21, _sFix::kFIX_COLOR_WHITE, "B"},
      {10, 30, _sFix::kFIX_COLOR_GREY, "\n\n"},
      {10, 31, _sFix::kFIX_COLOR_WHITE, "PLAIN"},
  };
  EXPECT_EQ(queued(), expected);
}

TEST_F(StandardDraw, BlinkingTextsAndTheCutAt2047) {
  draw_.SetBlink(1);
  draw_.DrawText(TCL_LOCATOR(0, 0), "\tCLEARED\t!", 0xFFFFFFFFu, 0, 0);
  draw_.SetBlink(0);
  draw_.DrawText(TCL_LOCATOR(0, 1), "\tCLEARED\t!", 0xFFFFFFFFu, 0, 0);
  const std::string huge(3000, 'W');
  draw_.DrawText(TCL_LOCATOR(0, 2), huge.c_str(), 0xFFFFFFFFu, 0, 0);
  TclStandardDraw::DrawTextFunc(0, 3, huge.c_str(), 0xFFFFFFFFu);
  const std::vector<Queued> q = queued();
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[0].text, "       !");
  EXPECT_EQ(q[1].text, "CLEARED!");
  EXPECT_EQ(q[2].text, std::string(2047, 'W'));
  EXPECT_EQ(q[3].text, std::string(2047, 'W'));
}

TEST(TclKeys, NormalModeTakesPressedEdgesOnly) {
  struct Case {
    uint32_t pressed;
    uint32_t keys;
  };
  const Case cases[] = {
      {cUi::kBTN_RIGHT, 0x01},
      {cUi::kBTN_LEFT, 0x02},
      {cUi::kBTN_DOWN2, 0x04},
      {cUi::kBTN_SHIFT_UP, 0x04},
      {cUi::kBTN_UP2, 0x08},
      {cUi::kBTN_SHIFT_DOWN, 0x08},
      {cUi::kBTN_SERVICE, 0x10},
      {cUi::kBTN_START, 0x10},
      {cUi::kBTN_TEST, 0x20},
      {cUi::kBTN_VIEW, 0x20},
      {cUi::kBTN_SERVICE | cUi::kBTN_START, 0x10},
      {cUi::kBTN_STEP_LEFT | cUi::kBTN_UP | cUi::kBTN_DOWN | cUi::kBTN_ACCEL, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TclSystem::keysOf(c.pressed, 0, false), c.keys) << std::hex << c.pressed;
    EXPECT_EQ(TclSystem::keysOf(0, c.pressed, false), 0u) << "held only: nothing";
  }
}

TEST(TclKeys, InputTestModeTakesTestAndServiceAsLevels) {
  struct Case {
    uint32_t pressed;
    uint32_t held;
    uint32_t keys;
  };
  const Case cases[] = {
      {cUi::kBTN_SERVICE, 0, 0x10},
      {cUi::kBTN_SERVICE, cUi::kBTN_SERVICE, 0x1010},
      {0, cUi::kBTN_SERVICE, 0x1010},
      {0, cUi::kBTN_TEST, 0x2020},
      {cUi::kBTN_TEST, 0, 0x20},
      {0, cUi::kBTN_TEST | cUi::kBTN_SERVICE, 0x3030},
      {cUi::kBTN_START | cUi::kBTN_VIEW | cUi::kBTN_RIGHT | cUi::kBTN_DOWN2, cUi::kBTN_START, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TclSystem::keysOf(c.pressed, c.held, true), c.keys) << std::hex << c.pressed << " " << c.held;
  }
}

namespace {

int32_t g_microseconds = 0;
int32_t testClock() { return g_microseconds; }

// The host's globals over a recording drawer, a root and one menu of three links.
class TclSystemTick : public ::testing::Test {
protected:
  void SetUp() override {
    cUi::pInstance = &ui_;
    TclSystem::setMicrosecondClock(testClock);
    TclSystem::setInputTest(false);
    g_pTclDrawEngine = &draw_;
    g_pTclTest = &root_;
    for (TCL_LINK_ITEM& link : links_) menu_.AddItem(&link);
    menu_.SetCursor(0);
    root_.AddMenu(&menu_);
  }
  void TearDown() override {
    cUi::pInstance = nullptr;
    TclSystem::setMicrosecondClock(nullptr);
    TclSystem::setInputTest(false);
    g_pTclDrawEngine = nullptr;
    g_pTclTest = nullptr;
  }
  // One frame of the driver's words, then the host's tick.
  bool frame(uint32_t pressed, uint32_t held = 0) {
    ui_.ulTrg = pressed;
    ui_.ulSts = held | pressed;
    return TclSystem::onTickInTestMode();
  }

  FakeUi ui_;
  RecordingDraw draw_;
  TCL_TEST root_;
  LoggingMenu menu_{"m", nullptr};
  TCL_LINK_ITEM links_[3] = {{"A", nullptr}, {"B", nullptr}, {"C", nullptr}};
};

}  // namespace

TEST_F(TclSystemTick, ServiceWithStartIsOneStepAndAHeldServiceOneStepOnly) {
  EXPECT_FALSE(frame(cUi::kBTN_TEST, cUi::kBTN_TEST)) << "held at the start: ignored";
  EXPECT_EQ(menu_.GetCursor(), 0);
  frame(0);
  frame(cUi::kBTN_SERVICE | cUi::kBTN_START);
  frame(0);
  EXPECT_EQ(menu_.GetCursor(), 1);
  // SERVICE held for two seconds: pressed in one frame, held in the others.
  frame(cUi::kBTN_SERVICE);
  for (int i = 0; i < 120; ++i) frame(0, cUi::kBTN_SERVICE);
  EXPECT_EQ(menu_.GetCursor(), 2);
  frame(cUi::kBTN_UP2);
  frame(0);
  EXPECT_EQ(menu_.GetCursor(), 1);
  frame(cUi::kBTN_VIEW);  // decide on B: closes the menu
  EXPECT_TRUE(frame(0)) << "the last menu closed";
}

TEST_F(TclSystemTick, BlinkPhaseFromTheMicrosecondsAndNothingWithoutARoot) {
  g_microseconds = 749999;
  frame(0);
  EXPECT_EQ(draw_.GetBlink(), 0);
  g_microseconds = 750000;
  frame(0);
  EXPECT_EQ(draw_.GetBlink(), 1);
  g_microseconds = 10;
  frame(0);
  EXPECT_EQ(draw_.GetBlink(), 0);
  g_pTclTest = nullptr;
  g_microseconds = 999999;
  EXPECT_FALSE(frame(0));
  EXPECT_EQ(draw_.GetBlink(), 0);
  cUi::pInstance = nullptr;
  g_pTclTest = &root_;
  EXPECT_FALSE(frame(0)) << "without a driver the keys are 0";
}

TEST_F(TclSystemTick, DisplayDrawsFromColumn74Row3AndKeepsWhereItEnded) {
  g_TclLocator.Locate(0, 0);
  TclSystem::OnDisplay();
  ASSERT_EQ(draw_.texts.size(), 3u);
  EXPECT_EQ(draw_.texts[0].x, 74);
  EXPECT_EQ(draw_.texts[0].y, 3);
  EXPECT_EQ(draw_.texts[2].y, 5);
  EXPECT_EQ(g_TclLocator.x, 74);
  EXPECT_EQ(g_TclLocator.y, 6);
  TclSystem::OnDisplay();
  EXPECT_EQ(draw_.texts[3].y, 3) << "every frame starts again at row 3";
  g_pTclTest = nullptr;
  TclSystem::userDisplay();
  EXPECT_EQ(draw_.texts.size(), 6u);
}
