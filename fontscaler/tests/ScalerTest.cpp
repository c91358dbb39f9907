// The stem-hint scaler: scaling to a pixel size and snapping stems to the grid.
#include <gtest/gtest.h>

#include <vector>

#include "fontscaler/ffStemHint.h"
#include "fontscaler/fgOutline.h"
#include "fontscaler/fsStemHintScaler.h"
#include "fontscaler/fsStemHintScaler_local.h"
#include "fontscaler/tests/TestSupport.h"

namespace {

using fonttest::Outline;

class ScalerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(fsSHr_ct(&scaler_, 1000, 800, nullptr, 0), 0);
    ASSERT_EQ(ffSH_ct(&hint_), 0);
  }
  void TearDown() override { hint_.funcs->destroy(&hint_); }
  // A polygon in font units.
  void shape(const std::vector<std::pair<int32_t, int32_t>>& units) {
    std::vector<std::pair<int32_t, int32_t>> p;
    for (const auto& u : units) p.push_back({u.first * 64, u.second * 64});
    out_.polygon(p);
  }
  int32_t fit(bool hinted = true) { return scaler_.funcs->fit(&scaler_, &out_.out, hinted ? &hint_ : nullptr); }
  void vstem(int32_t edge, int32_t width) {
    const tagSStem s = {edge * 64, width * 64};
    ffSHAppendStem(&hint_, &s, 1);
  }
  tagCfStemHintScaler scaler_{};
  tagCgStemHint hint_{};
  Outline out_;
};

TEST_F(ScalerTest, NeedsUnitsPerEmAndASize) {
  tagCfStemHintScaler bad{};
  EXPECT_EQ(fsSHr_ct(&bad, 0, 0, nullptr, 0), -1);
  shape({{0, 0}, {100, 0}, {100, 100}});
  EXPECT_EQ(fit(false), -1);
  EXPECT_EQ(scaler_.funcs->setPixelSize(&scaler_, 0, 10), -1);
}

TEST_F(ScalerTest, ScalesFontUnitsToPixels) {
  shape({{100, 100}, {600, 100}, {600, 650}});
  out_.out.advance = 700 * 64;
  ASSERT_EQ(scaler_.funcs->setPixelSize(&scaler_, 20, 40), 0);
  ASSERT_EQ(fit(false), 0);
  const std::vector<fGlPt> p = out_.contour(0);
  EXPECT_EQ(p[0].x, 2 * 64);
  EXPECT_EQ(p[0].y, 4 * 64);
  EXPECT_EQ(p[1].x, 12 * 64);
  EXPECT_EQ(p[2].y, 26 * 64);
  EXPECT_EQ(out_.out.advance, 700 * 64);  // stays in font units
}

TEST_F(ScalerTest, StemEdgesSnapAndPointsBetweenFollow) {
  // A vertical stem 105..185 at 20 pixels per em: 2.1..3.7 pixels. Its left edge snaps to 2,
  // its width of 1.6 pixels rounds to 2, so its right edge goes to 4; a point in the middle
  // (145, 2.9 pixels) lands at 2 + 0.8 * 2 / 1.6 = 3. Points beyond move with the outer edges.
  ASSERT_EQ(scaler_.funcs->setup(&scaler_, 64, 32, 16), 0);
  ASSERT_EQ(scaler_.funcs->setPixelSize(&scaler_, 20, 20), 0);
  vstem(105, 80);
  shape({{105, 0}, {145, 0}, {185, 0}, {500, 0}, {0, 500}});
  ASSERT_EQ(fit(), 0);
  const std::vector<fGlPt> p = out_.contour(0);
  EXPECT_EQ(p[0].x, 128);
  EXPECT_EQ(p[1].x, 192);
  EXPECT_EQ(p[2].x, 256);
  EXPECT_EQ(p[3].x, 640 + (256 - 237));  // 10 pixels, plus the right edge's move of 19/64
  EXPECT_EQ(p[4].x, 0 + (128 - 134));    // left of the stem: the left edge's move
  EXPECT_EQ(p[4].y, 640);                // no horizontal stems: y is only scaled
}

TEST_F(ScalerTest, EdgesFarFromTheGridStayUnderTheDefaults) {
  // With the default edge snap of 16/64, an edge 0.4 pixel from the grid stays where it is.
  ASSERT_EQ(scaler_.funcs->setPixelSize(&scaler_, 20, 20), 0);
  vstem(120, 100);  // 2.4 .. 4.4 pixels
  shape({{120, 0}, {220, 0}, {220, 100}});
  ASSERT_EQ(fit(), 0);
  EXPECT_EQ(out_.contour(0)[0].x, 154);        // 2.4 pixels
  EXPECT_EQ(out_.contour(0)[1].x, 154 + 128);  // the width still rounds to 2 pixels
}

