// The input driver's common frame (edges, switches, start flag, lamps) on a scripted device,
// and the key-assignment table over the engine's ports.
#include "engine/system/Interface.h"
#include "game/input/Ui.h"
#include "game/tests/input/InputFixture.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

class ScriptedUi : public cUi {
public:
  uint32_t buttons = 0;
  uint8_t accel = 0;
  uint8_t brake = 0;
  int8_t steer = 0;

protected:
  void getKey(uint32_t& b, uint8_t& a, uint8_t& k, int8_t& s) override {
    b = buttons;
    a = accel;
    k = brake;
    s = steer;
  }
};

class UiTest : public input_test::InputFixture {};

// The switch bits both drivers read, without a board's switches.
struct SwitchKeys : cUi {
  static uint32_t read() { return cabinetSwitchButtons(0, 0, false); }
};

}  // namespace

TEST_F(UiTest, AButtonHeldInThePreviousFrameGivesNoPressedBit) {
  ScriptedUi ui;
  ui.buttons = cUi::kBTN_START;
  ui.execute();
  EXPECT_EQ(ui.ulTrg, cUi::kBTN_START);
  EXPECT_EQ(ui.ulSts, cUi::kBTN_START);
  EXPECT_EQ(ui.ulStsOff, ~static_cast<uint32_t>(cUi::kBTN_START));
  EXPECT_EQ(ui.ucFlags & cUi::kFLAG_START, cUi::kFLAG_START);

  ui.buttons = cUi::kBTN_START | cUi::kBTN_VIEW;
  ui.execute();
  EXPECT_EQ(ui.ulTrg, cUi::kBTN_VIEW) << "START was held in the previous frame";
  EXPECT_EQ(ui.ulRel, 0u);
  EXPECT_EQ(ui.ucFlags & cUi::kFLAG_START, 0);

  // Game code writes the pressed word; the next frame's edges still come from the device.
  ui.ulTrg |= cUi::kBTN_SHIFT_UP;
  ui.buttons = cUi::kBTN_VIEW;
  ui.execute();
  EXPECT_EQ(ui.ulTrg, 0u);
  EXPECT_EQ(ui.ulRel, cUi::kBTN_START);
}

TEST_F(UiTest, AnalogBytesAndTheCabinetSwitchByte) {
  ScriptedUi ui;
  ui.accel = 200;
  ui.brake = 7;
  ui.steer = -90;
  ui.buttons = cUi::kBTN_SERVICE;
  ui.execute();
  EXPECT_EQ(ui.ucAccel, 200);
  EXPECT_EQ(ui.ucBrake, 7);
  EXPECT_EQ(ui.scSteer, -90);
  EXPECT_EQ(ui.ucSystemSw, cUi::kSYSTEM_SERVICE);
  ui.buttons = cUi::kBTN_TEST | cUi::kBTN_SERVICE;
  ui.execute();
  EXPECT_EQ(ui.ucSystemSw, cUi::kSYSTEM_TEST | cUi::kSYSTEM_SERVICE);
}

TEST_F(UiTest, LampBlinkTiming) {
  cUi::lightPatternMask[0] = 0x80;
  cUi::lightPatternMask[1] = 0x4000;
  struct Row {
    uint32_t elapsed;
    bool word0;
    bool word1;
  };
  const Row rows[] = {
      {0, false, false},   {511, false, false}, {512, true, true},    {1023, true, true},
      {1024, false, true}, {1535, false, true}, {1536, true, true},   {2047, true, true},
      {2048, false, false}, {2559, false, false}, {2560, true, true},
  };
  ScriptedUi ui;
  host_.time = 100000;
  cUi::restartLightPattern();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.elapsed);
    host_.time = 100000 + r.elapsed;
    ui.execute();
    EXPECT_EQ((ui.ulLamp & 0x80) != 0, r.word0);
    EXPECT_EQ((ui.ulLamp & 0x4000) != 0, r.word1);
  }
  // Both words 0: lamps off whatever the timer says.
  cUi::lightPatternMask[0] = cUi::lightPatternMask[1] = 0;
  host_.time = 100000 + 512;
  ui.execute();
  EXPECT_EQ(ui.ulLamp, 0u);
  // The timer runs on across the wrap of the 32-bit clock.
  cUi::lightPatternMask[0] = 0x80;
  host_.time = 0xFFFFFF00u;
  cUi::restartLightPattern();
  host_.time = 0xFFFFFF00u + 600;  // wraps to 0x158
  ui.execute();
  EXPECT_EQ(ui.ulLamp, 0x80u);
}

