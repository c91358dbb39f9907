// The greyscale cell set: Render over the grey renderer (fgGrayLtRen.cpp), the recording of
// cells, the sorts and the sweep into grey levels.
#include "fontscaler/fgGrayLtSCel.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include <emmintrin.h>

#include "fontscaler/PI.h"
#include "fontscaler/SweptPixelMap.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fgBlues.h"
#include "fontscaler/fgGrayLtRen_local.h"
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

// Room for n cells beside the array's own: the array's block past its count when it has
// enough (those elements hold nothing of the array's), else a block of its own; none when no
// memory can be had.
class Scratch {
public:
  Scratch(f_ar* array, fgGrayCell* c, uint32_t n) {
    if (array->funcs == &s_stat_array) {
      const auto* st = static_cast<const f_stat_ar*>(array);
      if (st->capacity - st->count >= n) cells_ = c + st->count;
    }
    if (cells_ == nullptr) {
      cells_ = static_cast<fgGrayCell*>(PIAlloc(n * static_cast<uint32_t>(sizeof(fgGrayCell))));
      owned_ = cells_ != nullptr;
    }
  }
  ~Scratch() {
    if (owned_) PIFree(cells_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  fgGrayCell* cells() const { return cells_; }

private:
  fgGrayCell* cells_ = nullptr;
  bool owned_ = false;
};

// Widest column and row ranges the counting sort takes; wider glyphs go to the quicksort.
constexpr int32_t kCountingRange = 1024;
// Below this many cells the quicksort, mostly straight insertion, is as quick.
constexpr uint32_t kCountingMinCells = 32;

// Turns counts per bucket into the index of each bucket's first cell.
void countsToPositions(uint32_t* counts, uint32_t buckets) {
  uint32_t next = 0;
  for (uint32_t k = 0; k < buckets; ++k) {
    const uint32_t count = counts[k];
    counts[k] = next;
    next += count;
  }
}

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

  const Scratch room(array, c, n);
  fgGrayCell* scratch = room.cells();
  if (scratch == nullptr) return false;

  uint32_t columnAt[kCountingRange];
  uint32_t rowAt[kCountingRange];
  std::memset(columnAt, 0, sizeof columnAt[0] * static_cast<uint32_t>(columns));
  std::memset(rowAt, 0, sizeof rowAt[0] * static_cast<uint32_t>(rows));
  for (uint32_t i = 0; i < n; ++i) {
    ++columnAt[fgCellKeyX(c[i].key) - minX];
    ++rowAt[fgCellKeyY(c[i].key) - minY];
  }
  // Counts become the index of each bucket's next cell.
  countsToPositions(columnAt, static_cast<uint32_t>(columns));
  countsToPositions(rowAt, static_cast<uint32_t>(rows));
  for (uint32_t i = 0; i < n; ++i) scratch[columnAt[fgCellKeyX(c[i].key) - minX]++] = c[i];
  for (uint32_t i = 0; i < n; ++i) c[rowAt[fgCellKeyY(scratch[i].key) - minY]++] = scratch[i];
  return true;
}

// Rows longer than this are ordered by a sort of their own rather than by insertion.
constexpr uint32_t kInsertionRow = 24;
// From this many cells a row on average, ordering by a column pass costs less than ordering
// each row by insertion.
constexpr uint32_t kColumnPassCells = 4;

// Orders the cells of one row by column (signed). Short rows, nearly all of them, go by
// straight insertion and keep equal columns in the order they came; long ones by a sort that
// needs no memory, in which cells of one pixel may change places (the sweep adds them up).
void orderRow(fgGrayCell* c, uint32_t n) {
  const auto column = [](const fgGrayCell& cell) { return fgCellKeyX(cell.key); };
  if (n > kInsertionRow) {
    std::sort(c, c + n, [&](const fgGrayCell& a, const fgGrayCell& b) { return column(a) < column(b); });
    return;
  }
  for (uint32_t i = 1; i < n; ++i) {
    const fgGrayCell t = c[i];
    const int16_t x = column(t);
    uint32_t j = i;
    for (; j > 0 && column(c[j - 1]) > x; --j) c[j] = c[j - 1];
    c[j] = t;
  }
}

// The placement of placeByColumnsAndRows for boxes of at most kLaneRange columns and rows, in
// kLanes lanes: the cells are cut into kLanes runs, each counted and placed with buckets of
// its own (a bucket's cells of run k follow those of runs before k), and the runs go through
// the loops side by side. The cells end where the single pass puts them; but each step of a
// run waits only on its own run's counts, where the single pass makes every cell wait on the
// previous one of its column or row (and a stroke's edge gives long strings of them). False,
// with no cell moved, when the box is too wide or a cell lies outside it (the tally then says
// its columns are not known).
constexpr uint32_t kLanes = 4;
constexpr uint32_t kLaneRange = 256;

// A bucket's counts (then positions) of every lane, side by side.
using LaneCounts = uint32_t[kLanes];

// Zero counts in the first buckets, a bucket's lanes in one store.
void clearLaneCounts(LaneCounts* at, uint32_t buckets) {
  for (uint32_t b = 0; b < buckets; ++b) std::memset(at[b], 0, sizeof at[b]);
}

// Bucket positions of every lane from their counts: lane k of bucket b starts after every
// cell of the buckets below b and those of lanes below k in b; at[b][k] becomes that position.
void laneCountsToPositions(LaneCounts* at, uint32_t buckets) {
  uint32_t next = 0;
  for (uint32_t b = 0; b < buckets; ++b) {
    for (uint32_t k = 0; k < kLanes; ++k) {
      const uint32_t count = at[b][k];
      at[b][k] = next;
      next += count;
    }
  }
}

// Counts the n cells of from by bucket (of(cell) below kLaneRange), lane by lane: run k holds
// cells k * q to k * q + q - 1 for q = n / kLanes, the last run the rest.
template <typename Bucket>
[[gnu::always_inline]] inline void countInLanes(const fgGrayCell* from, uint32_t n, LaneCounts* at, Bucket of) {
  const uint32_t q = n / kLanes;
  const fgGrayCell* const r1 = from + q;
  const fgGrayCell* const r2 = from + 2 * q;
  const fgGrayCell* const r3 = from + 3 * q;
  for (uint32_t i = 0; i < q; ++i) {
    ++at[of(from[i])][0];
    ++at[of(r1[i])][1];
    ++at[of(r2[i])][2];
    ++at[of(r3[i])][3];
  }
  for (uint32_t i = 3 * q + q; i < n; ++i) ++at[of(from[i])][3];
}

// Places the n cells of from into to by bucket (of(cell) below kLaneRange), lane by lane,
// keeping each lane's order, with the runs of countInLanes.
template <typename Bucket>
[[gnu::always_inline]] inline void scatterInLanes(const fgGrayCell* from, fgGrayCell* to, uint32_t n,
                                                  LaneCounts* at, Bucket of) {
  const uint32_t q = n / kLanes;
  const fgGrayCell* const r1 = from + q;
  const fgGrayCell* const r2 = from + 2 * q;
  const fgGrayCell* const r3 = from + 3 * q;
  for (uint32_t i = 0; i < q; ++i) {
    const fgGrayCell a = from[i], b = r1[i], c = r2[i], d = r3[i];
    to[at[of(a)][0]++] = a;
    to[at[of(b)][1]++] = b;
    to[at[of(c)][2]++] = c;
    to[at[of(d)][3]++] = d;
  }
  for (uint32_t i = 3 * q + q; i < n; ++i) to[at[of(from[i])][3]++] = from[i];
}

bool placeByColumnsAndRowsInLanes(fgGrayCell* c, uint32_t n, fgGrayRowTally* tally, fgGrayCell* scratch) {
  const int64_t columns64 = static_cast<int64_t>(tally->lastColumn) - tally->firstColumn + 1;
  const uint32_t rows = tally->rows;
  if (!tally->columnsKnown || columns64 <= 0 || columns64 > kLaneRange || rows > kLaneRange) return false;
  const auto columns = static_cast<uint32_t>(columns64);
  const int32_t firstRow = tally->firstRow;
  const int32_t firstColumn = tally->firstColumn;
  LaneCounts columnAt[kLaneRange];
  LaneCounts rowAt[kLaneRange];
  clearLaneCounts(columnAt, columns);
  clearLaneCounts(rowAt, rows);
  const auto columnOf = [firstColumn](const fgGrayCell& cell) {
    return static_cast<uint32_t>(fgCellKeyX(cell.key) - firstColumn);
  };
  const auto rowOf = [firstRow](const fgGrayCell& cell) { return static_cast<uint32_t>((cell.key >> 16) - firstRow); };
  if (!tally->fresh) {
    // Every cell is checked before any moves: a tally that does not describe the cells leaves
    // the array as it was. (The cells Render recorded lie in its box.)
    for (uint32_t i = 0; i < n; ++i) {
      if (columnOf(c[i]) >= columns || rowOf(c[i]) >= rows) [[unlikely]] {
        tally->columnsKnown = false;
        return false;
      }
    }
  }
  countInLanes(c, n, columnAt, columnOf);
  laneCountsToPositions(columnAt, columns);
  scatterInLanes(c, scratch, n, columnAt, columnOf);
  // The row pass's lanes are those of the cells in column order.
  countInLanes(scratch, n, rowAt, rowOf);
  laneCountsToPositions(rowAt, rows);
  scatterInLanes(scratch, c, n, rowAt, rowOf);
  // The rows' ends, as the single pass leaves its counts: the last lane's end of each row.
  for (uint32_t r = 0; r < rows; ++r) tally->counts[r] = rowAt[r][kLanes - 1];
  tally->rows = 0;  // spent: the counts are positions now
  return true;
}

// The same placement as two stable counting passes when every cell's column is known to lie in
// the tally's column range: by column into the scratch, then by row back into place. No row
// needs ordering afterwards, which saves the insertion sorts of long rows (a stroke walked
// right to left comes in descending columns) and the copy back. The pass that checks the cells
// counts them by row and by column. False, with no cell moved, when the range is too wide or a
// cell lies outside the tally's rows or columns.
bool placeByColumnsAndRows(fgGrayCell* c, uint32_t n, fgGrayRowTally* tally, fgGrayCell* scratch) {
  if (placeByColumnsAndRowsInLanes(c, n, tally, scratch)) return true;
  // The lanes met a cell outside the box: so would this pass.
  if (!tally->columnsKnown) return false;
  const int64_t columns64 = static_cast<int64_t>(tally->lastColumn) - tally->firstColumn + 1;
  if (!tally->columnsKnown || columns64 <= 0 || columns64 > kCountingRange) return false;
  const auto columns = static_cast<uint32_t>(columns64);
  const uint32_t rows = tally->rows;
  const int32_t firstRow = tally->firstRow;
  const int32_t firstColumn = tally->firstColumn;
  uint32_t columnAt[kCountingRange];
  std::memset(columnAt, 0, sizeof columnAt[0] * columns);
  uint32_t* at = tally->counts;
  std::memset(at, 0, sizeof at[0] * rows);
  if (tally->fresh) {
    // The cells Render recorded lie in its box.
    for (uint32_t i = 0; i < n; ++i) {
      const int32_t key = c[i].key;
      ++columnAt[static_cast<uint32_t>(fgCellKeyX(key) - firstColumn)];
      ++at[static_cast<uint32_t>((key >> 16) - firstRow)];
    }
  } else {
    // Every cell is checked before any moves: a tally that does not describe the cells
    // leaves the array as it was.
    for (uint32_t i = 0; i < n; ++i) {
      const int32_t key = c[i].key;
      const auto col = static_cast<uint32_t>(fgCellKeyX(key) - firstColumn);
      const auto row = static_cast<uint32_t>((key >> 16) - firstRow);
      if (col >= columns || row >= rows) [[unlikely]] {
        tally->columnsKnown = false;
        return false;
      }
      ++columnAt[col];
      ++at[row];
    }
  }
  countsToPositions(columnAt, columns);
  countsToPositions(at, rows);
  for (uint32_t i = 0; i < n; ++i) scratch[columnAt[fgCellKeyX(c[i].key) - firstColumn]++] = c[i];
  for (uint32_t i = 0; i < n; ++i) c[at[(scratch[i].key >> 16) - firstRow]++] = scratch[i];
  tally->rows = 0;  // spent: the counts are positions now
  return true;
}

// A block of the stack as a pointer held in a register of its own (the empty asm hides where
// it points): the pixel placement's counts are then loaded and stored through it rather than
// at offsets from the stack pointer. Measured: with the counts at offsets from the stack
// pointer, builds that differed only in their layout ran the placement up to a fifth slower;
// through the register they do not.
template <typename T>
T* apart(T* p) {
  asm("" : "+r"(p));
  return p;
}

// The placement of placeByColumnsAndRows for a small box (at most kPixelRange pixels, no more
// than kPixelsPerCell of them a cell, and at most kPixelCells cells: the usual glyph up to some
// 70 pixels): one counting pass by pixel, row by row and column by column within the box, into
// the scratch, and the cells copied back. The cells end where the two passes put them, cells
// of one pixel in the order they came; the counts' positions run over every pixel of the box,
// eight at a time, which costs less than a second pass over the cells while the box is small.
// False, with no cell moved, when the box is too large or too sparse or a cell lies outside it
// (the tally then says its columns are not known).
constexpr uint32_t kPixelRange = 4096;
constexpr int64_t kPixelsPerCell = 16;
constexpr uint32_t kPixelCells = 4096;

bool placeByPixels(fgGrayCell* c, uint32_t n, fgGrayRowTally* tally, fgGrayCell* scratch) {
  const int64_t columns64 = static_cast<int64_t>(tally->lastColumn) - tally->firstColumn + 1;
  const uint32_t rows = tally->rows;
  if (!tally->columnsKnown || columns64 <= 0 || columns64 * rows > kPixelRange || columns64 * rows > kPixelsPerCell * n ||
      n > kPixelCells) {
    return false;
  }
  const auto columns = static_cast<uint32_t>(columns64);
  const int32_t firstRow = tally->firstRow;
  const int32_t firstColumn = tally->firstColumn;
  if (!tally->fresh) {
    // Every cell is checked before any moves: a tally that does not describe the cells leaves
    // the array as it was. (The cells Render recorded lie in its box.)
    for (uint32_t i = 0; i < n; ++i) {
      if (static_cast<uint32_t>(fgCellKeyX(c[i].key) - firstColumn) >= columns ||
          static_cast<uint32_t>((c[i].key >> 16) - firstRow) >= rows) [[unlikely]] {
        tally->columnsKnown = false;
        return false;
      }
    }
  }
  // Counts by pixel, padded to whole groups of eight.
  alignas(16) uint16_t room[kPixelRange + 8];
  uint16_t* const at = apart(room);
  const uint32_t pixels = columns * rows;
  const uint32_t groups = (pixels + 7) / 8;
  std::memset(at, 0, sizeof at[0] * 8 * groups);
  const int32_t origin = firstRow * static_cast<int32_t>(columns) + firstColumn;
  // A cell's pixel in the box, worked out in both passes rather than kept between them: the
  // passes' stores (a count each, and the placed cell) are what they wait on.
  const auto pixelAt = [columns, origin](int32_t key) {
    return static_cast<uint16_t>((key >> 16) * static_cast<int32_t>(columns) + fgCellKeyX(key) - origin);
  };
  for (uint32_t i = 0; i < n; ++i) ++at[pixelAt(c[i].key)];
  // Counts become positions (the sums of the counts before), eight at a time: the sums within a
  // group by three shifted adds, plus the total of the groups before. No sum reaches 65,536.
  __m128i before = _mm_setzero_si128();
  for (uint32_t g = 0; g < groups; ++g) {
    __m128i* const group = reinterpret_cast<__m128i*>(at + 8 * g);
    const __m128i counts = _mm_load_si128(group);
    __m128i sums = _mm_add_epi16(counts, _mm_slli_si128(counts, 2));
    sums = _mm_add_epi16(sums, _mm_slli_si128(sums, 4));
    sums = _mm_add_epi16(sums, _mm_slli_si128(sums, 8));
    _mm_store_si128(group, _mm_add_epi16(before, _mm_sub_epi16(sums, counts)));
    const __m128i last = _mm_shufflehi_epi16(sums, 0xFF);  // the group's total in lanes 4 to 7
    before = _mm_add_epi16(before, _mm_unpackhi_epi64(last, last));
  }
  // Each row ends where the next begins, the last one after every cell: the tally's counts as
  // the other passes leave them.
  for (uint32_t r = 0; r + 1 < rows; ++r) tally->counts[r] = at[(r + 1) * columns];
  tally->counts[rows - 1] = n;
  for (uint32_t i = 0; i < n; ++i) scratch[at[pixelAt(c[i].key)]++] = c[i];
  std::memcpy(c, scratch, static_cast<size_t>(n) * sizeof(fgGrayCell));
  tally->rows = 0;  // spent: the counts are positions now
  return true;
}

// Sorts the n cells by row, then column, within the rows of the tally's box: each cell goes to
// its row's place in a scratch block, each row is ordered by column, and the rows come back in
// order. The keys end in the order of the other sorts. False, with no cell moved, when a cell
// lies outside the box's rows or no scratch can be had.
bool placeByRows(f_ar* array, fgGrayCell* c, uint32_t n, fgGrayRowTally* tally) {
  uint32_t* at = tally->counts;
  const uint32_t rows = tally->rows;
  const Scratch room(array, c, n);
  fgGrayCell* scratch = room.cells();
  if (scratch == nullptr) return false;
  const bool columnsKnown = tally->columnsKnown;
  if (placeByPixels(c, n, tally, scratch)) return true;
  if (columnsKnown && !tally->columnsKnown) return false;
  if (n >= kColumnPassCells * rows && placeByColumnsAndRows(c, n, tally, scratch)) return true;
  // The column pass met a cell outside the box.
  if (columnsKnown && !tally->columnsKnown) return false;
  const int32_t first = tally->firstRow;
  // With the columns known, a cell outside them is not believed either: the sweep would write
  // it unclipped.
  const auto columns = columnsKnown ? static_cast<uint32_t>(tally->lastColumn - tally->firstColumn) + 1 : 0;
  std::memset(at, 0, sizeof at[0] * rows);
  for (uint32_t i = 0; i < n; ++i) {
    const auto r = static_cast<uint32_t>((c[i].key >> 16) - first);
    const auto col = static_cast<uint32_t>(fgCellKeyX(c[i].key) - tally->firstColumn);
    if (r >= rows || (columnsKnown && col >= columns)) {
      // A cell the tally does not know: it describes other cells. The array is still intact.
      tally->columnsKnown = false;
      return false;
    }
    ++at[r];
  }
  // Counts become the index of each row's next cell.
  countsToPositions(at, rows);
  for (uint32_t i = 0; i < n; ++i) scratch[at[(c[i].key >> 16) - first]++] = c[i];
  // Each row now ends where the next begins.
  uint32_t begin = 0;
  for (uint32_t r = 0; r < rows; ++r) {
    const uint32_t end = at[r];
    if (end - begin > 1) orderRow(scratch + begin, end - begin);
    begin = end;
  }
  std::memcpy(c, scratch, static_cast<size_t>(n) * sizeof(fgGrayCell));
  tally->rows = 0;  // spent: the counts are positions now
  return true;
}

}  // namespace

