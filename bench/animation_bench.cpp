// Compact animation records evaluated as playback evaluates them: 64 scene-node records, each a
// packed three-component translation of float keys and a rotation compound of four 16-bit keyed
// components, at 10,000 fractional frames in playing order. The peer is a plain loop over the
// same keys held in one vector per component: std::upper_bound for the segment, the keys' own
// Hermite segment, and for the rotation the same two whole-frame samples and shortest-arc blend.
// Both must give the same values; the ratio is ours over the peer's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "animation/AnimCurveQuaternionCompound.h"
#include "animation/AnimCurveVec3Primitive.h"
#include "animation/SceneElementProperty.h"
#include "animation/SceneNodePropertyPrimitive.h"
#include "bench/BenchCompare.h"

namespace {

using Clock = std::chrono::steady_clock;
using _sSerial::_sQuaternion;
using _sSerial::_sVector3d;

constexpr int kNodes = 64;
constexpr int kKeys = 32;  // per component
constexpr int kFrames = 600;
constexpr int kSteps = 10000;

int64_t nanosecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// The keys of one component: kKeys frames from 0 to kFrames, values and slopes at random.
template <class KEY>
std::vector<KEY> componentKeys(std::mt19937& random) {
  std::vector<KEY> keys(kKeys);
  for (int i = 0; i < kKeys; ++i) {
    keys[static_cast<size_t>(i)].frame = static_cast<uint16_t>(i * kFrames / (kKeys - 1));
    keys[static_cast<size_t>(i)].slope = static_cast<int16_t>(static_cast<int>(random() % 20001) - 10000);
    keys[static_cast<size_t>(i)].attribute = pelu::AnimSplineKey::kSPLINE;
  }
  return keys;
}

struct Node {
  std::vector<pelu::AnimSplineKey> translation[3];
  std::vector<pelu::AnimSplineKeyShort> rotation[4];
};

struct Scene {
  std::vector<Node> nodes;
  std::vector<pelu::SceneNodePropertyPrimitive> records;
  std::vector<float> frames;

  Scene() : nodes(kNodes), records(kNodes) {
    std::mt19937 random(77u);
    for (int n = 0; n < kNodes; ++n) {
      Node& node = nodes[static_cast<size_t>(n)];
      for (auto& c : node.translation) {
        c = componentKeys<pelu::AnimSplineKey>(random);
        for (auto& k : c) k.value = static_cast<float>(random() % 2001) / 100.0f - 10.0f;
      }
      for (auto& c : node.rotation) {
        c = componentKeys<pelu::AnimSplineKeyShort>(random);
        for (auto& k : c) k.value = static_cast<int16_t>(static_cast<int>(random() % 65535) - 32767);
      }
      pelu::SceneNodePropertyPrimitive& r = records[static_cast<size_t>(n)];
      r._flags = pelu::SceneNodePropertyPrimitive::kFLAG_TRANSLATION | pelu::SceneNodePropertyPrimitive::kFLAG_ROTATION;
      r.setCurveVectorSize(2);
      auto* t = new pelu::AnimCurveVec3Primitive;
      t->set(node.translation[0].data(), kKeys, node.translation[1].data(), kKeys, node.translation[2].data(), kKeys);
      r.setPrimitiveCurve(0, t);
      auto* q = new pelu::AnimCurveQuaternionCompound;
      for (int c = 0; c < 4; ++c) {
        auto* component = new pelu::AnimCurveShortPrimitive;
        component->set(node.rotation[c].data(), kKeys);
        q->setComponent(c, component);
      }
      r.setPrimitiveCurve(1, q);
    }
    // Playing order, a fractional step a frame.
    for (int i = 0; i < kSteps; ++i) frames.push_back(static_cast<float>(i) * (kFrames - 1.0f) / kSteps + 0.0137f);
  }
};

// The plain look-up: the last key at or before f (on the last key the segment before it),
// before the first key the first key's value, after the last the segment back to the first.
template <class KEY>
float plainValue(const std::vector<KEY>& keys, float f) {
  if (!(f >= static_cast<float>(keys.front().frame))) return keys.front().decoded();
  auto it = std::upper_bound(keys.begin(), keys.end(), f,
                             [](float v, const KEY& k) { return v < static_cast<float>(k.frame); });
  size_t k = static_cast<size_t>(it - keys.begin()) - 1;
  if (k == keys.size() - 1 && f == static_cast<float>(keys.back().frame)) --k;
  return keys[k].calcValue(f, k + 1 < keys.size() ? keys[k + 1] : keys.front());
}

double evaluateOurs(const Scene& s) {
  double sum = 0.0;
  _sVector3d t;
  _sQuaternion q;
  for (const float f : s.frames) {
    for (const pelu::SceneNodePropertyPrimitive& r : s.records) {
      r.calcTranslation(t, f, false);
      r.calcQuaternion(q, f, false);
      sum += double(t.x) + t.y + t.z + q.x + q.y + q.z + q.w;
    }
  }
  return sum;
}

double evaluatePeer(const Scene& s) {
  double sum = 0.0;
  for (const float f : s.frames) {
    const float whole = std::trunc(f);
    for (const Node& n : s.nodes) {
      const _sVector3d t = {plainValue(n.translation[0], f), plainValue(n.translation[1], f),
                            plainValue(n.translation[2], f)};
      _sQuaternion q;
      const _sQuaternion q0 = {plainValue(n.rotation[0], whole), plainValue(n.rotation[1], whole),
                               plainValue(n.rotation[2], whole), plainValue(n.rotation[3], whole)};
      if (f == whole) {
        q = q0;
      } else {
        const float next = whole + 1.0f;
        const _sQuaternion q1 = {plainValue(n.rotation[0], next), plainValue(n.rotation[1], next),
                                 plainValue(n.rotation[2], next), plainValue(n.rotation[3], next)};
        pelu::SceneElementProperty::shortestArc(q, q0, q1, f - whole);
      }
      sum += double(t.x) + t.y + t.z + q.x + q.y + q.z + q.w;
    }
  }
  return sum;
}

void BM_CompactRecordsAgainstUpperBound(benchmark::State& state) {
  const Scene scene;
  if (evaluateOurs(scene) != evaluatePeer(scene)) {
    state.SkipWithError("the records and the plain loop disagree");
    return;
  }
  double sink = 0.0;
  const auto ours = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    sink += evaluateOurs(scene);
    return nanosecondsSince(start);
  };
  const auto peer = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    sink += evaluatePeer(scene);
    return nanosecondsSince(start);
  };
  for (auto _ : state) benchCompare(state, "records_us", ours, "upper_bound_us", peer, kSteps);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_CompactRecordsAgainstUpperBound)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
