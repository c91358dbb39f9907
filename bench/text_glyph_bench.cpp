// The whole path from a glyph of a font file to a grey bitmap, as the 2D screens feel it, at
// 16, 32 and 64 pixels per em (12, 24 and 48 points at 96 dpi), against FreeType loading and
// rendering a glyph of the same outlines (unhinted, FT_LOAD_RENDER):
//   - BM_GlyphPathVersusFreeType: the text library's rasteriser over DejaVu Sans as a TrueType
//     font (the scaler's TrueType reader, fitting to the pixel size and the greyscale
//     converter, unhinted), FreeType over the same font;
//   - BM_FiTGlyphPathVersusFreeType: the rasteriser over a FiT1K font of DejaVu Sans's glyphs
//     as cubics with stems (the charstring interpreter, the stem hints and their fitting, the
//     greyscale converter, with the flags the text library sets for hinted grey text),
//     FreeType over a TrueType font of the same outlines as quadratics (bench/BenchTwinFonts).
// Both run in every iteration, one after the other; the ratio of their speeds (ours over
// FreeType's) is printed. Before timing, every glyph's box of clearly covered pixels and its
// advance from our side, unhinted, must lie within a pixel of FreeType's, which holds only when
// both fonts carry the same outlines; hinted, within two.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchTwinFonts.h"
#include "text/fit/Font.h"
#include "text/fit/Rasterizer.h"
#include "text/tests/FitSupport.h"

namespace {

using dastel::fit::Font;
using dastel::fit::Rasterizer;

const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789&@%$?";

const std::vector<uint8_t>& dejaVuImage() {
  static const std::vector<uint8_t> image = fittest::readFile(fittest::kDejaVuSans);
  return image;
}

struct TwinFonts {
  BenchTwinFonts fonts;
  std::string error;
};

const TwinFonts& twinFonts() {
  static const TwinFonts twins = [] {
    TwinFonts t;
    t.error = benchBuildTwinFonts(fittest::kDejaVuSans, kChars, &t.fonts);
    return t;
  }();
  return twins;
}

// One side's glyphs of kChars: ours by the rasteriser's font, FreeType's by its face.
struct Sides {
  std::vector<unsigned short> ours;
  std::vector<FT_UInt> theirs;
};

Sides glyphsOf(const Font& font, FT_Face face) {
  Sides s;
  for (const char* c = kChars; *c != 0; ++c) {
    s.ours.push_back(font.getGlyphIndexByUNICODE(static_cast<uint8_t>(*c)));
    s.theirs.push_back(FT_Get_Char_Index(face, static_cast<uint8_t>(*c)));
  }
  return s;
}

// A glyph's box of the pixels covered at least an eighth, relative to the pen on the
// baseline, y up, and its advance, all in pixels. The two rasterisers round the faint pixels
// at the rim of a glyph differently; the box of the clearly covered ones tells the outlines.
struct Ink {
  bool empty = true;
  int left = 0, top = 0, width = 0, height = 0;
  int advance = 0;
};

constexpr uint8_t kInkLevel = 32;

// Rows from the top; row r's pixel x lies x - penX right of the pen and baselineRow - r above
// the baseline.
template <class Row>
Ink inkOf(int rows, int columns, Row row, int penX, int baselineRow, int advance) {
  Ink ink;
  ink.advance = advance;
  int minX = columns, maxX = -1, minY = rows, maxY = -1;
  for (int r = 0; r < rows; ++r) {
    const uint8_t* p = row(r);
    for (int x = 0; x < columns; ++x) {
      if (p[x] < kInkLevel) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, r);
      maxY = r;
    }
  }
  if (maxX < 0) return ink;
  ink.empty = false;
  ink.left = minX - penX;
  ink.top = baselineRow - minY;
  ink.width = maxX - minX + 1;
  ink.height = maxY - minY + 1;
  return ink;
}

// Empty when every glyph's ink box and advance from ours lie within slack pixels of
// FreeType's, unhinted.
std::string sameInk(Rasterizer& ours, FT_Face face, const Sides& glyphs, int slack) {
  if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(ours.getEmWidth()), static_cast<FT_UInt>(ours.getEmHeight())) !=
      0) {
    return "FreeType could not set the size";
  }
  for (size_t i = 0; i < glyphs.ours.size(); ++i) {
    const std::string which = std::string("'") + kChars[i] + "': ";
    if (!ours.rasterizeByGlyphIndex(glyphs.ours[i], false, Rasterizer::kItalicNone)) return which + "not rasterised";
    const Ink a = inkOf(
        ours.getBitmapHeight(), ours.getBitmapWidth(), [&](int r) { return ours.getImageRow(r); }, ours.getOriginX(),
        ours.getOriginY() + ours.getAscent(), ours.getAdvance());
    if (FT_Load_Glyph(face, glyphs.theirs[i], FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0) {
      return which + "no FreeType glyph";
    }
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& b = g->bitmap;
    const Ink t = inkOf(
        static_cast<int>(b.rows), static_cast<int>(b.width),
        [&](int r) { return b.buffer + static_cast<ptrdiff_t>(r) * b.pitch; }, -g->bitmap_left, g->bitmap_top,
        static_cast<int>((g->advance.x + 32) / 64));
    if (a.empty != t.empty) return which + "ink on one side only";
    const int off = std::max({std::abs(a.left - t.left), std::abs(a.top - t.top), std::abs(a.width - t.width),
                              std::abs(a.height - t.height), std::abs(a.advance - t.advance)});
    if (off > slack) {
      return which + "ours " + std::to_string(a.left) + "," + std::to_string(a.top) + " " + std::to_string(a.width) +
             "x" + std::to_string(a.height) + " FreeType's " + std::to_string(t.left) + "," + std::to_string(t.top) +
             " " + std::to_string(t.width) + "x" + std::to_string(t.height);
    }
  }
  return {};
}

