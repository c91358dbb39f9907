// Compact animation records evaluated as playback evaluates them: 64 scene-node records, each a
// packed three-component translation of float keys and a rotation compound of four 16-bit keyed
// components, at 10,000 fractional frames in playing order. The peer is a plain loop over the
// same keys held in one vector per component: std::upper_bound for the segment, the keys' own
// Hermite segment, and for the rotation the same two whole-frame samples and shortest-arc blend.
// Both must give the same values; the ratio is ours over the peer's time.
//
// Playback on a scene object over a 64-node tree (a root and 63 children, "n0" ... "n63"):
// SceneObject::update() with 8 compact animations of 8 of those records each, against a plain
// loop that evaluates the same records at the same frames, writes the same local matrices and
// updates the tree; and a blend row of 4 entries (four animations of all 64 records) against
// the same four evaluations per node with the three linear and spherical mixes written by
// hand. Each pair must write the same matrices.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "animation/AnimCurveQuaternionCompound.h"
#include "animation/AnimDatabase.h"
#include "animation/AnimatorMath.h"
#include "animation/SceneObject.h"
#include "animation/AnimCurveVec3Primitive.h"
#include "animation/SceneElementProperty.h"
#include "animation/SceneNodePropertyPrimitive.h"
#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/node/zirn_tree.h"
#include "kormelin/System.h"

namespace {

using _sSerial::_sQuaternion;
using _sSerial::_sVector3d;

constexpr int kNodes = 64;
constexpr int kKeys = 32;  // per component
constexpr int kFrames = 600;
constexpr int kSteps = 10000;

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

// ---- Playback on a scene object ----

constexpr int kAnimations = 8;
constexpr int kUpdates = 2000;

template <class X>
X* make() {
  return static_cast<X*>(X::getClassObject()->_create());
}

// The scene database of the tree, and animation databases of the scene's records.
struct Stage {
  Scene scene;
  _sSerial::_sSceneDatabase* database = nullptr;
  std::vector<pelu::AnimDatabase*> animations;

  Stage() {
    kormelin::System::initializeSystem(0, nullptr);
    database = make<_sSerial::_sSceneDatabase>();
    auto* skeleton = make<_sSerial::_sSkeleton>();
    skeleton->createBone(kNodes);
    for (int i = 0; i < kNodes; ++i) {
      _sSerial::_sBone* b = skeleton->getBone(i);
      b->setName(("n" + std::to_string(i)).c_str());
      b->mtxLocal = _sSerial::_sMatrix34::unit;
      b->mtxDefault = _sSerial::_sMatrix34::unit;
      b->parentIndex = i == 0 ? -1 : 0;  // trees follow the indices, not the bones' links
    }
    database->skeleton.setArraySize(1);
    database->skeleton.set(0, skeleton);
    skeleton->unlink();
    for (int n = 0; n < kNodes; ++n) scene.records[static_cast<size_t>(n)]._name.set(("n" + std::to_string(n)).c_str());
  }
  ~Stage() {
    for (pelu::AnimDatabase* a : animations) a->unlink();
    database->unlink();
    kormelin::System::terminateSystem();
  }
  // A database of `count` records from record `first` on.
  pelu::AnimDatabase* animation(int first, int count) {
    auto* db = make<pelu::AnimDatabase>();
    db->_pSceneProperty = make<pelu::SceneProperty>();
    db->_pSceneProperty->_frameNumber = kFrames;
    db->_sceneNodePrimitiveVector.setArraySize(count);
    for (int i = 0; i < count; ++i) db->_sceneNodePrimitiveVector[i] = scene.records[static_cast<size_t>(first + i)];
    animations.push_back(db);
    return db;
  }
};

// What a transform animator writes: T * R * S of the record at the frame, w kept >= 0 (the
// matrix composed as the library composes it).
void writeByHand(const pelu::SceneNodePropertyPrimitive& r, _sSceneNode* node, float frame) {
  _sVector3d t, s;
  _sQuaternion q;
  r.calcTranslation(t, frame, false);
  r.calcQuaternion(q, frame, false);
  r.calcScale(s, frame);
  if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  _sSerial::_sMatrix34 m;
  pelu::animator::composeLocal(m, t, q, s);
  node->setLocalMatrix(&m);
}

bool sameLocals(const _sTree& a, const _sTree& b) {
  for (const _sNode *x = a.pRoot, *y = b.pRoot; x != nullptr && y != nullptr; x = x->getNext(), y = y->getNext()) {
    const auto& p = static_cast<const _sSceneNode*>(x)->mtxLocal.m;
    const auto& q = static_cast<const _sSceneNode*>(y)->mtxLocal.m;
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c) {
        if (p[r][c] != q[r][c]) return false;
      }
    }
  }
  return true;
}

