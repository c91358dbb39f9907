// The course objects' visibility tables, in one run each beside its peer:
// - searchPointNew over 10,000 sample points on a winding closed loop with a road section
//   passing over another, for 1,000 positions along it; the peer is the plain nearest-point
//   scan of the same points (no height rule, no segment choice);
// - loadFile of a table of 10,000 points with 60 ids each (about 1.3 MB) beside fread of the
//   same file into memory.
// The counters are the microseconds per round of each and their ratio (ours / peer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchCompare.h"
#include "game/course/VisibleManager.h"
#include "platform/tests/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using _sSerial::_sVector3d;

int64_t nanosecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

std::vector<_sVector3d> loop(int n) {
  std::vector<_sVector3d> points;
  for (int i = 0; i < n; ++i) {
    const float t = 6.2831853f * float(i) / float(n);
    // A figure eight whose second lobe climbs over the first.
    points.push_back({2000.0f * std::sin(t), 20.0f * std::sin(0.5f * t) + 20.0f, 1000.0f * std::sin(2.0f * t)});
  }
  return points;
}

void BM_SearchPoint(benchmark::State& state) {
  cVisibleManager m;
  m.vPoint = loop(10000);
  std::vector<_sVector3d> probes;
  for (int i = 0; i < 1000; ++i) {
    const _sVector3d& p = m.vPoint[static_cast<size_t>(i) * 10 + 3];
    probes.push_back({p.x + 1.0f, p.y + 2.0f, p.z - 1.0f});
  }
  uint64_t sink = 0;
  auto ours = [&] {
    const auto start = Clock::now();
    for (const _sVector3d& q : probes) sink += m.searchPointNew(q);
    return nanosecondsSince(start);
  };
  auto peer = [&] {
    const auto start = Clock::now();
    for (const _sVector3d& q : probes) {
      size_t best = 0;
      float bestSq = INFINITY;
      for (size_t i = 0; i < m.vPoint.size(); ++i) {
        const float dx = m.vPoint[i].x - q.x, dy = m.vPoint[i].y - q.y, dz = m.vPoint[i].z - q.z;
        const float d = dx * dx + dy * dy + dz * dz;
        if (d < bestSq) {
          bestSq = d;
          best = i;
        }
      }
      sink += best;
    }
    return nanosecondsSince(start);
  };
  for (auto _ : state) {
    benchCompare(state, "search_us", ours, "plain_scan_us", peer, 1000);
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_SearchPoint)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LoadTable(benchmark::State& state) {
  static const vantortest::TempDir dir("course-objects-bench-");
  cVisibleManager writer;
  writer.strTablePath = dir.file("bench.tbl");
  writer.vPoint = loop(10000);
  for (uint32_t i = 0; i < 10000; ++i) {
    std::vector<uint16_t>& ids = writer.mapSortedIndex[i];
    for (uint16_t k = 0; k < 60; ++k) ids.push_back(static_cast<uint16_t>((i * 7 + k * 13) & 0xFFFF));
  }
  if (!writer.writeFile()) {
    state.SkipWithError("cannot write the table");
    return;
  }
  size_t sink = 0;
  auto ours = [&] {
    cVisibleManager m;
    const auto start = Clock::now();
    const bool loaded = m.loadFile(writer.strTablePath.c_str(), writer.ulVersion);
    const int64_t ns = nanosecondsSince(start);
    sink += loaded ? m.mapSortedIndex.size() : 0;
    return ns;
  };
  auto peer = [&] {
    const auto start = Clock::now();
    FILE* f = std::fopen(writer.strTablePath.c_str(), "rb");
    std::vector<unsigned char> bytes;
    if (f != nullptr) {
      unsigned char buffer[16384];
      size_t got = 0;
      while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
      std::fclose(f);
    }
    const int64_t ns = nanosecondsSince(start);
    sink += bytes.size();
    return ns;
  };
  for (auto _ : state) {
    benchCompare(state, "loadFile_us", ours, "fread_us", peer);
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_LoadTable)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
