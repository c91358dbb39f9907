// The stem hint record.
#include <gtest/gtest.h>

#include "fontscaler/ffStemHint.h"
#include "fontscaler/tests/TestSupport.h"

namespace {

class StemHintTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(ffSH_ct(&sh_), 0); }
  void TearDown() override { sh_.funcs->destroy(&sh_); }
  // Reads the groups as one contiguous block; the index is not checked against groups.count.
  const tagSStemGroup& group(uint32_t i) { return static_cast<const tagSStemGroup*>(sh_.groups.data)[i]; }
  tagCgStemHint sh_{};
};

// The last argument picks the direction, 0 horizontal and 1 vertical, and the result is the index
// the stem received. h1 goes in ahead of v1 and pushes it from 0 to 1, so an index obtained for a
// vertical stem is stale once a horizontal one is added.
TEST_F(StemHintTest, HorizontalStemsPrecedeVerticalOnes) {
  const tagSStem v1 = {100, 10}, h1 = {200, 20}, v2 = {300, 30};
  EXPECT_EQ(ffSHAppendStem(&sh_, &v1, 1), 0);
  EXPECT_EQ(ffSHAppendStem(&sh_, &h1, 0), 0);
  EXPECT_EQ(ffSHAppendStem(&sh_, &v2, 1), 2);
  EXPECT_EQ(sh_.stems[0].edge, 200);
  EXPECT_EQ(sh_.stems[1].edge, 100);
  EXPECT_EQ(sh_.stems[2].edge, 300);
  EXPECT_EQ(sh_.stemCount[0], 1);
  EXPECT_EQ(sh_.stemCount[1], 2);
}

// The limit of 64 applies to both directions together, here 32 and 32. Equal stems are not merged,
// and a refused one leaves the counts as they were.
TEST_F(StemHintTest, SixtyFifthStemIsRefused) {
  const tagSStem s = {1, 1};
  for (int i = 0; i < 64; ++i) ASSERT_GE(ffSHAppendStem(&sh_, &s, i % 2), 0);
  EXPECT_EQ(ffSHAppendStem(&sh_, &s, 0), -1);
  EXPECT_EQ(sh_.stemCount[0], 32);
  EXPECT_EQ(sh_.stemCount[1], 32);
}

TEST_F(StemHintTest, StemIsFoundFromEitherEdge) {
  const tagSStem h = {640, 128};
  ffSHAppendStem(&sh_, &h, 0);
  // A stem is an edge and a signed width: 640 + 128 = 768, and from there -128 leads back to 640.
  // A width off by one or the other direction is no match.
  const tagSStem same = {640, 128}, mirrored = {768, -128}, other = {640, 127};
  EXPECT_EQ(ffSHGetHintIdx(&sh_, &same, 0), 0);
  EXPECT_EQ(ffSHGetHintIdx(&sh_, &mirrored, 0), 0);
  EXPECT_EQ(ffSHGetHintIdx(&sh_, &same, 1), -1);
  EXPECT_EQ(ffSHGetHintIdx(&sh_, &other, 0), -1);
}

TEST_F(StemHintTest, ClearKeepsDescriptorAndClass) {
  const tagSStem s = {1, 1};
  const uint8_t mask[8] = {0x80};
  ffSHAppendStem(&sh_, &s, 0);
  ffSHRecordMask(&sh_, 0, 0, mask);
  sh_.stemClass = 5;
  sh_.funcs->clear(&sh_);
  EXPECT_EQ(sh_.stemCount[0] + sh_.stemCount[1], 0);
  EXPECT_EQ(sh_.groups.count, 0u);
  EXPECT_EQ(sh_.descriptor, 0x5354454Du);
  EXPECT_EQ(sh_.stemClass, 5u);
}

TEST_F(StemHintTest, CounterGroupsGoFirstAndCopiesKeepTheOrder) {
  const uint8_t m1[8] = {1}, m2[8] = {2}, c[8] = {3};
  ffSHRecordMask(&sh_, 0, 0, m1);
  ffSHRecordMask(&sh_, 1, 4, m2);
  // Recorded last, yet it becomes group 0 with contour -1, and the two masks move up without
  // changing their order.
  ffSHRecordCounter(&sh_, c);
  ASSERT_EQ(sh_.groups.count, 3u);
  EXPECT_EQ(group(0).contour, -1);
  EXPECT_EQ(group(0).mask[0], 3);
  EXPECT_EQ(group(1).mask[0], 1);
  EXPECT_EQ(group(2).point, 4);
  const tagSStem s = {9, 9};
  ffSHAppendStem(&sh_, &s, 0);
  sh_.stemClass = 7;
  tagCgStemHint copy{};
  ASSERT_EQ(ffSH_cct(&copy, &sh_), 0);
  EXPECT_EQ(copy.stemClass, 7u);
  EXPECT_EQ(copy.stemCount[0], 0);  // stems are not copied
  ASSERT_EQ(copy.groups.count, 3u);
  const auto* g = static_cast<const tagSStemGroup*>(copy.groups.data);
  EXPECT_EQ(g[0].mask[0], 3);
  EXPECT_EQ(g[1].mask[0], 1);
  EXPECT_EQ(g[2].mask[0], 2);
  // The copy is destroyed here and sh_ in TearDown, so each needs group storage of its own.
  copy.funcs->destroy(&copy);
}

TEST_F(StemHintTest, FailedGroupInsertionIsKeptInTheStatus) {
  const uint8_t m[8] = {};
  // Refuses every request until the end of the test body. Releases still work, so the copy can be
  // destroyed under it.
  fonttest::FailingMemory fail([](uint32_t, int) { return true; });
  EXPECT_EQ(ffSHRecordMask(&sh_, 0, 0, m), -108);
  EXPECT_EQ(sh_.status, -108);
  tagCgStemHint copy{};
  sh_.groups.count = 0;
  // The source still has -108 in its status, which does not make the copy fail.
  EXPECT_EQ(ffSH_cct(&copy, &sh_), 0);  // nothing to copy, nothing to allocate
  copy.funcs->destroy(&copy);
}

}  // namespace
