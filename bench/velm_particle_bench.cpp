// 2,000 live particles of the custom particle module and of the particle system module drawn
// against a plain loop of the same arithmetic and vertex writes (bench/velm_particle.cmake).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "bench/KitBenchTrunk.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/kit2d_modules/velm_custom_particle.h"
#include "game/kit2d_modules/velm_particle_system.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_trunk.h"
#include "kormelin/System.h"
#include "tools/mkvelostra/VelmParticles.h"
#include "tools/mkvelostra/VelmMaterial.h"
#include "tools/velkwriter/VelmEmitterBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using namespace velkwriter;

constexpr int kParticles = 2000;
constexpr int kFrames = 20;
constexpr float kLong = 100000.0f;

template <class P>
void emitters(P* p) {
  p->pool = kParticles;
  p->countMin = p->countMax = kParticles;
  p->stopRule = 1;
  p->stopLimit = static_cast<float>(kParticles);
  p->life = kLong;
  p->shape = 2;
  p->box[0] = 400.0f, p->box[1] = 200.0f, p->box[2] = 200.0f;
  p->velocity[1][0] = p->velocity[1][1] = 0.001f;
  p->accel[0][0] = p->accel[0][1] = 0.00001f;
  p->facing = 1;
  EmitterScaleKey small, large;
  small.next = 1;
  small.x[0] = small.x[1] = small.y[0] = small.y[1] = 8.0f;
  large.timeMin = large.timeMax = kLong;
  large.x[0] = large.x[1] = large.y[0] = large.y[1] = 24.0f;
  p->scale = {small, large};
  EmitterColourKey white, blue;
  white.next = 1;
  blue.timeMin = blue.timeMax = kLong;
  blue.r[0] = blue.r[1] = 0.0f;
  p->colour = {white, blue};
}

// The plain particle: what the modules keep, in an array.
struct Plain {
  float position[3];
  float velocity[3];
  float accel[3];
  float rate[3];
  float time;
};

uint32_t channel(float v) {
  const int32_t i = static_cast<int32_t>(v * 255.0f);
  return i < 0 ? 0u : (i > 255 ? 255u : static_cast<uint32_t>(i));
}

void unit(float v[3]) {
  const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  v[0] /= l, v[1] /= l, v[2] /= l;
}

// The plain loop of one draw: the curves (scale, colour, alpha, brightness), motion, the
// emission rotation times the scale, the camera turn keeping the rows' lengths and six vertices
// per particle.
void plainDraw(std::vector<Plain>& plain, std::vector<_sPolyVertexPCT>& out, const float eye[3], const float up[3],
               const float rotation[3][3]) {
  for (size_t i = 0; i < plain.size(); ++i) {
    Plain& p = plain[i];
    p.time += 1.0f;
    const float t = p.time / kLong;
    const float s = 8.0f + 16.0f * t;
    const float alpha = 1.0f, bright = 1.0f;
    const uint32_t colour = channel(alpha) << 24 | channel((1.0f - t) * bright) << 16 | channel(bright) << 8 |
                            channel(bright);
    for (int k = 0; k < 3; ++k) {
      p.accel[k] += p.rate[k];
      p.velocity[k] += p.accel[k];
      p.position[k] += p.velocity[k];
    }
    // R x S, then the rows' lengths, then the turn: columns x, up, z times the lengths.
    float rs[3][3];
    float lengths[3];
    for (int r = 0; r < 3; ++r) {
      rs[r][0] = rotation[r][0] * s;
      rs[r][1] = rotation[r][1] * s;
      rs[r][2] = rotation[r][2] * s;
      lengths[r] = std::sqrt(rs[r][0] * rs[r][0] + rs[r][1] * rs[r][1] + rs[r][2] * rs[r][2]);
    }
    float z[3] = {eye[0] - p.position[0], eye[1] - p.position[1], eye[2] - p.position[2]};
    unit(z);
    float x[3] = {up[1] * z[2] - up[2] * z[1], up[2] * z[0] - up[0] * z[2], up[0] * z[1] - up[1] * z[0]};
    unit(x);
    float m[3][4];
    for (int r = 0; r < 3; ++r) {
      m[r][0] = x[r] * lengths[r];
      m[r][1] = up[r] * lengths[r];
      m[r][2] = z[r] * lengths[r];
      m[r][3] = p.position[r];
    }
    const float xs[6] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f};
    const float ys[6] = {0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f};
    _sPolyVertexPCT* v = &out[6 * i];
    for (int k = 0; k < 6; ++k) {
      v[k].x = m[0][0] * xs[k] + m[0][1] * ys[k] + m[0][3];
      v[k].y = m[1][0] * xs[k] + m[1][1] * ys[k] + m[1][3];
      v[k].z = m[2][0] * xs[k] + m[2][1] * ys[k] + m[2][3];
      v[k].color = colour;
      v[k].u = xs[k] + 0.5f;
      v[k].v = 0.5f - ys[k];
    }
  }
}

