// cByteCursor: a reading position in a block of little-endian bytes from outside the program
// (the characters' edge files, replacement-texture tables and edge-transparency files). Every
// read checks the bytes that are left first: a read that does not fit takes nothing, leaves
// the position where it was and answers false, so a reader refuses a truncated or lying file
// at the first field that does not fit.
#pragma once

#include <cstddef>
#include <cstdint>

class cByteCursor {
public:
  cByteCursor(const void* data, size_t size) : pData(static_cast<const uint8_t*>(data)), nSize(data != nullptr ? size : 0) {}

  size_t remaining() const { return nSize - nAt; }
  size_t position() const { return nAt; }
  bool atEnd() const { return nAt == nSize; }

  bool u8(uint8_t& v) {
    if (remaining() < 1) return false;
    v = pData[nAt++];
    return true;
  }
  bool u16(uint16_t& v) {
    if (remaining() < 2) return false;
    v = static_cast<uint16_t>(pData[nAt] | pData[nAt + 1] << 8);
    nAt += 2;
    return true;
  }
  bool u32(uint32_t& v) {
    if (remaining() < 4) return false;
    v = static_cast<uint32_t>(pData[nAt]) | static_cast<uint32_t>(pData[nAt + 1]) << 8 |
        static_cast<uint32_t>(pData[nAt + 2]) << 16 | static_cast<uint32_t>(pData[nAt + 3]) << 24;
    nAt += 4;
    return true;
  }
  bool f32(float& v);
  // The next count x size bytes in place (count and size as the file gave them; the product
  // is taken in 64 bits), or false when fewer are left.
  bool bytes(uint64_t count, uint64_t size, const uint8_t*& out) {
    const uint64_t n = count * size;
    if ((size != 0 && n / size != count) || n > remaining()) return false;
    out = pData + nAt;
    nAt += static_cast<size_t>(n);
    return true;
  }
  // Whether count records of at least minSize bytes each could still follow: the test of a
  // count before anything is allocated for it.
  bool mayHold(uint64_t count, uint64_t minSize) const { return minSize == 0 || count <= remaining() / minSize; }

private:
  const uint8_t* pData;
  size_t nSize;
  size_t nAt = 0;
};

inline bool cByteCursor::f32(float& v) {
  uint32_t bits = 0;
  if (!u32(bits)) return false;
  static_assert(sizeof(float) == 4);
  __builtin_memcpy(&v, &bits, 4);
  return true;
}
