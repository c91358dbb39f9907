// cCornerSegment: the lookups forward and back, the reader's refusals and short files, and the
// bytes written back after a load.
#include "game/util/CornerSegment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/tests/TempDir.h"
#include "tools/coursewriter/CourseWriter.h"

namespace {

using coursewriter::Bytes;

// Binary mode and stream-buffer iterators keep white space and line ends as they are. A file that
// cannot be opened gives an empty result, which then fails the comparison.
Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GameUtilCorner : public ::testing::Test {
protected:
  bool loadBytes(const Bytes& bytes) {
    const std::string file = dir.write("corners.bin", bytes);
    // An EXPECT because gtest's fatal ASSERT macros return without a value and do not compile in a
    // function returning bool.
    EXPECT_FALSE(file.empty());
    return corners.load(file.c_str());
  }

  vantortest::TempDir dir{"game-corner-"};
  cCornerSegment corners;
};

TEST_F(GameUtilCorner, NextCornerForwardAndReverse) {
  ASSERT_TRUE(loadBytes(coursewriter::cornerFile({{0, 10, 20, 15}, {1, 40, 60, 50}})));
  ASSERT_EQ(corners.getCount(), 2);
  const cCornerSegment::CORNER* first = corners.getCorner(0);
  const cCornerSegment::CORNER* second = corners.getCorner(1);
  struct Case {
    int32_t position;
    COURSE_DIRECTION direction;
    const cCornerSegment::CORNER* want;
  };
  // Forward finds the first corner whose end is not behind the position: 60 is still the second,
  // 61 finds none. Reverse finds the last corner whose start is not beyond it: 40 is the second,
  // 39 the first, 9 none. Addresses are compared, so a lookup must return the stored record
  // itself.
  const Case cases[] = {
      {15, kCOURSE_DIRECTION_FORWARD, first},   {21, kCOURSE_DIRECTION_FORWARD, second},
      {61, kCOURSE_DIRECTION_FORWARD, nullptr}, {-5, kCOURSE_DIRECTION_FORWARD, first},
      {60, kCOURSE_DIRECTION_FORWARD, second},  {39, kCOURSE_DIRECTION_REVERSE, first},
      {40, kCOURSE_DIRECTION_REVERSE, second},  {9, kCOURSE_DIRECTION_REVERSE, nullptr},
      {15, kCOURSE_DIRECTION_REVERSE, first},   {15, static_cast<COURSE_DIRECTION>(0), first},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(corners.getNextCorner(c.position, c.direction), c.want) << c.position << " " << c.direction;
  }
  EXPECT_EQ(second->usSide, 1);
  EXPECT_EQ(second->ssApex, 50);

  cCornerSegment empty;
  EXPECT_EQ(empty.getNextCorner(0, kCOURSE_DIRECTION_FORWARD), nullptr);
  EXPECT_EQ(empty.getNextCorner(0, kCOURSE_DIRECTION_REVERSE), nullptr);
}

TEST_F(GameUtilCorner, SavingAfterLoadingWritesTheSameBytes) {
  // The side word is kept as read, whatever it holds; negative indices stay signed.
  const Bytes file = coursewriter::cornerFile({{0xBEEF, -3, 7, 2}, {1, 100, 200, 150}, {0, 300, 32767, -32768}});
  ASSERT_TRUE(loadBytes(file));
  EXPECT_EQ(corners.getCorner(0)->ssStart, -3);
  EXPECT_EQ(corners.getCorner(2)->ssApex, -32768);
  const std::string out = dir.file("saved.bin");
  ASSERT_TRUE(corners.save(out.c_str()));
  EXPECT_EQ(readFile(out), file);
  // The version word is written as 0x10000 whatever was read.
  ASSERT_TRUE(loadBytes(coursewriter::cornerFile({{0, 1, 2, 3}}, 7)));
  ASSERT_TRUE(corners.save(out.c_str()));
  EXPECT_EQ(readFile(out), coursewriter::cornerFile({{0, 1, 2, 3}}, 0x10000));
  // A missing folder is not created; save reports the failure.
  EXPECT_FALSE(corners.save(dir.file("no/such/folder.bin").c_str()));
}

TEST_F(GameUtilCorner, RefusesBadCountsAndKeepsZerosForMissingRecords) {
  // A good load comes first, so the counts of 0 below show that a refused load also drops the
  // corners held before it.
  ASSERT_TRUE(loadBytes(coursewriter::cornerFile({{0, 1, 2, 3}})));
  EXPECT_FALSE(loadBytes(coursewriter::cornerFile({}, 0x10000, 0xFFFFFFFFu)));  // -1
  EXPECT_EQ(corners.getCount(), 0);
  EXPECT_FALSE(loadBytes(coursewriter::cornerFile({}, 0x10000, 32769)));
  EXPECT_FALSE(loadBytes(Bytes{0, 0, 1, 0, 1, 0, 0}));  // a header cut short
  EXPECT_FALSE(corners.load(dir.file("missing.bin").c_str()));
  EXPECT_EQ(corners.getCount(), 0);

  // Three records announced, one and a half there: the rest stay zero.
  Bytes shortFile = coursewriter::cornerFile({{1, 5, 9, 7}, {1, 20, 30, 25}}, 0x10000, 3);
  // A record is 8 bytes, so taking 4 off leaves half of the second one. That half is dropped
  // whole: its side 1 and start 20 must not show, while the count stays at the announced 3.
  shortFile.resize(shortFile.size() - 4);
  ASSERT_TRUE(loadBytes(shortFile));
  ASSERT_EQ(corners.getCount(), 3);
  EXPECT_EQ(corners.getCorner(0)->ssEnd, 9);
  for (int i = 1; i < 3; ++i) {
    const cCornerSegment::CORNER* c = corners.getCorner(i);
    EXPECT_EQ(c->usSide, 0);
    EXPECT_EQ(c->ssStart, 0);
    EXPECT_EQ(c->ssEnd, 0);
  }
  // The same short bytes given from memory follow the same rule: accepted, with the announced
  // count.
  EXPECT_TRUE(corners.loadFromMemory(shortFile.data(), shortFile.size()));
  EXPECT_EQ(corners.getCount(), 3);
  // No record follows this header and the load still succeeds. 32768 does not fit a signed 16-bit
  // number, so the count has to be held in a wider type.
  ASSERT_TRUE(loadBytes(coursewriter::cornerFile({}, 0x10000, 32768)));  // the largest count
  EXPECT_EQ(corners.getCount(), 32768);
}

}  // namespace
