// The bitmap pixel sink.
#include "fontscaler/fgSweptBitmap.h"

namespace {

// The downcast is valid because fgSweptBitmap_ct installs this file's table, so a map reached
// through it is the base part of a fgSweptBitmap.
fgSweptBitmap* bm(SweptPixelMap* m) { return static_cast<fgSweptBitmap*>(m); }

// The write position's pixel, none outside the bitmap. The row is found once per
// pointPixel; moving along it only changes the column.
uint8_t* pixelAt(fgSweptBitmap* m) {
  if (m->row == nullptr) return nullptr;
  // The sum is made in 64 bits so that a large origin and column cannot overflow. With originX -2,
  // column 5 is bitmap column 3.
  const int64_t col = static_cast<int64_t>(m->originX) + m->x;
  return col >= 0 && col < m->width ? m->row + col : nullptr;
}

// The pixels belong to the caller, so there is nothing to release.
void destroy(SweptPixelMap*) {}

void pointPixel(SweptPixelMap* map, int16_t x, int16_t y) { fgSweptBitmapMoveTo(bm(map), x, y); }

// The column may leave the bitmap and come back, since the bounds are checked at each write.
void skipPixels(SweptPixelMap* map, int32_t n) { bm(map)->x += n; }

void setGrayScale(SweptPixelMap* map, int32_t level) {
  fgSweptBitmap* m = bm(map);
  if (uint8_t* p = pixelAt(m)) *p = fgSweptBitmapValue(m, level);
}

void onPixel(SweptPixelMap* map) {
  fgSweptBitmap* m = bm(map);
  if (uint8_t* p = pixelAt(m)) *p = m->maxValue;
}

bool isOn(SweptPixelMap*) { return true; }

}  // namespace

const SweptPixelMapFuncs sfSweptBitmap = {destroy, pointPixel, skipPixels, setGrayScale, onPixel, isOn};

void fgSweptBitmapMoveTo(fgSweptBitmap* map, int32_t x, int32_t y) {
  map->x = x;
  map->y = y;
  map->row = fgSweptBitmapRow(map, y);
}

void fgSweptBitmap_ct(fgSweptBitmap* map, uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                      int32_t originX, int32_t originY, bool bottomUp, uint8_t maxValue) {
  map->funcs = &sfSweptBitmap;
  map->pixels = pixels;
  map->width = width;
  map->height = height;
  map->pitch = pitch;
  map->originX = originX;
  map->originY = originY;
  map->bottomUp = bottomUp ? 1 : 0;
  map->maxValue = maxValue;
  map->x = 0;
  map->y = 0;
  // Until the first pointPixel there is no row, and writes are dropped.
  map->row = nullptr;
}
