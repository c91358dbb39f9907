// A replay-camera set of 48 overlapping tracks (four keys each) over a 3,000-point centre path,
// a car moving 1.5 points a frame over two laps:
// - ours: cExecutor::update by window (the current track kept while it covers the car), then
//   load into a game camera;
// - the peer: the plain form of the same work, every track's window tested each frame and the
//   first that covers the car evaluated and loaded the same way;
// in one run, with the ratio peer / ours as a counter (goal: at least 1, ours never slower)
// and the frame's cost in nanoseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "game/camera/Camera.h"
#include "game/camera/LibRepCam.h"
#include "kormelin/System.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/repcamwriter/RepCamWriter.h"

namespace {

using Clock = std::chrono::steady_clock;
using Vec = _sSerial::_sVector3d;

double nanosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

constexpr uint32_t kPoints = 3000;
constexpr int kTracks = 48;

LibRepCam::cExecutor* makeBenchSet(const std::vector<coursewriter::PathPoint>& center) {
  auto* set = static_cast<LibRepCam::cExecutor*>(LibRepCam::cExecutor::getClassObject()->_create());
  const float step = static_cast<float>(kPoints) / kTracks;
  for (int i = 0; i < kTracks; ++i) {
    const float begin = step * static_cast<float>(i);
    std::vector<repcamwriter::KeySpec> keys;
    for (int k = 0; k < 4; ++k) {
      const float t = static_cast<float>(k) / 3.0f;
      const coursewriter::PathPoint& p = center[static_cast<size_t>(begin + t * step) % center.size()];
      keys.push_back({t, Vec{p.x + 8.0f, p.y + 6.0f, p.z}, Vec{p.x, p.y, p.z}, Vec{p.x + 8.0f, p.y + 7.0f, p.z},
                      0.8f, 0.25f, 0.5f});
    }
    set->addCamera(repcamwriter::makeTrack("t", begin, step * 1.25f, 1u, keys));
  }
  return set;
}

// The peer's frame: the first window that covers the position, evaluated and loaded.
LibRepCam::cCam* scanFrame(LibRepCam::cExecutor& set, const Vec& car, float position, cCamera& camera) {
  const float test = std::trunc(position);
  for (uint32_t i = 0; i < set.getCameraCount(); ++i) {
    LibRepCam::cCam* c = set.getCamera(i);
    if (c->isInside(test, kPoints)) {
      set.update(kPoints, car, position, false, i);
      set.load(&camera);
      return c;
    }
  }
  return nullptr;
}

void BM_ReplaySetFrame(benchmark::State& state) {
  kormelin::System::initializeSystem(0, nullptr);
  coursewriter::CircuitSpec spec;
  spec.points = kPoints;
  spec.radius = 500.0f;
  const coursewriter::Circuit circuit = coursewriter::makeCircuit(spec);
  LibRepCam::cExecutor* ours = makeBenchSet(circuit.center);
  LibRepCam::cExecutor* peer = makeBenchSet(circuit.center);
  cCamera camera;
  const int frames = static_cast<int>(2.0f * kPoints / 1.5f);
  double oursNs = 0.0, peerNs = 0.0;
  int64_t found = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    for (int f = 0; f < frames; ++f) {
      const float position = std::fmod(1.5f * static_cast<float>(f), static_cast<float>(kPoints));
      const coursewriter::PathPoint& p = circuit.center[static_cast<size_t>(position)];
      if (ours->update(kPoints, Vec{p.x, p.y, p.z}, position, false, LibRepCam::cExecutor::kAUTO) != nullptr) {
        ours->load(&camera);
        ++found;
      }
    }
    oursNs += nanosecondsSince(start);
    benchmark::DoNotOptimize(camera.mtxView);
    start = Clock::now();
    for (int f = 0; f < frames; ++f) {
      const float position = std::fmod(1.5f * static_cast<float>(f), static_cast<float>(kPoints));
      const coursewriter::PathPoint& p = circuit.center[static_cast<size_t>(position)];
      benchmark::DoNotOptimize(scanFrame(*peer, Vec{p.x, p.y, p.z}, position, camera));
    }
    peerNs += nanosecondsSince(start);
    benchmark::DoNotOptimize(camera.mtxView);
  }
  const double total = static_cast<double>(state.iterations()) * frames;
  state.counters["ours_frame_ns"] = oursNs / total;
  state.counters["scan_frame_ns"] = peerNs / total;
  state.counters["ratio_scan"] = oursNs > 0 ? peerNs / oursNs : 0;
  state.counters["goal_ratio"] = 1;
  state.counters["covered_share"] = static_cast<double>(found) / total;
  ours->unlink();
  peer->unlink();
  kormelin::System::terminateSystem();
}

}  // namespace

BENCHMARK(BM_ReplaySetFrame)->Iterations(20)->Unit(benchmark::kMillisecond);
