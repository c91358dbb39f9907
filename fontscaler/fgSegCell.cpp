// The segment-cell set base and the key-range sort: each level partitions a part of the
// array around the middle of its key range, so no more than 32 parts are ever pending.
#include "fontscaler/fgSegCell.h"

#include <cstring>

#include "fontscaler/PI.h"
#include "fontscaler/f_ar.h"

namespace {

// Gives the scan converters access to cells by index and sorts them by key in place. The sort
// shifts negative columns up, splits the cells repeatedly at the middle of their key range, hands
// runs with one key to the set's sortInPixel, and shifts the columns back. Cells move only through
// the set's swap function, so derived sets can carry more data behind the key.
constexpr int32_t kPendingParts = 50;

struct Part {
  uint32_t lo, hi;
  int64_t klo, khi;
};

int32_t keyOf(f_ar* array, uint32_t i) {
  int32_t key;
  std::memcpy(&key, fgSgCellAt(array, i), 4);
  return key;
}

// Changes only the low half, modulo 65536, so the row is untouched and adding -bias later restores
// the key exactly: column -3 with bias 3 becomes 0, and 0 with -3 becomes -3 again.
void setColumnBias(f_ar* array, uint32_t first, uint32_t n, int32_t bias) {
  for (uint32_t i = first; i < first + n; ++i) {
    auto* cell = static_cast<uint8_t*>(fgSgCellAt(array, i));
    int32_t key;
    std::memcpy(&key, cell, 4);
    const auto column = static_cast<uint16_t>((static_cast<uint32_t>(key) & 0xFFFFu) + static_cast<uint32_t>(bias));
    key = static_cast<int32_t>((static_cast<uint32_t>(key) & 0xFFFF0000u) | column);
    std::memcpy(cell, &key, 4);
  }
}

}  // namespace

const sgSegCellsFuncs sgSegCells = {fgSgCell_dt, fgSgCellRender, fgSgCellSweep, fgSgCellSortInPixel, fgSgCellSwap};

void* fgSgCellAt(f_ar* array, uint32_t index) {
  if (auto* data = static_cast<uint8_t*>(array->funcs->get_array(array))) {
    return data + static_cast<size_t>(index) * array->elemSize;
  }
  f_ar_it it;
  array->funcs->begin(array, &it);
  array->funcs->seek(array, &it, static_cast<int32_t>(index));
  return array->funcs->at_2(array, &it);
}

void fgSgCell_ct(fgSgCell* cells, f_ar* cellArray) {
  cells->funcs = &sgSegCells;
  cells->cells = cellArray;
  cells->cellSize = 4;
}

void fgSgCell_dt(fgSgCell*) {}

int32_t fgSgCellRender(fgSgCell*, tagCgOutline*, int16_t*) { return kFsRefused; }

void fgSgCellSweep(fgSgCell*, SweptPixelMap*) {}

void fgSgCellSortInPixel(fgSgCell*, f_ar*, uint32_t, uint32_t) {}

// Exchanges the 4-byte key alone; a set with larger cells needs its own swap, or values would part
// from their keys.
void fgSgCellSwap(fgSgCell*, void* a, void* b) {
  uint8_t t[4];
  std::memcpy(t, a, 4);
  std::memcpy(a, b, 4);
  std::memcpy(b, t, 4);
}

void fgSgCellSort(fgSgCell* cells) { fgSgCellSort_int(cells, cells->cells, 0, cells->cells->count); }

void fgSgCellSort_int(fgSgCell* cells, f_ar* array, uint32_t first, uint32_t n) {
  if (n < 2) return;
  // The low half compares as unsigned, so column -1 (0xFFFF) would sort after column 5 of its row.
  // A bias of 1 turns them into 0 and 6. Even -32768 to 32767 fits, as 0 to 65535.
  int32_t bias = 0;
  for (uint32_t i = first; i < first + n; ++i) {
    const int16_t x = fgCellKeyX(keyOf(array, i));
    if (x < 0 && -x > bias) bias = -x;
  }
  if (bias != 0) setColumnBias(array, first, n, bias);

  int32_t lowest = keyOf(array, first);
  int32_t highest = lowest;
  for (uint32_t i = first + 1; i < first + n; ++i) {
    const int32_t k = keyOf(array, i);
    if (k < lowest) lowest = k;
    if (k > highest) highest = k;
  }
  Part stack[kPendingParts];
  int32_t pending = 0;
  // The range is widened to whole rows and held in 64 bits, so that klo + khi + 1 cannot overflow.
  Part cur = {first, first + n - 1, static_cast<int64_t>(lowest) & ~int64_t{0xFFFF},
              static_cast<int64_t>(highest) | 0xFFFF};
  for (;;) {
    const int64_t mid = (cur.klo + cur.khi + 1) >> 1;
    // Cells lo to i-1 end below mid, cells i to hi at or above it.
    int64_t i = cur.lo;
    // Signed, because j drops to -1 when the part starts at cell 0 and no key is below mid.
    int64_t j = cur.hi;
    for (;;) {
      while (i <= cur.hi && keyOf(array, static_cast<uint32_t>(i)) < mid) ++i;
      while (j >= cur.lo && keyOf(array, static_cast<uint32_t>(j)) >= mid) --j;
      if (i > j) break;
      cells->funcs->swap(cells, fgSgCellAt(array, static_cast<uint32_t>(i)), fgSgCellAt(array, static_cast<uint32_t>(j)));
      ++i;
      --j;
    }
    bool haveNext = false;
    Part next{};
    if (cur.hi >= i + 1) {
      const Part upper = {static_cast<uint32_t>(i), cur.hi, mid, cur.khi};
      // The upper half then holds a single key: for keys 4 to 5, mid is 5, so the 5s go to
      // sortInPixel here and the 4s below.
      if (mid == cur.khi) {
        cells->funcs->sortInPixel(cells, array, upper.lo, upper.hi);
      } else if (pending < kPendingParts) {
        stack[pending++] = upper;
      }
    }
    if (i - 1 >= static_cast<int64_t>(cur.lo) + 1) {
      const Part lower = {cur.lo, static_cast<uint32_t>(i - 1), cur.klo, mid - 1};
      if (mid - 1 == cur.klo) {
        cells->funcs->sortInPixel(cells, array, lower.lo, lower.hi);
      } else {
        // The lower half is split next while the upper one waits; parts of fewer than two cells
        // are dropped as already sorted.
        next = lower;
        haveNext = true;
      }
    }
    if (!haveNext) {
      if (pending == 0) break;
      next = stack[--pending];
    }
    cur = next;
  }
  // Undone only after the last part, so sortInPixel sees shifted columns.
  if (bias != 0) setColumnBias(array, first, n, -bias);
}
