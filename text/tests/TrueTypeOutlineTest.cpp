// The font scaler's TrueType reader at its own interface: the exact outlines of simple,
// curve-only and composite glyphs, advances, and the encoding runs it records.
#include <gtest/gtest.h>

#include <vector>

#include "fontscaler/PI.h"
#include "fontscaler/fTrueTypeFont.h"
#include "fontscaler/fTtChar.h"
#include "fontscaler/ffMemAccessor.h"
#include "fontscaler/ffScaler.h"
#include "fontscaler/fgOutline.h"
#include "text/CodePageBridge.h"
#include "text/tests/TrueTypeBuilder.h"

namespace {

struct Pt {
  uint32_t type;
  int x, y, cx, cy;  // font units; the control point of a quadratic
  bool operator==(const Pt&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pt& p) {
  return os << "{" << p.type << ", " << p.x << ", " << p.y << ", " << p.cx << ", " << p.cy << "}";
}

class TrueTypeReader : public ::testing::Test {
protected:
  void load(const ttftest::FontSpec& spec) {
    dastel::installCodePageBridge();
    image_ = ttftest::buildFont(spec);
    ASSERT_EQ(ffMemAc_ct(&ac_, image_.data(), static_cast<int32_t>(image_.size())), 0);
    ASSERT_EQ(fTrueTypeFont_ct(&font_, &ac_), 0);
    made_ = true;
    ASSERT_EQ(fTrueTypeFontParse(&font_, &ac_), 0);
    ASSERT_EQ(fgOut_ct(&outline_, 1000, nullptr), 0);
  }
  void TearDown() override {
    if (made_) font_.funcs->destroy(&font_);
    fgOut_dt(&outline_);
  }
  // The contours of a glyph in font units.
  std::vector<std::vector<Pt>> contours(uint32_t glyph) {
    std::vector<std::vector<Pt>> out;
    EXPECT_EQ(font_.funcs->get(&font_, glyph, nullptr, &outline_), 0) << glyph;
    for (uint32_t c = 0; c < outline_.contourCount; ++c) {
      std::vector<Pt> pts;
      const fGlPt* p = fgOutGetArray(&outline_, c);
      for (uint32_t i = 0; i < fgOutSize(&outline_, c); ++i) {
        const bool curve = p[i].type == kGlPtQuadratic;
        pts.push_back({p[i].type, p[i].x / 64, p[i].y / 64, curve ? p[i].x1 / 64 : 0, curve ? p[i].y1 / 64 : 0});
      }
      out.push_back(pts);
    }
    return out;
  }

