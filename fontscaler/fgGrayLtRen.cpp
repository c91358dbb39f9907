// The grey renderer: the walk of an outline's points, curves flattened into straight pieces,
// each piece sheared and emboldened, then cut at every pixel row boundary and each row part at
// every column boundary; every cell part adds its vertical extent to the cell's cover and its
// trapezoid to the cell's area. Crossings are exact in 1/64 units, halves rounded away from
// the piece's start, and computed incrementally: one division per piece and per row part for
// the first crossing and the step, none per cell.
#include <climits>
#include <cstdint>

#include "fontscaler/PI.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fgBlues.h"
#include "fontscaler/fgGrayLtRen_local.h"
#include "fontscaler/fgGrayLtSCel.h"
#include "fontscaler/fgOutline.h"
#include "fontscaler/fgSegCell.h"

namespace {

constexpr int64_t kRasterMin = fgGrayRasterMin;
constexpr int64_t kRasterMax = fgGrayRasterMax;

using fgGray::Crossing;

// Where the next cells go: the block of a static or dynamic array with its count and the room
// it has (up to the cell limit). An array of another kind has no room, so that every cell goes
// through fgGrayLtSCelRecordSegmentCell.
struct CellBlock {
  fgGrayCell* data;
  uint32_t count;
  uint32_t room;
};

CellBlock blockOf(f_ar* array) {
  if (array->funcs != &s_stat_array) return {nullptr, 0, 0};
  auto* st = static_cast<f_stat_ar*>(array);
  const uint32_t room = st->capacity < kSgCellLimit ? st->capacity : kSgCellLimit;
  return {static_cast<fgGrayCell*>(st->data), st->count, room};
}

// Hands the cells kept in the block back to the array.
void syncBlock(f_ar* array, const CellBlock& block) {
  if (block.data != nullptr) static_cast<f_stat_ar*>(array)->count = block.count;
}

// The way of a cell that does not fit: the array grows (or refuses and sets its error word).
[[gnu::noinline]] CellBlock recordSlowly(fgGrayLtSCel* cells, CellBlock block, fgGrayCell cell) {
  f_ar* array = cells->cells;
  syncBlock(array, block);
  fgGrayLtSCelRecordSegmentCell(cells, &cell);
  return blockOf(array);
}

// The renderer's open cell and the cell block, held in locals while pieces are walked and
// written back to the renderer and the array when the walk is done: members would have to be
// reloaded after every cell stored, since a cell store might alias them; the walk is inlined
// into one function so that the walker stays a local there. Cover and area add up in 32 bits
// and are kept as their low 16 bits, which is what 16-bit sums give.
struct Walker {
  fgGrayLtSCel* cells;
  CellBlock block;
  int32_t key, cover, area, state;

  void load(const fgGrayLtRen* ren) {
    cells = ren->cells;
    block = blockOf(cells->cells);
    key = ren->cellKey;
    cover = ren->cover;
    area = ren->area;
    state = ren->cellState;
  }

  void store(fgGrayLtRen* ren) const {
    syncBlock(cells->cells, block);
    ren->cellKey = key;
    ren->cover = static_cast<int16_t>(cover);
    ren->area = static_cast<int16_t>(area);
    ren->cellState = static_cast<int8_t>(state);
  }

  uint32_t count() const { return block.data != nullptr ? block.count : cells->cells->count; }

  // Records the open cell; cover and area restart at 0.
  void record() {
    const fgGrayCell cell = {key, static_cast<int16_t>(cover), static_cast<int16_t>(area)};
    if (block.count < block.room) {
      block.data[block.count++] = cell;
    } else {
      block = recordSlowly(cells, block, cell);
    }
    cover = 0;
    area = 0;
  }

  // Enters the pixel with key k: a different open cell is recorded first.
  void enter(int32_t k) {
    if (state >= 0 && key != k) {
      record();
      state = -1;
    }
    key = k;
    if (state < 127) state += 1;
  }

  void add(int32_t fxIn, int32_t fxOut, int32_t d) {
    cover += d;
    area += ((fxIn + fxOut) * d) >> 1;
  }

