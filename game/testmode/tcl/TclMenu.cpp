// The test menus' menu base: items, cursor, tick and drawing.
#include "game/testmode/tcl/TclMenu.h"

#include "game/testmode/tcl/TclItem.h"

TCL_MENU::TCL_MENU() = default;
TCL_MENU::~TCL_MENU() = default;

void TCL_MENU::OnEnter() {}
void TCL_MENU::OnExit() {}
void TCL_MENU::OnCoExit() {}

void TCL_MENU::OnTick(uint32_t flags) {
  const int cursor = m_cursor;
  if ((flags & TCL_FLAG_COEXIT) != 0) OnCoExit();
  if ((flags & TCL_FLAG_EXIT) != 0) OnExit();
  if ((flags & TCL_FLAG_ENTER) != 0) OnEnter();
  // The count is read again after every item: an item may drop items behind it.
  for (int i = 0; i < m_itemCount; ++i) m_items[i]->OnTick(flags | (i == cursor ? TCL_FLAG_CURSOR : 0u));
}

TCL_LOCATOR TCL_MENU::OnRender(TCL_LOCATOR locator) {
  TCL_LOCATOR at = locator;
  for (int i = 0; i < m_itemCount; ++i) at = m_items[i]->OnRender(at);
  return at;
}

int TCL_MENU::AddItem(TCL_ITEM* item) {
  if (item == nullptr || m_itemCount >= kMaxItems) return -1;
  item->m_pParentMenu = this;
  m_items[m_itemCount] = item;
  return m_itemCount++;
}

int TCL_MENU::DeleteItem() {
  if (m_itemCount > 0) m_items[--m_itemCount] = nullptr;
  if (m_cursor >= m_itemCount) m_cursor = -1;
  return m_itemCount;
}

int TCL_MENU::GetCursorAvailableItemCount() {
  int n = 0;
  for (int i = 0; i < m_itemCount; ++i) n += m_items[i]->IsCursorAvailable() != 0 ? 1 : 0;
  return n;
}

int TCL_MENU::walk(int start, int steps) {
  int index = start;
  while (steps > 0) {
    index = index + 1 >= m_itemCount ? 0 : index + 1;
    if (m_items[index]->IsCursorAvailable() != 0) --steps;
  }
  return index;
}

int TCL_MENU::SetCursor(int k) {
  const int n = GetCursorAvailableItemCount();
  if (n == 0) return m_cursor;
  // One remainder, not a loop: a cursor far below 0 would take billions of additions.
  int steps = k % n;
  if (steps < 0) steps += n;
  if (m_items[0]->IsCursorAvailable() == 0) ++steps;
  m_cursor = walk(0, steps);
  return m_cursor;
}

int TCL_MENU::MoveCursor(int d) {
  const int n = GetCursorAvailableItemCount();
  if (n == 0 || d == 0) return m_cursor;
  // Without a cursor on an item the walk starts before the first one: one step on is the first
  // available item, one back the last.
  if (m_cursor < 0 || m_cursor >= m_itemCount) return SetCursor(d > 0 ? d - 1 : d);
  int steps = d % n;
  if (steps < 0) steps += n;
  if (m_items[m_cursor]->IsCursorAvailable() == 0) ++steps;
  m_cursor = walk(m_cursor, steps);
  return m_cursor;
}
