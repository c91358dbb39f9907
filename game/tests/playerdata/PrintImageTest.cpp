// The card-face canvas and print image: glyph indices, the FON reader with its checks, the
// text setters' positions and cuts, the areas and the one-bit export.
#include "game/playerdata/PrintBitmaps.h"
#include "game/playerdata/PrintImage.h"
#include "tools/mkfon/FonWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A font whose glyph i is solid, (i % 5) + 2 columns wide, with the given height.
std::vector<mkfon::Glyph> solidGlyphs(int height, int count = mkfon::kGlyphCount) {
  std::vector<mkfon::Glyph> g(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Neighbouring glyphs differ in width, so a lookup that is off by one changes the measured
    // columns: glyph 33 gives 33 % 5 + 2 = 5, glyph 34 gives 6 and glyph 35 gives 2. The expected
    // columns in the tests below rest on this formula.
    g[i].width = static_cast<uint8_t>(i % 5 + 2);
    g[i].dots.assign(static_cast<size_t>(g[i].width) * height, 1);
  }
  return g;
}

// The ASSERT returns from this helper only, not from the calling test, which goes on after the
// recorded failure.
void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Each test gets its own pair of solid fonts, 22 and 38 rows high, and has cPrintImage look for
// them there. The font folder is static state of cPrintImage, so it is set before a test and reset
// after it.
class CardFace : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    dir = fs::path(::testing::TempDir()) / ("cardface_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    writeFile(dir / "TORVGOTHIC.22.FON", mkfon::encodeFon(solidGlyphs(22), 22));
    writeFile(dir / "TORVGOTHIC.38.FON", mkfon::encodeFon(solidGlyphs(38), 38));
    cPrintImage::setFontFolder((dir.string() + "/").c_str());
  }
  void TearDown() override {
    // The folder setting outlives the fixture, so it is reset before the files under it are
    // removed.
    cPrintImage::setFontFolder(nullptr);
    fs::remove_all(dir);
  }
  // The leftmost and rightmost inked column of a row range, -1 when none.
  static std::pair<int, int> inkColumns(const cBmpImageGS& c, int y0, int y1) {
    // Columns are the outer loop, so the first hit fixes lo and the last column with a hit ends up
    // in hi. Both ends are inclusive, while row y1 is not scanned.
    int lo = -1, hi = -1;
    for (int x = 0; x < c.getWidth(); ++x)
      for (int y = y0; y < y1; ++y)
        if (c.pixel(x, y) != 0) {
          if (lo < 0) lo = x;
          hi = x;
        }
    return {lo, hi};
  }
  fs::path dir;
};

// Single bytes 0x20 to 0x80 map to 0 to 96 and 0xA0 to 0xDF to 98 to 161. Pairs start at 162 with
// 188 glyphs per lead byte: trail bytes run from 0x40 to 0xFC without 0x7F, so 0x80 is 0x40 - 1 =
// 63. Lead bytes 0xE0 to 0xEF follow directly on 0x9F, so 0xE0 is lead number 31.
TEST(CardFaceCanvas, GlyphIndices) {
  const struct {
    const char* text;
    int index;
    int length;
  } cases[] = {
      {" ", 0, 1},           {"A", 33, 1},          {"\x80", 96, 1},        {"\xA0", 98, 1},
      {"\xDF", 161, 1},      {"\x81\x40", 162, 2},  {"\x81\x7E", 162 + 62, 2}, {"\x81\x80", 162 + 63, 2},
      {"\x81\xFC", 162 + 187, 2}, {"\x82\x40", 350, 2}, {"\x9F\xFC", 162 + 188 * 30 + 187, 2},
      {"\xE0\x40", 162 + 188 * 31, 2}, {"\xEF\xFC", 162 + 188 * 46 + 187, 2},
      {"\xF0\x40", -1, 0},   {"\x1F", -1, 0},       {"\x81\x7F", -1, 0},    {"\x81\x3F", -1, 0},
      {"\x81", -1, 0},       {"\x81\xFD", -1, 0},   {"\x9F", -1, 0},
  };
  for (const auto& c : cases) {
    const auto* p = reinterpret_cast<const uint8_t*>(c.text);
    const auto* start = p;
    EXPECT_EQ(cBmpImageGS::glyphIndex(p), c.index) << c.text;
    // glyphIndex moves the pointer past the bytes it used and leaves it in place for an invalid
    // code. A lone lead byte takes the terminator as its trail byte, which is no valid one, so the
    // pointer does not step over the end of the string.
    EXPECT_EQ(p - start, c.length) << c.text;
  }
}

