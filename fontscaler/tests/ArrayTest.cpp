// The scaler's arrays: the base, static and dynamic kinds behind one table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fontscaler/PI.h"
#include "fontscaler/f_ar.h"
#include "fontscaler/tests/TestSupport.h"

namespace {

struct Elem {
  int32_t a;
  int32_t b;
};

std::vector<int32_t> firsts(f_ar* ar) {
  std::vector<int32_t> v;
  for (uint32_t i = 0; i < ar->count; ++i) {
    Elem e;
    ar->funcs->at(ar, i, &e);
    v.push_back(e.a);
  }
  return v;
}

class DynamicArrayTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(f_dy_ar_ct(&ar_, sizeof(Elem), 256, 16, 0), 0); }
  void TearDown() override { ar_.funcs->dt(&ar_); }
  void append(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      const Elem e = {static_cast<int32_t>(ar_.count), 0};
      ASSERT_EQ(ar_.funcs->insert(&ar_, UINT32_MAX, &e, nullptr), 0);
    }
  }
  f_dy_ar ar_{};
};

TEST_F(DynamicArrayTest, GrowsByWholeStepsAndKeepsItsElements) {
  EXPECT_EQ(ar_.capacity, 0u);
  append(1);
  EXPECT_EQ(ar_.capacity, 256u);
  append(255);
  EXPECT_EQ(ar_.capacity, 256u);
  append(1);
  EXPECT_EQ(ar_.capacity, 272u);
  const std::vector<int32_t> got = firsts(&ar_);
  for (int32_t i = 0; i < 257; ++i) ASSERT_EQ(got[i], i);
}

TEST_F(DynamicArrayTest, GrowthArithmetic) {
  append(256);
  // 256 + 16 * ((300 - 256 + 16) / 16) = 304
  ASSERT_EQ(f_dy_ar_glow(&ar_, 300), 0);
  EXPECT_EQ(ar_.capacity, 304u);
  EXPECT_EQ(firsts(&ar_).back(), 255);
}

TEST_F(DynamicArrayTest, InsertPastTheCountAppendsAndReportsTheIndex) {
  append(3);
  const Elem e = {99, 0};
  f_ar_it it{};
  ASSERT_EQ(ar_.funcs->insert(&ar_, 5, &e, &it), 0);
  EXPECT_EQ(it.index, 3u);
  EXPECT_EQ(it.array, &ar_);
  EXPECT_EQ(firsts(&ar_), (std::vector<int32_t>{0, 1, 2, 99}));
}

TEST_F(DynamicArrayTest, EnsureOpensASlotAndEraseCloses) {
  append(3);
  auto* slot = static_cast<Elem*>(ar_.funcs->ensure(&ar_, 1));
  ASSERT_NE(slot, nullptr);
  slot->a = 42;
  EXPECT_EQ(firsts(&ar_), (std::vector<int32_t>{0, 42, 1, 2}));
  f_ar_it it{};
  ar_.funcs->erase(&ar_, 0, &it);
  EXPECT_EQ(it.index, 0u);
  EXPECT_EQ(firsts(&ar_), (std::vector<int32_t>{42, 1, 2}));
  ar_.funcs->erase(&ar_, 7, nullptr);  // past the count: no effect
  EXPECT_EQ(ar_.count, 3u);
  ar_.funcs->begin(&ar_, &it);
  ar_.funcs->seek(&ar_, &it, 2);
  ar_.funcs->erase_2(&ar_, &it);
  EXPECT_EQ(firsts(&ar_), (std::vector<int32_t>{42, 1}));
  Elem out = {7, 7};
  EXPECT_EQ(ar_.funcs->at(&ar_, 2, &out), -1);
  EXPECT_EQ(out.a, 7);
}

TEST_F(DynamicArrayTest, InsertWithoutAnElementStillCounts) {
  append(2);
  ASSERT_EQ(ar_.funcs->insert(&ar_, 0, nullptr, nullptr), 0);
  EXPECT_EQ(ar_.count, 3u);
  EXPECT_EQ(firsts(&ar_)[1], 0);  // the old first element moved up
}

TEST_F(DynamicArrayTest, FailedGrowthLeavesTheArrayAsItWas) {
  append(256);
  fonttest::FailingMemory fail([](uint32_t, int) { return true; });
  ar_.error = 0;
  const Elem e = {1, 1};
  EXPECT_EQ(ar_.funcs->insert(&ar_, UINT32_MAX, &e, nullptr), -108);
  EXPECT_EQ(ar_.funcs->ensure(&ar_, UINT32_MAX), nullptr);
  EXPECT_EQ(ar_.error, -108);
  EXPECT_EQ(ar_.count, 256u);
  EXPECT_EQ(ar_.capacity, 256u);
  EXPECT_EQ(firsts(&ar_)[255], 255);
}

