// The 2D kit beside its peers (see kit2d.cmake).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdint>
#include <cstring>
#include <random>
#include <unordered_map>
#include <vector>

#include "animation/AnimDatabase.h"
#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "bench/BenchShaderTree.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/MatrixStack.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/kf_particle_billboard.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/render/xol_matrix.h"
#include "kit2d/render/xol_prim_low.h"
#include "kit2d/velk_data_format.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_resource.h"
#include "kormelin/Serializer.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/velkwriter/VelkWriter.h"

namespace {

// The kit's 90 module ids and the game's 64.
constexpr uint32_t kModuleIds[] = {
    0,    1,    2,    3,    4,    5,    6,    7,    8,    9,    10,   11,   20,   21,   22,   23,   24,   25,
    26,   27,   28,   29,   30,   40,   41,   42,   43,   44,   45,   46,   47,   48,   49,   50,   60,   61,
    62,   63,   100,  101,  102,  103,  105,  120,  121,  122,  150,  200,  201,  202,  203,  204,  205,  206,
    250,  251,  253,  254,  255,  300,  301,  302,  303,  450,  451,  452,  500,  550,  600,  602,  603,  604,
    606,  611,  700,  701,  702,  703,  704,  705,  706,  707,  708,  709,  710,  711,  712,  1000, 1001, 1002,
    2000, 2001, 2003, 2002, 2004, 2005, 2006, 2007, 2008, 2009, 2010, 2011, 2012, 2013, 2014, 2025, 2067, 2030,
    2031, 2027, 2028, 2029, 2066, 2034, 2033, 2036, 2068, 2037, 2038, 2039, 2041, 2042, 2043, 2044, 2063, 2040,
    2047, 2048, 2045, 2061, 2060, 2046, 2049, 2050, 2051, 2052, 2071, 2053, 2015, 2062, 2065, 2069, 2070, 2072,
    2073, 2074, 2075, 2076, 2077, 2078, 2079, 2080, 2081, 2082};
static_assert(std::size(kModuleIds) == 154);

_velkMomBase* setUp(_velkTrunkStatus*, _velkBranchStatus*, _velkLeafStatus*) { return nullptr; }

uint32_t g_id = 0;
unsigned long currentId() { return g_id; }

void BM_ModuleLookUp(benchmark::State& state) {
  VelkMomServer server;
  std::unordered_map<uint32_t, VelkMomSetUp> map;
  for (uint32_t id : kModuleIds) {
    g_id = id;
    server.AttachMomentum(setUp, currentId, 0);
    map.emplace(id, setUp);
  }
  // Every id 64 times, in a fixed random order.
  std::vector<uint32_t> order;
  for (int r = 0; r < 64; ++r) order.insert(order.end(), std::begin(kModuleIds), std::end(kModuleIds));
  std::mt19937 random(12345);
  std::shuffle(order.begin(), order.end(), random);
  const int rounds = 20;
  const auto ours = [&]() -> int64_t {
    uintptr_t sum = 0;
    const Clock::time_point start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
      for (uint32_t id : order) sum += reinterpret_cast<uintptr_t>(server._GetMomentumSetup(id));
    }
    benchmark::DoNotOptimize(sum);
    return nanosecondsSince(start);
  };
  const auto peer = [&]() -> int64_t {
    uintptr_t sum = 0;
    const Clock::time_point start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
      for (uint32_t id : order) {
        const auto it = map.find(id);
        sum += reinterpret_cast<uintptr_t>(it != map.end() ? it->second : nullptr);
      }
    }
    benchmark::DoNotOptimize(sum);
    return nanosecondsSince(start);
  };
  for (auto _ : state) {
    benchCompare(state, "server_us", ours, "unordered_map_us", peer, rounds * static_cast<int>(order.size()) / 1000);
  }
}
BENCHMARK(BM_ModuleLookUp)->Unit(benchmark::kMillisecond)->Iterations(1);

// One trunk, branch, leaf control and momentum list over 24,996 module records of one-word
// blocks: with the eight fields above them, 50,000 pointer fields.
velkwriter::VldaImage bigImage() {
  velkwriter::VldaWriter w;
  w.trunks.resize(1);
  w.trunks[0].branches.resize(1);
  w.trunks[0].branches[0].leafControls.resize(1);
  velkwriter::MomList list;
  velkwriter::Mom mom;
  mom.param.words = {1};
  list.moms.assign(24996, mom);
  w.trunks[0].branches[0].leafControls[0].momLists = {list};
  return w.write();
}

