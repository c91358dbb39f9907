// The input test and the input assignments over the simulated JVS node: every control's line,
// the key mapping's input-test mode, leaving with TEST and SERVICE held, and the steering
// value of the assignments' only entry.
#include "cabinet/board/BaseBoard.h"
#include "cabinet/jvs/JvsProtocol.h"
#include "game/testmode/MenuAdjustmentSteering.h"
#include "game/testmode/MenuInputAssignments.h"
#include "game/testmode/MenuInputTest.h"
#include "game/testmode/TclSystem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/tests/testmode/PagesFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace testmode_test;
using namespace arcade::jvs;

namespace {

// The main menu's place: a menu with a link to the page under test, below it on the root.
class InputPages : public PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (!HasFatalFailure()) openMain(&toTest_, &toAssignments_);
  }
  void enterInputTest() {
    press(cUi::kBTN_TEST);
    ASSERT_EQ(root_.GetTopMenu(), &inputTest_);
  }
  // The twelve lines of the block, as drawn.
  std::vector<std::string> block() {
    std::vector<std::string> rows;
    for (const RecordingDraw::Text& t : screen()) rows.push_back(t.text);
    return rows;
  }
  static std::string row(const char* label, const char* value) {
    char text[64];
    std::snprintf(text, sizeof text, "%-25s %s", label, value);
    return text;
  }

  TCL_MENU_INPUT_TEST_ORVO inputTest_;
  TCL_MENU_INPUT_ASSIGNMENTS_ORVO assignments_;
  TCL_LINK_ITEM toTest_{"INPUT TEST", &inputTest_};
  TCL_LINK_ITEM toAssignments_{"INPUT ASSIGNMENTS", &assignments_};
};

}  // namespace

TEST_F(InputPages, TheBlockShowsEveryControlFromTheFirstFrame) {
  node().setAnalog8(0, 0x05);
  node().setAnalog8(1, 0xA0);
  node().setAnalog8(2, 0xFF);
  enterInputTest();
  const std::vector<std::string> rows = block();
  const std::vector<std::string> expected = {
      "INPUT TEST",
      row("STEERING", "05H"),
      row("GAS", "A0H"),
      row("BRAKE", "FFH"),
      row("GEAR POSITION", " N "),
      row("UP    BUTTON", "OFF"),
      row("DOWN  BUTTON", "OFF"),
      row("RIGHT BUTTON", "OFF"),
      row("LEFT  BUTTON", "OFF"),
      row("START BUTTON", "OFF"),
      row("VIEW CHANGE BUTTON", "OFF"),
      row("TEST", "OFF"),
      row("SERVICE", "OFF"),
      "PRESS TEST AND SERVICE BUTTON",
      "             TO",
      "            EXIT",
  };
  EXPECT_EQ(rows, expected);
  // Rows: the title 3 (and its blank 4), the block 5 to 16, the guide's blank 17, its text 18.
  const std::vector<RecordingDraw::Text> drawn = screen();
  ASSERT_EQ(drawn.size(), 16u);
  EXPECT_EQ(drawn[0].y, 3);
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(drawn[i].y, 4 + i) << i;
    EXPECT_EQ(drawn[i].x, 74) << i;
  }
  EXPECT_EQ(drawn[13].y, 18) << "the guide below the twelve lines, after its blank row";
  EXPECT_EQ(draw_.texts.size(), 3u) << "the drawer is given the block whole";
  EXPECT_TRUE(TclSystem::isInputTest());
}

TEST_F(InputPages, SwitchesOfTheNodeAndTheBoardShowOnTheirLinesOnly) {
  enterInputTest();
  struct Case {
    const char* what;
    int player;
    uint8_t mask;
    const char* label;
    const char* on;
  };
  const Case cases[] = {
      {"up button", 0, kPLAYER_UP, "UP    BUTTON", "ON "},
      {"down button", 0, kPLAYER_DOWN, "DOWN  BUTTON", "ON "},
      {"left button", 0, kPLAYER_LEFT, "LEFT  BUTTON", "ON "},
      {"right button", 0, kPLAYER_RIGHT, "RIGHT BUTTON", "ON "},
      {"start button", 0, kPLAYER_START, "START BUTTON", "ON "},
      {"view change", 0, kPLAYER_PUSH1, "VIEW CHANGE BUTTON", "ON "},
      {"lever up", 1, kPLAYER_UP, "GEAR POSITION", "UP  "},
      {"lever down", 1, kPLAYER_DOWN, "GEAR POSITION", "DOWN"},
      {"service on the node", 0, kPLAYER_SERVICE, "SERVICE", "ON "},
  };
  const std::vector<std::string> idle = block();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    node().setSwitch(c.player, 0, c.mask, true);
    frame();
    std::vector<std::string> rows = block();
    int changed = 0;
    for (size_t i = 0; i < rows.size(); ++i) changed += rows[i] != idle[i];
    EXPECT_EQ(changed, 1);
    EXPECT_NE(std::find(rows.begin(), rows.end(), row(c.label, c.on)), rows.end());
    node().setSwitch(c.player, 0, c.mask, false);
    frame();
    EXPECT_EQ(block(), idle);
    EXPECT_EQ(root_.GetTopMenu(), &inputTest_);
    EXPECT_EQ(inputTest_.GetCursor(), -1) << "nothing to select: no marker";
  }
  // Both lever switches: DOWN.
  node().setSwitch(1, 0, kPLAYER_UP | kPLAYER_DOWN, true);
  frame();
  EXPECT_EQ(block()[4], row("GEAR POSITION", "DOWN"));
  node().setSwitch(1, 0, kPLAYER_UP | kPLAYER_DOWN, false);
  // The system switch and the base board's push switches.
  node().setSystemSwitches(kSYSTEM_TEST);
  frame();
  EXPECT_EQ(block()[11], row("TEST", "ON "));
  node().setSystemSwitches(0);
  arcade::board::BaseBoard::instance().setPushSwitch(1, true);
  frame();
  EXPECT_EQ(block()[12], row("SERVICE", "ON "));
  arcade::board::BaseBoard::instance().setPushSwitch(1, false);
  frame();
  EXPECT_EQ(block(), idle);
}

