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
  mkscenedb::Sheet (*make)();
  uint32_t minWidth, minHeight;
  std::vector<std::pair<const partsdraw::StorageInfo*, int>> tables;  // layout, cells
};

TEST(PartsTextureSheets, SheetsReadBackWithDistinctCells) {
  const SheetCase cases[] = {
      {"numeric", mkscenedb::numericSheet, 300, 230,
       {{&platedraw::kLargeNumber, 10}, {&platedraw::kSmallNumber2, 10}, {&platedraw::kSmallNumber3, 10}}},
      {"home city", mkscenedb::homeCitySheet, 864, 512, {{&platedraw::kKana, 73}, {&platedraw::kPlace, 107}}},
      {"sticker", mkscenedb::stickerSheet, 256, 256, {}},
  };
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(c.what);
    const mkscenedb::Sheet made = c.make();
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
  const mkscenedb::Sheet stickers = mkscenedb::stickerSheet();
  const std::vector<uint8_t> file = mkscenedb::tgaFile(stickers);
  cTGAImage image;
  image.initialize(file.data(), file.size());
  const partsdraw::StorageInfo layout = {0, 0, 0, 0, 64, 64, 4, 1};
  std::set<std::vector<uint8_t>> seen;
  for (int n = 0; n < 16; ++n) EXPECT_TRUE(seen.insert(cell(partsdraw::sheetOf(&image), layout, n)).second) << n;
}

}  // namespace