TEST_F(CardFace, DrawStringLimitAndWidth) {
  cBmpImageGS canvas(100, 40);
  EXPECT_EQ(canvas.DrawString("A", 0, 0, 100, false), -1);  // no font
  ASSERT_EQ(canvas.OpenFont((dir / "TORVGOTHIC.22.FON").c_str()), 0);
  EXPECT_EQ(canvas.DrawString(nullptr, 0, 0, 100, false), -1);
  // The literal is split because A, B and C are hex digits and would otherwise become part of the
  // escape. The invalid first byte ends the text with a width of 0.
  EXPECT_EQ(canvas.DrawString("\xF0" "ABC", 0, 0, 100, false), 0);
  // 'A' is index 33: 5 columns, 'B' 6, 'C' 2: 13 columns; the limit of 7 draws 7.
  EXPECT_EQ(canvas.DrawString("ABC", 10, 5, 7, false), 13);
  // 'A' fills columns 10 to 14 and the first two columns of 'B' fill 15 and 16, so the limit can
  // cut through a glyph. The returned 13 is the width of the uncut text.
  EXPECT_EQ(inkColumns(canvas, 0, 40), std::make_pair(10, 16));
  EXPECT_EQ(canvas.pixel(10, 5), 128);
  // The 22 rows start at y = 5 and end at 26, so rows 4 and 27 stay blank.
  EXPECT_EQ(canvas.pixel(10, 26), 128);
  EXPECT_EQ(canvas.pixel(10, 27), 0);
  EXPECT_EQ(canvas.pixel(10, 4), 0);
  // Inverted text clears.
  EXPECT_EQ(canvas.DrawString("A", 10, 5, 100, true), 5);
  EXPECT_EQ(canvas.pixel(10, 5), 0);
  // The inverted 'A' clears its own columns 10 to 14 only; column 15 still holds the ink of 'B'
  // from the earlier call.
  EXPECT_EQ(canvas.pixel(15, 5), 128);
  // The end of the canvas clips; the width still counts.
  canvas.Clear();
  EXPECT_EQ(canvas.DrawString("AAAAAAAAAAAAAAAAAAAAAAAAA", 95, 30, 1000, false), 125);
  EXPECT_EQ(inkColumns(canvas, 0, 40), std::make_pair(95, 99));
  EXPECT_EQ(canvas.OpenFont((dir / "missing.FON").c_str()), -1);
  // A failed open also drops the font that was open before, so the canvas does not go on drawing
  // with the old one.
  EXPECT_FALSE(canvas.isFontOpen());
}

