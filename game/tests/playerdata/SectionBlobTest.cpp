// The 24-bit section times of the server messages: big-endian within each 9-byte slot, the top
// byte dropped on the way out and zero on the way in, the neighbouring slots untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/playerdata/SectionBlob.h"

TEST(SectionBlob, SlotsOfThreeBigEndian24BitTimes) {
  struct Case {
    int32_t slot;
    uint32_t times[3];
    uint32_t read[3];
  };
  const Case cases[] = {
      {0, {0x010203, 0x040506, 0x070809}, {0x010203, 0x040506, 0x070809}},
      {2, {0xAB123456, 0xFFFFFF, 0}, {0x123456, 0xFFFFFF, 0}},
      {7, {1, 2, 0x00800000}, {1, 2, 0x800000}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> blob(9 * 8, 0xEE);
    setSection_Into_Blob(c.slot, c.times, blob.data());
    const size_t at = 9 * static_cast<size_t>(c.slot);
    EXPECT_EQ(blob[at], static_cast<uint8_t>(c.times[0] >> 16)) << "most significant byte first";
    EXPECT_EQ(blob[at + 2], static_cast<uint8_t>(c.times[0]));
    for (size_t i = 0; i < blob.size(); ++i) {
      if (i >= at && i < at + 9) continue;
      EXPECT_EQ(blob[i], 0xEE) << "slot " << c.slot << " byte " << i;
    }
    uint32_t read[3] = {9, 9, 9};
    getSection_From_Blob(c.slot, read, blob.data());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(read[i], c.read[i]) << "slot " << c.slot << " time " << i;
  }
}
