// TCL_GENERAL_CONTINUOUS_MENU_SUB: the base of a page of a TCL_GENERAL_CONTINUOUS_MENU: it
// knows its series and its page number (which pages show with the series' page count).
#pragma once

#include "game/testmode/tcl/TclMenu.h"

class TCL_GENERAL_CONTINUOUS_MENU;

class TCL_GENERAL_CONTINUOUS_MENU_SUB : public TCL_MENU {
public:
  explicit TCL_GENERAL_CONTINUOUS_MENU_SUB(TCL_GENERAL_CONTINUOUS_MENU* owner) : m_pOwner(owner) {}

  TCL_GENERAL_CONTINUOUS_MENU* GetOwner() const { return m_pOwner; }
  int GetPageNumber() const { return m_pageNumber; }
  void SetPageNumber(int page) { m_pageNumber = page; }

protected:
  TCL_GENERAL_CONTINUOUS_MENU* m_pOwner;
  int m_pageNumber = 0;
};
