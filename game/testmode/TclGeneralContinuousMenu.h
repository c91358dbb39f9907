// TCL_GENERAL_CONTINUOUS_MENU: a series of page menus shown one after another. Entering it
// covers it at once with its first page; each page the operator closes brings the next, and
// after the last one the container closes itself, uncovering the menu that opened it.
// Re-entering starts again at the first page.
#pragma once

#include "game/testmode/tcl/TclMenu.h"

class TCL_GENERAL_CONTINUOUS_MENU : public TCL_MENU {
public:
  static constexpr int kMaxPages = 32;

  TCL_GENERAL_CONTINUOUS_MENU();

  void OnEnter() override;
  void OnCoExit() override;

  // 1, or 0 for null or a 33rd page.
  int AddPageMenu(TCL_MENU* page);
  int GetPageCount() const { return m_pageCount; }

protected:
  TCL_MENU* m_pages[kMaxPages] = {};
  int m_pageCount = 0;
  int m_nextPage = 0;
};
