// The greyscale cell set: the outline walk of Render, the recording of cells, the quicksort
// and the sweep into grey levels.
#include "fontscaler/fgGrayLtSCel.h"

#include <climits>
#include <cstring>

#include "fontscaler/PI.h"
#include "fontscaler/SweptPixelMap.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fgBlues.h"
#include "fontscaler/fgOutline.h"

namespace {

constexpr int32_t kInsertionRange = 6;  // ranges of at most 7 cells are sorted by insertion
constexpr int32_t kPendingRanges = 50;

struct Walk {
  fgGrayLtRen* ren;
  const fgiBlue* italic;
  const fgBBlue* bold;
  bool bounds;
  int32_t x, y;  // current point
};

void renderPiece(Walk* w, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int64_t ax = x0;
  int64_t bx = x1;
  if (w->italic != nullptr) {
    ax += w->italic->funcs->getShiftValue(w->italic, y0);
    bx += w->italic->funcs->getShiftValue(w->italic, y1);
  }
  if (w->bold != nullptr && y0 < y1) {
    ax += w->bold->amount;
    bx += w->bold->amount;
  }
  // Moved points beyond 32 bits are beyond the converter's range as well.
  const auto clamp = [](int64_t v) {
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
  };
  if (w->bounds) {
    fgRenRecordBounds(w->ren, clamp(ax), y0);
    fgRenRecordBounds(w->ren, clamp(bx), y1);
  }
  fgGrayLtRenRenderLine(w->ren, clamp(ax), y0, clamp(bx), y1);
}

void emitLine(void* context, int32_t x, int32_t y) {
  auto* w = static_cast<Walk*>(context);
  renderPiece(w, w->x, w->y, x, y);
  w->x = x;
  w->y = y;
}

void renderPoint(Walk* w, const fGlPt* pt) {
  switch (pt->type) {
    case kGlPtLine: renderPiece(w, w->x, w->y, pt->x, pt->y); break;
    case kGlPtCubic: {
      const int32_t p[4][2] = {{w->x, w->y}, {pt->x1, pt->y1}, {pt->x2, pt->y2}, {pt->x, pt->y}};
      fgRenFlatten(w->ren, fgFlatRule::Grey, p, 3, emitLine, w);
      break;
    }
    case kGlPtQuadratic: {
      const int32_t p[3][2] = {{w->x, w->y}, {pt->x1, pt->y1}, {pt->x, pt->y}};
      fgRenFlatten(w->ren, fgFlatRule::Grey, p, 2, emitLine, w);
      break;
    }
    default: break;
  }
  w->x = pt->x;
  w->y = pt->y;
}

int32_t keyAt(const fgGrayCell* c, int32_t i) { return c[i].key; }

void exchange(fgGrayCell* c, int32_t a, int32_t b) {
  const fgGrayCell t = c[a];
  c[a] = c[b];
  c[b] = t;
}

// Adds bias to the column half of every key.
void biasColumns(fgGrayCell* c, uint32_t n, int32_t bias) {
  for (uint32_t i = 0; i < n; ++i) {
    const auto column = static_cast<uint16_t>((static_cast<uint32_t>(c[i].key) & 0xFFFFu) + static_cast<uint32_t>(bias));
    c[i].key = static_cast<int32_t>((static_cast<uint32_t>(c[i].key) & 0xFFFF0000u) | column);
  }
}

void quicksort(fgGrayCell* c, int32_t n) {
  struct Range {
    int32_t lo, hi;
  };
  Range stack[kPendingRanges];
  int32_t pending = 0;
  int32_t lo = 0;
  int32_t hi = n - 1;
  for (;;) {
    if (hi - lo <= kInsertionRange) {
      // Straight insertion: a cell moves down past every cell with a larger key.
      for (int32_t i = lo + 1; i <= hi; ++i) {
        const fgGrayCell t = c[i];
        int32_t j = i - 1;
        for (; j >= lo && c[j].key > t.key; --j) c[j + 1] = c[j];
        c[j + 1] = t;
      }
      if (pending == 0) return;
      --pending;
      lo = stack[pending].lo;
      hi = stack[pending].hi;
      continue;
    }
    exchange(c, (lo + hi) >> 1, lo + 1);
    if (keyAt(c, hi) < keyAt(c, lo)) exchange(c, lo, hi);
    if (keyAt(c, hi) < keyAt(c, lo + 1)) exchange(c, lo + 1, hi);
    if (keyAt(c, lo + 1) < keyAt(c, lo)) exchange(c, lo, lo + 1);
    const int32_t pivot = keyAt(c, lo + 1);
    int32_t i = lo + 1;
    int32_t j = hi;
    for (;;) {
      do ++i;
      while (c[i].key < pivot);
      do --j;
      while (c[j].key > pivot);
      if (i > j) break;
      exchange(c, i, j);
    }
    // Cells lo+1 and hi bracket the scans: i ends between lo + 2 and hi, so both ranges are
    // smaller than this one and the lower holds at least two cells. The larger range waits
    // on the stack and the smaller goes first, which keeps the stack within log2 n entries.
    Range wait = {i, hi};
    Range next = {lo, i - 1};
    if (wait.hi - wait.lo < next.hi - next.lo) {
      const Range t = wait;
      wait = next;
      next = t;
    }
    if (wait.hi > wait.lo) stack[pending++] = wait;
    lo = next.lo;
    hi = next.hi;
  }
}

}  // namespace

