// The test menus' text drawer base and its two text helpers.
#include "game/testmode/tcl/TclDraw.h"

#include <cstring>

// Keeps the registered drawer in m_this and gives drawers two helpers, GetTextString for tabs and
// blinking and GetTextLocator for alignment. The drawing calls are empty and the text and
// character sizes 0 until a drawer overrides them.
TCL_DRAW* TCL_DRAW::m_this = nullptr;

TCL_DRAW::TCL_DRAW() { m_this = this; }

TCL_DRAW::~TCL_DRAW() {
  // A drawer made later may have taken the registration, and deleting the older one must not clear
  // it.
  if (m_this == this) m_this = nullptr;
}

void TCL_DRAW::Init(int32_t) {}
void TCL_DRAW::Init(int32_t, int, int) {}
int TCL_DRAW::IsVertical() { return m_vertical; }
int TCL_DRAW::GetTextWidth(const char*) { return 0; }
void TCL_DRAW::DrawText(int, int, uint32_t, const char*) {}
void TCL_DRAW::DrawText(const TCL_LOCATOR&, const char*, uint32_t, TCL_TEXT_ALIGN, uint32_t) {}
void TCL_DRAW::DrawLine(int, int, int, int, uint32_t) {}
void TCL_DRAW::DrawRectangle(int, int, int, int, uint32_t) {}
void TCL_DRAW::DrawRectangle(const TCL_LOCATOR&, const char*, uint32_t) {}
int TCL_DRAW::GetCharaSizeX() { return 0; }
int TCL_DRAW::GetCharaSizeY() { return 0; }

void TCL_DRAW::GetTextString(char* dst, size_t size, const char* src) const {
  if (dst == nullptr || size == 0) return;
  size_t out = 0;
  if (src != nullptr) {
    bool hidden = false;
    // One byte stays free for the terminator, and tabs take no room: "A\tB\tC" becomes "ABC", or
    // "A C" in the blink phase.
    for (const char* p = src; *p != '\0' && out + 1 < size; ++p) {
      if (*p == '\t') {
        hidden = !hidden;
        continue;
      }
      dst[out++] = (m_blink != 0 && hidden) ? ' ' : *p;
    }
  }
  dst[out] = '\0';
}

TCL_LOCATOR TCL_DRAW::GetTextLocator(const TCL_LOCATOR& locator, const char* text, TCL_TEXT_ALIGN align) const {
  const int length = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
  TCL_LOCATOR at = locator;
  if (align == TCL_TEXT_ALIGN_SCREEN_CENTER || align == TCL_TEXT_ALIGN_CENTER) {
    // The locator's column is ignored here: 10 characters on 53 columns start at 26 - 5 = 21.
    at.x = (m_vertical != 0 ? m_screenHeight : m_screenWidth) / 2 - length / 2;
  } else if (align == TCL_TEXT_ALIGN_RIGHT) {
    at.x -= length;
  }
  return at;
}
