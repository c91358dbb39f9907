// CRC-32 with a table built once on first use.
#include "cabinet/Crc32.h"

namespace arcade {

namespace {

struct Table {
  uint32_t entry[256];
  Table() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entry[i] = c;
    }
  }
};

const Table& table() {
  static const Table t;
  return t;
}

}  // namespace

uint32_t crc32Step(uint32_t crc, const void* data, size_t length) {
  const Table& t = table();
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < length; ++i) crc = t.entry[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
  return crc;
}

uint32_t crc32(const void* data, size_t length) { return crc32Step(0xFFFFFFFFu, data, length) ^ 0xFFFFFFFFu; }

const uint32_t* crc32Table() { return table().entry; }

}  // namespace arcade
