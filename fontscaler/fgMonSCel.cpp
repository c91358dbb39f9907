// The monochrome scan converter.
#include "fontscaler/fgMonSCel.h"

#include <climits>
#include <cstring>

#include "fontscaler/PI.h"
#include "fontscaler/SweptPixelMap.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fgBlues.h"
#include "fontscaler/fgOutline.h"
#include "fontscaler/fgRenderer.h"

namespace {

// Limits for a point in 1/64 pixel: they keep the whole-pixel part of each coordinate within
// -32768 to 32767, the range of int16_t.
constexpr int64_t kRasterMin = -32768 * 64;
constexpr int64_t kRasterMax = 32767 * 64 + 63;
constexpr uint32_t kPointsStep = 256;

struct Point {
  int32_t x, y;
};

// C++ division truncates towards zero, which would put -1/64 in pixel 0; this gives -1, so pixel
// numbering stays even across the origin. b must not be zero.
int64_t floorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Rounds to the nearest integer with ties going up: 1/2 gives 1, -1/2 gives 0.
int64_t roundDiv(int64_t a, int64_t b) {
  if (b < 0) {
    a = -a;
    b = -b;
  }
  return floorDiv(2 * a + b, 2 * b);
}

// The index of the first pixel centre (64 k + 32) at or after v.
int64_t firstCentreAtOrAfter(int64_t v) { return floorDiv(v + 31, 64); }

// Failure is also left in array->error, and that is what crossings and Render test; an error
// already there is kept.
bool record(f_ar* array, int32_t key, int32_t value) {
  if (array->count >= kSgCellLimit) {
    if (array->error == 0) array->error = kFsRefused;
    return false;
  }
  auto* cell = static_cast<fgMonoCell*>(array->funcs->ensure(array, UINT32_MAX));
  if (cell == nullptr) {
    if (array->error == 0) array->error = kFsRefused;
    return false;
  }
  cell->key = key;
  cell->value = value;
  return true;
}

// Records where the piece a-b crosses the lines through pixel centres across dimension `along`
// (1: horizontal lines y = 64 k + 32; 0: vertical lines x = 64 k + 32). A line through an end
// counts at the lower end only, so a vertex shared by two pieces is counted once.
void crossings(f_ar* array, Point a, Point b, bool horizontalLines) {
  const int64_t u0 = horizontalLines ? a.y : a.x;  // across the lines
  const int64_t u1 = horizontalLines ? b.y : b.x;
  const int64_t v0 = horizontalLines ? a.x : a.y;  // along the lines
  const int64_t v1 = horizontalLines ? b.x : b.y;
  // A piece parallel to the lines crosses none of them, and u1 - u0 is the divisor below.
  if (u0 == u1) return;
  const bool forward = u1 > u0;
  const int64_t lo = forward ? u0 : u1;
  const int64_t hi = forward ? u1 : u0;
  // The range is half open. A piece from y = 10 to y = 96 gives first = 0 and end = 1, so only row
  // 0 (centre 32) is recorded; the centre at 96 is left to a piece that goes on upwards from
  // there.
  const int64_t first = firstCentreAtOrAfter(lo);
  const int64_t end = firstCentreAtOrAfter(hi);
  for (int64_t k = first; k < end; ++k) {
    if (array->error != 0) return;
    const int64_t u = k * 64 + 32;
    // The product of two coordinate differences can exceed 32 bits, hence the 64-bit arithmetic.
    const int64_t v = v0 + roundDiv((u - u0) * (v1 - v0), u1 - u0);
    const int64_t cell = firstCentreAtOrAfter(v);
    const int32_t key = fgCellKey(static_cast<int32_t>(cell), static_cast<int32_t>(k));
    // The exact position is packed above the direction bit: v = 70 going forward is stored as 141,
    // and the sweep gets back 70 with >> 1 and the direction with & 1.
    record(array, key, static_cast<int32_t>(v * 2 + (forward ? 1 : 0)));
  }
}

// Crossings with one key lie in the same gap between neighbouring centres; lo and hi are the
// outermost of them.
struct Bucket {
  int32_t dir;  // sum of the crossings' directions
  int64_t lo, hi;
};

// Walks the sorted crossings from index i while their keys share the high half: calls span
// for every run of inside pixels and dropOut for every inside stretch that holds no centre.
template <typename Span, typename DropOut>
uint32_t sweepLine(f_ar* array, uint32_t i, uint32_t end, Span span, DropOut dropOut) {
  // Needs i < end, since this cell is read before the loop tests anything.
  const auto* first = static_cast<const fgMonoCell*>(fgSgCellAt(array, i));
  const int32_t line = fgCellKeyY(first->key);
  int32_t winding = 0;
  int32_t spanStart = 0;
  while (i < end) {
    const auto* cell = static_cast<const fgMonoCell*>(fgSgCellAt(array, i));
    if (fgCellKeyY(cell->key) != line) break;
    const int32_t key = cell->key;
    Bucket b{0, INT64_MAX, INT64_MIN};
    // The whole group is summed before the winding is judged, so the order of cells with equal
    // keys does not matter.
    for (; i < end; ++i) {
      const auto* c = static_cast<const fgMonoCell*>(fgSgCellAt(array, i));
      if (c->key != key) break;
      const int64_t at = c->value >> 1;
      b.dir += (c->value & 1) != 0 ? 1 : -1;
      if (at < b.lo) b.lo = at;
      if (at > b.hi) b.hi = at;
    }
    // Example of a drop-out: crossings at 34 and 50 both get pixel 1, so no centre lies between
    // them. If their directions cancel, the midpoint 42 selects pixel 84 / 128 = 0. Crossings at
    // one same position enclose nothing and are ignored.
    const int32_t before = winding;
    winding += b.dir;
    const int32_t pixel = fgCellKeyX(key);
    if (before == 0 && winding != 0) {
      spanStart = pixel;
    } else if (before != 0 && winding == 0) {
      // The closing crossing's pixel is the first centre at or past the edge, so it is already
      // outside. Entering at 70 and leaving at 200 gives pixels 1 and 3, hence the span 1 to 2.
      span(line, spanStart, pixel - 1);
    } else if (before == 0 && winding == 0 && b.lo < b.hi) {
      // Inside between two crossings that share the gap between two centres.
      dropOut(line, static_cast<int32_t>(floorDiv(b.lo + b.hi, 128)));
    }
  }
  return i;
}

// The sink must be pointed at the pixel first, because isOn and onPixel take no position.
void setDropOut(SweptPixelMap* sink, int32_t x, int32_t y) {
  sink->funcs->pointPixel(sink, static_cast<int16_t>(x), static_cast<int16_t>(y));
  if (sink->funcs->isOn(sink)) sink->funcs->onPixel(sink);
}

}  // namespace