// Our rasteriser's ink may lie this far from FreeType's unhinted ink: a pixel for the same
// outlines, and with stem hints, which move each edge by up to half a pixel and each stem's
// far edge by up to a pixel more, two.
constexpr int kOutlineSlack = 1;
constexpr int kHintedSlack = 2;

// Rasterises font's glyphs of kChars with ours and loads and renders peer's with FreeType in
// every iteration, after checking that both draw the same glyphs.
void glyphPathVersusFreeType(benchmark::State& state, Font& font, const std::vector<uint8_t>& peerImage,
                             uint32_t flags) {
  const auto points = static_cast<uint32_t>(state.range(0));
  Rasterizer ours, unhinted;
  if (!ours.setup(&font, points, 0, flags, 0) ||
      !unhinted.setup(&font, points, 0, flags & ~Rasterizer::kFlagHints, 0)) {
    state.SkipWithError("rasteriser set-up failed");
    return;
  }
  const fittest::FreeTypeFace peer(peerImage);
  if (!peer.ok()) {
    state.SkipWithError("FreeType could not open the font");
    return;
  }
  FT_Face face = peer.face();
  const Sides glyphs = glyphsOf(font, face);
  std::string mismatch = sameInk(unhinted, face, glyphs, kOutlineSlack);
  if (mismatch.empty() && (flags & Rasterizer::kFlagHints) != 0) mismatch = sameInk(ours, face, glyphs, kHintedSlack);
  if (!mismatch.empty()) {
    state.SkipWithError(("the two sides draw different glyphs: " + mismatch).c_str());
    return;
  }

  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{}, peerTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const unsigned short g : glyphs.ours) {
      ours.rasterizeByGlyphIndex(g, false, Rasterizer::kItalicNone);
      benchmark::DoNotOptimize(ours.getImageRow(0));
    }
    const auto t1 = Clock::now();
    for (const FT_UInt g : glyphs.theirs) {
      FT_Load_Glyph(face, g, FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
    const auto t2 = Clock::now();
    oursTime += t1 - t0;
    peerTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations()) * static_cast<double>(glyphs.ours.size());
  const double oursSeconds = std::chrono::duration<double>(oursTime).count();
  const double peerSeconds = std::chrono::duration<double>(peerTime).count();
  state.counters["pixels_per_em"] = ours.getEmWidth();
  state.counters["ours_glyphs_per_s"] = n / oursSeconds;
  state.counters["freetype_glyphs_per_s"] = n / peerSeconds;
  state.counters["ratio"] = peerSeconds / oursSeconds;
}

void BM_GlyphPathVersusFreeType(benchmark::State& state) {
  const std::vector<uint8_t>& image = dejaVuImage();
  Font font;
  if (image.empty() || !font.loadFromMemory(image.data(), image.size(), false)) {
    state.SkipWithError("DejaVuSans not found");
    return;
  }
  glyphPathVersusFreeType(state, font, image, Rasterizer::kFlagStrong);
}
BENCHMARK(BM_GlyphPathVersusFreeType)->ArgName("points")->Arg(12)->Arg(24)->Arg(48);

void BM_FiTGlyphPathVersusFreeType(benchmark::State& state) {
  const TwinFonts& twins = twinFonts();
  if (!twins.error.empty()) {
    state.SkipWithError(twins.error.c_str());
    return;
  }
  Font font;
  if (!font.loadFromMemory(twins.fonts.fit1k.data(), twins.fonts.fit1k.size(), false) ||
      font.getFontType() != Font::kTypeFiT1K) {
    state.SkipWithError("the FiT1K font did not load");
    return;
  }
  glyphPathVersusFreeType(state, font, twins.fonts.trueType, Rasterizer::kFlagHints | Rasterizer::kFlagStrong);
  state.counters["stems"] = twins.fonts.hstems + twins.fonts.vstems;
}
BENCHMARK(BM_FiTGlyphPathVersusFreeType)->ArgName("points")->Arg(12)->Arg(24)->Arg(48);

}  // namespace
