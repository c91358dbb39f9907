// The code-page bridge and the scaler's small internal converter. The internal converter is a
// stand-in: the text library's converters (dastel::CodeUtils) replace it once the program
// installs them with PISetCodePageBridge. It maps ASCII, the half-width katakana
// (0xA1-0xDF <-> U+FF61-U+FF9F) and the ideographic space (0x8140 <-> U+3000); every other
// double-byte Shift-JIS character reads as U+FFFD, and every other UCS-2 character has no code.
#include "fontscaler/fgCodePage.h"

#include "fontscaler/PI.h"

namespace {

constexpr uint16_t kReplacement = 0xFFFD;

bool isLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

int32_t internalSjisToUcs2(uint16_t* dst, const char* src, int32_t capacity) {
  if (capacity <= 0) return -1;
  const auto* s = reinterpret_cast<const uint8_t*>(src);
  int32_t n = 0;
  while (*s != 0) {
    uint16_t ch;
    if (*s < 0x80) {
      ch = *s++;
    } else if (*s >= 0xA1 && *s <= 0xDF) {
      ch = static_cast<uint16_t>(0xFF61 + (*s++ - 0xA1));
    } else if (isLeadByte(*s) && s[1] != 0) {
      ch = (s[0] == 0x81 && s[1] == 0x40) ? 0x3000 : kReplacement;
      s += 2;
    } else {
      // A stray byte, or a lead byte cut off by the terminator.
      ch = kReplacement;
      ++s;
    }
    if (n >= capacity - 1) return -1;
    dst[n++] = ch;
  }
  dst[n] = 0;
  return n;
}

// The Shift-JIS bytes of one character: 1 or 2, or 1 with a 0 byte when it has no code.
int32_t encode(uint16_t ch, uint8_t out[2]) {
  if (ch < 0x80) {
    out[0] = static_cast<uint8_t>(ch);
    return 1;
  }
  if (ch >= 0xFF61 && ch <= 0xFF9F) {
    out[0] = static_cast<uint8_t>(0xA1 + (ch - 0xFF61));
    return 1;
  }
  if (ch == 0x3000) {
    out[0] = 0x81;
    out[1] = 0x40;
    return 2;
  }
  out[0] = 0;
  return 1;
}

int32_t internalUcs2ToSjis(char* dst, const uint16_t* src, int32_t capacity) {
  int32_t n = 0;
  for (; *src != 0; ++src) {
    uint8_t bytes[2];
    const int32_t k = encode(*src, bytes);
    if (dst == nullptr) {
      n += k;
      continue;
    }
    if (n + k >= capacity) return -1;
    for (int32_t i = 0; i < k; ++i) dst[n++] = static_cast<char>(bytes[i]);
  }
  if (dst != nullptr) {
    if (n >= capacity) return -1;
    dst[n] = 0;
  }
  return n;
}

const tagSfCodePageBridge kInternal = {internalSjisToUcs2, internalUcs2ToSjis};
const tagSfCodePageBridge* g_bridge = &kInternal;

}  // namespace

const tagSfCodePageBridge* PISetCodePageBridge(const tagSfCodePageBridge* bridge) {
  const tagSfCodePageBridge* previous = g_bridge;
  g_bridge = bridge != nullptr ? bridge : &kInternal;
  return previous;
}

int32_t ConvertStrSJIStoUCS2(uint16_t* dst, const char* src, int32_t capacity) {
  return g_bridge->sjisToUcs2(dst, src, capacity);
}

int32_t ConvertStrUCS2toSJIS(char* dst, const uint16_t* src, int32_t capacity) {
  return g_bridge->ucs2ToSjis(dst, src, capacity);
}

int32_t PISJISToUnicode(const char* src, int32_t, int32_t, uint16_t* dst, int32_t dstCapacity, int32_t* count) {
  const int32_t n = ConvertStrSJIStoUCS2(dst, src, dstCapacity);
  if (n < 0) return kFsRefused;
  *count = n;
  return kFsOk;
}

int32_t PIUnicodeToSJIS(const uint16_t* src, int32_t, int32_t, char* dst, int32_t dstCapacity, int32_t* count) {
  const int32_t n = ConvertStrUCS2toSJIS(dst, src, dstCapacity);
  if (n < 0) return kFsRefused;
  *count = n;
  return kFsOk;
}