const sgSegCellsFuncs sgMonoSegCells = {fgSgCell_dt, fgMonSCelRender, fgMonSCelSweep, fgSgCellSortInPixel,
                                        fgMonSCelSwap};

void fgMonSCel_ct(fgMonSCel* cells, f_ar* cellArray, int32_t mode, const fgiBlue* italic, const fgBBlue* bold) {
  fgSgCell_ct(cells, cellArray);
  cells->funcs = &sgMonoSegCells;
  cells->cellSize = sizeof(fgMonoCell);
  // Only the pointers are kept, so both objects must outlive the cell set's use of them.
  cells->italic = italic;
  cells->bold = bold;
  cells->mode = mode;
  // Every mode keeps both kinds of drop-out control.
  cells->dropOutRows = 1;
  cells->dropOutColumns = 1;
  cells->rowCrossings = 0;
}

int32_t fgMonSCelRender(fgSgCell* base, tagCgOutline* outline, int16_t* bounds) {
  auto* cells = static_cast<fgMonSCel*>(base);
  f_ar* array = cells->cells;
  array->funcs->clear(array);
  // A leftover error would make crossings return before recording anything.
  array->error = kFsOk;
  cells->rowCrossings = 0;
  fgRen ren;
  fgRen_ct(&ren);
  f_dy_ar points;
  f_dy_ar_ct(&points, sizeof(Point), kPointsStep, kPointsStep, 0);
  points.error = kFsOk;
  int32_t result = kFsOk;
  // Row crossings go into the array first and column crossings after them; Sweep relies on this
  // order to split the two.
  for (int32_t pass = 0; pass < 2 && result == kFsOk; ++pass) {
    const bool horizontalLines = pass == 0;
    if (!horizontalLines && !cells->dropOutColumns) break;
    for (uint32_t c = 0; c < outline->contourCount && result == kFsOk; ++c) {
      // The buffer is refilled for each contour and the points are sheared in place, so the second
      // pass has to compute them again.
      fgRenComputeSegments(&ren, outline, c, &points);
      if (points.error != kFsOk) {
        result = points.error;
        break;
      }
      auto* p = static_cast<Point*>(points.data);
      for (uint32_t i = 0; i < points.count; ++i) {
        int64_t x = p[i].x;
        if (cells->italic != nullptr) x += cells->italic->funcs->getShiftValue(cells->italic, p[i].y);
        // Checked while x is still 64 bits wide, before the narrowing below could wrap it.
        if (x < kRasterMin || x > kRasterMax || p[i].y < kRasterMin || p[i].y > kRasterMax) {
          result = kFsRefused;
          break;
        }
        p[i].x = static_cast<int32_t>(x);
        if (bounds != nullptr && horizontalLines) fgRenRecordBounds(&ren, p[i].x, p[i].y);
      }
      // Written as i + 1 < count because count - 1 would wrap for an empty list. No piece is added
      // from the last point back to the first.
      for (uint32_t i = 0; i + 1 < points.count && result == kFsOk; ++i) {
        crossings(array, p[i], p[i + 1], horizontalLines);
        if (array->error != kFsOk) result = array->error;
      }
    }
    if (horizontalLines) cells->rowCrossings = array->count;
  }
  // Errors leave the loops through result instead of returning, so the points are released on
  // every path.
  points.funcs->dt(&points);
  // On failure bounds is left unwritten, though the array may already hold some crossings.
  if (result != kFsOk) return result;
  if (bounds != nullptr) {
    bounds[0] = ren.top;
    bounds[1] = ren.left;
    bounds[2] = ren.bottom;
    bounds[3] = ren.right;
  }
  return kFsOk;
}

