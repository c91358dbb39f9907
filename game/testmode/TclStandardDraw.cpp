// The cabinet's test-menu drawer over the debug-text overlay.
#include "game/testmode/TclStandardDraw.h"

#include "engine/system/Fix.h"

#include <cstring>

// Turns menu texts into rows of the engine's text overlay. The locator form of DrawText first has
// GetTextString resolve tabs and blinking; the x, y form passes its text on unfiltered. Both end
// in DrawTextFunc, which splits the text at line breaks and queues the pieces. Lines and
// rectangles draw nothing here.
TclStandardDraw::TclStandardDraw() = default;
TclStandardDraw::~TclStandardDraw() = default;

void TclStandardDraw::DrawText(const TCL_LOCATOR& locator, const char* text, uint32_t colour, TCL_TEXT_ALIGN,
                               uint32_t) {
  char filtered[kTextBufferSize];
  GetTextString(filtered, sizeof filtered, text);
  DrawTextFunc(locator.x, locator.y, filtered, colour);
}

void TclStandardDraw::DrawText(int x, int y, uint32_t colour, const char* text) { DrawTextFunc(x, y, text, colour); }

void TclStandardDraw::DrawTextFunc(int x, int y, const char* text, uint32_t colour) {
  // The split below writes terminators into the text, so it works on a copy. A null text becomes
  // an empty one.
  char buffer[kTextBufferSize];
  const size_t length = text != nullptr ? strnlen(text, sizeof buffer - 1) : 0;
  std::memcpy(buffer, text != nullptr ? text : "", length);
  buffer[length] = '\0';
  const _sFix::FIX_COLOR_TYPE overlay = colour == kColorDisabled ? _sFix::kFIX_COLOR_GREY : _sFix::kFIX_COLOR_WHITE;
  // A text of nothing but line breaks goes out as it is.
  if (buffer[std::strspn(buffer, "\n")] == '\0') {
    _sFix::putPlain(x, y, overlay, buffer);
    return;
  }
  int row = y;
  char* piece = buffer;
  while (*piece != '\0') {
    char* end = std::strchr(piece, '\n');
    if (end != nullptr) *end = '\0';
    // The row advances just for a piece that is drawn: "A\n\nB" from row 3 puts A on row 3 and B
    // on row 4.
    if (*piece != '\0') _sFix::putPlain(x, row++, overlay, piece);
    if (end == nullptr) break;
    piece = end + 1;
  }
}

void TclStandardDraw::DrawLine(int, int, int, int, uint32_t) {}
void TclStandardDraw::DrawRectangle(int, int, int, int, uint32_t) {}
void TclStandardDraw::DrawRectangle(const TCL_LOCATOR&, const char*, uint32_t) {}
void TclStandardDraw::init(int32_t) {}
void TclStandardDraw::init(int32_t, int, int) {}
