// Tests of this machine's media kit: handles and ranges, reads that only progress in the
// processing step or on the server thread, stopping, failures and the player records.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/ADXF.h"
#include "platform/media/ADXM.h"
#include "platform/media/Players.h"
#include "platform/tests/PermissionsHold.h"
#include "platform/tests/TempDir.h"

namespace {

constexpr int32_t kSector = ADXF_SECTOR_SIZE;

// Bytes whose value depends on their offset, so that a misplaced sector shows.
std::vector<unsigned char> pattern(size_t n) {
  std::vector<unsigned char> v(n);
  // The i * 7 term repeats every 256 bytes, so the sector number is added to tell apart sectors
  // that would otherwise hold equal bytes.
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i * 7 + i / kSector) & 0xFF);
  return v;
}

// Descriptors the process holds now.
int openDescriptorCount() {
  // Listing the directory takes a descriptor of its own, which is counted too. The result is
  // therefore good for comparing two counts, not as an exact number. An error ends the count
  // early.
  int n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    ++n;
  }
  return n;
}

// The kit's settings and counts belong to the whole process, so each test starts from 512 sectors
// per step and no injected errors, and ends by showing that it left neither an open handle nor a
// pending read.
class MediaKitTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.made());
    // The count is compared with this one rather than with zero, so handles that were open before
    // the test do not fail it.
    handlesBefore_ = media::openHandleCount();
    media::setSectorsPerStep(512);
    media::injectReadErrors(0);
  }
  void TearDown() override {
    // The thread is stopped before the counts are looked at. This also covers a test that an
    // ASSERT ended before its own stop call.
    media::stopServerThread();
    media::setSectorsPerStep(512);
    media::injectReadErrors(0);
    EXPECT_EQ(media::openHandleCount(), handlesBefore_);
    EXPECT_EQ(media::pendingReadCount(), 0);
  }
  std::string write(const char* name, const std::vector<unsigned char>& bytes) {
    const std::string path = temp_.write(name, bytes);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns a string.
    EXPECT_FALSE(path.empty()) << name;
    return path;
  }
  // Must stay declared before dir_, which is bound to this object's path when the fixture is
  // built.
  const vantortest::TempDir temp_{"media_test"};
  const std::string& dir_ = temp_.path();
  int32_t handlesBefore_ = 0;
};

TEST_F(MediaKitTest, OpenReportsSizesInSectorsAndBytes) {
  const std::string path = write("a.bin", pattern(5000));
  ADXF h = ADXF_Open(path.c_str(), nullptr);
  ASSERT_NE(h, nullptr);
  // The 5000 bytes fill two sectors and part of a third, so the sector count is rounded up while
  // the byte count stays exact.
  EXPECT_EQ(ADXF_GetFsizeSct(h), 3);
  EXPECT_EQ(ADXF_GetFsizeByte(h), 5000);
  EXPECT_EQ(ADXF_Tell(h), 0);
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_IDLE);
  ADXF_Close(h);

  const std::string empty = write("empty.bin", {});
  h = ADXF_Open(empty.c_str(), nullptr);
  // An empty file is a valid one: it opens and reports zero sizes, unlike a missing file.
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(ADXF_GetFsizeSct(h), 0);
  EXPECT_EQ(ADXF_GetFsizeByte(h), 0);
  ADXF_Close(h);
}

