// dastel::fit::Rasterizer clears only the black box of its last glyph (outside it the bitmap is
// all 0) and searches the bitmap for ink word by word, widening the box from the rows between
// its first and last inked rows. Every result of a rasteriser that has drawn other glyphs
// before must equal that of a fresh one, whose bitmap comes cleared whole, and the black box
// must equal a byte-by-byte search of the image: glyphs touching the bitmap's edges and the
// search's word boundaries, glyphs reaching beyond the bitmap, empty glyphs and glyphs failing
// after large ones, for both storage orders, both pixel depths and both scan converters, plain,
// bold and italic.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fontscaler/PI.h"
#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"
#include "text/tests/FitSupport.h"
#include "text/tests/TrueTypeBuilder.h"

namespace {

using dastel::fit::Font;
using dastel::fit::Rasterizer;

// Pixel glyphs: whole pixels of the image, given by column and row from the image's top-left.
// The font's em is 64 units per pixel, so every edge lies on a pixel boundary.
enum PixelGlyph : unsigned short {
  kMissing = 0,
  kBeyond = 1,   // a square reaching an em past every edge of the bitmap
  kTopLeft = 2,  // single pixels in the corners
  kTopRight = 3,
  kBottomLeft = 4,
  kBottomRight = 5,
  kCorners = 6,      // all four corners: the box is the whole bitmap, its inside empty
  kWordEdges = 7,    // pixels on both sides of the search's 8-byte boundaries
  kDiamond = 8,      // the middle row reaches further left and right than the top row
  kEmpty = 9,        // no contours, an advance
  kFar = 10,         // far beyond the scaler's window: fitting refuses it
  kTeeth = 11,       // one-pixel teeth the height of the bitmap: many cells
  kGlyphCount = 12,  // also a glyph index the font lacks
};

struct PixelBox {
  int c0, r0, c1, r1;  // inclusive
};

class PixelFont {
public:
  explicit PixelFont(int em) : em_(em), w_(2 * em), h_(2 * em) {
    ttftest::FontSpec spec;
    spec.unitsPerEm = static_cast<uint16_t>(64 * em);
    spec.ascender = static_cast<int16_t>(48 * em);
    spec.descender = static_cast<int16_t>(-16 * em);
    spec.glyphs.resize(kGlyphCount);
    spec.glyphs[kBeyond] = glyph({{-em, -em, w_ - 1 + em, h_ - 1 + em}});
    spec.glyphs[kTopLeft] = glyph({{0, 0, 0, 0}});
    spec.glyphs[kTopRight] = glyph({{w_ - 1, 0, w_ - 1, 0}});
    spec.glyphs[kBottomLeft] = glyph({{0, h_ - 1, 0, h_ - 1}});
    spec.glyphs[kBottomRight] = glyph({{w_ - 1, h_ - 1, w_ - 1, h_ - 1}});
    spec.glyphs[kCorners] =
        glyph({{0, 0, 0, 0}, {w_ - 1, 0, w_ - 1, 0}, {0, h_ - 1, 0, h_ - 1}, {w_ - 1, h_ - 1, w_ - 1, h_ - 1}});
    std::vector<PixelBox> words;
    std::vector<int> columns = {7, 8, 15, 16, 23, 24, 31, 32, 33, 39, 40, w_ - 9, w_ - 8, w_ - 2};
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    for (int c : columns) {
      if (c >= 0 && c < w_) words.push_back({c, c % h_, c, c % h_});
    }
    spec.glyphs[kWordEdges] = glyph(words);
    spec.glyphs[kDiamond] = glyph({{em, 0, em, 0}, {0, em, 0, em}, {w_ - 1, em, w_ - 1, em}, {em, h_ - 1, em, h_ - 1}});
    spec.glyphs[kEmpty].advance = static_cast<uint16_t>(20 * em);
    // The scaler's window reaches 16 ems and 64 pixels from the origin; TrueType coordinates
    // reach 32767 units, 512 pixels here, so only small ems can have a glyph beyond it.
    const int far = 16 * em + 90;
    if (xOf(far + 1) <= 32767) spec.glyphs[kFar] = glyph({{far, 0, far, 0}});
    // A comb: one contour along the bottom row with a tooth every other column.
    std::vector<ttftest::Point> comb;
    const int bottom = yOf(h_ - 1), top = yOf(0) + 64;
    comb.push_back({xOf(0), bottom});
    for (int c = 0; c + 1 < w_; c += 2) {
      comb.push_back({xOf(c), top});
      comb.push_back({xOf(c + 1), top});
      comb.push_back({xOf(c + 1), bottom + 64});
      comb.push_back({xOf(c + 2), bottom + 64});
    }
    comb.push_back({xOf(w_), bottom});
    spec.glyphs[kTeeth].contours.push_back(comb);
    for (ttftest::Glyph& g : spec.glyphs) {
      if (g.advance == 500) g.advance = static_cast<uint16_t>(32 * em);
    }
    image_ = ttftest::buildFont(spec);
    font_.loadFromMemory(image_.data(), image_.size(), false);
  }
  PixelFont(const PixelFont&) = delete;
  PixelFont& operator=(const PixelFont&) = delete;

