// FreeType as the tests' oracle for outline fonts (the text library itself never uses it): the
// black box of a glyph's non-zero pixels and its advance, unhinted, at a pixel size.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace fittest {

struct InkBox {
  bool ok = false;
  bool empty = true;
  int left = 0;   // pixels right of the pen
  int top = 0;    // rows above the baseline of the top row of ink
  int width = 0;
  int height = 0;
  int advance = 0;  // pixels, rounded
};

class FreeTypeFace {
public:
  FreeTypeFace(const std::vector<uint8_t>& image) : image_(image) {
    if (FT_Init_FreeType(&library_) != 0) return;
    if (FT_New_Memory_Face(library_, image_.data(), static_cast<FT_Long>(image_.size()), 0, &face_) != 0) face_ = nullptr;
  }
  ~FreeTypeFace() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;

  bool ok() const { return face_ != nullptr; }
  FT_Face face() const { return face_; }

  // The glyph of a code (byIndex: a glyph index) at emWidth by emHeight pixels per em.
  InkBox glyph(unsigned code, int emWidth, int emHeight, bool mono, bool byIndex = false) const {
    InkBox box;
    if (face_ == nullptr || FT_Set_Pixel_Sizes(face_, emWidth, emHeight) != 0) return box;
    const FT_Int32 load = FT_LOAD_NO_HINTING | FT_LOAD_RENDER | (mono ? FT_LOAD_TARGET_MONO : 0);
    const FT_Error err = byIndex ? FT_Load_Glyph(face_, code, load) : FT_Load_Char(face_, code, load);
    if (err != 0) return box;
    const FT_GlyphSlot g = face_->glyph;
    const FT_Bitmap& b = g->bitmap;
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    for (unsigned r = 0; r < b.rows; ++r) {
      const uint8_t* row = b.buffer + static_cast<int64_t>(r) * b.pitch;
      for (unsigned c = 0; c < b.width; ++c) {
        const bool ink = b.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[c / 8] >> (7 - c % 8)) & 1) != 0 : row[c] != 0;
        if (!ink) continue;
        minX = std::min(minX, static_cast<int>(c));
        maxX = std::max(maxX, static_cast<int>(c));
        minY = std::min(minY, static_cast<int>(r));
        maxY = std::max(maxY, static_cast<int>(r));
      }
    }
    box.ok = true;
    box.advance = static_cast<int>(std::lround(static_cast<double>(g->advance.x) / 64.0));
    if (maxX < 0) return box;
    box.empty = false;
    box.left = g->bitmap_left + minX;
    box.top = g->bitmap_top - minY;
    box.width = maxX - minX + 1;
    box.height = maxY - minY + 1;
    return box;
  }

private:
  std::vector<uint8_t> image_;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

}  // namespace fittest
