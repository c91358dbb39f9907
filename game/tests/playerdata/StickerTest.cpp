// Team stickers drawn: the font container's grey levels, device, line metrics and decorations
// (against the text library's rasteriser on the same scaler), the sticker renderer's
// backgrounds, ramps and line placement, and the texture made from a description.
#include "game/playerdata/FontContainer.h"
#include "game/playerdata/StickerRender.h"
#include "game/playerdata/TeamSticker.h"
#include "game/tests/fakes/RendererFakes.h"

#include "fontscaler/tests/FontBuilder.h"
#include "kormelin/System.h"
#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class StickerFonts : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("sticker_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    fit1k_ = fonttest::buildFont(fonttest::sampleFiT1K(1));
    write("a.fit", fit1k_);
    write("b.fit", fonttest::buildFont(fonttest::sampleFiT(1)));
    std::vector<uint8_t> bad = fit1k_;
    std::memcpy(bad.data(), "FWJX", 4);
    write("bad.fit", bad);
  }
  void TearDown() override { fs::remove_all(dir_); }
  void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen((dir_ / name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
  std::vector<uint8_t> fit1k_;
};

TEST(FontContainerDevice, GreyTableAndLevels) {
  const int cover[] = {0, 1, 9, 10, 255, 248, 247};
  const int level[] = {0, 2, 2, 3, 31, 31, 30};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(cFontContainer::grayTable[cover[i]], level[i]) << cover[i];
  for (int c = 1; c < 256; ++c) EXPECT_GE(cFontContainer::grayTable[c], 2);

  uint8_t buffer[40] = {};
  sSweptPixState d;
  fSweptPix_ct(&d, buffer, 8, 40, 2, 1, false);
  fSweptPixPointPixel(&d.map, 1, 2);  // (3, 3): index 27
  EXPECT_EQ(d.index, 27);
  fSweptPixSetGrayScale(&d.map, 4095);
  EXPECT_EQ(buffer[27], 255);
  fSweptPixSkipPixels(&d.map, 1);
  fSweptPixSetGrayScale(&d.map, 2048);
  EXPECT_EQ(buffer[28], 128);
  fSweptPixSkipPixels(&d.map, 1);
  fSweptPixOnPixel(&d.map);
  EXPECT_EQ(buffer[29], 255);
  EXPECT_TRUE(fSweptPixIsOn(&d.map));
  sSweptPixState inv;
  fSweptPix_ct(&inv, buffer, 8, 40, 0, 0, true);
  fSweptPixPointPixel(&inv.map, 0, 0);
  fSweptPixSetGrayScale(&inv.map, 4095);
  EXPECT_EQ(buffer[0], 0);
  buffer[1] = 9;
  fSweptPixSkipPixels(&inv.map, 1);
  fSweptPixOnPixel(&inv.map);
  EXPECT_EQ(buffer[1], 0);
  // Before the start and past the end nothing is written.
  uint8_t guarded[60] = {};
  fSweptPix_ct(&d, guarded + 10, 8, 40, 0, 0, false);
  for (auto p : {std::pair<int16_t, int16_t>{0, -1}, {0, 5}, {-1, 0}, {8, 0}, {7, 4}}) {
    fSweptPixPointPixel(&d.map, p.first, p.second);
    fSweptPixSetGrayScale(&d.map, 4095);
  }
  EXPECT_EQ(guarded[10 + 39], 255);  // (7, 4), the last pixel
  int written = 0;
  for (uint8_t v : guarded) written += v != 0;
  EXPECT_EQ(written, 1);
}

TEST_F(StickerFonts, OpenAndTags) {
  cFontContainer font;
  EXPECT_FALSE(font.open(path("bad.fit").c_str()));
  EXPECT_FALSE(font.open(path("missing.fit").c_str()));
  ASSERT_TRUE(font.open(path("a.fit").c_str()));
  EXPECT_EQ(font.GetUnitsPerEM(), 1000);
  EXPECT_EQ(font.GetAscender(), 800);
  EXPECT_STREQ(font.GetFontName(), "TestFace");
  ASSERT_TRUE(font.open(path("b.fit").c_str()));
  EXPECT_GT(font.GetUnitsPerEM(), 0);
  // A font without units per em is refused with code 3; one that does not parse too.
  fonttest::FontSpec zero = fonttest::sampleFiT1K(1);
  zero.unitsPerEm = 0;
  const std::vector<uint8_t> z = fonttest::buildFont(zero);
  cFontContainer other;
  EXPECT_THROW(other.openMemory(z.data(), static_cast<uint32_t>(z.size())), int);
  // From a file too, without losing the file's image (the leak check of the sanitizer run).
  write("zero.fit", z);
  EXPECT_THROW(other.open(path("zero.fit").c_str()), int);
  std::vector<uint8_t> cut(fit1k_.begin(), fit1k_.begin() + 100);
  try {
    other.openMemory(cut.data(), static_cast<uint32_t>(cut.size()));
    ADD_FAILURE() << "a cut font opened";
  } catch (int code) {
    EXPECT_TRUE(code == 2 || code == 3) << code;
  }
}

TEST_F(StickerFonts, LineMetricsAtPointSixteen) {
  cFontContainer font;
  ASSERT_TRUE(font.open(path("a.fit").c_str()));
  font.setPointSize(16);
  EXPECT_EQ(font.openRender(), 1);
  int x = 0, y = 0;
  font.GetPPEMs(x, y);
  EXPECT_EQ(x, 16);
  EXPECT_EQ(font.GetScaledAscender(), 16 * 800 / 1000);
  unsigned short text[] = {'A', 'A', 'X', 0};  // X has no glyph: -1
  int pitch, top, width, height;
  unsigned char* line = font.renderOneLineUTF16(pitch, top, width, height, text);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(pitch, 512);
  EXPECT_EQ(font.getLineRows(), 34);
  EXPECT_EQ(top, 8);
  const int base = 2 * 17 - 17 / 2 - 12;  // 14
  EXPECT_EQ(height, base);
  const int advance = font.renderOneUTF16('A');
  EXPECT_EQ(advance, (700 * 64 >> 6) * 16 / 1000);  // 11
  EXPECT_EQ(font.renderOneUTF16('X'), -1);
  EXPECT_EQ(width, 2 * advance - 1 + 2);
  // Copied rows: 1 .. 26 only.
  for (int r : {0, 27, 28, 33})
    for (int c = 0; c < 512; ++c) ASSERT_EQ(line[r * 512 + c], 0) << r;
  int ink = 0;
  for (int i = 0; i < 512 * 34; ++i) ink += line[i] != 0;
  EXPECT_GT(ink, 40);

  // Italic and decorated: the slant allowance truncate(base x 0.268) and 2 more.
  font.closeRender();
  font.setFontAttributes(true, false);
  font.setDecorationMode(2);
  font.openRender();
  font.renderOneLineUTF16(pitch, top, width, height, text);
  EXPECT_EQ(width, 2 * advance - 1 + static_cast<int>(height * 0.268f) + 2 + 2);
}

// The ink of a glyph: its set of covered pixels, relative to its leftmost and top ink.
std::set<std::pair<int, int>> shape(const uint8_t* pixels, int w, int h, bool bottomUp) {
  std::set<std::pair<int, int>> s;
  int left = w, topRow = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pixels[y * w + x] != 0) {
        const int row = bottomUp ? h - 1 - y : y;
        left = std::min(left, x);
        topRow = std::min(topRow, row);
      }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pixels[y * w + x] != 0) s.insert({x - left, (bottomUp ? h - 1 - y : y) - topRow});
  return s;
}