TEST_F(MediaKitTest, OpenRefusesWhatIsNoReadableFile) {
  const std::string path = write("a.bin", pattern(3 * kSector));
  EXPECT_EQ(ADXF_Open((dir_ + "/missing").c_str(), nullptr), nullptr);
  EXPECT_EQ(ADXF_Open(dir_.c_str(), nullptr), nullptr);  // a directory
  {
    // A file that exists, but that this program may not read.
    const vantortest::PermissionsHold hold;
    const std::string locked = write("locked.bin", pattern(kSector));
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    // Mode 0 does not stop a privileged process from reading. Without this check the two refusals
    // below would be blamed on the kit when the file was in fact readable.
    ASSERT_TRUE(vantortest::cannotOpenForReading(locked.c_str())) << "the file can still be read";
    EXPECT_EQ(ADXF_Open(locked.c_str(), nullptr), nullptr);
    EXPECT_EQ(ADXF_OpenRange(locked.c_str(), nullptr, 0, 1), nullptr);
  }
  EXPECT_EQ(ADXF_Open("", nullptr), nullptr);
  EXPECT_EQ(ADXF_Open(nullptr, nullptr), nullptr);
  struct Range {
    int32_t first, count;
  };
  // The file has three sectors. Besides the negative values, {0, 4} is one sector too long, {3, 1}
  // begins at the end and {2, 2} runs one sector past it.
  for (const Range r : {Range{-1, 1}, Range{0, -1}, Range{0, 4}, Range{3, 1}, Range{2, 2}}) {
    EXPECT_EQ(ADXF_OpenRange(path.c_str(), nullptr, r.first, r.count), nullptr) << r.first << "," << r.count;
  }
  ADXF h = ADXF_OpenRange(path.c_str(), nullptr, 3, 0);  // the empty range at the end is a range
  EXPECT_NE(h, nullptr);
  ADXF_Close(h);
  // Closing a null handle has to be harmless, and its status has to be the unused one rather than
  // an error.
  ADXF_Close(nullptr);
  EXPECT_EQ(ADXF_GetStat(nullptr), ADXF_STATUS_UNUSED);
}

// What a handle's path may undergo after the handle was opened, and whether the path then
// still names the handle's file as it was.
TEST_F(MediaKitTest, IsSameFileHoldsOnlyWhileThePathNamesTheUnchangedFile) {
  // Each case changes the file behind an open handle and says whether the path should still count
  // as the same file. The lambdas capture nothing, which lets them convert to the plain function
  // pointer; what they need comes in as the path and the directory.
  const struct {
    const char* what;
    void (*change)(const std::string& path, const std::string& dir);
    bool same;
  } cases[] = {
      {"unchanged", [](const std::string&, const std::string&) {}, true},
      {"rewritten in place, same size",
       [](const std::string& p, const std::string&) {
         // Writes one byte without changing the size. The expected result is true, so new content
         // alone must not make it another file.
         FILE* f = std::fopen(p.c_str(), "r+b");
         std::fputc('x', f);
         std::fclose(f);
       },
       true},
      {"grown", [](const std::string& p, const std::string&) { ::truncate(p.c_str(), 6000); }, false},
      {"shrunk", [](const std::string& p, const std::string&) { ::truncate(p.c_str(), 4999); }, false},
      {"mode changed", [](const std::string& p, const std::string&) { ::chmod(p.c_str(), 0400); }, false},
      {"removed", [](const std::string& p, const std::string&) { std::remove(p.c_str()); }, false},
      {"replaced by a file of the same size",
       [](const std::string& p, const std::string& dir) {
         const std::string other = dir + "/other.bin";
         FILE* f = std::fopen(other.c_str(), "wb");
         // The replacement has the same 5000 bytes as the original, so neither its size nor its
         // content can give it away.
         const std::vector<unsigned char> bytes = pattern(5000);
         std::fwrite(bytes.data(), 1, bytes.size(), f);
         std::fclose(f);
         std::rename(other.c_str(), p.c_str());
       },
       false},
      {"moved away", [](const std::string& p, const std::string& dir) { std::rename(p.c_str(), (dir + "/moved.bin").c_str()); },
       false},
      {"replaced by a directory",
       [](const std::string& p, const std::string&) {
         std::remove(p.c_str());
         ::mkdir(p.c_str(), 0700);
       },
       false},
  };
  // Each round writes a.bin anew and opens it before the change, so no case sees what the previous
  // one did.
  for (const auto& c : cases) {
    const std::string path = write("a.bin", pattern(5000));
    ADXF h = ADXF_Open(path.c_str(), nullptr);
    ASSERT_NE(h, nullptr) << c.what;
    c.change(path, dir_);
    EXPECT_EQ(ADXF_IsSameFile(h, path.c_str()), c.same) << c.what;
    ADXF_Close(h);
    // Cleans up whatever the case left. std::remove also deletes the empty directory of the last
    // case, and it simply fails where the path is already gone.
    std::remove(path.c_str());
    std::remove((dir_ + "/moved.bin").c_str());
  }
  EXPECT_FALSE(ADXF_IsSameFile(nullptr, "a.bin"));
  const std::string path = write("b.bin", pattern(10));
  // A second file with the same size and bytes as b.bin, so only its being another file can make
  // the comparison below false.
  write("a.bin", pattern(10));
  ADXF h = ADXF_Open(path.c_str(), nullptr);
  EXPECT_FALSE(ADXF_IsSameFile(h, nullptr));
  EXPECT_FALSE(ADXF_IsSameFile(h, ""));
  EXPECT_FALSE(ADXF_IsSameFile(h, (dir_ + "/a.bin").c_str())) << "another path";
  ADXF_Close(h);
}

