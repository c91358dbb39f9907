/*
 * Copies glyph cells from TGA sheets into a texel buffer in plain CPU code, keeping no state
 * between calls. A number is split into digits by drawNumber, drawRectangle turns each digit into
 * a cell through getCellOrigin, and the tinting copyToTexture hands the block to forEachTexel,
 * where clipping and the flip of the sheet's rows take place. The caller must supply a buffer of
 * width x height x 4 bytes, since its size is not checked.
 */
#include "game/carmodel/PartsTextureDraw.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/util/TGAImage.h"

namespace partsdraw {

namespace {

// Run-length coded true colour is type 10 in TGA and is refused, because pixels are addressed
// directly by offset.
constexpr uint8_t kTYPE_TRUE_COLOUR = 2;

// Shifts fix the byte order whatever the machine's: 0xFF102030 is stored as 30 20 10 FF.
void putTexel(uint8_t* at, uint32_t colour) {
  at[0] = static_cast<uint8_t>(colour);
  at[1] = static_cast<uint8_t>(colour >> 8);
  at[2] = static_cast<uint8_t>(colour >> 16);
  at[3] = static_cast<uint8_t>(colour >> 24);
}

// Walks the block clipped to both rectangles; f(target texel, source pixel).
template <class F>
void forEachTexel(uint8_t* dst, uint32_t width, uint32_t height, int64_t x, int64_t y, const sSheet& sheet, int64_t sx,
                  int64_t sy, int64_t w, int64_t h, F&& f) {
  if (dst == nullptr || sheet.pixels == nullptr || w <= 0 || h <= 0) return;
  // Rows and columns where both the texture and the sheet hold the texel.
  const int64_t i0 = std::max<int64_t>({0, -y, -sy});
  // With a height of 64, y = 50 and h = 38, i1 is at most 14, so the rows from 14 on are cut. If
  // nothing overlaps, i1 is not above i0 and the loop does not run.
  const int64_t i1 = std::min<int64_t>({h, static_cast<int64_t>(height) - y, static_cast<int64_t>(sheet.height) - sy});
  // x = -5 starts j at 5. Together with i0 this keeps the sums below from going negative before
  // their casts to size_t.
  const int64_t j0 = std::max<int64_t>({0, -x, -sx});
  const int64_t j1 = std::min<int64_t>({w, static_cast<int64_t>(width) - x, static_cast<int64_t>(sheet.width) - sx});
  for (int64_t i = i0; i < i1; ++i) {
    const int64_t sheetRow = sheet.height - (sy + i) - 1;  // stored bottom row first
    const uint8_t* srcRow = sheet.pixels + static_cast<size_t>(sheetRow) * sheet.width * sheet.bytesPerPixel;
    uint8_t* dstRow = dst + static_cast<size_t>(y + i) * width * 4;
    for (int64_t j = j0; j < j1; ++j) f(dstRow + static_cast<size_t>(x + j) * 4, srcRow + static_cast<size_t>(sx + j) * sheet.bytesPerPixel);
  }
}

}  // namespace

// The view borrows the image's buffer and is valid only while the image keeps it. Each refusal
// returns the default view, whose null pixels make the copies do nothing.
sSheet sheetOf(const cTGAImage* image) {
  sSheet sheet;
  if (image == nullptr || image->getImageDataBuffer() == nullptr) return sheet;
  const cTGAImage::TGA_HEADER& header = image->getFileHeader();
  if (header.ubImageType != kTYPE_TRUE_COLOUR || header.ubColorMapType != 0) return sheet;
  if (header.ubPixelDepth != 24 && header.ubPixelDepth != 32) return sheet;
  const int32_t bytes = header.ubPixelDepth / 8;
  // Computed in 64 bits, since 65535 x 65535 x 4 does not fit in 32.
  const uint64_t needed = static_cast<uint64_t>(header.usWidth) * header.usHeight * static_cast<uint64_t>(bytes);
  if (needed == 0 || image->getImageDataBufferBytes() < needed) return sheet;
  sheet.pixels = image->getImageDataBuffer();
  sheet.width = header.usWidth;
  sheet.height = header.usHeight;
  sheet.bytesPerPixel = bytes;
  return sheet;
}

// When filled by columns, ulCellsPerLine counts the cells in a column: with 16 a line, cell 47
// lies in column 2, row 15. x and y are also written when the result is false because they pass
// the limit.
bool getCellOrigin(const StorageInfo& layout, int64_t n, int64_t& x, int64_t& y) {
  if (n < 0 || layout.ulCellsPerLine == 0) return false;
  const int64_t perLine = layout.ulCellsPerLine;
  const int64_t column = layout.ulRowMajor != 0 ? n % perLine : n / perLine;
  const int64_t row = layout.ulRowMajor != 0 ? n / perLine : n % perLine;
  x = static_cast<int64_t>(layout.ulOriginX) + column * (static_cast<int64_t>(layout.ulCellWidth) + layout.ulGapX);
  y = static_cast<int64_t>(layout.ulOriginY) + row * (static_cast<int64_t>(layout.ulCellHeight) + layout.ulGapY);
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
  return x <= kLimit && y <= kLimit;
}

void clearTexture(uint8_t* dst, uint32_t width, uint32_t height, uint32_t colour) {
  if (dst == nullptr) return;
  const size_t texels = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < texels; ++i) putTexel(dst + i * 4, colour);
}

