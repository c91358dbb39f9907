// Segment cells: curve flattening, bounds and the key-range sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "fontscaler/f_ar.h"
#include "fontscaler/fgGrayLtSCel.h"
#include "fontscaler/fgRenderer.h"
#include "fontscaler/fgSegCell.h"
#include "fontscaler/tests/TestSupport.h"

namespace {

using Lines = std::vector<std::pair<int32_t, int32_t>>;

void collect(void* context, int32_t x, int32_t y) { static_cast<Lines*>(context)->push_back({x, y}); }

// Passes the point count minus one as the degree, so three points make a quadratic and four a
// cubic; p has no room for more than four. The collected lines are end points only: the start of
// the curve does not appear in the result.
Lines flatten(fgFlatRule rule, std::vector<std::pair<int32_t, int32_t>> pts) {
  fgRen ren;
  fgRen_ct(&ren);
  int32_t p[4][2];
  for (size_t i = 0; i < pts.size(); ++i) {
    p[i][0] = pts[i].first;
    p[i][1] = pts[i].second;
  }
  Lines lines;
  fgRenFlatten(&ren, rule, p, static_cast<int32_t>(pts.size()) - 1, collect, &lines);
  return lines;
}

TEST(FlattenTest, LineCountsUnderBothRules) {
  const auto arch = {std::pair{0, 0}, {0, 6400}, {6400, 6400}, {6400, 0}};
  EXPECT_EQ(flatten(fgFlatRule::Segments, arch).size(), 32u);
  EXPECT_EQ(flatten(fgFlatRule::Grey, arch).size(), 32u);
  // With all four points equal the rules part: Segments still reports 32 lines, Grey a single one.
  const auto point = {std::pair{5, 5}, {5, 5}, {5, 5}, {5, 5}};
  EXPECT_EQ(flatten(fgFlatRule::Segments, point).size(), 32u);
  EXPECT_EQ(flatten(fgFlatRule::Grey, point).size(), 1u);
  // The control points lie at exact thirds of the chord from (0,0) to (60,30), so the curve is
  // straight and one line to its end is enough under both rules.
  const auto flat = {std::pair{0, 0}, {20, 10}, {40, 20}, {60, 30}};
  EXPECT_EQ(flatten(fgFlatRule::Segments, flat), (Lines{{60, 30}}));
  EXPECT_EQ(flatten(fgFlatRule::Grey, flat), (Lines{{60, 30}}));
}

// The Segments lines end at t = 1/4, 1/2, 3/4 and 1. At t = 1/4, x = 128/4 = 32 and y = 2 * 1/4 *
// 3/4 * 64 = 24. Grey takes two lines here, so its first one ends at t = 1/2, in (64,32).
TEST(FlattenTest, QuadraticLinesInCurveOrder) {
  const auto q = {std::pair{0, 0}, {64, 64}, {128, 0}};
  EXPECT_EQ(flatten(fgFlatRule::Segments, q), (Lines{{32, 24}, {64, 32}, {96, 24}, {128, 0}}));
  EXPECT_EQ(flatten(fgFlatRule::Grey, q), (Lines{{64, 32}, {128, 0}}));
}

TEST(FlattenTest, ArchLinesFollowTheCurveAndEndOnIt) {
  const Lines lines = flatten(fgFlatRule::Grey, {{0, 0}, {0, 6400}, {6400, 6400}, {6400, 0}});
  EXPECT_EQ(lines.back(), (std::pair<int32_t, int32_t>{6400, 0}));
  // Symmetric curve: the 16th line ends at the top, (3200, 4800).
  EXPECT_EQ(lines[15], (std::pair<int32_t, int32_t>{3200, 4800}));
  // x(t) = 6400 * (3t^2 - 2t^3) rises over the whole curve. Its shortest steps, the first and the
  // last, are about 18 units, so rounding cannot make two neighbours equal.
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_GT(lines[i].first, lines[i - 1].first);
}

TEST(ComputeSegmentsTest, MovesLinesAndCurveEnds) {
  fonttest::Outline o;
  const int32_t c = fgOutAddContour(&o.out);
  const fGlPt pts[] = {fonttest::point(kGlPtMove, 0, 0), fonttest::point(kGlPtLine, 640, 0),
                       fonttest::point(kGlPtLine, 640, 640)};
  for (const fGlPt& p : pts) fgOutInsertPoint(&o.out, static_cast<uint32_t>(c), UINT32_MAX, &p, nullptr);
  f_dy_ar out{};
  // An element is 8 bytes, one x and y pair of int32_t, which is why the result is read below as
  // p[2 * i] and p[2 * i + 1].
  f_dy_ar_ct(&out, 8, 16, 16, 0);
  fgRen ren;
  fgRen_ct(&ren);
  fgRenComputeSegments(&ren, &o.out, 0, &out);
  ASSERT_EQ(out.count, 3u);
  const fGlPt q = fonttest::point(kGlPtQuadratic, 768, 640, 704, 704);
  fgOutInsertPoint(&o.out, 0, UINT32_MAX, &q, nullptr);
  // The second call reuses the same output array and must replace what it holds: 3 old points plus
  // 4 curve lines give 7, whereas appending would give 10.
  fgRenComputeSegments(&ren, &o.out, 0, &out);
  EXPECT_EQ(out.count, 7u);  // the quadratic (640,640)-(704,704)-(768,640) becomes 4 lines
  const auto* p = static_cast<const int32_t*>(out.data);
  EXPECT_EQ(p[2 * 6], 768);
  EXPECT_EQ(p[2 * 6 + 1], 640);
  out.funcs->dt(&out);
}

// Fresh bounds are inverted, with top at the minimum and left at the maximum, so the first
// recorded point replaces them. Coordinates are 26.6: x = -1 is -1/64 pixel, which rounds down to
// left -1 and up to right 0, while y = 64 is exactly 1 and gives 1 for both bottom and top.
TEST(BoundsTest, RecordRoundsOutward) {
  fgRen ren;
  fgRen_ct(&ren);
  EXPECT_EQ(ren.top, -32768);
  EXPECT_EQ(ren.left, 32767);
  fgRenRecordBounds(&ren, -1, 64);
  EXPECT_EQ(ren.left, -1);
  EXPECT_EQ(ren.bottom, 1);
  EXPECT_EQ(ren.right, 0);
  EXPECT_EQ(ren.top, 1);
}

// A cell array without a contiguous block: the sorts go through begin, seek and at_2.
f_ar_funcs chunkedFuncs() {
  f_ar_funcs f = s_stat_array;
  f.get_array = [](f_ar*) -> void* { return nullptr; };
  return f;
}
const f_ar_funcs kChunked = chunkedFuncs();

// Derives from fgSgCell so that the callbacks of kCounting can cast the cell they are given back
// to this type. The table may therefore be installed in CountingCells objects only. The inPixel
// range is that of the latest call.
struct CountingCells : fgSgCell {
  int swaps = 0;
  int inPixel = 0;
  uint32_t inPixelFirst = 0, inPixelLast = 0;
};

// The in-pixel callback only records its range and sorts nothing, so these tests see the key sort
// alone. The swap callback counts and then hands over to the real exchange, without which the sort
// could not move cells.
const sgSegCellsFuncs kCounting = {
    fgSgCell_dt, fgSgCellRender, fgSgCellSweep,
    [](fgSgCell* c, f_ar*, uint32_t first, uint32_t last) {
      auto* cc = static_cast<CountingCells*>(c);
      cc->inPixel += 1;
      cc->inPixelFirst = first;
      cc->inPixelLast = last;
    },
    [](fgSgCell* c, void* a, void* b) {
      static_cast<CountingCells*>(c)->swaps += 1;
      fgGrayLtSCelSwap(c, a, b);
    }};

class CellSortTest : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    f_dy_ar_ct(&array_, 8, 16, 16, 0);
    if (GetParam()) array_.funcs = &kChunked;
    fgSgCell_ct(&cells_, &array_);
    // Table and cell size are put in after fgSgCell_ct has run, so these are the values in force.
    // The size must match the 8-byte elements the array was made with.
    cells_.funcs = &kCounting;
    cells_.cellSize = 8;
  }
  void TearDown() override { array_.funcs->dt(&array_); }
  // The index UINT32_MAX appends, so the array starts out in call order. The tag is stored as
  // cover and lets a test follow a cell whose key is not unique.
  void add(int x, int y, int16_t tag = 0) {
    const fgGrayCell c = {fgCellKey(x, y), tag, 0};
    array_.funcs->insert(&array_, UINT32_MAX, &c, nullptr);
  }
  // Reads through fgSgCellAt, which serves both kinds of array. The pairs are (column, row), the
  // reverse of the sort priority, so they have to be turned round before being compared with a
  // row-first order.
  std::vector<std::pair<int, int>> order() {
    std::vector<std::pair<int, int>> v;
    for (uint32_t i = 0; i < array_.count; ++i) {
      const auto* c = static_cast<const fgGrayCell*>(fgSgCellAt(&array_, i));
      v.push_back({fgCellKeyX(c->key), fgCellKeyY(c->key)});
    }
    return v;
  }
  f_dy_ar array_{};
  CountingCells cells_{};
};