const sgSegCellsFuncs sgGrayLtSegCells = {fgSgCell_dt, fgGrayLtSCelRender, fgGrayLtSCelSweep, fgSgCellSortInPixel,
                                          fgGrayLtSCelSwap};

void fgGrayLtSCel_ct(fgGrayLtSCel* cells, f_ar* cellArray, const fgiBlue* italic, const fgBBlue* bold) {
  fgSgCell_ct(cells, cellArray);
  cells->italic = italic;
  cells->bold = bold;
  cells->tally = nullptr;
  cells->cellSize = sizeof(fgGrayCell);
  cells->funcs = &sgGrayLtSegCells;
}

fgGrayCell* fgGrayLtSCelRecordSegmentCell(fgGrayLtSCel* cells, const fgGrayCell* cell) {
  f_ar* array = cells->cells;
  if (array->count >= kSgCellLimit) {
    if (array->error == 0) array->error = kFsRefused;
    return nullptr;
  }
  // Appending to a static or dynamic array with room without the call through the table for
  // every cell.
  auto* slot = static_cast<fgGrayCell*>(f_ar_append_slot(array));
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
  // The renderer is this call's own: its row part is read by nobody.
  if (bounds == nullptr) return fgGrayLtRenRenderOwn(&ren, outline, cells, cells->italic, cells->bold);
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

// Pixel values of every grey level, (level * max + 2047) / 4095, for the depths the system's
// callers use: 8-bit and 4-bit grey.
template <uint32_t Max>
constexpr std::array<uint8_t, kGrayFull + 1> levelValues() {
  std::array<uint8_t, kGrayFull + 1> v{};
  for (uint32_t level = 0; level <= kGrayFull; ++level) v[level] = static_cast<uint8_t>((level * Max + 2047) / kGrayFull);
  return v;
}
constexpr std::array<uint8_t, kGrayFull + 1> kValues255 = levelValues<255>();
constexpr std::array<uint8_t, kGrayFull + 1> kValues15 = levelValues<15>();

// Levels as pixel values: from a table, or worked out for other depths.
struct Values {
  const uint8_t* table;
  uint32_t max;
  uint8_t operator()(int64_t level) const {
    if (table != nullptr) return table[level];
    return static_cast<uint8_t>((static_cast<uint32_t>(level) * max + 2047u) / 4095u);
  }
};

// Sets 1 to 16 bytes to v with two stores that may overlap, never past the last: the short
// runs between a glyph's cells, without a call.
inline void fillShort(uint8_t* p, uint32_t n, uint8_t v) {
  const uint64_t all = 0x0101010101010101ull * v;
  if (n >= 8) {
    std::memcpy(p, &all, 8);
    std::memcpy(p + n - 8, &all, 8);
  } else if (n >= 4) {
    std::memcpy(p, &all, 4);
    std::memcpy(p + n - 4, &all, 4);
  } else if (n >= 2) {
    std::memcpy(p, &all, 2);
    std::memcpy(p + n - 2, &all, 2);
  } else {
    *p = v;
  }
}

// Sets n > 16 bytes to v by 16-byte stores, the last one ending at the last byte (it may
// overlap the one before): the longer runs inside a glyph, without a call.
inline void fillLong(uint8_t* p, uint32_t n, uint8_t v) {
  const __m128i all = _mm_set1_epi8(static_cast<char>(v));
  uint8_t* const lastStore = p + n - 16;
  for (; p < lastStore; p += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), all);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(lastStore), all);
}

