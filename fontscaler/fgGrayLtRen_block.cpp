// The grey renderer's walk for the usual case: points in one contiguous block, cells into the
// block of a static or dynamic array, no bounds wanted. It makes the very cells of the general
// walk (fgGrayLtRen.cpp) in the same order with the same arithmetic, and is only organised for
// speed:
//   - an outline whose points (control points included) all lie within the converters' range
//     needs no check per piece: flattened points stay within the hull of their curve;
//   - curves are flattened by recursion straight into the piece walk;
//   - the crossings divide through a table of reciprocals when the operands are small, as they
//     are for every piece of a flattened curve;
//   - the renderer's row part is worked out once, for the last piece, when the walk ends;
//   - with a row tally lent by the draw, the box of the outline's rows and columns is kept, so
//     that the sweep places the cells by row and column instead of sorting them; the cells are
//     counted there, in one pass over the array, rather than here as each is recorded.
// Italic shear and emboldening move the ends of every piece, so a styled outline keeps the
// range check of every moved piece, as the general walk does.
#include <climits>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "fontscaler/PI.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fgBlues.h"
#include "fontscaler/fgGrayLtRen_local.h"
#include "fontscaler/fgGrayLtSCel.h"
#include "fontscaler/fgOutline.h"

namespace {

constexpr int64_t kRasterMin = fgGrayRasterMin;
constexpr int64_t kRasterMax = fgGrayRasterMax;

}  // namespace

void fgGrayDivideLarge(int64_t a, int64_t b, int64_t* q, int64_t* r) {
  if (a <= UINT32_MAX && b <= UINT32_MAX) {
    const auto ua = static_cast<uint32_t>(a);
    const auto ub = static_cast<uint32_t>(b);
    *q = ua / ub;
    *r = ua % ub;
    return;
  }
  *q = a / b;
  *r = a % b;
}

namespace {

using fgGray::Crossing;

// Where the walk's cells go and the open cell, kept in locals of one function so that they
// stay in registers; handed out and back by value around the rare calls.
struct Cells {
  fgGrayCell* data;
  uint32_t count, room;
  bool failed;  // a cell could not be recorded or a piece lay out of range: the walk ends
};

// The way of a cell that does not fit: the array grows (or refuses and sets its error word).
[[gnu::noinline]] Cells recordSlowly(fgGrayLtSCel* set, Cells c, fgGrayCell cell) {
  auto* st = static_cast<f_stat_ar*>(set->cells);
  st->count = c.count;
  fgGrayLtSCelRecordSegmentCell(set, &cell);
  c.data = static_cast<fgGrayCell*>(st->data);
  c.count = st->count;
  c.room = st->capacity < kSgCellLimit ? st->capacity : kSgCellLimit;
  if (st->error != 0) c.failed = true;
  return c;
}

// The last piece that reached the cells, and where the walk stopped in a piece whose cells
// failed, for the renderer's row part. The styled walk keeps the piece as it goes; the plain
// walk only says how many points it went through, and the piece is found afterwards
// (lastPlainPiece), which keeps four values out of the registers the walk needs.
struct LastPiece {
  int32_t x0, y0, x1, y1;
  bool have;
  bool stopped;
  uint32_t points;  // points walked
};

// A curve's straight pieces: at most 32 lines.
constexpr int32_t kCurveLines = 32;

// The greyscale flattening of a quadratic (flat when both distances of the ends are at most
// 95, midpoints rounded down, at most 5 levels of splits): the end points of its lines in
// curve order; returns their number. A split keeps its first half and leaves the second
// (control and end point) pending.
// Narrow: every point lies within the converters' range, so that sums and differences of two
// coordinates fit in 32 bits; else they are worked out in 64.
template <bool Narrow>
int32_t flattenQuadratic(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx, int32_t cy,
                         int32_t (*ends)[2]) {
  using Wide = std::conditional_t<Narrow, int32_t, int64_t>;
  const auto mid = [](int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<Wide>(a) + b) >> 1); };
  // |d| <= 95 as one unsigned comparison.
  const auto near = [](Wide d) { return static_cast<std::make_unsigned_t<Wide>>(d + 95) <= 190; };
  struct Pending {
    int32_t bx, by, cx, cy, depth;
  } pending[5];
  int32_t waiting = 0;
  int32_t depth = 0;
  int32_t count = 0;
  for (;;) {
    for (;;) {
      const Wide dx = static_cast<Wide>(cx) - ax;
      const Wide dy = static_cast<Wide>(cy) - ay;
      if (depth == 5 || (near(dx) && near(dy))) break;
      const int32_t abx = mid(ax, bx), aby = mid(ay, by);
      const int32_t bcx = mid(bx, cx), bcy = mid(by, cy);
      ++depth;
      pending[waiting++] = {bcx, bcy, cx, cy, depth};
      cx = mid(abx, bcx);
      cy = mid(aby, bcy);
      bx = abx;
      by = aby;
    }
    ends[count][0] = cx;
    ends[count][1] = cy;
    ++count;
    if (waiting == 0) return count;
    ax = cx;
    ay = cy;
    const Pending& p = pending[--waiting];
    bx = p.bx;
    by = p.by;
    cx = p.cx;
    cy = p.cy;
    depth = p.depth;
  }
}