TEST_P(CellSortTest, NegativeColumnsSortByRowThenColumn) {
  add(-3, 2);
  add(5, 1);
  add(-7, 2);
  add(0, 1);
  fgSgCellSort(&cells_);
  EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{0, 1}, {5, 1}, {-7, 2}, {-3, 2}}));
}

// The range given to the in-pixel sort includes its last index: nine cells are 0 to 8. The tags 0
// to 8 are the only difference between the cells, so finding them in sequence proves that none
// moved.
TEST_P(CellSortTest, EqualKeysSwapNothingAndEndInOneInPixelSort) {
  for (int i = 0; i < 9; ++i) add(4, -2, static_cast<int16_t>(i));
  fgSgCellSort(&cells_);
  EXPECT_EQ(cells_.swaps, 0);
  EXPECT_EQ(cells_.inPixel, 1);
  EXPECT_EQ(cells_.inPixelFirst, 0u);
  EXPECT_EQ(cells_.inPixelLast, 8u);
  for (uint32_t i = 0; i < 9; ++i) EXPECT_EQ(static_cast<const fgGrayCell*>(fgSgCellAt(&array_, i))->cover, i);
}

TEST_P(CellSortTest, SingleCellIsLeftAlone) {
  add(-5, 3);
  fgSgCellSort(&cells_);
  EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{-5, 3}}));
  EXPECT_EQ(cells_.inPixel, 0);
}

