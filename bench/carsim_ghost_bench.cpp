// The ghost record of a full two-car race (21,600 frames at 60 a second), in one run:
// - get at the last frame: the replay's linear search from the first frame beside a binary
//   search (std::upper_bound) over the same record times, with the same interpolation after
//   it; "ratio" is linear / binary, and "frame_share_pct" the share of the 16.67 ms frame that
//   two replays (both cars) take with the linear search (goal: under 1 %);
// - save and load of the ghost file beside a plain fwrite and fread of the same bytes (goal: a
//   ratio within 3).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/GhostResource.h"
#include "platform/tests/TempDir.h"

namespace {

constexpr double kFrameNs = 1e9 / 60.0;
constexpr int32_t kFrames = cGhostResource::kCapacity;

// Both cars recorded over the whole capacity, closed as a race is.
cGhostResource& fullGhost() {
  static cGhostResource* ghost = [] {
    auto* g = new cGhostResource;
    g->openRecording(2);
    cCarState state;
    for (int32_t f = 0; f < kFrames; ++f) {
      for (int32_t c = 0; c < 2; ++c) {
        const float a = 0.001f * static_cast<float>(f);
        state.matrix = _sSerial::_sMatrix34::unit;
        state.matrix.m[0][0] = state.matrix.m[2][2] = std::cos(a);
        state.matrix.m[0][2] = std::sin(a);
        state.matrix.m[2][0] = -std::sin(a);
        state.matrix.m[0][3] = 3.0f * static_cast<float>(c);
        state.matrix.m[2][3] = 0.5f * static_cast<float>(f);
        state.steer = std::sin(a * 10.0f);
        state.accel = 1.0f;
        g->set(c, f, (f * 1000 + 30) / 60, 4, &state);
      }
    }
    g->closeRecording(6, nullptr, nullptr, 0, 1);
    return g;
  }();
  return *ghost;
}

// The binary-search form of get: the first frame at or after the time, then the same step.
bool getBinary(cGhostResource& g, long car, long time, cCarState* state, std::vector<int32_t>& times,
               _sSerial::_sVector3d& prev) {
  const auto it = std::lower_bound(times.begin() + 1, times.end(), static_cast<int32_t>(time));
  if (it == times.end()) return false;
  const long f = it - times.begin();
  const auto* r0 = g.record(car, f - 1);
  const auto* r1 = g.record(car, f);
  const float d = static_cast<float>(r1->slTime - r0->slTime);
  const float t = d > 0.000001f ? std::clamp((static_cast<float>(time) - static_cast<float>(r0->slTime)) / d, 0.0f, 1.0f) : 0.0f;
  g.createCarState(r0, r1, t, &g.aPlayerInfo[car].carSpec, prev, state);
  return true;
}

void BM_GhostGetLastFrame(benchmark::State& state) {
  cGhostResource& g = fullGhost();
  std::vector<int32_t> times(static_cast<size_t>(kFrames));
  for (int32_t f = 0; f < kFrames; ++f) times[static_cast<size_t>(f)] = g.record(0, f)->slTime;
  const long last = times.back();
  constexpr int kReps = 200;
  cCarState s;
  _sSerial::_sVector3d prev{};
  bool ok = true;
  for (auto _ : state) {
    benchCompare(
        state, "linear_us",
        [&] {
          const auto start = Clock::now();
          for (int i = 0; i < kReps; ++i) ok = g.get(0, last - (i & 1), &s) && ok;
          return nanosecondsSince(start);
        },
        "binary_us",
        [&] {
          const auto start = Clock::now();
          for (int i = 0; i < kReps; ++i) ok = getBinary(g, 0, last - (i & 1), &s, times, prev) && ok;
          return nanosecondsSince(start);
        },
        kReps);
  }
  if (!ok) state.SkipWithError("a replay fell outside the recording");
  state.counters["frame_share_pct"] = 2.0 * state.counters["linear_us"] * 1000.0 / kFrameNs * 100.0;
  state.counters["goal_pct"] = 1.0;
  benchmark::DoNotOptimize(s.position);
}
BENCHMARK(BM_GhostGetLastFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GhostSaveLoad(benchmark::State& state) {
  cGhostResource& g = fullGhost();
  vantortest::TempDir dir("vantor-ghost-bench-");
  if (!dir.made()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string ghostFile = dir.file("race.gst");
  const std::string plainFile = dir.file("plain.bin");
  char name[cGhostResource::kNameSize];
  if (!g.save(ghostFile.c_str(), 6, nullptr, nullptr, 0, 1, name)) {
    state.SkipWithError("save failed");
    return;
  }
  std::vector<uint8_t> bytes(2000 + static_cast<size_t>(kFrames) * 2 * 44);
  {
    FILE* f = std::fopen(ghostFile.c_str(), "rb");
    if (f == nullptr || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
  }
  cGhostResource loaded;
  bool ok = true;
  for (auto _ : state) {
    benchCompare(
        state, "save_ms",
        [&] {
          const auto start = Clock::now();
          ok = g.save(ghostFile.c_str(), 6, nullptr, nullptr, 0, 1, name) && ok;
          return nanosecondsSince(start);
        },
        "fwrite_ms",
        [&] {
          const auto start = Clock::now();
          FILE* f = std::fopen(plainFile.c_str(), "wb");
          ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && ok;
          if (f != nullptr) std::fclose(f);
          return nanosecondsSince(start);
        },
        1000);
    const double saveRatio = state.counters["ratio"];
    benchCompare(
        state, "load_ms",
        [&] {
          const auto start = Clock::now();
          ok = loaded.load(ghostFile.c_str()) && ok;
          return nanosecondsSince(start);
        },
        "fread_ms",
        [&] {
          const auto start = Clock::now();
          std::vector<uint8_t> in(bytes.size());
          FILE* f = std::fopen(plainFile.c_str(), "rb");
          ok = f != nullptr && std::fread(in.data(), 1, in.size(), f) == in.size() && ok;
          if (f != nullptr) std::fclose(f);
          benchmark::DoNotOptimize(in.data());
          return nanosecondsSince(start);
        },
        1000);
    state.counters["load_ratio"] = state.counters["ratio"];
    state.counters["save_ratio"] = saveRatio;
  }
  state.counters.erase("ratio");
  state.counters["goal_ratio"] = 3.0;
  if (!ok || loaded.getFrameCount() != kFrames) state.SkipWithError("a file did not go through");
}
BENCHMARK(BM_GhostSaveLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
