// _sTree::update of a 100-bone tree (world matrices along the pre-order thread, the skinning
// pass, the bounding spheres) against the peer a hand-written animation loop would be: the same
// 100 setMul products over an array in parent-first order. Both in one run; the counter
// tree_over_plain is the ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <new>
#include <vector>

#include "engine/math/zirn_math.h"
#include "engine/node/zirn_tree.h"
#include "engine/window/FramePacer.h"
#include "platform/Platform.h"

namespace {

constexpr int kBones = 100;
constexpr int kFrames = 10000;

// Bone i's parent: a branching skeleton (spine with limbs), parent always earlier.
int parentOf(int i) { return i == 0 ? -1 : (i < 10 ? i - 1 : (i % 10 == 0 ? i / 10 : i - 1)); }

_sSerial::_sMatrix34 localOf(int i) {
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  const float a = 0.01f * static_cast<float>(i);
  m.m[0][0] = 1.0f - a * a * 0.5f;
  m.m[0][1] = -a;
  m.m[1][0] = a;
  m.m[1][1] = 1.0f - a * a * 0.5f;
  m.m[0][3] = 0.1f * static_cast<float>(i);
  m.m[1][3] = 1.0f;
  return m;
}

void BM_TreeUpdateAgainstPlainLoop(benchmark::State& state) {
  _sTree tree;
  std::vector<_sSceneNode*> nodes(kBones);
  for (int i = 0; i < kBones; ++i) {
    void* block = zuvo::Platform::raw_malloc(sizeof(_sSceneNode));
    nodes[i] = ::new (block) _sSceneNode(static_cast<uint32_t>(i), nullptr, 9);
    const _sSerial::_sMatrix34 local = localOf(i);
    nodes[i]->setLocalMatrix(&local);
    if (i == 0) {
      tree.pRoot = nodes[0];
      nodes[0]->setParent(nullptr);
    } else {
      nodes[parentOf(i)]->addChild(nodes[i]);
    }
  }
  // The peer: matrices in an array, visited in the tree's own pre-order so both do the same
  // products in the same order.
  std::vector<int> order, parent(kBones);
  for (const _sNode* n = tree.pRoot; n != nullptr; n = n->pNext) order.push_back(static_cast<int>(n->ulID));
  for (int i = 0; i < kBones; ++i) parent[i] = parentOf(i);
  std::vector<_sSerial::_sMatrix34> local(kBones), world(kBones);
  for (int i = 0; i < kBones; ++i) local[i] = localOf(i);
  const _sSerial::_sMatrix34 base = _sSerial::_sMatrix34::unit;

  // Alternating short rounds, the fastest of each side kept: the machine is shared, and the
  // fastest round is the one least disturbed.
  constexpr int kRounds = 40;
  constexpr int kFramesPerRound = kFrames / 10;
  int64_t ours = INT64_MAX, peer = INT64_MAX;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      int64_t start = sFramePacer::monotonicNow();
      for (int f = 0; f < kFramesPerRound; ++f) {
        tree.update();
        benchmark::ClobberMemory();
      }
      const int64_t a = sFramePacer::monotonicNow() - start;
      start = sFramePacer::monotonicNow();
      for (int f = 0; f < kFramesPerRound; ++f) {
        for (int i : order) world[i].setMul(parent[i] < 0 ? base : world[parent[i]], local[i]);
        benchmark::ClobberMemory();
      }
      const int64_t b = sFramePacer::monotonicNow() - start;
      if (a < ours) ours = a;
      if (b < peer) peer = b;
    }
  }
  state.counters["tree_ns_per_update"] = static_cast<double>(ours) / kFramesPerRound;
  state.counters["plain_ns_per_update"] = static_cast<double>(peer) / kFramesPerRound;
  state.counters["tree_over_plain"] = static_cast<double>(ours) / static_cast<double>(peer);
}
BENCHMARK(BM_TreeUpdateAgainstPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