TEST_F(MediaKitTest, ReadStartsWithoutWaitingAndCompletesInTheProcessingStep) {
  const auto bytes = pattern(5000);
  const std::string path = write("a.bin", bytes);
  ADXF h = ADXF_Open(path.c_str(), nullptr);
  ASSERT_NE(h, nullptr);
  // The filler must differ from the file's first byte, which is 0 in the pattern; otherwise an
  // early write could not be seen.
  std::vector<unsigned char> buf(3 * kSector, 0xEE);
  EXPECT_EQ(ADXF_ReadNw(h, 3, buf.data()), 3);
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_READING);
  EXPECT_EQ(buf[0], 0xEE) << "nothing may arrive before the processing step";
  EXPECT_EQ(ADXF_ReadNw(h, 1, buf.data()), -1) << "one read at a time";
  EXPECT_EQ(ADXF_Seek(h, 0, 0), -1) << "no seek while reading";
  // One step is enough here because SetUp allows 512 sectors per step and the read has three.
  ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_DONE);
  EXPECT_EQ(ADXF_GetNumReadSct(h), 3);
  EXPECT_EQ(ADXF_Tell(h), 3);
  EXPECT_EQ(std::memcmp(buf.data(), bytes.data(), bytes.size()), 0);
  for (size_t i = bytes.size(); i < buf.size(); ++i) ASSERT_EQ(buf[i], 0) << "the last sector is completed with zeros";
  ADXF_Close(h);
}

TEST_F(MediaKitTest, SmallStepsCarryAReadOverSeveralSteps) {
  const auto bytes = pattern(4 * kSector);
  const std::string path = write("a.bin", bytes);
  ADXF h = ADXF_Open(path.c_str(), nullptr);
  ASSERT_NE(h, nullptr);
  // With one sector per step a read of four sectors takes four steps, and the state between them
  // can be observed.
  media::setSectorsPerStep(1);
  std::vector<unsigned char> buf(4 * kSector);
  ASSERT_EQ(ADXF_ReadNw(h, 4, buf.data()), 4);
  for (int step = 1; step <= 3; ++step) {
    ADXM_ExecMain();
    EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_READING) << step;
    EXPECT_EQ(ADXF_GetNumReadSct(h), step);
  }
  // The step that brings the last sector must also report the read as done; no further step is
  // needed.
  ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_DONE);
  EXPECT_EQ(buf, bytes);
  ADXF_Close(h);
}