TEST_F(InputPages, TestOrServiceAloneKeepsThePageOpenAndStartMovesNoCursor) {
  enterInputTest();
  for (int i = 0; i < 90; ++i) frame(i == 0 ? uint32_t{cUi::kBTN_TEST} : 0u, cUi::kBTN_TEST);
  EXPECT_EQ(root_.GetTopMenu(), &inputTest_);
  EXPECT_EQ(block()[11], row("TEST", "ON ")) << "the driver's held TEST";
  EXPECT_EQ(block()[12], row("SERVICE", "OFF"));
  frame();
  for (int i = 0; i < 90; ++i) frame(i == 0 ? uint32_t{cUi::kBTN_SERVICE} : 0u, cUi::kBTN_SERVICE);
  EXPECT_EQ(root_.GetTopMenu(), &inputTest_);
  EXPECT_EQ(block()[12], row("SERVICE", "ON "));
  EXPECT_EQ(block()[11], row("TEST", "OFF"));
  frame();
  node().setSwitch(0, 0, kPLAYER_START, true);
  frame(cUi::kBTN_START, cUi::kBTN_START);
  frame(0, cUi::kBTN_START);
  EXPECT_EQ(block()[9], row("START BUTTON", "ON "));
  EXPECT_EQ(root_.GetTopMenu(), &inputTest_);
  EXPECT_EQ(main_.GetCursor(), 0);
}

TEST_F(InputPages, LeavingWithBothHeldPopsOnceAndTheMainMenuIgnoresTheHeldButtons) {
  enterInputTest();
  const uint32_t both = cUi::kBTN_TEST | cUi::kBTN_SERVICE;
  frame(both, both);  // decide: the guide asks to close
  EXPECT_EQ(root_.GetMenuCount(), 2);
  frame(0, both);  // exit tick: the mapping goes back to normal, but both still held: again
  EXPECT_FALSE(TclSystem::isInputTest());
  EXPECT_EQ(root_.GetMenuCount(), 2) << "closed again in its closing tick";
  frame(0, both);  // edges only now: no decide, popped
  EXPECT_EQ(root_.GetMenuCount(), 1);
  for (int i = 0; i < 120; ++i) frame(0, both);
  EXPECT_EQ(root_.GetTopMenu(), &main_);
  EXPECT_EQ(main_.GetCursor(), 0);
  // Released after one frame: popped at the end of the exit tick.
  enterInputTest();
  frame(both, both);
  frame();
  EXPECT_EQ(root_.GetMenuCount(), 1);
}

TEST_F(InputPages, TheAssignmentsShowTheDriversSteeringByteAndOpenTheAdjustment) {
  press(cUi::kBTN_SERVICE);
  press(cUi::kBTN_TEST);
  ASSERT_EQ(root_.GetTopMenu(), &assignments_);
  EXPECT_EQ(assignments_.GetCursor(), 4) << "on EXIT";
  struct Case {
    int8_t steer;
    const char* shown;
  };
  const Case cases[] = {{5, "05H"}, {0x3A, "3AH"}, {0, "00H"}, {-1, "FFH"}, {-128, "80H"}, {127, "7FH"}};
  for (const Case& c : cases) {
    ui_.scSteer = c.steer;
    frame();
    EXPECT_EQ(line("  STEERING"), std::string("  STEERING") + std::string(13, ' ') + c.shown) << int(c.steer);
  }
  press(cUi::kBTN_UP2);
  EXPECT_EQ(line("->STEERING"), "->STEERING" + std::string(13, ' ') + "7FH");
  press(cUi::kBTN_TEST);
  EXPECT_NE(dynamic_cast<TCL_MENU_ADJUSTMENT_STEERING_ORVO*>(root_.GetTopMenu()), nullptr);
  EXPECT_EQ(root_.GetTopMenu(), assignments_.GetSubMenu(0));
}
