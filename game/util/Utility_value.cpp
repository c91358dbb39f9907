// Float tests, the matrix copy, the outline-font text helpers (with the glyph check of a text)
// and the card's id scrambling.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/font/fit/zirn_fit_font.h"
#include "engine/math/zirn_math.h"
#include "game/util/Utility.h"
#include "text/CodeUtils.h"

bool FloatValueIsEPSILON(float x) { return std::fabs(x) < _sMath::EPSILON; }

bool FloatValueIsEPSILON2(float x) { return std::fabs(x) < _sMath::EPSILON * _sMath::EPSILON * _sMath::EPSILON; }

bool FloatValueIsNaN(float) { return false; }
bool Matrix34ValueIsNan(const _sSerial::_sMatrix34&) { return false; }
bool Matrix44ValueIsNan(const _sSerial::_sMatrix44&) { return false; }
bool Vector3dValueIsNan(const _sSerial::_sVector3d&) { return false; }
bool Vector2dValueIsNan(const _sSerial::_sVector2d&) { return false; }

_sSerial::_sMatrix34* CopyMatrix44ToMatrix34(_sSerial::_sMatrix34* dst, const _sSerial::_sMatrix44* src) {
  if (dst == nullptr || src == nullptr) return dst;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) dst->m[row][column] = src->m[row][column];
  }
  return dst;
}

bool checkStringLength(const char*, int32_t) { return true; }
bool checkStringLength2(const char*, const char*, int32_t) { return true; }
bool checkStringLength(const unsigned char*, int32_t) { return true; }

bool makeScrollStringForFiT(_sFiTFont*, const char* text, char* destination, int, int32_t a, int32_t b, int32_t c,
                            int32_t d, int32_t e) {
  if (destination == nullptr) return false;
  // 64-bit arithmetic: -c and d + b + ... cannot overflow. A text and a window both of width 0
  // have no scroll period and stand still.
  int64_t x = d;
  const int64_t period = int64_t{a} + int64_t{b};
  if (a >= b && period > 0) x = int64_t{d} + b + (-int64_t{c}) % period;
  std::sprintf(destination, "$t[%ld:%ld]%s$c[FFFFFF00]$$$u[3000]$c", static_cast<long>(x), static_cast<long>(e),
               text != nullptr ? text : "");
  return true;
}

bool checkFitEnableToWrite(const char* text) {
  _sFiTFont::_nEncodingID = _sFontDef::kENCODING_SJIS;
  if (text == nullptr || *text == '\0') return false;
  _sFiTFont font(0);
  font.cacheByString(text, static_cast<uint32_t>(std::strlen(text)));
  // Room for every character of a text the check accepts: a longer one is cut by the
  // conversion (-1) and refused, never written past the buffer.
  static constexpr int kUnits = kFitCheckMaxCharacters + 1;
  unsigned short units[kUnits];
  const int count = dastel::CodeUtils::convertStrSJIStoUCS2(units, text, kUnits);
  if (count <= 0) return false;
  _sFiTFont::GlyphInfo info;
  for (int i = 0; i < count; ++i) {
    if (!font.getGlyphInfoByUCS2(units[i], info)) return false;
  }
  return true;
}

bool getFitStringSize(_sFiTFont* font, const char* text, int32_t* width, int32_t* height, bool utf8, bool slot4) {
  _sFiTFont::_nEncodingID = utf8 ? _sFontDef::kENCODING_UTF8 : _sFontDef::kENCODING_SJIS;
  if (font == nullptr || text == nullptr) return false;
  const int bytes = dastel::CodeUtils::strlen(text);
  font->cacheByString(text, static_cast<uint32_t>(bytes));
  // One unit more than the longest text measured, and one for the terminator the bounding box
  // reads up to: a longer text fills the buffer and is refused, never cut and measured.
  static constexpr int kUnits = kFitCheckMaxCharacters + 2;
  unsigned short units[kUnits];
  int count = 0;
  if (utf8) {
    count = dastel::CodeUtils::decodeStrUTF8toUCS2(units, text, bytes, (kUnits - 1) * 2) / 2;
  } else {
    count = dastel::CodeUtils::convertStrSJIStoUCS2(units, text, kUnits);
  }
  if (count <= 0 || count > kFitCheckMaxCharacters) return false;
  units[count] = 0;
  if (utf8 && slot4) font->usSlot = 4;
  _sFiTFont::GlyphInfo info;
  for (int i = 0; i < count; ++i) {
    if (!font->getGlyphInfoByUCS2(units[i], info)) return false;
  }
  int32_t w = 0, h = 0, top = 0, left = 0;
  if (!font->getBoundingInfoByWideString(units, w, h, top, left)) return false;
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return true;
}

namespace {

// Where each of the eleven 2-bit groups of the id goes, and the weight of its value in the
// check sum (the weights add up to 160, so the sum of values 0 to 3 stays below 512).
constexpr int kGroupPlace[11] = {7, 2, 9, 0, 5, 10, 3, 8, 1, 6, 4};
constexpr unsigned kGroupWeight[11] = {3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 2};

}  // namespace

int shuffle7(int value) {
  if (value > 0x7FFFFF) return -1;
  const uint32_t id = static_cast<uint32_t>(value);
  uint32_t result = id & (1u << 22);
  uint32_t sum = 0;
  for (int group = 0; group < 11; ++group) {
    const uint32_t bits = (id >> (group * 2)) & 3u;
    result |= (~bits & 3u) << (kGroupPlace[group] * 2);
    sum += bits * kGroupWeight[group];
  }
  result |= sum << 23;
  return static_cast<int>(result);
}
