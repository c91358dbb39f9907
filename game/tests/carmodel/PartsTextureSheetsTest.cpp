// The parts textures' sheets the tool writes for the car tree, read back through cTGAImage's
// memory form: 32-bit, bottom row first, of the sizes the cell tables need; every glyph cell
// of a table differs from every other (so a wrong cell shows), the blank kana cells are white,
// and the drawing routines see the sheet's top row where the tool drew it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/carmodel/PartsTextureDraw.h"
#include "game/carmodel/PlateDrawing.h"
#include "game/util/TGAImage.h"
#include "tools/mkscenedb/PlateDatabase.h"
#include "tools/mkscenedb/PlateTexts.h"

namespace {

// The texels of cell n of the layout, as the drawing routines copy it.
std::vector<uint8_t> cell(const partsdraw::sSheet& sheet, const partsdraw::StorageInfo& layout, int n) {
  std::vector<uint8_t> out(static_cast<size_t>(layout.ulCellWidth) * layout.ulCellHeight * 4, 0);
  int64_t x = 0, y = 0;
  EXPECT_TRUE(partsdraw::getCellOrigin(layout, n, x, y));
  partsdraw::copyToTexture(out.data(), layout.ulCellWidth, layout.ulCellHeight, 0, 0, sheet, x, y, layout.ulCellWidth,
                           layout.ulCellHeight);
  return out;
}

bool allWhite(const std::vector<uint8_t>& texels) {
  for (uint8_t b : texels) {
    if (b != 0xFF) return false;
  }
  return true;
}

struct SheetCase {
  const char* what;
  mkscenedb::Sheet made;
  uint32_t minWidth, minHeight;
  std::vector<std::pair<const partsdraw::StorageInfo*, int>> tables;  // layout, cells
};

class PartsTextureSheets : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(pen_.isOpen()) << "the plate font: " << mkscenedb::defaultPlateFont(); }
  const mkscenedb::GlyphPen pen_{mkscenedb::defaultPlateFont()};
};

TEST_F(PartsTextureSheets, SheetsReadBackWithDistinctCells) {
  const SheetCase cases[] = {
      {"numeric", mkscenedb::numericSheet(pen_), 300, 230,
       {{&platedraw::kLargeNumber, 10}, {&platedraw::kSmallNumber2, 10}, {&platedraw::kSmallNumber3, 10}}},
      {"home city", mkscenedb::homeCitySheet(pen_, mkscenedb::plateTexts()), 864, 512,
       {{&platedraw::kKana, 73}, {&platedraw::kPlace, 107}}},
      {"sticker", mkscenedb::stickerSheet(pen_), 256, 256, {}},
  };
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.what);
    const mkscenedb::Sheet& made = c.made;
    const std::vector<uint8_t> file = mkscenedb::tgaFile(made);
    cTGAImage image;
    image.initialize(file.data(), file.size());
    const cTGAImage::TGA_HEADER& h = image.getFileHeader();
    EXPECT_EQ(h.ubPixelDepth, 32);
    EXPECT_EQ(h.ubImageType, 2);
    EXPECT_EQ(h.ubImageDescriptor & 0x20, 0) << "bottom row first";
    EXPECT_GE(h.usWidth, c.minWidth);
    EXPECT_GE(h.usHeight, c.minHeight);
    const partsdraw::sSheet sheet = partsdraw::sheetOf(&image);
    ASSERT_NE(sheet.pixels, nullptr);
    // The routines' top-left texel is the tool's top-left one.
    std::vector<uint8_t> corner(4);
    partsdraw::copyToTexture(corner.data(), 1, 1, 0, 0, sheet, 0, 0, 1, 1);
    const uint32_t expected = made.texels[0];
    EXPECT_EQ(corner[0] | corner[1] << 8 | corner[2] << 16 | static_cast<uint32_t>(corner[3]) << 24, expected);
    for (const auto& [layout, cells] : c.tables) {
      std::set<std::vector<uint8_t>> seen;
      for (int n = 0; n < cells; ++n) {
        const std::vector<uint8_t> texels = cell(sheet, *layout, n);
        if (layout == &platedraw::kKana && (n == 46 || n == 47)) {
          EXPECT_TRUE(allWhite(texels)) << "blank kana cell " << n;
          continue;
        }
        EXPECT_FALSE(allWhite(texels)) << "cell " << n;
        EXPECT_TRUE(seen.insert(texels).second) << "cell " << n << " repeats another";
      }
    }
  }
  // The sixteen stickers differ from each other.
  const mkscenedb::Sheet stickers = mkscenedb::stickerSheet(pen_);
  const std::vector<uint8_t> file = mkscenedb::tgaFile(stickers);
  cTGAImage image;
  image.initialize(file.data(), file.size());
  const partsdraw::StorageInfo layout = {0, 0, 0, 0, 64, 64, 4, 1};
  std::set<std::vector<uint8_t>> seen;
  for (int n = 0; n < 16; ++n) EXPECT_TRUE(seen.insert(cell(partsdraw::sheetOf(&image), layout, n)).second) << n;
}

