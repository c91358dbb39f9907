// Two runs of the outline-font text:
// - _sFiTFont::putByWideString of 1,000 cached Latin glyphs with a colour change every 50
//   characters (layout, grouping, quads into the manager's vertex area), beside the bare
//   _sFiTFontCache::getGlyph lookups of the same 1,000 characters; the put is meant to stay
//   under 0.5 ms a frame. Reported: put_ms, lookup_ms and their ratio.
// - Cache misses: 500 kanji of IPA Gothic at 24 points (32-pixel em) rasterised and packed by
//   _sFiTFontCache::getGlyph after a clear, beside FreeType's unhinted FT_Load_Glyph with
//   FT_LOAD_RENDER of the same glyphs at the same size; meant to stay within 3 times FreeType.
//   Reported:
//   miss_ms, freetype_ms and ratio (ours over FreeType).
// No GL context: the pages' texture names stay 0 and nothing is uploaded; the packing runs on
// their CPU copies as it does in the game.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/font/fit/zirn_fit_font.h"
#include "engine/font/fit/zirn_fit_font_cache.h"
#include "engine/font/fit/zirn_fit_font_manager.h"
#include "kormelin/System.h"
#include "text/fit/Font.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

struct Framework {
  Framework() { kormelin::System::initializeSystem(0, nullptr); }
  ~Framework() { kormelin::System::terminateSystem(); }
};

void BM_PutCachedVersusLookups(benchmark::State& state) {
  Framework framework;
  _sFiTFontManager* m = _sFiTFontManager::create(nullptr, 1);
  if (!m->setupSlotFromFile(0, 1024, kDejaVuSans, nullptr, nullptr, nullptr, 1024)) {
    state.SkipWithError("DejaVu Sans missing");
    _sFiTFontManager::destroy();
    return;
  }
  std::vector<unsigned short> text, plain;
  const char* letters = "The quick brown fox jumps over the lazy dog 0123456789";
  for (int n = 0; n < 1000; ++n) {
    if (n % 50 == 0) {
      const char* c = n % 100 == 0 ? "$C[FF8000FF]" : "$C";
      for (; *c != 0; ++c) text.push_back(static_cast<unsigned char>(*c));
    }
    const unsigned short ch = static_cast<unsigned char>(letters[n % 54]);
    text.push_back(ch == ' ' ? 'x' : ch);
    plain.push_back(text.back());
  }
  text.push_back(0);
  _sFiTFont font(0);
  font.ulWidth = font.ulHeight = 16;
  font.putByWideString(text.data(), -1, nullptr);  // caches every glyph
  m->clear();
  _sFiTFontCache* cache = m->getCache(0);
  Clock::duration putTime{}, lookupTime{};
  size_t quads = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(font.putByWideString(text.data(), -1, nullptr));
    const auto t1 = Clock::now();
    quads = 2048 - m->getFreeGlyphs(0);
    m->clear();
    const auto t2 = Clock::now();
    for (const unsigned short c : plain) {
      benchmark::DoNotOptimize(cache->getGlyph(c, 16, 16, 1, -1, 2, font.uOutlineColor, true));
    }
    const auto t3 = Clock::now();
    putTime += t1 - t0;
    lookupTime += t3 - t2;
  }
  const double n = static_cast<double>(state.iterations());
  const double putMs = std::chrono::duration<double, std::milli>(putTime).count() / n;
  const double lookupMs = std::chrono::duration<double, std::milli>(lookupTime).count() / n;
  state.counters["put_ms"] = putMs;
  state.counters["lookup_ms"] = lookupMs;
  state.counters["ratio"] = putMs / lookupMs;
  state.counters["quads"] = static_cast<double>(quads);
  _sFiTFontManager::destroy();
}
BENCHMARK(BM_PutCachedVersusLookups)->Unit(benchmark::kMicrosecond);

void BM_KanjiMissesVersusFreeType(benchmark::State& state) {
  Framework framework;
  dastel::fit::Font font;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (!font.loadFromFile(kIpaGothic, false) || !font.open() || FT_Init_FreeType(&library) != 0 ||
      FT_New_Face(library, kIpaGothic, 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 32, 32) != 0) {
    state.SkipWithError("IPA Gothic missing");
    if (library != nullptr) FT_Done_FreeType(library);
    return;
  }
  // The first 500 kanji of the unified block that the font has.
  std::vector<unsigned short> codes;
  std::vector<FT_UInt> theirs;
  for (unsigned c = 0x4E00; c < 0x9FA0 && codes.size() < 500; ++c) {
    const FT_UInt g = FT_Get_Char_Index(face, c);
    if (g == 0 || font.getGlyphIndexByUNICODE(static_cast<unsigned short>(c)) == 0xFFFF) continue;
    codes.push_back(static_cast<unsigned short>(c));
    theirs.push_back(g);
  }
  _sFiTFontCache cache;
  cache.create();
  cache.setFont(&font, nullptr, nullptr, nullptr, 24, 24, 1);
  Clock::duration oursTime{}, peerTime{};
  size_t made = 0;
  for (auto _ : state) {
    cache.clear();
    const auto t0 = Clock::now();
    made = 0;
    for (const unsigned short c : codes) made += cache.getGlyph(c, 24, 24, 1, -1, 2, {0}, true) != nullptr;
    const auto t1 = Clock::now();
    for (const FT_UInt g : theirs) {
      FT_Load_Glyph(face, g, FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
      benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
    const auto t2 = Clock::now();
    oursTime += t1 - t0;
    peerTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double oursMs = std::chrono::duration<double, std::milli>(oursTime).count() / n;
  const double peerMs = std::chrono::duration<double, std::milli>(peerTime).count() / n;
  state.counters["miss_ms"] = oursMs;
  state.counters["freetype_ms"] = peerMs;
  state.counters["ratio"] = oursMs / peerMs;
  state.counters["glyphs"] = static_cast<double>(made);
  cache.destroy();
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  font.close();
  font.destroy();
}
BENCHMARK(BM_KanjiMissesVersusFreeType)->Unit(benchmark::kMillisecond);

}  // namespace
