// The tyre marks' frame: eight wheels sliding (cBlackMark::addPoint, each point merged into its
// mark's last rib, as long straight slides are) and the draw of every mark, the twelve
// long-lived ones full (147 ribs each, the most a join can reach), with the culling and the
// strip of about 3800 vertices;
// the peer: a plain loop writing the strip's 3848 vertices from a flat array of ribs;
// in one run, each the fastest of alternating rounds of 200 frames, with the ratio ours / peer
// (goal: at most 2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchCompare.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/scene/zirn_vertex.h"
#include "game/effect/BlackMark.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/util/Strip.h"
#include "kormelin/System.h"

namespace {

using Clock = std::chrono::steady_clock;
using Vec = _sSerial::_sVector3d;

constexpr int kFrames = 200;
constexpr float kRing = 40.0f;

int64_t since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// A piece of mark of n ribs 0.2 apart along x from c, 0.3 wide.
cBlackMark::sDynamicMark piece(const Vec& c, uint32_t n) {
  cBlackMark::sDynamicMark d{};
  d.ulCount = n;
  for (uint32_t k = 0; k < n; ++k) {
    const float x = c.x + 0.2f * static_cast<float>(k);
    d.aRib[k].v3Left = {x, c.y, c.z + 0.15f};
    d.aRib[k].v3Right = {x, c.y, c.z - 0.15f};
    d.aRib[k].ulColor = (k == 0 ? 0u : 200u) << 24;
    d.aRib[k].fV = 2.0f * static_cast<float>(k);
  }
  d.v4Sphere = {c.x + 0.1f * static_cast<float>(n), c.y, c.z, 0.1f * static_cast<float>(n) + 0.2f};
  return d;
}

struct World {
  World() {
    kormelin::System::initializeSystem(0, nullptr);
    presets.initialize(nullptr);
    renderer = std::make_unique<cRenderer>();
    renderer->pShaderPreset = &presets;
    cRenderer::_pInstance = renderer.get();
    _sPrimitive::initializeWorkBuffer(1 << 20, 256);
    // Straight down onto a ring of marks round the origin.
    camera.vPosition = {0, 30, 1};
    camera.vInterest = {0, 0, 0};
    camera.vUp = {0, 1, 0};
    const float len = std::sqrt(30.0f * 30.0f + 1.0f);
    camera.vDirection = {0, -30.0f / len, -1.0f / len};
    camera.setLookAt();
    camera.setPerspective(2.2f, 16.0f / 9.0f, 0.5f, 500.0f);
    main.initialize(10);
    main.attachCamera(&camera);
    marks.initialize(nullptr);
    // Twelve groups on the ring, each filled by joining pieces to 147 ribs.
    for (int g = 0; g < 12; ++g) {
      const float a = 6.2831855f * static_cast<float>(g) / 12.0f;
      const Vec c = {kRing * std::cos(a), 0.0f, kRing * std::sin(a)};
      for (int p = 0; p < 8; ++p) {
        cBlackMark::sDynamicMark d = piece(c, 16);
        marks.fix(d, &camera);
      }
      cBlackMark::sDynamicMark last = piece(c, 11);
      marks.fix(last, &camera);
    }
    // The peer's flat ribs: as many as the strip holds pairs.
    ribs.resize(cBlackMark::kVertexNumber / 2);
    for (size_t i = 0; i < ribs.size(); ++i) {
      const float x = static_cast<float>(i % 147) * 0.2f;
      ribs[i] = {{x, 0, 0.15f}, {x, 0, -0.15f}, 200u << 24, static_cast<float>(i)};
    }
    peerVertices.resize(cBlackMark::kVertexNumber);
  }
  ~World() {
    marks.destroy();
    main.attachCamera(nullptr);
    main.terminate();
    _sPrimitive::terminateWorkBuffer();
    renderer->pShaderPreset = nullptr;
    cRenderer::_pInstance = nullptr;
    renderer.reset();
    presets.destroy();
    kormelin::System::terminateSystem();
  }
  uint32_t ribsInUse() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < cBlackMark::kStaticMarkNumber; ++i) n += marks.getStaticMark(i).ulCount;
    return n;
  }
  // One frame: a point of each wheel, one unit on along its straight line, then the draw.
  void frame(int f) {
    _sPrimitive::reset();
    _sScene::initializePacket();
    main.initializePacketList();
    main.beginPacketList();
    for (unsigned long w = 0; w < 8; ++w) {
      const float lane = -6.0f + 1.5f * static_cast<float>(w);
      marks.addPoint(w, {lane, 0.0f, -10.0f + 0.05f * static_cast<float>(f)}, 0.8f, &camera);
    }
    marks.draw(10);
  }
  // The peer: the same vertices from the flat ribs into the strip's buffer.
  void plain() {
    _sSerial::_sVertexPCT* out = peerVertices.data();
    for (const cBlackMark::sRib& r : ribs) {
      *out++ = _sSerial::_sVertexPCT{{r.v3Left.x, r.v3Left.y, r.v3Left.z}, r.ulColor, {0.0f, r.fV}};
      *out++ = _sSerial::_sVertexPCT{{r.v3Right.x, r.v3Right.y, r.v3Right.z}, r.ulColor, {1.0f, r.fV}};
    }
    benchmark::DoNotOptimize(peerVertices.data());
  }

  cShaderPreset presets;
  std::unique_ptr<cRenderer> renderer;
  _sCamera camera;
  _sSceneManager main;
  cBlackMark marks;
  std::vector<cBlackMark::sRib> ribs;
  std::vector<_sSerial::_sVertexPCT> peerVertices;
};

void BM_TyreMarkFrame(benchmark::State& state) {
  World world;
  // The wheels' marks are started, so that every measured point is a merge.
  world.frame(0);
  world.frame(1);
  int f = 2;
  auto ours = [&] {
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) world.frame(f++);
    return since(start);
  };
  auto peer = [&] {
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) world.plain();
    return since(start);
  };
  for (auto _ : state) benchCompare(state, "marks_frame_us", ours, "plain_loop_us", peer, kFrames);
  state.counters["static_ribs"] = static_cast<double>(world.ribsInUse());
  state.counters["strip_vertices"] = static_cast<double>(world.marks.getStrip()->ulCount);
}

}  // namespace

BENCHMARK(BM_TyreMarkFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
