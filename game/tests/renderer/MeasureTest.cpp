// The measuring aids without GL: the cost counter's ring and averages, and the
// performance-counter wrappers, with the library missing and with the tests' stand-in found
// through LD_LIBRARY_PATH (set for that one test only).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/system/System.h"
#include "game/renderer/CostCounter.h"
#include "game/renderer/NVPMinfoWrap.h"

namespace {

// ---- Cost counter ------------------------------------------------------------------------

struct CostCase {
  // Printed with a failing expectation, since all the rows run through the same lines.
  const char* what;
  uint32_t capacity;
  std::vector<uint32_t> costs;
  uint32_t count, last;
  // averageOf2 is what getAverageTime(2) gives: the mean of the two newest costs, or 0 when fewer
  // than two are held.
  float average, averageOf2, total;
};

TEST(CostCounter, RingAndAveragesByTable) {
  // In the first row six costs go through four places, so 3, 4, 5 and 6 remain: the total is 18,
  // the average 18 / 4 = 4.5 and the average of the last two (5 + 6) / 2 = 5.5. In the wrapping
  // row 0xFFFFFFFF + 2 leaves 1 in 32 bits, hence a total of 1 and averages of 0.5.
  const CostCase cases[] = {
      {"wrapped", 4, {1, 2, 3, 4, 5, 6}, 4, 6, 4.5f, 5.5f, 18.0f},
      {"one", 4, {7}, 1, 7, 7.0f, 0.0f, 7.0f},
      {"exactly full", 2, {3, 8}, 2, 8, 5.5f, 5.5f, 11.0f},
      {"capacity 1", 1, {1, 2, 3}, 1, 3, 3.0f, 0.0f, 3.0f},
      {"empty", 4, {}, 0, 0, 0.0f, 0.0f, 0.0f},
      {"capacity 0 keeps nothing", 0, {5, 6}, 0, 0, 0.0f, 0.0f, 0.0f},
      // The sum is a 32-bit word: it wraps before the division.
      {"wrapping sum", 3, {0xFFFFFFFFu, 2}, 2, 2, 0.5f, 0.5f, 1.0f},
  };
  for (const CostCase& c : cases) {
    // A new counter for each row, so no cost carries over from the row before.
    cCostCounter counter;
    counter.initialize(c.capacity);
    for (uint32_t cost : c.costs) counter.addCost(cost);
    EXPECT_EQ(counter.getCapacity(), c.capacity) << c.what;
    EXPECT_EQ(counter.getCount(), c.count) << c.what;
    EXPECT_EQ(counter.getLastCost(), c.last) << c.what;
    EXPECT_FLOAT_EQ(counter.getAverageTime(), c.average) << c.what;
    EXPECT_FLOAT_EQ(counter.getAverageTime(2), c.averageOf2) << c.what;
    EXPECT_FLOAT_EQ(counter.getTotalTime(), c.total) << c.what;
  }
}

TEST(CostCounter, AverageOfNLooksAtTheNMostRecent) {
  cCostCounter counter;
  counter.initialize(4);
  for (uint32_t cost : {1u, 2u, 3u, 4u, 5u, 6u}) counter.addCost(cost);  // holds 3 4 5 6
  // Asking for 0 costs gives 0 rather than a division by zero, and asking for 5 when 4 are held
  // gives 0 rather than the average of those 4. For 3 the costs are 4, 5 and 6, so 15 / 3 = 5.
  const struct {
    uint32_t n;
    float average;
  } cases[] = {{0, 0.0f}, {1, 6.0f}, {2, 5.5f}, {3, 5.0f}, {4, 4.5f}, {5, 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(counter.getAverageTime(c.n), c.average) << c.n;
}

TEST(CostCounter, ResetEmptiesTheRingAndKeepsItsRoom) {
  cCostCounter counter;
  counter.initialize(3);
  // Four costs in three places: the ring has already wrapped when it is reset, so the reset is not
  // tried only on a ring still filling from its start.
  for (uint32_t cost : {4u, 5u, 6u, 7u}) counter.addCost(cost);
  counter.reset();
  EXPECT_EQ(counter.getCount(), 0u);
  EXPECT_EQ(counter.getCapacity(), 3u);
  EXPECT_EQ(counter.getLastCost(), 0u);
  EXPECT_FLOAT_EQ(counter.getTotalTime(), 0.0f);
  // The old costs do not come back into the sums.
  counter.addCost(9);
  EXPECT_EQ(counter.getCount(), 1u);
  EXPECT_FLOAT_EQ(counter.getAverageTime(), 9.0f);
  // One cost is held, so an average of two is 0. Had the 7 from before the reset still counted,
  // this would be (7 + 9) / 2 = 8.
  EXPECT_FLOAT_EQ(counter.getAverageTime(2), 0.0f);
  // A new size starts empty as well.
  counter.initialize(5);
  EXPECT_EQ(counter.getCount(), 0u);
  EXPECT_EQ(counter.getCapacity(), 5u);
  counter.destroy();
  EXPECT_EQ(counter.getCapacity(), 0u);
  // After destroy the counter behaves as one of capacity 0: the cost is dropped.
  counter.addCost(1);
  EXPECT_EQ(counter.getCount(), 0u);
}

// The time both fake clocks report; a test sets it by hand, so spans are exact and nothing waits.
uint32_t g_now = 0;
uint32_t fakeTime() { return g_now; }
// A thousand times the other clock, so a counter reading this one would record 30000 for the first
// span instead of 30.
uint32_t fakeTimeHighPrec() { return g_now * 1000; }

TEST(CostCounter, BeginAndEndRecordTheEngineClock) {
  const _sSystem::Clock clock = {fakeTime, fakeTimeHighPrec};
  _sSystem::setClock(&clock);
  cCostCounter counter;
  counter.initialize(2);
  const struct {
    // Unsigned subtraction carries the last span over the wrap: 0x10 - 0xFFFFFFF0 is 0x20 in 32
    // bits, which is 32.
    uint32_t begin, end;
  } spans[] = {{100, 130}, {200, 201}, {0xFFFFFFF0u, 0x10u}};  // the last wraps around the clock
  const uint32_t expected[] = {30, 1, 0x20};
  for (size_t i = 0; i < 3; ++i) {
    g_now = spans[i].begin;
    counter.begin();
    g_now = spans[i].end;
    counter.end();
    EXPECT_EQ(counter.getLastCost(), expected[i]) << i;
  }
  // The ring has two places, so the first span of 30 has been pushed out: 1 + 32 = 33.
  EXPECT_FLOAT_EQ(counter.getTotalTime(), 33.0f);
  // The clock handed over is a local of this test, so it is withdrawn before the test returns.
  _sSystem::setClock(nullptr);
}

// ---- Performance-counter wrappers --------------------------------------------------------

// Every wrapper once, with harmless arguments; the answers in list order.
std::vector<int> callEveryWrapper() {
  uint32_t u = 0;
  char text[8] = {};
  float rate = 0;
  uint64_t value = 0, cycles = 0;
  int passes = 0;
  // A braced list is evaluated from left to right, so the wrappers really are called in this
  // order, and each answer's position matches the entry's index in the symbol table.
  return {nvpm::Init(),
          nvpm::SetWarningLevel(1),
          nvpm::Shutdown(),
          nvpm::EnumCounters(nullptr),
          nvpm::GetNumCounters(&u),
          nvpm::GetCounterName(0, text, &u),
          nvpm::GetCounterDescription(0, text, &u),
          nvpm::GetCounterIndex("gpu_idle", &u),
          nvpm::GetCounterClockRate("gpu_idle", &rate),
          nvpm::GetCounterAttribute(0, 0, &value),
          nvpm::AddCounterByName("gpu_idle"),
          nvpm::AddCounter(0),
          nvpm::AddCounters(1, &u),
          nvpm::RemoveCounterByName("gpu_idle"),
          nvpm::RemoveCounter(0),
          nvpm::RemoveCounters(1, &u),
          nvpm::RemoveAllCounters(),
          nvpm::AllocObjects(1),
          nvpm::DeleteObjects(),
          nvpm::BeginExperiment(&passes),
          nvpm::EndExperiment(),
          nvpm::BeginPass(0),
          nvpm::EndPass(0),
          nvpm::BeginObject(0),
          nvpm::EndObject(0),
          nvpm::Sample(nullptr, &passes),
          nvpm::GetCounterValueByName("gpu_idle", 0, &value, &cycles),
          nvpm::GetCounterValue(0, 0, &value, &cycles),
          nvpm::GetGPUBottleneckName(0, text),
          nvpm::GetExtendedError(&passes)};
}

TEST(PerfCounterWrap, TheThirtyEntriesInListOrder) {
  const char* const expected[] = {
      "NVPMInit", "NVPMSetWarningLevel", "NVPMShutdown", "NVPMEnumCounters", "NVPMGetNumCounters",
      "NVPMGetCounterName", "NVPMGetCounterDescription", "NVPMGetCounterIndex", "NVPMGetCounterClockRate",
      "NVPMGetCounterAttribute", "NVPMAddCounterByName", "NVPMAddCounter", "NVPMAddCounters",
      "NVPMRemoveCounterByName", "NVPMRemoveCounter", "NVPMRemoveCounters", "NVPMRemoveAllCounters",
      "NVPMAllocObjects", "NVPMDeleteObjects", "NVPMBeginExperiment", "NVPMEndExperiment", "NVPMBeginPass",
      "NVPMEndPass", "NVPMBeginObject", "NVPMEndObject", "NVPMSample", "NVPMGetCounterValueByName",
      "NVPMGetCounterValue", "NVPMGetGPUBottleneckName", "NVPMGetExtendedError"};
  // Fatal on purpose: the loop below indexes expected by kEntryNumber, and a larger number would
  // read past the array.
  ASSERT_EQ(nvpm::kEntryNumber, 30u);
  for (uint32_t i = 0; i < nvpm::kEntryNumber; ++i) EXPECT_STREQ(nvpm::getEntrySymbol(i), expected[i]) << i;
  // The first index past the end gives null.
  EXPECT_EQ(nvpm::getEntrySymbol(30), nullptr);
}

TEST(PerfCounterWrap, MissingLibraryIsReportedAndEveryWrapperAnswersThree) {
  // A machine with the library installed cannot show its absence.
  if (void* real = ::dlopen("libNVPerfSDK.so", RTLD_LAZY)) {
    ::dlclose(real);
    GTEST_SKIP() << "a performance-counter library is installed";
  }
  const std::vector<int> before = callEveryWrapper();
  // Round brackets matter here: they make thirty copies of kNoEntry, where braces would make a
  // vector of two elements.
  EXPECT_EQ(before, std::vector<int>(30, nvpm::kNoEntry)) << "before any initialisation";
  testing::internal::CaptureStderr();
  EXPECT_EQ(NVPMinfoWrapInitialize(), 0);
  // The whole line is compared, number and newline included, so any change to the message has to
  // be made here too.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Renderer/NVPMinfoWrap(298): not found libNVPerfSDK\n");
  EXPECT_EQ(callEveryWrapper(), std::vector<int>(30, nvpm::kNoEntry));
  for (uint32_t i = 0; i < nvpm::kEntryNumber; ++i) EXPECT_FALSE(nvpm::isEntryLoaded(i)) << i;
  // Terminating answers 0 even though no library was opened.
  EXPECT_EQ(NVPMinfoWrapTerminate(), 0);
}

// The build puts the stand-in "libNVPerfSDK.so" in a folder of its own and runs this test with
// LD_LIBRARY_PATH (and VANTOR_FAKE_PERF_DIR) naming it; elsewhere there is nothing to find.
TEST(PerfCounterWrapFound, StandInIsFoundAndItsEntriesGetTheArguments) {
  // Only the variable's presence is looked at; the library itself is found through the loader's
  // search path.
  if (std::getenv("VANTOR_FAKE_PERF_DIR") == nullptr) GTEST_SKIP() << "run through ctest to find the stand-in";
  testing::internal::CaptureStderr();
  EXPECT_EQ(NVPMinfoWrapInitialize(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Renderer/NVPMinfoWrap(291): found libNVPerfSDK as 'libNVPerfSDK.so'\n");
  // The two entries the stand-in has, and only those.
  for (uint32_t i = 0; i < nvpm::kEntryNumber; ++i) {
    // A std::string, so that the comparisons below are of text and not of pointers.
    const std::string symbol = nvpm::getEntrySymbol(i);
    EXPECT_EQ(nvpm::isEntryLoaded(i), symbol == "NVPMInit" || symbol == "NVPMGetCounterValue") << symbol;
  }
  EXPECT_EQ(nvpm::Init(), 0);
  uint32_t count = 5;
  EXPECT_EQ(nvpm::GetNumCounters(&count), nvpm::kNoEntry);
  EXPECT_EQ(count, 5u) << "a missing entry touches nothing";
  uint64_t value = 0, cycles = 0;
  // The arguments differ from each other and one is negative, so a swap or a lost sign would show
  // in the record read below. The value expected back needs more than 32 bits, so a cut to 32
  // would show as well.
  EXPECT_EQ(nvpm::GetCounterValue(17, -3, &value, &cycles), 11);
  EXPECT_EQ(value, 1234567890123ull);
  EXPECT_EQ(cycles, 99u);
  EXPECT_EQ(nvpm::Shutdown(), nvpm::kNoEntry);
  EXPECT_EQ(nvpm::GetExtendedError(nullptr), nvpm::kNoEntry);

  // RTLD_NOLOAD gives a handle only if the library is already loaded, so the record comes from the
  // very copy the wrappers called. The handle still adds a reference, which has to be closed again
  // or the library would stay loaded after the wrappers let go of it.
  void* library = ::dlopen("libNVPerfSDK.so", RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << "the wrappers' library is the one loaded";
  using Reader = void (*)(int*, uint32_t*, int*);
  auto read = reinterpret_cast<Reader>(::dlsym(library, "fakePerfRecord"));
  ASSERT_NE(read, nullptr);
  int initCalls = 0, object = 0;
  uint32_t index = 0;
  read(&initCalls, &index, &object);
  // Exactly one, from the single Init above; another call to that wrapper before this point would
  // change the count.
  EXPECT_EQ(initCalls, 1);
  EXPECT_EQ(index, 17u);
  EXPECT_EQ(object, -3);
  ::dlclose(library);

  // A second initialisation keeps the open library (no second report) and looks up afresh.
  testing::internal::CaptureStderr();
  EXPECT_EQ(NVPMinfoWrapInitialize(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(nvpm::Init(), 0);
  EXPECT_EQ(NVPMinfoWrapTerminate(), 0);
  EXPECT_EQ(nvpm::Init(), nvpm::kNoEntry) << "terminated: the entries are forgotten";
  EXPECT_EQ(callEveryWrapper(), std::vector<int>(30, nvpm::kNoEntry));
}

}  // namespace