  // The row part from (xa, fya) to (xb, fyb) in row `row` (fgGrayLtRenRenderSubLine).
  [[gnu::always_inline]] void subLine(int32_t row, int32_t xa, int32_t xb, int32_t fya, int32_t fyb, bool flush) {
    const int32_t d = fyb - fya;
    if (xa == xb) {
      // A vertical part lies in one column.
      enter(fgCellKey(xa >> 6, row));
      add(xa & 63, xa & 63, d);
    } else {
      // A part that starts on a column boundary and runs left starts in the column to its
      // left; one that ends on a boundary puts nothing in the column beyond.
      const int32_t step = xb > xa ? 1 : -1;
      int32_t c0, c1;
      if (step > 0) {
        c0 = xa >> 6;
        c1 = (xb - 1) >> 6;
      } else {
        c0 = (xa - 1) >> 6;
        c1 = xb >> 6;
      }
      const int32_t fxa = xa - c0 * 64;
      const int32_t fxb = xb - c1 * 64;
      if (c0 == c1) {
        enter(fgCellKey(c0, row));
        add(fxa, fxb, d);
      } else {
        const int64_t absDx = step > 0 ? static_cast<int64_t>(xb) - xa : static_cast<int64_t>(xa) - xb;
        const int64_t dist = step > 0 ? static_cast<int64_t>(c0 + 1) * 64 - xa : fxa;
        Crossing cross;
        cross.start(dist, d < 0 ? -d : d, absDx);
        const int32_t sign = d < 0 ? -1 : 1;
        int32_t fyIn = fya;
        int32_t fxIn = fxa;
        for (int32_t c = c0;; c += step) {
          const bool last = c == c1;
          const int32_t fyOut = last ? fyb : fya + sign * static_cast<int32_t>(cross.q);
          const int32_t fxOut = last ? fxb : (step > 0 ? 64 : 0);
          const int32_t part = fyOut - fyIn;
          enter(fgCellKey(c, row));
          add(fxIn, fxOut, part);
          if (last) break;
          // A cell left within the row is recorded, unless this part was its only visit and
          // gave it nothing.
          if (part != 0 || state != 0) record();
          cover = 0;
          area = 0;
          state = -1;
          cross.advance();
          fyIn = fyOut;
          fxIn = step > 0 ? 0 : 64;
        }
      }
    }
    if (flush && state >= 0) {
      record();
      state = -1;
    }
  }
};

void holdRowPart(fgGrayLtRen* ren, int32_t row, int32_t xa, int32_t xb, int32_t fya, int32_t fyb) {
  fgGrayHoldRowPart(ren, row, xa, xb, fya, fyb);
}

// One straight piece (fgGrayLtRenRenderLine) on the walker.
[[gnu::always_inline]] inline void renderLine(fgGrayLtRen* ren, Walker& w, int32_t x0, int32_t y0, int32_t x1,
                                              int32_t y1) {
  if (y0 == y1) return;
  f_ar* array = w.cells->cells;
  if (array->error != 0) return;
  if (x0 < kRasterMin || x0 > kRasterMax || x1 < kRasterMin || x1 > kRasterMax || y0 < kRasterMin ||
      y0 > kRasterMax || y1 < kRasterMin || y1 > kRasterMax) {
    // Beyond 16-bit rows and columns a cell would stand for another pixel.
    array->error = -1;
    return;
  }
  const bool rising = y1 > y0;
  // A falling piece that starts on a row boundary starts in the row below; a piece that ends
  // on a boundary puts nothing in the row beyond.
  const int32_t r0 = rising ? y0 >> 6 : (y0 - 1) >> 6;
  const int32_t r1 = rising ? (y1 - 1) >> 6 : y1 >> 6;
  const int32_t fyStart = y0 - r0 * 64;
  const int32_t fyEnd = y1 - r1 * 64;
  // One row part per row; every row but the last is left through its boundary, which records
  // the cell open there. The crossings are needed only when the piece leaves its first row.
  const int32_t yStep = rising ? 1 : -1;
  const int32_t sx = x1 >= x0 ? 1 : -1;
  Crossing cross{};
  if (r0 != r1) {
    const int64_t absDy = rising ? static_cast<int64_t>(y1) - y0 : static_cast<int64_t>(y0) - y1;
    const int64_t absDx = x1 >= x0 ? static_cast<int64_t>(x1) - x0 : static_cast<int64_t>(x0) - x1;
    cross.start(rising ? static_cast<int64_t>(r0 + 1) * 64 - y0 : fyStart, absDx, absDy);
  }
  int32_t xa = x0;
  int32_t fya = fyStart;
  for (int32_t row = r0;; row += yStep) {
    const bool last = row == r1;
    const int32_t xb = last ? x1 : x0 + sx * static_cast<int32_t>(cross.q);
    const int32_t fyb = last ? fyEnd : (rising ? 64 : 0);
    w.subLine(row, xa, xb, fya, fyb, !last);
    if (last || array->error != 0) {
      holdRowPart(ren, row, xa, xb, fya, fyb);
      break;
    }
    cross.advance();
    xa = xb;
    fya = rising ? 0 : 64;
  }
  ren->yStep = yStep;
}

// The outline walk of Render: the current point, the style objects and the bounds.
struct Walk {
  fgGrayLtRen* ren;
  const fgiBlue* italic;
  const fgBBlue* bold;
  bool bounds;
  int32_t x, y;  // current point
};

// A straight piece, sheared and emboldened, its moved ends recorded in the bounds when they
// are wanted, then rendered.
[[gnu::always_inline]] inline void renderPiece(const Walk& w, Walker& walker, int32_t x0, int32_t y0, int32_t x1,
                                               int32_t y1) {
  int64_t ax = x0;
  int64_t bx = x1;
  if (w.italic != nullptr) {
    ax += w.italic->funcs->getShiftValue(w.italic, y0);
    bx += w.italic->funcs->getShiftValue(w.italic, y1);
  }
  if (w.bold != nullptr && y0 < y1) {
    ax += w.bold->amount;
    bx += w.bold->amount;
  }
  // Moved points beyond 32 bits are beyond the converter's range as well.
  const auto clamp = [](int64_t v) {
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
  };
  if (w.bounds) {
    fgRenRecordBounds(w.ren, clamp(ax), y0);
    fgRenRecordBounds(w.ren, clamp(bx), y1);
  }
  renderLine(w.ren, walker, clamp(ax), y0, clamp(bx), y1);
}

// The end points of the straight pieces of one outline point, in drawing order: a line's own,
// a curve's lines (flattened by the greyscale rule), none for a move. Returns their number.
int32_t piecesOf(const Walk& w, const fGlPt* pt, int32_t (*ends)[2]) {
  int32_t count = 0;
  const auto emit = [ends, &count](int32_t x, int32_t y) {
    if (count >= fgGray::kCurveLines) return;
    ends[count][0] = x;
    ends[count][1] = y;
    ++count;
  };
  switch (pt->type) {
    case kGlPtLine: emit(pt->x, pt->y); break;
    case kGlPtCubic: {
      const int32_t p[4][2] = {{w.x, w.y}, {pt->x1, pt->y1}, {pt->x2, pt->y2}, {pt->x, pt->y}};
      fgRenFlattenCurve<3, fgFlatRule::Grey>(w.ren, p, emit);
      break;
    }
    case kGlPtQuadratic: {
      const int32_t p[3][2] = {{w.x, w.y}, {pt->x1, pt->y1}, {pt->x, pt->y}};
      fgRenFlattenCurve<2, fgFlatRule::Grey>(w.ren, p, emit);
      break;
    }
    default: break;
  }
  return count;
}

}  // namespace

