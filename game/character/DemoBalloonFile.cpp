// The balloon file: every count, array and offset checked against the file before a field is
// read; the records decoded into copies.
#include <cstring>

#include "game/character/DemoBalloon.h"
#include "game/character/DemoBytes.h"

namespace DEMO {

using demo_bytes::f32;
using demo_bytes::fits;
using demo_bytes::fitsArray;
using demo_bytes::i16;
using demo_bytes::i32;
using demo_bytes::u32;

// Decodes a balloon file held in memory into a HEADER whose vectors own copies of what was read.
// HEADER::parse() places its tables from the three counts at the front, then hands each balloon
// offset to parseBalloon(), which checks the record and its trailing arrays before filling a
// BALLOON. Both fill a local and move it out at the end, so a failed read hands over nothing
// half-filled. replaceBalloon() swaps one fixed record in the kept image and decodes it again.
bool parseBalloon(const uint8_t* image, size_t size, uint64_t offset, BALLOON& out) {
  if (image == nullptr || !fits(offset, BALLOON::kSize, size)) return false;
  const uint8_t* p = image + offset;
  const int32_t n = i32(p + 8);
  const int32_t v = i32(p + 160);
  // The signed counts are tested before they are widened; -1 cast to uint64_t would become an
  // enormous count.
  if (n < 0 || v < 0) return false;
  const uint64_t chars = offset + BALLOON::kSize;
  if (!fitsArray(chars, static_cast<uint64_t>(n), CHAR::kSize, size)) return false;
  // The vibrations follow the last character directly, so their position is known only once n has
  // passed its check.
  const uint64_t vibrations = chars + static_cast<uint64_t>(n) * CHAR::kSize;
  if (!fitsArray(vibrations, static_cast<uint64_t>(v), VIBRATION::kSize, size)) return false;
  BALLOON b;
  b.slStartFrame = i32(p);
  b.slEndFrame = i32(p + 4);
  demo_bytes::name(p + 12, BALLOON::kNameSize, b.szTexture, sizeof b.szTexture);
  b.fX = f32(p + 76);
  b.fY = f32(p + 80);
  b.fTextX = f32(p + 84);
  b.fTextY = f32(p + 88);
  b.slStartAnimation = i32(p + 164);
  b.ulFlags = u32(p + 168);
  b.chars.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t* c = image + chars + static_cast<uint64_t>(i) * CHAR::kSize;
    b.chars[static_cast<size_t>(i)] = CHAR{i32(c), static_cast<uint16_t>(i16(c + 4)), i16(c + 6)};
  }
  b.vibrations.resize(static_cast<size_t>(v));
  for (int32_t i = 0; i < v; ++i) {
    const uint8_t* r = image + vibrations + static_cast<uint64_t>(i) * VIBRATION::kSize;
    b.vibrations[static_cast<size_t>(i)] = VIBRATION{i32(r), i32(r + 4)};
  }
  out = std::move(b);
  return true;
}

void HEADER::clear() {
  image.clear();
  offsets.clear();
  balloons.clear();
  screenShakes.clear();
  fades.clear();
}

// Clears before it checks, so a false return leaves an empty header. For the same reason data must
// not point into this header's own image.
bool HEADER::parse(const uint8_t* data, size_t size) {
  clear();
  if (data == nullptr || size < 12) return false;
  const uint64_t S = u32(data), D = u32(data + 4), B = u32(data + 8);
  if (!fitsArray(12, B, 4, size)) return false;
  // With B = 3 the offsets fill bytes 12 to 23 and the shakes start at 24. Each table's start is
  // worked out only after the table before it is known to fit.
  const uint64_t shakes = 12 + 4 * B;
  if (!fitsArray(shakes, S, VIBRATION::kSize, size)) return false;
  const uint64_t fadeAt = shakes + S * VIBRATION::kSize;
  if (!fitsArray(fadeAt, D, FADE::kSize, size)) return false;
  HEADER h;
  h.offsets.resize(B);
  h.balloons.resize(B);
  for (uint64_t i = 0; i < B; ++i) {
    h.offsets[i] = u32(data + 12 + 4 * i);
    if (!parseBalloon(data, size, h.offsets[i], h.balloons[i])) return false;
  }
  h.screenShakes.resize(S);
  for (uint64_t i = 0; i < S; ++i) {
    const uint8_t* r = data + shakes + i * VIBRATION::kSize;
    h.screenShakes[i] = VIBRATION{i32(r), i32(r + 4)};
  }
  h.fades.resize(D);
  for (uint64_t i = 0; i < D; ++i) {
    const uint8_t* r = data + fadeAt + i * FADE::kSize;
    h.fades[i] = FADE{i32(r), i32(r + 4), u32(r + 8)};
  }
  h.image.assign(data, data + size);
  *this = std::move(h);
  return true;
}

// Only the fixed part is replaced; characters and vibrations are read again from the bytes already
// behind it, under the new record's counts.
bool HEADER::replaceBalloon(uint32_t index, const uint8_t* record) {
  if (record == nullptr || index >= offsets.size()) return false;
  const uint32_t at = offsets[index];
  // The change is made on a copy, so a record whose counts run past the image leaves both image
  // and balloons as they were.
  std::vector<uint8_t> next = image;
  std::memcpy(next.data() + at, record, BALLOON::kSize);
  BALLOON b;
  if (!parseBalloon(next.data(), next.size(), at, b)) return false;
  image = std::move(next);
  balloons[index] = std::move(b);
  return true;
}

const BALLOON* getBalloon(const HEADER* header, long i) {
  if (header == nullptr) return nullptr;
  // A negative i turns into a very large unsigned value and fails the one range test below.
  const unsigned long index = static_cast<unsigned long>(i);
  return index < header->balloons.size() ? &header->balloons[index] : nullptr;
}

}  // namespace DEMO
