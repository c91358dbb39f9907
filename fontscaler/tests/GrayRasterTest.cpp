// The greyscale scan converter and fgRasterizerDraw, against levels worked out by hand from
// the cover and area rules, and against the exact area of random polygons.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "fontscaler/f_ar.h"
#include "fontscaler/fgBlues.h"
#include "fontscaler/fgGrayLtSCel.h"
#include "fontscaler/fgRasterizer.h"
#include "fontscaler/tests/TestSupport.h"

namespace {

using fonttest::Outline;
using fonttest::RecordingSink;
using fonttest::Poly;
using fonttest::rect;
using fonttest::reversed;

class GrayTest : public fonttest::CellsTest {
protected:
  int32_t draw(const std::vector<Poly>& polys, const fgiBlue* italic = nullptr, const fgBBlue* bold = nullptr,
               uint32_t flags = 8) {
    for (const Poly& p : polys) out_.polygon(p);
    return fgRasterizerDraw(&out_.out, &cells_, &sink_, flags, italic, bold);
  }
  using Expect = std::map<std::pair<int, int>, int>;
  // Exactly these pixels were written, with these levels.
  void expectPixels(const Expect& want) {
    EXPECT_EQ(sink_.pixels, want) << sink_.picture(-2, -2, 6, 6);
  }
  Outline out_;
  RecordingSink sink_;
};

TEST_F(GrayTest, SquareOnWholePixelsIsFullInsideAndEmptyOutside) {
  ASSERT_EQ(draw({rect(64, 64, 320, 256)}), 0);
  for (int y = -1; y <= 5; ++y) {
    for (int x = -1; x <= 6; ++x) {
      const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 3;
      EXPECT_EQ(sink_.level(x, y), inside ? 4095 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(sink_.pixels.size(), 12u);
}

TEST_F(GrayTest, SinglePixelShapes) {
  const struct {
    Poly poly;
    int level;
  } cases[] = {
      {rect(0, 0, 64, 64), 4095},  // 4096 clamped
      {rect(0, 0, 32, 64), 2048},
      {rect(0, 0, 64, 1), 64},
      {rect(10, 10, 50, 50), 1600},  // inside one pixel: one cell of cover 0, area 1600
  };
  for (const auto& c : cases) {
    RecordingSink sink;
    Outline o;
    o.polygon(c.poly);
    ASSERT_EQ(fgRasterizerDraw(&o.out, &cells_, &sink, 8, nullptr, nullptr), 0);
    EXPECT_EQ(sink.pixels, (Expect{{{0, 0}, c.level}}));
  }
  Outline o;
  o.polygon(rect(10, 10, 50, 50));
  ASSERT_EQ(fgRasterizerDraw(&o.out, &cells_, &sink_, 8, nullptr, nullptr), 0);
  ASSERT_EQ(cells_.count, 1u);
  const auto* cell = static_cast<const fgGrayCell*>(cells_.data);
  EXPECT_EQ(cell->cover, 0);
  EXPECT_EQ(cell->area, 1600);
}

TEST_F(GrayTest, ThinStripCoversThreePixelsEqually) {
  ASSERT_EQ(draw({rect(0, 0, 192, 16)}), 0);
  expectPixels({{{0, 0}, 1024}, {{1, 0}, 1024}, {{2, 0}, 1024}});
}

TEST_F(GrayTest, EdgesThroughPixelMiddles) {
  ASSERT_EQ(draw({rect(32, 32, 128, 128)}), 0);
  expectPixels({{{0, 0}, 1024}, {{1, 0}, 2048}, {{0, 1}, 2048}, {{1, 1}, 4095}});
}

TEST_F(GrayTest, ReversedContourGivesTheSameLevels) {
  ASSERT_EQ(draw({reversed(rect(32, 32, 128, 128))}), 0);
  expectPixels({{{0, 0}, 1024}, {{1, 0}, 2048}, {{0, 1}, 2048}, {{1, 1}, 4095}});
}

TEST_F(GrayTest, TriangleHalfCoversItsDiagonalPixels) {
  ASSERT_EQ(draw({{{0, 0}, {128, 0}, {0, 128}}}), 0);
  expectPixels({{{0, 0}, 4095}, {{1, 0}, 2048}, {{0, 1}, 2048}});
}

TEST_F(GrayTest, DiamondMakesFourCellsAndARun) {
  ASSERT_EQ(draw({{{96, 32}, {160, 96}, {96, 160}, {32, 96}}}), 0);
  EXPECT_EQ(cells_.count, 4u);  // the closing part in pixel (1, 0) joins the first cell
  expectPixels({{{1, 0}, 1024}, {{2, 1}, 1024}, {{1, 2}, 1024}, {{0, 1}, 1024}, {{1, 1}, 4095}});
}

TEST_F(GrayTest, NonZeroWindingFillsOverlapsAndLeavesHoles) {
  ASSERT_EQ(draw({rect(0, 0, 64, 64), rect(0, 0, 64, 64)}), 0);
  expectPixels({{{0, 0}, 4095}});  // twice full coverage, clamped

  RecordingSink hole;
  Outline withHole;
  withHole.polygon(rect(0, 0, 256, 256));
  withHole.polygon(reversed(rect(64, 64, 192, 192)));
  ASSERT_EQ(fgRasterizerDraw(&withHole.out, &cells_, &hole, 8, nullptr, nullptr), 0);
  EXPECT_EQ(hole.picture(0, 0, 3, 3), "####\n#..#\n#..#\n####\n");
  EXPECT_EQ(hole.pixels.size(), 12u);  // the hole's pixels are not written at all

  RecordingSink same;
  Outline overlap;
  overlap.polygon(rect(0, 0, 256, 256));
  overlap.polygon(rect(64, 64, 192, 192));
  ASSERT_EQ(fgRasterizerDraw(&overlap.out, &cells_, &same, 8, nullptr, nullptr), 0);
  EXPECT_EQ(same.picture(0, 0, 3, 3), "####\n####\n####\n####\n");
}

TEST_F(GrayTest, NegativeCoordinates) {
  ASSERT_EQ(draw({rect(-64, -64, 0, 0)}), 0);
  expectPixels({{{-1, -1}, 4095}});
}

TEST_F(GrayTest, CrossingsRoundHalvesAwayFromTheStart) {
  fgGrayLtSCel set;
  fgGrayLtSCel_ct(&set, &cells_, nullptr, nullptr);
  fgGrayLtRen ren;
  fgGrayLtRen_ct(&ren);
  ren.cells = &set;
  cells_.error = 0;
  // (0, 0)-(100, 192) crosses y = 64 at x = 33 and y = 128 at x = 67; inside row 1 the part
  // crosses x = 64 at fy = 58.
  fgGrayLtRenRenderLine(&ren, 0, 0, 100, 192);
  ASSERT_EQ(cells_.count, 3u);  // the last cell stays open
  const auto* c = static_cast<const fgGrayCell*>(cells_.data);
  EXPECT_EQ(c[0].key, fgCellKey(0, 0));
  EXPECT_EQ(c[0].cover, 64);
  EXPECT_EQ(c[0].area, (33 * 64) >> 1);
  EXPECT_EQ(c[1].key, fgCellKey(0, 1));
  EXPECT_EQ(c[1].cover, 58);
  EXPECT_EQ(c[1].area, ((33 + 64) * 58) >> 1);
  EXPECT_EQ(c[2].key, fgCellKey(1, 1));
  EXPECT_EQ(c[2].cover, 6);
  EXPECT_EQ(c[2].area, (3 * 6) >> 1);
  EXPECT_EQ(ren.cellKey, fgCellKey(1, 2));
  EXPECT_EQ(ren.cover, 64);
  EXPECT_EQ(ren.area, ((3 + 36) * 64) >> 1);

  // (0, 0)-(1, 128) crosses y = 64 at x = 1; (0, 0)-(-1, 128) at x = -1, and that piece
  // lies in column -1 all along: it starts on a column boundary running left.
  cells_.funcs->clear(&cells_);
  fgGrayLtRen_ct(&ren);
  ren.cells = &set;
  fgGrayLtRenRenderLine(&ren, 0, 0, 1, 128);
  ASSERT_EQ(cells_.count, 1u);
  EXPECT_EQ(static_cast<const fgGrayCell*>(cells_.data)[0].area, (1 * 64) >> 1);
  EXPECT_EQ(ren.area, ((1 + 1) * 64) >> 1);
  cells_.funcs->clear(&cells_);
  fgGrayLtRen_ct(&ren);
  ren.cells = &set;
  fgGrayLtRenRenderLine(&ren, 0, 0, -1, 128);
  ASSERT_EQ(cells_.count, 1u);
  const auto* d = static_cast<const fgGrayCell*>(cells_.data);
  EXPECT_EQ(d[0].key, fgCellKey(-1, 0));
  EXPECT_EQ(d[0].area, ((64 + 63) * 64) >> 1);
  EXPECT_EQ(ren.cellKey, fgCellKey(-1, 1));
  EXPECT_EQ(ren.area, 63 * 64);
}

TEST_F(GrayTest, ItalicShearMovesXByAShareOfY) {
  // Kind 0 (10 degrees): shift(128) = (128 * 44 + 125) / 250 = 23. The left edge runs from
  // (23, 128) to (0, 0) and crosses y = 64 at 23 - 12 = 11; the right edge from (128, 0) to
  // (151, 128) crosses it at 140. Row 0: (0,0) |-4096 + ((11 + 0) * 64 >> 1)| = 3744,
  // (2,0) (12 * 64) >> 1 = 384. Row 1: (0,1) 4096 - ((23 + 11) * 64 >> 1) = 3008,
  // (2,1) ((12 + 23) * 64) >> 1 = 1120.
  fgiBlue italic;
  fgiBlue_ct(&italic, 0);
  ASSERT_EQ(draw({rect(0, 0, 128, 128)}, &italic), 0);
  expectPixels({{{0, 0}, 3744}, {{1, 0}, 4095}, {{2, 0}, 384}, {{0, 1}, 3008}, {{1, 1}, 4095}, {{2, 1}, 1120}});
}

TEST_F(GrayTest, EmboldeningMovesRisingEdgesOnly) {
  // Weight 34 gives 34 * 960 / 1000 = 32: the rising right edge moves to x = 160, half way
  // into column 2; the falling left edge stays.
  fgBBlue bold;
  fgBBlue_ct(&bold, 34);
  ASSERT_EQ(bold.amount, 32);
  ASSERT_EQ(draw({rect(0, 0, 128, 128)}, nullptr, &bold), 0);
  expectPixels({{{0, 0}, 4095}, {{1, 0}, 4095}, {{2, 0}, 2048}, {{0, 1}, 4095}, {{1, 1}, 4095}, {{2, 1}, 2048}});
}

TEST_F(GrayTest, RunAfterAnUnwrittenCellStartsAtTheRightPixel) {
  // Pixel (0, 0) gets cover 1 and area 127 - 63 = 64 from a sliver's two short pieces, so its
  // level is |64 - 64| = 0 and it is not written; the run after it (cover 1, level 64) must
  // still start at pixel 1, whatever the sink's write position was.
  sink_.x = 50;
  sink_.y = 50;
  ASSERT_EQ(draw({{{64, 0}, {63, 2}, {62, 1}, {300, 1}, {300, 0}}}), 0);
  expectPixels({{{1, 0}, 64}, {{2, 0}, 64}, {{3, 0}, 64}, {{4, 0}, 44}});
}

TEST_F(GrayTest, EmptyOutlineWritesNothing) {
  ASSERT_EQ(draw({}), 0);
  EXPECT_EQ(sink_.writes, 0);
  EXPECT_EQ(cells_.count, 0u);
}

TEST_F(GrayTest, RenderReportsBounds) {
  out_.polygon(rect(-10, 70, 200, 130));
  fgGrayLtSCel set;
  fgGrayLtSCel_ct(&set, &cells_, nullptr, nullptr);
  int16_t bounds[4];
  ASSERT_EQ(set.funcs->render(&set, &out_.out, bounds), 0);
  EXPECT_EQ(bounds[0], 3);   // top: 130 rounded up
  EXPECT_EQ(bounds[1], -1);  // left: -10 rounded down
  EXPECT_EQ(bounds[2], 1);   // bottom
  EXPECT_EQ(bounds[3], 4);   // right: 200 rounded up
  Outline empty;
  ASSERT_EQ(set.funcs->render(&set, &empty.out, bounds), 0);
  EXPECT_EQ(bounds[0], -32768);
  EXPECT_EQ(bounds[1], 32767);
}

TEST_F(GrayTest, RenderErrorsLeaveTheSinkUntouched) {
  out_.polygon(rect(0, 0, 640, 640));
  {
    fonttest::FailingMemory fail([](uint32_t, int) { return true; });
    f_dy_ar small{};
    f_dy_ar_ct(&small, 8, 4, 4, 0);
    EXPECT_EQ(fgRasterizerDraw(&out_.out, &small, &sink_, 8, nullptr, nullptr), -108);
    small.funcs->dt(&small);
  }
  uint8_t block[8 * 3];
  f_stat_ar full{};
  f_stat_ar_ct_2(&full, 8, 3, block);
  EXPECT_EQ(fgRasterizerDraw(&out_.out, &full, &sink_, 8, nullptr, nullptr), -1);
  Outline far;
  far.polygon(rect(0, 0, 64, 32768 * 64));  // beyond 16-bit rows
  EXPECT_EQ(fgRasterizerDraw(&far.out, &cells_, &sink_, 8, nullptr, nullptr), -1);
  EXPECT_EQ(sink_.writes, 0);
}

TEST(RasterFlagsTest, GreyBitChoosesTheGreyscaleConverter) {
  const struct {
    uint32_t flags;
    bool grey;
  } cases[] = {{8, true}, {9, true}, {10, true}, {0, false}, {1, false}, {2, false}, {3, false}};
  for (const auto& c : cases) {
    f_dy_ar cells{};
    f_dy_ar_ct(&cells, 8, 64, 64, 1);
    Outline o;
    o.polygon(rect(0, 0, 32, 64));  // half a pixel: grey 2048, monochrome sets the pixel
    RecordingSink sink;
    ASSERT_EQ(fgRasterizerDraw(&o.out, &cells, &sink, c.flags, nullptr, nullptr), 0);
    EXPECT_EQ(sink.level(0, 0), c.grey ? 2048 : 4095) << c.flags;
    cells.funcs->dt(&cells);
  }
}

TEST(BluesTest, ShiftValuesAndTables) {
  fgiBlue i0, i1, i2, i5;
  fgiBlue_ct(&i0, 0);
  fgiBlue_ct(&i1, 1);
  fgiBlue_ct(&i2, 2);
  fgiBlue_ct(&i5, 5);
  EXPECT_EQ(fgiBlueGetShiftValue(&i0, 64), 11);
  EXPECT_EQ(fgiBlueGetShiftValue(&i0, -64), -10);
  EXPECT_EQ(fgiBlueGetShiftValue(&i0, 0), 0);
  EXPECT_EQ(fgiBlueGetShiftValue(&i0, 2048), 360);
  EXPECT_EQ(i5.factor, i2.factor);
  EXPECT_EQ(i5.table, i2.table);
  EXPECT_EQ(i1.factor, 53);
  EXPECT_EQ(ms_tan10[250], 44);
  EXPECT_EQ(ms_tan12[250], 53);
  EXPECT_EQ(ms_tan15[250], 67);
  EXPECT_EQ(ms_tan10[64], 11);
  EXPECT_EQ(ms_tan12[64], 14);
  EXPECT_EQ(ms_tan15[64], 17);
  fgBBlue b;
  fgBBlue_ct(&b, 32);
  EXPECT_EQ(b.amount, 30);
  fgBBlue_ct(&b, 16);
  EXPECT_EQ(b.amount, 15);
  EXPECT_EQ(b.reserved[1], 1);
}

// The exact area of a polygon inside each pixel (non-self-intersecting, either direction).
double clippedArea(const Poly& poly, double x0, double y0, double x1, double y1) {
  std::vector<std::pair<double, double>> pts;
  for (const auto& p : poly) pts.push_back({p.first / 64.0, p.second / 64.0});
  auto clip = [&](auto inside, auto cross) {
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto a = pts[i];
      const auto b = pts[(i + 1) % pts.size()];
      if (inside(b)) {
        if (!inside(a)) out.push_back(cross(a, b));
        out.push_back(b);
      } else if (inside(a)) {
        out.push_back(cross(a, b));
      }
    }
    pts = out;
  };
  using P = std::pair<double, double>;
  auto atX = [](P a, P b, double x) { return P{x, a.second + (x - a.first) * (b.second - a.second) / (b.first - a.first)}; };
  auto atY = [](P a, P b, double y) { return P{a.first + (y - a.second) * (b.first - a.first) / (b.second - a.second), y}; };
  clip([&](P p) { return p.first >= x0; }, [&](P a, P b) { return atX(a, b, x0); });
  clip([&](P p) { return p.first <= x1; }, [&](P a, P b) { return atX(a, b, x1); });
  clip([&](P p) { return p.second >= y0; }, [&](P a, P b) { return atY(a, b, y0); });
  clip([&](P p) { return p.second <= y1; }, [&](P a, P b) { return atY(a, b, y1); });
  double area = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const auto a = pts[i];
    const auto b = pts[(i + 1) % pts.size()];
    area += a.first * b.second - b.first * a.second;
  }
  return std::fabs(area / 2);
}

TEST(GrayExactAreaTest, RandomStarShapedPolygonsMatchTheirExactCoverage) {
  // Crossings are rounded to 1/64 pixel and areas halved with rounding down, so a pixel may
  // differ from its exact coverage by a few 1/4096 per edge passing through it: 48 allows
  // several edges in one pixel and still catches any misplaced cell or run.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<double> radius(0.3, 1.0);
  f_dy_ar cells{};
  f_dy_ar_ct(&cells, 8, 4096, 4096, 1);
  for (int shape = 0; shape < 60; ++shape) {
    const int n = 3 + shape % 9;
    const double cx = (static_cast<int>(rng() % 400) - 200) / 10.0;
    const double cy = (static_cast<int>(rng() % 400) - 200) / 10.0;
    const double r = 1.0 + shape % 7;
    Poly poly;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * i / n;
      const double rr = r * radius(rng);
      poly.push_back({static_cast<int32_t>(std::lround((cx + rr * std::cos(a)) * 64)),
                      static_cast<int32_t>(std::lround((cy + rr * std::sin(a)) * 64))});
    }
    if (shape % 2 == 1) poly = reversed(poly);
    Outline o;
    o.polygon(poly);
    RecordingSink sink;
    ASSERT_EQ(fgRasterizerDraw(&o.out, &cells, &sink, 8, nullptr, nullptr), 0);
    const int px0 = static_cast<int>(std::floor(cx - r)) - 1, px1 = static_cast<int>(std::ceil(cx + r)) + 1;
    const int py0 = static_cast<int>(std::floor(cy - r)) - 1, py1 = static_cast<int>(std::ceil(cy + r)) + 1;
    for (int y = py0; y <= py1; ++y) {
      for (int x = px0; x <= px1; ++x) {
        const double exact = clippedArea(poly, x, y, x + 1, y + 1) * 4096;
        const double want = exact > 4095 ? 4095 : exact;
        ASSERT_NEAR(sink.level(x, y), want, 48) << "shape " << shape << " pixel " << x << "," << y;
      }
    }
    for (const auto& [xy, level] : sink.pixels) {
      ASSERT_TRUE(xy.first >= px0 && xy.first <= px1 && xy.second >= py0 && xy.second <= py1) << shape;
      ASSERT_GT(level, 0);
    }
  }
  cells.funcs->dt(&cells);
}

}  // namespace