// The sweep of sorted cells in a contiguous block into the scaler's own bitmap sink: the walk
// of sweepCells, writing the rows directly. Same levels, same bytes, the same pixels left
// alone and the write position left where the sink's operations would leave it. Inside: every
// cell's row and column lie in the bitmap, so no write needs clipping.
// ByRow: the placement left where each row's cells end (ends[r] for row firstRow + r, the last
// one n), so that no cell's row needs comparing.
template <bool Inside, bool ByRow, typename Value = Values>
void sweepIntoBitmap(const fgGrayCell* cell, uint32_t n, fgSweptBitmap* map, Value value,
                     const uint32_t* ends = nullptr, int32_t firstRow = 0) {
  static_assert(Inside || !ByRow, "rows placed by row lie inside the bitmap");
  const int64_t width = map->width;
  const int64_t origin = map->originX;
  // Rows by row: the first one's bitmap row, and how far each next one lies from it.
  uint8_t* const firstLine = ByRow ? fgSweptBitmapRow(map, firstRow) : nullptr;
  const int64_t rowStep = map->bottomUp != 0 ? map->pitch : -static_cast<int64_t>(map->pitch);
  // The write position; no row is this low when nothing was written.
  constexpr int32_t kNotMoved = INT32_MIN;
  int32_t lastX = 0, lastY = kNotMoved;
  uint32_t i = 0;
  uint32_t r = 0;
  while (i < n) {
    int32_t row;
    uint32_t end = n;
    if constexpr (ByRow) {
      while (ends[r] == i) ++r;  // rows without cells
      end = ends[r];
      row = firstRow + static_cast<int32_t>(r);
      ++r;
    } else {
      row = cell[i].key >> 16;
    }
    uint8_t* line;
    if constexpr (ByRow) {
      line = firstLine + static_cast<int64_t>(r - 1) * rowStep;
    } else {
      line = fgSweptBitmapRow(map, row);
    }
    // The bitmap pixel of column 0: columns index it directly.
    uint8_t* const base = line != nullptr ? line + origin : nullptr;
    int64_t cov = 0;
    for (;;) {
      const int32_t key = cell[i].key;
      int64_t area = cell[i].area;
      cov += cell[i].cover;
      ++i;
      while (i < end && cell[i].key == key) {
        cov += cell[i].cover;
        area += cell[i].area;
        ++i;
      }
      int64_t level = 64 * cov - area;
      level = level < 0 ? -level : level;
      level = level > kGrayFull ? kGrayFull : level;
      const int32_t x = fgCellKeyX(key);
      if (level != 0) {
        if constexpr (Inside) {
          base[x] = value(level);
        } else {
          const int64_t col = origin + x;
          if (line != nullptr && col >= 0 && col < width) line[col] = value(level);
        }
        lastX = x;
        lastY = row;
      }
      if (i >= end) break;
      const int32_t next = cell[i].key;
      if constexpr (!ByRow) {
        if ((next >> 16) != row) break;
      }
      if (cov == 0) continue;
      const int32_t gap = fgCellKeyX(next) - x - 1;
      if (gap <= 0) continue;
      // The pixels strictly between the two cells.
      const int64_t inside = (cov < 0 ? -cov : cov) * 64;
      const uint8_t v = value(inside > kGrayFull ? kGrayFull : inside);
      int64_t from = x + 1;
      int64_t to = from + gap;
      uint8_t* into = base;
      if constexpr (!Inside) {
        from += origin;
        to += origin;
        from = from < 0 ? 0 : from;
        to = to > width ? width : to;
        into = line;
      }
      // Inside, the gap lies in a row of the bitmap.
      if (Inside || (into != nullptr && from < to)) {
        if (to - from <= 16) {
          fillShort(into + from, static_cast<uint32_t>(to - from), v);
        } else {
          std::memset(into + from, v, static_cast<size_t>(to - from));
        }
      }
      lastX = x + 1 + gap;
      lastY = row;
    }
  }
  if (lastY != kNotMoved) fgSweptBitmapMoveTo(map, lastX, lastY);
}

