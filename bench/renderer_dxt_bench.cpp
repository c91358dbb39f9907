// DXT5 compression of a seeded 1024 x 1024 RGBA picture: the renderer's block compressor
// (bounding box, four colours and eight alphas, as the texture compressor streams it) beside
// libsquish's range fit, the nearest method of an independent encoder. Each reports pixels per
// second, the compressed-to-source byte ratio, and the root mean square error of its blocks
// decoded by libsquish against the source.
#include <benchmark/benchmark.h>
#include <squish.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "game/renderer/DXTBlock.h"

namespace {

constexpr int kSide = 1024;

struct Picture {
  std::vector<uint8_t> top;   // RGBA bytes, top row first (libsquish's order)
  std::vector<uint32_t> gl;   // the same as words, bottom row first (the compressor's order)
  Picture() : top(static_cast<size_t>(kSide) * kSide * 4), gl(static_cast<size_t>(kSide) * kSide) {
    std::mt19937 random(2024);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        uint8_t* px = &top[(static_cast<size_t>(y) * kSide + x) * 4];
        px[0] = static_cast<uint8_t>((x / 4 + random() % 32) & 0xFF);
        px[1] = static_cast<uint8_t>((y / 4 + random() % 32) & 0xFF);
        px[2] = static_cast<uint8_t>(((x + y) / 8 + random() % 32) & 0xFF);
        px[3] = static_cast<uint8_t>(255 - ((x / 4 + random() % 16) & 0xFF));
      }
    }
    for (int y = 0; y < kSide; ++y) {
      std::memcpy(&gl[static_cast<size_t>(kSide - 1 - y) * kSide], &top[static_cast<size_t>(y) * kSide * 4], kSide * 4);
    }
  }
};

const Picture& picture() {
  static const Picture p;
  return p;
}

double rmseOf(const std::vector<uint8_t>& blocks) {
  const Picture& p = picture();
  std::vector<uint8_t> decoded(p.top.size());
  squish::DecompressImage(decoded.data(), kSide, kSide, blocks.data(), squish::kDxt5);
  double sum = 0;
  for (size_t i = 0; i < decoded.size(); ++i) {
    const double d = static_cast<double>(decoded[i]) - p.top[i];
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(decoded.size()));
}

void report(benchmark::State& state, const std::vector<uint8_t>& blocks) {
  const Picture& p = picture();
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
  state.counters["ratio"] = static_cast<double>(blocks.size()) / static_cast<double>(p.top.size());
  state.counters["rmse"] = rmseOf(blocks);
}

void BM_DxtBlockCompress(benchmark::State& state) {
  const Picture& p = picture();
  std::vector<uint8_t> blocks(static_cast<size_t>(kSide / 4) * (kSide / 4) * 16);
  cDXTBlock block;
  for (auto _ : state) {
    for (int by = 0; by < kSide / 4; ++by) {
      for (int bx = 0; bx < kSide / 4; ++bx) {
        block.stream(p.gl.data(), 4 * bx, 4 * by, kSide, kSide);
        std::memcpy(&blocks[(static_cast<size_t>(by) * (kSide / 4) + bx) * 16], block.compress(), 16);
      }
    }
    benchmark::DoNotOptimize(blocks.data());
    benchmark::ClobberMemory();
  }
  report(state, blocks);
}
BENCHMARK(BM_DxtBlockCompress)->Unit(benchmark::kMillisecond);

void BM_SquishRangeFit(benchmark::State& state) {
  const Picture& p = picture();
  std::vector<uint8_t> blocks(static_cast<size_t>(squish::GetStorageRequirements(kSide, kSide, squish::kDxt5)));
  for (auto _ : state) {
    squish::CompressImage(p.top.data(), kSide, kSide, blocks.data(), squish::kDxt5 | squish::kColourRangeFit);
    benchmark::DoNotOptimize(blocks.data());
    benchmark::ClobberMemory();
  }
  report(state, blocks);
}
BENCHMARK(BM_SquishRangeFit)->Unit(benchmark::kMillisecond);

}  // namespace