// The same for a cubic.
template <bool Narrow>
int32_t flattenCubic(const int32_t (&start)[4][2], int32_t (*ends)[2]) {
  using Wide = std::conditional_t<Narrow, int32_t, int64_t>;
  const auto mid = [](int32_t a, int32_t b) { return static_cast<int32_t>((static_cast<Wide>(a) + b) >> 1); };
  const auto near = [](Wide d) { return static_cast<std::make_unsigned_t<Wide>>(d + 95) <= 190; };
  struct Pending {
    int32_t p[3][2];
    int32_t depth;
  } pending[5];
  int32_t cur[4][2];
  for (int32_t k = 0; k < 4; ++k) {
    cur[k][0] = start[k][0];
    cur[k][1] = start[k][1];
  }
  int32_t waiting = 0;
  int32_t depth = 0;
  int32_t count = 0;
  for (;;) {
    for (;;) {
      const Wide dx = static_cast<Wide>(cur[3][0]) - cur[0][0];
      const Wide dy = static_cast<Wide>(cur[3][1]) - cur[0][1];
      if (depth == 5 || (near(dx) && near(dy))) break;
      ++depth;
      Pending& p = pending[waiting++];
      p.depth = depth;
      for (int32_t c = 0; c < 2; ++c) {
        const int32_t p01 = mid(cur[0][c], cur[1][c]);
        const int32_t p12 = mid(cur[1][c], cur[2][c]);
        const int32_t p23 = mid(cur[2][c], cur[3][c]);
        const int32_t p012 = mid(p01, p12);
        const int32_t p123 = mid(p12, p23);
        const int32_t p0123 = mid(p012, p123);
        p.p[0][c] = p123;
        p.p[1][c] = p23;
        p.p[2][c] = cur[3][c];
        cur[1][c] = p01;
        cur[2][c] = p012;
        cur[3][c] = p0123;
      }
    }
    ends[count][0] = cur[3][0];
    ends[count][1] = cur[3][1];
    ++count;
    if (waiting == 0) return count;
    cur[0][0] = cur[3][0];
    cur[0][1] = cur[3][1];
    const Pending& p = pending[--waiting];
    for (int32_t k = 0; k < 3; ++k) {
      cur[k + 1][0] = p.p[k][0];
      cur[k + 1][1] = p.p[k][1];
    }
    depth = p.depth;
  }
}

