// Glyphs rasterised per second by the scaler's greyscale converter and by FreeType's smooth
// rasteriser, on the same unhinted outlines of DejaVu Sans at 16, 32 and 64 pixels per em.
// Both draw into a cleared 8-bit bitmap of the glyph's box. BM_ScalerVersusFreeType runs both
// in every iteration, one after the other, and prints the ratio of their speeds (ours over
// FreeType's): one line shows it, and a loaded machine slows both alike. The ratio is of the
// thread's processor time in each, so that time other processes held the processor is charged
// to neither; the same ratio by the wall clock is printed beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/fgRasterizer.h"
#include "fontscaler/fgSweptBitmap.h"
#include "fontscaler/tests/FreeTypeOutline.h"

namespace {

const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789&@%$?";

struct Glyph {
  FT_Outline ft;  // a copy owned by the set
  tagCgOutline ours;
  int left, bottom, width, height;
};

// The glyphs of kChars at one size, both as FreeType outlines and as ours.
class GlyphSet {
public:
  explicit GlyphSet(int pixels) : face_(fonttest::kDejaVuSans, pixels) {
    if (!face_.ok()) return;
    for (const char* c = kChars; *c != 0; ++c) {
      FT_Outline* src = face_.load(static_cast<uint8_t>(*c));
      if (src == nullptr) continue;
      auto g = std::make_unique<Glyph>();
      FT_Outline_New(face_.library(), static_cast<FT_UInt>(src->n_points), src->n_contours, &g->ft);
      FT_Outline_Copy(src, &g->ft);
      fgOut_ct(&g->ours, 2048, nullptr);
      fonttest::toScalerOutline(src, &g->ours);
      fonttest::boxOf(src, &g->left, &g->bottom, &g->width, &g->height);
      glyphs_.push_back(std::move(g));
    }
  }
  ~GlyphSet() {
    for (auto& g : glyphs_) {
      FT_Outline_Done(face_.library(), &g->ft);
      fgOut_dt(&g->ours);
    }
  }
  std::vector<std::unique_ptr<Glyph>>& glyphs() { return glyphs_; }
  FT_Library library() const { return face_.library(); }

private:
  fonttest::FreeTypeFace face_;
  std::vector<std::unique_ptr<Glyph>> glyphs_;
};

GlyphSet& setFor(int pixels) {
  static std::unique_ptr<GlyphSet> sets[3];
  const int i = pixels == 16 ? 0 : (pixels == 32 ? 1 : 2);
  if (!sets[i]) sets[i] = std::make_unique<GlyphSet>(pixels);
  return *sets[i];
}

// One pass over the set with the scaler's converter.
void drawOurs(GlyphSet& set, f_dy_ar* cells, std::vector<uint8_t>& bitmap) {
  for (auto& g : set.glyphs()) {
    std::memset(bitmap.data(), 0, static_cast<size_t>(g->width) * g->height);
    fgSweptBitmap sink;
    fgSweptBitmap_ct(&sink, bitmap.data(), g->width, g->height, g->width, -g->left, -g->bottom, false, 255);
    fgRasterizerDraw(&g->ours, cells, &sink, 8, nullptr, nullptr);
    benchmark::DoNotOptimize(bitmap.data());
  }
}

// One pass over the set with FreeType's smooth rasteriser.
void drawFreeType(GlyphSet& set, std::vector<uint8_t>& bitmap) {
  for (auto& g : set.glyphs()) {
    std::memset(bitmap.data(), 0, static_cast<size_t>(g->width) * g->height);
    FT_Bitmap target;
    std::memset(&target, 0, sizeof target);
    target.rows = static_cast<unsigned>(g->height);
    target.width = static_cast<unsigned>(g->width);
    target.pitch = g->width;
    target.buffer = bitmap.data();
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    FT_Outline_Translate(&g->ft, -g->left * 64, -g->bottom * 64);
    FT_Outline_Get_Bitmap(set.library(), &g->ft, &target);
    FT_Outline_Translate(&g->ft, g->left * 64, g->bottom * 64);
    benchmark::DoNotOptimize(bitmap.data());
  }
}

void BM_Scaler(benchmark::State& state) {
  GlyphSet& set = setFor(static_cast<int>(state.range(0)));
  if (set.glyphs().empty()) {
    state.SkipWithError("DejaVuSans not found");
    return;
  }
  f_dy_ar cells{};
  f_dy_ar_ct(&cells, 8, 4096, 4096, 1);
  std::vector<uint8_t> bitmap(256 * 256);
  for (auto _ : state) drawOurs(set, &cells, bitmap);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.glyphs().size()));
  cells.funcs->dt(&cells);
}

void BM_FreeTypeSmooth(benchmark::State& state) {
  GlyphSet& set = setFor(static_cast<int>(state.range(0)));
  if (set.glyphs().empty()) {
    state.SkipWithError("DejaVuSans not found");
    return;
  }
  std::vector<uint8_t> bitmap(256 * 256);
  for (auto _ : state) drawFreeType(set, bitmap);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.glyphs().size()));
}

// Both in each iteration: glyphs per second of each and ours over FreeType's.
void BM_ScalerVersusFreeType(benchmark::State& state) {
  GlyphSet& set = setFor(static_cast<int>(state.range(0)));
  if (set.glyphs().empty()) {
    state.SkipWithError("DejaVuSans not found");
    return;
  }
  f_dy_ar cells{};
  f_dy_ar_ct(&cells, 8, 4096, 4096, 1);
  std::vector<uint8_t> bitmap(256 * 256);
  Clock::duration oursWall{}, peerWall{};
  int64_t ours = 0, peer = 0;  // thread processor time, ns
  for (auto _ : state) {
    const auto w0 = Clock::now();
    const int64_t t0 = threadNanoseconds();
    drawOurs(set, &cells, bitmap);
    const int64_t t1 = threadNanoseconds();
    const auto w1 = Clock::now();
    drawFreeType(set, bitmap);
    const int64_t t2 = threadNanoseconds();
    const auto w2 = Clock::now();
    ours += t1 - t0;
    peer += t2 - t1;
    oursWall += w1 - w0;
    peerWall += w2 - w1;
  }
  const double glyphs = static_cast<double>(state.iterations()) * static_cast<double>(set.glyphs().size());
  const double oursSeconds = static_cast<double>(ours) * 1e-9;
  const double peerSeconds = static_cast<double>(peer) * 1e-9;
  state.counters["ours_glyphs_per_s"] = glyphs / oursSeconds;
  state.counters["freetype_glyphs_per_s"] = glyphs / peerSeconds;
  state.counters["ratio"] = peerSeconds / oursSeconds;
  state.counters["wall_ratio"] = std::chrono::duration<double>(peerWall).count() /
                                 std::chrono::duration<double>(oursWall).count();
  cells.funcs->dt(&cells);
}

BENCHMARK(BM_Scaler)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_FreeTypeSmooth)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_ScalerVersusFreeType)->Arg(16)->Arg(32)->Arg(64);

}  // namespace