const sgSegCellsFuncs sgGrayLtSegCells = {fgSgCell_dt, fgGrayLtSCelRender, fgGrayLtSCelSweep, fgSgCellSortInPixel,
                                          fgGrayLtSCelSwap};

void fgGrayLtSCel_ct(fgGrayLtSCel* cells, f_ar* cellArray, const fgiBlue* italic, const fgBBlue* bold) {
  fgSgCell_ct(cells, cellArray);
  cells->italic = italic;
  cells->bold = bold;
  cells->cellSize = sizeof(fgGrayCell);
  cells->funcs = &sgGrayLtSegCells;
}

fgGrayCell* fgGrayLtSCelRecordSegmentCell(fgGrayLtSCel* cells, const fgGrayCell* cell) {
  f_ar* array = cells->cells;
  if (array->count >= kSgCellLimit) {
    if (array->error == 0) array->error = kFsRefused;
    return nullptr;
  }
  fgGrayCell* slot = nullptr;
  if (array->funcs == &s_stat_array) {
    // Appending to a static or dynamic array with room: what ensure(-1) does, without the
    // call through the table for every cell.
    auto* st = static_cast<f_stat_ar*>(array);
    if (st->count < st->capacity) slot = static_cast<fgGrayCell*>(st->data) + st->count++;
  }
  if (slot == nullptr) slot = static_cast<fgGrayCell*>(array->funcs->ensure(array, UINT32_MAX));
  if (slot == nullptr) {
    // A dynamic array has set -108; a full static array sets nothing, but a dropped cell is
    // a wrong glyph all the same.
    if (array->error == 0) array->error = kFsRefused;
    return nullptr;
  }
  *slot = *cell;
  return slot;
}

int32_t fgGrayLtSCelRender(fgSgCell* base, tagCgOutline* outline, int16_t* bounds) {
  auto* cells = static_cast<fgGrayLtSCel*>(base);
  cells->cells->funcs->clear(cells->cells);
  fgGrayLtRen ren;
  fgGrayLtRen_ct(&ren);
  ren.cells = cells;
  return fgGrayLtRenRender(&ren, outline, cells, bounds, cells->italic, cells->bold);
}