void copyToTexture(uint8_t* dst, uint32_t width, uint32_t height, int64_t x, int64_t y, const sSheet& sheet, int64_t sx,
                   int64_t sy, int64_t w, int64_t h) {
  const bool opaque = sheet.bytesPerPixel == 3;
  forEachTexel(dst, width, height, x, y, sheet, sx, sy, w, h, [opaque](uint8_t* to, const uint8_t* from) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    // A 24-bit pixel has no fourth byte; from[3] would be the next pixel's first byte.
    to[3] = opaque ? 255 : from[3];
  });
}

void copyToTexture(uint8_t* dst, uint32_t width, uint32_t height, int64_t x, int64_t y, const sSheet& sheet, int64_t sx,
                   int64_t sy, int64_t w, int64_t h, uint32_t foreground, uint32_t background) {
  forEachTexel(dst, width, height, x, y, sheet, sx, sy, w, h, [foreground, background](uint8_t* to, const uint8_t* from) {
    // Only the first byte, blue, sets the blend, so sheets are read as grey. With s = 100,
    // background 200 and foreground 50 the result is (20000 + 7750) / 255 = 108. Alpha in the
    // colours and the sheet is ignored.
    const uint32_t s = from[0];
    for (int k = 0; k < 3; ++k) {
      const uint32_t bg = (background >> (8 * k)) & 0xFFu;
      const uint32_t fg = (foreground >> (8 * k)) & 0xFFu;
      to[k] = static_cast<uint8_t>((s * bg + (255 - s) * fg) / 255);
    }
    to[3] = 255;
  });
}

void drawRectangle(uint8_t* dst, uint32_t width, uint32_t height, int64_t x, int64_t y, const sSheet& sheet,
                   const StorageInfo& layout, int64_t n, uint32_t foreground, uint32_t background) {
  int64_t sx = 0, sy = 0;
  if (!getCellOrigin(layout, n, sx, sy)) return;
  copyToTexture(dst, width, height, x, y, sheet, sx, sy, layout.ulCellWidth, layout.ulCellHeight, foreground, background);
}

void drawNumber(uint8_t* dst, uint32_t width, uint32_t height, const uint32_t* xs, int64_t y, const sSheet& sheet,
                const StorageInfo& layout, int32_t value, uint32_t digits, uint32_t foreground, uint32_t background) {
  if (xs == nullptr) return;
  for (uint32_t i = 0; i < digits; ++i) {
    // 13954 in five digits gives quotients 1.3954, 13.954, 139.54 and so on, hence 1, 3, 9, 5, 4.
    // Digits above the width are lost: 123456 draws 23456. Floats hold whole numbers exactly up to
    // 16777216, so low digits of larger values can be off.
    const float power = std::pow(10.0f, static_cast<float>(digits - 1 - i));
    const float quotient = static_cast<float>(value) / power;
    // Quotients past 32 bits name no cell of any sheet.
    if (!(std::fabs(quotient) < 2147483648.0f)) continue;
    const int32_t digit = static_cast<int32_t>(quotient) % 10;
    // -5 in three digits truncates to 0, 0, -5: two zeros are drawn and the last place is left as
    // it was.
    if (digit < 0) continue;
    drawRectangle(dst, width, height, xs[i], y, sheet, layout, digit, foreground, background);
  }
}

}  // namespace partsdraw