TEST_F(DynamicArrayTest, ClearKeepsStorageAndFreeReleasesIt) {
  append(10);
  ar_.funcs->clear(&ar_);
  EXPECT_EQ(ar_.count, 0u);
  EXPECT_EQ(ar_.capacity, 256u);
  ar_.funcs->free(&ar_);
  EXPECT_EQ(ar_.capacity, 0u);
  EXPECT_EQ(ar_.data, nullptr);
  append(1);  // grows afresh from the initial capacity
  EXPECT_EQ(ar_.capacity, 256u);
}

TEST(DynamicArrayConstructTest, AllocateNowMakesTheFirstBlock) {
  f_dy_ar ar{};
  ASSERT_EQ(f_dy_ar_ct(&ar, 8, 4096, 4096, 1), 0);
  EXPECT_EQ(ar.count, 0u);
  EXPECT_EQ(ar.capacity, 4096u);
  // Formatting to 16-byte elements clears and halves the capacity.
  ar.count = 5;
  ASSERT_EQ(ar.funcs->format(&ar, 16), 0);
  EXPECT_EQ(ar.count, 0u);
  EXPECT_EQ(ar.capacity, 2048u);
  EXPECT_EQ(ar.scratch, ar.inlineScratch);
  ASSERT_EQ(ar.funcs->format(&ar, 100), 0);
  EXPECT_NE(ar.scratch, ar.inlineScratch);
  EXPECT_EQ(ar.capacity, 327u);
  ar.funcs->dt(&ar);
  EXPECT_EQ(ar.scratch, nullptr);
}

// Counts the blocks the heap has handed out and not had back.
struct LiveBlocks {
  static inline int live = 0;
  static void* alloc(uint32_t size) {
    ++live;
    return std::malloc(size);
  }
  static void release(void* block) {
    --live;
    std::free(block);
  }
  static void* realloc(uint32_t size, void* block) {
    if (block == nullptr) ++live;
    return std::realloc(block, size);
  }
};

TEST(DynamicArrayConstructTest, FormatBelowOneElementKeepsTheBlockForTheNextGrowth) {
  const tagSfPIMemory counting = {LiveBlocks::alloc, LiveBlocks::release, LiveBlocks::realloc};
  const tagSfPIMemory* previous = PISetMemory(&counting);
  LiveBlocks::live = 0;
  f_dy_ar ar{};
  ASSERT_EQ(f_dy_ar_ct(&ar, 8, 1, 1, 1), 0);
  ASSERT_EQ(LiveBlocks::live, 1);
  // The first block holds two 8-byte elements (one step more than the one needed), no
  // 24-byte element: capacity 0, the block still owned.
  ASSERT_EQ(ar.capacity, 2u);
  ASSERT_EQ(ar.funcs->format(&ar, 24), 0);
  EXPECT_EQ(ar.capacity, 0u);
  const uint8_t e[24] = {1, 2, 3};
  ASSERT_EQ(ar.funcs->insert(&ar, UINT32_MAX, e, nullptr), 0);
  EXPECT_EQ(ar.capacity, 2u);
  Elem back[3];
  ASSERT_EQ(ar.funcs->at(&ar, 0, back), 0);
  EXPECT_EQ(std::memcmp(back, e, sizeof e), 0);
  EXPECT_EQ(LiveBlocks::live, 1);  // the old block was resized, not left behind
  ar.funcs->dt(&ar);
  EXPECT_EQ(LiveBlocks::live, 0);
  PISetMemory(previous);
}

TEST(DynamicArrayConstructTest, ElementSizesBeyond32BitsAreRefused) {
  f_dy_ar ar{};
  ASSERT_EQ(f_dy_ar_ct(&ar, 1u << 20, 1u << 13, 1, 0), 0);
  ar.error = 0;
  EXPECT_EQ(ar.funcs->insert(&ar, 0, nullptr, nullptr), -108);
  EXPECT_EQ(ar.error, -108);
  ar.funcs->dt(&ar);
}