// Fonts with faults: glyph 0 (a space) is wrong in each, glyph 33 ('A') is sound.
TEST_F(CardFace, BadFontsAreChecked) {
  auto base = [] {
    // Forty glyphs are enough to reach index 33. At 4 rows high, a sound " A" is 2 + 3 = 5 columns
    // wide.
    std::vector<mkfon::Glyph> g(40);
    g[33].width = 3;
    g[33].dots.assign(3 * 4, 1);
    g[0].width = 2;
    g[0].dots.assign(2 * 4, 1);
    return mkfon::encodeFon(g, 4);
  };
  // The table begins after a 6-byte header and has 4 bytes per glyph: a 3-byte offset, low byte
  // first, then the width.
  auto entryAt = [](std::vector<uint8_t>& f, int i) { return f.data() + 6 + 4 * i; };
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> hurt;
    // A value of -1 marks a font that OpenFont must refuse, so nothing is drawn for it.
    int spaceColumns;  // inked columns the space may draw
    int width;         // DrawString(" A")
  };
  // Damage to one record costs only ink: the space still advances by its table width and 'A'
  // follows it. With the width set to 200 the text measures 200 + 3 = 203, yet the space inks only
  // its two real columns. A table cut to 10 of its 40 entries, or a file shorter than the header,
  // fails at opening.
  const Case cases[] = {
      {"sound", [](std::vector<uint8_t>&) {}, 2, 5},
      {"record past the file",
       [&](std::vector<uint8_t>& f) {
         // Only the low three bytes of this offset go into the entry, so the width in the fourth
         // byte stays 2.
         const uint32_t off = static_cast<uint32_t>(f.size() + 100);
         std::memcpy(entryAt(f, 0), &off, 3);
       },
       0, 5},
      {"record longer than the largest", [&](std::vector<uint8_t>& f) { f[2] = 4; f[3] = 0; }, 1, 5},
      {"width beyond the record", [&](std::vector<uint8_t>& f) { entryAt(f, 0)[3] = 200; }, 2, 203},
      {"truncated table", [&](std::vector<uint8_t>& f) { f.resize(6 + 4 * 10); }, -1, -1},
      {"short header", [&](std::vector<uint8_t>& f) { f.resize(5); }, -1, -1},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> f = base();
    c.hurt(f);
    writeFile(dir / "bad.FON", f);
    cBmpImageGS canvas(300, 10);
    const int opened = canvas.OpenFont((dir / "bad.FON").c_str());
    if (c.spaceColumns < 0) {
      EXPECT_EQ(opened, -1) << c.name;
      continue;
    }
    ASSERT_EQ(opened, 0) << c.name;
    EXPECT_EQ(canvas.DrawString(" A", 0, 0, 1000, false), c.width) << c.name;
    int spaceInk = 0;
    // 'A' starts at column 2 or later in each case that opens, so columns 0 and 1 can hold only
    // the ink of the space.
    for (int x = 0; x < 2; ++x) spaceInk += canvas.pixel(x, 0) != 0;
    EXPECT_EQ(spaceInk, c.spaceColumns) << c.name;
  }
}

TEST_F(CardFace, TallFontIsClippedToTheCanvas) {
  std::vector<mkfon::Glyph> g(40);
  g[33].width = 250;
  g[33].dots.assign(250u * 250, 1);
  writeFile(dir / "tall.FON", mkfon::encodeFon(g, 250));
  cPrintImage image;
  cBmpImageGS& canvas = image.canvas();
  ASSERT_EQ(canvas.OpenFont((dir / "tall.FON").c_str()), 0);
  // Each glyph is 250 columns wide, so the measured width is 750 although the canvas ends at
  // column 555. The first glyph is cut at the right and bottom edges, and the other two start at
  // 650 and 900, wholly outside.
  EXPECT_EQ(canvas.DrawString("AAA", 400, 300, 10000, false), 750);
  EXPECT_EQ(canvas.pixel(555, 399), 128);
  EXPECT_EQ(canvas.pixel(399, 299), 0);
}

