// The memory watcher: one notice per changed member, one per changed buffer with the index of
// its first differing byte, and fresh copies afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/util/DebugMemDiff.h"

namespace {

// Runs cDebugMemDiff against a small object with three registered members and one heap buffer. A
// test changes the object or the table, calls update(), and checks the return value and the
// notices that came back. Recorder overrides the two change callbacks and stores their arguments
// as Notice records. The fixture's order matters: the block is given to initialize() before
// registration, because addresses outside that block are refused.
struct Watched {
  int32_t speed;
  float angle;
  char pad[3];
  unsigned char* table;  // a heap buffer; the pointer sits at an odd-looking offset
  int64_t score;
};

struct Notice {
  std::string name;
  int32_t user;
  uint32_t index;  // buffers only
  std::vector<unsigned char> before, after;
};

class Recorder : public cDebugMemDiff {
public:
  void onMemberChanged(cDebugMemDiff* self, const void* oldBytes, const void* newBytes, uint32_t size,
                       const char* name, int32_t userValue) override {
    EXPECT_EQ(self, this);
    const auto* o = static_cast<const unsigned char*>(oldBytes);
    const auto* n = static_cast<const unsigned char*>(newBytes);
    // The bytes are copied into vectors, so a notice no longer depends on the watcher's memory
    // once update() has refreshed its copies. The index stays 0 here, as it has meaning for
    // buffers only.
    members.push_back({name, userValue, 0, {o, o + size}, {n, n + size}});
  }
  void onBufferChanged(cDebugMemDiff* self, uint32_t index, const unsigned char* oldByte,
                       const unsigned char* newByte, const char* name, int32_t userValue) override {
    EXPECT_EQ(self, this);
    buffers.push_back({name, userValue, index, {*oldByte}, {*newByte}});
  }
  std::vector<Notice> members;
  std::vector<Notice> buffers;
};

class DebugMemDiffTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Clears the padding and pad as well, so every "before" value in the tests is 0.
    std::memset(&object, 0, sizeof object);
    object.table = table.data();
    watcher.initialize(&object, sizeof object);
    ASSERT_TRUE(watcher.registerMember(&object.speed, "speed", 1, sizeof object.speed));
    ASSERT_TRUE(watcher.registerMember(&object.angle, "angle", 2, sizeof object.angle));
    ASSERT_TRUE(watcher.registerMember(&object.score, "score", 3, sizeof object.score));
    // Takes the address of the pointer field, which lies inside the watched block, not the address
    // of the table. The 16 bytes it points to are outside the block, so their count is passed
    // separately.
    ASSERT_TRUE(watcher.registerBuffer(&object.table, static_cast<uint32_t>(table.size()), "table", 4));
  }

  Watched object;
  // object.table holds this vector's data(), so tests may write elements but must not resize it,
  // or the watched pointer would dangle.
  std::vector<unsigned char> table = std::vector<unsigned char>(16, 0);
  Recorder watcher;
};

TEST_F(DebugMemDiffTest, NothingChangedNothingNotified) {
  EXPECT_FALSE(watcher.update(&object));
  EXPECT_TRUE(watcher.members.empty());
  EXPECT_TRUE(watcher.buffers.empty());
}

TEST_F(DebugMemDiffTest, OneChangedMemberGivesOneNotice) {
  object.speed = 120;
  object.pad[1] = 9;  // not registered
  EXPECT_TRUE(watcher.update(&object));
  ASSERT_EQ(watcher.members.size(), 1u);
  EXPECT_EQ(watcher.members[0].name, "speed");
  EXPECT_EQ(watcher.members[0].user, 1);
  int32_t before;
  int32_t after;
  // The notice holds raw bytes, so the value is rebuilt with memcpy instead of being read through
  // a cast pointer.
  std::memcpy(&before, watcher.members[0].before.data(), 4);
  std::memcpy(&after, watcher.members[0].after.data(), 4);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 120);
  EXPECT_TRUE(watcher.buffers.empty());
  // The copy is fresh: the same state again gives nothing.
  EXPECT_FALSE(watcher.update(&object));
  EXPECT_EQ(watcher.members.size(), 1u);
  const auto& info = watcher.getMembers()[0];
  EXPECT_EQ(std::memcmp(watcher.getCopiedMember(info), &object.speed, 4), 0);
  // The same member record also leads back to the live field when it is given the object's
  // address.
  EXPECT_EQ(cDebugMemDiff::getObjectMember(&object, info), &object.speed);
}

TEST_F(DebugMemDiffTest, AChangedBufferByteGivesOneNoticeWithItsIndex) {
  table[5] = 7;
  table[9] = 8;  // the first difference is the one told
  EXPECT_TRUE(watcher.update(&object));
  ASSERT_EQ(watcher.buffers.size(), 1u);
  EXPECT_EQ(watcher.buffers[0].name, "table");
  EXPECT_EQ(watcher.buffers[0].user, 4);
  EXPECT_EQ(watcher.buffers[0].index, 5u);
  EXPECT_EQ(watcher.buffers[0].before, std::vector<unsigned char>{0});
  EXPECT_EQ(watcher.buffers[0].after, std::vector<unsigned char>{7});
  EXPECT_TRUE(watcher.members.empty());
  // A second update is silent, so the refresh took in byte 9 too, although only byte 5 was
  // reported.
  EXPECT_FALSE(watcher.update(&object));
  EXPECT_EQ(watcher.buffers.size(), 1u);
  EXPECT_EQ(watcher.getBuffers()[0].ulPointerSize, sizeof(void*));
}

TEST_F(DebugMemDiffTest, CopyRefreshesWithoutNotices) {
  object.score = 5;
  table[0] = 1;
  watcher.copy(&object);
  // The member's change was absorbed by the copy; the buffer's copy is refreshed only by update.
  EXPECT_TRUE(watcher.update(&object));
  EXPECT_TRUE(watcher.members.empty());
  EXPECT_EQ(watcher.buffers.size(), 1u);
}

TEST_F(DebugMemDiffTest, RegistrationOutsideTheBlockIsRefusedAndTerminateClears) {
  int32_t elsewhere = 0;
  EXPECT_FALSE(watcher.registerMember(&elsewhere, "outside", 0, 4));
  // Starts inside the block but asks for 9 bytes of an 8-byte last field, so the end falls
  // outside.
  EXPECT_FALSE(watcher.registerMember(&object.score, "too long", 0, sizeof object.score + 1));
  EXPECT_FALSE(watcher.registerBuffer(&elsewhere, 4, "outside", 0));
  EXPECT_EQ(watcher.getMembers().size(), 3u);
  watcher.terminate();
  EXPECT_EQ(watcher.getSize(), 0u);
  EXPECT_TRUE(watcher.getMembers().empty());
  EXPECT_TRUE(watcher.getBuffers().empty());
  // With no registrations left, even a real change goes unreported.
  object.speed = 1;
  EXPECT_FALSE(watcher.update(&object));
}

}  // namespace
