// TCL_LINK_ITEM: an entry that opens another menu on decide, or, without a target, closes its
// own menu (every "EXIT" entry).
#pragma once

#include "game/testmode/tcl/TclCursorItem.h"

class TCL_LINK_ITEM : public TCL_CURSOR_ITEM {
public:
  TCL_LINK_ITEM(const char* caption, TCL_MENU* target);

  void OnDecide() override;

  TCL_MENU* GetTarget() const { return m_pTarget; }
  // What a link does on decide, for the item of parent: pushes target on the parent's root,
  // or closes parent without a target. Nothing before the parent is on a root.
  static void Follow(TCL_MENU* parent, TCL_MENU* target);

protected:
  TCL_MENU* m_pTarget;
};
