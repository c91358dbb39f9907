// The development machine's input driver: its own keys, the base board's switches, the
// keyboard's wheel and pedals, and the joystick's axes.
#include "cabinet/board/BaseBoard.h"
#include "engine/system/Interface.h"
#include "game/input/UiPc.h"
#include "game/tests/input/InputFixture.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

using arcade::board::BaseBoard;

namespace {

class UiPcTest : public input_test::InputFixture {
protected:
  void frame() {
    engineFrame();
    ui_.execute();
  }
  cUiPc ui_;
};

}  // namespace

TEST_F(UiPcTest, DriverKeysAndBoardSwitches) {
  struct Row {
    const char* name;
    unsigned long keysym;  // 0: none
    int dip;               // 0: none
    int push;              // -1: none
    uint32_t bits;
  };
  const Row rows[] = {
      {"a shifts down", 'a', 0, -1, cUi::kBTN_SHIFT_DOWN},
      {"A shifts down", 'A', 0, -1, cUi::kBTN_SHIFT_DOWN},
      {"s shifts up", 's', 0, -1, cUi::kBTN_SHIFT_UP},
      {"F9 TEST", XK_F9, 0, -1, cUi::kBTN_TEST},
      {"F10 SERVICE", XK_F10, 0, -1, cUi::kBTN_SERVICE},
      {"z is no shift on the PC", 'z', 0, -1, cUi::kBTN_STEP_LEFT | cUi::kBTN_LEFT},
      {"push TEST", 0, 0, 0, cUi::kBTN_TEST},
      {"push SERVICE", 0, 0, 1, cUi::kBTN_SERVICE},
      {"DIP 1", 0, 1, -1, cUi::kBTN_TEST},
      {"DIP 2", 0, 2, -1, cUi::kBTN_SERVICE},
      {"DIP 3", 0, 3, -1, cUi::kBTN_DIP3},
      {"DIP 4", 0, 4, -1, cUi::kBTN_DIP4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.keysym != 0) press(r.keysym);
    if (r.dip != 0) BaseBoard::instance().setDipSwitch(r.dip, true);
    if (r.push >= 0) BaseBoard::instance().setPushSwitch(r.push, true);
    frame();
    EXPECT_EQ(ui_.ulSts, r.bits);
    EXPECT_EQ(ui_.ulTrg, r.bits);
    if (r.keysym != 0) release(r.keysym);
    if (r.dip != 0) BaseBoard::instance().setDipSwitch(r.dip, false);
    if (r.push >= 0) BaseBoard::instance().setPushSwitch(r.push, false);
    frame();
    EXPECT_EQ(ui_.ulSts, 0u);
  }
}

TEST_F(UiPcTest, TheArrowKeysDriveSmoothly) {
  press(XK_Up);
  press(XK_Left);
  frame();
  EXPECT_EQ(ui_.ucAccel, cUiPc::kKeyPedalStep);
  EXPECT_EQ(ui_.scSteer, -cUiPc::kKeySteerStep);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(ui_.ucAccel, 255);
  EXPECT_EQ(ui_.scSteer, -128);
  EXPECT_EQ(ui_.ulSts & cUi::kBTN_ACCEL, 0u) << "the PC sets the pedal bits only from its table";

  // Up and Down held together: both pedals (the port word would report only Up).
  press(XK_KP_Down);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(ui_.ucBrake, 255);
  EXPECT_EQ(ui_.ucAccel, 255);

  release(XK_Up);
  release(XK_KP_Down);
  release(XK_Left);
  frame();
  EXPECT_EQ(ui_.scSteer, -128 + cUiPc::kKeySteerReturn);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(ui_.scSteer, 0);
  EXPECT_EQ(ui_.ucAccel, 0);
  EXPECT_EQ(ui_.ucBrake, 0);

  // Both directions held: the wheel goes back to the middle.
  press(XK_Left);
  press(XK_Right);
  frame();
  EXPECT_EQ(ui_.scSteer, 0);
}

TEST_F(UiPcTest, TheJoystickGivesTheWheelAndThePedals) {
  input_test::FakeJoystick js;
  ASSERT_TRUE(js.ready());
  _sInterface::setJoystickPath(js.path().c_str());
  // Wheel pedals rest at the top of their axes; the state at open says so.
  js.axis(0, 0, true);
  js.axis(2, 32767, true);
  js.axis(3, 32767, true);
  frame();
  EXPECT_EQ(ui_.ucAccel, 0);
  EXPECT_EQ(ui_.ucBrake, 0);
  EXPECT_EQ(ui_.scSteer, 0);

  js.axis(0, -32767);
  js.axis(2, -32767);  // gas fully down
  js.axis(3, 0);       // brake half down
  frame();
  EXPECT_EQ(ui_.scSteer, -128);
  EXPECT_EQ(ui_.ucAccel, 255);
  EXPECT_EQ(ui_.ucBrake, 127);

  // The keyboard still counts where it is stronger.
  press(XK_Right);
  frame();
  EXPECT_EQ(ui_.scSteer, -128) << "the joystick's full lock is stronger than one step";
  js.axis(0, 0);
  frame();
  EXPECT_EQ(ui_.scSteer, 2 * cUiPc::kKeySteerStep);
}