void fgGrayHoldRowPart(fgGrayLtRen* ren, int32_t row, int32_t xa, int32_t xb, int32_t fya, int32_t fyb) {
  ren->targetKey = static_cast<uint32_t>(fgCellKey(0, row));
  ren->x1 = xa;
  ren->x2 = xb;
  ren->fy1 = fya;
  ren->fy2 = fyb;
  ren->dy = fyb - fya;
  ren->absDy = ren->dy < 0 ? -ren->dy : ren->dy;
  ren->xStep = xb >= xa ? 1 : -1;
}

fgGrayLtRen* fgGrayLtRen_ct(fgGrayLtRen* ren) {
  fgRen_ct(ren);
  ren->cellKey = 0;
  ren->cover = 0;
  ren->area = 0;
  ren->cellState = -1;
  ren->targetKey = 0;
  ren->x1 = ren->x2 = 0;
  ren->fy1 = ren->fy2 = 0;
  ren->yStep = 1;
  ren->dy = ren->absDy = 0;
  ren->xStep = 1;
  ren->cells = nullptr;
  return ren;
}

void fgGrayLtRenRenderSubLine(fgGrayLtRen* ren, bool flush) {
  Walker w;
  w.load(ren);
  holdRowPart(ren, static_cast<int32_t>(ren->targetKey) >> 16, ren->x1, ren->x2, ren->fy1, ren->fy2);
  w.subLine(static_cast<int32_t>(ren->targetKey) >> 16, ren->x1, ren->x2, ren->fy1, ren->fy2, flush);
  w.store(ren);
}

