// Frame pacing quality at interval 1 (60 Hz) over 600 frames: the mean and the 99th
// percentile of the frame time against the 16.67 ms target. Once for the monotonic-clock
// pacer alone with a simulated game frame, once for the engine's whole loop on its window,
// brought up, paced (the 16/17/17 ms cadence of the renderer's timer) and swapped by the scene
// frame (with DISPLAY set, e.g. on Xvfb, where no vertical sync exists).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <numeric>
#include <vector>

#include "engine/window/FramePacer.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "bench/BenchShaderTree.h"


namespace {

constexpr int kFrames = 600;

// The game of the window benchmark: clears the window and notes when each frame began.
std::vector<int64_t>* g_frameStarts = nullptr;

void report(benchmark::State& state, const std::vector<int64_t>& boundaries) {
  std::vector<double> ms;
  for (size_t i = 1; i < boundaries.size(); ++i) ms.push_back(static_cast<double>(boundaries[i] - boundaries[i - 1]) / 1e6);
  if (ms.empty()) return;
  const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  const double p99 = sorted[static_cast<size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
  const double p1 = sorted[static_cast<size_t>(0.01 * static_cast<double>(sorted.size() - 1))];
  state.counters["target_ms"] = 1000.0 / 60.0;
  state.counters["mean_ms"] = mean;
  state.counters["p1_ms"] = p1;
  state.counters["p99_ms"] = p99;
  state.counters["max_ms"] = sorted.back();
}

// Busy work of a game frame, in nanoseconds.
void work(int64_t ns) {
  const int64_t until = sFramePacer::monotonicNow() + ns;
  while (sFramePacer::monotonicNow() < until) {
  }
}

void BM_PacerAlone(benchmark::State& state) {
  for (auto _ : state) {
    sFramePacer pacer;
    std::vector<int64_t> boundaries;
    boundaries.reserve(kFrames + 1);
    uint32_t seed = 12345;
    for (int i = 0; i <= kFrames; ++i) {
      seed = seed * 1103515245u + 12345u;
      work(2000000 + static_cast<int64_t>(seed >> 16) % 6000000);  // 2 to 8 ms of game frame
      pacer.wait(1, true);
      boundaries.push_back(sFramePacer::monotonicNow());
    }
    report(state, boundaries);
  }
}
BENCHMARK(BM_PacerAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EngineLoopOnWindow(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no DISPLAY (run on Xvfb: tools/xvfb-fixture.sh start <dir>)");
    return;
  }
  for (auto _ : state) {
    _sSystem::resetForTest();
    _sSystem::ulWindowSizeX = 640;
    _sSystem::ulWindowSizeY = 480;
    _sSystem::ulIntervalCount = 1;
    std::strcpy(_sSystem::strTitleName, "engine pacing");
    _sInterface::setJoystickPath("/nonexistent/js0");
    if (benchShaderTree().empty()) {
      state.SkipWithError("no shader tree");
      return;
    }
    if (!_sSystem::initialize(nullptr, 0)) {
      state.SkipWithError("the window did not open");
      return;
    }
    std::vector<int64_t> starts;
    starts.reserve(kFrames + 1);
    g_frameStarts = &starts;
    for (int i = 0; i <= kFrames; ++i) _sSystem::execute();
    g_frameStarts = nullptr;
    _sSystem::terminate();
    report(state, starts);
  }
}
BENCHMARK(BM_EngineLoopOnWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

void _sSystem::userInitialize() {}

void _sSystem::userExecute() {
  if (g_frameStarts != nullptr) g_frameStarts->push_back(sFramePacer::monotonicNow());
  glClearColor(static_cast<float>(ulCount % 60) / 60.0f, 0.2f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void _sSystem::userTerminate() {}