TEST_F(StickerFonts, GlyphInkMatchesTheTextRasteriser) {
  for (unsigned short ch : {u'A', u'B', u'D', u'H'}) {
    cFontContainer font;
    ASSERT_TRUE(font.open(path("a.fit").c_str()));
    font.setPointSize(16);
    font.openRender();
    ASSERT_GE(font.renderOneUTF16(ch), 0);
    // The raw coverage, before decoration: the bordered mode marks neighbours with 1.
    std::vector<uint8_t> cell(font.getCellBuffer(), font.getCellBuffer() + font.getCellWidth() * font.getCellHeight());
    for (auto& v : cell) v = v > 1 ? 1 : 0;
    dastel::fit::Font f;
    ASSERT_TRUE(f.loadFromMemory(fit1k_.data(), fit1k_.size(), false));
    dastel::fit::Rasterizer r;
    // 12 points at 96 dots per inch: an em of 16 pixels.
    ASSERT_TRUE(r.setup(&f, 12, 12, dastel::fit::Rasterizer::kFlagHints | dastel::fit::Rasterizer::kFlagStrong, 0));
    ASSERT_TRUE(r.rasterizeByGlyphIndex(f.getGlyphIndexByUNICODE(ch), false, dastel::fit::Rasterizer::kItalicNone));
    const std::set<std::pair<int, int>> ours = shape(cell.data(), font.getCellWidth(), font.getCellHeight(), true);
    const std::set<std::pair<int, int>> theirs = shape(r.getBitmap(), r.getPitch(), 32, false);
    ASSERT_FALSE(ours.empty());
    // The same scaler: only drop-out pixels may differ.
    std::vector<std::pair<int, int>> diff;
    std::set_symmetric_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(), std::back_inserter(diff));
    EXPECT_LE(diff.size(), ours.size() / 10 + 2) << "glyph " << ch;
  }
}

