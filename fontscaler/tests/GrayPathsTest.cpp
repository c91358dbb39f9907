// The greyscale converter's shortcuts against its plain ways: the counting sort of the sweep
// against the quicksort and the key-range sort, cells kept in locals against cells appended
// through the array's operations, and the bitmap sink's direct row writes against writes
// through its operations. Every shortcut must give the same cells and the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "fontscaler/PI.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fgBlues.h"
#include "fontscaler/fgGrayLtRen_local.h"
#include "fontscaler/fgGrayLtSCel.h"
#include "fontscaler/fgRasterizer.h"
#include "fontscaler/fgSweptBitmap.h"
#include "fontscaler/tests/FreeTypeOutline.h"
#include "fontscaler/tests/TestSupport.h"

namespace {

using fonttest::RecordingSink;

// Outlines of every kind the converter meets: glyphs of a real font at several sizes, random
// polygons with curves around the origin (negative columns and rows), a sliver wider than the
// counting sort's 1024 columns, and shapes of very few cells.
class Shapes {
public:
  Shapes() {
    const char* chars = "AMWgs@&08";
    for (int px : {9, 32, 90}) {
      fonttest::FreeTypeFace face(fonttest::kDejaVuSans, px);
      if (!face.ok()) continue;
      for (const char* c = chars; *c != 0; ++c) {
        FT_Outline* src = face.load(static_cast<uint8_t>(*c));
        if (src != nullptr) fonttest::toScalerOutline(src, &add());
      }
    }
    std::mt19937 rng(99);
    for (int k = 0; k < 40; ++k) {
      tagCgOutline& o = add();
      const int32_t span = (k % 4 == 0 ? 50 : 5) * 64;
      for (int c = 0; c < 1 + k % 3; ++c) {
        const int32_t contour = fgOutAddContour(&o);
        const auto coord = [&] { return static_cast<int32_t>(rng() % static_cast<uint32_t>(span)) - span / 2; };
        const int32_t sx = coord(), sy = coord();
        fGlPt p = fonttest::point(kGlPtMove, sx, sy);
        fgOutInsertPoint(&o, static_cast<uint32_t>(contour), UINT32_MAX, &p, nullptr);
        for (int i = 0; i < 3 + k % 5; ++i) {
          const uint32_t type = 1 + rng() % 3;
          p = fonttest::point(type, coord(), coord(), coord(), coord(), coord(), coord());
          fgOutInsertPoint(&o, static_cast<uint32_t>(contour), UINT32_MAX, &p, nullptr);
        }
        p = fonttest::point(kGlPtLine, sx, sy);
        fgOutInsertPoint(&o, static_cast<uint32_t>(contour), UINT32_MAX, &p, nullptr);
      }
    }
    polygon(add(), {{-700 * 64, 10}, {1500 * 64, 40}, {1500 * 64, 100}, {-700 * 64, 70}});
    polygon(add(), {{10, 10}, {50, 20}, {30, 50}});
    polygon(add(), {{0, 0}, {64 * 3, 0}, {64 * 3, 64 * 2}, {0, 64 * 2}});
  }
  ~Shapes() {
    for (auto& o : outlines_) fgOut_dt(o.get());
  }
  const std::vector<std::unique_ptr<tagCgOutline>>& all() const { return outlines_; }

private:
  tagCgOutline& add() {
    outlines_.push_back(std::make_unique<tagCgOutline>());
    fgOut_ct(outlines_.back().get(), 1000, nullptr);
    return *outlines_.back();
  }
  static void polygon(tagCgOutline& o, const std::vector<std::pair<int32_t, int32_t>>& pts) {
    const int32_t c = fgOutAddContour(&o);
    for (size_t i = 0; i <= pts.size(); ++i) {
      const auto& at = pts[i % pts.size()];
      const fGlPt p = fonttest::point(i == 0 ? kGlPtMove : kGlPtLine, at.first, at.second);
      fgOutInsertPoint(&o, static_cast<uint32_t>(c), UINT32_MAX, &p, nullptr);
    }
  }
  std::vector<std::unique_ptr<tagCgOutline>> outlines_;
};

const Shapes& shapes() {
  static const Shapes s;
  return s;
}

// A cell array without a contiguous block: cells go in through ensure, the sweep sorts with
// the key-range sort and reads through the iterator.
f_ar_funcs chunkedFuncs() {
  f_ar_funcs f = s_stat_array;
  f.get_array = [](f_ar*) -> void* { return nullptr; };
  return f;
}
const f_ar_funcs kChunked = chunkedFuncs();

using Cell = std::tuple<int, int, int, int>;  // row, column, cover, area

std::vector<Cell> cellsOf(f_dy_ar* array) {
  std::vector<Cell> v;
  for (uint32_t i = 0; i < array->count; ++i) {
    const auto* c = static_cast<const fgGrayCell*>(fgSgCellAt(array, i));
    v.push_back({fgCellKeyY(c->key), fgCellKeyX(c->key), c->cover, c->area});
  }
  return v;
}

// The cells of one pixel may come in any order; the sweep adds them up.
std::vector<Cell> canonical(std::vector<Cell> v) {
  std::sort(v.begin(), v.end());
  return v;
}

bool sortedByPixel(const std::vector<Cell>& v) {
  return std::is_sorted(v.begin(), v.end(), [](const Cell& a, const Cell& b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
  });
}

// How the sweep's cell array is held.
enum class Way {
  Roomy,       // a dynamic array with room for the sort's scratch past its cells
  Tight,       // a dynamic array growing 4 cells at a time: the scratch is a block of its own
  NoScratch,   // as Tight, with no memory for a scratch block: the quicksort does the work
  ByIterator,  // no contiguous block: the key-range sort and reads through the iterator
};

struct Drawn {
  int32_t result;
  std::map<std::pair<int, int>, int> pixels;
  std::vector<Cell> cells;
};

Drawn draw(tagCgOutline* outline, Way way, const fgiBlue* italic, const fgBBlue* bold) {
  f_dy_ar array{};
  if (way == Way::Roomy) {
    f_dy_ar_ct(&array, 8, 4096, 4096, 1);
  } else {
    f_dy_ar_ct(&array, 8, 4, 4, 0);
  }
  if (way == Way::ByIterator) array.funcs = &kChunked;
  RecordingSink sink;
  Drawn d;
  fgGrayLtSCel set;
  array.funcs->format(&array, 8);
  fgGrayLtSCel_ct(&set, &array, italic, bold);
  d.result = set.funcs->render(&set, outline, nullptr);
  if (d.result == 0) {
    std::unique_ptr<fonttest::FailingMemory> starve;
    if (way == Way::NoScratch) starve = std::make_unique<fonttest::FailingMemory>([](uint32_t, int) { return true; });
    set.funcs->sweep(&set, &sink);
  }
  set.funcs->dt(&set);
  d.pixels = sink.pixels;
  d.cells = cellsOf(&array);
  array.funcs->dt(&array);
  return d;
}

TEST(GrayPathsTest, EveryWayOfHoldingCellsGivesTheSameCellsAndLevels) {
  fgiBlue italic;
  fgiBlue_ct(&italic, 1);
  fgBBlue bold;
  fgBBlue_ct(&bold, 40);
  int shape = 0;
  for (const auto& o : shapes().all()) {
    for (int style = 0; style < 3; ++style) {
      const fgiBlue* i = style == 1 ? &italic : nullptr;
      const fgBBlue* b = style == 2 ? &bold : nullptr;
      const Drawn roomy = draw(o.get(), Way::Roomy, i, b);
      ASSERT_EQ(roomy.result, 0) << shape;
      ASSERT_TRUE(sortedByPixel(roomy.cells)) << shape;
      for (Way way : {Way::Tight, Way::NoScratch, Way::ByIterator}) {
        const Drawn other = draw(o.get(), way, i, b);
        ASSERT_EQ(other.result, 0) << shape << " way " << static_cast<int>(way);
        EXPECT_TRUE(sortedByPixel(other.cells)) << shape << " way " << static_cast<int>(way);
        EXPECT_EQ(canonical(other.cells), canonical(roomy.cells)) << shape << " way " << static_cast<int>(way);
        EXPECT_EQ(other.pixels, roomy.pixels) << shape << " way " << static_cast<int>(way);
      }
    }
    ++shape;
  }
  EXPECT_GT(shape, 40);
}

// Forwards every operation to a bitmap sink through a table of its own, so that the converter
// cannot recognise the bitmap and writes through the operations.
struct Forwarding : SweptPixelMap {
  fgSweptBitmap* target;
};
Forwarding* fwd(SweptPixelMap* m) { return static_cast<Forwarding*>(m); }
const SweptPixelMapFuncs kForwarding = {
    [](SweptPixelMap* m) { sfSweptBitmap.destroy(fwd(m)->target); },
    [](SweptPixelMap* m, int16_t x, int16_t y) { sfSweptBitmap.pointPixel(fwd(m)->target, x, y); },
    [](SweptPixelMap* m, int32_t n) { sfSweptBitmap.skipPixels(fwd(m)->target, n); },
    [](SweptPixelMap* m, int32_t level) { sfSweptBitmap.setGrayScale(fwd(m)->target, level); },
    [](SweptPixelMap* m) { sfSweptBitmap.onPixel(fwd(m)->target); },
    [](SweptPixelMap* m) { return sfSweptBitmap.isOn(fwd(m)->target); },
};

TEST(GrayPathsTest, BitmapSinkGetsTheBytesItsOperationsWouldWrite) {
  f_dy_ar cells{};
  f_dy_ar_ct(&cells, 8, 4096, 4096, 1);
  // Bitmaps over the middle of the shapes, smaller than many of them so that rows and columns
  // are clipped on every side, in both row orders and at two pixel depths.
  const struct {
    int32_t width, height, originX, originY;
    bool bottomUp;
    uint8_t max;
  } bitmaps[] = {{40, 30, 20, 15, false, 255}, {7, 5, 3, 2, true, 15}, {120, 100, 10, 60, true, 1}};
  int shape = 0;
  for (const auto& o : shapes().all()) {
    for (const auto& bm : bitmaps) {
      std::vector<uint8_t> direct(static_cast<size_t>(bm.width) * bm.height + 16, 0);
      std::vector<uint8_t> through = direct;
      fgSweptBitmap a, b;
      fgSweptBitmap_ct(&a, direct.data(), bm.width, bm.height, bm.width, bm.originX, bm.originY, bm.bottomUp, bm.max);
      fgSweptBitmap_ct(&b, through.data(), bm.width, bm.height, bm.width, bm.originX, bm.originY, bm.bottomUp, bm.max);
      Forwarding f;
      f.funcs = &kForwarding;
      f.target = &b;
      ASSERT_EQ(fgRasterizerDraw(o.get(), &cells, &a, 8, nullptr, nullptr), 0) << shape;
      ASSERT_EQ(fgRasterizerDraw(o.get(), &cells, &f, 8, nullptr, nullptr), 0) << shape;
      ASSERT_EQ(direct, through) << "shape " << shape << " bitmap " << bm.width << "x" << bm.height;
      // The write position ends where the operations leave it.
      EXPECT_EQ(a.x, b.x) << shape;
      EXPECT_EQ(a.y, b.y) << shape;
      EXPECT_EQ(a.row == nullptr, b.row == nullptr) << shape;
    }
    ++shape;
  }
  cells.funcs->dt(&cells);
}

TEST(GrayPathsTest, SweptBitmapScalesAndPlacesLevels) {
  uint8_t pixels[3 * 2] = {};
  fgSweptBitmap m;
  fgSweptBitmap_ct(&m, pixels, 3, 2, 3, 1, 0, false, 255);
  EXPECT_EQ(fgSweptBitmapOf(&m), &m);
  RecordingSink other;
  EXPECT_EQ(fgSweptBitmapOf(&other), nullptr);
  // Row 0 is the lower row, stored last top-down; column -1 is the bitmap's first.
  EXPECT_EQ(fgSweptBitmapRow(&m, 0), pixels + 3);
  EXPECT_EQ(fgSweptBitmapRow(&m, 1), pixels);
  EXPECT_EQ(fgSweptBitmapRow(&m, 2), nullptr);
  EXPECT_EQ(fgSweptBitmapRow(&m, -1), nullptr);
  const struct {
    int32_t level;
    uint8_t value;
  } levels[] = {{0, 0}, {8, 0}, {9, 1}, {2048, 128}, {4095, 255}, {5000, 255}, {-3, 0}};
  for (const auto& l : levels) EXPECT_EQ(fgSweptBitmapValue(&m, l.level), l.value) << l.level;
  m.funcs->pointPixel(&m, -1, 0);
  m.funcs->setGrayScale(&m, 4095);
  m.funcs->skipPixels(&m, 2);
  m.funcs->setGrayScale(&m, 2048);
  m.funcs->skipPixels(&m, 1);
  m.funcs->setGrayScale(&m, 4095);  // column 2 lies outside: nothing is written
  EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 6), (std::vector<uint8_t>{0, 0, 0, 255, 0, 128}));
}

}  // namespace

