// Fuzzes the DDS header reader with any bytes: an accepted image's levels must lie inside the
// bytes given (embedded layout) and follow one another from byte 128 to `end` (separate
// layout), with counts, sizes and units that the uploads can use. Every level of an accepted
// embedded image is read through, so that a level outside the input is seen by the sanitizer.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/scene/zirn_dds.h"

namespace dds = zirn::dds;

namespace {

void checkEmbedded(const uint8_t* bytes, size_t size, const dds::Options& options) {
  dds::Layout layout;
  if (!dds::parse(bytes, size, dds::Mode::kEmbedded, options, &layout)) return;
  if (layout.levelsPerFace > dds::kMaxLevels || layout.uploadedPerFace > layout.levelsPerFace) std::abort();
  if (layout.maxLevel != static_cast<int32_t>(layout.uploadedPerFace) - 1) std::abort();
  if (layout.kind == dds::Kind::kCompressed && layout.blockBytes != 8 && layout.blockBytes != 16) std::abort();
  if (layout.kind != dds::Kind::kCompressed && layout.texelBytes == 0) std::abort();
  unsigned sum = 0;
  for (uint32_t face = 0; face < layout.faces; ++face) {
    for (uint32_t i = 0; i < layout.levelsPerFace; ++i) {
      const dds::Level& level = layout.level(face, i);
      if (level.offset < dds::kHeaderSize || level.offset + level.size > size || level.size == 0) std::abort();
      if (level.upload && (level.width == 0 || level.height == 0)) std::abort();
      sum += bytes[level.offset] + bytes[level.offset + level.size - 1];
    }
  }
  if (layout.end > size) std::abort();
  if (sum == 0xFFFFFFFFu) std::abort();  // keeps the reads
}

void checkSeparate(const uint8_t* bytes, size_t size) {
  dds::Layout layout;
  if (!dds::parse(bytes, size, dds::Mode::kSeparate, dds::Options{}, &layout)) return;
  if (layout.sizeUnit == 0 || layout.levelCount == 0 || layout.levelCount > dds::kMaxLevels) std::abort();
  uint64_t at = dds::kHeaderSize;
  for (uint32_t face = 0; face < layout.faces; ++face) {
    for (uint32_t i = 0; i < layout.levelsPerFace; ++i) {
      const dds::Level& level = layout.level(face, i);
      if (level.offset != at || level.size == 0 || level.width == 0 || level.height == 0) std::abort();
      at += level.size;
    }
  }
  if (at != layout.end) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact copy, so that a read one byte past the input is seen.
  const std::vector<uint8_t> image(data, data + size);
  checkEmbedded(image.data(), image.size(), dds::Options{true, true});
  checkEmbedded(image.data(), image.size(), dds::Options{false, false});
  checkSeparate(image.data(), image.size());
  return 0;
}
