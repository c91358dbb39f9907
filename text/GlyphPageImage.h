// dastel::GlyphPageImage: the form in which a bitmap font database embeds its glyph pages (the
// bytes of its first texture resource). This unit is the one place that knows the layout, so
// that it can follow the scene-database image the drawing side reads.
//
// The layout, all numbers 32-bit little-endian:
//   0   4   magic "DGP1"
//   4   4   page count
//   8   ... per page: width, height, then width * height bytes of 8-bit coverage (0 empty,
//           255 fully covered), rows from the top
#pragma once

#include <cstdint>
#include <vector>

namespace dastel {

class GlyphPageImage {
public:
  static constexpr uint32_t kMaxPageSide = 16384;

  struct Page {
    uint32_t width = 0;
    uint32_t height = 0;
    const uint8_t* pixels = nullptr;  // width * height bytes, rows from the top
  };

  // The image of count pages; false (out untouched) for a page without pixels or sides of 0
  // or above kMaxPageSide.
  static bool encode(const Page* pages, uint32_t count, std::vector<uint8_t>* out);

  // The number of pages of a sound image; false for a damaged one (wrong magic, a page side
  // of 0 or above kMaxPageSide, pages reaching past the end, bytes after the last page).
  static bool inspect(const void* image, uint32_t size, uint32_t* count);
  // Page index of a sound image, its pixels pointing into the image; false when the image is
  // damaged or has no such page.
  static bool page(const void* image, uint32_t size, uint32_t index, Page* out);
};

}  // namespace dastel