TEST_F(ScalerTest, HintMasksChooseTheStemsInForce) {
  ASSERT_EQ(scaler_.funcs->setup(&scaler_, 64, 32, 16), 0);
  ASSERT_EQ(scaler_.funcs->setPixelSize(&scaler_, 20, 20), 0);
  vstem(105, 80);  // hint index 0
  vstem(110, 80);  // hint index 1: overlaps the first
  const uint8_t first[8] = {0x80};
  const uint8_t second[8] = {0x40};
  ffSHRecordMask(&hint_, 0, 0, first);
  ffSHRecordMask(&hint_, 1, 0, second);
  shape({{105, 0}, {185, 0}, {185, 100}});
  shape({{110, 0}, {190, 0}, {190, 100}});
  ASSERT_EQ(fit(), 0);
  EXPECT_EQ(out_.contour(0)[0].x, 128);  // 2.1 -> 2 under stem 0
  EXPECT_EQ(out_.contour(1)[0].x, 128);  // 2.2 -> 2 under stem 1
  EXPECT_EQ(out_.contour(1)[1].x, 256);
}

TEST_F(ScalerTest, StandardWidthsOfTheStemClassWin) {
  // At 25 pixels per em a stem of 90 units is 2.25 pixels, which alone rounds to 2; class 0's
  // standard vertical width of 100 units is 2.5 pixels, within the width snap of 32/64, so
  // the stem takes it and rounds to 3.
  const int32_t pairs[2] = {0, 100 * 64};
  tagCfStemHintScaler s{};
  ASSERT_EQ(fsSHr_ct(&s, 1000, 800, pairs, 1), 0);
  s.funcs->setup(&s, 64, 32, 16);
  s.funcs->setPixelSize(&s, 25, 25);
  vstem(100, 90);
  shape({{100, 0}, {190, 0}, {190, 100}});
  ASSERT_EQ(s.funcs->fit(&s, &out_.out, &hint_), 0);
  EXPECT_EQ(out_.contour(0)[0].x, 192);  // the left edge, 2.5 pixels, snaps to 3
  EXPECT_EQ(out_.contour(0)[1].x, 192 + 192);
}

TEST_F(ScalerTest, OutlinesBeyondTheWindowAreRefused) {
  ASSERT_EQ(scaler_.funcs->setPixelSize(&scaler_, 32, 32), 0);
  shape({{0, 0}, {100000, 0}, {0, 100}});  // 100 ems to the right
  EXPECT_EQ(fit(false), -1);
}

// Fitting reads an outline's points straight from their block, or through the iterator when
// the array hands out none: the same points either way, at three sizes, unhinted and hinted
// (stems in both dimensions, a mask switching stems in the middle of a contour), over contours
// of cubic and quadratic curves and lines with an empty contour between them.
TEST_F(ScalerTest, PointsInABlockAndThroughTheIteratorFitAlike) {
  // The static kind's table, but no block is handed out.
  static const f_ar_funcs kIteratorOnly = [] {
    f_ar_funcs f = s_stat_array;
    f.get_array = [](f_ar*) -> void* { return nullptr; };
    return f;
  }();
  auto point = [](uint32_t type, int32_t x, int32_t y, int32_t x1 = 0, int32_t y1 = 0, int32_t x2 = 0, int32_t y2 = 0) {
    fGlPt p;
    fGlPt_ct(&p);
    p.type = type;
    p.x = x * 64;
    p.y = y * 64;
    p.x1 = x1 * 64;
    p.y1 = y1 * 64;
    p.x2 = x2 * 64;
    p.y2 = y2 * 64;
    return p;
  };
  const std::vector<std::vector<fGlPt>> contours = {
      {point(kGlPtMove, 100, 0), point(kGlPtCubic, 300, 200, 150, 0, 300, 90),
       point(kGlPtQuadratic, 100, 400, 300, 400), point(kGlPtLine, 100, 0)},
      {},
      {point(kGlPtMove, 400, 50), point(kGlPtLine, 470, 50), point(kGlPtLine, 470, 700),
       point(kGlPtCubic, 420, 650, 455, 720, 430, 690), point(kGlPtLine, 400, 50)},
  };
  auto build = [&](tagCgOutline* out) {
    for (const std::vector<fGlPt>& c : contours) {
      const int32_t k = fgOutAddContour(out);
      for (const fGlPt& p : c) fgOutInsertPoint(out, static_cast<uint32_t>(k), UINT32_MAX, &p, nullptr);
    }
  };
  for (const bool hinted : {false, true}) {
    for (const int32_t ppem : {7, 20, 33}) {
      hint_.funcs->clear(&hint_);
      if (hinted) {
        vstem(100, 80);  // hint index 1 once the horizontal stem is in
        vstem(400, 70);
        const tagSStem bar = {350 * 64, 60 * 64};
        ffSHAppendStem(&hint_, &bar, 0);
        const uint8_t all[8] = {0xE0};
        const uint8_t some[8] = {0x60};
        ffSHRecordMask(&hint_, 0, 0, all);
        ffSHRecordMask(&hint_, 2, 2, some);
      }
      ASSERT_EQ(scaler_.funcs->setPixelSize(&scaler_, ppem, ppem), 0);
      Outline block;
      f_dy_ar points{};
      ASSERT_EQ(f_dy_ar_ct(&points, sizeof(fGlPt), 4, 4, 0), 0);
      points.funcs = &kIteratorOnly;
      tagCgOutline iterated{};
      ASSERT_EQ(fgOut_ct(&iterated, 1000, &points), 0);
      build(&block.out);
      build(&iterated);
      const tagCfHint* h = hinted ? &hint_ : nullptr;
      const int32_t a = scaler_.funcs->fit(&scaler_, &block.out, h);
      const int32_t b = scaler_.funcs->fit(&scaler_, &iterated, h);
      EXPECT_EQ(a, b) << ppem;
      const auto* got = static_cast<const fGlPt*>(points.data);
      uint32_t at = 0;
      for (uint32_t c = 0; c < contours.size(); ++c) {
        const std::vector<fGlPt> want = block.contour(c);
        ASSERT_EQ(fgOutSize(&iterated, c), want.size());
        for (const fGlPt& p : want) {
          const fGlPt& q = got[at++];
          EXPECT_TRUE(p.type == q.type && p.x == q.x && p.y == q.y && p.x1 == q.x1 && p.y1 == q.y1 && p.x2 == q.x2 &&
                      p.y2 == q.y2)
              << (hinted ? "hinted " : "") << ppem << " ppem, contour " << c;
        }
      }
      fgOut_dt(&iterated);
      points.funcs->dt(&points);
    }
  }
}