namespace {

// Everything a Render leaves behind: its result, the error word, the cells in the order they
// were recorded and the renderer's open cell, row part and direction.
struct Walked {
  int32_t result = 0;
  int32_t error = 0;
  std::vector<Cell> cells;
  std::vector<int32_t> renderer;
  bool operator==(const Walked&) const = default;
};

// How the walked array is held: growing 4 cells at a time, so that the block walk meets the end
// of its room on nearly every piece and hands those pieces to the general walk; with room for
// every cell, so that it walks every piece itself; or growing 64 cells at a time, so that a
// growth leaves room for whole pieces.
enum class Room { Tight, Ample, Steps };

// Renders with the block walk (a dynamic array) or with the general walk (the same array seen
// through the iterator only). failAfter >= 0 refuses every growth of the array after that many,
// or with refuseOnce that growth alone: the growths after it are granted again.
Walked walk(tagCgOutline* outline, bool block, const fgiBlue* italic, const fgBBlue* bold, int failAfter,
            Room room = Room::Tight, bool refuseOnce = false) {
  f_dy_ar array{};
  if (room == Room::Ample) {
    f_dy_ar_ct(&array, 8, 1 << 16, 1 << 16, 1);
  } else if (room == Room::Steps) {
    f_dy_ar_ct(&array, 8, 64, 64, 0);
  } else {
    f_dy_ar_ct(&array, 8, 4, 4, 0);
  }
  if (!block) array.funcs = &kChunked;
  array.funcs->format(&array, 8);
  fgGrayLtSCel set;
  fgGrayLtSCel_ct(&set, &array, italic, bold);
  fgGrayLtRen ren;
  fgGrayLtRen_ct(&ren);
  ren.cells = &set;
  Walked w;
  {
    std::unique_ptr<fonttest::FailingMemory> starve;
    if (failAfter >= 0) {
      starve = std::make_unique<fonttest::FailingMemory>(
          [failAfter, refuseOnce](uint32_t, int nth) { return refuseOnce ? nth == failAfter : nth >= failAfter; });
    }
    w.result = fgGrayLtRenRender(&ren, outline, &set, nullptr, italic, bold);
  }
  w.error = array.error;
  for (uint32_t i = 0; i < array.count; ++i) {
    const auto* c = static_cast<const fgGrayCell*>(fgSgCellAt(&array, i));
    w.cells.push_back({fgCellKeyY(c->key), fgCellKeyX(c->key), c->cover, c->area});
  }
  w.renderer = {ren.cellKey, ren.cover, ren.area, ren.cellState, static_cast<int32_t>(ren.targetKey), ren.x1, ren.x2,
                ren.fy1, ren.fy2, ren.dy, ren.absDy, ren.xStep, ren.yStep};
  array.funcs->dt(&array);
  return w;
}

struct Piece {
  const char* what;
  std::vector<fGlPt> points;  // one contour, from a move
};

fGlPt L(int32_t x, int32_t y) { return fonttest::point(kGlPtLine, x, y); }
fGlPt M(int32_t x, int32_t y) { return fonttest::point(kGlPtMove, x, y); }
fGlPt Q(int32_t cx, int32_t cy, int32_t x, int32_t y) { return fonttest::point(kGlPtQuadratic, x, y, cx, cy); }
fGlPt C(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t x, int32_t y) {
  return fonttest::point(kGlPtCubic, x, y, ax, ay, bx, by);
}

constexpr int32_t kTop = 32767 * 64 + 63;  // the last 26.6 coordinate of the range

// 200 pieces inside pixel (0, 0), so that its open cell is entered past the renderer's 8-bit
// count, and then a piece beyond the range that ends the walk with that cell still open.
std::vector<fGlPt> zigzagThenAway() {
  std::vector<fGlPt> v = {fonttest::point(kGlPtMove, 10, 10)};
  for (int i = 1; i <= 200; ++i) v.push_back(fonttest::point(kGlPtLine, 10 + (i % 2) * 30, 10 + i % 40));
  v.push_back(fonttest::point(kGlPtLine, kTop + 1, 20));
  return v;
}

// Pieces at the boundaries of the walk's cases: lengths 0, 1, 63, 64 and 65 units across rows
// and columns, ends on row and column boundaries in both directions, row parts one step short
// of, at and past the reciprocal table's 256 (a part of 128 or 129 units), curves split to
// the last level, contours that close in their first cell, open contours and the range's
// edges (inside: the block walk; one unit past: the general walk's checks).
const std::vector<Piece>& boundaryPieces() {
  static const std::vector<Piece> pieces = {
      {"a point", {M(10, 10), L(10, 10)}},
      {"flat and vertical", {M(0, 5), L(200, 5), L(200, 70), L(0, 70), L(0, 5)}},
      {"one unit each way", {M(64, 64), L(65, 65), L(64, 66), L(63, 65), L(64, 64)}},
      {"63, 64, 65 up", {M(0, 0), L(63, 63), L(127, 127), L(192, 192), L(0, 192), L(0, 0)}},
      {"64 on the boundaries", {M(64, 64), L(128, 64), L(128, 128), L(64, 128), L(64, 64)}},
      {"down and left from boundaries", {M(128, 128), L(64, 64), L(0, 128), L(64, 192), L(128, 128)}},
      {"shallow across columns", {M(0, 10), L(640, 11), L(640, 50), L(0, 49), L(0, 10)}},
      {"steep across rows", {M(10, 0), L(11, 640), L(50, 640), L(49, 0), L(10, 0)}},
      {"row part of 128", {M(0, 0), L(128, 64), L(0, 64), L(0, 0)}},
      {"row part of 129", {M(0, 0), L(129, 64), L(0, 64), L(0, 0)}},
      {"row part of 255 and 256", {M(0, 0), L(255, 64), L(256, 128), L(0, 128), L(0, 0)}},
      {"long numerators", {M(0, 0), L(40000, 64), L(40000, 3000), L(0, 3000), L(0, 0)}},
      {"negative quarter", {M(-64, -64), L(0, -64), L(0, 0), L(-64, 0), L(-64, -64)}},
      {"closes in its first cell", {M(96, 32), L(160, 96), L(96, 160), L(32, 96), L(96, 32)}},
      {"inside one pixel", {M(10, 10), L(50, 10), L(50, 50), L(10, 50), L(10, 10)}},
      {"open", {M(0, 0), L(300, 200), L(20, 400)}},
      {"quadratic split five times", {M(0, 0), Q(3200, 6400, 6400, 0), L(0, 0)}},
      {"quadratic flat at once", {M(0, 0), Q(40, 90, 95, 0), L(0, 0)}},
      {"quadratic one past flat", {M(0, 0), Q(40, 90, 96, 0), L(0, 0)}},
      {"cubic split five times", {M(0, 0), C(0, 6400, 6400, 6400, 6400, 0), L(0, 0)}},
      {"cubic of one point", {M(70, 70), C(70, 70, 70, 70, 70, 70), L(0, 0), L(70, 70)}},
      {"at the top of the range", {M(kTop - 200, kTop - 200), L(kTop, kTop - 200), L(kTop, kTop), L(kTop - 200, kTop - 200)}},
      {"one past the top", {M(kTop - 200, kTop - 200), L(kTop + 1, kTop - 200), L(kTop, kTop), L(kTop - 200, kTop - 200)}},
      {"at the bottom of the range",
       {M(-2097152, -2097152), L(-2097152 + 300, -2097152), L(-2097152, -2097152 + 300), L(-2097152, -2097152)}},
      {"a control point one past the bottom", {M(0, 0), Q(-2097153, 100, 0, 200), L(0, 0)}},
      {"one cell entered 200 times, then a piece out of range", zigzagThenAway()},
      {"vertical on column boundaries, up and down", {M(64, 0), L(64, 200), L(128, 200), L(128, 0), L(64, 0)}},
      {"vertical from and to row boundaries", {M(30, 64), L(30, 192), L(100, 192), L(100, 64), L(30, 64)}},
      {"vertical within one row", {M(30, 10), L(30, 50), L(90, 50), L(90, 10), L(30, 10)}},
      {"vertical one unit into the next row", {M(30, 63), L(30, 65), L(31, 65), L(31, 63), L(30, 63)}},
      {"vertical at negative columns", {M(-65, -130), L(-65, 130), L(-1, 130), L(-1, -130), L(-65, -130)}},
      {"a long stem", {M(7, 0), L(7, 6400), L(71, 6400), L(71, 0), L(7, 0)}},
      {"curves at the top of the range",
       {M(kTop - 6400, kTop - 6400), Q(kTop, kTop - 3201, kTop - 6400, kTop),
        C(kTop - 9999, kTop - 1, kTop - 7777, kTop - 6399, kTop - 6400, kTop - 6400)}},
      {"curves at the bottom of the range",
       {M(-2097152 + 6400, -2097152), Q(-2097152, -2097152 + 3201, -2097152 + 6400, -2097152 + 6400),
        C(-2097152 + 1, -2097152 + 4001, -2097152 + 9, -2097152 + 3, -2097152 + 6400, -2097152)}},
      // A styled walk that stops at a piece beyond the range leaves the open cell of the piece
      // before it, with its count of entries, in the renderer: that piece ending across one
      // column boundary, across several, in a stem over several rows, or leftwards and down.
      {"across one column, then a piece beyond the top", {M(10, 10), L(100, 20), L(100, kTop + 1)}},
      {"across many columns, then a piece beyond the top", {M(10, 10), L(400, 20), L(400, kTop + 1)}},
      {"across many rows, then a piece beyond the top", {M(10, 10), L(300, 400), L(300, kTop + 1)}},
      {"a stem over many rows, then a piece beyond the top", {M(30, 10), L(30, 300), L(30, kTop + 1)}},
      {"left and down across columns, then a piece beyond the bottom", {M(400, 300), L(10, 290), L(10, -2097153)}},
      {"left and down across rows, then a piece beyond the bottom", {M(400, 300), L(100, 10), L(100, -2097153)}},
      // Level pieces reach no cell, also when they lie beyond the range.
      {"a level piece beyond the range, then pieces inside",
       {M(10, 10), L(kTop + 5000, 10), M(10, 10), L(200, 300), L(10, 300), L(10, 10)}},
  };
  return pieces;
}

// The piece's contour, then a second contour of the same shape moved aside: the current point
// and the open cell carry over.
void addPieceTwice(tagCgOutline* o, const Piece& p) {
  const int32_t contour = fgOutAddContour(o);
  for (const fGlPt& pt : p.points) fgOutInsertPoint(o, static_cast<uint32_t>(contour), UINT32_MAX, &pt, nullptr);
  const int32_t again = fgOutAddContour(o);
  for (fGlPt pt : p.points) {
    pt.x = pt.x / 2 + 640;
    fgOutInsertPoint(o, static_cast<uint32_t>(again), UINT32_MAX, &pt, nullptr);
  }
}

}  // namespace

