// 2,000 live ripple particles drawn by the ripple module against a plain loop of the same
// arithmetic and vertex writes (bench/velm_ripple.cmake).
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
#include "game/kit2d_modules/velm_ripple_particle.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_trunk.h"
#include "kormelin/System.h"
#include "tools/mkvelostra/VelmMaterial.h"
#include "tools/velkwriter/VelmMaterialBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using namespace velkwriter;

constexpr int kParticles = 2000;
constexpr int kFrames = 20;

RippleParam ripples() {
  RippleParam p;
  p.shape = 2;
  p.box[0] = 400.0f, p.box[1] = 0.0f, p.box[2] = 200.0f;
  p.widthMin = 8.0f, p.widthMax = 24.0f;
  p.heightMin = 8.0f, p.heightMax = 24.0f;
  p.secondMin = 16.0f, p.secondMax = 32.0f;
  p.sizeCurve = 1;
  p.sizeKeys = {SizeKey{0.0f, 0.5f, 0.5f}, SizeKey{1000.0f, 2.0f, 1.5f}};
  p.pool = kParticles;
  p.interval = 1000.0f;
  p.perEmission = kParticles;
  p.lifeRule = 3;
  RippleColourKey born;
  RippleColourKey gone;
  gone.time = 1000.0f;
  gone.first[3] = 0.0f;
  gone.second[0] = 0.0f;
  p.colourKeys = {born, gone};
  return p;
}

// The plain particle: what the module keeps, in an array.
struct Plain {
  float x, y, z;
  float scaleTime, colourTime;
  float width, height, second;
};

uint32_t channel(float v) { return static_cast<uint32_t>(static_cast<int32_t>(v * 255.0f)) & 0xFFu; }
uint32_t pack(const float* c) { return channel(c[3]) << 24 | channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]); }

// Six vertices of the quad (cx +- w/2, cy +- h/2, cz) through the 3 x 4 matrix.
void quad(_sPolyVertexPCT* out, float w, float h, float cy, uint32_t colour, const float m[3][4]) {
  const float xs[6] = {-w * 0.5f, -w * 0.5f, w * 0.5f, -w * 0.5f, w * 0.5f, w * 0.5f};
  const float ys[6] = {cy + h * 0.5f, cy - h * 0.5f, cy + h * 0.5f, cy - h * 0.5f, cy + h * 0.5f, cy - h * 0.5f};
  const float us[6] = {0, 0, 1, 0, 1, 1};
  const float vs[6] = {0, 1, 0, 1, 0, 1};
  const float z = 0.0f;
  for (int k = 0; k < 6; ++k) {
    out[k].x = m[0][0] * xs[k] + m[0][1] * ys[k] + (m[0][2] * z + m[0][3]);
    out[k].y = m[1][0] * xs[k] + m[1][1] * ys[k] + (m[1][2] * z + m[1][3]);
    out[k].z = m[2][0] * xs[k] + m[2][1] * ys[k] + (m[2][2] * z + m[2][3]);
    out[k].color = colour;
    out[k].u = us[k];
    out[k].v = vs[k];
  }
}