// The walk of every contour, all state in locals. Styled: pieces are sheared and emboldened
// and each moved piece is checked against the range; otherwise the caller has checked the
// whole outline.
template <bool Styled>
[[gnu::hot]] int32_t walk(fgGrayLtRen* ren, tagCgOutline* outline, const fGlPt* pts, fgGrayLtSCel* set,
                          const fgiBlue* italic, const fgBBlue* bold, LastPiece& lastOut) {
  auto* st = static_cast<f_stat_ar*>(set->cells);
  Cells out{static_cast<fgGrayCell*>(st->data), st->count, st->capacity < kSgCellLimit ? st->capacity : kSgCellLimit,
            false};
  int32_t key = ren->cellKey;
  int32_t cover = ren->cover;
  int32_t area = ren->area;
  // Entries of the open cell less one, -1 when none is open; counted without a ceiling here
  // (64 bits cannot run over) and stored as the renderer's 8-bit count, which stops at 127.
  int64_t state = ren->cellState;
  // Held in registers; handed back when the walk ends.
  // The last piece, as four plain values that can stay in registers.
  [[maybe_unused]] int32_t lastX0 = lastOut.x0, lastY0 = lastOut.y0, lastX1 = lastOut.x1, lastY1 = lastOut.y1;
  [[maybe_unused]] bool lastHave = lastOut.have;
  bool lastStopped = lastOut.stopped;

  const auto record = [&]() __attribute__((always_inline)) {
    const fgGrayCell cell = {key, static_cast<int16_t>(cover), static_cast<int16_t>(area)};
    if (out.count < out.room) [[likely]] {
      out.data[out.count++] = cell;
    } else {
      out = recordSlowly(set, out, cell);
    }
    cover = 0;
    area = 0;
  };
  // Enters the pixel with key k: a different open cell is recorded first.
  const auto enter = [&](int32_t k) __attribute__((always_inline)) {
    if (state >= 0 && key != k) {
      record();
      state = -1;
    }
    key = k;
    ++state;
  };
  const auto add = [&](int32_t fxIn, int32_t fxOut, int32_t d) __attribute__((always_inline)) {
    cover += d;
    area += ((fxIn + fxOut) * d) >> 1;
  };
  // A row part crossing several columns, to the right (step 1) or to the left (-1).
  const auto acrossColumns = [&](int32_t row, int32_t xa, int32_t xb, int32_t fya, int32_t fyb, int32_t c0,
                                 int32_t c1, int32_t fxa, int32_t fxb, int32_t step) __attribute__((always_inline)) {
    const int32_t d = fyb - fya;
    const int64_t absDx = step > 0 ? static_cast<int64_t>(xb) - xa : static_cast<int64_t>(xa) - xb;
    const int64_t dist = step > 0 ? static_cast<int64_t>(c0 + 1) * 64 - xa : fxa;
    Crossing cross;
    cross.start(dist, d < 0 ? -d : d, absDx);
    const int32_t rowKey = fgCellKey(0, row);
    const int32_t fxLeave = step > 0 ? 64 : 0;
    int32_t fyIn = fya;
    int32_t fxIn = fxa;
    // Every column but the last is left through its boundary.
    for (int32_t c = c0;;) {
      const int32_t fyOut = d < 0 ? fya - static_cast<int32_t>(cross.q) : fya + static_cast<int32_t>(cross.q);
      const int32_t part = fyOut - fyIn;
      enter(rowKey | (c & 0xFFFF));
      add(fxIn, fxLeave, part);
      // A cell left within the row is recorded, unless this part was its only visit and gave
      // it nothing.
      if (part != 0 || state != 0) record();
      cover = 0;
      area = 0;
      state = -1;
      fyIn = fyOut;
      fxIn = 64 - fxLeave;
      c += step;
      if (c == c1) break;
      cross.advance();
    }
    enter(rowKey | (c1 & 0xFFFF));
    add(fxIn, fxb, fyb - fyIn);
  };
  // The row part from (xa, fya) to (xb, fyb) in one row; with flush its last cell is recorded.
  const auto subLine = [&](int32_t row, int32_t xa, int32_t xb, int32_t fya, int32_t fyb, bool flush) __attribute__((always_inline)) {
    if (xa == xb) {
      enter(fgCellKey(xa >> 6, row));
      add(xa & 63, xa & 63, fyb - fya);
    } else {
      // A part that starts on a column boundary and runs left starts in the column to its
      // left; one that ends on a boundary puts nothing in the column beyond.
      const bool right = xb > xa;
      const int32_t c0 = right ? xa >> 6 : (xa - 1) >> 6;
      const int32_t c1 = right ? (xb - 1) >> 6 : xb >> 6;
      const int32_t fxa = xa - c0 * 64;
      const int32_t fxb = xb - c1 * 64;
      if (c0 == c1) {
        enter(fgCellKey(c0, row));
        add(fxa, fxb, fyb - fya);
      } else {
        acrossColumns(row, xa, xb, fya, fyb, c0, c1, fxa, fxb, right ? 1 : -1);
      }
    }
    if (flush && state >= 0) {
      record();
      state = -1;
    }
  };
  // Sets the renderer's row part to where the walk stopped in a piece whose cells failed.
  const auto stopAt = [&](int32_t row, int32_t xa, int32_t xb, int32_t fya, int32_t fyb, int32_t yStep) __attribute__((always_inline)) {
    fgGrayHoldRowPart(ren, row, xa, xb, fya, fyb);
    ren->yStep = yStep;
    lastStopped = true;
  };
  // One straight piece within the range.
  const auto line = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) __attribute__((always_inline)) {
    if (y0 == y1 || out.failed) return;
    if constexpr (Styled) {
      lastX0 = x0;
      lastY0 = y0;
      lastX1 = x1;
      lastY1 = y1;
      lastHave = true;
    }
    const bool rising = y1 > y0;
    // A falling piece that starts on a row boundary starts in the row below; a piece that ends
    // on a boundary puts nothing in the row beyond.
    const int32_t r0 = rising ? y0 >> 6 : (y0 - 1) >> 6;
    const int32_t r1 = rising ? (y1 - 1) >> 6 : y1 >> 6;
    const int32_t fyStart = y0 - r0 * 64;
    const int32_t fyEnd = y1 - r1 * 64;
    const int32_t yStep = rising ? 1 : -1;
    if (r0 == r1) {
      subLine(r0, x0, x1, fyStart, fyEnd, false);
      if (out.failed) [[unlikely]] stopAt(r0, x0, x1, fyStart, fyEnd, yStep);
      return;
    }
    const int32_t fyLeaving = rising ? 64 : 0;
    if (x1 == x0) {
      // A vertical piece (a stem's edge): every row part lies in the piece's column and no
      // crossing needs working out.
      int32_t fyIn = fyStart;
      for (int32_t row = r0; row != r1; row += yStep) {
        subLine(row, x0, x0, fyIn, fyLeaving, true);
        if (out.failed) [[unlikely]] {
          stopAt(row, x0, x0, fyIn, fyLeaving, yStep);
          return;
        }
        fyIn = 64 - fyLeaving;
      }
      subLine(r1, x0, x0, fyIn, fyEnd, false);
      if (out.failed) [[unlikely]] stopAt(r1, x0, x0, fyIn, fyEnd, yStep);
      return;
    }
    // One row part per row; every row but the last is left through its boundary, which
    // records the cell open there.
    const int64_t absDy = rising ? static_cast<int64_t>(y1) - y0 : static_cast<int64_t>(y0) - y1;
    const int64_t absDx = x1 >= x0 ? static_cast<int64_t>(x1) - x0 : static_cast<int64_t>(x0) - x1;
    Crossing cross;
    cross.start(rising ? static_cast<int64_t>(r0 + 1) * 64 - y0 : fyStart, absDx, absDy);
    const int32_t fyLeave = fyLeaving;
    int32_t xa = x0;
    int32_t fya = fyStart;
    for (int32_t row = r0;;) {
      const int32_t xb = x1 >= x0 ? x0 + static_cast<int32_t>(cross.q) : x0 - static_cast<int32_t>(cross.q);
      subLine(row, xa, xb, fya, fyLeave, true);
      if (out.failed) [[unlikely]] {
        stopAt(row, xa, xb, fya, fyLeave, yStep);
        return;
      }
      xa = xb;
      fya = 64 - fyLeave;
      row += yStep;
      if (row == r1) break;
      cross.advance();
    }
    subLine(r1, xa, x1, fya, fyEnd, false);
    if (out.failed) [[unlikely]] stopAt(r1, xa, x1, fya, fyEnd, yStep);
  };
  // A piece as the walk meets it: moved and checked when styled.
  const auto piece = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) __attribute__((always_inline)) {
    if constexpr (Styled) {
      int64_t ax = x0;
      int64_t bx = x1;
      if (italic != nullptr) {
        ax += italic->funcs->getShiftValue(italic, y0);
        bx += italic->funcs->getShiftValue(italic, y1);
      }
      if (bold != nullptr && y0 < y1) {
        ax += bold->amount;
        bx += bold->amount;
      }
      if (y0 == y1 || out.failed) return;
      if (ax < kRasterMin || ax > kRasterMax || bx < kRasterMin || bx > kRasterMax || y0 < kRasterMin ||
          y0 > kRasterMax || y1 < kRasterMin || y1 > kRasterMax) {
        // Beyond 16-bit rows and columns a cell would stand for another pixel. The renderer's
        // row part stays that of the last piece rendered.
        st->error = -1;
        out.failed = true;
        return;
      }
      line(static_cast<int32_t>(ax), y0, static_cast<int32_t>(bx), y1);
    } else {
      line(x0, y0, x1, y1);
    }
  };

  int32_t x = 0, y = 0;  // the current point, carried from contour to contour
  uint32_t at = 0;
  for (uint32_t c = 0; c < outline->contourCount; ++c) {
    // Where the contour's first cell will go; no cell is open as it starts.
    const uint32_t first = out.count;
    cover = 0;
    area = 0;
    state = -1;
    const uint32_t n = outline->contourSizes[c];
    const fGlPt* p = pts + at;
    at += n;
    for (uint32_t i = 0; i < n; ++i) {
      const fGlPt& pt = p[i];
      // A line is one piece, a curve the lines of its flattening, a move none: all pieces go
      // through one place, so the walk is inlined once and its state stays in registers.
      int32_t ends[kCurveLines][2];
      int32_t pieces = 0;
      if (pt.type == kGlPtLine) {
        ends[0][0] = pt.x;
        ends[0][1] = pt.y;
        pieces = 1;
      } else if (pt.type == kGlPtQuadratic) {
        pieces = flattenQuadratic<!Styled>(x, y, pt.x1, pt.y1, pt.x, pt.y, ends);
      } else if (pt.type == kGlPtCubic) {
        const int32_t cp[4][2] = {{x, y}, {pt.x1, pt.y1}, {pt.x2, pt.y2}, {pt.x, pt.y}};
        pieces = flattenCubic<!Styled>(cp, ends);
      }
      // Each piece runs from the end of the one before.
      for (int32_t k = 0; k < pieces; ++k) {
        piece(x, y, ends[k][0], ends[k][1]);
        x = ends[k][0];
        y = ends[k][1];
      }
      // A move only moves; a curve's last line ends at its point already.
      x = pt.x;
      y = pt.y;
    }
    if (st->error != kFsOk) break;
    if (state >= 0) {
      // The contour closes where it began: its last cell may be its first one.
      if (out.count > first && out.data[first].key == key) {
        out.data[first].cover = static_cast<int16_t>(out.data[first].cover + cover);
        out.data[first].area = static_cast<int16_t>(out.data[first].area + area);
      } else {
        record();
      }
      state = -1;
      if (st->error != kFsOk) break;
    }
  }
  st->count = out.count;
  lastOut = {lastX0, lastY0, lastX1, lastY1, lastHave, lastStopped, at};
  ren->cellKey = key;
  ren->cover = static_cast<int16_t>(cover);
  ren->area = static_cast<int16_t>(area);
  ren->cellState = static_cast<int8_t>(state > 127 ? 127 : state);
  return st->error;
}

