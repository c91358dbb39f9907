// The test menus' plain item.
#include "game/testmode/tcl/TclItem.h"

#include "game/testmode/tcl/TclDraw.h"

#include <cstring>

TCL_ITEM::TCL_ITEM(const char* caption) { SetCaption(caption); }

TCL_ITEM::TCL_ITEM(const char* caption, uint32_t option) : m_captionOption(option) { SetCaption(caption); }

TCL_ITEM::~TCL_ITEM() = default;

void TCL_ITEM::OnTick(uint32_t) {}

TCL_LOCATOR TCL_ITEM::OnRender(TCL_LOCATOR locator) {
  if (GetVisible() == 0) return locator;
  if (TCL_DRAW::m_this != nullptr) {
    // Caption, colour, alignment and option come from virtual getters, so a derived item changes
    // its line by overriding them and can keep this drawing code.
    TCL_DRAW::m_this->DrawText(locator, GetCaption(), colour(), GetCaptionAlign(), GetCaptionOption());
  }
  // The row is used up even with no drawer installed; only an invisible item takes none. From (2,
  // 5) the next item goes to (2, 6).
  return locator.Move(0, 1);
}

const char* TCL_ITEM::GetCaption() { return m_caption; }
TCL_TEXT_ALIGN TCL_ITEM::GetCaptionAlign() { return m_captionAlign; }
uint32_t TCL_ITEM::GetCaptionOption() { return m_captionOption; }
int32_t TCL_ITEM::GetVisible() { return m_visible; }
int32_t TCL_ITEM::GetDisabled() { return m_disabled; }
int TCL_ITEM::IsCursorAvailable() { return 0; }

void TCL_ITEM::SetCaption(const char* caption) {
  std::strncpy(m_caption, caption != nullptr ? caption : "(null)", kCaptionSize);
  // strncpy writes no terminator when the caption fills the buffer: of 70 characters 64 are
  // copied, and this line leaves 63.
  m_caption[kCaptionSize - 1] = '\0';
}

uint32_t TCL_ITEM::colour() { return GetDisabled() != 0 ? TCL_DRAW::kColorDisabled : TCL_DRAW::kColorNormal; }