// A third character of 93 73, 8C A7 or 95 7B is dropped, while 82 A4 stays. The last case is cut
// by length and not by width: ten letters would take 40 columns, well inside the limit of 66, but
// only seven are drawn.
TEST_F(CardFace, HomeAreaCut) {
  const struct {
    const char* text;
    const char* drawn;
  } cases[] = {
      {"\x82\xa0\x82\xa2\x93\x73", "\x82\xa0\x82\xa2"},
      {"\x82\xa0\x82\xa2\x8C\xA7", "\x82\xa0\x82\xa2"},
      {"\x82\xa0\x82\xa2\x95\x7B", "\x82\xa0\x82\xa2"},
      {"\x82\xa0\x82\xa2\x82\xa4", "\x82\xa0\x82\xa2\x82\xa4"},
      {"ABCDEFGHIJ", "ABCDEFG"},
  };
  for (const auto& c : cases) {
    cPrintImage a, b;
    a.setHomeArea(c.text);
    ASSERT_EQ(b.canvas().OpenFont((dir / "TORVGOTHIC.22.FON").c_str()), 0);
    b.canvas().DrawString(c.drawn, 440, 25, 66, false);
    EXPECT_EQ(std::memcmp(a.canvas().getPixels(), b.canvas().getPixels(), 556 * 400), 0) << c.drawn;
    // Two blank canvases would also compare equal, so the text rows must hold ink.
    EXPECT_NE(inkColumns(a.canvas(), 25, 47).first, -1);
  }
}

// A one-digit round count starts at column 158 and a two-digit one at 148, whatever the glyph
// widths are, and 0 draws nothing.
TEST_F(CardFace, TextPositions) {
  const struct {
    const char* name;
    std::function<void(cPrintImage&)> draw;
    int left, right, top;  // first and last inked column, first inked row
  } cases[] = {
      {"around 7", [](cPrintImage& p) { p.setAroundNum(7); }, 158, 162, 347},     // '7' = 23: 5 columns
      {"around 12", [](cPrintImage& p) { p.setAroundNum(12); }, 148, 156, 347},  // '1' = 17: 4, '2' = 18: 5
      {"around 0", [](cPrintImage& p) { p.setAroundNum(0); }, -1, -1, -1},
      {"user name", [](cPrintImage& p) { p.setUserName("A"); }, 94, 98, 17},
      {"issuer", [](cPrintImage& p) { p.setIssuer("A"); }, 90, 94, 81},
      {"licence", [](cPrintImage& p) { p.setLicenseID("A"); }, 88, 92, 136},
  };
  for (const auto& c : cases) {
    cPrintImage p;
    c.draw(p);
    const auto cols = inkColumns(p.canvas(), 0, 400);
    EXPECT_EQ(cols.first, c.left) << c.name;
    if (c.left < 0) continue;
    EXPECT_EQ(cols.second, c.right) << c.name;
    int top = -1;
    // The glyphs are solid, so the leftmost inked column has ink from the first text row on and
    // one column is enough to find the top.
    for (int y = 0; y < 400 && top < 0; ++y)
      if (p.canvas().pixel(c.left, y) != 0) top = y;
    EXPECT_EQ(top, c.top) << c.name;
  }
}

