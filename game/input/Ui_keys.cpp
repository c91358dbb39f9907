// The key-assignment table: which keys of the engine's input ports (port 1 the keyboard,
// port 2 the joystick) give which logical buttons. A button is set while any of its keys is
// held. Some keys are the cabinet driver's or the PC driver's only. Also the cabinet switches'
// buttons, which both drivers read the same way.
#include "engine/system/Interface.h"
#include "game/input/Ui.h"

#include <X11/keysym.h>

namespace {

constexpr uint8_t kPushTest = 0x01;
constexpr uint8_t kPushService = 0x02;
constexpr uint8_t kDip1 = 0x01;
constexpr uint8_t kDip2 = 0x02;
constexpr uint8_t kDip3 = 0x04;
constexpr uint8_t kDip4 = 0x08;

constexpr uint8_t kBOTH = cUi::kKEYS_JVS | cUi::kKEYS_PC;

struct KeyAssignment {
  int32_t port;  // 0 port 1, 1 port 2
  uint8_t tables;
  uint32_t keys;
  uint32_t buttons;
};

const KeyAssignment kKeyAssignments[] = {
    // Keyboard.
    {0, kBOTH, _sInterface::kKEY_SPACE | _sInterface::kKEY_RETURN, cUi::kBTN_START},
    {0, kBOTH, _sInterface::kKEY_SHIFT, cUi::kBTN_VIEW},
    {0, kBOTH, _sInterface::kKEY_ESCAPE, cUi::kBTN_ESCAPE},
    {0, kBOTH, _sInterface::kKEY_C, cUi::kBTN_EXTRA},
    {0, kBOTH, _sInterface::kKEY_LEFT, cUi::kBTN_STEP_LEFT},
    {0, kBOTH, _sInterface::kKEY_RIGHT, cUi::kBTN_STEP_RIGHT},
    {0, kBOTH, _sInterface::kKEY_Z, cUi::kBTN_STEP_LEFT | cUi::kBTN_LEFT},
    {0, kBOTH, _sInterface::kKEY_X, cUi::kBTN_STEP_RIGHT | cUi::kBTN_RIGHT},
    {0, kBOTH, _sInterface::kKEY_PAGE_UP, cUi::kBTN_UP | cUi::kBTN_UP2},
    {0, kBOTH, _sInterface::kKEY_PAGE_DOWN, cUi::kBTN_DOWN | cUi::kBTN_DOWN2},
    {0, kBOTH, _sInterface::kKEY_UP, cUi::kBTN_UP2},
    {0, kBOTH, _sInterface::kKEY_DOWN, cUi::kBTN_DOWN2},
    // z and x are also the shift lever, which the cabinet driver reads off the simulated node
    // one exchange later: the keys give every bit the lever gives (node player 2's DOWN and
    // UP, see UiJVS.cpp), so that all of a key's bits go down in the same frame. Otherwise the
    // lever's menu bits would come a frame after the LEFT / RIGHT button's as a press of their
    // own, and a screen that takes one direction a press would move twice.
    {0, cUi::kKEYS_JVS, _sInterface::kKEY_Z, cUi::kBTN_SHIFT_DOWN | cUi::kBTN_UP2},
    {0, cUi::kKEYS_JVS, _sInterface::kKEY_X, cUi::kBTN_SHIFT_UP | cUi::kBTN_DOWN2},
    // Joystick.
    {1, kBOTH, 0x20, cUi::kBTN_START},
    {1, kBOTH, 0x40000, cUi::kBTN_VIEW},
    {1, kBOTH, _sInterface::kJOY_LEFT, cUi::kBTN_STEP_LEFT},
    {1, kBOTH, _sInterface::kJOY_RIGHT, cUi::kBTN_STEP_RIGHT},
    {1, kBOTH, _sInterface::kJOY_UP, cUi::kBTN_UP2},
    {1, kBOTH, _sInterface::kJOY_DOWN, cUi::kBTN_DOWN2},
    {1, cUi::kKEYS_JVS, 0x100000, cUi::kBTN_ACCEL},
    {1, cUi::kKEYS_JVS, 0x80000, cUi::kBTN_BRAKE},
    {1, cUi::kKEYS_JVS, 0x200000, cUi::kBTN_EXTRA},
    {1, cUi::kKEYS_JVS, 0x400, cUi::kBTN_SHIFT_DOWN},
    {1, cUi::kKEYS_JVS, 0x800, cUi::kBTN_SHIFT_UP},
    {1, cUi::kKEYS_PC, 0x80000, cUi::kBTN_ACCEL},
    {1, cUi::kKEYS_PC, 0x200000, cUi::kBTN_BRAKE},
    {1, cUi::kKEYS_PC, 0x100000, cUi::kBTN_EXTRA},
    {1, cUi::kKEYS_PC, 0x20000000, cUi::kBTN_SHIFT_DOWN},
    {1, cUi::kKEYS_PC, 0x40000000, cUi::kBTN_SHIFT_UP},
};

bool keyDownOrTapped(unsigned long keysym) {
  return _sInterface::checkKeyboardSts(keysym) || _sInterface::checkKeyboardTrg(keysym);
}

}  // namespace

uint32_t cUi::readKeyAssignments(KEY_TABLE table) {
  const uint32_t held[2] = {_sInterface::getStatus(0), _sInterface::getStatus(1)};
  uint32_t buttons = 0;
  for (const KeyAssignment& k : kKeyAssignments) {
    if ((k.tables & table) != 0 && (held[k.port] & k.keys) != 0) buttons |= k.buttons;
  }
  return buttons;
}

uint32_t cUi::cabinetSwitchButtons(uint8_t push, uint8_t dip, bool dipStandsIn) {
  uint32_t buttons = 0;
  if ((push & kPushTest) != 0 || (dipStandsIn && (dip & kDip1) != 0)) buttons |= kBTN_TEST;
  if ((push & kPushService) != 0 || (dipStandsIn && (dip & kDip2) != 0)) buttons |= kBTN_SERVICE;
  if ((dip & kDip3) != 0) buttons |= kBTN_DIP3;
  if ((dip & kDip4) != 0) buttons |= kBTN_DIP4;
  // A tap that went down and up between two frames still counts for one frame, as the
  // keyboard word's keys do: the start-up's cleaning takes START held with a press of TEST.
  if (keyDownOrTapped(XK_F9)) buttons |= kBTN_TEST;
  if (keyDownOrTapped(XK_F10)) buttons |= kBTN_SERVICE;
  return buttons;
}