TEST(StaticArrayTest, CallersBlockIsNeverGrownOrFreed) {
  Elem block[10] = {};
  for (int i = 0; i < 10; ++i) block[i].a = i;
  f_stat_ar ar{};
  ASSERT_EQ(f_stat_ar_ct_3(&ar, sizeof(Elem), block, 10), 0);
  EXPECT_EQ(ar.count, 10u);
  ar.error = 0;
  const Elem e = {11, 0};
  EXPECT_EQ(ar.funcs->insert(&ar, UINT32_MAX, &e, nullptr), -1);
  EXPECT_EQ(ar.funcs->ensure(&ar, 0), nullptr);
  EXPECT_EQ(ar.error, 0);
  EXPECT_EQ(ar.funcs->get_array(&ar), block);
  ar.funcs->dt(&ar);
  EXPECT_EQ(block[9].a, 9);  // still the caller's, untouched

  f_stat_ar own{};
  ASSERT_EQ(f_stat_ar_ct(&own, sizeof(Elem), 4), 0);
  EXPECT_EQ(own.owned, 1);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(own.funcs->insert(&own, 0, &e, nullptr), 0);
  EXPECT_EQ(own.funcs->insert(&own, 0, &e, nullptr), -1);
  own.funcs->dt(&own);

  Elem empty[2];
  f_stat_ar over{};
  ASSERT_EQ(f_stat_ar_ct_2(&over, sizeof(Elem), 2, empty), 0);
  EXPECT_EQ(over.count, 0u);
  EXPECT_EQ(over.funcs->insert(&over, 0, &e, nullptr), 0);
  over.funcs->dt(&over);
}

TEST(BaseArrayTest, OperationsRefuseOrDoNothing) {
  f_ar ar{};
  ASSERT_EQ(f_ar_ct(&ar, 100), 0);
  EXPECT_NE(ar.scratch, ar.inlineScratch);
  EXPECT_EQ(ar.funcs->insert(&ar, 0, nullptr, nullptr), -1);
  EXPECT_EQ(ar.funcs->ensure(&ar, 0), nullptr);
  EXPECT_EQ(ar.funcs->get_array(&ar), nullptr);
  Elem out;
  EXPECT_EQ(ar.funcs->at(&ar, 0, &out), -1);
  f_ar_it it{7, nullptr};
  ar.funcs->begin(&ar, &it);
  EXPECT_EQ(it.array, &ar);
  EXPECT_EQ(it.index, 7u);  // the base kind binds without setting the index
  ar.funcs->dt(&ar);
  EXPECT_EQ(ar.scratch, nullptr);
}

// An array in one of the states the quick insert must treat as the table's insert does.
enum class ArrayState {
  kDynamicUnallocated,  // no block yet: the insert makes the first
  kDynamicWithRoom,
  kDynamicFull,  // the insert grows the block
  kStaticWithRoom,
  kStaticFull,  // the insert is refused
  kCallersBlockWithRoom,
  kCallersBlockFull,
  kBase,  // refuses every insert
};

struct ArrayUnderTest {
  explicit ArrayUnderTest(ArrayState state) {
    switch (state) {
      case ArrayState::kDynamicUnallocated:
        f_dy_ar_ct(&ar, sizeof(Elem), 4, 2, 0);
        break;
      case ArrayState::kDynamicWithRoom:
      case ArrayState::kDynamicFull:
        f_dy_ar_ct(&ar, sizeof(Elem), 4, 2, 0);
        break;
      case ArrayState::kStaticWithRoom:
      case ArrayState::kStaticFull:
        f_stat_ar_ct(&ar, sizeof(Elem), 4);
        break;
      case ArrayState::kCallersBlockWithRoom:
      case ArrayState::kCallersBlockFull:
        f_stat_ar_ct_2(&ar, sizeof(Elem), 4, block);
        break;
      case ArrayState::kBase:
        f_ar_ct(&ar, sizeof(Elem));
        break;
    }
    const bool full =
        state == ArrayState::kDynamicFull || state == ArrayState::kStaticFull || state == ArrayState::kCallersBlockFull;
    const bool some = state == ArrayState::kDynamicWithRoom || state == ArrayState::kStaticWithRoom ||
                      state == ArrayState::kCallersBlockWithRoom;
    for (int32_t i = 0; i < (full ? 4 : some ? 2 : 0); ++i) {
      const Elem e = {10 + i, 20 + i};
      ar.funcs->insert(&ar, UINT32_MAX, &e, nullptr);
    }
    ar.error = 0;
  }
  ~ArrayUnderTest() { ar.funcs->dt(&ar); }
  ArrayUnderTest(const ArrayUnderTest&) = delete;
  ArrayUnderTest& operator=(const ArrayUnderTest&) = delete;

