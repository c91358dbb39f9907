// TclSystem: the test mode's glue between the cabinet and the menu library: the key mapping
// from the input driver to the root's six key bits, the root's tick with the blink phase, and
// the drawing of the root from column 74, row 3 of the debug-text overlay. The host makes the
// drawer, the root and the main menu and keeps them in the variables below.
//
// Key bits, normal mode (one-frame edges of the pressed word, so every press is one tick): 0 the
// RIGHT button, 1 the LEFT button, 2 DOWN or the lever moved up, 3 UP or the lever moved down,
// 4 SERVICE or START, 5 TEST or VIEW CHANGE. In input-test mode only SERVICE (key 4) and TEST
// (key 5) count, as levels (pressed or held), with 0x1000 and 0x2000 while they are held.
#pragma once

#include "game/testmode/tcl/TclLocator.h"

#include <cstdint>

class TCL_DRAW;
class TCL_TEST;
class TCL_MENU_CustomMAIN;

extern TCL_DRAW* g_pTclDrawEngine;
extern TCL_TEST* g_pTclTest;
extern TCL_MENU_CustomMAIN* g_pTclMenu_CustomMain;
// Where the top menu is drawn from each frame; after the drawing, where it ended.
extern TCL_LOCATOR g_TclLocator;

class TclSystem {
public:
  static constexpr int kDrawColumn = 74;
  static constexpr int kDrawRow = 3;
  // Blinking texts are hidden while the microseconds of the time of day are above this.
  static constexpr int32_t kBlinkFrom = 749999;

  // The microseconds of the time of day; tests give their own clock.
  using MicrosecondClock = int32_t (*)();

  static bool m_isInputTest;

  // The drawer (registered as TCL_DRAW::m_this), the root and the main menu with every page;
  // the main menu pushed. The push's result (the stack index, -1 on failure).
  static int initialize() { return userInitialize(); }
  static int userInitialize();
  // The main menu (and with it every page), the root and the drawer deleted, each set to null.
  static void terminate() { userTerminate(); }
  static void userTerminate();

  // The key bits of this frame, then userTickIn; true once the last menu has closed.
  static bool onTickInTestMode();
  // The blink phase, then one root tick; false without a root, true when no menu is left.
  static bool userTickIn(uint32_t keys);
  static void OnDisplay() { userDisplay(); }
  static void userDisplay();
  static void setInputTest(bool inputTest) { m_isInputTest = inputTest; }
  static bool isInputTest() { return m_isInputTest; }

  // The six key bits (and the held bits of input-test mode) for one frame of the input driver:
  // pressed the edge word, held the held word.
  static uint32_t keysOf(uint32_t pressed, uint32_t held, bool inputTest);
  static void setMicrosecondClock(MicrosecondClock clock);
};