void BM_SolveTrunkData(benchmark::State& state) {
  velkwriter::VldaImage image = bigImage();
  if (image.pointerFields.size() != 50000) state.SkipWithError("the image does not have 50,000 pointer fields");
  std::vector<uint8_t>& bytes = image.bytes;
  const auto size = static_cast<uint32_t>(bytes.size());
  const auto ours = [&]() -> int64_t {
    bytes[12] = bytes[13] = 0;  // unsolved again: every check runs
    const Clock::time_point start = Clock::now();
    const _velqHeader h = VelkSolveChunkVLDA(QetChunkOf(bytes.data()), size);
    const int64_t ns = nanosecondsSince(start);
    if (!h) state.SkipWithError("the image was refused");
    return ns;
  };
  const auto peer = [&]() -> int64_t {
    uint32_t inside = 0;
    const Clock::time_point start = Clock::now();
    for (uint32_t at : image.pointerFields) {
      const uint32_t offset = QetLoadU32(bytes.data() + at);
      inside += offset != 0 && offset <= size - 4 ? 1 : 0;
    }
    benchmark::DoNotOptimize(inside);
    const int64_t ns = nanosecondsSince(start);
    if (inside != image.pointerFields.size()) state.SkipWithError("an offset outside the image");
    return ns;
  };
  for (auto _ : state) benchCompare(state, "solve_us", ours, "bounds_pass_us", peer);
}
BENCHMARK(BM_SolveTrunkData)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- The render layer ----

constexpr int kQuads = 2000;
constexpr int kParticles = 4096;

// A scene manager with its packet list and the kit's environment for it, as the kit has them
// while a trunk draws; the current matrix turned and moved.
class KitScene {
public:
  KitScene() {
    _sScene::initialize();
    _sPrimitive::initializeWorkBuffer(4u << 20, 4096);
    XolContainer::Init(16);
    manager_.initialize(5);
    manager_.createPacketList(4096);
    manager_.attachCamera(&camera_);
    manager_.beginPacketList();
    env_ = XolEnv::createXolEnv(&manager_, true, 0);
    XolMatrixTranslateXYZ(320.0f, 240.0f, 0.0f);
    XolMatrixRotateZ(3000);
    XolMatrixScaleXYZ(1.5f, 1.5f, 1.0f);
  }
  ~KitScene() {
    XolEnv::TerminateXolEnv();
    XolContainer::DeleteAll();
    XolContainer::Init(0);
    manager_.terminate();
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::resetCurrentState();
    _sMatrixStack::reset();
    _sScene::terminate();
  }
  KitScene(const KitScene&) = delete;
  KitScene& operator=(const KitScene&) = delete;

  // A new frame: the packets retired, the work buffer and the packet list emptied.
  void newFrame() {
    XolEnv::DrawAllPrimitive(env_);
    _sPrimitive::reset();
    manager_.beginPacketList();
  }
  bool valid() const { return env_ != nullptr; }
  _sSceneManager& manager() { return manager_; }

private:
  _sCamera camera_;
  _sSceneManager manager_;
  XolEnv* env_ = nullptr;
};

