// The 2D kit beside its peers (see kit2d.cmake).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "animation/AnimDatabase.h"
#include "bench/BenchCompare.h"
#include "bench/BenchShaderTree.h"
#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/velk_data_format.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_resource.h"
#include "kormelin/Serializer.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/velkwriter/VelkWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t nanosecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// The calling thread's processor time in nanoseconds: on a shared machine a round is not charged
// for the time other processes held the processor.
int64_t threadNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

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
    server.AttachMomentum(setUp, currentId);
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

// The data tree's demo pack attached to a data instance without background loading, 50 times a
// round (the instance and its objects released outside the timing), against the same pack's
// entries loaded directly: the scene and animation databases with _sSceneDatabase::
// createFromMemory and pelu::AnimDatabase::createFromMemory, the text table and the camera
// resource with a plain kormelin::Serializer (all released the same way). Ours also solves the
// pack, reads each entry's header for its root class, and builds the kit's objects. On a window (DISPLAY), as the program loads them: the databases' GL set-up is part of
// both. Timed in the thread's processor time.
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
