// The test menus' text line.
#include "game/testmode/tcl/TclStringItem.h"

#include <cstdio>

TCL_STRING_ITEM::TCL_STRING_ITEM(const char* caption, const char* text) : TCL_ITEM(caption), m_pText(text) {}

const char* TCL_STRING_ITEM::GetCaption() {
  // The line is rebuilt in the item's own buffer, cut to 63 characters, and stands until the next
  // call.
  std::snprintf(m_stringCaption, sizeof m_stringCaption, "%s%s", TCL_ITEM::GetCaption(),
                m_pText != nullptr ? m_pText : "(null)");
  return m_stringCaption;
}