TEST_F(MediaKitTest, ReadsEndAtTheEndOfTheRange) {
  const auto bytes = pattern(10 * kSector);
  const std::string path = write("a.bin", bytes);
  // The range covers file sectors 4 to 6. Positions on the handle count from the range's start, so
  // position 1 is file sector 5.
  ADXF h = ADXF_OpenRange(path.c_str(), nullptr, 4, 3);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(ADXF_GetFsizeSct(h), 3);
  EXPECT_EQ(ADXF_GetFsizeByte(h), 3 * kSector);
  ASSERT_EQ(ADXF_Seek(h, 1, 0), 1);
  std::vector<unsigned char> buf(8 * kSector, 0xEE);
  // The start call returns the 8 sectors asked for, although only 2 are left. How many arrived is
  // known only from ADXF_GetNumReadSct after the step.
  ASSERT_EQ(ADXF_ReadNw(h, 8, buf.data()), 8);
  ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_DONE);
  EXPECT_EQ(ADXF_GetNumReadSct(h), 2) << "sectors 1 and 2 of the range are left";
  EXPECT_EQ(std::memcmp(buf.data(), bytes.data() + 5 * kSector, 2 * kSector), 0);
  EXPECT_EQ(buf[2 * kSector], 0xEE) << "nothing is written past the sectors read";
  // At the end a read completes with no sectors.
  ASSERT_EQ(ADXF_ReadNw(h, 1, buf.data()), 1);
  ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_DONE);
  EXPECT_EQ(ADXF_GetNumReadSct(h), 0);
  ADXF_Close(h);

  // A range that ends inside the file's last, partial sector.
  const std::string odd = write("odd.bin", pattern(2 * kSector + 10));
  h = ADXF_OpenRange(odd.c_str(), nullptr, 2, 1);
  ASSERT_NE(h, nullptr);
  // The range is one sector long, but the file has just 10 bytes there, so the byte size follows
  // the file and not the sector count.
  EXPECT_EQ(ADXF_GetFsizeByte(h), 10);
  ADXF_Close(h);
}

// Closed handles' records serve later opens: a handle opened after others were closed (more of
// them than are kept, some left mid-read, stopped or sought) starts as a fresh one on its own file.
TEST_F(MediaKitTest, AHandleOpenedAfterOthersClosedStartsFresh) {
  constexpr int kCount = 300;
  const auto big = pattern(6 * kSector);
  const std::string bigPath = write("big.bin", big);
  std::vector<unsigned char> scratch(6 * kSector);
  std::vector<ADXF> old;
  // Leaves the handles in three states, a hundred each: a read pending, stopped, and merely
  // sought. All of them have position 2 and a range that starts at sector 1, so leftovers from any
  // of them would show in a later handle.
  for (int i = 0; i < kCount; ++i) {
    ADXF h = ADXF_OpenRange(bigPath.c_str(), nullptr, 1, 5);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(ADXF_Seek(h, 2, 0), 2);
    if (i % 3 == 0) {
      ASSERT_EQ(ADXF_ReadNw(h, 2, scratch.data()), 2);  // closed while pending
    } else if (i % 3 == 1) {
      ADXF_StopNw(h);
    }
    old.push_back(h);
  }
  for (ADXF h : old) ADXF_Close(h);
  // No step has run since the reads were started, so closing alone must have dropped them.
  EXPECT_EQ(media::pendingReadCount(), 0);

  const auto small = pattern(kSector + 3);
  const std::string smallPath = write("small.bin", small);
  std::vector<ADXF> now;
  // All the buffers exist before the first read starts, and they must stay in place until the step
  // has filled them.
  std::vector<std::vector<unsigned char>> bufs(kCount, std::vector<unsigned char>(2 * kSector, 0xEE));
  for (int i = 0; i < kCount; ++i) {
    ADXF h = ADXF_Open(smallPath.c_str(), nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_IDLE) << i;
    EXPECT_EQ(ADXF_Tell(h), 0) << i;
    EXPECT_EQ(ADXF_GetNumReadSct(h), 0) << i;
    EXPECT_EQ(ADXF_GetFsizeSct(h), 2) << i;
    EXPECT_EQ(ADXF_GetFsizeByte(h), kSector + 3) << i;
    EXPECT_TRUE(ADXF_IsSameFile(h, smallPath.c_str())) << i;
    EXPECT_FALSE(ADXF_IsSameFile(h, bigPath.c_str())) << i;
    ASSERT_EQ(ADXF_ReadNw(h, 2, bufs[i].data()), 2);
    now.push_back(h);
  }
  EXPECT_EQ(media::pendingReadCount(), kCount);
  // One step is expected to finish 300 reads of two sectors, 600 in all, with 512 sectors per step
  // set. That holds only as long as the setting is not a total shared by all handles.
  ADXM_ExecMain();
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(ADXF_GetStat(now[i]), ADXF_STATUS_DONE) << i;
    EXPECT_EQ(ADXF_GetNumReadSct(now[i]), 2) << i;
    EXPECT_EQ(std::memcmp(bufs[i].data(), small.data(), small.size()), 0) << i;
    EXPECT_EQ(bufs[i][small.size()], 0) << i;
    ADXF_Close(now[i]);
  }
  // The dropped reads stood at file sector 3, where the pattern's first byte is 3 when the sector
  // size is a multiple of 256. The buffer began as zeros, so a 0 here shows that none of them
  // wrote to it.
  EXPECT_EQ(scratch[0], 0) << "a read closed while pending never ran";
}