TEST_P(CellSortTest, RandomKeysEndFullySortedWithTheirPayloads) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> col(-300, 300), row(-50, 50);
  // Holds (row, column), so that the pair comparison of std::sort gives the order expected of the
  // cells. Duplicates do no harm, because cells with equal keys also have equal covers.
  std::vector<std::pair<int, int>> want;
  for (int i = 0; i < 2000; ++i) {
    const int x = col(rng), y = row(rng);
    add(x, y, static_cast<int16_t>(x));
    want.push_back({y, x});
  }
  std::sort(want.begin(), want.end());
  // Only part of the array: the first 100 cells stay where they are.
  fgSgCellSort_int(&cells_, &array_, 100, 1900);
  std::vector<std::pair<int, int>> head;
  for (uint32_t i = 100; i < array_.count; ++i) {
    const auto* c = static_cast<const fgGrayCell*>(fgSgCellAt(&array_, i));
    ASSERT_EQ(c->cover, fgCellKeyX(c->key));  // the payload travelled with its key
    head.push_back({fgCellKeyY(c->key), fgCellKeyX(c->key)});
  }
  ASSERT_TRUE(std::is_sorted(head.begin(), head.end()));
  fgSgCellSort(&cells_);
  std::vector<std::pair<int, int>> all;
  for (const auto& p : order()) all.push_back({p.second, p.first});
  EXPECT_EQ(all, want);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CellSortTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "through_iterator" : "contiguous"; });

TEST(GrayQSortTest, MatchesAFullSortOnHardInputs) {
  // Fixed seed, so a failure repeats; the kind and index streamed into the assertion tell which
  // input and cell it was.
  std::mt19937 rng(11);
  for (int kind = 0; kind < 4; ++kind) {
    f_dy_ar array{};
    f_dy_ar_ct(&array, 8, 16, 16, 0);
    fgGrayLtSCel cells;
    fgGrayLtSCel_ct(&cells, &array, nullptr, nullptr);
    std::vector<int32_t> keys;
    for (int i = 0; i < 5000; ++i) {
      int x, y;
      switch (kind) {
        case 0: x = i % 700 - 350, y = i / 700; break;              // already sorted
        case 1: x = 350 - i % 700, y = 10 - i / 700; break;         // reversed
        case 2: x = static_cast<int>(rng() % 3) - 1, y = 0; break;  // few distinct keys
        // The range -30000 to 29999 keeps both coordinates within 16 bits, as the reference key
        // below needs. The remainder is cast to int before the subtraction, since unsigned
        // arithmetic would wrap instead of going negative.
        default: x = static_cast<int>(rng() % 60000) - 30000, y = static_cast<int>(rng() % 60000) - 30000; break;
      }
      const fgGrayCell c = {fgCellKey(x, y), 0, 0};
      array.funcs->insert(&array, UINT32_MAX, &c, nullptr);
      // Adding 32768 makes the column part 0 to 65535, so negative columns sort first and nothing
      // carries into the row: in row 0, x = -1 gives 32767 and x = 0 gives 32768. The row is
      // shifted as unsigned because it may be negative.
      keys.push_back(static_cast<int32_t>(static_cast<uint32_t>(y) << 16) + x + 32768);
    }
    fgGrayLtSCelQSort(&cells);
    std::sort(keys.begin(), keys.end());
    const auto* c = static_cast<const fgGrayCell*>(array.data);
    for (int i = 0; i < 5000; ++i) {
      // Rebuilds the reference key from the decoded column and row, so the check does not depend
      // on how fgCellKey packs them.
      ASSERT_EQ(static_cast<int32_t>(static_cast<uint32_t>(fgCellKeyY(c[i].key)) << 16) + fgCellKeyX(c[i].key) + 32768,
                keys[i])
          << kind << " " << i;
    }
    array.funcs->dt(&array);
  }
}

}  // namespace
