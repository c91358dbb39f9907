// TCL_MENU_BACKUP_DATA_CLEAR_ORVO, "BACKUP DATA CLEAR": wipes the cabinet's stored play data in
// one step (credits and the coin and credit counters, rankings, the game's bookkeeping and the
// card backup, written to the battery-backed memory at once) after a YES. The page opens on
// "NO  (CANCEL)"; after the clear "CLEARED" blinks for 180 ticks with "PLEASE WAIT A MOMENT",
// during which no key does anything, then "COMPLETED" and "PRESS TEST BUTTON TO EXIT".
#pragma once

#include "game/testmode/TclGeneralBackupClearItem.h"
#include "game/testmode/tcl/TclMenu.h"

// 1 from start-up and on every entry, 0 once the completion texts are shown.
extern int g_isNotCleared;

class TCL_BACKUP_CLEAR_ITEM_ORVO : public TCL_GENERAL_BACKUP_CLEAR_ITEM {
public:
  explicit TCL_BACKUP_CLEAR_ITEM_ORVO(const char* caption) : TCL_GENERAL_BACKUP_CLEAR_ITEM(caption) {}

  // The clear, then the base's display.
  void onClear() override;
};

class TCL_MENU_BACKUP_DATA_CLEAR_ORVO : public TCL_MENU {
public:
  static constexpr int kItemSlots = 20;

  TCL_MENU_BACKUP_DATA_CLEAR_ORVO();
  ~TCL_MENU_BACKUP_DATA_CLEAR_ORVO() override;

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

private:
  TCL_ITEM* m_pItems[kItemSlots] = {};
};