template <class Module>
void benchEmitter(benchmark::State& state, uint32_t id, Block block) {
  kormelin::System::initializeSystem(0, nullptr);
  _sScene::initialize();
  _sPrimitive::initializeWorkBuffer(1u << 22, 4096);
  XolContainer::Init(4096);
  {
    _sCamera camera;
    camera.vPosition = {0.0f, 100.0f, 600.0f};
    camera.vInterest = {0.0f, 0.0f, 0.0f};
    camera.vUp = {0.0f, 1.0f, 0.0f};
    camera.setLookAt();
    _sSceneManager manager;
    manager.initialize(1);
    manager.createPacketList(64);
    manager.attachCamera(&camera);
    manager.beginPacketList();
    XolEnv::createXolEnv(&manager, true, 0);
    VelkMomServer server;
    vostAttachModules(&server);
    LeafControl leaf;
    leaf.leafFlags = 0x2;
    leaf.resourceType = 8;
    leaf.inheritRotation = 1;
    leaf.resources = {ResourceRef{static_cast<int32_t>(mkvelostra::kMaterialWhiteSlot)}};
    MomList list;
    list.moms = {vostMom(id, std::move(block))};
    leaf.momLists = {list};
    Branch b;
    b.branchFlags = 1;
    b.leafControls = {leaf};
    Trunk t;
    t.branches = {b};
    VldaWriter w;
    w.trunks = {t};
    Bytes image = w.write().bytes;
    Bytes packBytes = mkvelostra::velmParticlesPack();
    VelkDataInst inst(QetChunkOf(image.data()), static_cast<uint32_t>(image.size()), false);
    inst.AttachResource(QetChunkOf(packBytes.data()), static_cast<uint32_t>(packBytes.size()), 0);
    VelkTrunk trunk(1.0f);
    if (trunk.Start(&inst, 0, nullptr, &server, nullptr) != 1) state.SkipWithError("the trunk did not start");
    for (int i = 0; i < 3; ++i) trunk.ServerExec(1.0f);
    auto* module = firstLeafModule<Module>(trunk);
    if (module == nullptr || module->pool.liveCount != kParticles) {
      state.SkipWithError("the particles were not made");
      return;
    }
    QetMatrix matrix;
    QetMatrixInit(&matrix);
    uint32_t sum = 0;
    const auto ours = [&]() -> int64_t {
      const Clock::time_point start = Clock::now();
      for (int f = 0; f < kFrames; ++f) {
        _sPrimitive::reset();
        manager.beginPacketList();
        module->fDrawStep = 1.0f;
        module->DrawCallingNow(&matrix, 1.0f);
      }
      const int64_t ns = nanosecondsSince(start);
      sum += manager.getPacketNumber();
      return ns;
    };
    std::vector<Plain> plain;
    for (const auto* p = module->pool.live(); p != nullptr; p = p->next) {
      plain.push_back({{p->position.x, p->position.y, p->position.z}, {0.0f, 0.001f, 0.0f}, {0.00001f, 0.0f, 0.0f}, {0.00001f, 0.0f, 0.0f}, 0});
    }
    std::vector<_sPolyVertexPCT> out(6 * kParticles);
    const float eye[3] = {camera.vPosition.x, camera.vPosition.y, camera.vPosition.z};
    const float up[3] = {camera.mtxView.m[1][0], camera.mtxView.m[1][1], camera.mtxView.m[1][2]};
    const float rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const auto peer = [&]() -> int64_t {
      const Clock::time_point start = Clock::now();
      for (int f = 0; f < kFrames; ++f) plainDraw(plain, out, eye, up, rotation);
      const int64_t ns = nanosecondsSince(start);
      sum += out[7].color;
      return ns;
    };
    for (auto _ : state) benchCompare(state, "module_us", ours, "plain_us", peer, kFrames);
    benchmark::DoNotOptimize(sum);
  }
  XolEnv::TerminateXolEnv();
  XolContainer::DeleteAll();
  XolContainer::Init(0);
  _sPrimitive::terminateWorkBuffer();
  _sScene::terminate();
  kormelin::System::terminateSystem();
}

void BM_CustomParticleDraw(benchmark::State& state) {
  CustomParticleParam p;
  emitters(&p);
  benchEmitter<_velmCustomParticle>(state, 2001, customParticleBlock(p));
}
BENCHMARK(BM_CustomParticleDraw)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ParticleSystemDraw(benchmark::State& state) {
  ParticleSystemParam p;
  emitters(&p);
  benchEmitter<_velmParticleSystem>(state, 2041, particleSystemBlock(p));
}
BENCHMARK(BM_ParticleSystemDraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
