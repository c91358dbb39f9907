// Fuzz target: an outline font image (TrueType, FiT or FiT1K) through
// dastel::fit::Font::loadFromMemory, then a few glyphs (the first glyph indices and those of a
// few codes) rasterised at a small size in monochrome and in grey, plain, bold and italic.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Platform.h"
#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"

namespace {

constexpr size_t kMaxInput = 1 << 18;
constexpr unsigned short kFirstGlyphs = 8;
constexpr unsigned short kCodes[] = {'A', 'g', ' ', 0x3042, 0x6F22};

void quiet(zuvo::ErrorLevel, const char*) {}

}  // namespace

// A refused image is reported; the reports of a fuzzing run are not wanted.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zuvo::Platform::setDiagnosisHandler(quiet);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::vector<uint8_t> image(data, data + size);
  dastel::fit::Font font;
  if (!font.loadFromMemory(image.data(), image.size(), false)) return 0;
  std::vector<unsigned short> glyphs;
  for (unsigned short g = 0; g < kFirstGlyphs; ++g) glyphs.push_back(g);
  for (unsigned short code : kCodes) glyphs.push_back(font.getGlyphIndexByUNICODE(code));
  if (!font.open()) __builtin_trap();
  const uint32_t setups[][2] = {{9, 1}, {12, 1 | 2 | 8}, {24, 2 | 4}};
  for (const auto& s : setups) {
    dastel::fit::Rasterizer r;
    if (!r.setup(&font, s[0], 0, s[1], 1)) continue;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      const bool bold = i % 3 == 1;
      const int italic = i % 4 == 2 ? static_cast<int>(i % 3) : -1;
      if (!r.rasterizeByGlyphIndex(glyphs[i], bold, italic)) continue;
      // The black box lies inside the bitmap.
      if (r.getBlackBoxLeft() + r.getBlackBoxWidth() > r.getBitmapWidth() ||
          r.getBlackBoxTop() + r.getBlackBoxHeight() > r.getBitmapHeight()) {
        __builtin_trap();
      }
    }
  }
  font.close();
  font.destroy();
  return 0;
}