// A closed handle's file is given back to the system with those of other closed handles:
// never more than the kit's limit wait, and the next processing step releases them all.
TEST_F(MediaKitTest, ClosedHandlesReleaseTheirFilesByTheNextStep) {
  const std::string path = write("a.bin", pattern(kSector));
  // Releases what earlier closes left waiting, so that the base count below includes no such
  // descriptor.
  ADXM_ExecMain();
  const int base = openDescriptorCount();
  EXPECT_EQ(media::unreleasedDescriptorCount(), 0);
  // The counts lie well below the limit, just under it, exactly on it and, with 300, at a size
  // meant to show that a long run of closes does not pile up.
  for (const int count : {1, 3, media::kUnreleasedDescriptorLimit - 1, media::kUnreleasedDescriptorLimit, 300}) {
    std::vector<ADXF> handles;
    for (int i = 0; i < count; ++i) {
      handles.push_back(ADXF_Open(path.c_str(), nullptr));
      ASSERT_NE(handles.back(), nullptr) << count;
    }
    // Each open handle holds one descriptor, even when all of them are on the same file.
    EXPECT_EQ(openDescriptorCount(), base + count) << count;
    for (ADXF h : handles) ADXF_Close(h);
    const int waiting = media::unreleasedDescriptorCount();
    // Strictly less: the close that would bring the number to the limit must already release
    // descriptors, without waiting for a step.
    EXPECT_LT(waiting, media::kUnreleasedDescriptorLimit) << count;
    EXPECT_LE(waiting, count) << count;
    EXPECT_EQ(openDescriptorCount(), base + waiting) << count << ": only the waiting ones are still held";
    ADXM_ExecMain();
    EXPECT_EQ(media::unreleasedDescriptorCount(), 0) << count;
    EXPECT_EQ(openDescriptorCount(), base) << count;
  }
}