TEST(GrayPathsTest, BlockWalkMatchesTheGeneralWalkAtEveryBoundary) {
  fgiBlue italic;
  fgiBlue_ct(&italic, 1);
  fgBBlue bold;
  fgBBlue_ct(&bold, 40);
  for (const Piece& p : boundaryPieces()) {
    tagCgOutline o;
    fgOut_ct(&o, 1000, nullptr);
    addPieceTwice(&o, p);
    for (int style = 0; style < 3; ++style) {
      const fgiBlue* i = style == 1 ? &italic : nullptr;
      const fgBBlue* b = style == 2 ? &bold : nullptr;
      // Unlimited, then refused after 0, 1 and 3 growths: the walk stops in the same place.
      for (int failAfter : {-1, 0, 1, 3}) {
        const Walked general = walk(&o, false, i, b, failAfter);
        const Walked block = walk(&o, true, i, b, failAfter);
        EXPECT_EQ(block, general) << p.what << " style " << style << " fail after " << failAfter;
      }
      EXPECT_EQ(walk(&o, true, i, b, -1, Room::Ample), walk(&o, false, i, b, -1, Room::Ample))
          << p.what << " style " << style << " with ample room";
    }
    fgOut_dt(&o);
  }
}

// One growth of the array refused and the later ones granted, with the array growing 64 cells at
// a time (the next growth makes room for whole pieces) or 4: the cell is dropped, the walk ends
// with that piece as the general walk ends, and no later piece is walked into the room that the
// next growth made.
TEST(GrayPathsTest, AGrowthRefusedOnceEndsTheWalkAsTheGeneralWalkEnds) {
  fgiBlue italic;
  fgiBlue_ct(&italic, 1);
  fgBBlue bold;
  fgBBlue_ct(&bold, 40);
  std::vector<std::unique_ptr<tagCgOutline>> outlines;
  for (const Piece& p : boundaryPieces()) {
    outlines.push_back(std::make_unique<tagCgOutline>());
    fgOut_ct(outlines.back().get(), 1000, nullptr);
    addPieceTwice(outlines.back().get(), p);
  }
  std::vector<tagCgOutline*> all;
  for (const auto& o : outlines) all.push_back(o.get());
  for (const auto& o : shapes().all()) all.push_back(o.get());
  int stopped = 0;
  for (size_t k = 0; k < all.size(); ++k) {
    for (int style = 0; style < 3; ++style) {
      const fgiBlue* i = style == 1 ? &italic : nullptr;
      const fgBBlue* b = style == 2 ? &bold : nullptr;
      for (Room room : {Room::Steps, Room::Tight}) {
        for (int refused : {0, 1, 2, 3}) {
          const Walked general = walk(all[k], false, i, b, refused, room, true);
          const Walked block = walk(all[k], true, i, b, refused, room, true);
          EXPECT_EQ(block, general) << "outline " << k << " style " << style << " room " << static_cast<int>(room)
                                    << " growth " << refused << " refused";
          stopped += general.error == -108 ? 1 : 0;
        }
      }
    }
  }
  // Many of the walks reach the refused growth.
  EXPECT_GT(stopped, 200);
  for (auto& o : outlines) fgOut_dt(o.get());
}