void BM_SceneObjectUpdateAgainstPlainLoop(benchmark::State& state) {
  Stage stage;
  pelu::SceneObject object(nullptr, stage.database, false, ~0ul, kAnimations, 1, 4);
  constexpr int kPer = kNodes / kAnimations;
  for (int a = 0; a < kAnimations; ++a) object.addResource(stage.animation(a * kPer, kPer), 0, true, false);
  _sTree plain;
  plain.initialize(nullptr, stage.database, stage.database->getSkeleton(0));
  std::vector<_sSceneNode*> nodes;
  for (_sNode* n = plain.pRoot; n != nullptr; n = n->getNext()) nodes.push_back(static_cast<_sSceneNode*>(n));
  // Each animation starts at its own frame and steps one frame an update, wrapping at the end.
  std::vector<float> starts(kAnimations);
  for (int a = 0; a < kAnimations; ++a) starts[static_cast<size_t>(a)] = 37.25f * static_cast<float>(a);
  const auto startAll = [&] {
    for (int a = 0; a < kAnimations; ++a) object._ppAnimation[a]->start(pelu::Animation::kPLAY_MODE_LOOP, starts[static_cast<size_t>(a)] + 0.5f);
  };
  std::vector<float> frames(kAnimations);
  const auto plainStep = [&] {
    for (int a = 0; a < kAnimations; ++a) {
      float& f = frames[static_cast<size_t>(a)];
      for (int i = 0; i < kPer; ++i) writeByHand(stage.scene.records[static_cast<size_t>(a * kPer + i)], nodes[static_cast<size_t>(a * kPer + i)], f);
      // The loop's range rule: one step past the last frame lands as far past the first.
      f += 1.0f;
      const float last = kFrames - 1.0f;
      if (f > last) {
        float wrapped = f - static_cast<float>(kFrames);
        if (wrapped < 0.0f) wrapped = f - last;
        f = wrapped > last ? last : wrapped;
      }
    }
    plain.update();
  };
  const auto plainStart = [&] {
    for (int a = 0; a < kAnimations; ++a) frames[static_cast<size_t>(a)] = starts[static_cast<size_t>(a)] + 0.5f;
  };
  startAll();
  plainStart();
  for (int i = 0; i < 3; ++i) {
    object.update();
    plainStep();
  }
  if (!sameLocals(*object._ppTree[0], plain)) {
    state.SkipWithError("the scene object and the plain loop write different matrices");
    return;
  }
  const auto ours = [&]() -> int64_t {
    startAll();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kUpdates; ++i) object.update();
    return nanosecondsSince(start);
  };
  const auto peer = [&]() -> int64_t {
    plainStart();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kUpdates; ++i) plainStep();
    return nanosecondsSince(start);
  };
  for (auto _ : state) benchCompare(state, "scene_object_us", ours, "plain_loop_us", peer, kUpdates);
}
BENCHMARK(BM_SceneObjectUpdateAgainstPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BlendRowAgainstHandMix(benchmark::State& state) {
  Stage stage;
  constexpr int kEntries = 4;
  pelu::SceneObject object(nullptr, stage.database, false, ~0ul, kEntries, 1, kEntries);
  // Four animations of all 64 records, each evaluated at its own frame.
  pelu::AnimDatabase* all = stage.animation(0, kNodes);
  const float rates[kEntries] = {1.0f, 0.5f, 0.25f, 0.75f};
  const float at[kEntries] = {10.5f, 123.25f, 301.0f, 480.75f};
  for (int e = 0; e < kEntries; ++e) object.addResource(all, 0, true, false);
  _sTree plain;
  plain.initialize(nullptr, stage.database, stage.database->getSkeleton(0));
  std::vector<_sSceneNode*> nodes;
  for (_sNode* n = plain.pRoot; n != nullptr; n = n->getNext()) nodes.push_back(static_cast<_sSceneNode*>(n));
  const auto row = [&] {
    for (int e = 0; e < kEntries; ++e) object.addAnimBlend(object._ppAnimation[e], rates[e], at[e], 0);
    object.updateBlending();
    object.clearBlendInfo();
  };
  const auto byHand = [&] {
    for (int n = 0; n < kNodes; ++n) {
      const pelu::SceneNodePropertyPrimitive& r = stage.scene.records[static_cast<size_t>(n)];
      _sVector3d t, s, pt, ps;
      _sQuaternion q, pq;
      r.calcTranslation(t, at[0], false);
      r.calcQuaternion(q, at[0], false);
      r.calcScale(s, at[0]);
      if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
      for (int e = 1; e < kEntries; ++e) {
        const float w = rates[e];
        r.calcTranslation(pt, at[e], false);
        r.calcQuaternion(pq, at[e], false);
        r.calcScale(ps, at[e]);
        if (pq.w < 0.0f) pq = {-pq.x, -pq.y, -pq.z, -pq.w};
        t = {pt.x + (1.0f - w) * (t.x - pt.x), pt.y + (1.0f - w) * (t.y - pt.y), pt.z + (1.0f - w) * (t.z - pt.z)};
        s = {ps.x + (1.0f - w) * (s.x - ps.x), ps.y + (1.0f - w) * (s.y - ps.y), ps.z + (1.0f - w) * (s.z - ps.z)};
        pelu::SceneElementProperty::shortestArc(q, q, pq, w);
      }
      _sSerial::_sMatrix34 m;
      pelu::animator::composeLocal(m, t, q, s);
      nodes[static_cast<size_t>(n)]->setLocalMatrix(&m);
    }
  };
  row();
  byHand();
  if (!sameLocals(*object._ppTree[0], plain)) {
    state.SkipWithError("the blend row and the hand mix write different matrices");
    return;
  }
  const auto ours = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kUpdates; ++i) row();
    return nanosecondsSince(start);
  };
  const auto peer = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kUpdates; ++i) byHand();
    return nanosecondsSince(start);
  };
  for (auto _ : state) benchCompare(state, "blend_row_us", ours, "hand_mix_us", peer, kUpdates);
}
BENCHMARK(BM_BlendRowAgainstHandMix)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
