// TCL_MENU_CLOSE_SETTING_ORVO, "CLOSE SETTING": the general closing-schedule menu bound to the
// EEPROM record's schedule block (bytes 46 to 62: the type, then hour and minute of the
// every-day time and of Sunday to Saturday). Closing times run from 19:00 to 30:45. Entering
// loads the block; leaving writes it back, and the EEPROM with it, only when a byte differs.
#pragma once

#include "game/testmode/TclGeneralCloseSettingMenu.h"

#include <cstdint>

// The staging copy of the schedule block, filled on entry.
constexpr int kCloseSettingBytes = 17;
extern uint8_t close_setting_orvo[kCloseSettingBytes];

class TCL_MENU_CLOSE_SETTING_ORVO : public TCL_GENERAL_CLOSE_SETTING_MENU {
public:
  TCL_MENU_CLOSE_SETTING_ORVO();

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;
};