// A renderer's caller may render into an array it has not emptied. One that already holds as
// many cells as one glyph may make, or more, takes no further cell: the block walk refuses each
// as the general walk does and writes nothing past what the array holds, with room in its block
// or none.
TEST(GrayPathsTest, AnArrayHoldingTheCellLimitTakesNoFurtherCell) {
  tagCgOutline o;
  fgOut_ct(&o, 1000, nullptr);
  const int32_t contour = fgOutAddContour(&o);
  for (const fGlPt& pt : {M(10, 10), L(300, 40), L(300, 700), L(10, 650), L(10, 10)}) {
    fgOutInsertPoint(&o, static_cast<uint32_t>(contour), UINT32_MAX, &pt, nullptr);
  }
  constexpr uint32_t kRoom = 16;   // cells of room past the limit in the roomier blocks
  constexpr uint32_t kSlack = 64;  // cells past every block, to see writes beyond it
  const struct {
    const char* what;
    uint32_t held, capacity;
    uint32_t count;  // what the array holds after the walk
  } cases[] = {
      {"one below the limit", kSgCellLimit - 1, kSgCellLimit + kRoom, kSgCellLimit},
      {"at the limit", kSgCellLimit, kSgCellLimit + kRoom, kSgCellLimit},
      {"one past the limit, with room", kSgCellLimit + 1, kSgCellLimit + kRoom, kSgCellLimit + 1},
      {"one past the limit, full", kSgCellLimit + 1, kSgCellLimit + 1, kSgCellLimit + 1},
  };
  std::vector<fgGrayCell> block(kSgCellLimit + kRoom + kSlack);
  const fgGrayCell mark = {fgCellKey(0x2A2A, 0x2A2A), 0x2A2A, 0x2A2A};
  for (const auto& c : cases) {
    Walked runs[2];
    for (int general = 0; general < 2; ++general) {
      std::fill(block.begin() + (c.held - 1), block.end(), mark);
      f_stat_ar array{};
      f_stat_ar_ct_2(&array, 8, c.capacity, block.data());
      array.count = c.held;
      if (general != 0) array.funcs = &kChunked;
      fgGrayLtSCel set;
      fgGrayLtSCel_ct(&set, &array, nullptr, nullptr);
      fgGrayLtRen ren;
      fgGrayLtRen_ct(&ren);
      ren.cells = &set;
      Walked& w = runs[general];
      w.result = fgGrayLtRenRender(&ren, &o, &set, nullptr, nullptr, nullptr);
      w.error = array.error;
      // The last cell held before the walk, what follows it in the block, and past the block.
      for (size_t i = c.held - 1; i < block.size(); ++i) {
        w.cells.push_back({fgCellKeyY(block[i].key), fgCellKeyX(block[i].key), block[i].cover, block[i].area});
      }
      w.renderer = {static_cast<int32_t>(array.count), ren.cellKey, ren.cover, ren.area, ren.cellState};
      array.funcs->dt(&array);
    }
    EXPECT_EQ(runs[0], runs[1]) << c.what;
    for (const Walked& w : runs) {
      EXPECT_EQ(w.result, kFsRefused) << c.what;
      EXPECT_EQ(w.error, kFsRefused) << c.what;
      EXPECT_EQ(static_cast<uint32_t>(w.renderer[0]), c.count) << c.what;
      // Nothing was written after the cells the array holds.
      const auto untouched = w.cells.begin() + (c.count - (c.held - 1));
      EXPECT_EQ(std::count(untouched, w.cells.end(), Cell(0x2A2A, 0x2A2A, 0x2A2A, 0x2A2A)), w.cells.end() - untouched)
          << c.what;
    }
  }
  fgOut_dt(&o);
}