// 2,000 quads of four vertices (8,000) through XolPrimitiveSetTextureVertex as one strip of
// groups of 4 joined by repeated vertices, against the same vertices transformed by the same
// matrix and written with the same joins into a packet reserved with _sPrimitive::setup and
// queued, by a plain loop. 50 frames a measurement.
void BM_QuadsThroughTheKit(benchmark::State& state) {
  KitScene scene;
  if (!scene.valid()) {
    state.SkipWithError("no environment");
    return;
  }
  std::vector<XolTextureVertex> quads;
  for (int i = 0; i < kQuads; ++i) {
    const float x = static_cast<float>(i % 50) * 12.0f;
    const float y = static_cast<float>(i / 50) * 12.0f;
    const _sSerial::_sColor8 c = {0xFF000000u | static_cast<uint32_t>(i)};
    quads.push_back({x, y, 0.0f, 0.0f, 1.0f, c});
    quads.push_back({x + 10.0f, y, 0.0f, 1.0f, 1.0f, c});
    quads.push_back({x, y + 10.0f, 0.0f, 0.0f, 0.0f, c});
    quads.push_back({x + 10.0f, y + 10.0f, 0.0f, 1.0f, 0.0f, c});
  }
  constexpr int kFrames = 50;
  constexpr uint32_t kTotal = kQuads * 6 - 2;
  const auto ours = [&]() -> int64_t {
    XolPrimitiveSetType(kXolPrimitiveStrip2D, 1);
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      scene.newFrame();
      XolPrimitiveSetTextureVertex(quads.data(), static_cast<int32_t>(quads.size()), 4, nullptr);
    }
    const int64_t ns = nanosecondsSince(start);
    if (scene.manager().getPacketNumber() != 1) state.SkipWithError("the kit queued no packet");
    return ns;
  };
  _sPrimitive packet;
  struct Out {
    float x, y, z;
    uint32_t colour;
    float u, v;
  };
  const auto peer = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      scene.newFrame();
      float m[12];
      std::memcpy(m, XolMatrixGetCurrent()->m, sizeof m);
      if (!packet.setup(_sScene::kPRIMITIVETYPE_TRIANGLESTRIP, 0x29, kTotal)) break;
      auto* out = static_cast<Out*>(packet.getVertexList());
      for (int q = 0; q < kQuads; ++q) {
        for (int k = 0; k < 4; ++k) {
          const XolTextureVertex& in = quads[static_cast<size_t>(q * 4 + k)];
          *out++ = {m[0] * in.x + m[1] * in.y + m[2] * in.z + m[3], m[4] * in.x + m[5] * in.y + m[6] * in.z + m[7],
                    m[8] * in.x + m[9] * in.y + m[10] * in.z + m[11], in.colour.ulColor, in.u, in.v};
        }
        if (q + 1 == kQuads) break;
        const XolTextureVertex& next = quads[static_cast<size_t>(q * 4 + 4)];
        out[0] = out[-1];
        out[1] = {m[0] * next.x + m[1] * next.y + m[2] * next.z + m[3],
                  m[4] * next.x + m[5] * next.y + m[6] * next.z + m[7],
                  m[8] * next.x + m[9] * next.y + m[10] * next.z + m[11], next.colour.ulColor, next.u, next.v};
        out += 2;
      }
      scene.manager().addPrimitive(&packet);
    }
    const int64_t ns = nanosecondsSince(start);
    if (scene.manager().getPacketNumber() != 1) state.SkipWithError("the plain loop queued no packet");
    return ns;
  };
  for (auto _ : state) benchCompare(state, "kit_us", ours, "plain_setup_us", peer, kFrames);
}
BENCHMARK(BM_QuadsThroughTheKit)->Unit(benchmark::kMillisecond)->Iterations(1);

