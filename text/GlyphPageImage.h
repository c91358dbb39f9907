// dastel::GlyphPageImage: the form in which a bitmap font database embeds its glyph pages (the
// bytes of its first texture resource). The writer and the reader reach that form only through
// the installed Format, so that the layer that draws the pages can make them the images its
// own loader takes (the engine's scene databases hold glyph pages as textures, page n as
// texture n): it installs its Format once, before fonts are written or read, and every
// database from then on carries and is checked against that form. Until then the built-in
// form below serves, which this unit alone knows.
//
// The built-in layout, all numbers 32-bit little-endian:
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

  // A form of the page image: what the font database's writer and reader call.
  struct Format {
    // The image of count pages (all of one size) into out, under a name that forms which
    // carry one keep (null: none); false, out untouched, when the pages cannot be stored in
    // this form.
    bool (*encode)(const Page* pages, uint32_t count, const char* name, std::vector<uint8_t>* out);
    // The number of pages of a sound image and their one size; false for a damaged image or
    // pages of different sizes. In one pass over the image: a database names its page count,
    // and damaged input must not cost a walk per page.
    bool (*measure)(const void* image, uint32_t size, uint32_t* count, uint32_t* width, uint32_t* height);
  };

  // The built-in form (the layout above).
  static const Format kBuiltIn;
  // Installs the form of every later write and read; null brings back the built-in one.
  static void setFormat(const Format* format);
  static const Format& getFormat();

  // The built-in form's operations.
  // The image of count pages; false (out untouched) for a page without pixels or sides of 0
  // or above kMaxPageSide.
  static bool encode(const Page* pages, uint32_t count, std::vector<uint8_t>* out);
  // The same as a Format's encode: the built-in form keeps no name.
  static bool encodeNamed(const Page* pages, uint32_t count, const char* name, std::vector<uint8_t>* out);

  // The number of pages of a sound image; false for a damaged one (wrong magic, a page side
  // of 0 or above kMaxPageSide, pages reaching past the end, bytes after the last page).
  static bool inspect(const void* image, uint32_t size, uint32_t* count);
  // As inspect, and the pages' one size (0 by 0 for no pages); false also for pages of
  // different sizes.
  static bool measure(const void* image, uint32_t size, uint32_t* count, uint32_t* width, uint32_t* height);
  // Page index of a sound image, its pixels pointing into the image; false when the image is
  // damaged or has no such page.
  static bool page(const void* image, uint32_t size, uint32_t index, Page* out);
};

}  // namespace dastel