TEST_F(StickerFonts, OutlineModeLeavesARingAndAHollowGlyph) {
  cFontContainer font;
  ASSERT_TRUE(font.open(path("a.fit").c_str()));
  font.setPointSize(24);
  font.setDecorationMode(1);
  font.openRender();
  ASSERT_GT(font.renderOneUTF16('A'), 0);  // a solid square
  const int w = font.getCellWidth(), h = font.getCellHeight();
  const uint8_t* c = font.getCellBuffer();
  int ring = 0, left = w, right = -1, low = h, high = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t v = c[y * w + x];
      ASSERT_TRUE(v == 0 || v == 31) << x << "," << y << " " << int(v);
      if (v == 0) continue;
      ++ring;
      left = std::min(left, x), right = std::max(right, x), low = std::min(low, y), high = std::max(high, y);
    }
  ASSERT_GT(ring, 20);
  // Inside the ring the glyph is hollow.
  EXPECT_EQ(c[((low + high) / 2) * w + (left + right) / 2], 0);
  // Bordered mode keeps the glyph: its middle has ink, its border level 1.
  font.setDecorationMode(0);
  font.renderOneUTF16('A');
  EXPECT_EQ(c[((low + high) / 2) * w + (left + right) / 2], 31);
  EXPECT_EQ(c[((low + high) / 2) * w + left], 1);
  // Shadowing: a level-1 pixel right of and below (in cell rows) the ink.
  font.setDecorationMode(2);
  font.setShadowingGap(2);
  font.renderOneUTF16('A');
  EXPECT_EQ(c[(low) * w + right], 1);
}

// The outline of width w is every blank pixel that has ink w pixels away along a row, a column
// or a diagonal: the whole cell against that plain rule, for each width, and with a margin too
// small to hold the marks past the cell's right and bottom edges.
TEST_F(StickerFonts, OutlineMarksEveryBlankPixelWithInkWPixelsAway) {
  for (const int margin : {10, 1}) {
    for (const int width : {1, 2, 3}) {
      cFontContainer font;
      ASSERT_TRUE(font.open(path("a.fit").c_str()));
      font.setPointSize(24);
      font.setDecorationBufferMargin(margin);
      font.setBorderingWidth(width);
      font.openRender();
      ASSERT_GT(font.renderOneUTF16('H'), 0);  // bordered by 1: the ink is every level above 1
      const int w = font.getCellWidth(), h = font.getCellHeight();
      std::vector<uint8_t> ink(font.getCellBuffer(), font.getCellBuffer() + w * h);
      for (auto& v : ink) v = v > 1;
      font.setDecorationMode(1);
      ASSERT_GT(font.renderOneUTF16('H'), 0);
      const uint8_t* c = font.getCellBuffer();
      int marked = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          bool near = false;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
              const int sx = x + dx * width, sy = y + dy * width;
              // A mark lands in the work buffer only inside the cell plus its margin.
              if ((dx != 0 || dy != 0) && sx >= 0 && sx < w && sy >= 0 && sy < h && ink[sy * w + sx] &&
                  x + width < w + margin && y + width < h + margin)
                near = true;
            }
          const uint8_t expected = !ink[y * w + x] && near ? 31 : 0;
          ASSERT_EQ(c[y * w + x], expected) << "margin " << margin << " width " << width << " at " << x << "," << y;
          marked += expected != 0;
        }
      EXPECT_GT(marked, 20) << "margin " << margin << " width " << width;
    }
  }
}

