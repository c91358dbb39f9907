// A ready-made pixel sink over a caller's bitmap of 8-bit pixels: it places column x and row y
// relative to an origin pixel, stores rows bottom-up or top-down, drops writes outside the
// bitmap and scales grey levels to its largest pixel value as (level * max + 2047) / 4095.
#pragma once

#include <cstdint>

#include "fontscaler/SweptPixelMap.h"

struct fgSweptBitmap : SweptPixelMap {
  uint8_t* pixels;
  int32_t width, height, pitch;
  int32_t originX, originY;  // the bitmap pixel of column 0, row 0
  uint8_t bottomUp;          // row 0 of the bitmap holds the lowest row
  uint8_t maxValue;
  int32_t x, y;  // write position in outline pixels
  uint8_t* row;  // the bitmap row of y, none when y lies outside
};

extern const SweptPixelMapFuncs sfSweptBitmap;

// The bitmap sink behind map when map is one (its table is sfSweptBitmap), else none. The scan
// converters write such a sink's rows directly: the same bytes its operations would write,
// without a call per pixel.
inline fgSweptBitmap* fgSweptBitmapOf(SweptPixelMap* map) {
  return map->funcs == &sfSweptBitmap ? static_cast<fgSweptBitmap*>(map) : nullptr;
}

// The bitmap row of row y, none when it lies outside the bitmap.
inline uint8_t* fgSweptBitmapRow(const fgSweptBitmap* map, int32_t y) {
  const int64_t up = static_cast<int64_t>(map->originY) + y;
  if (up < 0 || up >= map->height) return nullptr;
  return map->pixels + (map->bottomUp ? up : map->height - 1 - up) * map->pitch;
}

// A grey level 0 to 4095 (clamped) as a pixel value: (level * max + 2047) / 4095.
inline uint8_t fgSweptBitmapValue(const fgSweptBitmap* map, int32_t level) {
  const int32_t clamped = level < 0 ? 0 : (level > kGrayFull ? kGrayFull : level);
  return static_cast<uint8_t>((clamped * map->maxValue + 2047) / kGrayFull);
}

// Sets the write position to column x, row y, as pointPixel and skipPixels do.
void fgSweptBitmapMoveTo(fgSweptBitmap* map, int32_t x, int32_t y);

void fgSweptBitmap_ct(fgSweptBitmap* map, uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                      int32_t originX, int32_t originY, bool bottomUp, uint8_t maxValue);
