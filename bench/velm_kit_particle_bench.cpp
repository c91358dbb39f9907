// The kit's PV particle billboard (module 103) beside a plain loop (see velm_kit_particle.cmake):
// a cloud of 4,000 live particles, 100 born and 100 dying every frame, each moved, aged, sized
// on a scale line, turned to its flight on the screen and
// coloured from three colour keys into one particle vertex; against a plain array of the same
// particles doing the same arithmetic into the same vertex layout, dead ones swapped out.
// Neither hands its vertices to a scene manager (the environment has none), so both stop at
// the vertex layout.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/MatrixStack.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/momentum/velm_particle_billboard_pv.h"
#include "kit2d/momentum/velm_particle_common.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/render/xol_prim_low.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "tools/velkwriter/VelmParticleBlocks.h"

namespace {

constexpr int kFrames = 200;
constexpr int32_t kLive = 4000;
constexpr int32_t kBorn = 100;
constexpr float kLife = 40.0f;

velkwriter::ParticleBillboardPVParam cloud() {
  velkwriter::ParticleBillboardPVParam p;
  p.shape = 2;
  p.box[0] = p.box[1] = p.box[2] = 40.0f;
  p.interval = 1.0f;
  p.perEmission = kBorn;
  p.prewarm = kLife;
  velkwriter::ParticlePVCommon& c = p.common;
  c.capacity = kLive;
  c.life = kLife;
  c.width[0] = 4.0f;
  c.width[1] = 8.0f;
  c.height[0] = 4.0f;
  c.height[1] = 8.0f;
  c.rotation[1] = 360.0f;
  c.alignMode = 2;
  for (int a = 0; a < 3; ++a) {
    c.velocity[a][0] = -1.0f;
    c.velocity[a][1] = 1.0f;
  }
  c.acceleration[1][0] = c.acceleration[1][1] = -0.02f;
  c.scaleAnimation = 1;
  velkwriter::ParticleScaleKey k0, k1;
  k0.x = k0.y = 0.5f;
  k1.time = kLife;
  k1.x = k1.y = 2.0f;
  c.scaleKeys = {k0, k1};
  velkwriter::ParticleColourKey white, yellow, gone;
  yellow.time = 20.0f;
  yellow.b = 0.2f;
  gone.time = 20.0f;
  gone.a = 0.0f;
  c.colourKeys = {white, yellow, gone};
  c.blendMode = 4;
  return p;
}

// The plain loop's particle and its cloud: an array, the dead swapped out.
struct PlainParticle {
  float acc[3], vel[3], pos[3];
  float scaleTime, age, life, patternTime, width, height;
  int32_t cell, angle;
};

struct PlainCloud {
  // The block's curves as data: the scale line and the colour keys (duration, RGBA).
  struct Key {
    float time, r, g, b, a;
  };
  Key keys[3] = {{0.0f, 1.0f, 1.0f, 1.0f, 1.0f}, {20.0f, 1.0f, 1.0f, 0.2f, 1.0f}, {20.0f, 1.0f, 1.0f, 1.0f, 0.0f}};
  int keyNum = 3;
  float colourTotal = 40.0f;
  float scaleBase = 0.5f;
  float scaleSlope = 1.5f / kLife;
  float scaleTotal = kLife;
  std::vector<PlainParticle> live;
  std::vector<XolParticleVertex> out;
  KfVector right = {1.0f, 0.0f, 0.0f, 0.0f};
  KfVector up = {0.0f, 1.0f, 0.0f, 0.0f};

  static float between(float a, float b) { return a + (b - a) * _velkGetEasyRndFloatAuto(); }

  void emit() {
    for (int i = 0; i < kBorn && live.size() < static_cast<size_t>(kLive); ++i) {
      PlainParticle p{};
      p.pos[2] = (_sRandom::getRandMT_F32() - 0.5f) * 40.0f;
      p.pos[1] = (_sRandom::getRandMT_F32() - 0.5f) * 40.0f;
      p.pos[0] = (_sRandom::getRandMT_F32() - 0.5f) * 40.0f;
      for (int a = 2; a >= 0; --a) p.vel[a] = between(-1.0f, 1.0f);
      p.acc[2] = between(0.0f, 0.0f);
      p.acc[1] = between(-0.02f, -0.02f);
      p.acc[0] = between(0.0f, 0.0f);
      p.width = between(4.0f, 8.0f);
      p.height = between(4.0f, 8.0f);
      p.angle = QetTruncToInt32(between(0.0f, 360.0f) * kQetDegreeToAngle);
      p.life = kLife;
      live.push_back(p);
    }
  }

  static uint32_t channel(float v) { return static_cast<uint32_t>(QetTruncToInt32(v * 255.0f)) & 0xFFu; }

