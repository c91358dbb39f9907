// The debug-text overlay's queue of lines.
#include "engine/system/Fix.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/system/System.h"
#include "text/CodeUtils.h"

namespace {

// Collects lines of debug text until clear() drops them together. The put functions lead to
// queue(), which decodes a text into 16-bit units at the end of g_text and records its place,
// colour and offset in g_lines; getLine() and getLineText() read them back. The counters g_nLines
// and g_textUsed mark how much of both arrays is in use. Encoding, base position and scale outlast
// clear(), and nothing is queued while the enable flag in _sSystem::ulFlags is off.
_sFix::Line g_lines[_sFix::kMaxLines];
int32_t g_nLines = 0;
unsigned short g_text[_sFix::kTextBufferUnits];
uint32_t g_textUsed = 0;

// Every encoding takes at least one byte per unit, UTF-8 at most three: a longer text cannot
// fit the buffer. EUC goes through Shift-JIS, which never takes more bytes than EUC.
constexpr size_t kMaxSourceBytes = 3 * _sFix::kTextBufferUnits;
char g_sjisScratch[kMaxSourceBytes + 1];

// Decodes text into out (room for `room` units, terminator included). Returns the units before
// the terminator, or -1 when the whole text does not fit.
int decode(_sFix::FIX_ENCODING_TYPE encoding, const char* text, size_t length, unsigned short* out, uint32_t room) {
  // Reached when earlier lines have filled g_text exactly.
  if (room == 0) return -1;
  const int size = static_cast<int>(room);
  switch (encoding) {
    case _sFix::kFIX_ENCODING_UTF8: {
      const int sourceBytes = static_cast<int>(length) + 1;  // the terminator becomes a 0 unit
      // The first pass has no output and only measures. For "ab" the source is 3 bytes and needs 3
      // units, so room 3 is enough and the result is 2, the terminator left out.
      const int needed = dastel::CodeUtils::decodeStrUTF8toUCS2(nullptr, text, sourceBytes, 0) / 2;
      if (needed > size) return -1;
      const int written = dastel::CodeUtils::decodeStrUTF8toUCS2(out, text, sourceBytes, room * 2u) / 2;
      // A sequence cut short at the end is dropped without a 0 unit: terminate what was decoded.
      if (written == 0 || out[written - 1] != 0) {
        // The added 0 needs a unit of its own, so a text that already fills the room is refused.
        if (written >= size) return -1;
        out[written] = 0;
        return written;
      }
      return written - 1;
    }
    case _sFix::kFIX_ENCODING_SJIS: return dastel::CodeUtils::convertStrSJIStoUCS2(out, text, size);
    case _sFix::kFIX_ENCODING_EUC: {
      if (dastel::CodeUtils::convertStrEUCtoSJIS(g_sjisScratch, text, static_cast<int>(sizeof g_sjisScratch)) < 0) {
        return -1;
      }
      return dastel::CodeUtils::convertStrSJIStoUCS2(out, g_sjisScratch, size);
    }
  }
  return -1;
}

_sFix::FIX_ENCODING_TYPE g_encoding = _sFix::kFIX_ENCODING_UTF8;
int32_t g_baseX = 0;
int32_t g_baseY = 0;
int32_t g_scale = 1;

const uint32_t kColorTable[_sFix::kFIX_COLOR_MAX] = {
    0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
    0xFF808080, 0xFFFF8080, 0xFF80FF80, 0xFFFFFF80, 0xFF8080FF, 0xFFFF80FF, 0xFF80FFFF, 0xFF404040,
};

}  // namespace

void _sFix::queue(int32_t x, int32_t y, FIX_POSITION_TYPE position, FIX_COLOR_TYPE color, const char* text) {
  if (!isEnabled() || text == nullptr) return;
  if (g_nLines >= kMaxLines) return;
  const size_t length = std::strlen(text);
  if (length > kMaxSourceBytes) return;
  // A line that does not fit whole is dropped, like every line after the limit.
  const int units = decode(g_encoding, text, length, g_text + g_textUsed, kTextBufferUnits - g_textUsed);
  if (units < 0) return;
  // The line is taken only after decoding succeeds, so a dropped text leaves both counters as they
  // were and a shorter one may still fit.
  Line& line = g_lines[g_nLines++];
  line.x = x;
  line.y = y;
  line.position = position;
  line.color = color;
  line.offset = g_textUsed;
  line.length = static_cast<uint32_t>(units);
  // The extra unit keeps the terminator: texts of 2 and 3 units start at offsets 0 and 3, and
  // g_textUsed becomes 7.
  g_textUsed += static_cast<uint32_t>(units) + 1;
}