// A static array over a block of the caller's, which cannot grow, with room for 0 to 47 cells:
// whatever room is left when a piece comes, the block walk records what the general walk
// records, stops where it stops, and writes nothing past the block, also for the pieces that
// make the most cells for their length (a piece may record one cell per row and per column it
// enters, and the cell open when it starts).
TEST(GrayPathsTest, AStaticBlockIsNeverWrittenPastItsEnd) {
  std::vector<std::unique_ptr<tagCgOutline>> outlines;
  const auto add = [&](const std::vector<fGlPt>& points) {
    outlines.push_back(std::make_unique<tagCgOutline>());
    fgOut_ct(outlines.back().get(), 1000, nullptr);
    addPieceTwice(outlines.back().get(), Piece{"", points});
  };
  for (const Piece& p : boundaryPieces()) add(p.points);
  // Diagonals from just below and left of a corner to just past the far one, so that every
  // row and column they enter holds a part of them, both ways and in all four directions.
  for (int32_t n : {1, 2, 3, 5}) {
    const int32_t far = 64 * n + 1;
    add({M(63, 63), L(far, far), L(far, 63), L(63, 63)});
    add({M(far, far), L(63, 63), L(63, far), L(far, far)});
    add({M(63, far), L(far, 63), L(far, far), L(63, far)});
    add({M(far, 63), L(63, far), L(63, 63), L(far, 63)});
    add({M(63, 63), L(far, 63 + n), L(far, far), L(63, 63)});
    // A lone contour whose first piece reaches a row and a column more at each end than its
    // height and width hold, missing every corner: the most cells a piece makes in the box of
    // its outline.
    for (const std::vector<fGlPt>& points : {std::vector<fGlPt>{M(63, 62), L(far, far + 2), L(63, far + 2), L(63, 62)},
                                             std::vector<fGlPt>{M(far, far + 2), L(63, 62), L(far, 62), L(far, far + 2)}}) {
      outlines.push_back(std::make_unique<tagCgOutline>());
      fgOut_ct(outlines.back().get(), 1000, nullptr);
      const int32_t contour = fgOutAddContour(outlines.back().get());
      for (const fGlPt& pt : points) {
        fgOutInsertPoint(outlines.back().get(), static_cast<uint32_t>(contour), UINT32_MAX, &pt, nullptr);
      }
    }
  }
  constexpr uint32_t kMost = 47;
  constexpr uint32_t kSlack = 16;
  const fgGrayCell mark = {fgCellKey(0x2A2A, 0x2A2A), 0x2A2A, 0x2A2A};
  std::vector<fgGrayCell> block(kMost + kSlack);
  fgiBlue italic;
  fgiBlue_ct(&italic, 1);
  const fgiBlue* styles[] = {nullptr, &italic};
  int refused = 0;
  for (size_t k = 0; k < outlines.size(); ++k) {
    for (const fgiBlue* i : styles) {
      for (uint32_t room = 0; room <= kMost; ++room) {
        Walked runs[2];
        for (int general = 0; general < 2; ++general) {
          std::fill(block.begin(), block.end(), mark);
          f_stat_ar array{};
          f_stat_ar_ct_2(&array, 8, room, block.data());
          if (general != 0) array.funcs = &kChunked;
          fgGrayLtSCel set;
          fgGrayLtSCel_ct(&set, &array, i, nullptr);
          fgGrayLtRen ren;
          fgGrayLtRen_ct(&ren);
          ren.cells = &set;
          Walked& w = runs[general];
          w.result = fgGrayLtRenRender(&ren, outlines[k].get(), &set, nullptr, i, nullptr);
          w.error = array.error;
          for (const fgGrayCell& c : block) w.cells.push_back({fgCellKeyY(c.key), fgCellKeyX(c.key), c.cover, c.area});
          w.renderer = {static_cast<int32_t>(array.count), ren.cellKey, ren.cover, ren.area, ren.cellState,
                        static_cast<int32_t>(ren.targetKey), ren.x1, ren.x2, ren.fy1, ren.fy2, ren.yStep};
          array.funcs->dt(&array);
        }
        EXPECT_EQ(runs[0], runs[1]) << "outline " << k << ", room " << room << (i != nullptr ? ", slanted" : "");
        const auto past = runs[0].cells.begin() + room;
        const Cell marked(0x2A2A, 0x2A2A, 0x2A2A, 0x2A2A);
        EXPECT_EQ(std::count(past, runs[0].cells.end(), marked), runs[0].cells.end() - past)
            << "outline " << k << ", room " << room;
        refused += runs[1].result == kFsRefused ? 1 : 0;
      }
    }
  }
  EXPECT_GT(refused, 1000);
  for (auto& o : outlines) fgOut_dt(o.get());
}

TEST(GrayPathsTest, BlockWalkMatchesTheGeneralWalkOnEveryShape) {
  fgiBlue italic;
  fgiBlue_ct(&italic, 2);
  fgBBlue bold;
  fgBBlue_ct(&bold, 64);
  int shape = 0;
  for (const auto& o : shapes().all()) {
    for (int style = 0; style < 3; ++style) {
      const fgiBlue* i = style == 1 ? &italic : nullptr;
      const fgBBlue* b = style == 2 ? &bold : nullptr;
      EXPECT_EQ(walk(o.get(), true, i, b, -1), walk(o.get(), false, i, b, -1)) << shape << " style " << style;
      EXPECT_EQ(walk(o.get(), true, i, b, -1, Room::Ample), walk(o.get(), false, i, b, -1, Room::Ample))
          << shape << " style " << style << " with ample room";
    }
    ++shape;
  }
}

namespace {

// A closed polygon as one contour of o.
void addPolygon(tagCgOutline* o, const std::vector<std::pair<int32_t, int32_t>>& points) {
  const int32_t c = fgOutAddContour(o);
  for (size_t i = 0; i <= points.size(); ++i) {
    const auto& at = points[i % points.size()];
    const fGlPt p = fonttest::point(i == 0 ? kGlPtMove : kGlPtLine, at.first, at.second);
    fgOutInsertPoint(o, static_cast<uint32_t>(c), UINT32_MAX, &p, nullptr);
  }
}

// A printable glyph of a test face as a scaler outline, with the box of its pixels.
struct FontGlyph {
  const char* path;
  int px;
  uint32_t ch;
  tagCgOutline* outline;
  int left, bottom, width, height;
};

// Calls fn with every printable glyph of each face at each size (faces not installed are
// skipped); stops after a fatal failure. Returns the number of glyphs given.
template <class Fn>
int forEachFontGlyph(std::initializer_list<const char*> faces, std::initializer_list<int> sizes, Fn fn) {
  int glyphs = 0;
  for (const char* path : faces) {
    for (int px : sizes) {
      fonttest::FreeTypeFace face(path, px);
      if (!face.ok()) continue;
      for (uint32_t ch = 33; ch < 127; ++ch) {
        FT_Outline* src = face.load(ch);
        if (src == nullptr) continue;
        tagCgOutline o;
        fgOut_ct(&o, 1000, nullptr);
        fonttest::toScalerOutline(src, &o);
        FontGlyph g{path, px, ch, &o, 0, 0, 0, 0};
        fonttest::boxOf(src, &g.left, &g.bottom, &g.width, &g.height);
        ++glyphs;
        fn(g);
        fgOut_dt(&o);
        if (::testing::Test::HasFatalFailure()) return glyphs;
      }
    }
  }
  return glyphs;
}

}  // namespace

