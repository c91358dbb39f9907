// TCL_LINK_ITEM_CUSTOM: a link that is inert while disabled or hidden: it then shows no cursor
// marker and handles no key, even with the menu's cursor resting on it (a page whose rows are
// disabled until a device is ready keeps its cursor on EXIT).
#pragma once

#include "game/testmode/tcl/TclCursorItem.h"

class TCL_LINK_ITEM_CUSTOM : public TCL_CURSOR_ITEM {
public:
  TCL_LINK_ITEM_CUSTOM(const char* caption, TCL_MENU* target);

  void OnTick(uint32_t flags) override;
  void OnDecide() override;

protected:
  TCL_MENU* m_pTarget;
};
