// The whole path from a glyph of a font file to a grey bitmap, as the 2D screens feel it: the
// text library's rasteriser (the font scaler's TrueType reader, fitting to the pixel size and
// the greyscale converter, unhinted) against FreeType loading and rendering the same glyph of
// the same font (unhinted, FT_LOAD_RENDER), DejaVu Sans at 16, 32 and 64 pixels per em (12,
// 24 and 48 points at 96 dpi). Both run in every iteration, one after the other; the ratio of
// their speeds (ours over FreeType's) is printed.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"

namespace {

using dastel::fit::Font;
using dastel::fit::Rasterizer;

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789&@%$?";

const std::vector<uint8_t>& fontImage() {
  static const std::vector<uint8_t> image = [] {
    std::ifstream in(kDejaVuSans, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }();
  return image;
}

void BM_GlyphPathVersusFreeType(benchmark::State& state) {
  const auto points = static_cast<uint32_t>(state.range(0));
  const std::vector<uint8_t>& image = fontImage();
  Font font;
  if (image.empty() || !font.loadFromMemory(image.data(), image.size(), false)) {
    state.SkipWithError("DejaVuSans not found");
    return;
  }
  Rasterizer ours;
  if (!ours.setup(&font, points, 0, Rasterizer::kFlagStrong, 0)) {
    state.SkipWithError("rasteriser set-up failed");
    return;
  }
  std::vector<unsigned short> glyphs;
  for (const char* c = kChars; *c != 0; ++c) glyphs.push_back(font.getGlyphIndexByUNICODE(static_cast<uint8_t>(*c)));

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0 ||
      FT_New_Memory_Face(library, image.data(), static_cast<FT_Long>(image.size()), 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(ours.getEmWidth()), static_cast<FT_UInt>(ours.getEmHeight())) != 0) {
    if (library != nullptr) FT_Done_FreeType(library);
    state.SkipWithError("FreeType could not open the font");
    return;
  }
  std::vector<FT_UInt> theirs;
  for (const char* c = kChars; *c != 0; ++c) theirs.push_back(FT_Get_Char_Index(face, static_cast<uint8_t>(*c)));

  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{}, peerTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const unsigned short g : glyphs) {
      ours.rasterizeByGlyphIndex(g, false, -1);
      benchmark::DoNotOptimize(ours.getImageRow(0));
    }
    const auto t1 = Clock::now();
    for (const FT_UInt g : theirs) {
      FT_Load_Glyph(face, g, FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
    const auto t2 = Clock::now();
    oursTime += t1 - t0;
    peerTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations()) * static_cast<double>(glyphs.size());
  const double oursSeconds = std::chrono::duration<double>(oursTime).count();
  const double peerSeconds = std::chrono::duration<double>(peerTime).count();
  state.counters["pixels_per_em"] = ours.getEmWidth();
  state.counters["ours_glyphs_per_s"] = n / oursSeconds;
  state.counters["freetype_glyphs_per_s"] = n / peerSeconds;
  state.counters["ratio"] = peerSeconds / oursSeconds;
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_GlyphPathVersusFreeType)->ArgName("points")->Arg(12)->Arg(24)->Arg(48);

}  // namespace
