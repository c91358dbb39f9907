// The 2D kit's trunk beside a plain loop (see kit2d.cmake): 4 branches of 128 kind-8 leaves
// with three modules each that do nothing, exec and post-exec, against a loop doing the same
// matrix rebuilds, resets and hook calls over the same leaves and modules.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "bench/KitBenchTrunk.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_trunk.h"
#include "tools/velkwriter/VelkWriter.h"

namespace {

constexpr int kBranches = 4;
constexpr int kLeaves = 128;
constexpr int kModules = 3;
constexpr int kFrames = 200;

// A module that does nothing: the base's hooks.
class NoOpMomentum : public _velkMomBase {
public:
  using _velkMomBase::_velkMomBase;
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return new (std::nothrow) NoOpMomentum(t, b, l, 0);
  }
  static unsigned long GetId() { return s_id; }
  static uint32_t s_id;
};
uint32_t NoOpMomentum::s_id = 0;

velkwriter::VldaWriter benchTrunk() {
  velkwriter::Trunk trunk;
  for (int b = 0; b < kBranches; ++b) {
    velkwriter::LeafControl leaf;
    leaf.resourceType = 8;
    leaf.makeMin = static_cast<float>(kLeaves);
    leaf.quadRight = 16.0f;
    leaf.quadTop = 16.0f;
    velkwriter::MomList list;
    for (uint32_t id = 1; id <= kModules; ++id) {
      velkwriter::Mom m;
      m.momId = id;
      list.moms.push_back(m);
    }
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

// The peer's hooks: the module's own, called straight. The window is read from the module's
// record as the kit reads it.
void peerExec(_velkMomBase* m, QetMatrix* matrix, float step) {
  const _velqMom& r = m->_pMomRecord;
  const float start = r.startTime();
  const float end = r.endTime();
  if (start <= m->_localTime && (end < 0.0f || m->_localTime <= end)) {
    m->ExecCallingNow(matrix, step);
    m->Exec(matrix, step);
  }
}

void BM_TrunkFrames(benchmark::State& state) {
  VelkMomServer server;
  for (uint32_t id = 1; id <= kModules; ++id) {
    NoOpMomentum::s_id = id;
    server.AttachMomentum(&NoOpMomentum::SetUp, &NoOpMomentum::GetId, 0);
  }
  KitBenchTrunk run(benchTrunk(), &server);
  VelkTrunk& trunk = run.trunk;

  // The leaves the trunk made, for the plain loop.
  const std::vector<_velkLeaf*> leaves = run.leaves();
  const QetMatrix parent = trunk._ppBranch[0]->status.matrix;
  const XolColorReal white = {1.0f, 1.0f, 1.0f, 1.0f};

  const auto ours = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      trunk.ServerExec(1.0f);
      trunk.ServerPostExec();
    }
    return nanosecondsSince(start);
  };
  // The same matrix rebuilds, resets and hook calls over the same leaves and modules, without
  // the trunk: no walks, cursors, clip or emission tests, call-state bits or clean-up.
  const auto peer = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      const float step = 1.0f;
      for (_velkLeaf* leaf : leaves) {
        QetMatrixCopy(&leaf->matrix, &parent);
        QetMatrixUnitRotate(&leaf->matrix);
        leaf->status.color = white;
        leaf->status.color2 = white;
        leaf->status.uvLeft = leaf->status.uvTop = 0.0f;
        leaf->status.uvRight = leaf->status.uvBottom = 1.0f;
        for (_velkMomBase* m = leaf->status.pMomentum; m != nullptr; m = m->_pNext) {
          peerExec(m, &leaf->matrix, step);
          if (m->_isVisible() == 0) break;
        }
      }
      for (_velkLeaf* leaf : leaves) {
        for (_velkMomBase* m = leaf->status.pMomentum; m != nullptr; m = m->_pNext) {
          m->ClearExternControlParam();
          m->_localTime += step;
        }
        leaf->status.counter += step;
      }
      benchmark::DoNotOptimize(leaves.data());
    }
    return nanosecondsSince(start);
  };
  for (auto _ : state) {
    benchCompare(state, "trunk_us", ours, "plain_loop_us", peer, kFrames);
  }
}
BENCHMARK(BM_TrunkFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