TEST_F(UiTest, KeyAssignmentTableOfBothDrivers) {
  struct Row {
    unsigned long keysym;
    uint32_t jvs;
    uint32_t pc;
  };
  const Row rows[] = {
      {XK_space, cUi::kBTN_START, cUi::kBTN_START},
      {XK_Return, cUi::kBTN_START, cUi::kBTN_START},
      {XK_Shift_L, cUi::kBTN_VIEW, cUi::kBTN_VIEW},
      {XK_Escape, cUi::kBTN_ESCAPE, cUi::kBTN_ESCAPE},
      {'c', cUi::kBTN_EXTRA, cUi::kBTN_EXTRA},
      {XK_Left, cUi::kBTN_STEP_LEFT, cUi::kBTN_STEP_LEFT},
      {XK_Right, cUi::kBTN_STEP_RIGHT, cUi::kBTN_STEP_RIGHT},
      // The cabinet's z and x are also the shift lever, with the lever's menu bits.
      {'z', 0x80 | 0x200 | 0x8000 | 0x2000, 0x80 | 0x200},
      {'x', 0x100 | 0x400 | 0x10000 | 0x4000, 0x100 | 0x400},
      {XK_Page_Up, 0x800 | 0x2000, 0x800 | 0x2000},
      {XK_Page_Down, 0x1000 | 0x4000, 0x1000 | 0x4000},
      {XK_Up, 0x2000, 0x2000},
      {XK_Down, 0x4000, 0x4000},
      {XK_Tab, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.keysym);
    press(r.keysym);
    engineFrame();
    EXPECT_EQ(cUi::readKeyAssignments(cUi::kKEYS_JVS), r.jvs);
    EXPECT_EQ(cUi::readKeyAssignments(cUi::kKEYS_PC), r.pc);
    release(r.keysym);
    engineFrame();
    EXPECT_EQ(cUi::readKeyAssignments(cUi::kKEYS_JVS), 0u);
  }
}

// The operator's switches are F9 and F10; a tap whose press and release both arrive between
// two frames (a quick key press, or a synthetic one) must still reach the game for one frame,
// else START held with a tap of TEST never runs the start-up's stocker cleaning.
TEST_F(UiTest, ATappedTestOrServiceKeyCountsForOneFrame) {
  struct Row {
    unsigned long keysym;
    uint32_t button;
  };
  const Row rows[] = {{XK_F9, cUi::kBTN_TEST}, {XK_F10, cUi::kBTN_SERVICE}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.keysym);
    press(r.keysym);
    release(r.keysym);
    engineFrame();
    EXPECT_EQ(SwitchKeys::read(), r.button) << "the tap's frame";
    engineFrame();
    EXPECT_EQ(SwitchKeys::read(), 0u) << "the next frame";
    press(r.keysym);
    engineFrame();
    engineFrame();
    EXPECT_EQ(SwitchKeys::read(), r.button) << "held";
    release(r.keysym);
    engineFrame();
    EXPECT_EQ(SwitchKeys::read(), 0u) << "let go";
  }
  // With START held on the keyboard, the tap's frame has both (the driver's frame reads the
  // two words together).
  press(XK_space);
  engineFrame();
  press(XK_F9);
  release(XK_F9);
  engineFrame();
  EXPECT_EQ(cUi::readKeyAssignments(cUi::kKEYS_PC) | SwitchKeys::read(),
            cUi::kBTN_START | cUi::kBTN_TEST);
  release(XK_space);
  engineFrame();
}

TEST_F(UiTest, JoystickAssignmentTableOfBothDrivers) {
  input_test::FakeJoystick js;
  ASSERT_TRUE(js.ready());
  _sInterface::setJoystickPath(js.path().c_str());
  struct Row {
    uint32_t portBit;
    uint32_t jvs;
    uint32_t pc;
  };
  const Row rows[] = {
      {0x20, cUi::kBTN_START, cUi::kBTN_START},
      {0x40000, cUi::kBTN_VIEW, cUi::kBTN_VIEW},
      {0x100000, cUi::kBTN_ACCEL, cUi::kBTN_EXTRA},
      {0x80000, cUi::kBTN_BRAKE, cUi::kBTN_ACCEL},
      {0x200000, cUi::kBTN_EXTRA, cUi::kBTN_BRAKE},
      {0x400, cUi::kBTN_SHIFT_DOWN, 0},
      {0x800, cUi::kBTN_SHIFT_UP, 0},
      {0x20000000, 0, cUi::kBTN_SHIFT_DOWN},
      {0x40000000, 0, cUi::kBTN_SHIFT_UP},
  };
  engineFrame();  // opens the device
  for (const Row& r : rows) {
    SCOPED_TRACE(r.portBit);
    _sInterface::setJoystickButtonBit(0, r.portBit);
    js.button(0, true);
    engineFrame();
    EXPECT_EQ(cUi::readKeyAssignments(cUi::kKEYS_JVS), r.jvs);
    EXPECT_EQ(cUi::readKeyAssignments(cUi::kKEYS_PC), r.pc);
    js.button(0, false);
    engineFrame();
  }
  // The directions of the first two axes.
  js.axis(0, -30000);
  js.axis(1, -30000);
  engineFrame();
  EXPECT_EQ(cUi::readKeyAssignments(cUi::kKEYS_PC), cUi::kBTN_STEP_LEFT | cUi::kBTN_UP2);
  js.axis(0, 30000);
  js.axis(1, 30000);
  engineFrame();
  EXPECT_EQ(cUi::readKeyAssignments(cUi::kKEYS_JVS), cUi::kBTN_STEP_RIGHT | cUi::kBTN_DOWN2);
}
