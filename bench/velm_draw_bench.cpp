// The quad batch against a plain loop writing the same vertices (bench/velm_draw.cmake).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/vostmodules/MomPrimitive.h"
#include "kit2d/render/xol_object3d.h"
#include "kormelin/System.h"

namespace {

constexpr int kQuads = 1000;
constexpr int kFrames = 50;
constexpr int32_t kTextureSize = 256;
constexpr int32_t kCell = 48;

struct Out {
  float x, y, z;
  uint32_t colour;
  float u, v;
};

void BM_QuadBatch(benchmark::State& state) {
  kormelin::System::initializeSystem(0, nullptr);
  _sScene::initialize();
  _sPrimitive::initializeWorkBuffer(4u << 20, 4096);
  XolContainer::Init(16);
  {
    _sCamera camera;
    _sSceneManager manager;
    manager.initialize(5);
    manager.createPacketList(4096);
    manager.attachCamera(&camera);
    auto* db = static_cast<_sSerial::_sSceneDatabase*>(_sSerial::_sSceneDatabase::getClassObject()->_create());
    db->setPlatform(2);
    auto* t = static_cast<_sSerial::_sTexture*>(_sSerial::_sTexture::getClassObject()->_create());
    t->width = kTextureSize;
    t->height = kTextureSize;
    db->addTexture(t);
    t->unlink();
    XolTexture texture(reinterpret_cast<QetChunk*>(db), false);

    std::vector<_sSerial::_sMatrix34> transforms;
    std::vector<int32_t> cells;
    for (int i = 0; i < kQuads; ++i) {
      _sSerial::_sMatrix34 m = {{{0.96f, -0.28f, 0.0f, 0.0f}, {0.28f, 0.96f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}}};
      m.m[0][3] = static_cast<float>(i % 40) * 30.0f;
      m.m[1][3] = static_cast<float>(i / 40) * 30.0f;
      transforms.push_back(m);
      cells.push_back(i % 25);
    }
    const _sSerial::_sColor8 colour = {0xFF806040u};

    cMomPrimitive batch;
    batch.initialize(-1);
    const auto ours = [&]() -> int64_t {
      const Clock::time_point start = Clock::now();
      for (int f = 0; f < kFrames; ++f) {
        _sPrimitive::reset();
        manager.beginPacketList();
        batch.slQuadNum = kQuads;
        batch.slCellWidth = kCell;
        batch.slCellHeight = kCell;
        batch.beginPrimitive(&texture);
        for (int i = 0; i < kQuads; ++i) {
          batch.addPrimitive(4 * i, colour, cells[static_cast<size_t>(i)], transforms[static_cast<size_t>(i)]);
        }
        batch.endPrimitive(&manager);
      }
      const int64_t ns = nanosecondsSince(start);
      if (manager.getPacketNumber() != 1) state.SkipWithError("the batch queued no packet");
      return ns;
    };
    _sPrimitive packet;
    const auto peer = [&]() -> int64_t {
      const Clock::time_point start = Clock::now();
      for (int f = 0; f < kFrames; ++f) {
        _sPrimitive::reset();
        manager.beginPacketList();
        if (!packet.setup(4, 0x29, 4 * kQuads)) break;
        packet.attribute.pTexture = db->getTexture(0);
        auto* out = static_cast<Out*>(packet.getVertexList());
        // The grid from the texture's size, as the batch takes it.
        const int32_t width = db->getTexture(0)->width;
        const int32_t cell = batch.slCellWidth;
        const int32_t cols = width / cell;
        const float su = static_cast<float>(cell * cols) / static_cast<float>(width);
        const float h = static_cast<float>(cell) * 0.5f;
        const float xs[4] = {-h, h, -h, h};
        const float ys[4] = {h, h, -h, -h};
        for (int i = 0; i < kQuads; ++i) {
          const _sSerial::_sMatrix34& m = transforms[static_cast<size_t>(i)];
          const int32_t n = cells[static_cast<size_t>(i)];
          const float u0 = static_cast<float>(n % cols) / static_cast<float>(cols) * su;
          const float v0 = static_cast<float>(n / cols) / static_cast<float>(cols) * su;
          const float step = su / static_cast<float>(cols);
          const float us[4] = {u0, u0 + step, u0, u0 + step};
          const float vs[4] = {v0, v0, v0 + step, v0 + step};
          // The same products as the batch's, the z term of the corner (0) included.
          const float z = 0.0f;
          for (int k = 0; k < 4; ++k) {
            *out++ = {m.m[0][0] * xs[k] + m.m[0][1] * ys[k] + m.m[0][2] * z + m.m[0][3],
                      m.m[1][0] * xs[k] + m.m[1][1] * ys[k] + m.m[1][2] * z + m.m[1][3],
                      m.m[2][0] * xs[k] + m.m[2][1] * ys[k] + m.m[2][2] * z + m.m[2][3], colour.ulColor, us[k], vs[k]};
          }
        }
        manager.addPrimitive(&packet);
      }
      const int64_t ns = nanosecondsSince(start);
      if (manager.getPacketNumber() != 1) state.SkipWithError("the plain loop queued no packet");
      return ns;
    };
    for (auto _ : state) benchCompare(state, "batch_us", ours, "plain_us", peer, kFrames);
    manager.terminate();
    db->unlink();
  }
  XolContainer::DeleteAll();
  XolContainer::Init(0);
  _sPrimitive::terminateWorkBuffer();
  _sScene::terminate();
  kormelin::System::terminateSystem();
}
BENCHMARK(BM_QuadBatch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