TEST(StickerRenderBackground, Patterns) {
  cStickerRender r;
  r.setBG(2, 0xFF0000, 0x0000FF, 0);
  EXPECT_EQ(r.getColorCount(), 49);
  EXPECT_EQ(r.pixel(10, 0), 1);
  EXPECT_EQ(r.pixel(10, 95), 48);
  EXPECT_EQ(r.pixel(10, 48), 24);
  EXPECT_EQ(r.getColorTable()[1], 0xFF000000u);
  EXPECT_EQ(r.getColorTable()[48], 0x0000FF00u);
  EXPECT_EQ(r.getColorTable()[0], 0u);

  r.setBG(4, 0x000000, 0x808080, 0xFFFFFF);
  EXPECT_EQ(r.pixel(128, 48), 1);
  EXPECT_EQ(r.pixel(0, 0), 44);  // d = 1.375
  EXPECT_EQ(r.getColorTable()[1], 0u);
  EXPECT_EQ(r.getColorTable()[24], 0x80808000u);
  EXPECT_EQ(r.getColorTable()[25], 0x80808000u);
  EXPECT_EQ(r.getColorTable()[48], 0xFFFFFF00u);

  r.setBG(5, 0xFF0000, 0x00FF00, 0x0000FF);
  EXPECT_EQ(r.pixel(192, 72), 25);  // u = v = 0.5
  EXPECT_EQ(r.pixel(128, 48), 25);
  EXPECT_EQ(r.getColorTable()[25], 0x00FF0000u);
  EXPECT_EQ(r.pixel(255, 0), 47);  // u > v: 25 + t
  EXPECT_EQ(r.pixel(0, 95), 3);    // u < v: 25 - t

  r.setBG(1, 0x123456, 0, 0);
  EXPECT_EQ(r.getColorCount(), 2);
  EXPECT_EQ(r.pixel(77, 33), 1);
  EXPECT_EQ(r.getColorTable()[1], 0x12345600u);
  for (int type : {0, 6, -1}) {
    r.setBG(type, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF);
    EXPECT_EQ(r.getColorCount(), 1);
    for (int i = 0; i < 256 * 96; ++i) ASSERT_EQ(r.getImage()[i], 0) << type;
  }
  EXPECT_EQ(cStickerRender::lerp(10, 20, 0, 10), 10);
  EXPECT_EQ(cStickerRender::lerp(10, 20, 10, 10), 20);
  EXPECT_EQ(cStickerRender::lerp(0, 47, 1, 47), 1);
  const cStickerRender::Color c = cStickerRender::getColor(0xFF123456);
  EXPECT_EQ(c.red, 0x12);
  EXPECT_EQ(cStickerRender::Color2Lut(c), 0x12345600u);
  int w, h;
  cStickerRender::getStickerSize(w, h);
  EXPECT_EQ(w * 1000 + h, 256096);
}

TEST(StickerRenderBitblt, ClipsAndOffsets) {
  cStickerRender r;
  r.setBG(1, 0, 0, 0);  // E = 2
  std::vector<uint8_t> bits(512 * 4, 0);
  bits[0] = 1;
  bits[512 * 3 + 5] = 31;
  cStickerRender::Point dst = {250, 93}, src = {0, 1}, size = {10, 2};
  r.bitblt(dst, src, size, 512, bits.data(), 4);
  EXPECT_EQ(size.y, 3);
  EXPECT_EQ(r.pixel(250, 93), 2);    // level 1 shows entry E
  EXPECT_EQ(r.pixel(255, 95), 1);    // row 3 is past the image: left as it is
  dst = {-2, 0};
  src = {0, 3};
  size = {10, 1};
  r.bitblt(dst, src, size, 512, bits.data(), 4);
  EXPECT_EQ(r.pixel(3, 3), 32);      // 31 + E - 1
  // Rows past the bitmap are not read.
  dst = {0, 0};
  src = {0, 100};
  size = {4, 100};
  r.bitblt(dst, src, size, 512, bits.data(), 4);
  EXPECT_EQ(size.y, 4);
}

