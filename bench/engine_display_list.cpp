// The display list's restart rewrite (_sDisplayList::convertRestartIndex) of 1,048,576 16-bit
// indices of joined triangle strips, beside a plain loop that copies the same span index by
// index into an output of the same size. Both run in every iteration, on the same input, and
// the run reports each side's million indices per second and the ratio (ours over the copy's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/database/opengl/zirn_display_list_gl.h"

namespace {

using _sSerial::_sDisplayList;

constexpr size_t kIndices = 1u << 20;

// Strips of 4 to 40 vertices out of a 65,535-vertex mesh, joined as a stripper joins them: the
// last index again, then the next strip's first twice, or three times when the strip so far
// has an odd length (to keep the next strip's winding).
const std::vector<uint16_t>& joinedStrips() {
  static const std::vector<uint16_t> built = [] {
    std::mt19937 random(1117);
    std::vector<uint16_t> out;
    out.reserve(kIndices + 64);
    while (out.size() < kIndices) {
      const size_t length = 4 + random() % 37;
      std::vector<uint16_t> strip;
      while (strip.size() < length) {
        const auto v = static_cast<uint16_t>(random() % 0xFFFF);
        if (!strip.empty() && strip.back() == v) continue;
        strip.push_back(v);
      }
      if (!out.empty()) {
        const bool odd = (out.size() & 1) != 0;
        out.push_back(out.back());
        out.push_back(strip.front());
        if (odd) out.push_back(strip.front());
      }
      out.insert(out.end(), strip.begin(), strip.end());
    }
    out.resize(kIndices);
    return out;
  }();
  return built;
}

// The peer: every index copied on its own.
__attribute__((noinline)) size_t copyLoop(const uint16_t* source, size_t n, uint16_t* output) {
  for (size_t i = 0; i < n; ++i) output[i] = source[i];
  return n;
}

using Clock = std::chrono::steady_clock;

void BM_RestartConversionVersusCopyLoop(benchmark::State& state) {
  const std::vector<uint16_t>& source = joinedStrips();
  std::vector<uint16_t> ours(source.size());
  std::vector<uint16_t> peer(source.size());
  Clock::duration oursTime{}, peerTime{};
  size_t written = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    written = _sDisplayList::convertRestartIndex(source, ours);
    benchmark::DoNotOptimize(ours.data());
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(copyLoop(source.data(), source.size(), peer.data()));
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    oursTime += t1 - t0;
    peerTime += t2 - t1;
  }
  if (written == _sDisplayList::kRESTART_OVERFLOW || written == 0) state.SkipWithError("nothing converted");
  const double indices = static_cast<double>(kIndices) * static_cast<double>(state.iterations());
  const double oursSeconds = std::chrono::duration<double>(oursTime).count();
  const double peerSeconds = std::chrono::duration<double>(peerTime).count();
  state.counters["ours_Mindex_per_s"] = indices / oursSeconds / 1e6;
  state.counters["copy_Mindex_per_s"] = indices / peerSeconds / 1e6;
  state.counters["ratio"] = peerSeconds / oursSeconds;
  state.counters["output_indices"] = static_cast<double>(written);
}
BENCHMARK(BM_RestartConversionVersusCopyLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
