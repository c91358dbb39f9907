// Fuzzes the parts textures' drawing: the bytes give a cell layout, a number and its digit
// count, a block and its place, then a whole TGA sheet read through cTGAImage's memory form;
// the sheet is drawn into a 256 x 128 (plate) and a 64 x 64 (sticker) buffer. Checked: no read
// past the sheet or write past a buffer (ASan), texels outside the block stay as cleared, and a
// tinted texel is opaque.
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_checks.h"
#include "game/carmodel/PartsTextureDraw.h"
#include "game/util/TGAImage.h"

using fuzzcheck::check;

namespace {

constexpr uint32_t kClear = 0x00ABCDEFu;

uint32_t texel(const std::vector<uint8_t>& t, uint32_t width, int64_t x, int64_t y) {
  const uint8_t* p = &t[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4];
  return static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void drawInto(uint32_t width, uint32_t height, const partsdraw::sSheet& sheet, const partsdraw::StorageInfo& layout,
              int32_t value, uint32_t digits, int64_t x, int64_t y, int64_t sx, int64_t sy, int64_t w, int64_t h) {
  std::vector<uint8_t> t(static_cast<size_t>(width) * height * 4);
  // The untinted block alone: everything outside it stays cleared.
  partsdraw::clearTexture(t.data(), width, height, kClear);
  partsdraw::copyToTexture(t.data(), width, height, x, y, sheet, sx, sy, w, h);
  for (uint32_t ty = 0; ty < height; ++ty) {
    for (uint32_t tx = 0; tx < width; ++tx) {
      const bool inside = tx >= x && tx < x + w && ty >= y && ty < y + h;
      if (!inside) check(texel(t, width, tx, ty) == kClear);
    }
  }
  // Tinted drawing: whatever it changes is opaque.
  partsdraw::clearTexture(t.data(), width, height, kClear);
  partsdraw::copyToTexture(t.data(), width, height, x, y, sheet, sx, sy, w, h, 0xFF425F49u, 0xFFEFEFEFu);
  partsdraw::drawRectangle(t.data(), width, height, x, y, sheet, layout, value, 0xFF141414u, 0xFFE5D254u);
  const uint32_t xs[5] = {41, 79, 138, 176, 214};
  partsdraw::drawNumber(t.data(), width, height, xs, y, sheet, layout, value, digits, 0xFF141414u, 0xFFE5D254u);
  for (uint32_t ty = 0; ty < height; ++ty) {
    for (uint32_t tx = 0; tx < width; ++tx) {
      const uint32_t v = texel(t, width, tx, ty);
      check(v == kClear || (v >> 24) == 0xFFu);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcheck::ByteReader r{data, size};
  partsdraw::StorageInfo layout{};
  layout.ulGapX = r.take(1);
  layout.ulGapY = r.take(1);
  layout.ulOriginX = r.take(2);
  layout.ulOriginY = r.take(2);
  layout.ulCellWidth = r.take(1);
  layout.ulCellHeight = r.take(1);
  layout.ulCellsPerLine = r.take(1);
  layout.ulRowMajor = r.take(1) & 1u;
  const auto value = static_cast<int32_t>(r.take(4));
  const uint32_t digits = r.take(1) % 6;
  const int64_t x = static_cast<int16_t>(r.take(2));
  const int64_t y = static_cast<int16_t>(r.take(2));
  const int64_t sx = static_cast<int16_t>(r.take(2));
  const int64_t sy = static_cast<int16_t>(r.take(2));
  const int64_t w = r.take(2) % 512;
  const int64_t h = r.take(2) % 512;
  cTGAImage image;
  if (r.at < size) image.initialize(data + r.at, static_cast<unsigned long>(size - r.at));
  const partsdraw::sSheet sheet = partsdraw::sheetOf(&image);
  if (sheet.pixels != nullptr) {
    check(static_cast<uint64_t>(sheet.width) * sheet.height * sheet.bytesPerPixel <= image.getImageDataBufferBytes());
  }
  drawInto(256, 128, sheet, layout, value, digits, x, y, sx, sy, w, h);
  drawInto(64, 64, sheet, layout, value, digits, x, y, sx, sy, w, h);
  return 0;
}
