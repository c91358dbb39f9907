// Little-endian fields of the stored records (battery-backed memory, EEPROM): reads and writes
// at byte offsets, whatever the offset's alignment.
#pragma once

#include <cstdint>
#include <cstring>

namespace le {

inline uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline void put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// An IEEE single by its bits.
inline float getFloat(const uint8_t* p) {
  const uint32_t bits = get32(p);
  float f = 0.0f;
  std::memcpy(&f, &bits, 4);
  return f;
}
inline void putFloat(uint8_t* p, float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, 4);
  put32(p, bits);
}

}  // namespace le
