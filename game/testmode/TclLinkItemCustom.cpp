// The test pages' link that ignores the cursor while disabled.
#include "game/testmode/TclLinkItemCustom.h"

#include "game/testmode/tcl/TclLinkItem.h"

TCL_LINK_ITEM_CUSTOM::TCL_LINK_ITEM_CUSTOM(const char* caption, TCL_MENU* target)
    : TCL_CURSOR_ITEM(caption), m_pTarget(target) {}

void TCL_LINK_ITEM_CUSTOM::OnTick(uint32_t flags) {
  if (GetDisabled() != 0 || GetVisible() == 0) {
    m_hasCursor = 0;
    return;
  }
  TCL_CURSOR_ITEM::OnTick(flags);
}

void TCL_LINK_ITEM_CUSTOM::OnDecide() { TCL_LINK_ITEM::Follow(GetParentMenu(), m_pTarget); }