// The scaler's divisions by a reciprocal against the plain division: numerators around the
// multiples of the divisor (remainders 0, 1 and divisor - 1) and around 2^32, where the
// reciprocal stops being used, divisors from 1 to past 2^32, and a sweep of pseudo-random pairs.
TEST(ScalerDivider, QuotientsEqualTheDivision) {
  const uint64_t divisors[] = {1,          2,          3,          5,           7,           64,        1000,
                               1024,       2048,       2049,       65535,       65536,       1000003,   0x7FFFFFFF,
                               0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, 0x100000000, 0x100000001, 1ull << 40};
  for (const uint64_t d : divisors) {
    const fsDivider divider(d);
    EXPECT_EQ(divider.divisor(), d);
    const uint64_t k = 0xFFFFFFFFull / d;  // the last multiple below 2^32
    std::vector<uint64_t> numerators = {0,
                                        1,
                                        d - 1,
                                        d,
                                        d + 1,
                                        2 * d - 1,
                                        2 * d,
                                        2 * d + 1,
                                        k * d - 1,
                                        k * d,
                                        k * d + 1,
                                        k * d + d - 1,
                                        (k + 1) * d,
                                        0xFFFFFFFEull,
                                        0xFFFFFFFFull,
                                        0x100000000ull,
                                        0x100000001ull,
                                        1ull << 40,
                                        UINT64_MAX - 1,
                                        UINT64_MAX};
    for (const uint64_t n : numerators) {
      EXPECT_EQ(divider.divide(n), n / d) << n << " / " << d;
    }
  }
  uint64_t x = 0x9E3779B97F4A7C15ull;
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  for (int i = 0; i < 200000; ++i) {
    const uint64_t d = (next() >> (32 + next() % 32)) | 1;  // 1 to 2^32 - 1, every length
    const uint64_t n = next() >> (next() % 64 < 48 ? 32 : next() % 64);
    ASSERT_EQ(fsDivider(d).divide(n), n / d) << n << " / " << d;
  }
}

// The span holding a point, counted and searched, against its definition (the last edge at or
// before the point): maps of 3 to 128 edges (the scaler's most) around the count where it
// stops counting, placed at uneven steps, and points on every edge and one unit either side.
TEST(ScalerSpans, CountingAndSearchingAgree) {
  for (const int32_t count : {3, 4, 15, 16, 17, 18, 31, 64, 128}) {
    std::vector<fsStemEdge> edges;
    int64_t place = -5000;
    for (int32_t i = 0; i < count; ++i) {
      edges.push_back({place, 0, i});
      place += 1 + (i * 37) % 100;
    }
    for (const fsStemEdge& e : edges) {
      for (const int64_t c : {e.from - 1, e.from, e.from + 1}) {
        if (c <= edges.front().from || c >= edges.back().from) continue;
        const int32_t counted = fsStemSpanByCount(edges.data(), count, c);
        const int32_t searched = fsStemSpanBySearch(edges.data(), count, c);
        EXPECT_EQ(counted, searched) << count << " edges, " << c;
        ASSERT_GE(searched, 0);
        ASSERT_LT(searched, count - 1);
        EXPECT_LE(edges[searched].from, c) << count << " edges, " << c;
        EXPECT_GT(edges[searched + 1].from, c) << count << " edges, " << c;
      }
    }
  }
}

}  // namespace