// Every printable glyph of two faces from 5 to 200 pixels, upright, slanted and emboldened: the
// block walk with room for every piece makes the general walk's cells in its order and leaves
// the renderer as the general walk leaves it.
TEST(GrayPathsTest, BlockWalkMatchesTheGeneralWalkOnFontGlyphs) {
  fgiBlue italic;
  fgiBlue_ct(&italic, 0);
  fgBBlue bold;
  fgBBlue_ct(&bold, 0);
  bold.amount = 50;
  const int glyphs = forEachFontGlyph(
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"},
      {5, 11, 16, 24, 37, 64, 90, 200}, [&](const FontGlyph& g) {
        for (int style = 0; style < 3; ++style) {
          const fgiBlue* i = style == 1 ? &italic : nullptr;
          const fgBBlue* b = style == 2 ? &bold : nullptr;
          const Walked block = walk(g.outline, true, i, b, -1, Room::Ample);
          ASSERT_FALSE(block.cells.empty()) << g.path << " " << g.px << " " << g.ch;
          ASSERT_EQ(block, walk(g.outline, false, i, b, -1, Room::Ample))
              << g.path << " at " << g.px << " px, glyph " << g.ch << ", style " << style;
        }
      });
  EXPECT_GT(glyphs, 1000);
}

// The reciprocal division against plain division over every operand it takes, and at the
// edges where it hands over to division.
TEST(GrayPathsTest, ReciprocalDivisionIsExactWhereverItIsUsed) {
  for (int64_t b = 2; b < 257; ++b) {
    for (int64_t a = 0; a < 65536; ++a) {
      int64_t q, r;
      fgGrayDivide(a, b, &q, &r);
      if (q != a / b || r != a % b) {
        ADD_FAILURE() << a << " / " << b << " gave " << q << " r " << r;
        return;
      }
    }
  }
  const int64_t edges[][2] = {{65535, 256}, {65536, 256}, {65536, 2}, {65535, 257}, {0, 1},
                              {1, 1},       {7, 1},       {UINT32_MAX, 3}, {int64_t{1} << 40, 12345}, {0, int64_t{1} << 33}};
  for (const auto& e : edges) {
    int64_t q, r;
    fgGrayDivide(e[0], e[1], &q, &r);
    EXPECT_EQ(q, e[0] / e[1]) << e[0] << " / " << e[1];
    EXPECT_EQ(r, e[0] % e[1]) << e[0] << " / " << e[1];
  }
}

namespace {

// A draw's bitmap, the sink's write position and the cells left in the array, canonical.
struct Picture {
  std::vector<uint8_t> pixels;
  int32_t x = 0, y = 0;
  bool rowSet = false;
  std::vector<Cell> cells;
  bool sorted = false;
  bool operator==(const Picture& o) const {
    return pixels == o.pixels && x == o.x && y == o.y && rowSet == o.rowSet && cells == o.cells;
  }
};

struct Frame {
  int32_t width, height, originX, originY;
  bool bottomUp;
  uint8_t max;
};

Picture finish(std::vector<uint8_t> pixels, const fgSweptBitmap& map, f_dy_ar* array) {
  Picture p;
  p.pixels = std::move(pixels);
  p.x = map.x;
  p.y = map.y;
  p.rowSet = map.row != nullptr;
  p.cells = cellsOf(array);
  p.sorted = sortedByPixel(p.cells);
  p.cells = canonical(p.cells);
  return p;
}

// The draw as the text library and the card face make it: fgRasterizerDraw into the bitmap,
// which holds background in every byte before.
Picture drawn(tagCgOutline* o, f_dy_ar* array, const Frame& f, const fgiBlue* italic, const fgBBlue* bold,
              uint8_t background = 0) {
  std::vector<uint8_t> pixels(static_cast<size_t>(f.width) * f.height, background);
  fgSweptBitmap map;
  fgSweptBitmap_ct(&map, pixels.data(), f.width, f.height, f.width, f.originX, f.originY, f.bottomUp, f.max);
  EXPECT_EQ(fgRasterizerDraw(o, array, &map, 8, italic, bold), 0);
  return finish(std::move(pixels), map, array);
}

// The plain way: the cell set's Render and Sweep through its table, with no row tally, the
// whole-array sort, and every pixel written through the bitmap's operations.
Picture plain(tagCgOutline* o, f_dy_ar* array, const Frame& f, const fgiBlue* italic, const fgBBlue* bold,
              uint8_t background = 0) {
  std::vector<uint8_t> pixels(static_cast<size_t>(f.width) * f.height, background);
  fgSweptBitmap map;
  fgSweptBitmap_ct(&map, pixels.data(), f.width, f.height, f.width, f.originX, f.originY, f.bottomUp, f.max);
  Forwarding fw;
  fw.funcs = &kForwarding;
  fw.target = &map;
  array->funcs->format(array, 8);
  fgGrayLtSCel set;
  fgGrayLtSCel_ct(&set, array, italic, bold);
  EXPECT_EQ(set.funcs->render(&set, o, nullptr), 0);
  set.funcs->sweep(&set, &fw);
  set.funcs->dt(&set);
  return finish(std::move(pixels), map, array);
}

}  // namespace

// Every printable glyph of four faces at sizes from 6 to 150 pixels, upright, slanted and
// emboldened, into bitmaps that hold the glyph (the draw's unclipped rows) or cut it on a
// side (clipped rows), at 8-bit, 4-bit and 1-bit depth: the draw with its row tally gives the
// very bytes, write position and cells of the plain Render and Sweep.
TEST(GrayPathsTest, DrawMatchesThePlainRenderAndSweepOnFontsAtManySizes) {
  fgiBlue italic;
  fgiBlue_ct(&italic, 1);
  fgBBlue bold;
  fgBBlue_ct(&bold, 0);
  bold.amount = 64;
  f_dy_ar drawArray{}, plainArray{};
  f_dy_ar_ct(&drawArray, 8, 4096, 4096, 1);
  f_dy_ar_ct(&plainArray, 8, 4096, 4096, 1);
  int k = 0;
  const int glyphs = forEachFontGlyph(
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
       "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf"},
      {6, 9, 12, 16, 23, 32, 47, 64, 100, 150}, [&](const FontGlyph& g) {
        // Styled glyphs lean and widen past the box: widen it for them.
        const int wide = g.width + g.height / 2 + 3;
        const Frame frames[] = {
            {g.width, g.height, -g.left, -g.bottom, k % 2 == 0, 255},
            {wide, g.height, -g.left, -g.bottom, true, 15},
            {(g.width + 1) / 2, g.height - 2, -g.left - 1, -g.bottom - 1, false, static_cast<uint8_t>(1 + k % 200)},
        };
        ++k;
        for (const Frame& f : frames) {
          for (int style = 0; style < 3; ++style) {
            const fgiBlue* i = style == 1 ? &italic : nullptr;
            const fgBBlue* b = style == 2 ? &bold : nullptr;
            const Picture ours = drawn(g.outline, &drawArray, f, i, b);
            const Picture want = plain(g.outline, &plainArray, f, i, b);
            ASSERT_TRUE(ours.sorted) << g.path << " " << g.px << " " << g.ch;
            ASSERT_TRUE(want.sorted) << g.path << " " << g.px << " " << g.ch;
            ASSERT_TRUE(ours == want) << g.path << " at " << g.px << " px, glyph " << g.ch << ", style " << style
                                      << ", frame " << f.width << "x" << f.height;
          }
        }
      });
  EXPECT_GT(glyphs, 3000);
  // Random polygons and curves around the origin, rows of more than a thousand cells and
  // shapes of a few cells, into a bitmap that holds them all and one that cuts them.
  const Frame frames[] = {{2400, 100, 800, 50, false, 255}, {40, 30, 20, 15, true, 255}};
  int shape = 0;
  for (const auto& o : shapes().all()) {
    for (const Frame& f : frames) {
      const Picture ours = drawn(o.get(), &drawArray, f, nullptr, nullptr);
      const Picture want = plain(o.get(), &plainArray, f, nullptr, nullptr);
      EXPECT_TRUE(ours.sorted) << "shape " << shape;
      EXPECT_TRUE(ours == want) << "shape " << shape << ", frame " << f.width << "x" << f.height;
    }
    ++shape;
  }
  drawArray.funcs->dt(&drawArray);
  plainArray.funcs->dt(&plainArray);
}