TEST_F(UiPcTest, PadTriggersRestAtTheBottom) {
  input_test::FakeJoystick js;
  ASSERT_TRUE(js.ready());
  _sInterface::setJoystickPath(js.path().c_str());
  cUiPc::JoystickAxes axes;
  axes.gas = 5;
  axes.brake = 2;
  cUiPc::setJoystickAxes(axes);
  js.axis(5, -32767, true);
  js.axis(2, -32767, true);
  frame();
  EXPECT_EQ(ui_.ucAccel, 0);
  js.axis(5, 32767);
  frame();
  EXPECT_EQ(ui_.ucAccel, 255);
  EXPECT_EQ(ui_.ucBrake, 0);
}

TEST_F(UiPcTest, JoystickAxesSetting) {
  cUiPc::JoystickAxes a;
  ASSERT_TRUE(cUiPc::parseJoystickAxes("0,5,2,low", &a));
  EXPECT_EQ(a.steering, 0);
  EXPECT_EQ(a.gas, 5);
  EXPECT_EQ(a.brake, 2);
  EXPECT_EQ(a.rest, cUiPc::kREST_LOW);
  ASSERT_TRUE(cUiPc::parseJoystickAxes("1,2,3", &a));
  EXPECT_EQ(a.rest, cUiPc::kREST_AT_OPEN);
  for (const char* bad : {"", "1,2", "1,2,3,", "1,2,3,middle", "1,2,99", "-1,2,3", "a,b,c", "1,2,3x"}) {
    cUiPc::JoystickAxes b;
    b.gas = 7;
    EXPECT_FALSE(cUiPc::parseJoystickAxes(bad, &b)) << bad;
    EXPECT_EQ(b.gas, 7) << "unchanged";
  }
}

TEST_F(UiPcTest, OneJoystickReaderFeedsThePortWordAndTheAxes) {
  // A second reader of the same stream would take records from the first: the button would
  // reach only one of the port word and the driver, the pedal only the other.
  input_test::FakeJoystick js;
  ASSERT_TRUE(js.ready());
  _sInterface::setJoystickPath(js.path().c_str());
  js.axis(2, 32767, true);
  js.axis(3, 32767, true);
  frame();
  js.button(0, true);  // port-2 0x20: START in the PC table
  js.axis(2, -32767);
  js.axis(0, 32767);
  frame();
  EXPECT_TRUE(_sInterface::checkStsOn(_sInterface::kPORT_2, 0x20));
  EXPECT_EQ(ui_.ulSts & cUi::kBTN_START, static_cast<uint32_t>(cUi::kBTN_START));
  EXPECT_EQ(ui_.ucAccel, 255);
  EXPECT_EQ(ui_.scSteer, 127);
  EXPECT_EQ(_sInterface::getJoystickAxis(2), -32767);
}

TEST_F(UiPcTest, AReopenedJoystickGivesItsOwnRest) {
  input_test::FakeJoystick wheel;
  ASSERT_TRUE(wheel.ready());
  _sInterface::setJoystickPath(wheel.path().c_str());
  wheel.axis(2, 32767, true);  // wheel pedals rest at the top
  frame();
  EXPECT_EQ(ui_.ucAccel, 0);

  // Another device on the path: a pad whose triggers rest at the bottom.
  input_test::FakeJoystick pad;
  ASSERT_TRUE(pad.ready());
  _sInterface::setJoystickPath(pad.path().c_str());
  pad.axis(2, -32767, true);
  frame();
  EXPECT_EQ(ui_.ucAccel, 0) << "the rest of the old device would read this as fully pressed";
  pad.axis(2, 32767);
  frame();
  EXPECT_EQ(ui_.ucAccel, 255);
}

TEST_F(UiPcTest, WithoutAJoystickOnlyTheKeysDrive) {
  frame();
  EXPECT_FALSE(_sInterface::isJoystickOpen());
  EXPECT_EQ(ui_.ucAccel, 0);
  EXPECT_EQ(ui_.ucBrake, 0);
  EXPECT_EQ(ui_.scSteer, 0);
  press(XK_Up);
  frame();
  EXPECT_EQ(ui_.ucAccel, cUiPc::kKeyPedalStep);
}
