// The bitmap-font text object: measures, the character queue and the put forms.
#include "engine/font/zirn_font.h"

#include <cstdarg>
#include <cstdio>

#include "engine/font/zirn_font_database.h"
#include "engine/font/zirn_font_glyph.h"
#include "engine/math/zirn_color.h"
#include "text/CodeUtils.h"
#include "text/Database.h"
#include "text/Glyph.h"

// Stores text as 16-bit units in the manager's character queue, has it laid out, and measures text
// from the glyphs of the font in the object's slot. A put writes at the manager's write position,
// moves that position past what was stored, and passes the stored copy to the 2D or 3D
// registration. The measures leave the queue alone: they look codes up and scale the glyph's
// figures. The byte encoding is static, so one setting governs the byte-string puts and widths of
// every text object and must be set before them.
int32_t _sFont::_idEncoding = _sFontDef::kENCODING_EUC;

namespace {

constexpr int kLocalUnits = 1024;   // the byte-string measure's buffer (UTF-8: 2048 bytes of output)
constexpr int kLocalBytes = 1024;   // EUC through Shift-JIS, and the format buffer

// UTF-8 into at most units units, always terminated (the decoder leaves a cut text open):
// the units written, the terminator included, or 0.
int decodeUtf8(unsigned short* out, const char* text, int units) {
  if (units <= 0) return 0;
  const int bytes = dastel::CodeUtils::decodeStrUTF8toUCS2(out, text, dastel::CodeUtils::strlen(text) + 1,
                                                           static_cast<unsigned>(units) * 2);
  // The decoder counts bytes, the callers count units. "ABC" goes in as 4 bytes with its
  // terminator, comes out as 8, and gives 4 units.
  int n = bytes / 2;
  if (n <= 0) return 0;
  // A text that fills 1024 units keeps 1023 characters.
  if (out[n - 1] != 0) out[n - 1] = 0;  // cut: the last unit makes room for the terminator
  return n;
}

// The byte text in the current encoding into at most units units, terminated.
void toUnits(unsigned short* out, const char* text, int units) {
  // Terminated first, so that an unknown encoding leaves an empty string rather than an
  // uninitialised buffer.
  out[0] = 0;
  switch (_sFont::_idEncoding) {
    case _sFontDef::kENCODING_UTF8:
      decodeUtf8(out, text, units);
      break;
    case _sFontDef::kENCODING_SJIS:
      dastel::CodeUtils::convertStrSJIStoUCS2(out, text, units);
      break;
    // EUC has no direct conversion here: it passes through Shift-JIS, so the 1024-byte middle
    // buffer limits the text as well as units does.
    case _sFontDef::kENCODING_EUC: {
      char sjis[kLocalBytes];
      sjis[0] = 0;
      dastel::CodeUtils::convertStrEUCtoSJIS(sjis, text, kLocalBytes);
      dastel::CodeUtils::convertStrSJIStoUCS2(out, sjis, units);
      break;
    }
    default:
      break;
  }
}

}  // namespace

_sFont::_sFont() {
  for (uint32_t& c : uCornerColor) c = _sSerial::_sColor8::white.ulColor;
  underlines.reserve(32);
}

_sFont::~_sFont() = default;

_sFontDatabase* _sFont::font() const { return pManager != nullptr ? pManager->getDatabase(ulSlot) : nullptr; }

bool _sFont::lookUp(unsigned short code, _sFontGlyph* glyph) const {
  // Code 0 is the string terminator and never counts as a glyph.
  if (code == 0) return false;
  glyph->pFontDatabase = font();
  return glyph->setCharByUNICODE(code);
}

float _sFont::advanceOf(const _sFontGlyph& glyph) const {
  // Needs a glyph that lookUp has accepted, since pGlyph is read unchecked. Vertical text advances
  // down the y axis, hence the y scale.
  return static_cast<float>(glyph.pGlyph->cell_inc_x) * (bVertical ? fScaleY : fScaleX);
}

float _sFont::getMaxAscender() const {
  const _sFontDatabase* f = font();
  if (f == nullptr || f->pDatabase == nullptr) return 0.0f;
  // The ascender lies across the line, so vertical text takes the x scale, the opposite of the
  // advance.
  return static_cast<float>(f->pDatabase->max_ascent) * (bVertical ? fScaleX : fScaleY);
}

