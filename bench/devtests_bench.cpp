// The replay-camera editor's region search in one run: findRegion over a full two-car ghost
// (21,600 frames at 60 a second) for a camera range the followed car never crosses (the whole
// recording scanned), beside a plain loop of the same searchPointByArc calls over the same records.
// "ratio" is the search over the loop (goal: at most 1.2: the search adds little to the path
// lookups it needs).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/GhostResource.h"
#include "game/devtests/SeqPartReplayEdit.h"
#include "game/devtests/SeqReplayCameraEdit.h"
#include "game/util/Wavelet.h"
#include "game/util/PathUtil.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/coursewriter/RoadWriter.h"

namespace {

constexpr int32_t kFrames = cGhostResource::kCapacity;

const cPathUtil& circuitPath() {
  static const std::unique_ptr<cPathUtil> path = [] {
    auto p = std::make_unique<cPathUtil>();
    const coursewriter::Bytes bytes = coursewriter::pointPath(coursewriter::makeCircuit().center);
    p->loadFromMemory(bytes.data(), bytes.size());
    return p;
  }();
  return *path;
}

// Both cars over the whole capacity, running to and fro over the first half of the circuit, one
// path point every 8 frames: a range on the other half is never crossed, so the search scans
// every frame (its worst case).
cGhostResource& fullGhost() {
  static cGhostResource* ghost = [] {
    const cPathUtil& path = circuitPath();
    auto* g = new cGhostResource;
    g->openRecording(2);
    cCarState state;
    for (int32_t f = 0; f < kFrames; ++f) {
      for (int32_t c = 0; c < 2; ++c) {
        state.matrix = _sSerial::_sMatrix34::unit;
        const float half = 0.5f * static_cast<float>(path.getCount());
        const float walked = std::fmod(static_cast<float>(f) / 8.0f + 2.0f * static_cast<float>(c), 2.0f * half);
        const _sSerial::_sVector3d p = path.getPointEx(walked < half ? walked : 2.0f * half - walked);
        state.matrix.m[0][3] = p.x;
        state.matrix.m[1][3] = p.y;
        state.matrix.m[2][3] = p.z;
        g->set(c, f, (f * 1000 + 30) / 60, 4, &state);
      }
    }
    g->closeRecording(6, nullptr, nullptr, 0, 1);
    return g;
  }();
  return *ghost;
}

void BM_FindRegionBesideThePathLookups(benchmark::State& state) {
  const cPathUtil& path = circuitPath();
  cGhostResource& ghost = fullGhost();
  const auto n = static_cast<float>(path.getCount());
  float sink = 0.0f;
  const auto search = [&] {
    const auto t0 = Clock::now();
    unsigned long start = 0;
    unsigned long length = 0;
    seqReplayCameraEdit::findRegion(&ghost, &path, true, 0.6f * n, 0.7f * n, start, length);
    benchmark::DoNotOptimize(start);
    return nanosecondsSince(t0);
  };
  const auto loop = [&] {
    const auto t0 = Clock::now();
    for (int32_t f = ghost.getFrameCount() - 1; f >= 0; --f) {
      sink += path.searchPointByArc(ghost.record(0, f)->v3Pos, true);
    }
    benchmark::DoNotOptimize(sink);
    return nanosecondsSince(t0);
  };
  for (auto _ : state) benchCompare(state, "find_region_us", search, "arc_loop_us", loop);
}
BENCHMARK(BM_FindRegionBesideThePathLookups)->Iterations(1)->Unit(benchmark::kMillisecond);

// The part replay editor's "Wavelet" on a 256-frame range at knot spacing 2 (131 coefficients)
// beside one plain pass of the same N x m B-spline evaluations ("ratio": goal at most 40, and the
// fit under 2 ms, since it runs within one frame on a button).
void BM_WaveletFitBesideOneEvaluationPass(benchmark::State& state) {
  auto edit = std::make_unique<seqPartReplayEdit>();
  for (int32_t f = 0; f < seqPartReplayEdit::kFrames; ++f) {
    edit->setReplay(seqPartReplayEdit::kCURVE_ACCEL, f, (f * 37 + (f * f) % 91) % 256);
  }
  edit->setCaret(100, 355);
  constexpr int32_t kN = 256;
  constexpr int32_t kS = 2;
  constexpr int32_t kM = kN / kS + 3;
  float sink = 0.0f;
  const auto fit = [&] {
    const auto t0 = Clock::now();
    edit->doWaveletCaretRange(kS);
    benchmark::DoNotOptimize(edit->getReplayBuf());
    return nanosecondsSince(t0);
  };
  const auto pass = [&] {
    const auto t0 = Clock::now();
    for (int32_t k = 0; k < kN; ++k) {
      for (int32_t j = 0; j < kM; ++j) {
        sink += cWavelet::evaluateScaling(static_cast<float>(k) / kS - static_cast<float>(j - 3));
      }
    }
    benchmark::DoNotOptimize(sink);
    return nanosecondsSince(t0);
  };
  for (auto _ : state) benchCompare(state, "wavelet_fit_us", fit, "evaluation_pass_us", pass);
}
BENCHMARK(BM_WaveletFitBesideOneEvaluationPass)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