void fgGrayLtRenRenderLine(fgGrayLtRen* ren, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  Walker w;
  w.load(ren);
  renderLine(ren, w, x0, y0, x1, y1);
  w.store(ren);
}

namespace {

int32_t render(fgGrayLtRen* ren, tagCgOutline* outline, fgGrayLtSCel* cells, int16_t* bounds, const fgiBlue* italic,
               const fgBBlue* bold, bool rowPart) {
  ren->cells = cells;
  int32_t result = kFsOk;
  // Only the block walk sets the box; a tally left from another glyph must not be believed.
  if (cells->tally != nullptr) {
    cells->tally->rows = 0;
    cells->tally->fresh = false;
  }
  // Bounds are the general walk's alone.
  if (bounds == nullptr && fgGrayLtRenRenderBlock(ren, outline, cells, italic, bold, rowPart, &result)) return result;
  f_ar* array = cells->cells;
  array->error = kFsOk;
  Walker walker;
  walker.load(ren);
  Walk w{ren, italic, bold, bounds != nullptr, 0, 0};
  for (uint32_t c = 0; c < outline->contourCount; ++c) {
    // Where the contour's first cell will go; no cell is open as it starts.
    const uint32_t first = walker.count();
    walker.cover = 0;
    walker.area = 0;
    walker.state = -1;
    const uint32_t n = fgOutSize(outline, c);
    // The points straight from a contiguous array, else through the outline's iterator.
    const fGlPt* pts = n > 0 ? fgOutGetArray(outline, c) : nullptr;
    tagCgOutlineIt it{};
    if (n > 0 && pts == nullptr) fgOutBegin(outline, c, &it);
    for (uint32_t i = 0; i < n; ++i) {
      const fGlPt* pt = pts != nullptr ? &pts[i] : fgOutAt(outline, &it);
      int32_t ends[fgGray::kCurveLines][2];
      const int32_t pieces = piecesOf(w, pt, ends);
      // Each piece runs from the end of the one before.
      for (int32_t k = 0; k < pieces; ++k) {
        renderPiece(w, walker, w.x, w.y, ends[k][0], ends[k][1]);
        w.x = ends[k][0];
        w.y = ends[k][1];
      }
      w.x = pt->x;
      w.y = pt->y;
      if (pts == nullptr) fgOutSeek(outline, &it, 1);
    }
    walker.store(ren);
    if (array->error != kFsOk) return array->error;
    if (walker.state >= 0) {
      // The contour closes where it began: its last cell may be its first one.
      auto* head = array->count > first ? static_cast<fgGrayCell*>(fgSgCellAt(array, first)) : nullptr;
      if (head != nullptr && head->key == walker.key) {
        head->cover = static_cast<int16_t>(head->cover + walker.cover);
        head->area = static_cast<int16_t>(head->area + walker.area);
      } else {
        walker.record();
      }
      walker.state = -1;
      walker.store(ren);
      if (array->error != kFsOk) return array->error;
    }
  }
  if (bounds != nullptr) {
    bounds[0] = ren->top;
    bounds[1] = ren->left;
    bounds[2] = ren->bottom;
    bounds[3] = ren->right;
  }
  return kFsOk;
}

}  // namespace

int32_t fgGrayLtRenRender(fgGrayLtRen* ren, tagCgOutline* outline, fgGrayLtSCel* cells, int16_t* bounds,
                          const fgiBlue* italic, const fgBBlue* bold) {
  return render(ren, outline, cells, bounds, italic, bold, true);
}

int32_t fgGrayLtRenRenderOwn(fgGrayLtRen* ren, tagCgOutline* outline, fgGrayLtSCel* cells, const fgiBlue* italic,
                             const fgBBlue* bold) {
  return render(ren, outline, cells, nullptr, italic, bold, false);
}
