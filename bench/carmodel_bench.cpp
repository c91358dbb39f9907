// The texture combiner's atlas layout at race set-up: 120 pieces of mixed sizes sorted and
// placed into 960 x 728. Ours jumps past each overlapping piece; the peer is the plain scan
// that tries every column of every row, which finds the same positions. Counters: both times
// in microseconds, their ratio, and the share of the 20 ms goal ours takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/BenchCompare.h"
#include "game/carmodel/AtlasLayout.h"
#include "game/tests/carmodel/AtlasPieces.h"

namespace {

constexpr int32_t kW = 960;
constexpr int32_t kH = 728;
constexpr double kGoalUs = 20000.0;

// The plain form: every column tried, the same two passes.
void plainPlace(std::vector<atlaslayout::sPiece>& pieces) {
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < pieces.size(); ++i) {
      atlaslayout::sPiece& p = pieces[i];
      if (pass == 0) p.placed = false;
      if (p.hasBase != (pass == 0)) continue;
      if (!p.sized || p.width >= kW || p.height >= kH) continue;
      for (int32_t y = 0; y < kH - p.height && !p.placed; ++y) {
        for (int32_t x = 0; x < kW - p.width; ++x) {
          const size_t last = pass == 1 ? pieces.size() : i;
          if (atlaslayout::getOverlapped(pieces, x, y, p.width, p.height, 0, last, pass == 1) != nullptr) continue;
          p.x = x;
          p.y = y;
          p.placed = true;
          break;
        }
      }
    }
  }
}

template <class F>
int64_t timed(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

void BM_AtlasLayoutRaceSet(benchmark::State& state) {
  std::vector<atlaslayout::sPiece> ours;
  std::vector<atlaslayout::sPiece> plain;
  for (auto _ : state) {
    benchCompare(
        state, "ours_us",
        [&] {
          return timed([&] {
            ours = atlas_test::raceSetPieces();
            atlaslayout::sortPieces(ours);
            atlaslayout::placePieces(ours, kW, kH);
          });
        },
        "plain_us",
        [&] {
          return timed([&] {
            plain = atlas_test::raceSetPieces();
            atlaslayout::sortPieces(plain);
            plainPlace(plain);
          });
        });
  }
  if (atlas_test::layoutHash(ours) != atlas_test::layoutHash(plain)) {
    state.SkipWithError("the two scans placed the pieces differently");
    return;
  }
  state.counters["goal_share"] = state.counters["ours_us"] / kGoalUs;
  int placed = 0;
  for (const atlaslayout::sPiece& p : ours) placed += p.placed ? 1 : 0;
  state.counters["placed"] = placed;
}
BENCHMARK(BM_AtlasLayoutRaceSet)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
