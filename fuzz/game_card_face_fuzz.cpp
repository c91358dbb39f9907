// Fuzzes the card face's bitmap font reader. The input is a u16 text length n (little-endian),
// n bytes of Shift-JIS text, then a FON font file. The font is opened from memory, the text
// drawn at a few positions (the canvas edges among them) with a small and a long limit, and
// the face exported as one bit per dot.
// Checked: no crash or access outside the canvas, the glyph buffer or the file.
#include "game/playerdata/PrintImage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t n = data[0] | (static_cast<size_t>(data[1]) << 8);
  if (n > size - 2) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 2), n);
  std::vector<uint8_t> font(data + 2 + n, data + size);
  if (font.empty()) return 0;
  FILE* f = fmemopen(font.data(), font.size(), "rb");
  if (f == nullptr) return 0;
  cPrintImage image;
  cBmpImageGS& canvas = image.canvas();
  if (canvas.OpenFont(f) != 0) return 0;
  const int positions[][2] = {{0, 0}, {540, 390}, {-20, -30}, {300, 100}};
  for (const auto& p : positions) {
    const int w = canvas.DrawString(text.c_str(), p[0], p[1], 1000, false);
    if (w < 0) std::abort();  // a font is open and there is a text
    canvas.DrawString(text.c_str(), p[0], p[1], 7, true);
  }
  uint8_t* out = image.exportImage();
  if (out == nullptr) std::abort();
  delete[] out;
  return 0;
}
