// The test menus' title.
#include "game/testmode/tcl/TclTitleItem.h"

#include "game/testmode/tcl/TclDraw.h"

#include <cstring>

TCL_TITLE_ITEM::TCL_TITLE_ITEM(const char* title) : TCL_ITEM(title) { SetCaptionAlign(TCL_TEXT_ALIGN_CENTER); }

TCL_TITLE_ITEM::TCL_TITLE_ITEM(const char* title, const char* subtitle) : TCL_ITEM(title) {
  SetCaptionAlign(TCL_TEXT_ALIGN_CENTER);
  SetSubTitle(subtitle);
}

TCL_TITLE_ITEM::TCL_TITLE_ITEM(const char* title, uint32_t option) : TCL_ITEM(title, option) {
  SetCaptionAlign(TCL_TEXT_ALIGN_CENTER);
}

const char* TCL_TITLE_ITEM::GetSubTitle() { return m_subTitle; }

void TCL_TITLE_ITEM::SetSubTitle(const char* subtitle) {
  if (subtitle == nullptr) {
    m_subTitle[0] = '\0';
    return;
  }
  std::strncpy(m_subTitle, subtitle, sizeof m_subTitle);
  // The cut is one character earlier than the buffer needs: a subtitle of 63 characters loses its
  // last one. strncpy alone would leave 64 or more without a terminator.
  m_subTitle[kCaptionSize - 2] = '\0';
  m_subTitle[kCaptionSize - 1] = '\0';
}

TCL_LOCATOR TCL_TITLE_ITEM::OnRender(TCL_LOCATOR locator) {
  if (GetVisible() == 0) return locator;
  // The base draws the title and returns the row below it, which is where the subtitle goes.
  TCL_LOCATOR at = TCL_ITEM::OnRender(locator);
  const char* subtitle = GetSubTitle();
  if (subtitle != nullptr && subtitle[0] != '\0') {
    if (TCL_DRAW::m_this != nullptr) {
      TCL_DRAW::m_this->DrawText(at, subtitle, colour(), GetCaptionAlign(), GetCaptionOption());
    }
    at.Move(0, 1);
  }
  // The blank row after the title: from row 3 the next item lands on row 5, or on row 6 with a
  // subtitle.
  return at.Move(0, 1);
}
