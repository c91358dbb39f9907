// TCL_MENU_INPUT_ASSIGNMENTS_ORVO, "INPUT ASSIGNMENTS": one entry, "STEERING", which shows the
// input driver's live steering value and opens the steering adjustment.
#pragma once

#include "game/testmode/tcl/TclMenu.h"

class TCL_MENU_INPUT_ASSIGNMENTS_ORVO : public TCL_MENU {
public:
  static constexpr int kItemSlots = 16;
  static constexpr int kMenuSlots = 2;

  TCL_MENU_INPUT_ASSIGNMENTS_ORVO();
  ~TCL_MENU_INPUT_ASSIGNMENTS_ORVO() override;

  // The steering entry's caption, then the plain tick.
  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

  TCL_MENU* GetSubMenu(int index) const { return index >= 0 && index < kMenuSlots ? m_pMenus[index] : nullptr; }

private:
  TCL_ITEM* m_pItems[kItemSlots] = {};
  TCL_MENU* m_pMenus[kMenuSlots] = {};
};
