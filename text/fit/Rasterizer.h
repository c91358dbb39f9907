// dastel::fit::Rasterizer: renders glyphs of one dastel::fit::Font at one size into a bitmap of
// one byte per pixel, through the font scaler (scaler record, stem hints, fgRasterizerDraw).
//
// Sizes are given in points and converted at 96 dots per inch: the em is round(width * 96 /
// 72) by round(height * 96 / 72) pixels. The bitmap is twice the em in each direction; the
// pen origin (the top of the ascent at the start of the glyph) lies emWidth / 2 from the left
// and 2 * emHeight - emHeight / 2 - ascent from the top, so the baseline is always
// 2 * emHeight - emHeight / 2 rows down.
//
// Set-up flags:
//   1  use the glyph's stem hints (FiT and FiT1K fonts; TrueType glyphs bring none)
//   2  the stronger stem-hint parameters (64, 32, 16 instead of 16, 16, 0) and the greyscale
//      scan converter (scaler flags 9) instead of the monochrome one with drop-out mode 1
//      (scaler flags 1)
//   4  bitmap rows stored bottom to top
//   8  pixel values 0 to 15 (else 0 to 255)
//
// Results of the last rasterisation count rows from the image's top whatever the storage
// order: with flag 4, image row r is bitmap row (bitmap height - 1 - r).
#pragma once

#include <cstdint>

#include "fontscaler/f_ar.h"

struct tagCfHint;
struct tagCfScaler;
struct tagCgOutline;

namespace dastel::fit {

class Font;

class Rasterizer {
public:
  static constexpr uint32_t kFlagHints = 1;
  static constexpr uint32_t kFlagStrong = 2;
  static constexpr uint32_t kFlagBottomUp = 4;
  static constexpr uint32_t kFlagGrey16 = 8;

  // Italic kinds of rasterizeByGlyphIndex.
  static constexpr int kItalicNone = -1;
  static constexpr int kItalic10 = 0;
  static constexpr int kItalic12 = 1;
  static constexpr int kItalic15 = 2;

  // The largest em in pixels a rasteriser takes (its bitmap is then 2048 by 2048 bytes);
  // no glyph page holds a larger glyph.
  static constexpr int32_t kMaxEmPixels = 1024;

  Rasterizer();
  virtual ~Rasterizer();
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;

  // Releases any previous binding, then binds font at width by height points (height 0: the
  // width). False, leaving the rasteriser unbound, for a null or empty font, width 0, an em
  // above kMaxEmPixels, or when the scaler, outline or bitmap cannot be made.
  bool setup(Font* font, uint32_t width, uint32_t height, uint32_t flags, int32_t boldWeight);
  // Clears the bitmap and renders the glyph: emboldened by slBoldWeight whole pixels when bold
  // is set, slanted by italic (kItalicNone or any negative kind: upright; kItalic10, kItalic12,
  // kItalic15; a larger kind slants as kItalic15). False when
  // unbound or the glyph's outline cannot be read or drawn; the bitmap is then empty.
  bool rasterizeByGlyphIndex(unsigned short glyphIndex, bool bold, int italic);

  // The bold weight in whole pixels; the glyph cache writes it before each rasterisation.
  int32_t slBoldWeight = 0;

  bool isBound() const { return _pFont != nullptr; }
  Font* getFont() const { return _pFont; }
  uint32_t getFlags() const { return _flags; }

  // The black box of the non-zero pixels (all 0 when nothing is visible).
  int32_t getBlackBoxLeft() const { return _boxLeft; }
  int32_t getBlackBoxTop() const { return _boxTop; }
  int32_t getBlackBoxWidth() const { return _boxWidth; }
  int32_t getBlackBoxHeight() const { return _boxHeight; }
  // The black box's top-left pixel less the pen origin (left and top offsets).
  int32_t getBlackBoxOffsetX() const { return _offsetX; }
  int32_t getBlackBoxOffsetY() const { return _offsetY; }
  // The advance width in whole pixels (rounded).
  int32_t getAdvance() const { return _advance; }

  const uint8_t* getBitmap() const { return _pBitmap; }
  int32_t getPitch() const { return _bitmapWidth; }
  int32_t getBitmapWidth() const { return _bitmapWidth; }
  int32_t getBitmapHeight() const { return _bitmapHeight; }
  // The image row r's bytes, whatever the storage order; null outside the bitmap.
  const uint8_t* getImageRow(int32_t r) const;

  int32_t getEmWidth() const { return _emWidth; }
  int32_t getEmHeight() const { return _emHeight; }
  int32_t getAscent() const { return _ascent; }
  // The pen origin in the image (left and top).
  int32_t getOriginX() const { return _emWidth / 2; }
  int32_t getOriginY() const { return 2 * _emHeight - _emHeight / 2 - _ascent; }

private:
  void release();
  void clearResults();
  // Zeroes the bytes of the last glyph's black box, outside which the bitmap is all 0.
  void clearInk();
  // Finds the black box of the bitmap's non-zero bytes, and remembers it for clearInk.
  void measure();

  Font* _pFont = nullptr;
  tagCfScaler* _pScaler = nullptr;
  tagCfHint* _pHint = nullptr;
  tagCgOutline* _pOutline = nullptr;
  f_dy_ar _cells{};
  bool _cellsMade = false;
  uint8_t* _pBitmap = nullptr;
  uint32_t _flags = 0;
  int32_t _emWidth = 0, _emHeight = 0, _ascent = 0;
  int32_t _unitsPerEm = 0;
  int32_t _bitmapWidth = 0, _bitmapHeight = 0;
  int32_t _boxLeft = 0, _boxTop = 0, _boxWidth = 0, _boxHeight = 0;
  int32_t _offsetX = 0, _offsetY = 0;
  int32_t _advance = 0;
  // The last black box in bitmap rows (storage order); no rows when the bitmap is all 0.
  int32_t _inkFirstRow = 0, _inkRows = 0, _inkLeft = 0, _inkWidth = 0;
};

}  // namespace dastel::fit
