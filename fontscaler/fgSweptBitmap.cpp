// The bitmap pixel sink.
#include "fontscaler/fgSweptBitmap.h"

namespace {

fgSweptBitmap* bm(SweptPixelMap* m) { return static_cast<fgSweptBitmap*>(m); }

// The write position's pixel, none outside the bitmap. The row is found once per
// pointPixel; moving along it only changes the column.
uint8_t* pixelAt(fgSweptBitmap* m) {
  if (m->row == nullptr) return nullptr;
  const int64_t col = static_cast<int64_t>(m->originX) + m->x;
  return col >= 0 && col < m->width ? m->row + col : nullptr;
}

void destroy(SweptPixelMap*) {}

void pointPixel(SweptPixelMap* map, int16_t x, int16_t y) {
  fgSweptBitmap* m = bm(map);
  m->x = x;
  m->y = y;
  const int64_t up = static_cast<int64_t>(m->originY) + y;
  if (up < 0 || up >= m->height) {
    m->row = nullptr;
    return;
  }
  m->row = m->pixels + (m->bottomUp ? up : m->height - 1 - up) * m->pitch;
}

void skipPixels(SweptPixelMap* map, int32_t n) { bm(map)->x += n; }

void setGrayScale(SweptPixelMap* map, int32_t level) {
  fgSweptBitmap* m = bm(map);
  if (uint8_t* p = pixelAt(m)) {
    const int32_t clamped = level < 0 ? 0 : (level > kGrayFull ? kGrayFull : level);
    *p = static_cast<uint8_t>((clamped * m->maxValue + 2047) / kGrayFull);
  }
}

void onPixel(SweptPixelMap* map) {
  fgSweptBitmap* m = bm(map);
  if (uint8_t* p = pixelAt(m)) *p = m->maxValue;
}

bool isOn(SweptPixelMap*) { return true; }

}  // namespace

const SweptPixelMapFuncs sfSweptBitmap = {destroy, pointPixel, skipPixels, setGrayScale, onPixel, isOn};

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
  map->row = nullptr;
}