void fgMonSCelSweep(fgSgCell* base, SweptPixelMap* sink) {
  auto* cells = static_cast<fgMonSCel*>(base);
  f_ar* array = cells->cells;
  const uint32_t n = array->count;
  const uint32_t rows = cells->rowCrossings <= n ? cells->rowCrossings : n;
  // The parts are sorted separately because their keys differ in meaning: the high half is a row
  // in the first and a column in the second.
  fgSgCellSort_int(cells, array, 0, rows);
  fgSgCellSort_int(cells, array, rows, n - rows);
  const SweptPixelMapFuncs* f = sink->funcs;
  const bool dropRows = cells->dropOutRows != 0;
  for (uint32_t i = 0; i < rows;) {
    i = sweepLine(
        array, i, rows,
        [&](int32_t row, int32_t from, int32_t to) {
          f->pointPixel(sink, static_cast<int16_t>(from), static_cast<int16_t>(row));
          // The sink is positioned once per span and then advanced one pixel at a time.
          for (int32_t x = from; x <= to; ++x) {
            f->onPixel(sink);
            f->skipPixels(sink, 1);
          }
        },
        [&](int32_t row, int32_t x) {
          if (dropRows) setDropOut(sink, x, row);
        });
  }
  if (!cells->dropOutColumns) return;
  // Here the line is a column and the position along it a row. Spans are discarded because the row
  // pass has already filled them; only drop-outs are added.
  for (uint32_t i = rows; i < n;) {
    i = sweepLine(
        array, i, n, [](int32_t, int32_t, int32_t) {}, [&](int32_t column, int32_t y) { setDropOut(sink, column, y); });
  }
}

// Exchanges whole cells by bytes, so the size must agree with the cellSize set in the constructor.
void fgMonSCelSwap(fgSgCell*, void* a, void* b) {
  uint8_t t[sizeof(fgMonoCell)];
  std::memcpy(t, a, sizeof t);
  std::memcpy(a, b, sizeof t);
  std::memcpy(b, t, sizeof t);
}