// The sweep of the usual glyph: its cells placed by row (ends[r] ends row firstRow + r, the last
// n), every cell inside the bitmap, 8-bit or 4-bit levels from a table. The walk of
// sweepIntoBitmap, written for it alone: the same bytes and the same write position. Every cell
// of a row but its last has a successor in the row, read without a check: the cells of a
// pixel are added up while the successor is of the same pixel, and the run up to it is filled
// once it is not; the row's last cell has no run after it.
void sweepPlacedInside(const fgGrayCell* cell, uint32_t n, const uint32_t* ends, int32_t firstRow, fgSweptBitmap* map,
                       const uint8_t* table) {
  const ptrdiff_t rowStep = map->bottomUp != 0 ? map->pitch : -static_cast<ptrdiff_t>(map->pitch);
  uint8_t* base = fgSweptBitmapRow(map, firstRow) + map->originX;  // column 0 of the row
  const fgGrayCell* p = cell;
  const fgGrayCell* const last = cell + n;
  // The last pixel written: its column, and its row's index; -1 when nothing was written.
  int32_t lastX = 0;
  int32_t lastRow = -1;
  const auto levelOf = [](int64_t cov, int64_t area) {
    int64_t level = 64 * cov - area;
    level = level < 0 ? -level : level;
    return level > kGrayFull ? kGrayFull : level;
  };
  for (int32_t r = 0; p != last; ++r, base += rowStep) {
    const fgGrayCell* const end = cell + ends[r];
    if (p == end) continue;
    const fgGrayCell* const rowLast = end - 1;
    int64_t cov = 0;
    int64_t area = 0;
    for (; p != rowLast; ++p) {
      const int32_t key = p->key;
      const int32_t next = p[1].key;
      cov += p->cover;
      area += p->area;
      if (next == key) [[unlikely]] continue;
      const int64_t level = levelOf(cov, area);
      area = 0;
      const int32_t x = fgCellKeyX(key);
      if (level != 0) {
        base[x] = table[level];
        lastX = x;
        lastRow = r;
      }
      const int32_t gap = fgCellKeyX(next) - x - 1;
      if (cov != 0 && gap > 0) {
        // The pixels strictly between the two cells.
        const int64_t inside = (cov < 0 ? -cov : cov) * 64;
        const uint8_t v = table[inside > kGrayFull ? kGrayFull : inside];
        if (gap <= 16) {
          fillShort(base + x + 1, static_cast<uint32_t>(gap), v);
        } else {
          fillLong(base + x + 1, static_cast<uint32_t>(gap), v);
        }
        lastX = x + 1 + gap;
        lastRow = r;
      }
    }
    // The row's last cell.
    cov += p->cover;
    area += p->area;
    const int64_t level = levelOf(cov, area);
    if (level != 0) {
      const int32_t x = fgCellKeyX(p->key);
      base[x] = table[level];
      lastX = x;
      lastRow = r;
    }
    ++p;
  }
  if (lastRow >= 0) fgSweptBitmapMoveTo(map, lastX, firstRow + lastRow);
}