void _sFix::queueFormatted(int32_t x, int32_t y, FIX_POSITION_TYPE position, FIX_COLOR_TYPE color,
                           const char* format, va_list args) {
  // queue() tests the flag again, but testing here saves the formatting while the overlay is off.
  if (!isEnabled() || format == nullptr) return;
  char buffer[kFormatBufferSize];
  // Longer output is cut to kFormatBufferSize - 1 bytes, possibly inside a multi-byte character;
  // for UTF-8, decode() ends the text before the broken sequence.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  queue(x, y, position, color, buffer);
}

void _sFix::put(int32_t column, int32_t row, const char* format, ...) {
  va_list args;
  va_start(args, format);
  queueFormatted(column, row, kFIX_POSITION_CELL, kFIX_COLOR_WHITE, format, args);
  va_end(args);
}

void _sFix::put(int32_t column, int32_t row, FIX_COLOR_TYPE color, const char* format, ...) {
  va_list args;
  va_start(args, format);
  queueFormatted(column, row, kFIX_POSITION_CELL, color, format, args);
  va_end(args);
}

void _sFix::put2(int32_t x, int32_t y, FIX_COLOR_TYPE color, const char* format, ...) {
  va_list args;
  va_start(args, format);
  queueFormatted(x, y, kFIX_POSITION_PIXEL, color, format, args);
  va_end(args);
}

// The text skips formatting, so a percent sign is an ordinary character and kFormatBufferSize does
// not limit the length.
void _sFix::putPlain(int32_t column, int32_t row, FIX_COLOR_TYPE color, const char* text) {
  queue(column, row, kFIX_POSITION_CELL, color, text);
}

// Only the counters go back; the old contents stay in the arrays until new lines overwrite them,
// so a Line pointer must not be kept across this call.
void _sFix::clear() {
  g_nLines = 0;
  g_textUsed = 0;
}

// Applies to texts queued from now on, since queued lines are already decoded. A value out of
// range keeps the current encoding.
void _sFix::setEncoding(FIX_ENCODING_TYPE encoding) {
  if (encoding < kFIX_ENCODING_UTF8 || encoding > kFIX_ENCODING_EUC) return;
  g_encoding = encoding;
}

_sFix::FIX_ENCODING_TYPE _sFix::getEncoding() { return g_encoding; }

void _sFix::getPosition(int32_t* x, int32_t* y) {
  if (x != nullptr) *x = g_baseX;
  if (y != nullptr) *y = g_baseY;
}

void _sFix::setPosition(int32_t x, int32_t y) {
  g_baseX = x;
  g_baseY = y;
}

void _sFix::setScale(int32_t scale) { g_scale = scale < 1 ? 1 : scale; }

int32_t _sFix::getScale() { return g_scale; }

void _sFix::setEnable(bool enable) {
  if (enable) {
    // The word holds other flags of the system as well, so only this bit is changed.
    _sSystem::ulFlags |= _sSystem::kFLAG_FIX_ENABLE;
  } else {
    _sSystem::ulFlags &= ~static_cast<uint32_t>(_sSystem::kFLAG_FIX_ENABLE);
  }
}

bool _sFix::isEnabled() { return (_sSystem::ulFlags & _sSystem::kFLAG_FIX_ENABLE) != 0; }

void _sFix::terminate() {
  terminateDraw();
  setEnable(false);
  clear();
}

int32_t _sFix::getLineCount() { return g_nLines; }

const _sFix::Line* _sFix::getLine(int32_t index) {
  if (index < 0 || index >= g_nLines) return nullptr;
  return &g_lines[index];
}

const unsigned short* _sFix::getLineText(const Line& line) {
  static const unsigned short kEmpty[1] = {0};
  // A Line copied before clear() can point past the units now in use; it then reads as empty text.
  if (line.offset >= g_textUsed) return kEmpty;
  return g_text + line.offset;
}

uint32_t _sFix::getColor(FIX_COLOR_TYPE color) {
  // kFIX_COLOR_MAX is the table's size, not a colour, so it falls back to white like a negative
  // value.
  if (color < 0 || color >= kFIX_COLOR_MAX) return kColorTable[kFIX_COLOR_WHITE];
  return kColorTable[color];
}
