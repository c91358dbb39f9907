// Opening files named by data: a folder, a FIFO without a writer and a device are refused with
// a line naming them (and the FIFO's open returns at once), as is a file longer than its reader
// can hold; a regular file opens at its start with its size.
#include "platform/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/tests/TempDir.h"

namespace {

// One row of the refusal table: says is the text that must follow the path in the error line, and
// what only labels the failure trace.
struct Refusal {
  const char* what;
  std::string path;
  uint64_t maxBytes;
  const char* says;
};

TEST(RegularFile, RefusesWhatIsNoRegularFileOrTooLongNamingIt) {
  vantortest::TempDir dir("vantor-regular-");
  ASSERT_TRUE(dir.made()) << dir.why();
  // Nobody opens the other end, so a plain blocking open for reading would wait here for ever.
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string four = dir.write("four.bin", {1, 2, 3, 4});
  ASSERT_FALSE(four.empty());
  // UINT64_MAX keeps the length limit out of play, so just the row that sets 4 bytes against 3
  // tests it.
  const Refusal cases[] = {
      {"a folder", dir.path(), UINT64_MAX, "is not a regular file"},
      {"the current folder", ".", UINT64_MAX, "is not a regular file"},
      {"a FIFO without a writer", fifo, UINT64_MAX, "is not a regular file"},
      {"an endless device", "/dev/zero", UINT64_MAX, "is not a regular file"},
      {"longer than it can be", four, 3, "of 4 bytes is longer than the 3 bytes"},
      {"missing", dir.file("none"), UINT64_MAX, "cannot be opened"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at a value no case produces, so the check for 0 proves that a refused open writes the
    // size too.
    uint64_t bytes = 77;
    ::testing::internal::CaptureStderr();
    FILE* file = zuvo::openRegularFile(c.path.c_str(), "test clip", c.maxBytes, &bytes);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(file, nullptr);
    if (file != nullptr) std::fclose(file);
    EXPECT_EQ(bytes, 0u);
    EXPECT_NE(err.find("ERROR: test clip " + c.path + " " + c.says), std::string::npos) << err;
    // The first newline must also be the last character. An empty capture would pass here, as both
    // sides become npos, but it fails the line above.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  }
}

TEST(RegularFile, AQuietMissingFileSaysNothingButARefusalStillDoes) {
  vantortest::TempDir dir("vantor-regular-");
  ASSERT_TRUE(dir.made()) << dir.why();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(zuvo::openRegularFile(dir.file("none").c_str(), "setting", UINT64_MAX, nullptr, zuvo::MissingFile::kQuiet),
            nullptr);
  // A null path counts as a missing file, and the size pointer may be null as well.
  EXPECT_EQ(zuvo::openRegularFile(nullptr, "setting", UINT64_MAX, nullptr, zuvo::MissingFile::kQuiet), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ::testing::internal::CaptureStderr();
  // The quiet mode covers only absence: a folder exists, so its refusal is still reported.
  EXPECT_EQ(zuvo::openRegularFile(dir.path().c_str(), "setting", UINT64_MAX, nullptr, zuvo::MissingFile::kQuiet),
            nullptr);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("ERROR: setting " + dir.path() + " is not a regular file"),
            std::string::npos);
}

TEST(RegularFile, OpensARegularFileAtItsStartWithItsSize) {
  vantortest::TempDir dir("vantor-regular-");
  ASSERT_TRUE(dir.made()) << dir.why();
  const std::string path = dir.write("four.bin", {9, 8, 7, 6});
  ASSERT_FALSE(path.empty());
  // The limit is inclusive: 4 bytes fit a limit of exactly 4.
  for (uint64_t max : {uint64_t{4}, UINT64_MAX}) {
    uint64_t bytes = 0;
    FILE* file = zuvo::openRegularFile(path.c_str(), "test clip", max, &bytes);
    ASSERT_NE(file, nullptr) << max;
    EXPECT_EQ(bytes, 4u);
    // One byte larger than the file, so a count of 4 shows both that reading began at the start
    // and that nothing follows.
    unsigned char got[5] = {};
    EXPECT_EQ(std::fread(got, 1, sizeof got, file), 4u);
    EXPECT_EQ(std::vector<unsigned char>(got, got + 4), (std::vector<unsigned char>{9, 8, 7, 6}));
    std::fclose(file);
  }
  const std::string empty = dir.write("empty.bin", {});
  uint64_t bytes = 5;
  // A limit of 0 still admits an empty file, and the 5 in bytes must be overwritten with 0.
  FILE* file = zuvo::openRegularFile(empty.c_str(), "test clip", 0, &bytes);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(bytes, 0u);
  std::fclose(file);
}

}  // namespace