  Font& font() { return font_; }
  int em() const { return em_; }

private:
  // Column c's left edge and row r's bottom edge in font units: the pen lies em / 2 columns
  // from the left, and outline row 0 is the image's row 2 * em - 1 - em / 2.
  int xOf(int c) const { return (c - em_ / 2) * 64; }
  int yOf(int r) const { return (h_ - 1 - em_ / 2 - r) * 64; }

  // Clockwise squares, as TrueType draws ink.
  ttftest::Glyph glyph(const std::vector<PixelBox>& boxes) const {
    ttftest::Glyph g;
    for (const PixelBox& b : boxes) {
      const int x0 = xOf(b.c0), x1 = xOf(b.c1 + 1), y0 = yOf(b.r1), y1 = yOf(b.r0) + 64;
      g.contours.push_back({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}});
    }
    return g;
  }

  int em_, w_, h_;
  std::vector<uint8_t> image_;
  Font font_;
};

// Points of the pixel fonts' ems: bitmaps of 2, 10, 24, 26, 32 and 48 bytes a row (the
// search's tail alone, one word and a tail, whole words, words and a tail, one and one and a
// half of the 32-byte blocks it passes zeros in).
struct EmCase {
  uint32_t points;
  int em;
};
constexpr EmCase kEms[] = {{1, 1}, {4, 5}, {9, 12}, {10, 13}, {12, 16}, {18, 24}};

// What a rasterisation leaves to be read.
struct Result {
  bool ok = false;
  int32_t box[4] = {};
  int32_t offset[2] = {};
  int32_t advance = 0;
  std::vector<uint8_t> bitmap;
  std::vector<uint8_t> image;  // the rows through getImageRow, top first
};

Result resultOf(const Rasterizer& r, bool ok) {
  Result x;
  x.ok = ok;
  x.box[0] = r.getBlackBoxLeft();
  x.box[1] = r.getBlackBoxTop();
  x.box[2] = r.getBlackBoxWidth();
  x.box[3] = r.getBlackBoxHeight();
  x.offset[0] = r.getBlackBoxOffsetX();
  x.offset[1] = r.getBlackBoxOffsetY();
  x.advance = r.getAdvance();
  const size_t w = static_cast<size_t>(r.getBitmapWidth());
  x.bitmap.assign(r.getBitmap(), r.getBitmap() + w * static_cast<size_t>(r.getBitmapHeight()));
  for (int32_t row = 0; row < r.getBitmapHeight(); ++row)
    x.image.insert(x.image.end(), r.getImageRow(row), r.getImageRow(row) + w);
  return x;
}

// The black box of the image's non-zero bytes, one byte at a time; all 0 when there are none.
std::array<int32_t, 4> plainBox(const Rasterizer& r) {
  int32_t left = r.getBitmapWidth(), right = -1, top = r.getBitmapHeight(), bottom = -1;
  for (int32_t row = 0; row < r.getBitmapHeight(); ++row) {
    const uint8_t* p = r.getImageRow(row);
    for (int32_t x = 0; x < r.getBitmapWidth(); ++x) {
      if (p[x] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, row);
      bottom = row;
    }
  }
  if (right < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

void expectSame(const Result& reused, const Result& fresh, const std::string& where) {
  EXPECT_EQ(reused.ok, fresh.ok) << where;
  EXPECT_TRUE(std::equal(reused.box, reused.box + 4, fresh.box)) << where;
  EXPECT_TRUE(std::equal(reused.offset, reused.offset + 2, fresh.offset)) << where;
  EXPECT_EQ(reused.advance, fresh.advance) << where;
  EXPECT_TRUE(reused.bitmap == fresh.bitmap) << where;
  EXPECT_TRUE(reused.image == fresh.image) << where;
}

struct Step {
  unsigned short glyph;
  bool bold;
  int italic;
};

// Runs the steps on one rasteriser and each step on a fresh one, comparing every result;
// returns how many steps succeeded.
int expectReuseMatchesFresh(Font& font, uint32_t points, uint32_t flags, const std::vector<Step>& steps,
                            const std::string& where) {
  Rasterizer reused;
  EXPECT_TRUE(reused.setup(&font, points, 0, flags, 1)) << where;
  int succeeded = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    const std::string at = where + " step " + std::to_string(i) + " glyph " + std::to_string(s.glyph);
    Rasterizer fresh;
    EXPECT_TRUE(fresh.setup(&font, points, 0, flags, 1)) << at;
    const Result a = resultOf(reused, reused.rasterizeByGlyphIndex(s.glyph, s.bold, s.italic));
    const Result b = resultOf(fresh, fresh.rasterizeByGlyphIndex(s.glyph, s.bold, s.italic));
    expectSame(a, b, at);
    const std::array<int32_t, 4> plain = plainBox(reused);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), a.box)) << at;
    succeeded += a.ok ? 1 : 0;
  }
  return succeeded;
}