// With the process's table of descriptors full, an open still succeeds when closed handles'
// files wait for their release: they make room first.
TEST_F(MediaKitTest, AFullDescriptorTableMakesRoomFromClosedHandles) {
  const std::string path = write("a.bin", pattern(kSector));
  ADXM_ExecMain();
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  // dup returns the lowest free descriptor number. It is closed again at once, as only the number
  // is wanted.
  const int lowestFree = ::dup(0);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  struct rlimit tight = saved;
  // The limit is one more than the highest number allowed, so at most the four numbers from
  // lowestFree on can still be given out.
  tight.rlim_cur = static_cast<rlim_t>(lowestFree + 4);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  std::vector<ADXF> handles;
  // Ends at the first refusal. The bound of 16 keeps the loop finite should the lowered limit have
  // no effect.
  for (int i = 0; i < 16; ++i) {
    ADXF h = ADXF_Open(path.c_str(), nullptr);
    if (h == nullptr) break;
    handles.push_back(h);
  }
  const bool filled = !handles.empty() && handles.size() < 16;
  if (filled) {
    ADXF_Close(handles.back());
    handles.pop_back();
    // The closed handle's descriptor is still held, so the table is as full as before. The next
    // open can succeed only by releasing it first.
    EXPECT_EQ(media::unreleasedDescriptorCount(), 1);
    ADXF h = ADXF_Open(path.c_str(), nullptr);
    EXPECT_NE(h, nullptr) << "the closed handle's file makes room";
    if (h != nullptr) handles.push_back(h);
    EXPECT_EQ(ADXF_Open(path.c_str(), nullptr), nullptr) << "a table full of open handles stays full";
  }
  // Between lowering the limit and this line there are only EXPECTs, no ASSERT that could return
  // early and leave the tight limit to the tests that follow.
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  for (ADXF h : handles) ADXF_Close(h);
  ADXM_ExecMain();
  // Checked only now, with the limit restored and the handles closed, so that a failure leaves
  // nothing behind.
  EXPECT_TRUE(filled) << "the table never filled";
}

TEST_F(MediaKitTest, SeekClampsToTheHandle) {
  const std::string path = write("a.bin", pattern(5 * kSector));
  ADXF h = ADXF_OpenRange(path.c_str(), nullptr, 1, 3);
  ASSERT_NE(h, nullptr);
  struct Case {
    int32_t sector, origin, expected;
  };
  // Origin 0 counts from the start of the three-sector range, 1 from the current position and 2
  // from the end. The order matters for origin 1: {5, 2} leaves position 3, from which -1 gives 2,
  // then -5 is held at 0, and 1 gives 1.
  const Case cases[] = {{2, 0, 2}, {-9, 0, 0}, {9, 0, 3}, {-1, 2, 2}, {5, 2, 3}, {-1, 1, 2}, {-5, 1, 0}, {1, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ADXF_Seek(h, c.sector, c.origin), c.expected) << c.sector << " from " << c.origin;
    EXPECT_EQ(ADXF_Tell(h), c.expected);
  }
  ADXF_Close(h);
}

TEST_F(MediaKitTest, StoppingLeavesTheBufferAlone) {
  const std::string path = write("a.bin", pattern(4 * kSector));
  // Keeps the four-sector read unfinished after one step, so that there is something to stop.
  media::setSectorsPerStep(1);
  std::vector<unsigned char> buf(4 * kSector, 0xEE);

  // Stop without waiting: the next step stops the read.
  ADXF h = ADXF_Open(path.c_str(), nullptr);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(ADXF_ReadNw(h, 4, buf.data()), 4);
  ADXM_ExecMain();
  // Only asks for the stop: the handle still counts as reading until the next step, and its buffer
  // must stay valid until then.
  ADXF_StopNw(h);
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_READING);
  ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_IDLE);
  // The sector read before the stop still counts, and the step that carries out the stop reads no
  // second one.
  EXPECT_EQ(ADXF_GetNumReadSct(h), 1);
  EXPECT_EQ(buf[kSector], 0xEE);
  // A handle that is not reading becomes idle at once.
  ASSERT_EQ(ADXF_ReadNw(h, 1, buf.data()), 1);
  ADXM_ExecMain();
  ASSERT_EQ(ADXF_GetStat(h), ADXF_STATUS_DONE);
  ADXF_StopNw(h);
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_IDLE);
  // So does one whose read has ended, when stopped and waited for.
  ASSERT_EQ(ADXF_ReadNw(h, 1, buf.data()), 1);
  ADXM_ExecMain();
  ASSERT_EQ(ADXF_GetStat(h), ADXF_STATUS_DONE);
  ADXF_Stop(h);
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_IDLE);

  // Stop and wait: idle at once, and later steps do not touch the buffer.
  std::fill(buf.begin(), buf.end(), 0xEE);
  ASSERT_EQ(ADXF_Seek(h, 0, 0), 0);
  ASSERT_EQ(ADXF_ReadNw(h, 4, buf.data()), 4);
  ADXF_Stop(h);
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_IDLE);
  ADXM_ExecMain();
  EXPECT_EQ(buf[0], 0xEE);
  EXPECT_EQ(media::pendingReadCount(), 0);

  // Closing a reading handle drops its read.
  ASSERT_EQ(ADXF_ReadNw(h, 4, buf.data()), 4);
  // The step after this close must not write through the pointer the read was given, as the caller
  // may free its buffer once the handle is closed.
  ADXF_Close(h);
  ADXM_ExecMain();
  EXPECT_EQ(buf[0], 0xEE);
}