class StickerRenderLines : public StickerFonts {
protected:
  // The leftmost and top ink (index beyond the background's) of a sticker image.
  static std::pair<int, int> textOrigin(const cStickerRender& r) {
    int left = 256, topRow = 96;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 256; ++x)
        if (r.pixel(x, y) >= r.getColorCount() - 31 && r.pixel(x, y) != 0) {
          left = std::min(left, x);
          topRow = std::min(topRow, y);
        }
    return {left, topRow};
  }
  // A flat background and one enabled line of text in white.
  static sStickerConfig oneLine(int layout, int line, int font, int align, const char* text) {
    sStickerConfig cfg{};
    cfg.bgType = 1;
    cfg.layout = layout;
    auto& l = cfg.line[line];
    l.enabled = 1;
    l.font = font;
    l.align = align;
    l.fgColor = 0xFFFFFF;
    std::strcpy(l.text, text);
    return cfg;
  }
  // The same line rendered alone: its width and where its ink starts in the line buffer.
  struct Alone {
    int width, height, top, inkLeft, inkTop;
  };
  Alone alone(int point, int decoration, const char* text, const char* file = "a.fit") {
    cFontContainer font;
    EXPECT_TRUE(font.open(path(file).c_str()));
    font.setPointSize(point);
    font.setDecorationMode(decoration);
    font.setDecorationBufferMargin(16);
    font.openRender();
    unsigned short t[8] = {};
    for (int i = 0; text[i] != 0; ++i) t[i] = static_cast<unsigned char>(text[i]);
    Alone a{};
    int pitch;
    unsigned char* line = font.renderOneLineUTF16(pitch, a.top, a.width, a.height, t);
    a.inkLeft = 512;
    a.inkTop = 1000;
    for (int y = 0; y < font.getLineRows(); ++y)
      for (int x = 0; x < 512; ++x)
        if (line[y * 512 + x] != 0) {
          a.inkLeft = std::min(a.inkLeft, x);
          a.inkTop = std::min(a.inkTop, y);
        }
    return a;
  }
};

TEST_F(StickerRenderLines, PlacementByAlignmentAndLayout) {
  const struct {
    int layout, line, align, decoration;
  } cases[] = {{2, 0, -1, 0}, {3, 0, 0, 0}, {2, 1, 1, 0}, {1, 0, 0, 2}, {4, 2, 1, 1}};
  for (const auto& c : cases) {
    cStickerRender r;
    r.setFontFile(3, path("a.fit").c_str());
    sStickerConfig cfg = oneLine(c.layout, c.line, 3, c.align, "AB");
    cfg.bgColor[0] = 0x101010;
    cfg.line[c.line].decoration = c.decoration;
    cfg.line[c.line].fgColor = 0xFF0000;
    cfg.line[c.line].bgColor = 0x0000FF;
    r.render(cfg);
    EXPECT_EQ(r.getColorCount(), 2 + 31);
    EXPECT_EQ(r.getColorTable()[2], 0x0000FF00u);       // the ramp's foot: the background colour
    EXPECT_EQ(r.getColorTable()[2 + 30], ((255 * 30 / 31) << 24 | (255 / 31) << 8) & 0xFFFFFF00u);
    const Alone a = alone(cStickerRender::fpointtbl[c.layout * 3 + c.line], c.decoration, "AB");
    const int x = c.align < 0 ? 3 : c.align == 0 ? (256 - a.width) / 2 : 252 - a.width;
    const int y = cStickerRender::ylayouttbl[c.layout * 3 + c.line] - (c.decoration != 0 ? 2 : 0);
    const auto origin = textOrigin(r);
    EXPECT_EQ(origin.first, x + a.inkLeft) << c.layout << "/" << c.line;
    EXPECT_EQ(origin.second, y + a.inkTop) << c.layout << "/" << c.line;
  }
  EXPECT_EQ(cStickerRender::fpointtbl[3], 47);
  EXPECT_EQ(cStickerRender::fgaptbl[3], 3);
  EXPECT_EQ(cStickerRender::ylayouttbl[3], 24);
}

// A line 100 pixels wide starts at x 78 centred and at x 152 right-aligned: a face of 290
// units per em whose one glyph advances 980 units is 98 pixels at 29 pixels per em, and the
// undecorated line adds 2.
TEST_F(StickerRenderLines, HundredPixelLineCentredAndRightAligned) {
  fonttest::FontSpec spec;
  spec.codeSet = 1;
  spec.unitsPerEm = 290;
  spec.ascender = 230;
  const auto square = fonttest::F1kProgram(0, 980).move(50, 0).line(200, 0).line(0, 200).line(-200, 0).end().bytes();
  spec.glyphs.push_back({'W', square});
  write("wide.fit", fonttest::buildFont(spec));
  const Alone a = alone(29, 0, "W", "wide.fit");
  ASSERT_EQ(a.width, 100);
  const struct {
    int layout, line, x;
  } cases[] = {{3, 0, 78}, {2, 1, 152}, {2, 0, 3}};
  for (const auto& c : cases) {
    cStickerRender r;
    r.setFontFile(0, path("wide.fit").c_str());
    sStickerConfig cfg = oneLine(c.layout, c.line, 0, cUserTeamStickerData::aAlignTable[c.layout * 3 + c.line], "W");
    r.render(cfg);
    EXPECT_EQ(textOrigin(r).first, c.x + a.inkLeft) << c.layout << "/" << c.line;
  }
}

