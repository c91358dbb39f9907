// The pixel sink the scan converters write to. A sink begins with a table of six operations;
// the converters address pixels by column and row (y grows upward), never clip and never
// clear, so a sink keeps its writes inside its own bitmap and its owner clears it first.
#pragma once

#include <cstdint>

struct SweptPixelMap;

struct SweptPixelMapFuncs {
  void (*destroy)(SweptPixelMap* map);
  // Sets the write position to column x, row y.
  void (*pointPixel)(SweptPixelMap* map, int16_t x, int16_t y);
  // Advances the write position by n pixels along the row.
  void (*skipPixels)(SweptPixelMap* map, int32_t n);
  // Writes a grey level, 0 to 4095 (fully covered), at the write position.
  void (*setGrayScale)(SweptPixelMap* map, int32_t level);
  // Writes full intensity at the write position.
  void (*onPixel)(SweptPixelMap* map);
  // Whether the monochrome converter's drop-out control may set the pixel at the write
  // position; the system's sinks always answer yes.
  bool (*isOn)(SweptPixelMap* map);
};

struct SweptPixelMap {
  const SweptPixelMapFuncs* funcs;
};

constexpr int32_t kGrayFull = 4095;
