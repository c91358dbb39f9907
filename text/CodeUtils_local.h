// Private to the code-page conversions: the generated tables (CodeUtils_tables.cpp, written by
// tools/codepages/generate_tables.py) and their O(1) lookups.
#pragma once

#include <cstdint>

namespace dastel::codepage {

// UCS-2 of each single Shift-JIS byte: ASCII, half-width katakana 0xA1-0xDF; 0 for the
// bytes that are no character by themselves (lead bytes, 0x80, 0xA0, 0xFD-0xFF).
extern const uint16_t kSjisSingle[256];

// Lead bytes (0x81-0x9F, 0xE0-0xFC) give the index of their row in kSjisRows; every other
// byte gives kNotLead. Lead bytes without any code share row 0, which is all zero.
constexpr uint8_t kNotLead = 0xFF;
extern const uint8_t kSjisLeadRow[256];

// One row per lead byte: UCS-2 of the trail bytes 0x40-0xFF (0: no mapping).
constexpr int kSjisRowFirstTrail = 0x40;
constexpr int kSjisRowWidth = 192;
extern const uint16_t kSjisRows[][kSjisRowWidth];
extern const int kSjisRowCount;

inline bool isSjisTrail(unsigned b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// A sparse map of small keys to 16-bit values. Keys come in blocks of 64: a bit per key tells
// whether it is mapped, and a mapped key's value is values[base[block] + the number of mapped
// keys before it in its block]. That number is prefix[key / 8], the mapped keys in the
// block's earlier bytes of bits, plus the set bits below the key in its own byte. A value is
// never 0, so 0 means "not mapped".
struct SparseMap {
  const uint64_t* bits;
  const uint16_t* base;
  const uint8_t* prefix;
  const uint16_t* values;
  uint32_t keyCount;
};

// Set bits of each byte value.
inline constexpr struct BitCounts {
  uint8_t of[256];
  constexpr BitCounts() : of() {
    for (int i = 1; i < 256; ++i) of[i] = static_cast<uint8_t>(of[i >> 1] + (i & 1));
  }
} kBitCounts;

inline uint16_t lookup(const SparseMap& map, uint32_t key) {
  if (key >= map.keyCount) return 0;
  const uint64_t word = map.bits[key >> 6];
  const unsigned bit = key & 63;
  if ((word >> bit & 1) == 0) return 0;
  const unsigned below = static_cast<unsigned>(word >> (bit & 56)) & ((1u << (bit & 7)) - 1);
  return map.values[map.base[key >> 6] + map.prefix[key >> 3] + kBitCounts.of[below]];
}

// UCS-2 to Shift-JIS: a code below 0x100 is one byte, any other two (lead, trail).
extern const SparseMap kUcs2ToSjis;

// JIS X 0208 and JIS X 0212 codes are keyed (row - 1) * 94 + (cell - 1), row and cell 1..94
// (EUC-JP bytes less 0xA0).
constexpr uint32_t kJisKeyCount = 94 * 94;
// One bit per JIS X 0208 code that EUC-JP defines; its Shift-JIS code is arithmetic.
extern const uint64_t kJis0208Defined[(kJisKeyCount + 63) / 64];
// The JIS X 0212 codes that have a code page 932 form (IBM extension kanji, a few symbols).
extern const SparseMap kJis0212ToSjis;

inline bool isJis0208Defined(uint32_t key) {
  return key < kJisKeyCount && (kJis0208Defined[key >> 6] >> (key & 63) & 1) != 0;
}

// Row and cell (1..94) of a JIS X 0208 code to its Shift-JIS code.
inline uint16_t jisToSjis(unsigned row, unsigned cell) {
  const unsigned lead = (row + 1) / 2 + (row <= 62 ? 0x80 : 0xC0);
  const unsigned trail = (row & 1) != 0 ? cell + (cell <= 63 ? 0x3F : 0x40) : cell + 0x9E;
  return static_cast<uint16_t>(lead << 8 | trail);
}

}  // namespace dastel::codepage
