// What the TrueType font object and its glyph store share: a bounded big-endian view of a
// table's bytes and the reading of a table out of the source. Every multi-byte field of a
// TrueType file is big-endian; the view is the only place that assembles them, and every read
// through it is preceded by a has() test of the caller.
#pragma once

#include <cstdint>

struct tagCfAccessor;

namespace fontscaler_tt {

struct Bytes {
  const uint8_t* data = nullptr;
  uint32_t size = 0;

  // True when n bytes from offset lie inside the view (no wrap-around).
  bool has(uint32_t offset, uint32_t n) const { return offset <= size && n <= size - offset; }
  uint8_t u8(uint32_t offset) const { return data[offset]; }
  uint16_t u16(uint32_t offset) const { return static_cast<uint16_t>(data[offset] << 8 | data[offset + 1]); }
  int16_t s16(uint32_t offset) const { return static_cast<int16_t>(u16(offset)); }
  uint32_t u32(uint32_t offset) const {
    return static_cast<uint32_t>(data[offset]) << 24 | static_cast<uint32_t>(data[offset + 1]) << 16 |
           static_cast<uint32_t>(data[offset + 2]) << 8 | data[offset + 3];
  }
};

// Reads length bytes at offset of the (open) accessor into a new PIAlloc block; 0 and the
// block, -108 when no block can be had, or the seek's or read's error. A table of length 0
// gives no block and 0.
int32_t readBlock(tagCfAccessor* ac, uint32_t offset, uint32_t length, uint8_t** block);

}  // namespace fontscaler_tt
