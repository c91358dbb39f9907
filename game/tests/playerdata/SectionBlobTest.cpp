// The section-time packing: three 24-bit big-endian times per nine-byte slot, the top byte
// dropped on writing, and slots outside the blob refused.
#include <gtest/gtest.h>

#include <vector>

#include "game/playerdata/SectionBlob.h"

namespace {

TEST(SectionBlob, ASlotIsThreeBigEndianTwentyFourBitTimes) {
  std::vector<uint8_t> blob(4 * 9, 0xEE);
  const uint32_t times[3] = {0x010203u, 0xAB123456u, 0x00FFFFFFu};
  ASSERT_TRUE(setSection_Into_Blob(2, times, blob.data(), blob.size()));
  const std::vector<uint8_t> slot(blob.begin() + 18, blob.begin() + 27);
  EXPECT_EQ(slot, (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF}));
  // The other slots untouched.
  for (size_t i = 0; i < blob.size(); ++i) {
    if (i < 18 || i >= 27) {
      EXPECT_EQ(blob[i], 0xEE) << i;
    }
  }
  uint32_t back[3] = {0, 0, 0};
  ASSERT_TRUE(getSection_From_Blob(2, back, blob.data(), blob.size()));
  EXPECT_EQ(back[0], 0x010203u);
  EXPECT_EQ(back[1], 0x123456u);  // the top byte dropped
  EXPECT_EQ(back[2], 0xFFFFFFu);
  ASSERT_TRUE(getSection_From_Blob(0, back, blob.data(), blob.size()));
  EXPECT_EQ(back[0], 0xEEEEEEu);
}

TEST(SectionBlob, SlotsOutsideTheBlobAreRefused) {
  std::vector<uint8_t> blob(2 * 9 + 8, 0x11);
  const std::vector<uint8_t> before = blob;
  const uint32_t times[3] = {1, 2, 3};
  struct Case {
    int32_t slot;
    size_t size;
    bool inside;
  };
  const std::vector<Case> cases = {
      {0, blob.size(), true}, {1, blob.size(), true}, {2, blob.size(), false},  // 8 bytes left: too few
      {-1, blob.size(), false}, {0x7FFFFFFF, blob.size(), false}, {0, 8, false}, {0, 0, false},
  };
  for (const Case& c : cases) {
    uint32_t out[3] = {7, 7, 7};
    EXPECT_EQ(getSection_From_Blob(c.slot, out, blob.data(), c.size), c.inside) << c.slot << "/" << c.size;
    if (!c.inside) {
      EXPECT_EQ(out[0], 7u) << c.slot;
    }
    std::vector<uint8_t> copy = before;
    EXPECT_EQ(setSection_Into_Blob(c.slot, times, copy.data(), c.size), c.inside) << c.slot << "/" << c.size;
    if (!c.inside) {
      EXPECT_EQ(copy, before) << c.slot;
    }
  }
  uint32_t out[3];
  EXPECT_FALSE(getSection_From_Blob(0, out, nullptr, 9));
  EXPECT_FALSE(getSection_From_Blob(0, nullptr, blob.data(), 9));
  EXPECT_FALSE(setSection_Into_Blob(0, nullptr, blob.data(), 9));
  EXPECT_FALSE(setSection_Into_Blob(0, times, nullptr, 9));
}

}  // namespace
