// The test menus' selectable item base.
#include "game/testmode/tcl/TclCursorItem.h"

#include "game/testmode/tcl/TclMenu.h"

#include <cstdio>

// Lets an item hold the cursor: OnTick notes whether the cursor rests on it and hands a key to
// OnDecide, OnPrevious or OnNext, and GetCaption shows the noted state as the marker. OnDecide is
// empty for derived kinds to fill, while the other two ask the parent menu to move its cursor.
TCL_CURSOR_ITEM::TCL_CURSOR_ITEM(const char* caption) : TCL_ITEM(caption) {}
TCL_CURSOR_ITEM::TCL_CURSOR_ITEM(const char* caption, uint32_t option) : TCL_ITEM(caption, option) {}

void TCL_CURSOR_ITEM::OnTick(uint32_t flags) {
  // Stored before the return, so an item the cursor has left loses its marker at its next tick.
  m_hasCursor = flags & TCL_FLAG_CURSOR;
  if (m_hasCursor == 0) return;
  if ((flags & TCL_FLAG_DECIDE) != 0) {
    OnDecide();
  } else if ((flags & TCL_FLAG_PREVIOUS) != 0) {
    OnPrevious();
  } else if ((flags & TCL_FLAG_NEXT) != 0) {
    OnNext();
  }
}

const char* TCL_CURSOR_ITEM::GetCaption() {
  std::snprintf(m_cursorCaption, sizeof m_cursorCaption, "%s%s", m_hasCursor != 0 ? "->" : "  ",
                TCL_ITEM::GetCaption());
  return m_cursorCaption;
}

int TCL_CURSOR_ITEM::IsCursorAvailable() { return GetVisible() != 0 && GetDisabled() == 0 ? 1 : 0; }

void TCL_CURSOR_ITEM::OnDecide() {}

void TCL_CURSOR_ITEM::OnPrevious() {
  if (GetParentMenu() != nullptr) GetParentMenu()->MoveCursor(-1);
}

void TCL_CURSOR_ITEM::OnNext() {
  if (GetParentMenu() != nullptr) GetParentMenu()->MoveCursor(1);
}

const char* TCL_CURSOR_ITEM::formatValue(char* buffer, size_t size, int value) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // The class name in the call matters: a plain GetCaption() would reach the derived override that
  // called this helper and recurse without end.
  std::snprintf(buffer, size, TCL_CURSOR_ITEM::GetCaption(), value);
#pragma GCC diagnostic pop
  return buffer;
}

int32_t TCL_CURSOR_ITEM::GetChanged() { return m_changed; }
void TCL_CURSOR_ITEM::SetChanged(int32_t changed) { m_changed = changed; }