std::string flagsName(uint32_t flags) { return "flags " + std::to_string(flags); }

// The pixel glyphs fill the pixels they name, in both converters and storage orders: the corner
// glyphs touch the bitmap's edges.
TEST(RasterizerReuse, PixelGlyphsLieWhereDrawn) {
  for (const EmCase& e : kEms) {
    PixelFont pf(e.em);
    ASSERT_TRUE(pf.font().isLoaded()) << e.em;
    const int32_t n = 2 * e.em;
    struct Case {
      unsigned short glyph;
      std::array<int32_t, 4> box;  // left, top, width, height
    };
    const Case cases[] = {
        {kTopLeft, {0, 0, 1, 1}},        {kTopRight, {n - 1, 0, 1, 1}},
        {kBottomLeft, {0, n - 1, 1, 1}}, {kBottomRight, {n - 1, n - 1, 1, 1}},
        {kCorners, {0, 0, n, n}},        {kBeyond, {0, 0, n, n}},
        {kDiamond, {0, 0, n, n}},        {kEmpty, {0, 0, 0, 0}},
    };
    for (uint32_t flags : {0u, 2u, 4u, 2u | 4u | 8u}) {
      Rasterizer r;
      ASSERT_TRUE(r.setup(&pf.font(), e.points, 0, flags, 0));
      ASSERT_EQ(r.getBitmapWidth(), n);
      for (const Case& c : cases) {
        ASSERT_TRUE(r.rasterizeByGlyphIndex(c.glyph, false, -1));
        const std::array<int32_t, 4> box = {r.getBlackBoxLeft(), r.getBlackBoxTop(), r.getBlackBoxWidth(),
                                            r.getBlackBoxHeight()};
        EXPECT_EQ(box, c.box) << "em " << e.em << " " << flagsName(flags) << " glyph " << c.glyph;
      }
    }
  }
}

// Every flag combination (the storage order, the pixel depth, the converter; the stem-hint flag
// changes nothing for TrueType glyphs), upright, bold and italic.
TEST(RasterizerReuse, PixelGlyphsAtTheBitmapEdges) {
  for (const EmCase& e : kEms) {
    PixelFont pf(e.em);
    ASSERT_TRUE(pf.font().isLoaded()) << e.em;
    for (uint32_t flags = 0; flags < 16; ++flags) {
      for (const auto& [bold, italic] : {std::pair{false, -1}, std::pair{true, -1}, std::pair{false, 2}}) {
        std::vector<Step> steps;
        for (unsigned short g : {kBeyond, kTopLeft, kTopRight, kBottomLeft, kBottomRight, kCorners, kWordEdges,
                                 kDiamond, kEmpty, kBeyond, kTopRight, kDiamond, kMissing, kCorners, kBottomLeft}) {
          steps.push_back({g, bold, italic});
        }
        const std::string where = "em " + std::to_string(e.em) + " " + flagsName(flags) + (bold ? " bold" : "") +
                                  (italic >= 0 ? " italic" : "");
        EXPECT_EQ(expectReuseMatchesFresh(pf.font(), e.points, flags, steps, where), static_cast<int>(steps.size()))
            << where;
      }
    }
  }
}

// The glyph after a failure starts from an empty bitmap too: a glyph the font lacks and one
// fitting refuses, each after the glyph that covers the whole bitmap.
TEST(RasterizerReuse, FailuresAfterALargeGlyph) {
  for (const EmCase& e : kEms) {
    PixelFont pf(e.em);
    ASSERT_TRUE(pf.font().isLoaded()) << e.em;
    for (uint32_t flags : {0u, 2u, 4u, 2u | 4u | 8u, 8u}) {
      const std::vector<Step> steps = {
          {kBeyond, false, -1},     {kFar, false, -1},         {kTopLeft, false, -1}, {kBeyond, true, 2},
          {kGlyphCount, false, -1}, {kBottomRight, false, -1}, {kBeyond, false, -1},  {0xFFFF, false, -1},
          {kDiamond, false, -1},    {kFar, true, 1},           {kEmpty, false, -1},
      };
      const std::string where = "em " + std::to_string(e.em) + " " + flagsName(flags);
      EXPECT_EQ(expectReuseMatchesFresh(pf.font(), e.points, flags, steps, where), 7) << where;
    }
  }
}

