// The test menus' value-list entry.
#include "game/testmode/tcl/TclToggleItem.h"

#include <cstdio>

TCL_TOGGLE_ITEM::TCL_TOGGLE_ITEM(const char* caption, uint8_t* value, const char* const* list)
    : TCL_CURSOR_ITEM(caption), m_pValue(value), m_pList(list), m_count(countOf(list)) {}

int TCL_TOGGLE_ITEM::countOf(const char* const* list) {
  int n = 0;
  if (list != nullptr) {
    while (list[n] != nullptr) ++n;
  }
  return n;
}

void TCL_TOGGLE_ITEM::OnDecide() { IncrementValue(); }

int TCL_TOGGLE_ITEM::GetValue() { return m_pValue != nullptr ? *m_pValue : 0; }

void TCL_TOGGLE_ITEM::SetValue(int value) {
  if (m_pValue == nullptr) return;
  // An empty list gives last = 0, so that any value is stored as 0.
  const int last = m_count > 0 ? m_count - 1 : 0;
  *m_pValue = static_cast<uint8_t>(value < 0 ? 0 : (value > last ? last : value));
}

void TCL_TOGGLE_ITEM::IncrementValue() {
  if (m_pValue == nullptr) return;
  // Counted as an int, so 255 becomes 256 and not 0 before the comparison. With three texts the
  // byte goes 0, 1, 2, 0, and a byte already past the list also returns to 0.
  const int next = *m_pValue + 1;
  *m_pValue = static_cast<uint8_t>(next < m_count ? next : 0);
  SetChanged(1);
}

void TCL_TOGGLE_ITEM::SetValueList(const char* const* list) {
  // Without a byte the old list stays in place too.
  if (m_pValue == nullptr) return;
  *m_pValue = 0;
  m_pList = list;
  m_count = countOf(list);
}

const char* TCL_TOGGLE_ITEM::GetCaption() {
  const char* entry = "(null)";
  if (m_pList != nullptr && m_count > 0) {
    const int value = GetValue();
    // The byte belongs to the menu and may lie past the list: 7 with three texts shows entry 2,
    // and the byte keeps its 7.
    entry = m_pList[value < m_count ? value : m_count - 1];
  }
  std::snprintf(m_toggleCaption, sizeof m_toggleCaption, "%s%s", TCL_CURSOR_ITEM::GetCaption(), entry);
  return m_toggleCaption;
}
