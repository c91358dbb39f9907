// The test menus' link entry.
#include "game/testmode/tcl/TclLinkItem.h"

#include "game/testmode/tcl/TclMenu.h"
#include "game/testmode/tcl/TclTest.h"

TCL_LINK_ITEM::TCL_LINK_ITEM(const char* caption, TCL_MENU* target) : TCL_CURSOR_ITEM(caption), m_pTarget(target) {}

void TCL_LINK_ITEM::OnDecide() { Follow(GetParentMenu(), m_pTarget); }

void TCL_LINK_ITEM::Follow(TCL_MENU* parent, TCL_MENU* target) {
  TCL_TEST* root = parent != nullptr ? parent->GetParentTest() : nullptr;
  if (root == nullptr) return;
  if (target != nullptr) {
    root->AddMenu(target);
  } else {
    // DeleteMenu takes no menu: the root closes whichever one is on top at its next tick, so the
    // link closes its own menu only while that menu is on top.
    root->DeleteMenu();
  }
}
