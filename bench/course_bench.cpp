// Road collision queries on the circuit of tools/coursewriter scaled to 19,200 triangles (1,600
// rows of 12) and 800 areas, at the 1,600 centre-path points moved 2 m to the side:
// - check and checkWall one after the other along the path with the caches of one result
//   record kept (warm), as a car asks them frame after frame;
// - check with the caches cleared before each query (every area tested, then the walk from
//   the area's start triangle);
// - the peer: the plain search, every triangle tested for the point, then the same surface
//   evaluation;
// in one run, with the ratios peer / warm as counters (goal: at least 50), and a frame's 18
// queries of two cars (each a wall query of its body and eight road queries of its tyres and
// body corners) in microseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/BenchClock.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "tools/coursewriter/RoadWriter.h"

namespace {

struct Track {
  coursewriter::Bytes file;
  std::vector<cVector> points;  // the query points along the path
};

const Track& track() {
  static const Track t = [] {
    coursewriter::CircuitSpec spec;
    spec.points = 1600;
    spec.radius = 300.0f;
    const coursewriter::Circuit circuit = coursewriter::makeCircuit(spec);
    Track out;
    out.file = coursewriter::roadFile(circuit.mesh);
    const size_t n = circuit.center.size();
    for (size_t i = 0; i < n; ++i) {
      const coursewriter::PathPoint& a = circuit.center[i];
      const coursewriter::PathPoint& b = circuit.center[(i + 1) % n];
      const float dx = b.x - a.x, dz = b.z - a.z;
      const float len = std::sqrt(dx * dx + dz * dz);
      out.points.push_back({a.x + 2.0f * dz / len, a.y + 0.5f, a.z - 2.0f * dx / len});
    }
    return out;
  }();
  return t;
}

float readFloat(const uint8_t* p) {
  float f = 0.0f;
  std::memcpy(&f, p, 4);
  return f;
}

// The plain search: the first triangle whose three edges hold the point, then the surface.
int bruteForce(_cResult& r) {
  const _cRoadCollision* road = cGetCurrentRoad();
  const uint32_t triangles = road->count(_cRoadCollision::kTABLE_TRIANGLE);
  const float x = r.v3Position.x, z = r.v3Position.z;
  for (uint32_t t = 0; t < triangles; ++t) {
    const uint8_t* tri = road->record(_cRoadCollision::kTABLE_TRIANGLE, t);
    float vx[3], vz[3];
    for (int k = 0; k < 3; ++k) {
      int32_t v = 0;
      std::memcpy(&v, tri + 4 * k, 4);
      const uint8_t* vert = road->record(_cRoadCollision::kTABLE_VERTEX, static_cast<uint32_t>(v));
      vx[k] = readFloat(vert);
      vz[k] = readFloat(vert + 8);
    }
    bool inside = true;
    for (int k = 0; k < 3 && inside; ++k) {
      const int a = (k + 2) % 3, b = k;
      inside = (vz[b] - vz[a]) * (x - vx[a]) - (vx[b] - vx[a]) * (z - vz[a]) >= 0.0f;
    }
    if (inside) {
      r.slTriangle = static_cast<int32_t>(t);
      return cProcessRoad(r);
    }
  }
  return 0;
}

void BM_RoadQueries(benchmark::State& state) {
  const Track& t = track();
  cSetCurrentRoad(t.file.data(), t.file.size());
  cCourseCollision course;  // the course collision's queries, on the current road
  _wallChkData = 0x40;
  const size_t n = t.points.size();
  double warmCheck = 0, warmWall = 0, cold = 0, brute = 0, frame = 0;
  int64_t hits = 0, frames = 0;
  for (auto _ : state) {
    cCrsColliResult road, wall;
    auto start = Clock::now();
    for (size_t i = 0; i < n; ++i) {
      const cVector& p = t.points[i];
      hits += course.check(road, {p.x, p.y, p.z});
    }
    warmCheck += nanosecondsSince(start);
    start = Clock::now();
    for (size_t i = 1; i <= n; ++i) {
      const cVector& p = t.points[i % n];
      const cVector& q = t.points[i - 1];
      hits += course.checkWall(wall, {p.x, p.y, p.z}, {q.x, q.y, q.z});
    }
    warmWall += nanosecondsSince(start);
    start = Clock::now();
    for (size_t i = 0; i < n; ++i) {
      cInitResult(road);
      const cVector& p = t.points[i];
      hits += course.check(road, {p.x, p.y, p.z});
    }
    cold += nanosecondsSince(start);
    start = Clock::now();
    for (size_t i = 0; i < n; i += 8) {
      _cResult r{};
      cInitResult(r);
      r.v3Position = r.v3PrevPosition = t.points[i];
      hits += bruteForce(r);
    }
    brute += nanosecondsSince(start) * 8.0;
    // Two cars a quarter of the loop apart, 9 queries each a frame.
    cCrsColliResult cars[2][9];
    start = Clock::now();
    for (size_t f = 1; f < n; ++f) {
      for (size_t c = 0; c < 2; ++c) {
        const cVector& p = t.points[(f + c * n / 4) % n];
        const cVector& q = t.points[(f - 1 + c * n / 4) % n];
        hits += course.checkWall(cars[c][0], {p.x, p.y, p.z}, {q.x, q.y, q.z});
        for (int k = 1; k < 9; ++k) {
          const float dx = (k & 1) != 0 ? 0.8f : -0.8f;
          const float dz = (k & 2) != 0 ? 1.3f : -1.3f;
          const float reach = k >= 5 ? 1.4f : 1.0f;
          hits += course.check(cars[c][k], {p.x + reach * dx, p.y, p.z + reach * dz});
        }
      }
      ++frames;
    }
    frame += nanosecondsSince(start);
  }
  benchmark::DoNotOptimize(hits);
  const double queries = static_cast<double>(state.iterations()) * static_cast<double>(n);
  state.counters["warm_check_ns"] = warmCheck / queries;
  state.counters["warm_wall_ns"] = warmWall / queries;
  state.counters["cold_check_ns"] = cold / queries;
  state.counters["brute_ns"] = brute / queries;
  state.counters["ratio_check"] = warmCheck > 0 ? brute / warmCheck : 0;
  state.counters["ratio_wall"] = warmWall > 0 ? brute / warmWall : 0;
  state.counters["ratio_cold"] = cold > 0 ? brute / cold : 0;
  state.counters["frame_18_us"] = frame / static_cast<double>(frames) / 1000.0;
  state.counters["goal_ratio"] = 50;
  // Every query finds the road: 3 n + n / 8 + 18 (n - 1) a pass.
  const double expected = 3.0 * static_cast<double>(n) + static_cast<double>((n + 7) / 8) + 18.0 * static_cast<double>(n - 1);
  state.counters["hit_share"] = static_cast<double>(hits) / (expected * static_cast<double>(state.iterations()));
  cClearCurrentRoad();
}
BENCHMARK(BM_RoadQueries)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