float _sFont::getMaxHeight() const {
  const _sFontDatabase* f = font();
  if (f == nullptr || f->pDatabase == nullptr) return 0.0f;
  return static_cast<float>(f->pDatabase->max_glyph_h) * (bVertical ? fScaleX : fScaleY);
}

float _sFont::getKerningAmount(unsigned short first, unsigned short second) const {
  const _sFontDatabase* f = font();
  if (f == nullptr || f->pDatabase == nullptr) return 0.0f;
  return static_cast<float>(f->pDatabase->getKerningAmount(first, second)) * (bVertical ? fScaleX : fScaleY);
}

float _sFont::getNextCharOffset(unsigned short code) const {
  _sFontGlyph g;
  return lookUp(code, &g) ? advanceOf(g) : 0.0f;
}

float _sFont::getCharWidth(unsigned short code) const {
  _sFontGlyph g;
  if (!lookUp(code, &g)) return 0.0f;
  // Vertical text swaps the glyph's sides: its stored height becomes the width on screen, and is
  // scaled by x.
  return static_cast<float>(bVertical ? g.usHeight : g.usWidth) * fScaleX;
}

float _sFont::getCharHeight(unsigned short code) const {
  _sFontGlyph g;
  if (!lookUp(code, &g)) return 0.0f;
  return static_cast<float>(bVertical ? g.usWidth : g.usHeight) * fScaleY;
}

void _sFont::getCharLocateInfo(unsigned short code, _sSerial::_sVector2d& offset, _sSerial::_sVector2d& size) const {
  _sFontGlyph g;
  // Without a glyph, offset and size keep the caller's values.
  if (!lookUp(code, &g)) return;
  const dastel::Database* db = font()->pDatabase;
  const float a = static_cast<float>(db->max_ascent), m = static_cast<float>(db->glyph_margin);
  const float ox = static_cast<float>(g.pGlyph->origin_x), oy = static_cast<float>(g.pGlyph->origin_y);
  // The y offset changes sign between 2D and 3D. With ascent 20, margin 1, origin_y 15 and y scale
  // 2, horizontal text gets 2 * (20 - 16) = 8 in 2D and -8 in 3D.
  const float ySign = is2D() ? 1.0f : -1.0f;
  if (!bVertical) {
    size = {static_cast<float>(g.usWidth) * fScaleX, static_cast<float>(g.usHeight) * fScaleY};
    offset = {fScaleX * (ox - m), ySign * fScaleY * (a - (m + oy))};
  } else {
    size = {static_cast<float>(g.usHeight) * fScaleX, static_cast<float>(g.usWidth) * fScaleY};
    offset = {-fScaleX * (a - (oy + m)), ySign * fScaleY * (ox - m)};
  }
}

float _sFont::getStringWidth(const unsigned short* text) const {
  if (text == nullptr) return 0.0f;
  float sum = 0.0f;
  for (; *text != 0; ++text) {
    _sFontGlyph g;
    // A code without a glyph adds no width. Kerning is not included.
    if (lookUp(*text, &g)) sum += static_cast<float>(g.pGlyph->cell_inc_x);
  }
  return sum * (bVertical ? fScaleY : fScaleX);
}

float _sFont::getStringWidth(const char* text) const {
  unsigned short units[kLocalUnits];
  toUnits(units, text, kLocalUnits);
  return getStringWidth(units);
}

int _sFont::setStringBySJIS(unsigned short* destination, const char* text) {
  // Text may only go in at the manager's current write position, because advanceCharacters moves
  // that position and not the destination.
  if (pManager == nullptr || destination == nullptr || destination != pManager->pCharacterWrite) return 0;
  const uint32_t room = pManager->getCharacterRoom();
  if (room == 0) return -1;
  const int n = dastel::CodeUtils::convertStrSJIStoUCS2(destination, text, static_cast<int>(room));
  if (n <= 0) return n;
  // The conversion's count excludes the terminator, so one more unit is claimed. The UTF-8 form's
  // count already includes it.
  pManager->advanceCharacters(static_cast<uint32_t>(n) + 1);
  return n + 1;
}

