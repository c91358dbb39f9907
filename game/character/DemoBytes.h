// Little-endian field reads of the cut-scene files (packs, tracks, captions, scripts, line
// files). The readers check every offset, count and size against the image first; these only
// assemble the bytes of a field already known to lie inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace demo_bytes {

inline uint32_t u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline int32_t i32(const uint8_t* p) { return static_cast<int32_t>(u32(p)); }
inline int16_t i16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8)); }
inline float f32(const uint8_t* p) {
  const uint32_t bits = u32(p);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
// Whether [offset, offset + length) lies inside an image of size bytes (all in 64 bits).
inline bool fits(uint64_t offset, uint64_t length, uint64_t size) { return offset <= size && length <= size - offset; }
// count records of size bytes from offset inside the image; the product is checked for wrap.
inline bool fitsArray(uint64_t offset, uint64_t count, uint64_t size, uint64_t image) {
  if (size != 0 && count > UINT64_MAX / size) return false;
  return fits(offset, count * size, image);
}
// A NUL-terminated name in a fixed field of width bytes copied into out (at most outSize - 1
// characters); a field without its NUL is cut at the field's end.
inline void name(const uint8_t* field, size_t width, char* out, size_t outSize) {
  if (outSize == 0) return;
  size_t n = 0;
  while (n < width && n + 1 < outSize && field[n] != 0) {
    out[n] = static_cast<char>(field[n]);
    ++n;
  }
  out[n] = '\0';
}
// Whether the fixed field holds its NUL.
inline bool terminated(const uint8_t* field, size_t width) { return std::memchr(field, 0, width) != nullptr; }

}  // namespace demo_bytes