// One step of 4,096 live particles (point births, velocity and gravity, no drag or spin, cells
// over the life, growth, three colour keys) against a plain loop that evaluates the same
// closed-form position, size and colour from the same particle records. The peer's vertices
// must equal the system's; 20 steps a measurement, all at a time when every particle is
// alive in a cycle it was born in (no births are timed).
void BM_ParticleStep(benchmark::State& state) {
  KfParticleBillboardDesc d;
  std::memset(&d, 0, sizeof d);
  d.count = kParticles;
  d.emissionPeriod = 30.0f;
  d.lifetime = 90.0f;
  d.lifetimeRange = 20.0f;
  d.birthType = 2;
  d.v0[1] = 2.0f;
  d.v0Range[0] = d.v0Range[1] = d.v0Range[2] = 1.0f;
  d.acceleration[1] = -0.05f;
  d.patternInterval = -1.0f;
  d.startSize = 4.0f;
  d.startSizeRange = 1.0f;
  d.sizeGrowth = 0.05f;
  const float k0[4] = {1, 1, 1, 0}, k1[4] = {1, 0.5f, 0, 1}, k3[4] = {0.2f, 0.2f, 0.2f, 0};
  std::memcpy(d.color0, k0, sizeof k0);
  std::memcpy(d.color1, k1, sizeof k1);
  std::memcpy(d.color3, k3, sizeof k3);
  d.fadeIn = 5.0f;
  d.fadeOut = 20.0f;
  std::vector<uint64_t> block(KfParticleBillboardCalcSize(&d) / sizeof(uint64_t) + 1);
  auto* sys = reinterpret_cast<KfParticleBillboard*>(block.data());
  _sRandom::initRandMT(7);
  KfParticleBillboardInit(sys, &d, 0);
  // At 60 every particle is past its offset (below 30) and inside its first life (above 70).
  constexpr float kTime = 60.0f;
  KfParticleBillboardCalculateOrbit(sys, kTime, nullptr);
  if (sys->liveCount != kParticles) {
    state.SkipWithError("not every particle is alive");
    return;
  }
  std::vector<XolParticleVertex> plain(kParticles);
  const auto byte = [](float base, float a, float b, float f) {
    return static_cast<uint32_t>(static_cast<int32_t>(base * 255.0f * (a + (b - a) * f))) & 0xFF;
  };
  const auto evaluate = [&](float time) {
    for (int i = 0; i < kParticles; ++i) {
      const KfParticleBillboardSub& p = sys->particles[i];
      const float life = p.lifetime;
      const float u = static_cast<float>(std::fmod(static_cast<double>(time - p.birthOffset), static_cast<double>(life)));
      XolParticleVertex& v = plain[static_cast<size_t>(i)];
      v.x = p.birthPosition[0] + (u * p.velocity[0] + 0.5f * p.acceleration[0] * u * u);
      v.y = p.birthPosition[1] + (u * p.velocity[1] + 0.5f * p.acceleration[1] * u * u);
      v.z = p.birthPosition[2] + (u * p.velocity[2] + 0.5f * p.acceleration[2] * u * u);
      const float size = u * sys->sizeGrowth + p.startSize;
      v.width = size < 0.0f ? 0.0f : size;
      v.height = size * sys->scaleRatioY < 0.0f ? 0.0f : size * sys->scaleRatioY;
      int first;
      float f;
      if (u < sys->fadeIn) {
        first = 0;
        f = u / sys->fadeIn;
      } else if (u < life - sys->fadeOut) {
        first = 1;
        f = (u - sys->fadeIn) / (life - sys->fadeIn - sys->fadeOut);
      } else {
        first = 2;
        f = (u - (life - sys->fadeOut)) / sys->fadeOut;
      }
      const float* a = sys->color[first];
      const float* b = sys->color[first + 1];
      v.colour.ulColor = byte(sys->baseColor[3], a[3], b[3], f) << 24 | byte(sys->baseColor[0], a[0], b[0], f) << 16 |
                         byte(sys->baseColor[1], a[1], b[1], f) << 8 | byte(sys->baseColor[2], a[2], b[2], f);
    }
  };
  evaluate(kTime);
  for (int i = 0; i < kParticles; ++i) {
    const XolParticleVertex& a = sys->vertices[i];
    const XolParticleVertex& b = plain[static_cast<size_t>(i)];
    if (a.x != b.x || a.y != b.y || a.z != b.z || a.width != b.width || a.colour.ulColor != b.colour.ulColor) {
      state.SkipWithError("the plain loop does not compute what the system does");
      return;
    }
  }
  constexpr int kSteps = 20;
  const auto ours = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int s = 0; s < kSteps; ++s) KfParticleBillboardCalculateOrbit(sys, kTime, nullptr);
    benchmark::DoNotOptimize(sys->vertices[kParticles - 1]);
    return nanosecondsSince(start);
  };
  const auto peer = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int s = 0; s < kSteps; ++s) evaluate(kTime);
    benchmark::DoNotOptimize(plain.back());
    return nanosecondsSince(start);
  };
  for (auto _ : state) benchCompare(state, "step_us", ours, "plain_loop_us", peer, kSteps);
}
BENCHMARK(BM_ParticleStep)->Unit(benchmark::kMillisecond)->Iterations(1);