  std::vector<uint8_t> image_;
  tagCfMemoryAccessor ac_{};
  tagCfTrueTypeFont font_{};
  tagCgOutline outline_{};
  bool made_ = false;
};

constexpr uint32_t M = kGlPtMove, L = kGlPtLine, Q = kGlPtQuadratic;

TEST_F(TrueTypeReader, SimpleGlyphsAreClosedContours) {
  load(ttftest::sampleFont());
  EXPECT_EQ(contours(1), (std::vector<std::vector<Pt>>{
                             {{M, 100, 0, 0, 0}, {L, 100, 600, 0, 0}, {L, 500, 600, 0, 0}, {L, 500, 0, 0, 0}, {L, 100, 0, 0, 0}}}));
  EXPECT_EQ(outline_.advance, 600 * 64);  // in font units: fitting leaves it
  const auto hole = contours(2);
  ASSERT_EQ(hole.size(), 2u);
  EXPECT_EQ(hole[1].front(), (Pt{M, 200, 100, 0, 0}));
  EXPECT_EQ(hole[1].back(), (Pt{L, 200, 100, 0, 0}));
}

// Four off-curve points: every on-curve point is implied, the start too.
TEST_F(TrueTypeReader, OffCurveOnlyContourUsesImpliedPoints) {
  load(ttftest::sampleFont());
  EXPECT_EQ(contours(3), (std::vector<std::vector<Pt>>{{{M, 450, 150, 0, 0},
                                                         {Q, 150, 150, 300, 0},
                                                         {Q, 150, 450, 0, 300},
                                                         {Q, 450, 450, 300, 600},
                                                         {Q, 450, 150, 600, 300}}}));
}

// A contour that starts off the curve begins at its last point when that one is on it.
TEST_F(TrueTypeReader, ContourStartingOffCurve) {
  ttftest::FontSpec spec = ttftest::sampleFont();
  spec.glyphs[5].contours = {{{0, 100, false}, {100, 200}, {200, 0}}};
  load(spec);
  EXPECT_EQ(contours(5), (std::vector<std::vector<Pt>>{
                             {{M, 200, 0, 0, 0}, {Q, 100, 200, 0, 100}, {L, 200, 0, 0, 0}}}));
}

TEST_F(TrueTypeReader, CompositesMoveScaleAndMatchPoints) {
  ttftest::FontSpec spec = ttftest::sampleFont();
  ttftest::Glyph matched;  // the square's point 0 (100, 0) lands on the hole's point 2 (700, 700)
  matched.components = {{2, 0, 0}, {1, 2, 0, true}};
  matched.advance = 900;
  ttftest::Glyph metrics;
  metrics.components = {{3, 10, 20, false, 1.0, true}};
  metrics.advance = 100;
  spec.glyphs.insert(spec.glyphs.end(), {matched, metrics});
  load(spec);
  const auto composite = contours(4);  // glyph 1 moved by (600, 0), glyph 2 at half size
  ASSERT_EQ(composite.size(), 3u);
  EXPECT_EQ(composite[0][0], (Pt{M, 700, 0, 0, 0}));
  EXPECT_EQ(composite[0][2], (Pt{L, 1100, 600, 0, 0}));
  EXPECT_EQ(composite[1][0], (Pt{M, 50, 0, 0, 0}));
  EXPECT_EQ(composite[1][2], (Pt{L, 350, 350, 0, 0}));
  EXPECT_EQ(composite[2][0], (Pt{M, 100, 50, 0, 0}));
  EXPECT_EQ(outline_.advance, 1200 * 64);
  const auto placed = contours(6);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[2][0], (Pt{M, 700, 700, 0, 0}));
  EXPECT_EQ(placed[2][2], (Pt{L, 1100, 1300, 0, 0}));
  EXPECT_EQ(outline_.advance, 900 * 64);
  const auto circle = contours(7);  // the circle moved by (10, 20), with its advance
  EXPECT_EQ(circle[0][0], (Pt{M, 460, 170, 0, 0}));
  EXPECT_EQ(outline_.advance, 650 * 64);
}

TEST_F(TrueTypeReader, EncodingRunsAndIdentifiers) {
  load(ttftest::sampleFont());
  EXPECT_EQ(font_.encodingId, 1);
  EXPECT_TRUE(font_.funcs->hasEncoding(&font_, 1));
  EXPECT_TRUE(font_.funcs->hasEncoding(&font_, 2));  // completed through the code pages
  EXPECT_FALSE(font_.funcs->hasEncoding(&font_, 3));
  EXPECT_EQ(font_.funcs->getGlyphIndex(&font_, 'B', 1), 2);
  EXPECT_EQ(font_.funcs->getGlyphIndex(&font_, 0x6F22, 1), 2);
  EXPECT_EQ(font_.funcs->getGlyphIndex(&font_, 'Z', 1), 0xFFFF);
  tagCfCodes codes{};
  ASSERT_EQ(font_.funcs->getCodes(&font_, 2, 1, &codes), 0);
  ASSERT_EQ(codes.count, 2);
  EXPECT_EQ(codes.codes[0], 'B');
  EXPECT_EQ(codes.codes[1], 0x6F22);
  // By code through the generic slot.
  EXPECT_EQ(font_.funcs->get2(&font_, 1, 'A', nullptr, &outline_), 0);
  EXPECT_EQ(outline_.contourCount, 1u);
  EXPECT_NE(font_.funcs->get2(&font_, 1, 'Z', nullptr, &outline_), 0);
  // The store makes a scaler that only scales and no hint record.
  tagCfOutlineGlyphData* gd = font_.glyphs;
  EXPECT_EQ(gd->outFuncs->newHint(gd), nullptr);
  EXPECT_EQ(gd->outFuncs->hintDescriptor(gd), 0u);
  tagCfScaler* scaler = gd->outFuncs->newScaler(gd);
  ASSERT_NE(scaler, nullptr);
  scaler->funcs->destroy(scaler);
  PIFree(scaler);
}

}  // namespace