// Allocations of at least kBig bytes fail while armed: the cell array's growth for the comb,
// but not the outline's points or a glyph of few cells.
class FailingBigBlocks {
public:
  static constexpr uint32_t kBig = 64 * 1024;
  FailingBigBlocks() {
    previous_ = PISetMemory(&kTable);
    current_ = this;
  }
  ~FailingBigBlocks() {
    PISetMemory(previous_);
    current_ = nullptr;
  }
  FailingBigBlocks(const FailingBigBlocks&) = delete;
  FailingBigBlocks& operator=(const FailingBigBlocks&) = delete;
  bool armed = false;
  int refused = 0;

private:
  static void* alloc(uint32_t size) { return refuse(size) ? nullptr : current_->previous_->alloc(size); }
  static void release(void* block) { current_->previous_->release(block); }
  static void* realloc(uint32_t size, void* block) {
    return refuse(size) ? nullptr : current_->previous_->realloc(size, block);
  }
  static bool refuse(uint32_t size) {
    if (!current_->armed || size < kBig) return false;
    ++current_->refused;
    return true;
  }
  static constexpr tagSfPIMemory kTable = {alloc, release, realloc};
  static inline FailingBigBlocks* current_ = nullptr;
  const tagSfPIMemory* previous_ = nullptr;
};

// A draw that fails (its cells cannot grow) right after the glyph covering the whole bitmap
// leaves the bitmap empty and the results 0, and the glyphs after it are drawn as on a fresh
// rasteriser: at 64 pixels per em the comb needs far more cells than the first block holds.
TEST(RasterizerReuse, FailedDrawAfterALargeGlyph) {
  PixelFont pf(64);
  ASSERT_TRUE(pf.font().isLoaded());
  for (uint32_t flags : {2u, 2u | 4u, 2u | 8u, 0u, 4u | 8u}) {
    const std::string where = flagsName(flags);
    FailingBigBlocks memory;
    Rasterizer r;
    ASSERT_TRUE(r.setup(&pf.font(), 48, 0, flags, 1)) << where;
    ASSERT_TRUE(r.rasterizeByGlyphIndex(kBeyond, false, -1)) << where;
    ASSERT_EQ(r.getBlackBoxWidth(), r.getBitmapWidth()) << where;
    memory.armed = true;
    EXPECT_FALSE(r.rasterizeByGlyphIndex(kTeeth, false, -1)) << where;
    memory.armed = false;
    EXPECT_GT(memory.refused, 0) << where;
    const Result failed = resultOf(r, false);
    EXPECT_TRUE(std::all_of(failed.bitmap.begin(), failed.bitmap.end(), [](uint8_t v) { return v == 0; })) << where;
    EXPECT_TRUE(std::all_of(failed.box, failed.box + 4, [](int32_t v) { return v == 0; })) << where;
    EXPECT_EQ(failed.advance, 0) << where;
    for (unsigned short g : {kDiamond, kTeeth, kCorners}) {
      Rasterizer fresh;
      ASSERT_TRUE(fresh.setup(&pf.font(), 48, 0, flags, 1));
      const Result a = resultOf(r, r.rasterizeByGlyphIndex(g, false, -1));
      const Result b = resultOf(fresh, fresh.rasterizeByGlyphIndex(g, false, -1));
      EXPECT_TRUE(a.ok) << where << " glyph " << g;
      expectSame(a, b, where + " glyph " + std::to_string(g));
    }
  }
}

// Curved glyphs with grey rims, large and small one after the other, at sizes whose rows are
// and are not whole words.
TEST(RasterizerReuse, DejaVuGlyphsInSequence) {
  const std::vector<uint8_t> image = fittest::readFile(fittest::kDejaVuSans);
  ASSERT_FALSE(image.empty()) << fittest::kDejaVuSans << " (fonts-dejavu-core) is needed";
  Font font;
  ASSERT_TRUE(font.loadFromMemory(image.data(), image.size(), false));
  std::vector<Step> steps;
  int i = 0;
  for (char16_t c : u"W.@j|i_ M,\u00c5gQ'-%") {
    if (c == 0) break;
    steps.push_back({font.getGlyphIndexByUNICODE(c), i % 3 == 1, i % 4 == 2 ? 1 : -1});
    ++i;
  }
  for (uint32_t points : {7u, 10u, 24u, 48u}) {
    for (uint32_t flags : {2u, 2u | 4u, 2u | 8u, 2u | 4u | 8u, 0u, 4u}) {
      const std::string where = std::to_string(points) + "pt " + flagsName(flags);
      EXPECT_EQ(expectReuseMatchesFresh(font, points, flags, steps, where), static_cast<int>(steps.size())) << where;
    }
  }
}

}  // namespace