// Whether every one of the n cells lies inside the bitmap: Render tallied them all, within
// rows and columns that the bitmap holds.
bool tallyInside(const fgGrayRowTally* tally, uint32_t n, const fgSweptBitmap* map) {
  if (tally == nullptr || tally->rows == 0 || tally->cells != n || !tally->columnsKnown) return false;
  const int64_t lastRow = static_cast<int64_t>(tally->firstRow) + tally->rows - 1;
  if (fgSweptBitmapRow(map, tally->firstRow) == nullptr || fgSweptBitmapRow(map, static_cast<int32_t>(lastRow)) == nullptr) {
    return false;
  }
  const int64_t left = static_cast<int64_t>(map->originX) + tally->firstColumn;
  const int64_t right = static_cast<int64_t>(map->originX) + tally->lastColumn;
  return left >= 0 && right < map->width;
}

Values valuesOf(const fgSweptBitmap* map) {
  if (map->maxValue == 255) return {kValues255.data(), 255};
  if (map->maxValue == 15) return {kValues15.data(), 15};
  return {nullptr, map->maxValue};
}

}  // namespace

void fgGrayLtSCelSweep(fgSgCell* base, SweptPixelMap* sink) {
  auto* cells = static_cast<fgGrayLtSCel*>(base);
  f_ar* array = cells->cells;
  const uint32_t n = array->count;
  auto* data = static_cast<fgGrayCell*>(array->funcs->get_array(array));
  fgGrayRowTally* tally = cells->tally;
  fgSweptBitmap* map = fgSweptBitmapOf(sink);
  // Read before the placement spends the tally.
  bool inside = data != nullptr && map != nullptr && tallyInside(tally, n, map);
  // A lone cell is not placed, which would check it against the box.
  if (inside && n == 1) {
    const auto col = static_cast<uint32_t>(fgCellKeyX(data[0].key) - tally->firstColumn);
    const auto row = static_cast<uint32_t>((data[0].key >> 16) - tally->firstRow);
    inside = col <= static_cast<uint32_t>(tally->lastColumn - tally->firstColumn) && row < tally->rows;
  }
  bool placed = false;
  if (n >= 2) {
    if (data != nullptr) {
      // The rows Render counted place the cells without a sort of the whole array; else
      // counting by column and row gives the quicksort's key order in linear time.
      placed = tally != nullptr && tally->rows != 0 && tally->cells == n && placeByRows(array, data, n, tally);
      if (!placed && (n < kCountingMinCells || !countingSort(array, data, n))) fgGrayLtSCelQSort(cells);
      // A placement that met a cell outside the tally's columns has said so.
      if (inside) inside = tally->columnsKnown;
    } else {
      fgSgCellSort(cells);
    }
  }
  if (data == nullptr) {
    SinkWriter out{sink, sink->funcs};
    sweepCells(ArrayCells{array}, n, out);
    return;
  }
  if (map != nullptr) {
    if (inside && placed) {
      // The placement turned the tally's counts into the rows' ends.
      const Values values = valuesOf(map);
      if (values.table != nullptr) {
        sweepPlacedInside(data, n, tally->counts, tally->firstRow, map, values.table);
      } else {
        sweepIntoBitmap<true, true>(data, n, map, values, tally->counts, tally->firstRow);
      }
    } else if (inside) {
      sweepIntoBitmap<true, false>(data, n, map, valuesOf(map));
    } else {
      sweepIntoBitmap<false, false>(data, n, map, valuesOf(map));
    }
    return;
  }
  SinkWriter out{sink, sink->funcs};
  sweepCells(BlockCells{data}, n, out);
}