int32_t fgGrayLtRenRender(fgGrayLtRen* ren, tagCgOutline* outline, fgGrayLtSCel* cells, int16_t* bounds,
                          const fgiBlue* italic, const fgBBlue* bold) {
  ren->cells = cells;
  f_ar* array = cells->cells;
  array->error = kFsOk;
  Walk w{ren, italic, bold, bounds != nullptr, 0, 0};
  for (uint32_t c = 0; c < outline->contourCount; ++c) {
    const uint32_t first = array->count;
    ren->cover = 0;
    ren->area = 0;
    ren->cellState = -1;
    const uint32_t n = fgOutSize(outline, c);
    if (n > 0) {
      if (const fGlPt* pts = fgOutGetArray(outline, c)) {
        for (uint32_t i = 0; i < n; ++i) renderPoint(&w, &pts[i]);
      } else {
        tagCgOutlineIt it;
        fgOutBegin(outline, c, &it);
        for (uint32_t i = 0; i < n; ++i, fgOutSeek(outline, &it, 1)) renderPoint(&w, fgOutAt(outline, &it));
      }
    }
    if (array->error != kFsOk) return array->error;
    if (ren->cellState >= 0) {
      // The contour closes where it began: its last cell may be its first one.
      auto* head = array->count > first ? static_cast<fgGrayCell*>(fgSgCellAt(array, first)) : nullptr;
      if (head != nullptr && head->key == ren->cellKey) {
        head->cover = static_cast<int16_t>(head->cover + ren->cover);
        head->area = static_cast<int16_t>(head->area + ren->area);
      } else {
        const fgGrayCell cell = {ren->cellKey, ren->cover, ren->area};
        fgGrayLtSCelRecordSegmentCell(cells, &cell);
      }
      ren->cellState = -1;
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

void fgGrayLtSCelSwap(fgSgCell*, void* a, void* b) {
  uint8_t t[sizeof(fgGrayCell)];
  std::memcpy(t, a, sizeof t);
  std::memcpy(a, b, sizeof t);
  std::memcpy(b, t, sizeof t);
}

void fgGrayLtSCelQSort(fgGrayLtSCel* cells) {
  f_ar* array = cells->cells;
  const uint32_t n = array->count;
  auto* c = static_cast<fgGrayCell*>(array->funcs->get_array(array));
  if (n < 2 || c == nullptr) return;
  int32_t bias = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const int16_t x = fgCellKeyX(c[i].key);
    if (x < 0 && -x > bias) bias = -x;
  }
  if (bias != 0) biasColumns(c, n, bias);
  quicksort(c, static_cast<int32_t>(n));
  if (bias != 0) biasColumns(c, n, -bias);
}

namespace {

// Cells by index: straight from a contiguous block, else through the array's iterator.
struct CellReader {
  f_ar* array;
  const fgGrayCell* data;
  const fgGrayCell& operator[](uint32_t i) const {
    return data != nullptr ? data[i] : *static_cast<const fgGrayCell*>(fgSgCellAt(array, i));
  }
};

}  // namespace

void fgGrayLtSCelSweep(fgSgCell* base, SweptPixelMap* sink) {
  auto* cells = static_cast<fgGrayLtSCel*>(base);
  f_ar* array = cells->cells;
  const uint32_t n = array->count;
  const auto* data = static_cast<const fgGrayCell*>(array->funcs->get_array(array));
  if (n >= 2) {
    if (data != nullptr) {
      fgGrayLtSCelQSort(cells);
    } else {
      fgSgCellSort(cells);
    }
  }
  const CellReader cell{array, data};
  const SweptPixelMapFuncs* f = sink->funcs;
  uint32_t i = 0;
  while (i < n) {
    const int32_t row = fgCellKeyY(cell[i].key);
    int64_t cov = 0;
    while (i < n) {
      const int32_t key = cell[i].key;
      if (fgCellKeyY(key) != row) break;
      int64_t area = 0;
      for (; i < n && cell[i].key == key; ++i) {
        cov += cell[i].cover;
        area += cell[i].area;
      }
      int64_t level = 64 * cov - area;
      if (level < 0) level = -level;
      if (level >= 4096) level = kGrayFull;
      const int16_t x = fgCellKeyX(key);
      const bool written = level != 0;
      if (written) {
        f->pointPixel(sink, x, static_cast<int16_t>(row));
        f->setGrayScale(sink, static_cast<int32_t>(level));
      }
      if (i >= n || cov == 0) continue;
      const int32_t nextKey = cell[i].key;
      if (fgCellKeyY(nextKey) != row) continue;
      const int32_t gap = fgCellKeyX(nextKey) - x - 1;
      if (gap <= 0) continue;
      const int64_t inside = (cov < 0 ? -cov : cov) * 64;
      const auto runLevel = static_cast<int32_t>(inside > kGrayFull ? kGrayFull : inside);
      // The write position stands on this cell only when it was written.
      if (written) {
        f->skipPixels(sink, 1);
      } else {
        f->pointPixel(sink, static_cast<int16_t>(x + 1), static_cast<int16_t>(row));
      }
      for (int32_t k = 0; k < gap; ++k) {
        f->setGrayScale(sink, runLevel);
        f->skipPixels(sink, 1);
      }
    }
  }
}