TEST_F(StickerRenderLines, LinesThatCannotBeDrawnAreSkipped) {
  cStickerRender r;
  r.setFontFile(0, path("bad.fit").c_str());
  r.setFontFile(1, path("a.fit").c_str());
  sStickerConfig cfg{};
  cfg.bgType = 3;
  cfg.layout = 5;
  for (int k = 0; k < 3; ++k) {
    cfg.line[k].enabled = 1;
    std::strcpy(cfg.line[k].text, "AAA");
  }
  cfg.line[0].font = 0;  // a font that does not open
  cfg.line[1].font = 7;  // an empty slot
  cfg.line[2].font = 1;
  r.render(cfg);
  EXPECT_EQ(r.getColorCount(), 49 + 31);
  // A huge point size: the cell cannot be had or the line is beyond the image; no crash.
  cStickerRender big;
  big.setFontFile(0, path("a.fit").c_str());
  sStickerConfig one{};
  one.layout = 1;
  one.line[0].enabled = 1;
  std::strcpy(one.line[0].text, "A");
  big.render(one);
  EXPECT_EQ(big.getColorCount(), 1 + 31);
}

class TeamStickerTexture : public StickerFonts {
protected:
  void SetUp() override {
    StickerFonts::SetUp();
    kormelin::System::initializeSystem(0, nullptr);
    for (const char* name : {"sticker_light.fit", "sticker_display1.fit", "sticker_display2.fit", "sticker_display3.fit",
                             "sticker_square.fit", "sticker_round.fit"})
      write(name, fit1k_);
    cUserTeamSticker::setFontFolder((dir_.string() + "/").c_str());
  }
  void TearDown() override {
    cUserTeamSticker::setFontFolder(nullptr);
    kormelin::System::terminateSystem();
    StickerFonts::TearDown();
  }
  renderer_fake::TextureRenderer renderer_;
};

TEST_F(TeamStickerTexture, FrameAlphaTextInkAndRelease) {
  cUserTeamStickerData d;
  d.layout = 1;
  d.bgType = 1;
  d.bgColor[0] = 0x204060;
  d.line[0].style = 2 << 3;  // font 2, bordered
  d.line[0].fgColor = 0xFFFFFF;
  d.line[0].bgColor = 0x000000;
  std::strcpy(d.line[0].text, "ABAB");
  cUserTeamSticker sticker;
  sticker.setup(&d);
  ASSERT_NE(d.pTexture, nullptr);
  EXPECT_EQ(sticker.getData(), &d);
  EXPECT_EQ(renderer_.created, 1);
  EXPECT_EQ(d.pTexture->width, 256);
  EXPECT_EQ(d.pTexture->height, 96);
  EXPECT_EQ(d.pTexture->wrapU, 2);
  const uint32_t* t = renderer_fake::texels(d.pTexture);
  EXPECT_EQ(t[0], 0x80204060u);
  EXPECT_EQ(t[255], 0x80204060u);
  EXPECT_EQ(t[95 * 256 + 100], 0x80204060u);
  EXPECT_EQ(t[40 * 256], 0x80204060u);
  EXPECT_EQ(t[5 * 256 + 5], 0xFF204060u);
  // Ink in the text rows (layout 1 starts at row 24), none above.
  int ink = 0, above = 0;
  for (int y = 1; y < 95; ++y)
    for (int x = 1; x < 255; ++x) {
      if (t[y * 256 + x] == 0xFF204060u) continue;
      (y >= 20 ? ink : above) += 1;
    }
  EXPECT_GT(ink, 100);
  EXPECT_EQ(above, 0);

  // Again on the same description: the old texture is released first.
  sticker.setup(&d);
  EXPECT_EQ(renderer_.created, 2);
  EXPECT_EQ(renderer_.destroyed, 1);
  sticker.destroy();
  EXPECT_EQ(renderer_.destroyed, 2);
  EXPECT_EQ(d.pTexture, nullptr);
  EXPECT_EQ(sticker.getData(), nullptr);

  // No sticker: a fully transparent texture.
  cUserTeamStickerData empty;
  sticker.setup(&empty);
  ASSERT_NE(empty.pTexture, nullptr);
  const uint32_t* e = renderer_fake::texels(empty.pTexture);
  for (int i = 0; i < 256 * 96; ++i) ASSERT_EQ(e[i], 0u) << i;
  sticker.destroy();
}

}  // namespace
