// The segment-cell set: the base of both scan converters' cell sets. Render turns an outline
// into cells (one per pixel a piece touches) in a caller's cell array; Sweep sorts them into
// row and column order and writes pixels. Every cell begins with its key, a signed 32-bit
// value holding the pixel row in the high half and the column in the low half, so that keys
// compare by row, then column, once all columns are non-negative (the sorts shift them so).
#pragma once

#include <cstdint>

struct f_ar;
struct tagCgOutline;
struct SweptPixelMap;
struct fgSgCell;

struct sgSegCellsFuncs {
  void (*dt)(fgSgCell* cells);
  // bounds, when given, receives top, left, bottom, right in pixels.
  int32_t (*render)(fgSgCell* cells, tagCgOutline* outline, int16_t* bounds);
  void (*sweep)(fgSgCell* cells, SweptPixelMap* sink);
  void (*sortInPixel)(fgSgCell* cells, f_ar* array, uint32_t first, uint32_t last);
  void (*swap)(fgSgCell* cells, void* a, void* b);
};

struct fgSgCell {
  const sgSegCellsFuncs* funcs;
  f_ar* cells;  // the caller's cell array
  uint32_t cellSize;
};

extern const sgSegCellsFuncs sgSegCells;

inline int32_t fgCellKey(int32_t x, int32_t y) {
  return static_cast<int32_t>(static_cast<uint32_t>(y) << 16 | (static_cast<uint32_t>(x) & 0xFFFFu));
}
inline int16_t fgCellKeyX(int32_t key) { return static_cast<int16_t>(key & 0xFFFF); }
inline int16_t fgCellKeyY(int32_t key) { return static_cast<int16_t>(key >> 16); }

// The most cells one glyph may make: far beyond any glyph, it bounds the work and the memory
// an outline of absurd size can demand. A Render that reaches it fails with -1.
constexpr uint32_t kSgCellLimit = 1u << 22;

void fgSgCell_ct(fgSgCell* cells, f_ar* cellArray);
void fgSgCell_dt(fgSgCell* cells);
int32_t fgSgCellRender(fgSgCell* cells, tagCgOutline* outline, int16_t* bounds);
void fgSgCellSweep(fgSgCell* cells, SweptPixelMap* sink);
void fgSgCellSortInPixel(fgSgCell* cells, f_ar* array, uint32_t first, uint32_t last);
void fgSgCellSwap(fgSgCell* cells, void* a, void* b);

// Sorts the set's whole array by key.
void fgSgCellSort(fgSgCell* cells);
// Sorts cells first to first + n - 1 of array by key; nothing for n < 2.
void fgSgCellSort_int(fgSgCell* cells, f_ar* array, uint32_t first, uint32_t n);

// The address of cell i, directly in a contiguous array or through the array's iterator.
void* fgSgCellAt(f_ar* array, uint32_t index);
