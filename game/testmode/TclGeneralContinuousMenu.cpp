// The test pages' series of pages.
#include "game/testmode/TclGeneralContinuousMenu.h"

#include "game/testmode/tcl/TclTest.h"

TCL_GENERAL_CONTINUOUS_MENU::TCL_GENERAL_CONTINUOUS_MENU() = default;

int TCL_GENERAL_CONTINUOUS_MENU::AddPageMenu(TCL_MENU* page) {
  if (page == nullptr || m_pageCount >= kMaxPages) return 0;
  m_pages[m_pageCount++] = page;
  return 1;
}

void TCL_GENERAL_CONTINUOUS_MENU::OnEnter() {
  if (GetParentTest() == nullptr) return;
  // A series without pages has nothing to show: it closes again.
  if (m_pageCount == 0) {
    GetParentTest()->DeleteMenu();
    return;
  }
  m_nextPage = 1;
  GetParentTest()->AddMenu(m_pages[0]);
}

void TCL_GENERAL_CONTINUOUS_MENU::OnCoExit() {
  if (GetParentTest() == nullptr) return;
  if (m_nextPage >= m_pageCount) {
    GetParentTest()->DeleteMenu();
    return;
  }
  GetParentTest()->AddMenu(m_pages[m_nextPage++]);
}
