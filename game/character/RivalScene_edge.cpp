// The edge-transparency file: the scene's four outline values, 24 bytes.
#include <cstdio>
#include <cstring>

#include "game/character/ByteCursor.h"
#include "game/character/RivalScene.h"
#include "game/util/FileUtil.h"

namespace {

// Reads and writes the four outline values behind an 8-byte header of magic and version. Both
// directions handle the values in the order minimum, maximum, scale, offset, so a change to one
// must be made in the other.
constexpr char kMagic[4] = {'E', 'T', 'M', 'F'};
constexpr size_t kHeaderBytes = 8;
constexpr size_t kValueBytes = 16;

void put32(uint8_t* out, uint32_t v) {
  // Lowest byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t bitsOf(float f) {
  uint32_t bits = 0;
  // Copying the bytes gives the float's bit pattern without a numeric conversion.
  std::memcpy(&bits, &f, 4);
  return bits;
}

}  // namespace

bool cRivalScene::deserializeEdgeTransparency(const char* path) {
  FILE* f = path != nullptr ? cFileUtil::fopen(path, "rb") : nullptr;
  if (f == nullptr) return false;
  uint8_t header[kHeaderBytes];
  if (std::fread(header, 1, kHeaderBytes, f) != kHeaderBytes || std::memcmp(header, kMagic, 4) != 0) {
    std::fclose(f);
    return false;
  }
  uint8_t values[kValueBytes];
  const bool whole = std::fread(values, 1, kValueBytes, f) == kValueBytes;
  std::fclose(f);
  // The setter runs only after all 16 bytes have arrived, so a short file leaves the scene's
  // values unchanged.
  if (!whole) return false;
  cByteCursor in(values, kValueBytes);
  float v[4];
  for (float& x : v) in.f32(x);
  setEdgeTransparencyModifier(v[0], v[1], v[2], v[3]);
  return true;
}

bool cRivalScene::serializeEdgeTransparency(const char* path) const {
  FILE* f = path != nullptr ? cFileUtil::fopen(path, "wb") : nullptr;
  if (f == nullptr) return false;
  uint8_t header[kHeaderBytes];
  std::memcpy(header, kMagic, 4);
  put32(header + 4, kEdgeTransparencyVersion);
  if (std::fwrite(header, 1, kHeaderBytes, f) != kHeaderBytes) {
    std::fclose(f);
    return false;
  }
  uint8_t values[kValueBytes];
  const float v[4] = {fMinimum, fMaximum, fScale, fOffset};
  for (int i = 0; i < 4; ++i) put32(values + 4 * i, bitsOf(v[i]));
  const bool written = std::fwrite(values, 1, kValueBytes, f) == kValueBytes;
  // Closing flushes buffered bytes and can itself fail, so its result counts towards success; it
  // runs even after a failed write.
  const bool closed = std::fclose(f) == 0;
  return written && closed;
}
