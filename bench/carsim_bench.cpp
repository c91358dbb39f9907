// The player car on the circuit of tools/coursewriter (the data tree's course), in one run:
// - a frame: cKelmCar::tick at the 60 Hz game clock under full throttle and a swinging wheel,
//   then the frame's nine road queries at the car (the road under the body and each tyre, the
//   walls at the four body corners) on the course collision; reported in microseconds, with
//   the frames that fit the 16.67 ms frame as the ratio (goal: under 100 us, a ratio of at
//   least 166);
// - init: a new car placed at its start with the 30000-record reference path read from
//   ./data/PATH and analysed, in milliseconds, with 20 ms / init as the ratio (goal: at
//   least 1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/playerdata/CarSpec.h"
#include "game/tests/carsim/TraceUi.h"
#include "game/tests/fakes/RaceFakes.h"
#include "tools/coursewriter/RoadWriter.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameUs = 1e6 / 60.0;
constexpr double kTickGoalUs = 100.0;
constexpr double kInitGoalMs = 20.0;
constexpr uint32_t kRingwood = 6;  // the circuit's course word, forward

double microsecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The circuit's road made current, its centre path as the course and its forward reference
// path written below a private working folder.
struct Circuit {
  Circuit() {
    const coursewriter::Circuit c = coursewriter::makeCircuit();
    road = coursewriter::roadFile(c.mesh);
    course.loadPoints(c.center);
    course.key = kRingwood;
    home = std::filesystem::current_path();
    char dir[] = "/tmp/vantor-carsim-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) std::abort();
    folder = dir;
    std::filesystem::create_directories(folder / "data" / "PATH");
    std::filesystem::current_path(folder);
    const coursewriter::Bytes path = coursewriter::referencePath(c.forward);
    FILE* f = std::fopen("data/PATH/Ringwood_F.dat", "wb");
    if (f == nullptr || std::fwrite(path.data(), 1, path.size(), f) != path.size()) std::abort();
    std::fclose(f);
    start = c.center[1];
  }
  ~Circuit() {
    std::error_code ignored;
    std::filesystem::current_path(home, ignored);
    std::filesystem::remove_all(folder, ignored);
  }
  coursewriter::Bytes road;
  race_fakes::FakeCourse course;
  std::filesystem::path home, folder;
  coursewriter::PathPoint start;
};

Circuit& circuit() {
  static Circuit c;
  return c;
}

cCarSpec spec() {
  cCarSpec s{};
  s.nCarID = 0x0203;
  s.Tune = 0x7FFF;
  s.CarFlags = 0x00000200u;
  return s;
}

struct Car {
  Car() : car(kCAR_DRIVE_MODE_PLAYER, nullptr) {
    Circuit& c = circuit();
    state.position = {c.start.x, c.start.y + 0.5f, c.start.z};
    car.ppCarState = &slot;
    car.pCourse = &c.course;
    car.pCarSpec = &carSpec;
    car.slActorIndex = 0;
  }
  cCarSpec carSpec = spec();
  cCarState state;
  cCarState* slot = &state;
  cKelmCar car;
};

void BM_KelmCarFrame(benchmark::State& state) {
  Circuit& c = circuit();
  cSetCurrentRoad(c.road.data(), c.road.size());
  cCourseCollision roads;
  carsim_test::TraceUi ui;
  cUi::pInstance = &ui;
  Car car;
  car.car.init(0);
  car.car.bRacing = true;
  car.car.bInputOff = false;
  // Without a game session the race pace is not run; hold it where it starts a race.
  car.car.fPaceRate = car.car.fPaceRateSmooth = 1.0f;
  cCrsColliResult results[9];
  double tickUs = 0.0, queryUs = 0.0;
  int64_t frames = 0, hits = 0, roadHits = 0;
  for (auto _ : state) {
    // Full throttle, the wheel swinging across the road every four seconds.
    const int8_t steer = static_cast<int8_t>(60.0 * std::sin(static_cast<double>(frames) * 3.14159265 / 120.0));
    ui.set(255, 0, steer);
    const unsigned long time = static_cast<unsigned long>((frames + 1) * 1000 / 60);
    auto t0 = Clock::now();
    car.car.tick(time);
    tickUs += microsecondsSince(t0);
    t0 = Clock::now();
    const _sSerial::_sVector3d& p = car.state.position;
    const float yaw = car.state.rotation.y;
    const float cs = std::cos(yaw), sn = std::sin(yaw);
    roadHits += roads.check(results[0], p);
    for (int k = 0; k < 4; ++k) {
      const float x = (k & 1) != 0 ? -0.8f : 0.8f, z = k < 2 ? 1.3f : -1.3f;
      const _sSerial::_sVector3d tyre{p.x + cs * x + sn * z, p.y, p.z - sn * x + cs * z};
      const _sSerial::_sVector3d corner{p.x + 1.2f * (cs * x + sn * z), p.y, p.z + 1.4f * (-sn * x + cs * z)};
      roadHits += roads.check(results[1 + k], tyre);
      hits += roads.checkWall(results[5 + k], p, corner);
    }
    queryUs += microsecondsSince(t0);
    ++frames;
  }
  benchmark::DoNotOptimize(hits);
  benchmark::DoNotOptimize(roadHits);
  const double frameUs = (tickUs + queryUs) / static_cast<double>(frames);
  state.counters["tick_us"] = tickUs / static_cast<double>(frames);
  state.counters["queries_us"] = queryUs / static_cast<double>(frames);
  state.counters["frame_us"] = frameUs;
  state.counters["ratio_frame_budget"] = frameUs > 0.0 ? kFrameUs / frameUs : 0.0;
  state.counters["goal_ratio"] = kFrameUs / kTickGoalUs;
  state.counters["speed_kmh"] = car.state.speed;
  // The car stays on the circuit: the body and tyre queries find the road.
  state.counters["road_hit_share"] = static_cast<double>(roadHits) / (5.0 * static_cast<double>(frames));
  cUi::pInstance = nullptr;
  cClearCurrentRoad();
}
BENCHMARK(BM_KelmCarFrame)->Iterations(6000)->Unit(benchmark::kMicrosecond);

void BM_KelmCarInit(benchmark::State& state) {
  circuit();
  double us = 0.0;
  int64_t runs = 0;
  float placed = 0.0f;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Car car;
    car.car.init(0);
    us += microsecondsSince(t0);
    placed += car.car.fPathIndex;
    ++runs;
  }
  benchmark::DoNotOptimize(placed);
  const double ms = us / static_cast<double>(runs) / 1000.0;
  state.counters["init_ms"] = ms;
  state.counters["ratio_budget"] = ms > 0.0 ? kInitGoalMs / ms : 0.0;
  state.counters["goal_ratio"] = 1.0;
}
BENCHMARK(BM_KelmCarInit)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
