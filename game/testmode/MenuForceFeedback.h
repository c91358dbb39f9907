// TCL_MENU_FORCE_FEEDBACK_ORVO, "FORCE FEEDBACK": restarts the wheel's force-feedback board
// (the application's driver is replaced by a fresh one), waits with an animated "CHECKING"
// until the board's start-up has finished, then lets the operator set the strength (0 to 10,
// EEPROM record byte 40) and try it: a steady push right or left, or a pull that follows the
// wheel back to the centre. The three tests exclude each other, and moving the cursor stops a
// running one. Until the board is ready nothing can be selected, EXIT included.
//
// The start-up is paced by a stopwatch of the game clock; with no free stopwatch the page
// counts from the game time of its entry itself, so that it still becomes ready.
#pragma once

#include "game/testmode/tcl/TclMenu.h"

#include <cstdint>

class TCL_MENU_FORCE_FEEDBACK_ORVO : public TCL_MENU {
public:
  static constexpr int kItemSlots = 20;
  static constexpr int kDefaultStrength = 4;

  TCL_MENU_FORCE_FEEDBACK_ORVO();
  ~TCL_MENU_FORCE_FEEDBACK_ORVO() override;

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

  // The page's state, for the tests.
  static int8_t getStrength();
  static bool isReady();
  static int32_t getTimerHandle();

private:
  void setRowsDisabled(int32_t disabled);
  void showGuide(bool shown);

  TCL_ITEM* m_pItems[kItemSlots] = {};
};
