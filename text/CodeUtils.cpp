// dastel::CodeUtils: string lengths and the code-page conversions over the generated tables of
// CodeUtils_tables.cpp. The decoders look at one byte at a time and never past a terminator,
// so a text cut anywhere is safe to convert.
#include "text/CodeUtils.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/CodeUtils_local.h"

namespace dastel {

namespace {

using namespace codepage;

const unsigned char kEmptyBytes[1] = {0};
const unsigned short kEmptyUnits[1] = {0};

inline const unsigned char* bytesOf(const char* text) {
  return text != nullptr ? reinterpret_cast<const unsigned char*>(text) : kEmptyBytes;
}

// Shift-JIS to UCS-2 with at most limit units before the terminator. kStore false only
// counts. Returns the units, or -1 when a character was left over at the limit.
template <bool kStore>
int sjisToUcs2(unsigned short* out, const unsigned char* p, int limit) {
  int n = 0;
  for (;;) {
    const unsigned b = p[0];
    unsigned short unit;
    if (b < 0x80) {
      if (b == 0) break;
      unit = static_cast<unsigned short>(b);
      p += 1;
    } else {
      const unsigned row = kSjisLeadRow[b];
      if (row == kNotLead) {
        // Half-width katakana, or a byte that is no character (0x80, 0xA0, 0xFD-0xFF): 0.
        unit = kSjisSingle[b];
        p += 1;
      } else {
        const unsigned trail = p[1];
        // A lead byte right before the terminator is dropped: the text ends there.
        if (trail == 0) break;
        if (isSjisTrail(trail)) {
          unit = kSjisRows[row][trail - kSjisRowFirstTrail];
          p += 2;
        } else {
          // A lead byte without a valid trail gives one 0; the next byte is read afresh.
          unit = 0;
          p += 1;
        }
      }
    }
    if (n == limit) {
      if constexpr (kStore) out[n] = 0;
      return -1;
    }
    if constexpr (kStore) out[n] = unit;
    ++n;
  }
  if constexpr (kStore) out[n] = 0;
  return n;
}

// How a UTF-8 lead byte goes on: the number of continuation bytes and the range allowed for
// the first one (the later ones are always 0x80-0xBF). The narrow first ranges after 0xE0,
// 0xED, 0xF0 and 0xF4 shut out overlong forms, surrogates and code points above U+10FFFF.
// Bytes with no continuation count here are ASCII or malformed on their own.
struct Utf8Lead {
  uint8_t continuations;
  uint8_t low;
  uint8_t high;
};

constexpr Utf8Lead utf8Lead(unsigned b) {
  if (b >= 0xC2 && b <= 0xDF) return {1, 0x80, 0xBF};
  if (b == 0xE0) return {2, 0xA0, 0xBF};
  if (b == 0xED) return {2, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {2, 0x80, 0xBF};
  if (b == 0xF0) return {3, 0x90, 0xBF};
  if (b == 0xF4) return {3, 0x80, 0x8F};
  if (b >= 0xF1 && b <= 0xF3) return {3, 0x80, 0xBF};
  return {0, 0, 0};
}

template <bool kStore>
int utf8ToUcs2(unsigned short* out, const unsigned char* p, const unsigned char* end, int maxUnits) {
  int n = 0;
  // Once the output is full nothing more can come out, not even a terminator, so the result
  // is the same whatever follows.
  while (p < end && n < maxUnits) {
    const unsigned b = p[0];
    if (b < 0x80) {
      if constexpr (kStore) out[n] = static_cast<unsigned short>(b);
      ++n;
      if (b == 0) break;
      p += 1;
      continue;
    }
    // The common well-formed two- and three-byte forms first; the rest (and every error)
    // goes the careful way below. A byte is read only when the one before it continued the
    // sequence, so nothing past a terminator is touched.
    const std::ptrdiff_t left = end - p;
    if ((b & 0xF0) == 0xE0 && left >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
      const unsigned u = (b & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
      if (u >= 0x800 && (u < 0xD800 || u > 0xDFFF)) {
        if constexpr (kStore) out[n] = static_cast<unsigned short>(u);
        ++n;
        p += 3;
        continue;
      }
    } else if (b >= 0xC2 && b <= 0xDF && left >= 2 && (p[1] & 0xC0) == 0x80) {
      if constexpr (kStore) out[n] = static_cast<unsigned short>((b & 0x1F) << 6 | (p[1] & 0x3Fu));
      ++n;
      p += 2;
      continue;
    }

    unsigned short unit = 0;
    int used = 1;
    const Utf8Lead lead = utf8Lead(b);
    // No continuation count: a continuation byte without a lead, 0xC0/0xC1 (only overlong
    // forms) or 0xF5-0xFF. Each gives one 0.
    if (lead.continuations != 0) {
      unsigned value = b & (0x3Fu >> lead.continuations);
      used = 0;
      bool dropped = false;
      for (int i = 1; i <= lead.continuations; ++i) {
        if (i >= left) return n * 2;  // cut by the end of the source: dropped
        const unsigned c = p[i];
        if (c == 0) {
          // Cut by the terminator: dropped; the terminator comes next.
          p += i;
          dropped = true;
          break;
        }
        const unsigned low = i == 1 ? lead.low : 0x80;
        const unsigned high = i == 1 ? lead.high : 0xBF;
        if (c < low || c > high) {
          used = i;  // the valid start so far gives one 0
          break;
        }
        value = value << 6 | (c & 0x3F);
      }
      if (dropped) continue;
      if (used == 0) {
        used = lead.continuations + 1;
        // Four-byte sequences hold characters beyond UCS-2: one 0 unit.
        if (lead.continuations < 3) unit = static_cast<unsigned short>(value);
      }
    }
    if constexpr (kStore) out[n] = unit;
    ++n;
    p += used;
  }
  return n * 2;
}

// Appends a Shift-JIS code (below 0x100 one byte, else two, lead first) at out[n] where at
// most limit bytes may stand before the terminator. kStore false only counts. The new count,
// or -1 when the code does not fit: the output then ends with a terminator at n.
template <bool kStore>
int putSjis(char* out, int n, unsigned code, int limit) {
  const int count = code >= 0x100 ? 2 : 1;
  if (count > limit - n) {
    if constexpr (kStore) out[n] = 0;
    return -1;
  }
  if constexpr (kStore) {
    if (count == 2) {
      out[n] = static_cast<char>(code >> 8);
      out[n + 1] = static_cast<char>(code & 0xFF);
    } else {
      out[n] = static_cast<char>(code);
    }
  }
  return n + count;
}

// EUC-JP to Shift-JIS with at most limit bytes before the terminator. kStore false only
// counts.
template <bool kStore>
int eucToSjis(char* out, const unsigned char* p, int limit) {
  int n = 0;
  for (;;) {
    const unsigned b = p[0];
    if (b == 0) break;
    unsigned code;  // the Shift-JIS code: below 0x100 one byte (0 when unmapped), else two
    if (b < 0x80) {
      code = b;
      p += 1;
    } else if (b >= 0xA1 && b <= 0xFE) {
      // JIS X 0208: lead and trail 0xA1-0xFE.
      const unsigned trail = p[1];
      if (trail == 0) break;  // cut by the terminator: dropped
      if (trail >= 0xA1 && trail <= 0xFE) {
        const unsigned row = b - 0xA0;
        const unsigned cell = trail - 0xA0;
        code = isJis0208Defined((row - 1) * 94 + (cell - 1)) ? jisToSjis(row, cell) : 0;
        p += 2;
      } else {
        code = 0;
        p += 1;
      }
    } else if (b == 0x8E) {
      // Half-width katakana: 0x8E and the one-byte Shift-JIS code 0xA1-0xDF.
      const unsigned kana = p[1];
      if (kana == 0) break;
      if (kana >= 0xA1 && kana <= 0xDF) {
        code = kana;
        p += 2;
      } else {
        code = 0;
        p += 1;
      }
    } else if (b == 0x8F) {
      // JIS X 0212: 0x8F and two bytes 0xA1-0xFE; only some have a Shift-JIS code.
      const unsigned first = p[1];
      if (first == 0) break;
      if (first < 0xA1 || first > 0xFE) {
        code = 0;
        p += 1;
      } else {
        const unsigned second = p[2];
        if (second == 0) break;
        if (second < 0xA1 || second > 0xFE) {
          code = 0;
          p += 2;
        } else {
          code = lookup(kJis0212ToSjis, (first - 0xA1) * 94 + (second - 0xA1));
          p += 3;
        }
      }
    } else {
      // 0x80-0x8D, 0x90-0xA0 and 0xFF start nothing.
      code = 0;
      p += 1;
    }
    n = putSjis<kStore>(out, n, code, limit);
    if (n < 0) return -1;
  }
  if constexpr (kStore) out[n] = 0;
  return n;
}

// UCS-2 to Shift-JIS into capacity bytes (capacity >= 1). kStore false only counts.
template <bool kStore>
int ucs2ToSjis(char* out, const unsigned short* p, int capacity) {
  // No character may bring the output to capacity bytes: the terminator needs one.
  const int limit = capacity - 1;
  int n = 0;
  for (;;) {
    const unsigned unit = *p++;
    if (unit == 0) break;
    const unsigned code = unit < 0x80 ? unit : lookup(kUcs2ToSjis, unit);
    n = putSjis<kStore>(out, n, code, limit);
    if (n < 0) return -1;
  }
  if constexpr (kStore) out[n] = 0;
  return n;
}

}  // namespace

int CodeUtils::strlen(const char* text) {
  if (text == nullptr) return 0;
  const std::size_t n = std::strlen(text);
  return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

int CodeUtils::wstrlen(const unsigned short* text) {
  if (text == nullptr) return 0;
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

unsigned short* CodeUtils::wstrcpy(unsigned short* destination, const unsigned short* source) {
  if (destination == nullptr) return nullptr;
  if (source == nullptr) source = kEmptyUnits;
  std::size_t i = 0;
  while ((destination[i] = source[i]) != 0) ++i;
  return destination;
}

unsigned short CodeUtils::convertCharSJIStoUCS2(unsigned short code) {
  if (code < 0x100) return kSjisSingle[code];
  const unsigned row = kSjisLeadRow[code >> 8];
  const unsigned trail = code & 0xFFu;
  if (row == kNotLead || !isSjisTrail(trail)) return 0;
  return kSjisRows[row][trail - kSjisRowFirstTrail];
}

// Without a destination nothing limits the count: the whole text's size comes back.
constexpr int kUnlimited = INT_MAX;

int CodeUtils::convertStrSJIStoUCS2(unsigned short* out, const char* text, int size) {
  if (out == nullptr) return sjisToUcs2<false>(nullptr, bytesOf(text), kUnlimited);
  if (size <= 0) return -1;  // not even the terminator fits
  return sjisToUcs2<true>(out, bytesOf(text), size - 1);
}

int CodeUtils::decodeStrUTF8toUCS2(unsigned short* out, const char* text, int length, unsigned int outBytes) {
  if (text == nullptr || length <= 0) return 0;
  // The result counts bytes in an int: at most INT_MAX / 2 units.
  constexpr unsigned kMostUnits = INT_MAX / 2;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  if (out == nullptr) return utf8ToUcs2<false>(nullptr, p, p + length, kMostUnits);
  const unsigned maxUnits = outBytes / 2 < kMostUnits ? outBytes / 2 : kMostUnits;
  return utf8ToUcs2<true>(out, p, p + length, static_cast<int>(maxUnits));
}

int CodeUtils::convertStrEUCtoSJIS(char* out, const char* text, int size) {
  if (out == nullptr) return eucToSjis<false>(nullptr, bytesOf(text), kUnlimited);
  if (size <= 0) return -1;  // not even the terminator fits
  return eucToSjis<true>(out, bytesOf(text), size - 1);
}

int CodeUtils::convertStrUCS2toSJIS(char* out, const unsigned short* text, int capacity) {
  const unsigned short* source = text != nullptr ? text : kEmptyUnits;
  if (out == nullptr) return ucs2ToSjis<false>(nullptr, source, kUnlimited);
  if (capacity <= 0) return -1;  // not even the terminator fits
  return ucs2ToSjis<true>(out, source, capacity);
}

}  // namespace dastel
