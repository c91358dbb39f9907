// The keyboard's buttons on the simulated node through the cabinet's input driver: a held
// Shift reaches the node's PUSH1 switch and, read back from the node, the input test's line.
#include "cabinet/CabinetControls.h"
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "cabinet/jvs/JvsProtocol.h"
#include "engine/system/Interface.h"
#include "game/input/UiJVS.h"
#include "game/testmode/MenuInputTest.h"
#include "game/testmode/TclSystem.h"
#include "game/tests/testmode/PagesFixture.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace testmode_test;

namespace {

class HandPanel : public PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    _sInterface::resetForTest();
    driver_ = std::make_unique<cUiJVS>();
    cUi::pInstance = driver_.get();
    driver_->initialize();
  }
  void TearDown() override {
    cUi::pInstance = nullptr;
    driver_.reset();
    _sInterface::resetForTest();
    PagesFixture::TearDown();
  }
  // One game frame as the application runs it: the engine's input, the driver, the test
  // mode's tick, the driver's end of the frame (the next exchange).
  void gameFrame() {
    _sInterface::execute();
    driver_->execute();
    TclSystem::onTickInTestMode();
    driver_->postExecute();
  }
  static std::string viewLine(const char* state) {
    char text[64];
    std::snprintf(text, sizeof text, "%-25s %s", "VIEW CHANGE BUTTON", state);
    return text;
  }

  std::unique_ptr<cUiJVS> driver_;
};

}  // namespace

TEST_F(HandPanel, AHeldShiftReachesPush1AndTheInputTestsLine) {
  TCL_MENU_INPUT_TEST_ORVO page;
  ASSERT_EQ(root_.AddMenu(&page), 0);
  gameFrame();
  EXPECT_EQ(line("VIEW CHANGE"), viewLine("OFF"));
  constexpr unsigned int kShiftCode = 50;
  _sInterface::onKeyPress(kShiftCode, XK_Shift_L);
  gameFrame();
  gameFrame();
  const _sJvsNodeInfo* node = _sInterfaceJvsManager::getNodeInfo(_sInterfaceJvsManager::kNODE_0);
  EXPECT_EQ(node->ucPlayerSw[0] & arcade::jvs::kPLAYER_PUSH1, arcade::jvs::kPLAYER_PUSH1);
  EXPECT_EQ(line("VIEW CHANGE"), viewLine("ON "));
  EXPECT_NE(driver_->ulSts & cUi::kBTN_VIEW, 0u);
  _sInterface::onKeyRelease(kShiftCode, XK_Shift_L);
  gameFrame();
  gameFrame();
  EXPECT_EQ(node->ucPlayerSw[0] & arcade::jvs::kPLAYER_PUSH1, 0);
  EXPECT_EQ(line("VIEW CHANGE"), viewLine("OFF"));
  // z: the LEFT button and the lever down together.
  constexpr unsigned int kZCode = 52;
  _sInterface::onKeyPress(kZCode, XK_z);
  gameFrame();
  gameFrame();
  EXPECT_EQ(node->ucPlayerSw[0] & arcade::jvs::kPLAYER_LEFT, arcade::jvs::kPLAYER_LEFT);
  EXPECT_EQ(node->ucPlayerSw[_sJvsNodeInfo::kPlayerBytes] & arcade::jvs::kPLAYER_DOWN, arcade::jvs::kPLAYER_DOWN);
  EXPECT_EQ(root_.GetTopMenu(), &page);
}

TEST(HandPanelKeys, EveryKeyGivesItsButtons) {
  struct Case {
    uint32_t keys;
    uint32_t buttons;
  };
  const Case cases[] = {
      {_sInterface::kKEY_SPACE, arcade::kHAND_START},
      {_sInterface::kKEY_RETURN, arcade::kHAND_START},
      {_sInterface::kKEY_SHIFT, arcade::kHAND_VIEW_CHANGE},
      {_sInterface::kKEY_PAGE_UP, arcade::kHAND_UP},
      {_sInterface::kKEY_PAGE_DOWN, arcade::kHAND_DOWN},
      {_sInterface::kKEY_Z, arcade::kHAND_LEFT | arcade::kHAND_LEVER_DOWN},
      {_sInterface::kKEY_X, arcade::kHAND_RIGHT | arcade::kHAND_LEVER_UP},
      {_sInterface::kKEY_UP | _sInterface::kKEY_LEFT | _sInterface::kKEY_ESCAPE, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(cUiJVS::handPanelButtons(c.keys), c.buttons) << std::hex << c.keys;
}
