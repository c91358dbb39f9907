// The 2D kit beside its peers (see kit2d.cmake).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "bench/BenchCompare.h"
#include "kit2d/velk_data_format.h"
#include "kit2d/velk_mom_lib.h"
#include "tools/velkwriter/VelkWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t nanosecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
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

}  // namespace