bool inRange(int64_t v) { return v >= kRasterMin && v <= kRasterMax; }

// The box of every point the walk can reach: every point and control point of the contours,
// and the current point it starts from (0, 0) when the first record draws from it rather than
// moving away. Flattened points stay inside it.
struct Hull {
  int64_t xlo, xhi, ylo, yhi;
};

Hull hullOf(const fGlPt* pts, uint32_t total) {
  if (total == 0) return {0, 0, 0, 0};
  const bool fromStart = pts[0].type != kGlPtMove;
  int32_t xlo = fromStart ? 0 : pts[0].x, xhi = xlo, ylo = fromStart ? 0 : pts[0].y, yhi = ylo;
  const auto take = [&](int32_t x, int32_t y) {
    xlo = x < xlo ? x : xlo;
    xhi = x > xhi ? x : xhi;
    ylo = y < ylo ? y : ylo;
    yhi = y > yhi ? y : yhi;
  };
  for (uint32_t i = 0; i < total; ++i) {
    const fGlPt& p = pts[i];
    take(p.x, p.y);
    if (p.type == kGlPtQuadratic || p.type == kGlPtCubic) {
      take(p.x1, p.y1);
      if (p.type == kGlPtCubic) take(p.x2, p.y2);
    }
  }
  return {xlo, xhi, ylo, yhi};
}