TEST_F(CardFace, BitmapsAndAvatar) {
  cPrintImage p;
  p.setClass(16);
  // The canvas holds one byte per pixel, so row 264, column 30 is at 264 * 556 + 30. Only the
  // first row of the bitmap, 88 pixels, is compared.
  EXPECT_EQ(std::memcmp(&p.canvas().getPixels()[264 * 556 + 30], _class_mat_tbl[16].pixels, 88), 0);
  p.clear();
  p.setExpireCount(4);  // nothing
  EXPECT_EQ(inkColumns(p.canvas(), 0, 400).first, -1);
  p.setExpireCount(2);
  EXPECT_EQ(p.canvas().pixel(225, 174), _count_mat_ja_tbl[2].pixels[0]);
  p.clear();
  // The low bits choose the slots, which are 36 columns apart from x = 184. Slot 2 therefore
  // starts at 256, and its 24 columns end at 279.
  p.setOccupiedArea(0x05, 0);  // slots 0 and 2, plain
  const auto cols = inkColumns(p.canvas(), 250, 298);
  EXPECT_EQ(cols.first, 184);
  EXPECT_EQ(cols.second, 184 + 72 + 23);
  EXPECT_EQ(inkColumns(p.canvas(), 220 - 1, 220).first, -1);
  EXPECT_EQ(std::memcmp(&p.canvas().getPixels()[250 * 556 + 184], _area_mat_ja_tbl[0].pixels, 24), 0);
  p.clear();
  p.setOccupiedArea(0x10, 1);  // every slot, slot 4 struck
  // The table holds a plain and a struck picture for each slot, so struck slot 4 is entry 2 * 4 +
  // 1 = 9 and plain slot 5 is entry 10. Slot 4 begins the second row, at y = 320.
  EXPECT_EQ(std::memcmp(&p.canvas().getPixels()[320 * 556 + 184], _area_mat_ja_tbl[9].pixels, 24), 0);
  EXPECT_EQ(std::memcmp(&p.canvas().getPixels()[320 * 556 + 220], _area_mat_ja_tbl[10].pixels, 24), 0);

  std::vector<uint8_t> avatar(256 * 256);
  // Each avatar byte equals its column, so a canvas pixel tells which source column it came from.
  for (int i = 0; i < 256 * 256; ++i) avatar[i] = static_cast<uint8_t>(i % 256);
  p.clear();
  p.setAvatarImage(avatar.data());
  EXPECT_EQ(p.canvas().pixel(330, 128), 0);
  // The area is 181 columns wide and shows source columns 38 to 218. Brightness turns into ink as
  // 128 - value / 2, so column 38 gives 109 and column 218 gives 19.
  EXPECT_EQ(p.canvas().pixel(331, 128), 128 - 38 / 2);
  EXPECT_EQ(p.canvas().pixel(511, 383), 128 - 218 / 2);
  EXPECT_EQ(p.canvas().pixel(512, 383), 0);
  avatar.assign(256 * 256, 255);
  p.setAvatarImage(avatar.data());
  // White becomes 128 - 127 = 1, not 0, and replaces the earlier pixel without a clear in between.
  EXPECT_EQ(p.canvas().pixel(400, 200), 1);  // white
}

TEST(CardFaceAreas, Queries) {
  int x, y, w, h;
  EXPECT_TRUE(cPrintImage::getImageArea(8, x, y, w, h, false));
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({331, 128, 181, 256}));
  EXPECT_FALSE(cPrintImage::getImageArea(8, x, y, w, h, true));
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({331, 128, 181, 256}));
  EXPECT_TRUE(cPrintImage::getImageArea(9, x, y, w, h, true));
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({225, 174, 96, 40}));
  // The rectangle is filled in even when the answer is false; these numbers differ from those of
  // the call before, so they are not left over.
  EXPECT_FALSE(cPrintImage::getImageArea(0, x, y, w, h, false));
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({90, 16, 228, 38}));
  EXPECT_TRUE(cPrintImage::getImageArea(12, x, y, w, h, false));
  EXPECT_EQ(x, 331);
  cPrintImage::getInterimImageArea(x, y, w, h);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({88, 16, 232, 40}));
  cPrintImage::getVoidImageArea(x, y, w, h);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({44, 133, 160, 88}));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(cPrintImage::getImageAreaKind(i), i + 1);
  EXPECT_EQ(cPrintImage::getImageAreaNum(true), 9);
  EXPECT_EQ(cPrintImage::getImageAreaNum(false), 8);
}

TEST(CardFaceExport, AllZeroAndAll128) {
  cPrintImage p;
  uint8_t* out = p.exportImage();
  ASSERT_NE(out, nullptr);
  for (int i = 0; i < cPrintImage::kExportSize; ++i) ASSERT_EQ(out[i], 0) << i;
  // exportImage returns an array that the caller must release with delete[].
  delete[] out;
  std::memset(p.canvas().getPixels(), 128, 556 * 400);
  out = p.exportImage();
  for (int y = 0; y < 400; ++y) {
    for (int b = 0; b < 69; ++b) ASSERT_EQ(out[70 * y + b], 0xFF) << y;
    // The leftmost pixel is the lowest bit of a byte, so the last four pixels of a row fill the
    // low half and the padding bits stay 0.
    ASSERT_EQ(out[70 * y + 69], 0x0F) << y;  // 556 = 69 x 8 + 4
  }
  delete[] out;
}

