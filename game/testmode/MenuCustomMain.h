// TCL_MENU_CustomMAIN, "GAME TEST MODE": the main menu of the test mode. Its constructor makes
// every page of the test mode at once, in the order of the menu, and a link to each; the
// cursor starts on "EXIT", which closes the menu (and so ends the test mode). The destructor
// deletes the items, then the pages, last first.
//
// TCL_MENU_NETWORK_TEST_ALL: the invisible dispatcher behind "NETWORK TEST": in its first tick
// it opens the network test with the server box (when there is no EEPROM record or the record
// says the cabinet uses one) or the one without, and in the first tick after that test closed
// it closes itself, so the main menu is back after two frames of blank rows.
#pragma once

#include "game/testmode/tcl/TclMenu.h"

class TCL_MENU_NETWORK_TEST_ALL : public TCL_MENU {
public:
  static constexpr int kSlots = 5;

  TCL_MENU_NETWORK_TEST_ALL();
  ~TCL_MENU_NETWORK_TEST_ALL() override;

  void OnTick(uint32_t flags) override;
  void OnEnter() override;
  void OnExit() override;

  // The index of the test the dispatcher opens now: 1 with the server box, 2 without.
  static int selectedIndex();
  TCL_MENU* GetSubMenu(int index) const { return index >= 0 && index < kSlots ? m_pMenus[index] : nullptr; }

private:
  TCL_ITEM* m_pItems[kSlots] = {};
  TCL_MENU* m_pMenus[kSlots] = {};
};

class TCL_MENU_CustomMAIN : public TCL_MENU {
public:
  static constexpr int kItemSlots = 20;
  static constexpr int kMenuSlots = 16;

  TCL_MENU_CustomMAIN();
  ~TCL_MENU_CustomMAIN() override;

  TCL_MENU* GetSubMenu(int index) const { return index >= 0 && index < kMenuSlots ? m_pMenus[index] : nullptr; }

private:
  TCL_ITEM* m_pItems[kItemSlots] = {};
  TCL_MENU* m_pMenus[kMenuSlots] = {};
};
