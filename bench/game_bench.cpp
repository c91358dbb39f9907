// Two measurements, each beside its peer on the same work in the same run, with the ratio
// (ours / peer) as a counter:
// - the round trip of an empty job: added, then polled until done, on cJobThread (eight
//   workers) and on tavlo::ThreadPool (eight workers). Each of our jobs pays the worker's two
//   1 ms pauses, so ours is about 2 ms by design.
// - loading a generated settings file of 20,000 lines (200 categories of 100 keys, the keys in
//   numeric order, which byte order sorts differently) with cSettingFile::load, sort included,
//   and reading and splitting the same lines with fgets and strchr.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"
#include "game/util/SettingFile.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Job round trip -------------------------------------------------------------------------

int32_t emptyJob(cJobDesc*) { return 0; }
void emptyPeerJob(void* argument, tavlo::WorkerThread*) {
  static_cast<std::atomic<bool>*>(argument)->store(true, std::memory_order_release);
}

struct Pools {
  Pools() {
    ours.initialize(8);
    peer.initialize(8, 0);
  }
  cJobThread ours;
  tavlo::ThreadPool peer;
};

Pools& pools() {
  static Pools p;
  return p;
}

double oursRoundTrip() {
  cJobDesc job;
  job.pJobFunc = &emptyJob;
  const auto start = Clock::now();
  pools().ours.addJob(&job);
  while (job.getState() != cJobDesc::kSTATE_DONE) sched_yield();
  return millisecondsSince(start);
}

double peerRoundTrip() {
  std::atomic<bool> done{false};
  tavlo::ThreadPool::Job job{&emptyPeerJob, &done, nullptr};
  const auto start = Clock::now();
  pools().peer.addJob(&job);
  while (!done.load(std::memory_order_acquire)) sched_yield();
  return millisecondsSince(start);
}

void BM_JobRoundTrip(benchmark::State& state) {
  double ours = 0;
  double peer = 0;
  int64_t trips = 0;
  oursRoundTrip();
  peerRoundTrip();
  for (auto _ : state) {
    ours += oursRoundTrip();
    peer += peerRoundTrip();
    ++trips;
  }
  state.counters["ours_ms"] = ours / static_cast<double>(trips);
  state.counters["peer_ms"] = peer / static_cast<double>(trips);
  state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}
BENCHMARK(BM_JobRoundTrip)->Iterations(200)->Unit(benchmark::kMillisecond);

// Settings load --------------------------------------------------------------------------

constexpr int kCategories = 200;
constexpr int kKeys = 100;

const std::string& settingsPath() {
  static const vantortest::TempDir dir("game-bench-");
  static const std::string path = [] {
    std::string text = ";; generated settings table\n";
    for (int c = 0; c < kCategories; ++c) {
      text += "\n[ Category" + std::to_string(c) + " ]\n";
      for (int k = 0; k < kKeys; ++k) {
        text += "Key" + std::to_string(k) + " = " + std::to_string(c * 1000 + k) + " value text\n";
      }
    }
    const std::string p = dir.file("table.ini");
    FILE* f = std::fopen(p.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return p;
  }();
  return path;
}

double oursLoad(int32_t* entries) {
  const auto start = Clock::now();
  cSettingFile settings;
  settings.load(settingsPath().c_str());
  *entries = settings.getEntryCount();
  return millisecondsSince(start);
}

double peerLoad(int32_t* entries) {
  const auto start = Clock::now();
  FILE* f = std::fopen(settingsPath().c_str(), "r");
  char line[512];
  int32_t n = 0;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    char* equals = std::strchr(line, '=');
    if (equals == nullptr) continue;
    *equals = '\0';
    benchmark::DoNotOptimize(equals + 1);
    ++n;
  }
  std::fclose(f);
  *entries = n;
  return millisecondsSince(start);
}

void BM_SettingsLoad(benchmark::State& state) {
  double ours = 0;
  double peer = 0;
  int32_t oursEntries = 0;
  int32_t peerEntries = 0;
  int64_t loads = 0;
  // Untimed loads first: the file is then in the page cache and the allocator has the large
  // block at hand, as for any process that reads its tables more than once. It takes more
  // than one: the C library serves the first block of this size from a mapping of its own and
  // only keeps it in its heap from the next one on, whose pages are then touched for the first
  // time (about a millisecond per timed load here, spread over the run).
  for (int warm = 0; warm < 3; ++warm) {
    oursLoad(&oursEntries);
    peerLoad(&peerEntries);
  }
  for (auto _ : state) {
    ours += oursLoad(&oursEntries);
    peer += peerLoad(&peerEntries);
    ++loads;
  }
  if (oursEntries != kCategories * kKeys || peerEntries != oursEntries) state.SkipWithError("entry counts differ");
  state.counters["ours_ms"] = ours / static_cast<double>(loads);
  state.counters["peer_ms"] = peer / static_cast<double>(loads);
  state.counters["ratio"] = peer > 0 ? ours / peer : 0;
}
BENCHMARK(BM_SettingsLoad)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