// The last piece of an unstyled walk through the first count points that is not horizontal
// (those reach no cell): the walk's current point before point j is point j - 1, or (0, 0),
// and a curve's pieces are those of the walk's flattening. False when there is none.
bool lastPlainPiece(const fGlPt* pts, uint32_t count, LastPiece& last) {
  for (uint32_t j = count; j-- > 0;) {
    const fGlPt& pt = pts[j];
    const int32_t px = j > 0 ? pts[j - 1].x : 0;
    const int32_t py = j > 0 ? pts[j - 1].y : 0;
    if (pt.type == kGlPtLine) {
      if (py == pt.y) continue;
      last.x0 = px;
      last.y0 = py;
      last.x1 = pt.x;
      last.y1 = pt.y;
      return true;
    }
    if (pt.type != kGlPtQuadratic && pt.type != kGlPtCubic) continue;
    int32_t ends[kCurveLines][2];
    int32_t pieces;
    if (pt.type == kGlPtQuadratic) {
      pieces = flattenQuadratic<true>(px, py, pt.x1, pt.y1, pt.x, pt.y, ends);
    } else {
      const int32_t cp[4][2] = {{px, py}, {pt.x1, pt.y1}, {pt.x2, pt.y2}, {pt.x, pt.y}};
      pieces = flattenCubic<true>(cp, ends);
    }
    for (int32_t k = pieces; k-- > 0;) {
      const int32_t sx = k > 0 ? ends[k - 1][0] : px;
      const int32_t sy = k > 0 ? ends[k - 1][1] : py;
      if (sy == ends[k][1]) continue;
      last.x0 = sx;
      last.y0 = sy;
      last.x1 = ends[k][0];
      last.y1 = ends[k][1];
      return true;
    }
  }
  return false;
}

