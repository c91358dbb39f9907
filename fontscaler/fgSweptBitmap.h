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

void fgSweptBitmap_ct(fgSweptBitmap* map, uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                      int32_t originX, int32_t originY, bool bottomUp, uint8_t maxValue);
