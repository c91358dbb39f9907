// The game renderer's pass against its peers, in one run each:
// - a frame of 2,000 packets of "quad_lit" executed by a cRenderPass (its packet phases, key
//   rewrites and state wrapping) against the same packets executed by a plain _sSceneManager,
//   each through _sScene::execute and glFinish (goal: at most 1.1x). Needs DISPLAY.
// - the keep-order rewrite of 2,048 random keys followed by the engine's quicksort, against the
//   quicksort of the same keys alone (goal: at most 1.2x).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/BenchCompare.h"
#include "bench/BenchLitQuad.h"
#include "bench/BenchShaderTree.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_light.h"
#include "engine/scene/zirn_model.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/window/FramePacer.h"
#include "game/renderer/RenderPass.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Serializer.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

constexpr int kModels = 2000;
constexpr int kKeys = 2048;

void BM_RenderPassAgainstSceneManager(benchmark::State& state) {
  if (!benchGraphicsUp(state, "render pass bench", true)) return;
  std::vector<uint8_t> image;
  _sSerial::_sSceneDatabase* db = benchLoadLitQuad(image);
  if (db == nullptr) {
    state.SkipWithError("quad_lit did not load with its shader");
    benchGraphicsDown(true);
    return;
  }
  _sCamera camera;
  _sLight light;
  benchLitQuadView(camera, light);
  const _sSerial::_sColor8 clear = _sSerial::_sColor8::fromARGB(255, 32, 64, 128);
  cRenderPass pass;
  pass.createPacketList(kModels + 16);
  pass.initialize(10);
  pass.attachCamera(&camera);
  pass.setViewportClearMode(true, true, clear);
  _sSceneManager plain;
  plain.createPacketList(kModels + 16);
  plain.initialize(5);
  plain.attachCamera(&camera);
  plain.setViewportClearMode(true, true, clear);
  // A 50 x 40 grid of small squares at varied depths.
  std::vector<_sSerial::_sMatrix34> worlds(kModels, _sSerial::_sMatrix34::unit);
  std::vector<_sStandardModel> models(kModels);
  for (int i = 0; i < kModels; ++i) {
    _sSerial::_sMatrix34& w = worlds[static_cast<size_t>(i)];
    w.m[0][0] = w.m[1][1] = w.m[2][2] = 0.04f;
    w.m[0][3] = -1.3f + 0.052f * static_cast<float>(i % 50);
    w.m[1][3] = -0.9f + 0.045f * static_cast<float>(i / 50);
    w.m[2][3] = -0.001f * static_cast<float>(i % 7);
    models[static_cast<size_t>(i)].initialize(db, 0);
    models[static_cast<size_t>(i)].entryWorldMatrix(&w);
  }
  auto run = [&](_sSceneManager& manager) {
    const int64_t start = sFramePacer::monotonicNow();
    manager.beginPacketList();
    for (_sStandardModel& m : models) manager.addModel(&m);
    _sScene::execute();
    glFinish();
    return sFramePacer::monotonicNow() - start;
  };
  for (auto _ : state) {
    benchCompare(state, "render_pass_us", [&] { return run(pass); }, "scene_manager_us", [&] { return run(plain); });
  }
  pass.terminate();
  plain.terminate();
  light.terminate();
  models.clear();
  db->destroy();
  benchGraphicsDown(true);
}
BENCHMARK(BM_RenderPassAgainstSceneManager)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KeepOrderSortAgainstEngineSort(benchmark::State& state) {
  const std::vector<scenePacket> original = benchRandomPackets(kKeys);
  std::vector<scenePacket> store(original);
  std::vector<scenePacket*> pointers;
  for (scenePacket& p : store) pointers.push_back(&p);
  std::vector<scenePacket*> work(pointers.size());
  // The keys the rewrite changed put back, and the unsorted order.
  auto reset = [&] {
    for (size_t i = 0; i < store.size(); ++i) store[i].ullKey = original[i].ullKey;
    work = pointers;
  };
  constexpr int kRounds = 2000;
  auto sortOnly = [&](bool keepOrder) {
    const int64_t start = sFramePacer::monotonicNow();
    for (int i = 0; i < kRounds; ++i) {
      reset();
      if (keepOrder) cRenderPass::convKeyToKeepOrder(work.data(), kKeys);
      QuickSort(work.data(), 0, kKeys - 1);
      benchmark::DoNotOptimize(work.data());
    }
    return sFramePacer::monotonicNow() - start;
  };
  for (auto _ : state) {
    benchCompare(state, "keep_order_us", [&] { return sortOnly(true); }, "engine_sort_us",
                 [&] { return sortOnly(false); }, kRounds);
  }
}
BENCHMARK(BM_KeepOrderSortAgainstEngineSort)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
