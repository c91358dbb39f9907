// The parts textures' drawing routines into CPU buffers: cells found by their layout, sheets
// read bottom row first, tinting, clipping to sheet and texture, 24-bit sheets without reading
// past them, unusable sheets drawing nothing, and numbers digit by digit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/carmodel/PartsTextureDraw.h"
#include "game/util/TGAImage.h"

namespace {

using partsdraw::StorageInfo;

// The sheet texel at (x, y) counted from the top row: B, G, R, A.
uint8_t sheetByte(int32_t x, int32_t y, int k) {
  // Green holds the column and red the row, so within a 32 x 24 sheet no two texels are alike and
  // a copy shifted by one shows up. Blue, which drives the tinting, wraps at 256: (31, 23) gives
  // 217 + 299 = 516, stored as 4. Alpha is 0x80 so that it differs from the 255 expected of sheets
  // without alpha.
  switch (k) {
    case 0: return static_cast<uint8_t>(x * 7 + y * 13);
    case 1: return static_cast<uint8_t>(x);
    case 2: return static_cast<uint8_t>(y);
    default: return 0x80;
  }
}

// A whole TGA file of the sheet; pixels stored bottom row first.
std::vector<unsigned char> tgaFile(int32_t w, int32_t h, int depth, uint8_t type = 2, uint8_t mapType = 0, size_t cut = 0) {
  // The 18 header bytes start at zero, which means no image id and, in the descriptor byte, a
  // bottom-left origin. Width and height are little-endian pairs.
  std::vector<unsigned char> f(18, 0);
  f[1] = mapType;
  f[2] = type;
  f[12] = static_cast<unsigned char>(w);
  f[13] = static_cast<unsigned char>(w >> 8);
  f[14] = static_cast<unsigned char>(h);
  f[15] = static_cast<unsigned char>(h >> 8);
  f[16] = static_cast<unsigned char>(depth);
  // Rows are numbered from the top, so a sheet of 24 rows writes row 23 first and row 0 last.
  for (int32_t row = h - 1; row >= 0; --row) {
    for (int32_t x = 0; x < w; ++x) {
      for (int k = 0; k < depth / 8; ++k) f.push_back(sheetByte(x, row, k));
    }
  }
  // The header keeps claiming the full size after the cut: 32 x 24 at 32 bits needs 3072 pixel
  // bytes, and a cut of 5 leaves 3067.
  f.resize(f.size() - cut);
  return f;
}

struct Sheet {
  cTGAImage image;
  partsdraw::sSheet view;
  explicit Sheet(const std::vector<unsigned char>& file) {
    // The result is not checked here, so a file that fails to load still reaches sheetOf, whose
    // null pixels the unusable-sheet cases expect.
    image.initialize(file.data(), static_cast<unsigned long>(file.size()));
    view = partsdraw::sheetOf(&image);
  }
};

// Larger than the 32 x 24 sheet both ways, so a copy can run off the sheet while still inside the
// texture. Unequal sides expose a swap of width and height.
constexpr uint32_t kW = 40, kH = 30;
// Four different bytes expose a wrong byte order, and alpha 0x11 matches neither 0x80 nor 0xFF, so
// no drawn texel can pass for an untouched one.
constexpr uint32_t kClear = 0x11223344u;

uint32_t texel(const std::vector<uint8_t>& t, uint32_t x, uint32_t y) {
  const uint8_t* p = &t[(static_cast<size_t>(y) * kW + x) * 4];
  // The alpha byte is widened before its shift, because a byte promotes to int and 0x80 << 24 does
  // not fit a signed one.
  return static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

std::vector<uint8_t> cleared() {
  std::vector<uint8_t> t(static_cast<size_t>(kW) * kH * 4);
  partsdraw::clearTexture(t.data(), kW, kH, kClear);
  return t;
}

// The sheet's blue byte is the weight: 255 gives the background colour, 0 the foreground, and the
// result is opaque whatever the sheet's alpha.
uint32_t tinted(int32_t sx, int32_t sy, uint32_t fg, uint32_t bg) {
  const uint32_t s = sheetByte(sx, sy, 0);
  uint32_t out = 0xFF000000u;
  for (int k = 0; k < 3; ++k) {
    const uint32_t b = (bg >> (8 * k)) & 0xFF, f = (fg >> (8 * k)) & 0xFF;
    // The division truncates and the tests compare exactly. At (1, 0) the weight is 7, so for the
    // low bytes 0xEF and 0x49 it is (7 * 239 + 248 * 73) / 255 = 77.
    out |= ((s * b + (255 - s) * f) / 255) << (8 * k);
  }
  return out;
}

uint32_t plain(int32_t sx, int32_t sy, bool opaque) {
  return static_cast<uint32_t>(sheetByte(sx, sy, 0)) | sheetByte(sx, sy, 1) << 8 | sheetByte(sx, sy, 2) << 16 |
         static_cast<uint32_t>(opaque ? 255 : sheetByte(sx, sy, 3)) << 24;
}

TEST(PartsTextureDraw, ClearFillsEveryTexel) {
  const std::vector<uint8_t> t = cleared();
  for (uint32_t y = 0; y < kH; ++y) {
    for (uint32_t x = 0; x < kW; ++x) ASSERT_EQ(texel(t, x, y), kClear);
  }
  EXPECT_EQ(t[0], 0x44);  // stored B, G, R, A
  EXPECT_EQ(t[3], 0x11);
}

TEST(PartsTextureDraw, CopiesClipToSheetAndTexture) {
  struct Case {
    const char* what;
    int depth;
    int64_t x, y, sx, sy, w, h;
    bool tint;
  };
  // Offsets may be negative or too large. At (35, 26) only 5 columns and 4 rows of the 10 x 10
  // block fit the 40 x 30 texture; a source of (-4, -5) placed at (10, 10) draws its first texel
  // at (14, 15).
  const Case cases[] = {
      {"inside, 32 bits", 32, 3, 4, 5, 6, 8, 7, false},
      {"inside, 24 bits", 24, 3, 4, 5, 6, 8, 7, false},
      // The sheet's last texel of a 24-bit sheet is read without passing its end (ASan).
      {"24-bit last texel", 24, 0, 0, 31, 23, 1, 1, false},
      {"tinted", 32, 0, 0, 0, 0, 10, 10, true},
      {"past the texture's right and bottom", 32, 35, 26, 0, 0, 10, 10, true},
      {"before the texture's left and top", 32, -3, -2, 0, 0, 10, 10, false},
      {"past the sheet", 24, 0, 0, 28, 20, 10, 10, false},
      {"before the sheet", 32, 10, 10, -4, -5, 10, 10, true},
      {"wholly outside", 32, 50, 0, 0, 0, 10, 10, false},
      {"empty", 32, 0, 0, 0, 0, 0, 5, false},
  };
  const uint32_t fg = 0xFF425F49u, bg = 0xFFEFEFEFu;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sheet sheet(tgaFile(32, 24, c.depth));
    // Without this stop, a sheet that failed to load would draw nothing and the cases that expect
    // no drawing would still pass.
    ASSERT_NE(sheet.view.pixels, nullptr);
    std::vector<uint8_t> t = cleared();
    if (c.tint) {
      partsdraw::copyToTexture(t.data(), kW, kH, c.x, c.y, sheet.view, c.sx, c.sy, c.w, c.h, fg, bg);
    } else {
      partsdraw::copyToTexture(t.data(), kW, kH, c.x, c.y, sheet.view, c.sx, c.sy, c.w, c.h);
    }
    // The whole texture is walked, not just the target block, so a stray write outside it fails
    // too.
    for (int64_t ty = 0; ty < kH; ++ty) {
      for (int64_t tx = 0; tx < kW; ++tx) {
        // Clipping must drop texels without sliding the rest: with the block at x = -3, texture
        // column 0 is block column 3 and so shows sheet column 3.
        const int64_t i = ty - c.y, j = tx - c.x;
        const int64_t sx = c.sx + j, sy = c.sy + i;
        const bool drawn = i >= 0 && i < c.h && j >= 0 && j < c.w && sx >= 0 && sx < 32 && sy >= 0 && sy < 24;
        const uint32_t want = !drawn   ? kClear
                              : c.tint ? tinted(static_cast<int32_t>(sx), static_cast<int32_t>(sy), fg, bg)
                                       : plain(static_cast<int32_t>(sx), static_cast<int32_t>(sy), c.depth == 24);
        ASSERT_EQ(texel(t, static_cast<uint32_t>(tx), static_cast<uint32_t>(ty)), want) << tx << "," << ty;
      }
    }
  }
}

TEST(PartsTextureDraw, UnusableSheetsDrawNothing) {
  struct Case {
    const char* what;
    std::vector<unsigned char> file;
  };
  const Case cases[] = {
      {"run-length", tgaFile(32, 24, 32, 10)},
      {"colour-mapped", tgaFile(32, 24, 32, 1, 1)},
      {"16 bits", tgaFile(32, 24, 16)},
      {"8 bits", tgaFile(32, 24, 8, 3)},
      {"cut short", tgaFile(32, 24, 32, 2, 0, 5)},
      {"no pixels", tgaFile(0, 0, 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sheet sheet(c.file);
    EXPECT_EQ(sheet.view.pixels, nullptr);
    std::vector<uint8_t> t = cleared();
    // Both forms, plain and tinted, run before the one comparison, since a write by either would
    // remain in the buffer.
    partsdraw::copyToTexture(t.data(), kW, kH, 0, 0, sheet.view, 0, 0, 10, 10);
    partsdraw::copyToTexture(t.data(), kW, kH, 0, 0, sheet.view, 0, 0, 10, 10, 0, 0xFFFFFFFFu);
    EXPECT_EQ(t, cleared());
  }
  EXPECT_EQ(partsdraw::sheetOf(nullptr).pixels, nullptr);
}

TEST(PartsTextureDraw, CellsByLayout) {
  // The expected cells give a first cell at (2, 1) and steps of 4 + 1 across and 3 + 2 down. With
  // three cells to a line, cell 7 is column 1 of row 2: (2 + 5, 1 + 10) = (7, 11). The last field
  // chooses the filling order, so cell 3 starts the second row in one layout and the second column
  // in the other.
  const StorageInfo rows{1, 2, 2, 1, 4, 3, 3, 1};
  const StorageInfo columns{1, 2, 2, 1, 4, 3, 3, 0};
  struct Case {
    const StorageInfo* layout;
    int64_t n;
    bool found;
    int64_t x, y;
  };
  const Case cases[] = {
      {&rows, 0, true, 2, 1},     {&rows, 2, true, 12, 1},    {&rows, 3, true, 2, 6},
      {&rows, 7, true, 7, 11},    {&columns, 2, true, 2, 11}, {&columns, 3, true, 7, 1},
      {&rows, -1, false, 0, 0},   {&rows, 1ll << 40, false, 0, 0},
  };
  for (const Case& c : cases) {
    int64_t x = -1, y = -1;
    EXPECT_EQ(partsdraw::getCellOrigin(*c.layout, c.n, x, y), c.found) << c.n;
    // For a refused cell the outputs are left unchecked; a caller may use them only after true.
    if (!c.found) continue;
    EXPECT_EQ(x, c.x) << c.n;
    EXPECT_EQ(y, c.y) << c.n;
  }
  // With zero cells to a line there is no row or column to work out, so even cell 0 is refused.
  const StorageInfo none{0, 0, 0, 0, 4, 4, 0, 1};
  int64_t x = 0, y = 0;
  EXPECT_FALSE(partsdraw::getCellOrigin(none, 0, x, y));
}

TEST(PartsTextureDraw, NumbersDrawTheirDigitCells) {
  // Ten digit cells of 3 x 4 in one row; each digit's cell differs from the others.
  const StorageInfo digits{0, 0, 0, 2, 3, 4, 10, 1};
  Sheet sheet(tgaFile(32, 24, 32));
  // One start column per position, so a case may ask for at most five digits. A step of 4 leaves a
  // free column between the 3-wide cells.
  const uint32_t xs[5] = {0, 4, 8, 12, 16};
  const uint32_t fg = 0xFF141414u, bg = 0xFFE5D254u;
  struct Case {
    int32_t value;
    uint32_t count;
    std::vector<int> cells;  // per position: the digit drawn, -1 none
  };
  // Digits run from the most significant, padded with zeros, and only the low ones are kept:
  // 123456 in five places loses its 1. C++ remainders take the dividend's sign, so -5 gives -5 in
  // the last place and then 0 for the others.
  const Case cases[] = {
      {12345, 5, {1, 2, 3, 4, 5}}, {0, 5, {0, 0, 0, 0, 0}},      {99999, 5, {9, 9, 9, 9, 9}},
      {13954, 5, {1, 3, 9, 5, 4}}, {7, 2, {0, 7}},               {123456, 5, {2, 3, 4, 5, 6}},
      // A negative remainder kept by the plate: its negative digits name no cell.
      {-5, 5, {0, 0, 0, 0, -1}},   {-123, 3, {-1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::vector<uint8_t> t = cleared();
    partsdraw::drawNumber(t.data(), kW, kH, xs, 10, sheet.view, digits, c.value, c.count, fg, bg);
    for (uint32_t i = 0; i < c.count; ++i) {
      SCOPED_TRACE(i);
      for (uint32_t dy = 0; dy < 4; ++dy) {
        for (uint32_t dx = 0; dx < 3; ++dx) {
          // Digit d starts at sheet column 3 * d and row 2, so a 5 covers columns 15 to 17. A
          // position without a cell must keep the clear colour.
          const uint32_t want = c.cells[i] < 0 ? kClear : tinted(c.cells[i] * 3 + static_cast<int32_t>(dx), 2 + static_cast<int32_t>(dy), fg, bg);
          ASSERT_EQ(texel(t, xs[i] + dx, 10 + dy), want);
        }
      }
    }
  }
}

}  // namespace
