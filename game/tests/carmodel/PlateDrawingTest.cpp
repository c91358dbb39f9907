// The number plate and the inspection sticker drawn into CPU buffers from synthetic sheets:
// every cell equals the sheet's cell tinted here, in the plate's colours, at its place; kana
// cells skip the blanks; class numbers of two and three digits; sticker cells by flags and
// class; sheets too small for their cells draw only what they hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/carmodel/NumberPlate.h"
#include "game/carmodel/PlateDrawing.h"

namespace {

uint8_t sheetByte(int32_t x, int32_t y, int k) {
  switch (k) {
    case 0: return static_cast<uint8_t>(x * 7 + y * 13);
    case 1: return static_cast<uint8_t>(x);
    case 2: return static_cast<uint8_t>(y);
    default: return static_cast<uint8_t>(x + y);
  }
}

// Pixels of a 32-bit sheet stored bottom row first, and its view.
struct Sheet {
  std::vector<uint8_t> pixels;
  partsdraw::sSheet view;
  Sheet(int32_t w, int32_t h) {
    for (int32_t row = h - 1; row >= 0; --row) {
      for (int32_t x = 0; x < w; ++x) {
        for (int k = 0; k < 4; ++k) pixels.push_back(sheetByte(x, row, k));
      }
    }
    view.pixels = pixels.data();
    view.width = w;
    view.height = h;
    view.bytesPerPixel = 4;
  }
};

uint32_t tinted(int64_t sx, int64_t sy, uint32_t fg, uint32_t bg) {
  const uint32_t s = sheetByte(static_cast<int32_t>(sx), static_cast<int32_t>(sy), 0);
  uint32_t out = 0xFF000000u;
  for (int k = 0; k < 3; ++k) out |= ((s * ((bg >> (8 * k)) & 0xFF) + (255 - s) * ((fg >> (8 * k)) & 0xFF)) / 255) << (8 * k);
  return out;
}

struct Texture {
  uint32_t w, h;
  std::vector<uint8_t> t;
  Texture(uint32_t width, uint32_t height) : w(width), h(height), t(static_cast<size_t>(width) * height * 4) {}
  uint32_t at(int64_t x, int64_t y) const {
    const uint8_t* p = &t[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4];
    return static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  }
};

// Each texel of the cell at (x, y) equals the layout's cell n of a sheet of sw x sh tinted,
// or the background where the sheet has no texel.
void expectCell(const Texture& tex, int64_t x, int64_t y, const partsdraw::StorageInfo& layout, int64_t n, int32_t sw,
                int32_t sh, uint32_t fg, uint32_t bg, int64_t coveredX = -1) {
  int64_t sx = 0, sy = 0;
  ASSERT_TRUE(partsdraw::getCellOrigin(layout, n, sx, sy));
  for (int64_t dy = 0; dy < layout.ulCellHeight; ++dy) {
    for (int64_t dx = 0; dx < layout.ulCellWidth; ++dx) {
      if (x + dx >= tex.w || y + dy >= tex.h || x + dx == coveredX) continue;
      const bool held = sx + dx < sw && sy + dy < sh;
      ASSERT_EQ(tex.at(x + dx, y + dy), held ? tinted(sx + dx, sy + dy, fg, bg) : bg) << "cell " << n << " at " << dx << "," << dy;
    }
  }
}

TEST(PartsTextureNumberPlate, KanaCellsSkipTheBlanks) {
  for (int32_t i = 0; i <= 45; ++i) EXPECT_EQ(platedraw::getKanaCell(i), i) << i;
  for (int32_t i = 46; i <= 70; ++i) EXPECT_EQ(platedraw::getKanaCell(i), i + 2) << i;
  for (int32_t i : {-1, 71, 200}) EXPECT_EQ(platedraw::getKanaCell(i), 0) << i;
}

TEST(PartsTextureNumberPlate, StickerCellsByFlagsAndClass) {
  struct Case {
    uint32_t flags;
    int32_t classNumber;
    int32_t column, row;
  };
  const Case cases[] = {{0x3000, 2, 0, 1}, {0x3000, 0, 2, 1}, {0x1000, 1, 1, 0}, {0x1000, 7, 3, 0}, {0x2000, 3, 3, 2},
                        {0, 0, 0, 3},      {0, 3, 0, 3},      {0xC000, 555, 0, 3}, {0x1000, -1, 3, 0}, {0x1000, -2, 2, 0}};
  for (const Case& c : cases) {
    int32_t column = -1, row = -1;
    platedraw::getStickerCell(c.flags, c.classNumber, column, row);
    EXPECT_EQ(column, c.column) << std::hex << c.flags << std::dec << " " << c.classNumber;
    EXPECT_EQ(row, c.row) << std::hex << c.flags << std::dec << " " << c.classNumber;
  }
}

TEST(PartsTextureNumberPlate, PlateShowsEveryFieldFromItsSheets) {
  const Sheet homeCity(864, 512);
  const Sheet numeric(300, 230);
  struct Case {
    int32_t serial;
    int16_t classNumber;
    uint8_t kana, area;
    uint32_t flags;
  };
  const Case cases[] = {
      {12345, 99, 4, 25, 0x4000}, {0, 100, 46, 0, 0xC000}, {99999, 5, 70, 106, 0}, {13954, 555, 80, 3, 0x8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial);
    cNumberPlate plate;
    plate.nLrgNumber = c.serial;
    plate.nSmlNumber = c.classNumber;
    plate.idKana = c.kana;
    plate.idArea = c.area;
    Texture tex(256, 128);
    platedraw::drawNumberPlate(tex.t.data(), tex.w, tex.h, homeCity.view, numeric.view, plate, c.flags);
    const bool light = (c.flags & 0xC000) == 0xC000;
    const uint32_t bg = light ? platedraw::kKeiBG : platedraw::kNormalBG;
    const uint32_t fg = light ? platedraw::kKeiFG : platedraw::kNormalFG;
    EXPECT_EQ(tex.at(255, 127), bg);
    EXPECT_EQ(tex.at(0, 0), bg);
    const int64_t largeX[5] = {41, 79, 138, 176, 214};
    int32_t rest = c.serial;
    // The hyphen, drawn after the digits, covers the third digit's first column.
    for (int i = 4; i >= 0; --i, rest /= 10) {
      expectCell(tex, largeX[i], 47, platedraw::kLargeNumber, rest % 10, 300, 230, fg, bg, 138);
    }
    expectCell(tex, 118, 47, platedraw::kHyphen, 0, 300, 230, fg, bg);
    if (c.classNumber <= 99) {
      expectCell(tex, 142, 4, platedraw::kSmallNumber2, c.classNumber / 10, 300, 230, fg, bg);
      expectCell(tex, 172, 4, platedraw::kSmallNumber2, c.classNumber % 10, 300, 230, fg, bg);
    } else {
      expectCell(tex, 142, 4, platedraw::kSmallNumber3, c.classNumber / 100, 300, 230, fg, bg);
      expectCell(tex, 164, 4, platedraw::kSmallNumber3, c.classNumber / 10 % 10, 300, 230, fg, bg);
      expectCell(tex, 186, 4, platedraw::kSmallNumber3, c.classNumber % 10, 300, 230, fg, bg);
    }
    expectCell(tex, 6, 68, platedraw::kKana, platedraw::getKanaCell(c.kana), 864, 512, fg, bg);
    expectCell(tex, 46, 7, platedraw::kPlace, c.area, 864, 512, fg, bg);
  }
}

TEST(PartsTextureNumberPlate, SmallSheetsAndTexturesClip) {
  // Sheets smaller than their tables: cells past them draw nothing, the rest as they are.
  const Sheet homeCity(300, 100);
  const Sheet numeric(120, 60);
  cNumberPlate plate;
  plate.nLrgNumber = 13579;
  plate.nSmlNumber = -42;  // three digits, whose cells lie past this sheet
  plate.idArea = 40;       // column 2 of the place table, past this sheet
  Texture tex(256, 128);
  platedraw::drawNumberPlate(tex.t.data(), tex.w, tex.h, homeCity.view, numeric.view, plate, 0);
  const uint32_t fg = platedraw::kNormalFG, bg = platedraw::kNormalBG;
  const int64_t largeX[5] = {41, 79, 138, 176, 214};
  int32_t rest = plate.nLrgNumber;
  for (int i = 4; i >= 0; --i, rest /= 10) expectCell(tex, largeX[i], 47, platedraw::kLargeNumber, rest % 10, 120, 60, fg, bg);
  for (int64_t y = 4; y < 42; ++y) {
    for (int64_t x = 142; x < 208; ++x) ASSERT_EQ(tex.at(x, y), bg) << x << "," << y;
  }
  expectCell(tex, 46, 7, platedraw::kPlace, 40, 300, 100, fg, bg);
  // A texture smaller than the plate takes what falls inside it.
  Texture small(64, 64);
  platedraw::drawNumberPlate(small.t.data(), small.w, small.h, homeCity.view, numeric.view, plate, 0);
  expectCell(small, 41, 47, platedraw::kLargeNumber, 1, 120, 60, fg, bg);
}

TEST(PartsTextureNumberPlate, StickerCopiesItsCellUntinted) {
  const Sheet sheet(256, 256);
  struct Case {
    uint32_t flags;
    int16_t classNumber;
    int64_t sx, sy;
  };
  for (const Case& c : {Case{0x3000, 2, 0, 64}, Case{0, 1, 0, 192}, Case{0x1000, 3, 192, 0}}) {
    cNumberPlate plate;
    plate.nSmlNumber = c.classNumber;
    Texture tex(64, 64);
    platedraw::drawSticker(tex.t.data(), tex.w, tex.h, sheet.view, plate, c.flags);
    for (int64_t y = 0; y < 64; ++y) {
      for (int64_t x = 0; x < 64; ++x) {
        const int32_t px = static_cast<int32_t>(c.sx + x), py = static_cast<int32_t>(c.sy + y);
        const uint32_t want = static_cast<uint32_t>(sheetByte(px, py, 0)) | sheetByte(px, py, 1) << 8 |
                              sheetByte(px, py, 2) << 16 | static_cast<uint32_t>(sheetByte(px, py, 3)) << 24;
        ASSERT_EQ(tex.at(x, y), want) << std::hex << c.flags << " " << x << "," << y;
      }
    }
  }
  // Without a sheet the sticker is clear.
  cNumberPlate plate;
  Texture tex(64, 64);
  platedraw::drawSticker(tex.t.data(), tex.w, tex.h, partsdraw::sSheet{}, plate, 0);
  for (int64_t y = 0; y < 64; ++y) ASSERT_EQ(tex.at(y, y), 0u);
}

}  // namespace
