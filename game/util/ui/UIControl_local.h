// What the controls' sources share: the input bits they read, rectangle and text helpers, the
// two-colour line strips of frames, and the scissor scope of the clipping controls.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/math/zirn_Vector2d.h"
#include "engine/math/zirn_color.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/util/ui/UIControl.h"

namespace ui_local {

constexpr uint32_t kMouseLeft = 0x20000000u;  // port 1
constexpr uint32_t kAlt = 0x800u;             // port 1

// The colours of sunken and raised edges.
inline const _sSerial::_sColor8 kDark{0xff202020u};
inline const _sSerial::_sColor8 kLight{0x80808080u};

bool mouseWentDown();
bool mouseHeld();
bool altHeld();
_sSerial::_sVector2d mousePosition();

// A control's absolute rectangle: left, top, width, height.
struct sPlaced {
  float x, y, w, h;
};
inline sPlaced placed(const _sSerial::_sVector2d& base, const _sSerial::_sVector2d& position,
                      const _sSerial::_sVector2d& size) {
  return {base.x + position.x, base.y + position.y, size.x, size.y};
}

// One vertex of a coloured line strip.
struct sLinePoint {
  float x, y;
  _sSerial::_sColor8 colour;
};
// A line strip with a colour per vertex (format 9), white material, no blending.
void lineStrip(std::initializer_list<sLinePoint> points);

// A closed outline through four corners as a five-vertex line strip, blended, in one colour.
void outline(float x, float y, float w, float h, const _sSerial::_sColor8& colour);

// A filled rectangle given by its corners.
void fillCorners(float x0, float y0, float x1, float y1, const _sSerial::_sColor8& colour, bool blend);

// A text's measures through the printer; all zero without it.
struct sTextSize {
  _sSerial::_sVector2d size{0.0f, 0.0f};
  float ascent = 0.0f;
};
sTextSize textSize(const std::string& text, const _sSerial::_sVector2d& scale);
_sSerial::_sVector2d textOffset(const std::string& text, const _sSerial::_sVector2d& scale);
float charWidth(float scaleX, char c);

// Measures a text: its size and its ink offset; false (nothing changed) without the printer.
bool measure(const std::string& text, const _sSerial::_sVector2d& scale, _sSerial::_sVector2d* size,
             _sSerial::_sVector2d* offset);

// Draws a plain text (a "%" in it is drawn) and flushes.
void printText(const _sSerial::_sVector2d& pen, const _sSerial::_sVector2d& scale, const _sSerial::_sColor8& colour,
               const _sSerial::_sColor8& shadow, const std::string& text);

// Clips to a rectangle for its lifetime: remembers the scissor rectangle and test flag, sets
// (x, y, w - 1, h - 1) truncated, the frame size taken from the current viewport, optionally
// trimmed to the remembered rectangle when the test was on, and restores both at the end.
class cScissorScope {
public:
  cScissorScope(float x, float y, float w, float h, bool trimToOuter);
  ~cScissorScope();
  cScissorScope(const cScissorScope&) = delete;
  cScissorScope& operator=(const cScissorScope&) = delete;

private:
  _sScreenCoord saved;
  bool bWasOn = false;
};

}  // namespace ui_local
