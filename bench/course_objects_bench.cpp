// The course objects' visibility tables, in one run each beside its peer:
// - searchPointNew over 10,000 sample points on a winding closed loop with a road section
//   passing over another, for 1,000 positions along it; the peer is the plain nearest-point
//   scan of the same points (no height rule, no segment choice);
// - loadFile of a table of 10,000 points with 60 ids each (about 1.3 MB) beside fread of the
//   same file into memory.
// - cCourseObjectEx::draw over 20,000 one-shape models (200 objects of 100 on a grid around
//   the camera, object culling, LOD choice, a visibility table lookup) beside the peer, a
//   frustum test of every model on its own box without object culling, both queueing into the
//   same scene manager; goal under 1 ms per draw and faster than the peer.
// The counters are the microseconds per round of each and their ratio (ours / peer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/course/CourseObjectEx.h"
#include "game/course/VisibleManager.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

namespace {

using _sSerial::_sVector3d;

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

template <class X>
X* make() {
  return static_cast<X*>(X::getClassObject()->_create());
}

// 200 skeletons of 100 bones each on a 2 x 2 metre model of one shape, laid on a 400 x 500 m
// grid; the model's material carries a stand-in driver object, as an attached one would.
_sSerial::_sSceneDatabase* gridDatabase(int objects, int perObject) {
  using namespace _sSerial;
  auto* db = make<_sSceneDatabase>();
  db->setName("grid");
  db->createGeometry(1);
  _sGeometry* g = db->getGeometry(0);
  auto* v = make<_sVertexArrayP>();
  v->setVertexNumber(8);
  auto* p = static_cast<_sVertexP*>(v->getBuffer());
  for (int i = 0; i < 8; ++i) p[i].position = {i & 1 ? 1.0f : -1.0f, i & 2 ? 2.0f : 0.0f, i & 4 ? 1.0f : -1.0f};
  g->vertexArray = v;
  g->vertexNumber = 8;
  g->strideSize = 12;
  db->createDisplayList(1);
  _sDisplayList* list = db->getDisplayList(0);
  list->geometry = g;
  list->createPrimitiveList(1);
  list->primitiveList[0]->endNumber = 7;
  db->createState(1);
  db->getState(0)->setName("road");
  db->createShapeHeader(1);
  _sShapeHeader* h = db->getShapeHeader(0);
  h->createShape(1);
  h->shape[0]->state = db->getState(0);
  h->shape[0]->displayList = list;
  h->initialize();
  db->createSkeleton(static_cast<unsigned long>(objects));
  for (int o = 0; o < objects; ++o) {
    _sSkeleton* k = db->getSkeleton(o);
    k->createBone(static_cast<unsigned long>(perObject));
    for (int b = 0; b < perObject; ++b) {
      _sMatrix34 place = _sMatrix34::unit;
      place.m[0][3] = -200.0f + 20.0f * float(o % 20) + 2.0f * float(b % 10);
      place.m[2][3] = -250.0f + 50.0f * float(o / 20) + 4.0f * float(b / 10);
      k->getBone(b)->shapeHeader = h;
      k->getBone(b)->mtxDefault = place.getInverse();
    }
  }
  return db;
}

void BM_DrawObjects(benchmark::State& state) {
  kormelin::System::initializeSystem(0, nullptr);
  _sScene::initialize();
  _sSerial::_sSceneDatabase* db = gridDatabase(200, 100);
  int driver = 0;
  auto set = std::make_unique<cCourseObjectEx>(cRenderer::kSCENE_MANAGER_ID_MAIN);
  set->vPendingArgs.push_back({db, 0, 0});
  while (!set->createPolling()) {
  }
  for (const _sSerial::_sShapeHeader* h : set->shapeHeaderArray[0]) h->getShape(0)->state->driverObject = &driver;
  // A table listing every other header at one sample point.
  set->visibleManager[0].vPoint = {{0, 0, 0}};
  for (uint32_t i = 0; i < set->shapeHeaderArray[0].size(); i += 2) set->visibleManager[0].mapSortedIndex[0].push_back(uint16_t(i));
  _sCamera camera;
  camera.vPosition = {0, 2, 0};
  camera.vInterest = {0, 2, -1};
  camera.vUp = {0, 1, 0};
  camera.setLookAt();
  // A far distance that keeps the queued packets within the engine's per-frame pool.
  camera.setPerspective(1.0f, 1.6f, 0.5f, 120.0f);
  camera.updateViewFrustum();
  _sSceneManager manager;
  manager.initialize(cRenderer::kSCENE_MANAGER_ID_MAIN);
  manager.createPacketList(32768);
  manager.attachCamera(&camera);
  scenePacket::pPacketData = scenePacket::packet_list;
  manager.beginPacketList();
  set->draw(&manager, true);  // the warm-up models go once
  size_t models = 0;
  for (const auto& entry : set->mapObject) models += entry.second.vModel[0].size();
  uint64_t queued = 0, peerQueued = 0;
  auto ours = [&] {
    scenePacket::pPacketData = scenePacket::packet_list;
    const auto start = Clock::now();
    manager.beginPacketList();
    set->draw(&manager, true);
    const int64_t ns = nanosecondsSince(start);
    queued = manager.getPacketNumber();
    return ns;
  };
  auto peer = [&] {
    scenePacket::pPacketData = scenePacket::packet_list;
    const auto start = Clock::now();
    manager.beginPacketList();
    cCullingCamera view;
    view.set(camera, cCullingCamera::sParam{});
    for (auto& entry : set->mapObject) {
      for (cCourseObjectEx::sModel& m : entry.second.vModel[0]) {
        if (view.isVisible(m.vCenter, m.vSize)) manager.addModel(&m.model);
      }
    }
    const int64_t ns = nanosecondsSince(start);
    peerQueued = manager.getPacketNumber();
    return ns;
  };
  for (auto _ : state) {
    benchCompare(state, "draw_us", ours, "per_model_test_us", peer);
  }
  state.counters["models"] = static_cast<double>(models);
  state.counters["queued"] = static_cast<double>(queued);
  state.counters["peer_queued"] = static_cast<double>(peerQueued);
  manager.terminate();
  set.reset();
  db->unlink();
  _sScene::terminate();
}
BENCHMARK(BM_DrawObjects)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