// The sweep's two placements by the rows Render counted, by a column pass and a row pass (rows
// of four cells or more on average, at most 1,024 columns) and by ordering each row: at both
// limits and past them, with long rows that come in descending columns, the draw gives the
// bytes, write position and cells of the plain Render and Sweep.
TEST(GrayPathsTest, BothPlacementsMatchThePlainSweepAtTheirLimits) {
  // A comb of teeth across a box of w x h pixels: every row of the box crosses each tooth twice.
  const auto sawtooth = [](int32_t w, int32_t h, int32_t teeth) {
    std::vector<std::pair<int32_t, int32_t>> points = {{0, 0}};
    const int32_t right = w * 64 - 1;
    for (int32_t i = 0; i < teeth; ++i) {
      points.push_back({right * (2 * i + 1) / (2 * teeth), h * 64 - 1});
      points.push_back({right * (2 * i + 2) / (2 * teeth), 0});
    }
    return std::vector<std::vector<std::pair<int32_t, int32_t>>>{points};
  };
  const struct {
    const char* what;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> contours;
  } cases[] = {
      {"rows of 1,024 columns", {{{0, 10}, {1024 * 64 - 1, 20}, {1024 * 64 - 1, 200}, {0, 190}}}},
      {"rows of 1,025 columns", {{{0, 10}, {1025 * 64 - 1, 20}, {1025 * 64 - 1, 200}, {0, 190}}}},
      {"rows walked right to left", {{{0, 10}, {0, 250}, {3000, 260}, {3000, 5}}}},
      {"a strip of two cells a row", {{{10, 0}, {10, 6400}, {50, 6400}, {50, 0}}}},
      {"two strips, four cells a row", {{{10, 0}, {10, 6400}, {50, 6400}, {50, 0}}, {{210, 0}, {210, 6400}, {250, 6400}, {250, 0}}}},
      {"three cells a row", {{{10, 0}, {10, 6400}, {50, 6400}, {50, 0}}, {{210, 0}, {230, 6400}, {250, 0}}}},
      {"a single cell", {{{10, 10}, {20, 10}, {20, 20}}}},
      {"negative columns and rows", {{{-3000, -700}, {-3000, 700}, {-40, 710}, {-40, -690}}}},
      // Pixel (0, 0) gets cover 1 and area 64, level 0, and pixel (5, 0) cover -1 and area 0,
      // level 0: the row's only writes are the run between them, which the write position
      // ends after; alone, and above a row written before it.
      {"a row written only between its cells", {{{64, 0}, {63, 2}, {62, 1}, {320, 1}, {320, 0}}}},
      {"a row written only between its cells, above another",
       {{{64, 0}, {63, 2}, {62, 1}, {320, 1}, {320, 0}}, {{0, -64}, {64, -64}, {64, -32}, {0, -32}}}},
      // The most rows the box counts, and one more: then the cells are sorted.
      {"1,024 rows", {{{10, 0}, {10, 1024 * 64 - 1}, {50, 1024 * 64 - 1}, {300, 0}}}},
      {"1,025 rows", {{{10, 0}, {10, 1025 * 64 - 1}, {50, 1025 * 64 - 1}, {300, 0}}}},
      // A box of 4,096 pixels with no more than 16 of them a cell is placed pixel by pixel; a
      // larger one, or one with fewer cells, by columns and rows.
      {"a comb of 64 x 64 pixels, dense", sawtooth(64, 64, 8)},
      {"a comb of 65 x 64 pixels, dense", sawtooth(65, 64, 8)},
      {"a comb of 64 x 64 pixels, sparse", sawtooth(64, 64, 1)},
      // The column and row passes in lanes take boxes of up to 256 columns and rows.
      {"a comb of 256 columns", sawtooth(256, 20, 16)},
      {"a comb of 257 columns", sawtooth(257, 20, 16)},
      {"a comb of 256 rows", sawtooth(24, 256, 6)},
      {"a comb of 257 rows", sawtooth(24, 257, 6)},
  };
  const Frame frames[] = {{1100, 120, 60, 20, false, 255}, {40, 30, 20, 15, true, 255}, {70, 30, 60, 15, false, 15}};
  f_dy_ar drawArray{}, plainArray{};
  f_dy_ar_ct(&drawArray, 8, 4096, 4096, 1);
  f_dy_ar_ct(&plainArray, 8, 4096, 4096, 1);
  for (const auto& c : cases) {
    tagCgOutline o;
    fgOut_ct(&o, 1000, nullptr);
    for (const auto& contour : c.contours) addPolygon(&o, contour);
    for (const Frame& f : frames) {
      const Picture ours = drawn(&o, &drawArray, f, nullptr, nullptr);
      const Picture want = plain(&o, &plainArray, f, nullptr, nullptr);
      EXPECT_FALSE(want.cells.empty()) << c.what;
      EXPECT_TRUE(ours.sorted) << c.what;
      EXPECT_TRUE(ours == want) << c.what << ", frame " << f.width << "x" << f.height;
    }
    fgOut_dt(&o);
  }
  drawArray.funcs->dt(&drawArray);
  plainArray.funcs->dt(&plainArray);
}

// The caller's bitmap may hold pixels already, of glyphs drawn before into the same bitmap:
// the draw writes only pixels with coverage and runs of inside pixels, and leaves every other
// byte as it was, between cells with no cover (a counter, the space between two stems) and at
// cells of level 0, as the plain Render and Sweep do.
TEST(GrayPathsTest, TheDrawLeavesEveryPixelWithNothingToWriteAsItWas) {
  f_dy_ar drawArray{}, plainArray{};
  f_dy_ar_ct(&drawArray, 8, 4096, 4096, 1);
  f_dy_ar_ct(&plainArray, 8, 4096, 4096, 1);
  int kept = 0;
  const int glyphs = forEachFontGlyph(
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"},
      {9, 16, 37, 90}, [&](const FontGlyph& g) {
        // Frames that hold the glyph, at 8-bit and 4-bit depth, and one that cuts it.
        const Frame frames[] = {{g.width, g.height, -g.left, -g.bottom, false, 255},
                                {g.width + 2, g.height + 2, 1 - g.left, 1 - g.bottom, true, 15},
                                {(g.width + 1) / 2, g.height - 2, -g.left - 1, -g.bottom - 1, false, 255}};
        for (const Frame& f : frames) {
          for (uint8_t background : {uint8_t{0xA5}, uint8_t{0x07}}) {
            const Picture ours = drawn(g.outline, &drawArray, f, nullptr, nullptr, background);
            const Picture want = plain(g.outline, &plainArray, f, nullptr, nullptr, background);
            ASSERT_TRUE(ours == want) << g.path << " at " << g.px << " px, glyph " << g.ch << ", frame " << f.width
                                      << "x" << f.height << ", background " << int{background};
            kept += static_cast<int>(std::count(ours.pixels.begin(), ours.pixels.end(), background));
          }
        }
      });
  EXPECT_GT(glyphs, 500);
  EXPECT_GT(kept, 10000);
  drawArray.funcs->dt(&drawArray);
  plainArray.funcs->dt(&plainArray);
}