TEST_F(MediaKitTest, InjectedErrorsFailReads) {
  const std::string path = write("a.bin", pattern(kSector));
  ADXF h = ADXF_Open(path.c_str(), nullptr);
  ASSERT_NE(h, nullptr);
  std::vector<unsigned char> buf(kSector, 0xEE);
  media::injectReadErrors(1);
  ASSERT_EQ(ADXF_ReadNw(h, 1, buf.data()), 1);
  ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_FAILED);
  // A failed read leaves the caller's buffer as it was.
  EXPECT_EQ(buf[0], 0xEE);
  // The same handle takes a new read after the failure, without being reopened or stopped first.
  ASSERT_EQ(ADXF_ReadNw(h, 1, buf.data()), 1);
  ADXM_ExecMain();
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_DONE) << "only one read was to fail";
  ADXF_Close(h);
}

TEST_F(MediaKitTest, ServerThreadServesReadsWithoutTheProcessingStep) {
  std::vector<std::string> paths;
  std::vector<std::vector<unsigned char>> contents;
  for (int i = 0; i < 8; ++i) {
    contents.push_back(pattern(static_cast<size_t>(i + 1) * 3000));
    paths.push_back(write(("f" + std::to_string(i)).c_str(), contents.back()));
  }
  // The files are 3000 to 24000 bytes long, so with one sector per step the thread has to come
  // back to most of them several times.
  media::setSectorsPerStep(1);
  media::startServerThread();
  // A second start while the thread runs must do no harm; the single stop at the end has to be
  // enough for both.
  media::startServerThread();
  EXPECT_TRUE(media::isServerThreadRunning());
  // Compared again below to show that the reads were completed without a call of the processing
  // step.
  const uint32_t steps = media::execMainCount();
  std::vector<ADXF> handles;
  std::vector<std::vector<unsigned char>> bufs;
  for (size_t i = 0; i < paths.size(); ++i) {
    handles.push_back(ADXF_Open(paths[i].c_str(), nullptr));
    ASSERT_NE(handles.back(), nullptr);
    // Adding a buffer can make the outer vector grow while earlier reads are running. That moves
    // the inner vectors but not their storage, so the pointers already given to those reads stay
    // valid.
    bufs.emplace_back(static_cast<size_t>(ADXF_GetFsizeSct(handles.back())) * kSector);
    ASSERT_GT(ADXF_ReadNw(handles.back(), ADXF_GetFsizeSct(handles.back()), bufs.back().data()), 0);
  }
  // One deadline for all the waits in this test. When it passes, the loops end and the
  // expectations fail, instead of the test hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (ADXF h : handles) {
    while (ADXF_GetStat(h) == ADXF_STATUS_READING && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_DONE);
  }
  EXPECT_EQ(media::execMainCount(), steps);
  // Leaves the last handle open, because the read that follows needs one.
  for (size_t i = 0; i + 1 < handles.size(); ++i) {
    EXPECT_EQ(std::memcmp(bufs[i].data(), contents[i].data(), contents[i].size()), 0) << i;
    ADXF_Close(handles[i]);
  }
  // The files of the closed handles go back once the thread has served the next read, without
  // a processing step.
  ASSERT_EQ(ADXF_Seek(handles.back(), 0, 0), 0);
  ASSERT_GT(ADXF_ReadNw(handles.back(), 1, bufs.back().data()), 0);
  while (media::unreleasedDescriptorCount() != 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  EXPECT_EQ(media::unreleasedDescriptorCount(), 0);
  EXPECT_EQ(media::execMainCount(), steps);
  // The thread may still be writing to this buffer, so the comparison below has to wait for the
  // read to end.
  while (ADXF_GetStat(handles.back()) == ADXF_STATUS_READING && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  // The second read brings the first sector again, with the same bytes, so the whole file can
  // still be compared.
  EXPECT_EQ(std::memcmp(bufs.back().data(), contents.back().data(), contents.back().size()), 0);
  ADXF_Close(handles.back());
  media::stopServerThread();
  EXPECT_FALSE(media::isServerThreadRunning());
}

// A read issued before the server thread starts is served by it all the same.
TEST_F(MediaKitTest, ServerThreadStartedLaterServesAPendingRead) {
  const auto content = pattern(3 * kSector);
  const std::string path = write("a.bin", content);
  ADXF h = ADXF_Open(path.c_str(), nullptr);
  ASSERT_NE(h, nullptr);
  std::vector<unsigned char> buf(3 * kSector);
  const uint32_t steps = media::execMainCount();
  // No thread is running yet and no step is called, so the read stays pending until the thread
  // finds it.
  ASSERT_EQ(ADXF_ReadNw(h, 3, buf.data()), 3);
  media::startServerThread();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ADXF_GetStat(h) == ADXF_STATUS_READING && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  EXPECT_EQ(ADXF_GetStat(h), ADXF_STATUS_DONE);
  EXPECT_EQ(media::execMainCount(), steps);
  // The file is exactly three sectors long, so the buffer can be compared whole, with no zero
  // filling at the end.
  EXPECT_EQ(buf, content);
  ADXF_Close(h);
  media::stopServerThread();
}

TEST(MediaPlayers, StartFunctionsRecordTheRequest) {
  // Needs no fixture and no files: the start functions are checked only for what they record, and
  // none of the paths has to exist.
  _adx_talk talk;
  ADXT_StartFname(&talk, "bgm/a.adx");
  EXPECT_EQ(talk.request.source, media::PlaySource::kFile);
  EXPECT_FALSE(talk.request.loop);
  EXPECT_STREQ(talk.request.path, "bgm/a.adx");
  EXPECT_EQ(talk.request.keptPath, nullptr);

  // An array that outlives both players' use of it, since the loop variants keep this very
  // pointer. The check of keptPath compares addresses, while EXPECT_STREQ compares text.
  char loopPath[] = "se/b.adx";
  ADXT_StartFnameRangeLp(&talk, loopPath, 12, 5);
  EXPECT_EQ(talk.request.source, media::PlaySource::kRange);
  EXPECT_TRUE(talk.request.loop);
  EXPECT_EQ(talk.request.keptPath, loopPath) << "the loop variants keep the caller's text";
  EXPECT_EQ(talk.request.startSector, 12);
  EXPECT_EQ(talk.request.sectorCount, 5);
  // The same player was started twice, so the count runs on over a new request instead of starting
  // again.
  EXPECT_EQ(talk.request.startCount, 2u);

  media::MoviePlayer movie;
  mwPlyStartFnameRange(&movie, "m/x.sfd", 3, 9);
  EXPECT_EQ(movie.request.source, media::PlaySource::kRange);
  EXPECT_STREQ(movie.request.path, "m/x.sfd");
  mwPlyStartFnameLp(&movie, loopPath);
  // The player's earlier request was for a range; a new start must replace that source, not keep
  // it.
  EXPECT_EQ(movie.request.source, media::PlaySource::kFile);
  EXPECT_EQ(movie.request.keptPath, loopPath);
  // A null player must be tolerated. There is nothing to compare: the test passes if the two calls
  // return.
  mwPlyStartFname(nullptr, "x");
  ADXT_StartFname(nullptr, "x");
}

}  // namespace