int _sFont::setStringByEUC(unsigned short* destination, const char* text) {
  char sjis[kLocalBytes];
  sjis[0] = 0;
  dastel::CodeUtils::convertStrEUCtoSJIS(sjis, text, kLocalBytes);
  return setStringBySJIS(destination, sjis);
}

int _sFont::setStringByUTF8(unsigned short* destination, const char* text) {
  if (pManager == nullptr || destination == nullptr || destination != pManager->pCharacterWrite) return 0;
  const uint32_t room = pManager->getCharacterRoom();
  // The cap keeps the room positive as an int and its doubling to bytes within 32 bits.
  const int n = decodeUtf8(destination, text, static_cast<int>(room < 0x40000000u ? room : 0x40000000u));
  if (n <= 0) return n;
  pManager->advanceCharacters(static_cast<uint32_t>(n));
  return n;
}

unsigned short* _sFont::setStringByUNICODE(const unsigned short* text) {
  if (pManager == nullptr) return nullptr;
  unsigned short* start = pManager->pCharacterWrite;
  const int length = dastel::CodeUtils::wstrlen(text);
  // Nothing is written for an empty text, not even a terminator, so the returned position must not
  // be laid out.
  if (length == 0) return start;
  const uint32_t room = pManager->getCharacterRoom();
  if (room == 0) return nullptr;
  // One unit is kept for the terminator: with room 10, a text of 12 is cut to 9. The check for
  // room 0 must come first, or room - 1 would wrap.
  const uint32_t n = static_cast<uint32_t>(length) < room - 1 ? static_cast<uint32_t>(length) : room - 1;
  for (uint32_t i = 0; i < n; ++i) start[i] = text[i];
  start[n] = 0;
  pManager->advanceCharacters(n + 1);
  return start;
}

unsigned short* _sFont::storeBytes(const char* text) {
  if (pManager == nullptr) return nullptr;
  // Taken before storing, which moves the write position past the text.
  unsigned short* start = pManager->pCharacterWrite;
  int r = 0;
  switch (_idEncoding) {
    case _sFontDef::kENCODING_UTF8: r = setStringByUTF8(start, text); break;
    case _sFontDef::kENCODING_SJIS: r = setStringBySJIS(start, text); break;
    case _sFontDef::kENCODING_EUC: r = setStringByEUC(start, text); break;
    default: break;
  }
  // Nothing stored: nothing to lay out (the queue past its count holds stale units).
  return r > 0 ? start : nullptr;
}

float _sFont::layOut(const unsigned short* text) {
  // Null means that nothing was stored.
  if (text == nullptr) return 0.0f;
  return is2D() ? registerString(text) : registerString3D(text);
}

float _sFont::put(unsigned short code) {
  // The character must be accepted by the queue before it is registered.
  if (pManager == nullptr || !pManager->putCharacter(code)) return 0.0f;
  return is2D() ? registerCharacter(code) : registerCharacter3D(code);
}

float _sFont::put(float x, float y, unsigned short code) {
  // The new position stays in the object, even when the put then draws nothing.
  position.x = x;
  position.y = y;
  return put(code);
}

float _sFont::put(const unsigned short* text) {
  // Stops empty text here, because setStringByUNICODE would return a position holding stale units.
  if (dastel::CodeUtils::wstrlen(text) == 0) return 0.0f;
  return layOut(setStringByUNICODE(text));
}

float _sFont::put(float x, float y, const unsigned short* text) {
  position.x = x;
  position.y = y;
  return put(text);
}

float _sFont::put(const char* text) { return layOut(storeBytes(text)); }

float _sFont::put(float x, float y, const char* text) {
  position.x = x;
  position.y = y;
  return put(text);
}

float _sFont::putFormat(const char* format, ...) {
  if (format == nullptr) return 0.0f;
  char text[kLocalBytes];
  va_list args;
  va_start(args, format);
  // Longer output is cut to 1023 bytes and still drawn; only a negative result, a formatting
  // error, draws nothing. The local buffer is enough, as put copies the text into the queue.
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0) return 0.0f;
  return put(text);
}

float _sFont::putFormat(float x, float y, const char* format, ...) {
  if (format == nullptr) return 0.0f;
  char text[kLocalBytes];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // On a null format or a formatting error the position is left unchanged too.
  if (n < 0) return 0.0f;
  return put(x, y, text);
}