  // One frame: the dead out, a batch in, every particle stepped into its vertex.
  void frame(float s) {
    for (size_t i = 0; i < live.size();) {
      if (live[i].life <= 0.0f) {
        live[i] = live.back();
        live.pop_back();
      } else {
        ++i;
      }
    }
    emit();
    out.resize(live.size());
    for (size_t i = 0; i < live.size(); ++i) {
      PlainParticle& p = live[i];
      p.scaleTime += s;
      if (p.scaleTime > scaleTotal) p.scaleTime = scaleTotal;
      const float scaleX = scaleBase + p.scaleTime * scaleSlope;
      const float scaleY = scaleBase + p.scaleTime * scaleSlope;
      for (int a = 0; a < 3; ++a) {
        p.vel[a] += s * p.acc[a];
        p.pos[a] += s * p.vel[a];
      }
      p.angle = velmFlightAngle(KfVector{p.vel[0], p.vel[1], p.vel[2], 0.0f}, right, up, false);
      p.life -= s;
      uint32_t colour = 0;
      if (p.life > 0.0f) {
        p.age += s;
        if (p.age > colourTotal) p.age = colourTotal;
        // The walk over the keys' durations from key 1 on, as the colour keys are authored.
        const Key* k = keys;
        float x = p.age;
        float rgba[4] = {keys[keyNum - 1].r, keys[keyNum - 1].g, keys[keyNum - 1].b, keys[keyNum - 1].a};
        for (int j = 1; j < keyNum; ++j) {
          if (k[j].time > x) {
            const float t = x / k[j].time;
            rgba[0] = k[j - 1].r + (k[j].r - k[j - 1].r) * t;
            rgba[1] = k[j - 1].g + (k[j].g - k[j - 1].g) * t;
            rgba[2] = k[j - 1].b + (k[j].b - k[j - 1].b) * t;
            rgba[3] = k[j - 1].a + (k[j].a - k[j - 1].a) * t;
            break;
          }
          x -= k[j].time;
        }
        colour = channel(rgba[3]) << 24 | channel(rgba[0]) << 16 | channel(rgba[1]) << 8 | channel(rgba[2]);
      }
      out[i] = XolParticleVertex{p.pos[0], p.pos[1], p.pos[2], _sSerial::_sColor8{colour},
                                 p.width * scaleX, p.height * scaleY, 0.0f, 0.0f, 1.0f, 1.0f, p.angle, 0};
    }
    benchmark::DoNotOptimize(out.data());
  }
};

void BM_PVParticleCloud(benchmark::State& state) {
  _sScene::initialize();
  _sPrimitive::initializeWorkBuffer(1u << 20, 1024);
  XolContainer::Init(16);
  _sCamera camera;
  camera.vPosition = {0.0f, 40.0f, 300.0f};
  camera.vInterest = {0.0f, 0.0f, 0.0f};
  camera.vUp = {0.0f, 1.0f, 0.0f};
  camera.setLookAt();
  _sSceneManager manager;
  manager.initialize(5);
  manager.attachCamera(&camera);
  XolEnv* env = XolEnv::createXolEnv(&manager, true, 0);
  // Vertices stop in the environment's store: no scene manager takes the packet.
  env->SetSceneManager(nullptr);

  // One kind-8 leaf running module 103; the window opens at frame 1, once the leaf holds its
  // texture (no pack is attached: any texture object serves a draw that queues nothing).
  velkwriter::Mom m;
  m.momId = 103;
  m.startTime = 1.0f;
  m.param = velkwriter::particleBillboardPVBlock(cloud());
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
  server.AttachMomentum(&_velmParticleBillboardPV::SetUp, &_velmParticleBillboardPV::GetId, _velmParticleBillboardPV::kParamSize);
  VelkTrunk trunk(1.0f);
  trunk.Start(&inst, 0, nullptr, &server, nullptr);
  _sRandom::initRandMT(7);
  trunk.ServerExec(1.0f);
  trunk.ServerPostExec();
  _velkLeaf* l = trunk._ppBranch[0]->status.ppLeafList[0];
  XolTexture texture(nullptr, false);
  l->status.pTexture = &texture;
  auto* module = dynamic_cast<_velmParticleBillboardPV*>(l->status.pMomentum);
  trunk.ServerExec(1.0f);
  trunk.ServerDraw();
  trunk.ServerPostExec();
  if (module == nullptr || module->_pActive == nullptr) {
    state.SkipWithError("the module did not start");
    return;
  }

  // The plain cloud aged as the module's pre-warm ages its batches.
  PlainCloud plain;
  for (int batch = 0; batch < static_cast<int>(kLife); ++batch) {
    plain.emit();
    for (PlainParticle& p : plain.live) {
      p.life -= 1.0f;
      p.age += 1.0f;
      p.scaleTime += 1.0f;
    }
  }

  const auto ours = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      trunk.ServerExec(1.0f);
      trunk.ServerDraw();
      trunk.ServerPostExec();
    }
    benchmark::DoNotOptimize(env->_primitiveStore);
    return nanosecondsSince(start);
  };
  const auto peer = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) plain.frame(1.0f);
    return nanosecondsSince(start);
  };
  uint32_t alive = 0;
  for (const VelmParticlePV* p = module->_pActive; p != nullptr; p = p->next) ++alive;
  for (auto _ : state) {
    benchCompare(state, "module103_us", ours, "plain_loop_us", peer, kFrames);
  }
  state.counters["live"] = static_cast<double>(alive);
  state.counters["plain_live"] = static_cast<double>(plain.live.size());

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
BENCHMARK(BM_PVParticleCloud)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
