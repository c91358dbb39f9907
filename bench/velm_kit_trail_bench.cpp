// The kit's billboard tail (module 122) beside its spline work alone (see velm_kit_trail.cmake):
// a full history of 64 slots behind a point circling under a 3D camera, every frame the
// history shifted, the spline rebuilt over its keys, 32 ribbon points sampled, moved towards
// the eye and spread into 64 camera-facing vertices; against the shift, the rebuild and the 32
// GetPosition calls by themselves. The strip is queued into the environment's store (no scene
// manager takes it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/MatrixStack.h"
#include "kit2d/math/qet_interpolation.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/momentum/velm_billboard_tail.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "tools/velkwriter/VelmEffectBlocks.h"

namespace {

constexpr int kFrames = 200;
constexpr int32_t kHistory = 64;
constexpr int32_t kPoints = 32;

KfVector circle(int frame) {
  const float a = static_cast<float>(frame) * 0.05f;
  return KfVector{100.0f * std::cos(a), 40.0f * std::sin(2.0f * a), 100.0f * std::sin(a), 0.0f};
}

// The spline work alone: the keys shifted by one with the newest position last, the spline
// rebuilt and sampled from the newest key time back.
struct SplineOnly {
  std::vector<QetInterpolationKBSpline::Key> keys = std::vector<QetInterpolationKBSpline::Key>(kHistory);
  std::vector<KfVector> points = std::vector<KfVector>(kPoints);
  QetInterpolationKBSpline spline;
  float time = 0.0f;

  SplineOnly() {
    for (int32_t j = 0; j < kHistory; ++j) {
      const KfVector p = circle(j);
      QetInterpolationKBSpline::SetKey(keys[j], static_cast<float>(j), p.x, p.y, p.z, 0, 0, 0, 0, 0);
    }
    time = static_cast<float>(kHistory - 1);
  }
  void frame(int f) {
    for (int32_t j = 0; j + 1 < kHistory; ++j) {
      const QetInterpolationKBSpline::Key& n = keys[j + 1];
      QetInterpolationKBSpline::SetKey(keys[j], n.time, n.position[0], n.position[1], n.position[2], 0, 0, 0, 0, 0);
    }
    time += 1.0f;
    const KfVector p = circle(f);
    QetInterpolationKBSpline::SetKey(keys[kHistory - 1], time, p.x, p.y, p.z, 0, 0, 0, 0, 0);
    spline.Create(keys.data(), kHistory);
    const float s = static_cast<float>(kHistory - 1) / static_cast<float>(kPoints);
    float tau = time;
    for (KfVector& q : points) {
      spline.GetPosition(q, tau);
      tau -= s;
    }
    benchmark::DoNotOptimize(points.data());
  }
};

void BM_BillboardTail(benchmark::State& state) {
  _sScene::initialize();
  _sPrimitive::initializeWorkBuffer(1u << 20, 1024);
  XolContainer::Init(16);
  _sCamera camera;
  camera.vPosition = {0.0f, 60.0f, 300.0f};
  camera.vInterest = {0.0f, 0.0f, 0.0f};
  camera.vUp = {0.0f, 1.0f, 0.0f};
  camera.setLookAt();
  _sSceneManager manager;
  manager.initialize(5);
  manager.attachCamera(&camera);
  XolEnv* env = XolEnv::createXolEnv(&manager, true, 0);
  env->SetSceneManager(nullptr);

  // One kind-8 leaf running module 122 from frame 1, once the leaf holds its texture.
  velkwriter::BillboardTailParam p;
  p.historyField = kHistory - 1;
  p.segmentField = kPoints - 1;
  p.interpolation = 0;
  p.orientation = 1;
  p.shift = 2.0f;
  velkwriter::Mom m;
  m.momId = 122;
  m.startTime = 1.0f;
  m.param = velkwriter::billboardTailBlock(p);
  velkwriter::LeafControl leaf;
  leaf.leafFlags = 0x2;
  leaf.resourceType = 8;
  velkwriter::MomList list;
  list.moms = {m};
  leaf.momLists = {list};
  velkwriter::Branch branch;
  branch.branchFlags = 1;
  branch.leafControls = {leaf};
  velkwriter::Trunk t;
  t.branches = {branch};
  velkwriter::VldaWriter w;
  w.trunks = {t};
  velkwriter::Bytes image = w.write().bytes;
  VelkDataInst inst(QetChunkOf(image.data()), static_cast<uint32_t>(image.size()), false);
  VelkMomServer server;
  server.AttachMomentum(&_velmBillboardTail::SetUp, &_velmBillboardTail::GetId, _velmBillboardTail::kParamSize);
  VelkTrunk trunk(1.0f);
  trunk.Start(&inst, 0, nullptr, &server, nullptr);
  trunk.ServerExec(1.0f);
  trunk.ServerPostExec();
  _velkLeaf* l = trunk._ppBranch[0]->status.ppLeafList[0];
  XolTexture texture(nullptr, false);
  l->status.pTexture = &texture;
  int f = 0;
  const auto step = [&]() {
    const KfVector at = circle(f++);
    QetMatrixInit(&trunk._status.matrix);
    QetMatrixTranslateXYZ(&trunk._status.matrix, at.x, at.y, at.z);
    trunk.ServerExec(1.0f);
    trunk.ServerDraw();
    trunk.ServerPostExec();
  };
  // The history filled first.
  for (int i = 0; i < kHistory + 8; ++i) step();
  auto* module = dynamic_cast<_velmBillboardTail*>(l->status.pMomentum);
  if (module == nullptr || module->_pFilled == nullptr || module->_pFilled[kHistory - 1] == 0) {
    state.SkipWithError("the tail did not fill its history");
    return;
  }

  SplineOnly alone;
  int g = kHistory;
  const auto ours = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kFrames; ++i) step();
    benchmark::DoNotOptimize(env->_primitiveStore);
    return nanosecondsSince(start);
  };
  const auto peer = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kFrames; ++i) alone.frame(g++);
    return nanosecondsSince(start);
  };
  for (auto _ : state) {
    benchCompare(state, "module122_us", ours, "spline_only_us", peer, kFrames);
  }

  l->status.pTexture = nullptr;
  XolEnv::TerminateXolEnv();
  XolContainer::DeleteAll();
  XolContainer::Init(0);
  manager.terminate();
  _sPrimitive::terminateWorkBuffer();
  _sPrimitive::resetCurrentState();
  _sMatrixStack::reset();
  _sScene::terminate();
}
BENCHMARK(BM_BillboardTail)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