void BM_RippleDraw(benchmark::State& state) {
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
    leaf.resources = {ResourceRef{static_cast<int32_t>(mkvelostra::kMaterialRippleSlot)},
                      ResourceRef{static_cast<int32_t>(mkvelostra::kMaterialWhiteSlot)}};
    MomList list;
    list.moms = {vostMom(2030, rippleParticleBlock(ripples()))};
    leaf.momLists = {list};
    Branch b;
    b.branchFlags = 1;
    b.leafControls = {leaf};
    Trunk t;
    t.branches = {b};
    VldaWriter w;
    w.trunks = {t};
    Bytes image = w.write().bytes;
    Bytes packBytes = mkvelostra::velmMaterialPack();
    VelkDataInst inst(QetChunkOf(image.data()), static_cast<uint32_t>(image.size()), false);
    inst.AttachResource(QetChunkOf(packBytes.data()), static_cast<uint32_t>(packBytes.size()), 0);
    VelkTrunk trunk(1.0f);
    if (trunk.Start(&inst, 0, nullptr, &server, nullptr) != 1) state.SkipWithError("the trunk did not start");
    trunk.ServerExec(1.0f);
    auto* ripple = firstLeafModule<_velmRippleParticle>(trunk);
    if (ripple == nullptr || ripple->pool.liveCount != kParticles) {
      state.SkipWithError("the ripples were not made");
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
        ripple->fLastStep = 1.0f;
        ripple->DrawCallingNow(&matrix, 1.0f);
      }
      const int64_t ns = nanosecondsSince(start);
      sum += manager.getPacketNumber();
      return ns;
    };

    // The same particles, curves and camera in plain arrays.
    std::vector<Plain> plain;
    for (const auto* p = ripple->pool.live(); p != nullptr; p = p->next) {
      plain.push_back({p->position[0], p->position[1], p->position[2], 0.0f, 0.0f, p->width, p->height, p->secondSize});
    }
    const float slope[2] = {1.5f / 1000.0f, 1.0f / 1000.0f};
    const float length = 1000.0f;
    const float c0[2][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}};
    const float c1[2][4] = {{1, 1, 1, 0}, {0, 1, 1, 1}};
    std::vector<_sPolyVertexPCT> main(6 * kParticles);
    std::vector<_sPolyVertexPCT> flat(6 * kParticles);
    const float eye[3] = {camera.vPosition.x, camera.vPosition.y, camera.vPosition.z};
    // The leaf's matrix (the identity) and its inverse rotation, as plain arrays.
    const float leafMatrix[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    const float inverse[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float quarterCos = std::cos(1.5707964f);
    const float quarterSin = std::sin(1.5707964f);
    const auto peer = [&]() -> int64_t {
      const Clock::time_point start = Clock::now();
      for (int f = 0; f < kFrames; ++f) {
        for (size_t i = 0; i < plain.size(); ++i) {
          Plain& p = plain[i];
          p.scaleTime = std::fmin(p.scaleTime + 1.0f, length);
          const float sx = 0.5f + p.scaleTime * slope[0];
          const float sy = 0.5f + p.scaleTime * slope[1];
          p.colourTime = std::fmin(p.colourTime + 1.0f, length);
          const float u = p.colourTime / length;
          float a[4], b[4];
          for (int c = 0; c < 4; ++c) {
            a[c] = c0[0][c] + (c1[0][c] - c0[0][c]) * u;
            b[c] = c0[1][c] + (c1[1][c] - c0[1][c]) * u;
          }
          // W = M x T(position); the eye in W's frame by M's inverse rotation; W turned about
          // its Y axis; the flat quad's W x Rx(a quarter turn).
          float w[3][4];
          for (int r = 0; r < 3; ++r) {
            for (int k = 0; k < 3; ++k) w[r][k] = leafMatrix[r][k];
            w[r][3] = leafMatrix[r][0] * p.x + leafMatrix[r][1] * p.y + leafMatrix[r][2] * p.z + leafMatrix[r][3];
          }
          const float tx = eye[0] - w[0][3], ty = eye[1] - w[1][3], tz = eye[2] - w[2][3];
          const float cx = inverse[0][0] * tx + inverse[0][1] * ty + inverse[0][2] * tz;
          const float cz = inverse[2][0] * tx + inverse[2][1] * ty + inverse[2][2] * tz;
          const float angle = static_cast<float>(static_cast<int32_t>(std::atan2(cx, cz) * 10430.378f)) * 9.58738e-5f;
          const float s = std::sin(angle), c = std::cos(angle);
          float facing[3][4];
          float lying[3][4];
          for (int r = 0; r < 3; ++r) {
            facing[r][0] = c * w[r][0] - s * w[r][2];
            facing[r][1] = w[r][1];
            facing[r][2] = s * w[r][0] + c * w[r][2];
            facing[r][3] = w[r][3];
            lying[r][0] = w[r][0];
            lying[r][1] = quarterCos * w[r][1] + quarterSin * w[r][2];
            lying[r][2] = -quarterSin * w[r][1] + quarterCos * w[r][2];
            lying[r][3] = w[r][3];
          }
          const float h = p.height * sy;
          quad(&main[6 * i], p.width * sx, h, h * 0.5f, pack(a), facing);
          quad(&flat[6 * i], p.second * sx, p.second * sy, 0.0f, pack(b), lying);
        }
      }
      const int64_t ns = nanosecondsSince(start);
      sum += main[7].color + flat[3].color;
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
BENCHMARK(BM_RippleDraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