  bool isStatic() const { return ar.funcs == &s_stat_array; }
  std::vector<int32_t> contents() const {
    std::vector<int32_t> v;
    if (!isStatic()) return v;
    const auto* e = static_cast<const Elem*>(ar.data);
    // The caller's block starts zeroed: its slots past the count must stay as they were.
    const uint32_t n = ar.data == block ? ar.capacity : ar.count;
    for (uint32_t i = 0; i < n; ++i) {
      v.push_back(e[i].a);
      v.push_back(e[i].b);
    }
    return v;
  }

  f_dy_ar ar{};
  Elem block[4] = {};
};

// An element taken from the array itself goes in with the value it had before the insert,
// whether the slots after the position shift over it or the block grows away from under it.
TEST(ArrayTest, InsertTakesAnElementOfItsOwnArrayAsItWas) {
  const struct {
    const char* what;
    uint32_t room;  // the array's first block
    uint32_t from, at;
  } cases[] = {
      {"before it, with room", 8, 2, 0},
      {"at it, with room", 8, 2, 2},
      {"after it, with room", 8, 1, 3},
      {"before it, growing", 4, 3, 1},
      {"at the end, growing", 4, 0, UINT32_MAX},
  };
  for (const auto& c : cases) {
    f_dy_ar ar{};
    f_dy_ar_ct(&ar, sizeof(int32_t), c.room, 4, 1);
    for (int32_t v = 10; v < 14; ++v) ar.funcs->insert(&ar, UINT32_MAX, &v, nullptr);
    const auto* data = static_cast<const int32_t*>(ar.data);
    const int32_t want = data[c.from];
    ASSERT_EQ(ar.funcs->insert(&ar, c.at, data + c.from, nullptr), 0) << c.what;
    const uint32_t placed = c.at < 4 ? c.at : 4;
    EXPECT_EQ(static_cast<const int32_t*>(ar.data)[placed], want) << c.what;
    EXPECT_EQ(ar.count, 5u) << c.what;
    ar.funcs->dt(&ar);
  }
}

// The quick insert against the table's insert on twin arrays in every state, at positions
// before, inside, at and past the count, with an element, without one, and with an element
// that lies in the array itself, and with an object of a larger type
// whose first bytes are the element; also when the growth it needs is refused.
TEST(ArrayQuickInsertTest, InsertsAsTheTableDoes) {
  const ArrayState states[] = {ArrayState::kDynamicUnallocated, ArrayState::kDynamicWithRoom,
                               ArrayState::kDynamicFull,        ArrayState::kStaticWithRoom,
                               ArrayState::kStaticFull,         ArrayState::kCallersBlockWithRoom,
                               ArrayState::kCallersBlockFull,   ArrayState::kBase};
  enum Source { kOwn, kNone, kInside, kWide };
  struct Wide {
    Elem e;
    int32_t more[2];
  };
  for (const ArrayState state : states) {
    for (const uint32_t position : {0u, 1u, 2u, 3u, 4u, 5u, UINT32_MAX}) {
      for (const Source source : {kOwn, kNone, kInside, kWide}) {
        for (const bool refuse : {false, true}) {
          ArrayUnderTest table(state), quick(state);
          if (source == kInside && (!table.isStatic() || table.ar.count == 0)) continue;
          const Elem own = {77, 88};
          const Wide wide = {{55, 66}, {1, 2}};  // a larger type: its first bytes are the element
          auto element = [&](ArrayUnderTest& a) -> const Elem* {
            if (source == kNone) return nullptr;
            if (source == kInside) return static_cast<const Elem*>(a.ar.data) + 1 % a.ar.count;
            return &own;
          };
          int32_t a = 0, b = 0;
          {
            fonttest::FailingMemory memory([refuse](uint32_t, int) { return refuse; });
            if (source == kWide) {
              a = table.ar.funcs->insert(&table.ar, position, &wide, nullptr);
              b = f_ar_insert_quick(&quick.ar, position, &wide);
            } else {
              a = table.ar.funcs->insert(&table.ar, position, element(table), nullptr);
              b = f_ar_insert_quick(&quick.ar, position, element(quick));
            }
          }
          const std::string where = std::to_string(static_cast<int>(state)) + " at " + std::to_string(position) +
                                    " source " + std::to_string(source) + (refuse ? " refused" : "");
          EXPECT_EQ(b, a) << where;
          EXPECT_EQ(quick.ar.count, table.ar.count) << where;
          EXPECT_EQ(quick.ar.error, table.ar.error) << where;
          if (table.isStatic()) {
            EXPECT_EQ(quick.ar.capacity, table.ar.capacity) << where;
            // Without an element the new slot holds whatever the block held.
            if (source != kNone) {
              EXPECT_EQ(quick.contents(), table.contents()) << where;
            }
          }
        }
      }
    }
  }
}

}  // namespace
