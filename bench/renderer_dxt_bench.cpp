// DXT5 compression of a seeded 1024 x 1024 RGBA picture: the renderer's block compressor
// (bounding box, four colours and eight alphas, streamed block by block as the texture
// compressor does it) beside libsquish's range fit, the nearest method of an independent
// encoder, in one run on the same picture. libsquish spreads an image over OpenMP threads; it
// runs on one here, as ours does, so that the ratio compares the encoders and not the thread
// counts. Each iteration times both, alternately; the counters are the fastest time of each
// (the least disturbed by other work on the machine), their ratio (peer time over ours: above
// 1 means ours is faster) and the root mean square error of each one's blocks as libsquish
// decodes them, against the source.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <squish.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "game/renderer/DXTBlock.h"

namespace {

constexpr int kSide = 1024;
constexpr size_t kBlockBytes = static_cast<size_t>(kSide / 4) * (kSide / 4) * 16;

struct Picture {
  std::vector<uint8_t> top;  // RGBA bytes, top row first (libsquish's order)
  std::vector<uint32_t> gl;  // the same as words, bottom row first (the compressor's order)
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

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Ours, as the texture compressor runs it: blocks from the top band down, left to right.
double ours(std::vector<uint8_t>* blocks) {
  const Picture& p = picture();
  cDXTBlock block;
  const auto start = Clock::now();
  uint8_t* out = blocks->data();
  for (int by = 0; by < kSide / 4; ++by) {
    for (int bx = 0; bx < kSide / 4; ++bx) {
      block.stream(p.gl.data(), 4 * bx, 4 * by, kSide, kSide);
      std::memcpy(out, block.compress(), 16);
      out += 16;
    }
  }
  benchmark::DoNotOptimize(blocks->data());
  benchmark::ClobberMemory();
  return millisecondsSince(start);
}

double peer(std::vector<uint8_t>* blocks) {
  const Picture& p = picture();
  const auto start = Clock::now();
  squish::CompressImage(p.top.data(), kSide, kSide, blocks->data(), squish::kDxt5 | squish::kColourRangeFit);
  benchmark::DoNotOptimize(blocks->data());
  benchmark::ClobberMemory();
  return millisecondsSince(start);
}

void BM_DxtBlockBesideRangeFit(benchmark::State& state) {
  omp_set_num_threads(1);
  std::vector<uint8_t> ourBlocks(kBlockBytes);
  std::vector<uint8_t> peerBlocks(static_cast<size_t>(squish::GetStorageRequirements(kSide, kSide, squish::kDxt5)));
  double oursBest = std::numeric_limits<double>::infinity();
  double peerBest = std::numeric_limits<double>::infinity();
  picture();
  for (auto _ : state) {
    oursBest = std::min(oursBest, ours(&ourBlocks));
    peerBest = std::min(peerBest, peer(&peerBlocks));
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide * 2);
  state.counters["ours_ms"] = oursBest;
  state.counters["peer_ms"] = peerBest;
  state.counters["ratio"] = oursBest > 0 ? peerBest / oursBest : 0;
  state.counters["ours_rmse"] = rmseOf(ourBlocks);
  state.counters["peer_rmse"] = rmseOf(peerBlocks);
  state.counters["rmse_ratio"] = state.counters["ours_rmse"] / state.counters["peer_rmse"];
}
BENCHMARK(BM_DxtBlockBesideRangeFit)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