// The cells hold the font's glyphs: each is what the pen draws for that character alone in a
// box of the cell's size (the digit, the kana, the area name), so the plate reads as text. The
// glyphs are grey at their edges and black inside, and fill their cells without touching the
// border.
TEST_F(PartsTextureSheets, CellsHoldTheFontsGlyphsOfTheirTexts) {
  const mkscenedb::PlateTexts texts = mkscenedb::plateTexts();
  ASSERT_EQ(texts.kanaCells.size(), 73u);
  ASSERT_EQ(texts.areaNames.size(), 107u);
  const mkscenedb::Sheet numeric = mkscenedb::numericSheet(pen_);
  const mkscenedb::Sheet homeCity = mkscenedb::homeCitySheet(pen_, texts);
  ASSERT_EQ(numeric.width, 512u);
  ASSERT_EQ(homeCity.width, 864u);
  struct Case {
    const char* what;
    const mkscenedb::Sheet* sheet;
    int64_t x, y, w, h;
    std::u16string text;
    bool stretch;
    std::u16string sizeBy;
  };
  const Case cases[] = {
      {"large 7", &numeric, 2 * 40, 1 * 72, 38, 70, u"7", true, u"8"},
      {"small 3 of three", &numeric, 3 * 24, 144, 22, 38, u"3", true, u"8"},
      {"small 9 of two", &numeric, 9 * 30, 192, 30, 38, u"9", true, u"8"},
      {"kana cell 0", &homeCity, 0, 0, 32, 32, mkscenedb::ucs2OfShiftJis(texts.kanaCells[0]), false, u""},
      {"kana cell 20", &homeCity, 32, 4 * 32, 32, 32, mkscenedb::ucs2OfShiftJis(texts.kanaCells[20]), false, u""},
      {"area 25", &homeCity, 192 + 96, 9 * 32, 96, 32, mkscenedb::ucs2OfShiftJis(texts.areaNames[25]), false, u""},
      {"area 106", &homeCity, 192 + 6 * 96, 10 * 32, 96, 32, mkscenedb::ucs2OfShiftJis(texts.areaNames[106]), false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mkscenedb::Sheet alone;
    alone.width = static_cast<uint32_t>(c.w);
    alone.height = static_cast<uint32_t>(c.h);
    alone.texels.assign(static_cast<size_t>(c.w * c.h), 0xFFFFFFFFu);
    ASSERT_TRUE(pen_.draw(alone, 0, 0, c.w, c.h, c.text, c.stretch, c.sizeBy));
    size_t black = 0, grey = 0;
    for (int64_t j = 0; j < c.h; ++j) {
      for (int64_t i = 0; i < c.w; ++i) {
        const uint32_t t = c.sheet->texels[static_cast<size_t>(c.y + j) * c.sheet->width + c.x + i];
        ASSERT_EQ(t, alone.texels[static_cast<size_t>(j * c.w + i)]) << i << "," << j;
        const uint32_t level = t & 0xFFu;
        EXPECT_TRUE((t >> 8 & 0xFFu) == level && (t >> 16 & 0xFFu) == level && t >> 24 == 0xFFu) << "grey, opaque";
        black += level < 0x40 ? 1 : 0;
        grey += level >= 0x40 && level < 0xC0 ? 1 : 0;
        if (i == 0 || j == 0 || i == c.w - 1 || j == c.h - 1) {
          EXPECT_EQ(level, 0xFFu) << "the border stays paper";
        }
      }
    }
    EXPECT_GT(black, static_cast<size_t>(c.w * c.h / 20)) << "a glyph's strokes";
    EXPECT_GT(grey, 0u) << "smoothed edges";
  }
  // The digits are the font's at one size: a 1 has far less ink than an 8 of the same cell;
  // characters the font lacks draw nothing.
  auto ink = [](const mkscenedb::Sheet& s, int64_t x, int64_t y, int64_t w, int64_t h) {
    size_t n = 0;
    for (int64_t j = y; j < y + h; ++j) {
      for (int64_t i = x; i < x + w; ++i) n += (s.texels[static_cast<size_t>(j) * s.width + i] & 0xFFu) < 0x80 ? 1 : 0;
    }
    return n;
  };
  EXPECT_LT(ink(numeric, 1 * 40, 0, 38, 70) * 2, ink(numeric, 3 * 40, 72, 38, 70));
  mkscenedb::Sheet scratch;
  scratch.width = scratch.height = 32;
  scratch.texels.assign(32 * 32, 0xFFFFFFFFu);
  EXPECT_FALSE(pen_.draw(scratch, 0, 0, 32, 32, u"\uE000", false));
  EXPECT_EQ(ink(scratch, 0, 0, 32, 32), 0u);
  EXPECT_EQ(mkscenedb::ucs2OfShiftJis("\x82\xA0" "A\x81"), std::u16string(u"\u3042A\uFFFD"));
  // Without a font nothing is written.
  const mkscenedb::GlyphPen none("/nonexistent/font.ttf");
  EXPECT_FALSE(none.isOpen());
  EXPECT_EQ(mkscenedb::numericSheet(none).width, 0u);
}

}  // namespace
