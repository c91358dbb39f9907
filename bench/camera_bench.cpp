// A replay-camera set of 48 overlapping tracks (four keys each) over a 3,000-point centre path,
// a car moving 1.5 points a frame over two laps:
// - ours: cExecutor::update by window (the current track kept while it covers the car), then
//   load into a game camera;
// - the peer: the plain form of the same work, every track's window tested each frame and the
//   first that covers the car evaluated and loaded the same way;
// in one run, with the ratio peer / ours as a counter (goal: at least 1, ours never slower)
// and the frame's cost in nanoseconds.
//
// The race director's full frame with two cars moving round the same 3,000-point circuit
// (with its edge paths and corners) during the race, beside the two searchPointByArc calls
// that every frame must make to place the cars on the path (the peer), in one run, with the
// ratio ours / peer (goal: at most 3), each the fastest of alternating rounds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/math/zirn_random_core.h"
#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/RaceCourse.h"
#include "game/camera/Camera.h"
#include "game/camera/LibRepCam.h"
#include "game/camera/SuperPlayCamera.h"
#include "game/carmodel/CarState.h"
#include "game/renderer/Renderer.h"
#include "game/util/PathUtil.h"
#include "kormelin/System.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/coursewriter/RoadWriter.h"
#include "tools/repcamwriter/RepCamWriter.h"

namespace {

using Vec = _sSerial::_sVector3d;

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

// The course as the director reads it: a lap course on the circuit's centre path.
class BenchCourse : public iRaceCourse {
public:
  explicit BenchCourse(const std::vector<coursewriter::PathPoint>& center) {
    const coursewriter::Bytes bytes = coursewriter::pointPath(center);
    path.loadFromMemory(bytes.data(), bytes.size());
  }
  void create(unsigned long, bool) override {}
  uint32_t getCourseKey() const override { return 0; }
  int32_t getCourseType() const override { return kCOURSE_TYPE_LAP; }
  int32_t getCheckpointCount() const override { return 2; }
  int32_t getLapCount() const override { return 1000; }
  int32_t getSongForDay() const override { return 0; }
  int32_t getSongForNight() const override { return 0; }
  const cPathUtil* getCenterPath() const override { return &path; }
  int32_t getPathLength() const override { return path.getCount(); }
  int32_t getStartPosition(long, Vec&, Vec&) const override { return 0; }
  float getCheckpoint(long) const override { return 0.0f; }
  bool isCheckPointPassed(cCourseProgress*) override { return false; }
  bool isGoalPassed(cCourseProgress*) const override { return false; }
  void tickModel() override {}
  void updateModel() override {}
  void drawModel() override {}
  void resetModel() override {}
  void initResult(cCrsColliResult&) const override {}
  cPathUtil path;
};

// The director with the circuit's edge paths and corners given from memory (no course table).
class BenchDirector : public cSuperPlayCamera {
public:
  void loadCircuit(const coursewriter::Circuit& circuit) {
    const coursewriter::Bytes l = coursewriter::pointPath(circuit.sideL);
    const coursewriter::Bytes r = coursewriter::pointPath(circuit.sideR);
    const coursewriter::Bytes c = coursewriter::cornerFile(circuit.corners);
    sidePathL.loadFromMemory(l.data(), l.size());
    sidePathR.loadFromMemory(r.data(), r.size());
    cornerSegment.loadFromMemory(c.data(), c.size());
    pLeftPath = &sidePathL;
    pRightPath = &sidePathR;
  }
};

// A car's pose at a fractional path index, heading along the path.
_sSerial::_sMatrix34 poseAt(const cPathUtil& path, float index) {
  Vec p{}, q{};
  path.getPointByLerp(index, true, p);
  path.getPointByLerp(index + 0.5f, true, q);
  Vec f{q.x - p.x, 0.0f, q.z - p.z};
  const float l = std::sqrt(f.x * f.x + f.z * f.z);
  f = l > 0.0f ? Vec{f.x / l, 0.0f, f.z / l} : Vec{0.0f, 0.0f, 1.0f};
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  m.m[0][0] = f.z;
  m.m[2][0] = -f.x;
  m.m[0][2] = f.x;
  m.m[2][2] = f.z;
  m.m[0][3] = p.x;
  m.m[1][3] = p.y;
  m.m[2][3] = p.z;
  return m;
}

void BM_DirectorFrame(benchmark::State& state) {
  kormelin::System::initializeSystem(0, nullptr);
  coursewriter::CircuitSpec spec;
  spec.points = kPoints;
  spec.radius = 500.0f;
  const coursewriter::Circuit circuit = coursewriter::makeCircuit(spec);
  BenchCourse course(circuit.center);
  cGameSession session;
  cRace race(0);
  session.pRace = &race;
  race.slState = cRace::kRACE_STATE_RACING;
  cRenderer renderer;
  cRenderer::_pInstance = &renderer;

  // The poses of both cars for every frame, made before the clock runs.
  const int frames = 2000;
  std::vector<_sSerial::_sMatrix34> poses[2];
  for (int f = 0; f < frames; ++f) {
    poses[0].push_back(poseAt(course.path, std::fmod(20.0f + 1.5f * static_cast<float>(f), kPoints)));
    poses[1].push_back(poseAt(course.path, std::fmod(10.0f + 1.4f * static_cast<float>(f), kPoints)));
  }
  cActor a(nullptr, nullptr), b(nullptr, nullptr);
  a.slSlot = 0;
  b.slSlot = 1;
  a.pCurrentCarState = &a.carState;
  b.pCurrentCarState = &b.carState;
  const auto place = [&](int f) {
    for (int i = 0; i < 2; ++i) {
      cCarState& s = i == 0 ? a.carState : b.carState;
      s.matrix = poses[i][static_cast<size_t>(f)];
      s.position = Vec{s.matrix.m[0][3], s.matrix.m[1][3], s.matrix.m[2][3]};
      s.speed = 200.0f;
    }
  };
  BenchDirector director;
  std::srand(1);
  _sRandom::initRandMT(1);
  float sink = 0.0f;
  // One measurement: a race of 2,000 frames from a fresh set-up; the fastest of alternating
  // rounds counts (the machine is shared).
  const auto ours = [&]() -> int64_t {
    director.initialize(&course, &a, &b, "replay_cam", 0);
    director.loadCircuit(circuit);
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < frames; ++f) {
      place(f);
      director.update(false);
    }
    benchmark::DoNotOptimize(director.mtxView);
    return static_cast<int64_t>(nanosecondsSince(start));
  };
  const auto peer = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < frames; ++f) {
      place(f);
      for (const cActor* car : {&a, &b}) {
        const _sSerial::_sMatrix34& m = car->pCurrentCarState->matrix;
        sink += course.path.searchPointByArc(Vec{m.m[0][3], m.m[1][3], m.m[2][3]}, true);
      }
    }
    benchmark::DoNotOptimize(sink);
    return static_cast<int64_t>(nanosecondsSince(start));
  };
  for (auto _ : state) benchCompare(state, "director_frame_us", ours, "two_searches_us", peer, frames);
  state.counters["goal_ratio_max"] = 3;
  // The hand-made set is an object of the framework: it goes before the framework does.
  director.getManualMode().destroy();
  director.terminate();
  session.pRace = nullptr;
  cRenderer::_pInstance = nullptr;
  kormelin::System::terminateSystem();
}

}  // namespace

BENCHMARK(BM_DirectorFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaySetFrame)->Iterations(20)->Unit(benchmark::kMillisecond);