TEST(CardFaceExport, Diffusion) {
  // Row 0: 100 spreads 300 right, 300 down, 200 down-right; 100 + 300/8 prints; the last
  // column spreads down only. Row 1 starts from (300, 200, 300).
  cBmpImageGS c(3, 2);
  std::memset(c.getPixels(), 100, 6);
  // The buffer starts with stray bits, so the exact values below also show that the export clears
  // bits it does not print.
  uint8_t out[2] = {0xAA, 0xAA};
  ASSERT_EQ(c.ExportAsBW(out), 0);
  EXPECT_EQ(out[0], 0x02);
  // Row 1 in numbers: 100 + 300/8 = 137 prints and spreads nothing, 100 + 200/8 = 125 does not
  // print and passes 375 on, and 100 + (300 + 375)/8 = 184 prints. That sets bits 0 and 2.
  EXPECT_EQ(out[1], 0x05);
  // Lines (255) and text (128) print alone; 127 alone does not.
  cBmpImageGS d(10, 1);
  d.getPixels()[1] = 127;
  d.getPixels()[4] = 128;
  d.getPixels()[9] = 255;
  uint8_t o2[2];
  ASSERT_EQ(d.ExportAsBW(o2), 0);
  // The 127 passes about 47 to its right neighbour, too little to print there, so only bit 4 is
  // set. Pixel 9 is bit 1 of the second byte.
  EXPECT_EQ(o2[0], 0x10);
  EXPECT_EQ(o2[1], 0x02);
}

TEST_F(CardFace, TestPattern) {
  cPrintImage p;
  p.setTestPattern();
  // Both inked points lie on the diagonal x + y = 951; the blank point below adds up to 950 and
  // lies just beside it.
  EXPECT_EQ(p.canvas().pixel(555, 396), 255);
  EXPECT_EQ(p.canvas().pixel(552, 399), 255);
  EXPECT_EQ(p.canvas().pixel(553, 397), 0);
  EXPECT_EQ(p.canvas().pixel(9, 9), 128);  // "[TEST]" over the lines
  EXPECT_EQ(p.canvas().pixel(469, 365), 128);
}

// The data tree's writer over IPA Gothic: 'A' has ink inside its cell, a space none.
TEST(CardFaceFontWriter, OutlineFontReadsBack) {
  const char* gothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
  if (!fs::exists(gothic)) GTEST_SKIP() << "IPA Gothic is not installed";
  const fs::path out = fs::path(::testing::TempDir()) / ("fon_" + std::to_string(::getpid()) + ".FON");
  std::string error;
  // The two characters drawn below have the indices 33 and 350 + 95 = 445, both under 500. The
  // file still reports the full glyph count.
  ASSERT_TRUE(mkfon::writeFon(gothic, 22, out.string(), &error, 0, 500)) << error;
  cBmpImageGS canvas(200, 30);
  ASSERT_EQ(canvas.OpenFont(out.c_str()), 0);
  EXPECT_EQ(canvas.getGlyphCount(), mkfon::kGlyphCount);
  EXPECT_EQ(canvas.getGlyphHeight(), 22);
  const int w = canvas.DrawString("A \x82\xa0", 0, 0, 200, false);  // A, space, あ
  EXPECT_GT(w, 20);
  int ink = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 200; ++x) ink += canvas.pixel(x, y) == 128;
  EXPECT_GT(ink, 40);

  fs::remove(out);
}

}  // namespace
