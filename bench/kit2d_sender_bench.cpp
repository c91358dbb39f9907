// The 2D kit's parameter senders beside a plain loop (see kit2d.cmake): 5,000 quad leaves,
// each running a sine sender that drives a UV set module's parameters 0 and 1, one exec and
// one post-exec pass of the trunk a frame (the leaves' matrix rebuilds and resets, the
// receiver search's result, the sends, the shifts, the clears), against a loop that does the
// same per-leaf work plainly: rebuilds the same leaf matrices, resets the same colours, flags
// and rectangles, computes the same sines, adds them into the two parameters, shifts the
// rectangles by them, clears them and advances the two modules' times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "bench/KitBenchTrunk.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "tools/velkwriter/VelkModuleBlocks.h"

namespace {

constexpr int kBranches = 5;
constexpr float kLeavesPerBranch = 1000.0f;
constexpr int kFrames = 20;
constexpr float kPeriod = 90.0f;
constexpr float kFirst = -0.25f;
constexpr float kSecond = 0.25f;
constexpr float kPhase = 30.0f;

velkwriter::VldaWriter benchTrunk() {
  velkwriter::Trunk trunk;
  for (int b = 0; b < kBranches; ++b) {
    velkwriter::LeafControl leaf;
    leaf.resourceType = 8;
    leaf.inheritRotation = 1;
    leaf.makeMin = kLeavesPerBranch;
    velkwriter::MomList list;
    list.moms = {velkwriter::moduleOf(703, velkwriter::sendSinBlock({0, 1}, kPeriod, kFirst, kSecond, kPhase, 0)),
                 velkwriter::moduleOf(303, velkwriter::uvSetBlock(0, 0))};
    leaf.momLists = {list};
    velkwriter::Branch branch;
    branch.branchFlags = 1;
    branch.leafControls = {leaf};
    trunk.branches.push_back(branch);
  }
  velkwriter::VldaWriter w;
  w.trunks = {trunk};
  return w;
}

void BM_SenderDrivesUvSet(benchmark::State& state) {
  VelkMomServer server;
  ZuvoVelostraSystem::initializeMomentums(&server);
  // Its first frame emits every leaf and opens the modules' windows (the receiver search).
  KitBenchTrunk run(benchTrunk(), &server);
  VelkTrunk& trunk = run.trunk;
  const std::vector<_velkLeaf*> leaves = run.leaves();
  const QetMatrix parent = trunk._ppBranch[0]->status.matrix;
  const float speed = 360.0f / kPeriod;
  const float centre = (kFirst + kSecond) * 0.5f;
  const float amplitude = std::fabs(kFirst - kSecond) * 0.5f;
  // The two modules' times of every leaf.
  std::vector<float> times(leaves.size() * 2, 1.0f);
  std::vector<float> sums(leaves.size() * 2, 0.0f);
  const XolColorReal white = {1.0f, 1.0f, 1.0f, 1.0f};

  const auto ours = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      trunk.ServerExec(1.0f);
      trunk.ServerPostExec();
    }
    return nanosecondsSince(start);
  };
  const auto peer = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      for (size_t i = 0; i < leaves.size(); ++i) {
        _velkLeafStatus& s = leaves[i]->status;
        QetMatrixCopy(&leaves[i]->matrix, &parent);
        s.color = white;
        s.color2 = white;
        s.flags = 0;
        s.uvLeft = 0.0f;
        s.uvTop = 0.0f;
        s.uvRight = 1.0f;
        s.uvBottom = 1.0f;
        const float v = VelmSinAt(times[2 * i], speed, kPhase) * amplitude + centre;
        sums[2 * i] += v;
        sums[2 * i + 1] += v;
        s.uvLeft += sums[2 * i];
        s.uvRight += sums[2 * i];
        s.uvTop += sums[2 * i + 1];
        s.uvBottom += sums[2 * i + 1];
        sums[2 * i] = 0.0f;
        sums[2 * i + 1] = 0.0f;
        times[2 * i] += 1.0f;
        times[2 * i + 1] += 1.0f;
      }
      benchmark::DoNotOptimize(leaves.data());
      benchmark::DoNotOptimize(sums.data());
    }
    return nanosecondsSince(start);
  };
  for (auto _ : state) {
    benchCompare(state, "modules_us", ours, "plain_loop_us", peer, kFrames);
  }
}
BENCHMARK(BM_SenderDrivesUvSet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
