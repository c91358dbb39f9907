// Test and benchmark helper: glyph outlines of a TrueType font read with FreeType, turned
// into the scaler's outlines, and FreeType's own greyscale rendering of the same outline as
// the oracle. FreeType is used here only; the scaler itself never touches it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <vector>

#include "fontscaler/fgOutline.h"

namespace fonttest {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A face at one pixel size, unhinted.
class FreeTypeFace {
public:
  FreeTypeFace(const char* path, int pixels);
  ~FreeTypeFace();
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;
  bool ok() const { return face_ != nullptr; }
  // Loads the glyph of a character; its outline stays valid until the next load.
  FT_Outline* load(uint32_t ch);
  FT_Library library() const { return library_; }

private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// Appends the FreeType outline to ours: moves, lines, quadratic and cubic curves in 26.6.
// False when it has more contours than an outline holds.
bool toScalerOutline(const FT_Outline* source, tagCgOutline* out);

// A coverage map with 8-bit levels, y up, over a box of pixels.
struct Coverage {
  int x0 = 0, y0 = 0, width = 0, height = 0;
  std::vector<uint8_t> levels;
  void reset(int left, int bottom, int w, int h) {
    x0 = left;
    y0 = bottom;
    width = w;
    height = h;
    levels.assign(static_cast<size_t>(w) * h, 0);
  }
  uint8_t& at(int x, int y) { return levels[static_cast<size_t>(y - y0) * width + (x - x0)]; }
  bool inside(int x, int y) const { return x >= x0 && x < x0 + width && y >= y0 && y < y0 + height; }
};

// Replaces every curve of the outline by `pieces` straight lines through points of the exact
// curve (rounded to 26.6), so that both rasterisers can be given the very same lines.
void toPolylines(tagCgOutline* curves, tagCgOutline* lines, int pieces);

// An FT_Outline of the lines-only outline (moves and lines), made with FT_Outline_New.
bool toFreeTypeOutline(FT_Library library, tagCgOutline* lines, FT_Outline* out);

// FreeType's smooth rasteriser on the outline, into the coverage box.
bool renderWithFreeType(FT_Library library, FT_Outline* outline, Coverage* into);

// The outline's pixel box, one pixel of margin around its control box.
void boxOf(const FT_Outline* outline, int* left, int* bottom, int* width, int* height);

}  // namespace fonttest