// The renderer's row part for the last row of the piece, as the general walk leaves it.
void holdLastRowPart(fgGrayLtRen* ren, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const bool rising = y1 > y0;
  const int32_t r0 = rising ? y0 >> 6 : (y0 - 1) >> 6;
  const int32_t r1 = rising ? (y1 - 1) >> 6 : y1 >> 6;
  const int32_t fyStart = y0 - r0 * 64;
  const int32_t fyEnd = y1 - r1 * 64;
  int32_t xa = x0;
  int32_t fya = fyStart;
  if (r0 != r1) {
    // The last row starts at the crossing of its lower (rising) or upper (falling) boundary.
    const int64_t absDy = rising ? static_cast<int64_t>(y1) - y0 : static_cast<int64_t>(y0) - y1;
    const int64_t absDx = x1 >= x0 ? static_cast<int64_t>(x1) - x0 : static_cast<int64_t>(x0) - x1;
    const int64_t rows = rising ? static_cast<int64_t>(r1) - r0 : static_cast<int64_t>(r0) - r1;
    const int64_t dist = (rising ? static_cast<int64_t>(r0 + 1) * 64 - y0 : fyStart) + 64 * (rows - 1);
    int64_t q, r;
    fgGrayDivide(2 * dist * absDx + absDy, 2 * absDy, &q, &r);
    xa = x1 >= x0 ? x0 + static_cast<int32_t>(q) : x0 - static_cast<int32_t>(q);
    fya = rising ? 0 : 64;
  }
  fgGrayHoldRowPart(ren, r1, xa, x1, fya, fyEnd);
  ren->yStep = rising ? 1 : -1;
}

}  // namespace