// Outlines the usual glyph is not: a first contour that draws from the current point the walk
// starts at, the origin, rather than moving away from it, far from the rest of the outline;
// and contours left open, whose covers do not add up to nothing along a row. The draw gives
// the bytes, write position and cells of the plain Render and Sweep.
TEST(GrayPathsTest, OutlinesDrawnFromTheOriginOrLeftOpenMatchThePlainSweep) {
  const struct {
    const char* what;
    std::vector<std::vector<fGlPt>> contours;
  } cases[] = {
      {"a line from the origin, then a slanted bar",
       {{L(640, 640), L(3840, 700), L(3840, 768), L(640, 768), L(640, 640)}}},
      {"a curve from the origin, then a slanted bar",
       {{Q(-300, 900, 640, 640), L(3840, 700), L(3840, 768), L(640, 768), L(640, 640)}}},
      {"an open stroke", {{M(100, 100), L(2000, 300), L(2000, 1500)}}},
      {"an open stroke over a closed square",
       {{M(100, 100), L(2000, 300), L(1000, 1500)}, {M(64, 640), L(640, 640), L(640, 1216), L(64, 1216), L(64, 640)}}},
      {"open strokes both ways", {{M(3000, 100), L(200, 1400)}, {M(100, 1400), L(2900, 90)}}},
  };
  const Frame frames[] = {{80, 40, 15, 5, false, 255}, {80, 40, 15, 5, true, 15}, {30, 12, 3, -4, false, 255}};
  f_dy_ar drawArray{}, plainArray{};
  f_dy_ar_ct(&drawArray, 8, 4096, 4096, 1);
  f_dy_ar_ct(&plainArray, 8, 4096, 4096, 1);
  for (const auto& c : cases) {
    tagCgOutline o;
    fgOut_ct(&o, 1000, nullptr);
    for (const auto& points : c.contours) {
      const int32_t contour = fgOutAddContour(&o);
      for (const fGlPt& pt : points) fgOutInsertPoint(&o, static_cast<uint32_t>(contour), UINT32_MAX, &pt, nullptr);
    }
    for (const Frame& f : frames) {
      const Picture ours = drawn(&o, &drawArray, f, nullptr, nullptr);
      const Picture want = plain(&o, &plainArray, f, nullptr, nullptr);
      EXPECT_FALSE(want.cells.empty()) << c.what;
      EXPECT_NE(want.pixels, std::vector<uint8_t>(want.pixels.size(), 0)) << c.what;
      EXPECT_TRUE(ours.sorted) << c.what;
      EXPECT_TRUE(ours == want) << c.what << ", frame " << f.width << "x" << f.height;
    }
    fgOut_dt(&o);
  }
  drawArray.funcs->dt(&drawArray);
  plainArray.funcs->dt(&plainArray);
}

namespace {

// A cell of the array moved to another pixel between Render and Sweep: index, then key.
using CellMove = std::pair<uint32_t (*)(uint32_t count), int32_t>;

// Renders o, with a row tally when lend is set, moves cells, and sweeps into a cleared 16 x 16
// bitmap, which comes back (and the number of cells, when asked). The cells end sorted
// whichever way the sweep took.
std::vector<uint8_t> sweptAfterMoving(tagCgOutline* o, bool lend, const std::vector<CellMove>& moves,
                                      uint32_t* count = nullptr) {
  std::vector<uint8_t> pixels(16 * 16, 0);
  f_dy_ar array{};
  f_dy_ar_ct(&array, 8, 4096, 4096, 1);
  fgGrayLtSCel set;
  array.funcs->format(&array, 8);
  fgGrayLtSCel_ct(&set, &array, nullptr, nullptr);
  fgGrayRowTally tally;
  // Left believed by an earlier draw: Render must take that back, or the moved cells would be
  // swept unchecked.
  tally.fresh = true;
  if (lend) set.tally = &tally;
  EXPECT_EQ(set.funcs->render(&set, o, nullptr), 0);
  if (lend) {
    EXPECT_NE(tally.rows, 0u);
    EXPECT_EQ(tally.cells, array.count);
  }
  if (count != nullptr) *count = array.count;
  auto* cells = static_cast<fgGrayCell*>(array.data);
  for (const auto& [index, key] : moves) {
    const uint32_t i = index(array.count);
    if (i < array.count) cells[i].key = key;
  }
  fgSweptBitmap map;
  fgSweptBitmap_ct(&map, pixels.data(), 16, 16, 16, 0, 0, false, 255);
  set.funcs->sweep(&set, &map);
  set.funcs->dt(&set);
  EXPECT_TRUE(sortedByPixel(cellsOf(&array)));
  array.funcs->dt(&array);
  return pixels;
}

uint32_t firstCell(uint32_t) { return 0; }
uint32_t secondCell(uint32_t) { return 1; }
uint32_t lastCell(uint32_t count) { return count - 1; }

}  // namespace

// A row tally that no longer describes the array's cells (one cell moved to a row it did not
// count, another to a column far outside the bitmap) is not believed: the sweep sorts, clips
// and writes what the plain sweep of the same cells writes.
TEST(GrayPathsTest, ATallyThatDoesNotDescribeTheCellsIsNotBelieved) {
  tagCgOutline o;
  fgOut_ct(&o, 1000, nullptr);
  addPolygon(&o, {{64, 64}, {640, 64}, {640, 640}, {64, 640}});
  const std::vector<CellMove> moves = {{firstCell, fgCellKey(3, 40)},    // a row the tally did not count
                                       {secondCell, fgCellKey(900, 5)}};  // a column far outside the bitmap
  EXPECT_EQ(sweptAfterMoving(&o, true, moves), sweptAfterMoving(&o, false, moves));
  fgOut_dt(&o);
}

// The same for each way the sweep places a glyph's cells within the box Render found: the
// column and row passes (a flat bar, four cells a row and more), the row pass alone (a square
// and a thin strip, fewer) and no placement at all (a lone cell). A cell moved out of
// the box, to a row it lies beyond or a column far outside the bitmap, is never written
// unclipped: the draw writes what the plain sweep of the same cells writes.
TEST(GrayPathsTest, ACellMovedOutOfTheBoxIsClippedByEveryPlacement) {
  const struct {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> points;
    bool lone;  // its only cell is the one moved
  } shapes[] = {
      {"a square", {{64, 64}, {640, 64}, {640, 640}, {64, 640}}, false},
      {"a flat bar, many cells a row", {{64, 70}, {900, 75}, {900, 120}, {64, 115}}, false},
      {"a thin strip", {{70, 0}, {90, 0}, {90, 900}, {70, 900}}, false},
      {"a lone cell", {{70, 70}, {90, 70}, {90, 90}}, true},
  };
  const struct {
    const char* what;
    int32_t key;
  } moves[] = {
      {"a row above the box", fgCellKey(1, 15)},
      {"a row below the box", fgCellKey(1, -1)},
      {"a column far right", fgCellKey(900, 1)},
      {"a column left of the bitmap", fgCellKey(-3, 1)},
  };
  for (const auto& s : shapes) {
    tagCgOutline o;
    fgOut_ct(&o, 1000, nullptr);
    addPolygon(&o, s.points);
    for (const auto& m : moves) {
      // The last cell: the lone cell, or one the placement meets last.
      const std::vector<CellMove> move = {{lastCell, m.key}};
      uint32_t count = 0;
      const std::vector<uint8_t> lent = sweptAfterMoving(&o, true, move, &count);
      EXPECT_EQ(count == 1, s.lone) << s.what;
      if (!s.lone) {
        EXPECT_NE(lent, std::vector<uint8_t>(16 * 16, 0)) << s.what << ", " << m.what;
      }
      EXPECT_EQ(lent, sweptAfterMoving(&o, false, move)) << s.what << ", " << m.what;
    }
    fgOut_dt(&o);
  }
}
