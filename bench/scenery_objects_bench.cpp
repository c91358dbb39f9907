// The course scenery's per-frame work, in one run each beside its peer:
// - cPathTreeObjectEx::draw over 5,000 trees along a closed road of 600 points, the tables
//   listing about 300 trees per table point, the camera moving along the road (one draw at
//   each of 60 positions a round); the peer is a brute-force pass over every tree (sphere and
//   box test against the same camera, level by distance, billboards into the same batches).
//   Goal: at least 5 times faster than the peer and under 0.2 ms a draw.
// - cPathIndexer::getModelIndex over 200 blocks for 10,000 path indices beside a linear scan
//   of the same blocks.
// The counters are the microseconds per draw (or lookup round) of each and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/scenery/PathIndexer.h"
#include "game/scenery/PathTreeObjectEx.h"
#include "kormelin/System.h"

namespace {

using _sSerial::_sVector3d;

// Objects come from the class's own factory rather than from new. The cast is unchecked, so X has
// to declare its own getClassObject; an inherited one would hand back an object of the base class.
template <class X>
X* make() {
  return static_cast<X*>(X::getClassObject()->_create());
}

constexpr int kRoadPoints = 600;
constexpr float kRoadRadius = 1500.0f;
constexpr int kTrees = 5000;
// Tied to kRoadPoints through the literal step of 6 used when the tables are filled: 600 / 100 =
// 6. Changing either constant means changing that step too.
constexpr int kTablePoints = 100;  // every sixth road point
// Must not exceed kTrees, because the partial sort takes this many entries from a list that holds
// one entry per tree.
constexpr int kListed = 300;

// Maps a road index to the circle in the xz plane: 150 of 600 is a quarter turn, about (0, 0,
// 1500). Fractions are fine, and indices past 600 wrap by themselves because cosine and sine
// repeat, so looking ahead from the last point needs no special case.
_sVector3d roadPoint(float i) {
  const float t = 6.2831853f * i / kRoadPoints;
  return {kRoadRadius * std::cos(t), 0.0f, kRoadRadius * std::sin(t)};
}

// One skeleton: a full-detail box, a reduced box and a billboard on 24-byte vertices.
_sSerial::_sSceneDatabase* treeDatabase() {
  using namespace _sSerial;
  auto* db = make<_sSceneDatabase>();
  db->setName("trees");
  db->createState(2);
  db->getState(0)->setName("leaf");
  db->getState(1)->setName("bill");
  db->getState(1)->fillType = 1;
  db->createGeometry(2);
  db->createDisplayList(2);
  for (int k = 0; k < 2; ++k) {
    _sGeometry* g = db->getGeometry(k);
    auto* v = make<_sVertexArrayPCT>();
    v->setVertexNumber(4);
    auto* p = static_cast<_sVertexPCT*>(v->getBuffer());
    // Bit 1 of i picks the side and bit 0 the height, giving (-2, 0), (-2, 10), (2, 0), (2, 10).
    // The texture's v runs the other way from y, so it is 0 at the top.
    for (int i = 0; i < 4; ++i) p[i] = {{i & 2 ? 2.0f : -2.0f, i & 1 ? 10.0f : 0.0f, 0}, 0xFFFFFFFFu, {i & 2 ? 1.0f : 0.0f, i & 1 ? 0.0f : 1.0f}};
    g->vertexArray = v;
    g->vertexNumber = 4;
    g->strideSize = 24;
    _sDisplayList* list = db->getDisplayList(k);
    list->geometry = g;
    list->createPrimitiveList(1);
    list->primitiveList[0]->endNumber = 3;
  }
  db->createShapeHeader(3);
  for (int h = 0; h < 3; ++h) {
    _sShapeHeader* header = db->getShapeHeader(h);
    header->createShape(1);
    // Headers 0 and 1 share the leaf state and the first display list; header 2 alone gets the
    // billboard state and the second list.
    header->shape[0]->state = db->getState(h == 2 ? 1 : 0);
    header->shape[0]->displayList = db->getDisplayList(h == 2 ? 1 : 0);
    header->initialize();
    // The sphere encloses the 4 x 10 x 2 box around the same centre: half the diagonal is sqrt(4 +
    // 25 + 1), about 5.48, just under 5.5.
    header->BSphere = {0, 5, 0, 5.5f};
    header->BBoxCenter = {0, 5, 0};
    header->BBoxSize = {4, 10, 2};
  }
  db->createSkeleton(1);
  _sSkeleton* k = db->getSkeleton(0);
  k->createBone(3);
  const char* names[3] = {"a01", "b01", "c01"};
  for (int b = 0; b < 3; ++b) {
    k->getBone(b)->setName(names[b]);
    k->getBone(b)->shapeHeader = db->getShapeHeader(b);
    k->getBone(b)->mtxDefault = _sSerial::_sMatrix34::unit;
  }
  return db;
}

// Builds the trees and their lookup tables once, then times the table-driven draw and the
// brute-force pass over the same camera positions. Both share the camera, the packet manager and
// the tree data, so only the way visible trees are found and queued differs.
void BM_DrawTrees(benchmark::State& state) {
  kormelin::System::initializeSystem(0, nullptr);
  _sScene::initialize();
  _sCamera camera;
  _sSceneManager manager;
  manager.initialize(cRenderer::kSCENE_MANAGER_ID_MAIN);
  manager.createPacketList(32768);
  manager.attachCamera(&camera);
  // Puts the camera 3 units above road point i, looking two points ahead. The frustum is refreshed
  // last because it depends on both the view and the projection set just before.
  auto moveTo = [&](float i) {
    camera.vPosition = roadPoint(i);
    camera.vPosition.y = 3.0f;
    camera.vInterest = roadPoint(i + 2.0f);
    camera.vInterest.y = 3.0f;
    camera.vUp = {0, 1, 0};
    camera.setLookAt();
    camera.setPerspective(1.0f, 1.6f, 0.5f, 3000.0f);
    camera.updateViewFrustum();
  };
  moveTo(0);
  _sSerial::_sSceneDatabase* db = treeDatabase();
  // Trees on both sides of the road, 8 to 40 units out, evenly along it.
  std::vector<float> vertices;
  cPathTreeObjectEx trees(cRenderer::kSCENE_MANAGER_ID_MAIN);
  trees.initialize(db, {}, nullptr, 2248);
  for (int n = 0; n < kTrees; ++n) {
    // Spreads the trees over the whole loop at 0.12 road points apiece, so tree 50 stands at point
    // 6.
    const float along = static_cast<float>(n) * kRoadPoints / kTrees;
    const _sVector3d c = roadPoint(along);
    // Even trees go outside the circle and odd ones inside. For n = 3 the offset is -(8 + 3 * 2) =
    // -14. Since the road is centred on the origin, c / len is the unit direction across it.
    const float out = (n % 2 == 0 ? 1.0f : -1.0f) * (8.0f + static_cast<float>(n % 17) * 2.0f);
    const float len = std::sqrt(c.x * c.x + c.z * c.z);
    PATH_VERTEX v{};
    v.x = c.x + c.x / len * out;
    v.z = c.z + c.z / len * out;
    v.u = 1.0f;
    v.dz = 1.0f;
    v.v = n % 7 == 0 ? 0.0f : 1.0f;
    v.scale = 1.0f;
    trees.vPathVertex.push_back(v);
  }
  trees.vTree.resize(trees.vPathVertex.size());
  // Every tree is queued by its index, and polling repeats until it reports completion; the tables
  // below read the box centres of the finished trees.
  for (size_t i = 0; i < trees.vTree.size(); ++i) trees.queuePath.push_back(static_cast<unsigned int>(i));
  while (!trees.createPolling()) {
  }
  // The tables: per table point the 300 trees nearest to it, nearest first; the wall table the
  // nearest 20.
  for (int p = 0; p < kTablePoints; ++p) {
    const _sVector3d q = roadPoint(static_cast<float>(p * 6));
    // The position in vPoint and the key in mapSortedIndex must agree: point p is pushed in the
    // same pass that stores list p, in both managers.
    trees.visibleManager.vPoint.push_back(q);
    trees.wallVisibleManager.vPoint.push_back(q);
    std::vector<std::pair<float, uint16_t>> near;
    // Squared distance is enough for ordering and saves the root. The index is stored in 16 bits,
    // which holds 5,000 trees but limits kTrees to 65,536. Equal distances fall back to the lower
    // index, so the lists are repeatable.
    for (size_t t = 0; t < trees.vTree.size(); ++t) {
      const float dx = trees.vTree[t].vBoxCenter.x - q.x, dz = trees.vTree[t].vBoxCenter.z - q.z;
      near.push_back({dx * dx + dz * dz, static_cast<uint16_t>(t)});
    }
    std::partial_sort(near.begin(), near.begin() + kListed, near.end());
    std::vector<uint16_t>& list = trees.visibleManager.mapSortedIndex[static_cast<uint32_t>(p)];
    for (int k = 0; k < kListed; ++k) list.push_back(near[static_cast<size_t>(k)].second);
    trees.wallVisibleManager.mapSortedIndex[static_cast<uint32_t>(p)] = std::vector<uint16_t>(list.begin(), list.begin() + 20);
  }
  constexpr int kPositions = 60;
  uint64_t queued = 0, peerQueued = 0;
  // One draw at each position along the road, timed draw by draw; the packets queued counted.
  auto timed = [&](auto&& drawOnce, uint64_t& count) {
    int64_t ns = 0;
    for (int k = 0; k < kPositions; ++k) {
      moveTo(static_cast<float>(k) * kRoadPoints / kPositions);
      // Rewinding the packet pool and the manager's list makes each draw start empty. This and the
      // camera move stay ahead of the clock, so neither is part of the measured time.
      scenePacket::pPacketData = scenePacket::packet_list;
      manager.beginPacketList();
      const auto start = Clock::now();
      drawOnce();
      ns += nanosecondsSince(start);
      count += manager.getPacketNumber();
    }
    return ns;
  };
  // Visits every tree without using the tables. It takes the far distance from the tree object and
  // fills that object's own pack 0, whose batches are therefore reset before the first quad is
  // appended.
  auto bruteForce = [&] {
    cCullingCamera view;
    cCullingCamera::sParam param;
    param.fFar = trees.farDistance();
    view.set(camera, param);
    cQuardsPack& pack = trees.quardsPack[0];
    for (auto& q : pack.mapQuards) q.second->reset(view.mtxView);
    for (cPathTreeObjectEx::TreeObjectData& t : trees.vTree) {
      // The sphere test comes first and the box test runs only for trees that pass it. The
      // qualified call selects the base camera's sphere test.
      if (!view._sCamera::isVisible(&t.sphere) || !view.isVisible(t.vBoxCenter, t.vBoxSize)) continue;
      // The level follows the horizontal distance only; height is ignored. Limits are exclusive:
      // an offset of (36, 48) is exactly 60 and already takes the reduced model.
      const float dx = t.vBoxCenter.x - camera.vPosition.x, dz = t.vBoxCenter.z - camera.vPosition.z;
      const float d = std::sqrt(dx * dx + dz * dz);
      if (d < 60.0f) {
        for (cStandardModel& m : t.models.models[0]) manager.addModel(&m);
      } else if (d < 150.0f) {
        for (cStandardModel& m : t.models.models[1]) manager.addModel(&m);
      } else {
        // The billboard's shape header leads to its state, and the state to the batch that
        // collects quads drawn with it. Both entries must already exist in the pack.
        const auto a = pack.mapShapeAttr.find(t.models.models[2][0].getShapeHeader());
        cQuards* q = pack.mapQuards.at(a->second.pState);
        const _sVector3d& c = t.vBoxCenter;
        const _sVector3d& s = t.vBoxSize;
        // Half of the wider horizontal side, so a box 4 wide and 2 deep gives w = 2 and a quad 4
        // units across along the batch's half axis.
        const float w = std::max(s.x, s.z) * 0.5f;
        const _sSerial::_sVertexPCT quad[4] = {{{c.x - w * q->fHalfAxisX, c.y, c.z - w * q->fHalfAxisZ}, 0, {0, 1}},
                                               {{c.x - w * q->fHalfAxisX, c.y + s.y, c.z - w * q->fHalfAxisZ}, 0, {0, 0}},
                                               {{c.x + w * q->fHalfAxisX, c.y, c.z + w * q->fHalfAxisZ}, 0, {1, 1}},
                                               {{c.x + w * q->fHalfAxisX, c.y + s.y, c.z + w * q->fHalfAxisZ}, 0, {1, 0}}};
        q->append(quad, c, c);
      }
    }
    // Submitting waits until all trees have been visited, so each batch holds its full set of
    // quads; the packet count is read after this.
    for (auto& q : pack.mapQuards) q.second->submit(&manager);
  };
  uint64_t billboards = 0;
  auto ours = [&] {
    return timed(
        [&] {
          trees.draw(true);
          // Adding 3 and masking with 3 steps back one place in the ring of four packs: cursor 0
          // gives pack 3, cursor 2 gives pack 1. Each billboard has four vertices, hence the
          // division.
          for (const auto& q : trees.quardsPack[(trees.ulPackCursor + 3) & 3].mapQuards) {
            billboards += q.second->vVertex.size() / 4;
          }
        },
        queued);
  };
  auto peer = [&] { return timed(bruteForce, peerQueued); };
  for (auto _ : state) {
    benchCompare(state, "draw_us", ours, "brute_force_us", peer, kPositions);
  }
  state.counters["trees"] = static_cast<double>(trees.vTree.size());
  // The totals cover all calls of timed, and 5.0 * kPositions stands for five rounds of 60 draws,
  // 300 in all. If the number of rounds changes, these divisors must change with it.
  state.counters["queued_per_draw"] = static_cast<double>(queued) / (5.0 * kPositions);
  state.counters["billboards_per_draw"] = static_cast<double>(billboards) / (5.0 * kPositions);
  state.counters["peer_queued_per_draw"] = static_cast<double>(peerQueued) / (5.0 * kPositions);
  manager.terminate();
  db->unlink();
  _sScene::terminate();
}
BENCHMARK(BM_DrawTrees)->Iterations(1)->Unit(benchmark::kMillisecond);

// Feeds the indexer the boundaries 0, 50, ... 10000, one per line: 201 numbers enclosing 200
// blocks. Both loops then look up the same 10,000 indices.
void BM_ModelIndex(benchmark::State& state) {
  std::string text;
  for (int i = 0; i <= 200; ++i) text += std::to_string(i * 50) + "\n";
  cPathIndexer indexer;
  indexer.initializeFromMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 10000, false, "bench");
  uint64_t sink = 0;
  auto ours = [&] {
    const auto start = Clock::now();
    for (int32_t i = 0; i < 10000; ++i) {
      uint32_t model = 0;
      float fraction = 0;
      indexer.getModelIndex(i, model, fraction);
      // Folding the model and the scaled fraction into sink keeps both results in use, so the
      // compiler cannot drop the lookup.
      sink += model + static_cast<uint64_t>(fraction * 8.0f);
    }
    return nanosecondsSince(start);
  };
  auto peer = [&] {
    const auto start = Clock::now();
    for (int32_t i = 0; i < 10000; ++i) {
      for (const cPathIndexer::sBlock* b : indexer.vpBlock) {
        if (i >= b->slFirst && i <= b->slLast) {
          // slLast belongs to the block, so the length needs the + 1. In a block from 100 to 149,
          // index 125 gives 25 / 50 = 0.5, and the last index gives 0.98, never 1.
          const float fraction = static_cast<float>(i - b->slFirst) / static_cast<float>(b->slLast - b->slFirst + 1);
          sink += b->ulModelIndex + static_cast<uint64_t>(fraction * 8.0f);
          break;
        }
      }
    }
    return nanosecondsSince(start);
  };
  for (auto _ : state) {
    // No repeat count is passed here, so the times are for a whole round of 10,000 lookups, not
    // for one.
    benchCompare(state, "lookup_us", ours, "linear_scan_us", peer);
  }
  state.counters["blocks"] = static_cast<double>(indexer.vpBlock.size());
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_ModelIndex)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