bool fgGrayLtRenRenderBlock(fgGrayLtRen* ren, tagCgOutline* outline, fgGrayLtSCel* cells, const fgiBlue* italic,
                            const fgBBlue* bold, int32_t* result) {
  f_ar* array = cells->cells;
  if (array->funcs != &s_stat_array) return false;
  uint32_t total = 0;
  for (uint32_t c = 0; c < outline->contourCount; ++c) total += outline->contourSizes[c];
  const fGlPt* pts = nullptr;
  if (total > 0) {
    f_ar* store = outline->store;
    pts = static_cast<const fGlPt*>(store->funcs->get_array(store));
    if (pts == nullptr || store->count < total || store->elemSize != sizeof(fGlPt)) return false;
  }
  const bool styled = italic != nullptr || bold != nullptr;
  const Hull hull = hullOf(pts, total);
  // Outside the range every piece is checked; the general walk does that.
  if (!styled && !(inRange(hull.xlo) && inRange(hull.xhi) && inRange(hull.ylo) && inRange(hull.yhi))) return false;

  // Every cell lies in a row of the hull: a piece's rows run from its lower end's row to its
  // upper end's, and shear and emboldening move x only.
  fgGrayRowTally* tally = cells->tally;
  if (tally != nullptr) {
    tally->rows = 0;
    tally->cells = 0;
    // A piece's columns run between its ends' columns; styled pieces are moved off the hull.
    tally->columnsKnown = !styled;
    tally->firstColumn = static_cast<int32_t>(hull.xlo >> 6);
    tally->lastColumn = static_cast<int32_t>(hull.xhi >> 6);
    if (inRange(hull.ylo) && inRange(hull.yhi)) {
      const int64_t first = hull.ylo >> 6;
      const int64_t span = (hull.yhi >> 6) - first + 1;
      if (span <= kGrayTallyRows) {
        tally->firstRow = static_cast<int32_t>(first);
        tally->rows = static_cast<uint32_t>(span);
      }
    }
  }

  array->error = kFsOk;
  LastPiece last{};
  const uint32_t before = array->count;
  const int32_t err = styled ? walk<true>(ren, outline, pts, cells, italic, bold, last)
                             : walk<false>(ren, outline, pts, cells, italic, bold, last);
  if (tally != nullptr) tally->cells = array->count - before;
  if (!styled && !last.stopped) last.have = lastPlainPiece(pts, last.points, last);
  if (last.have && !last.stopped) holdLastRowPart(ren, last.x0, last.y0, last.x1, last.y1);
  *result = err;
  return true;
}