// The data tree's demo pack attached to a data instance without background loading, 50 times a
// round (the instance and its objects released outside the timing), against the same pack's
// entries loaded directly: the scene and animation databases with _sSceneDatabase::
// createFromMemory and pelu::AnimDatabase::createFromMemory, the text table and the camera
// resource with a plain kormelin::Serializer (all released the same way). Ours also solves the
// pack, reads each entry's header for its root class, and builds the kit's objects. On a window
// (DISPLAY), as the program loads them: the databases' GL set-up is part of both. Timed in the
// thread's processor time.
void BM_AttachDemoPack(benchmark::State& state) {
  constexpr int kAttaches = 50;
  if (!benchGraphicsUp(state, "kit pack bench", true)) return;
  _sSceneManager main, three;
  main.initialize(10);
  three.initialize(3);
  ZuvoVelostraSystem* kit = ZuvoVelostraSystem::initialize(1, &main, nullptr, 4096);
  kit->addSceneManager(&three, nullptr, false, 1);
  std::vector<uint8_t> trunk = mkvelostra::kitDemoTrunk();
  const std::vector<uint8_t> pack = mkvelostra::kitDemoPack();
  std::vector<std::vector<uint8_t>> packs(kAttaches, pack);
  // The peer's entries: the streams of the pack's scene and animation databases.
  std::vector<uint8_t> solved = pack;
  const _velxHeader header = VelkSolveChunkVLRS(QetChunkOf(solved.data()), static_cast<uint32_t>(solved.size()));
  enum Kind { kScene, kAnim, kObject };
  struct Entry {
    uint8_t* data;
    uint32_t length;
    Kind kind;
  };
  std::vector<Entry> entries;
  const Kind kinds[] = {kScene, kScene, kAnim, kObject, kObject};
  for (uint32_t i = 0; i < 5; ++i) {
    entries.push_back({QetChunkBytes(VelkGetResourceData(&header, i)), VelkGetResourceDataSize(&header, i), kinds[i]});
  }
  const auto ours = [&]() -> int64_t {
    std::vector<VelkDataInst*> made;
    const int64_t start = threadNanoseconds();
    for (int k = 0; k < kAttaches; ++k) {
      auto* inst = new VelkDataInst(QetChunkOf(trunk.data()), static_cast<uint32_t>(trunk.size()), false);
      inst->AttachResource(QetChunkOf(packs[k].data()), static_cast<uint32_t>(packs[k].size()), 0);
      made.push_back(inst);
    }
    const int64_t ns = threadNanoseconds() - start;
    for (VelkDataInst* inst : made) {
      if (inst->GetResourceType(1) != kVelkResourceModel || inst->GetResourceType(2) != kVelkResourceMotion) {
        state.SkipWithError("the pack did not attach");
      }
      delete inst;
    }
    XolContainer::DeleteAll();
    for (std::vector<uint8_t>& p : packs) p = pack;  // unsolved again
    return ns;
  };
  const auto peer = [&]() -> int64_t {
    std::vector<_sSerial::_sSceneDatabase*> scenes;
    std::vector<pelu::AnimDatabase*> anims;
    std::vector<kormelin::Object*> objects;
    const int64_t start = threadNanoseconds();
    for (int k = 0; k < kAttaches; ++k) {
      for (const Entry& e : entries) {
        if (e.kind == kAnim) {
          anims.push_back(pelu::AnimDatabase::createFromMemory(e.data, e.length, 0));
        } else if (e.kind == kScene) {
          scenes.push_back(_sSerial::_sSceneDatabase::createFromMemory(e.data, e.length, 0, 0));
        } else {
          kormelin::Serializer reader;
          objects.push_back(reader.deserializeFromMemory(e.data, e.length, kormelin::Serializer::kBUFFER_TYPE_AUTO));
        }
      }
    }
    const int64_t ns = threadNanoseconds() - start;
    for (_sSerial::_sSceneDatabase* db : scenes) {
      if (db == nullptr) state.SkipWithError("a scene database did not load");
      if (db != nullptr) db->destroy();
    }
    for (pelu::AnimDatabase* db : anims) {
      if (db == nullptr) state.SkipWithError("an animation database did not load");
      if (db != nullptr) db->destroy();
    }
    for (kormelin::Object* o : objects) {
      if (o == nullptr) state.SkipWithError("a text table or camera did not load");
      if (o != nullptr) o->unlink();
    }
    return ns;
  };
  for (auto _ : state) benchCompare(state, "attach_us", ours, "create_us", peer, kAttaches);
  delete kit;
  ZuvoVelostraSystem::_pInstance = nullptr;
  main.terminate();
  three.terminate();
  benchGraphicsDown(true);
}
BENCHMARK(BM_AttachDemoPack)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
