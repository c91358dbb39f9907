// The greyscale cell set: Render over the grey renderer (fgGrayLtRen.cpp), the recording of
// cells, the sorts and the sweep into grey levels.
#include "fontscaler/fgGrayLtSCel.h"

#include <climits>
#include <cstring>

#include "fontscaler/PI.h"
#include "fontscaler/SweptPixelMap.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fgBlues.h"
#include "fontscaler/fgOutline.h"
#include "fontscaler/fgSweptBitmap.h"

namespace {

constexpr int32_t kInsertionRange = 6;  // ranges of at most 7 cells are sorted by insertion
constexpr int32_t kPendingRanges = 50;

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

// Widest column and row ranges the counting sort takes; wider glyphs go to the quicksort.
constexpr int32_t kCountingRange = 1024;
// Below this many cells the quicksort, mostly straight insertion, is as quick.
constexpr uint32_t kCountingMinCells = 32;

// Sorts n cells by row, then column, with two stable counting passes through a scratch block:
// by column into the scratch, then by row back into place. The keys end in the order the
// quicksort gives them (with the column bias, keys order by row and column as signed values);
// cells of one pixel keep the order in which they were recorded, which the sweep does not
// see since it adds them up. The scratch is the array's own room past its count when it has
// enough, else a block of its own. False, with nothing moved, when the ranges are too wide for
// counting or no scratch can be had.
bool countingSort(f_ar* array, fgGrayCell* c, uint32_t n) {
  int32_t minX = INT16_MAX, maxX = INT16_MIN, minY = INT16_MAX, maxY = INT16_MIN;
  for (uint32_t i = 0; i < n; ++i) {
    const int32_t x = fgCellKeyX(c[i].key);
    const int32_t y = fgCellKeyY(c[i].key);
    minX = x < minX ? x : minX;
    maxX = x > maxX ? x : maxX;
    minY = y < minY ? y : minY;
    maxY = y > maxY ? y : maxY;
  }
  const int32_t columns = maxX - minX + 1;
  const int32_t rows = maxY - minY + 1;
  if (columns > kCountingRange || rows > kCountingRange) return false;

  fgGrayCell* scratch = nullptr;
  bool ownScratch = false;
  if (array->funcs == &s_stat_array) {
    const auto* st = static_cast<const f_stat_ar*>(array);
    // Elements past the count hold nothing of the array's.
    if (st->capacity - st->count >= n) scratch = c + st->count;
  }
  if (scratch == nullptr) {
    scratch = static_cast<fgGrayCell*>(PIAlloc(n * static_cast<uint32_t>(sizeof(fgGrayCell))));
    if (scratch == nullptr) return false;
    ownScratch = true;
  }

  uint32_t columnAt[kCountingRange];
  uint32_t rowAt[kCountingRange];
  std::memset(columnAt, 0, sizeof columnAt[0] * static_cast<uint32_t>(columns));
  std::memset(rowAt, 0, sizeof rowAt[0] * static_cast<uint32_t>(rows));
  for (uint32_t i = 0; i < n; ++i) {
    ++columnAt[fgCellKeyX(c[i].key) - minX];
    ++rowAt[fgCellKeyY(c[i].key) - minY];
  }
  // Counts become the index of each bucket's next cell.
  uint32_t at = 0;
  for (int32_t k = 0; k < columns; ++k) {
    const uint32_t count = columnAt[k];
    columnAt[k] = at;
    at += count;
  }
  at = 0;
  for (int32_t k = 0; k < rows; ++k) {
    const uint32_t count = rowAt[k];
    rowAt[k] = at;
    at += count;
  }
  for (uint32_t i = 0; i < n; ++i) scratch[columnAt[fgCellKeyX(c[i].key) - minX]++] = c[i];
  for (uint32_t i = 0; i < n; ++i) c[rowAt[fgCellKeyY(scratch[i].key) - minY]++] = scratch[i];
  if (ownScratch) PIFree(scratch);
  return true;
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
struct BlockCells {
  const fgGrayCell* data;
  const fgGrayCell& operator[](uint32_t i) const { return data[i]; }
};

struct ArrayCells {
  f_ar* array;
  const fgGrayCell& operator[](uint32_t i) const { return *static_cast<const fgGrayCell*>(fgSgCellAt(array, i)); }
};

// Writes through the sink's operations: pointPixel and setGrayScale for a pixel, and for a run
// skipPixels(1) (or pointPixel when the cell before it was not written), then setGrayScale
// and skipPixels(1) per pixel.
struct SinkWriter {
  SweptPixelMap* sink;
  const SweptPixelMapFuncs* f;
  void row(int32_t) {}
  void pixel(int32_t x, int32_t y, int32_t level) {
    f->pointPixel(sink, static_cast<int16_t>(x), static_cast<int16_t>(y));
    f->setGrayScale(sink, level);
  }
  void run(int32_t x, int32_t y, int32_t count, int32_t level, bool positioned) {
    if (positioned) {
      f->skipPixels(sink, 1);
    } else {
      f->pointPixel(sink, static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
    for (int32_t k = 0; k < count; ++k) {
      f->setGrayScale(sink, level);
      f->skipPixels(sink, 1);
    }
  }
  void finish() {}
};

// Writes the rows of the scaler's own bitmap sink directly: the same bytes as its operations
// would write, a run filled at once, and the write position left where they would leave it.
struct BitmapWriter {
  fgSweptBitmap* map;
  uint8_t* line = nullptr;
  int32_t lastX = 0, lastY = 0;
  bool moved = false;
  void row(int32_t y) { line = fgSweptBitmapRow(map, y); }
  void pixel(int32_t x, int32_t y, int32_t level) {
    const int64_t col = static_cast<int64_t>(map->originX) + x;
    if (line != nullptr && col >= 0 && col < map->width) line[col] = fgSweptBitmapValue(map, level);
    lastX = x;
    lastY = y;
    moved = true;
  }
  void run(int32_t x, int32_t y, int32_t count, int32_t level, bool) {
    if (line != nullptr) {
      int64_t from = static_cast<int64_t>(map->originX) + x;
      int64_t to = from + count;
      from = from < 0 ? 0 : from;
      to = to > map->width ? map->width : to;
      if (from < to) std::memset(line + from, fgSweptBitmapValue(map, level), static_cast<size_t>(to - from));
    }
    lastX = x + count;
    lastY = y;
    moved = true;
  }
  void finish() {
    if (moved) fgSweptBitmapMoveTo(map, lastX, lastY);
  }
};

// The sweep over sorted cells: per row the covers add up from the left; each pixel with cells
// gets abs(64 cov - area), and the pixels between two cells of a row get abs(cov) x 64, both
// clamped to 4095. Levels of 0 and runs under a cover of 0 are not written.
template <typename Cells, typename Writer>
void sweepCells(const Cells& cell, uint32_t n, Writer& out) {
  uint32_t i = 0;
  while (i < n) {
    const int32_t row = fgCellKeyY(cell[i].key);
    out.row(row);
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
      const int32_t x = fgCellKeyX(key);
      const bool written = level != 0;
      if (written) out.pixel(x, row, static_cast<int32_t>(level));
      if (i >= n || cov == 0) continue;
      const int32_t nextKey = cell[i].key;
      if (fgCellKeyY(nextKey) != row) continue;
      const int32_t gap = fgCellKeyX(nextKey) - x - 1;
      if (gap <= 0) continue;
      const int64_t inside = (cov < 0 ? -cov : cov) * 64;
      // The write position stands on this cell only when it was written.
      out.run(x + 1, row, gap, static_cast<int32_t>(inside > kGrayFull ? kGrayFull : inside), written);
    }
  }
  out.finish();
}

// The sweep of sorted cells in a contiguous block into the scaler's own bitmap sink: the walk
// of sweepCells with a BitmapWriter, in one loop. Same levels, same bytes, the same pixels
// left alone and the write position left where the sink's operations would leave it.
void sweepIntoBitmap(const fgGrayCell* cell, uint32_t n, fgSweptBitmap* map) {
  const int64_t width = map->width;
  const int32_t maxValue = map->maxValue;
  // (level * max + 2047) / 4095 for levels 0 to 4095, in 32 bits.
  const auto value = [maxValue](int64_t level) {
    return static_cast<uint8_t>((static_cast<uint32_t>(level) * static_cast<uint32_t>(maxValue) + 2047u) / 4095u);
  };
  int32_t lastX = 0, lastY = 0;
  bool moved = false;
  uint32_t i = 0;
  while (i < n) {
    const int32_t rowHalf = cell[i].key >> 16;
    const int32_t row = fgCellKeyY(cell[i].key);
    uint8_t* line = fgSweptBitmapRow(map, row);
    const int64_t origin = map->originX;
    int64_t cov = 0;
    for (;;) {
      const int32_t key = cell[i].key;
      int64_t area = 0;
      do {
        cov += cell[i].cover;
        area += cell[i].area;
        ++i;
      } while (i < n && cell[i].key == key);
      int64_t level = 64 * cov - area;
      level = level < 0 ? -level : level;
      level = level > kGrayFull ? kGrayFull : level;
      const int32_t x = fgCellKeyX(key);
      if (level != 0) {
        const int64_t col = origin + x;
        if (line != nullptr && col >= 0 && col < width) line[col] = value(level);
        lastX = x;
        lastY = row;
        moved = true;
      }
      if (i >= n) break;
      const int32_t next = cell[i].key;
      if ((next >> 16) != rowHalf) break;
      if (cov == 0) continue;
      const int32_t gap = fgCellKeyX(next) - x - 1;
      if (gap <= 0) continue;
      // The pixels strictly between the two cells.
      if (line != nullptr) {
        int64_t from = origin + x + 1;
        int64_t to = from + gap;
        from = from < 0 ? 0 : from;
        to = to > width ? width : to;
        if (from < to) {
          const int64_t inside = (cov < 0 ? -cov : cov) * 64;
          const uint8_t v = value(inside > kGrayFull ? kGrayFull : inside);
          if (to - from <= 8) {
            for (int64_t k = from; k < to; ++k) line[k] = v;
          } else {
            std::memset(line + from, v, static_cast<size_t>(to - from));
          }
        }
      }
      lastX = x + 1 + gap;
      lastY = row;
      moved = true;
    }
  }
  if (moved) fgSweptBitmapMoveTo(map, lastX, lastY);
}

}  // namespace

void fgGrayLtSCelSweep(fgSgCell* base, SweptPixelMap* sink) {
  auto* cells = static_cast<fgGrayLtSCel*>(base);
  f_ar* array = cells->cells;
  const uint32_t n = array->count;
  auto* data = static_cast<fgGrayCell*>(array->funcs->get_array(array));
  if (n >= 2) {
    if (data != nullptr) {
      // Counting by column and row gives the quicksort's key order in linear time.
      if (n < kCountingMinCells || !countingSort(array, data, n)) fgGrayLtSCelQSort(cells);
    } else {
      fgSgCellSort(cells);
    }
  }
  if (data == nullptr) {
    SinkWriter out{sink, sink->funcs};
    sweepCells(ArrayCells{array}, n, out);
    return;
  }
  if (fgSweptBitmap* map = fgSweptBitmapOf(sink)) {
    sweepIntoBitmap(data, n, map);
    return;
  }
  SinkWriter out{sink, sink->funcs};
  sweepCells(BlockCells{data}, n, out);
}
