// The greyscale scan converter against FreeType's smooth rasteriser on the same outlines:
// glyphs of a TrueType font that FreeType reads (FreeType is the oracle here only).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fontscaler/SweptPixelMap.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fgRasterizer.h"
#include "fontscaler/tests/FreeTypeOutline.h"
#include "fontscaler/tests/TestSupport.h"

namespace {

using fonttest::Coverage;

const std::string kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789&@%$?";

// Writes our levels on FreeType's scale into a coverage box and counts writes outside it.
struct CoverageSink : SweptPixelMap {
  Coverage* into = nullptr;
  int x = 0, y = 0;
  int outside = 0;
};

void sinkPoint(SweptPixelMap* m, int16_t x, int16_t y) {
  static_cast<CoverageSink*>(m)->x = x;
  static_cast<CoverageSink*>(m)->y = y;
}
void sinkSkip(SweptPixelMap* m, int32_t n) { static_cast<CoverageSink*>(m)->x += n; }
void sinkGray(SweptPixelMap* m, int32_t level) {
  auto* s = static_cast<CoverageSink*>(m);
  if (!s->into->inside(s->x, s->y)) {
    ++s->outside;
    return;
  }
  s->into->at(s->x, s->y) = static_cast<uint8_t>(level >> 4);
}
void sinkNothing(SweptPixelMap*) {}
bool sinkYes(SweptPixelMap*) { return true; }
const SweptPixelMapFuncs kCoverageSink = {sinkNothing, sinkPoint, sinkSkip, sinkGray, sinkNothing, sinkYes};

struct Stats {
  int maxDiff = 0;
  double meanDiff = 0;
  double inkDiff = 0;  // relative difference of the summed coverage
};

// Renders the outline with ours and the FreeType outline with FreeType over the box, and
// compares on FreeType's scale: coverage 256 is a full pixel (clamped to 255), so our level
// 0 to 4095 is divided by 16.
Stats compare(FT_Library library, FT_Outline* ft, tagCgOutline* ours, f_ar* cells) {
  int left, bottom, width, height;
  fonttest::boxOf(ft, &left, &bottom, &width, &height);
  Coverage theirs, mine;
  theirs.reset(left, bottom, width, height);
  mine.reset(left, bottom, width, height);
  EXPECT_TRUE(fonttest::renderWithFreeType(library, ft, &theirs));
  CoverageSink sink;
  sink.funcs = &kCoverageSink;
  sink.into = &mine;
  EXPECT_EQ(fgRasterizerDraw(ours, cells, &sink, 8, nullptr, nullptr), 0);
  EXPECT_EQ(sink.outside, 0);
  Stats s;
  double sum = 0, inkOurs = 0, inkTheirs = 0;
  for (size_t i = 0; i < mine.levels.size(); ++i) {
    const int d = std::abs(static_cast<int>(mine.levels[i]) - static_cast<int>(theirs.levels[i]));
    s.maxDiff = std::max(s.maxDiff, d);
    sum += d;
    inkOurs += mine.levels[i];
    inkTheirs += theirs.levels[i];
  }
  s.meanDiff = sum / static_cast<double>(mine.levels.size());
  s.inkDiff = std::abs(inkOurs - inkTheirs) / inkTheirs;
  return s;
}

class FreeTypeOracleTest : public fonttest::CellsTest, public ::testing::WithParamInterface<int> {};

// The same straight pieces: every curve is replaced by 48 lines through the exact curve before
// either rasteriser sees it. Both then compute the exact area under each piece; they differ
// only in their subpixel precision (we round crossings to 1/64 pixel, FreeType works in
// 1/256) and in how they cut the area down to 8 bits, so no pixel may be more than 4 levels of
// 255 apart, the mean difference over the box must stay below 0.4 level and the total ink
// within 0.4 % (thin glyphs of few pixels feel the rounding of their edge pixels most).
TEST_P(FreeTypeOracleTest, SameLinesGiveTheSameCoverage) {
  fonttest::FreeTypeFace face(fonttest::kDejaVuSans, GetParam());
  ASSERT_TRUE(face.ok()) << "DejaVuSans (fonts-dejavu-core) is needed";
  int worst = 0;
  for (char c : kChars) {
    FT_Outline* ft = face.load(static_cast<uint8_t>(c));
    ASSERT_NE(ft, nullptr) << c;
    fonttest::Outline curves, lines;
    ASSERT_TRUE(fonttest::toScalerOutline(ft, &curves.out));
    fonttest::toPolylines(&curves.out, &lines.out, 48);
    FT_Outline same;
    ASSERT_TRUE(fonttest::toFreeTypeOutline(face.library(), &lines.out, &same));
    const Stats s = compare(face.library(), &same, &lines.out, &cells_);
    FT_Outline_Done(face.library(), &same);
    worst = std::max(worst, s.maxDiff);
    EXPECT_LE(s.maxDiff, 4) << c;
    EXPECT_LT(s.meanDiff, 0.4) << c;
    EXPECT_LT(s.inkDiff, 0.004) << c;
  }
  std::printf("%d pixels per em, same lines: worst pixel %d/255\n", GetParam(), worst);
}

// The glyphs' own curves: each rasteriser cuts them into lines its own way. Ours splits a
// curve at its parameter midpoint until the piece's ends lie within 95/64 pixel (at most 32
// pieces, midpoints rounded down); FreeType splits a quadratic until its chord strays less
// than 1/16 pixel. At 12 pixels per em a whole curve of a small bowl or counter spans less
// than 1.5 pixels and becomes one chord that strays up to 0.15 pixel, which shifts the
// coverage of the pixels along it by up to about 50 levels; from 32 pixels on the pieces are
// short and both stay within a few hundredths of a pixel. The bounds per size (worst pixel,
// mean over the box, total ink) hold that with some margin; a misplaced cell, a lost run or a
// wrong winding would break them at once.
TEST_P(FreeTypeOracleTest, CurvesAgreeWithinTheFlatteningTolerances) {
  const int pixels = GetParam();
  struct Bound {
    int pixels;
    int maxDiff;
    double mean;
    double ink;
  };
  const Bound bounds[] = {{12, 64, 5.0, 0.045}, {16, 48, 2.0, 0.025}, {32, 36, 1.25, 0.0125},
                          {64, 36, 1.0, 0.0075}, {128, 40, 0.6, 0.003}};
  const Bound* bound = nullptr;
  for (const Bound& b : bounds) {
    if (b.pixels == pixels) bound = &b;
  }
  ASSERT_NE(bound, nullptr);
  fonttest::FreeTypeFace face(fonttest::kDejaVuSans, pixels);
  ASSERT_TRUE(face.ok()) << "DejaVuSans (fonts-dejavu-core) is needed";
  int worst = 0;
  double worstMean = 0, worstInk = 0;
  for (char c : kChars) {
    FT_Outline* ft = face.load(static_cast<uint8_t>(c));
    ASSERT_NE(ft, nullptr) << c;
    fonttest::Outline o;
    ASSERT_TRUE(fonttest::toScalerOutline(ft, &o.out));
    const Stats s = compare(face.library(), ft, &o.out, &cells_);
    worst = std::max(worst, s.maxDiff);
    worstMean = std::max(worstMean, s.meanDiff);
    worstInk = std::max(worstInk, s.inkDiff);
    EXPECT_LE(s.maxDiff, bound->maxDiff) << c;
    EXPECT_LT(s.meanDiff, bound->mean) << c;
    EXPECT_LT(s.inkDiff, bound->ink) << c;
  }
  std::printf("%d pixels per em, own curves: worst pixel %d/255, worst mean %.2f, worst ink %.2f%%\n", pixels, worst,
              worstMean, 100 * worstInk);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FreeTypeOracleTest, ::testing::Values(12, 16, 32, 64, 128));

}  // namespace
