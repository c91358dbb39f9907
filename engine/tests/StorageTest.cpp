// The file storage: prefix and path, size without moving the read position, exact reads, and
// the refusals of bad input.
#include "engine/system/Storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/tests/TempDir.h"

namespace {

// Gives each test its own directory with a seven-byte data.bin. The storage prefix is static and
// would outlast a test, so it is set before and cleared after each one.
class StorageTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.made());
    write("data.bin", "abcdefg");
    // The prefix is put in front of the path with no separator added, so the slash has to be part
    // of it.
    ASSERT_TRUE(_sStorage::setCurrentDirectory((dir_ + "/").c_str()));
  }
  void TearDown() override { _sStorage::setCurrentDirectory(""); }
  void write(const std::string& name, const std::string& bytes) {
    FILE* f = std::fopen(temp_.file(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // dir_ is initialised from temp_, and members are initialised in the order of declaration, so
  // temp_ has to stay first.
  const vantortest::TempDir temp_{"engine_storage_"};
  const std::string& dir_ = temp_.path();
};

}  // namespace

TEST_F(StorageTest, OpensThePrefixFollowedByThePath) {
  EXPECT_STREQ(_sStorage::getCurrentDirectory(), (dir_ + "/").c_str());
  _sFileInfo info;
  _sStorage::openFile("data.bin", &info);
  ASSERT_NE(info.fp, nullptr);
  EXPECT_EQ(_sStorage::closeFile(&info), 0);
  EXPECT_EQ(info.fp, nullptr);

  _sStorage::openFile("missing.bin", &info);
  EXPECT_EQ(info.fp, nullptr);
}

TEST_F(StorageTest, EmptyPrefixMeansTheWorkingDirectory) {
  ASSERT_TRUE(_sStorage::setCurrentDirectory(""));
  // The working directory belongs to the whole process, so it is saved here and restored at the
  // end. The check on the open file is an EXPECT, which lets a failing test still reach that
  // restore.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  _sFileInfo info;
  _sStorage::openFile("data.bin", &info);
  EXPECT_NE(info.fp, nullptr);
  _sStorage::closeFile(&info);
  ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(StorageTest, SizeLeavesTheReadPositionWhereItWas) {
  _sFileInfo info;
  _sStorage::openFile("data.bin", &info);
  ASSERT_NE(info.fp, nullptr);
  EXPECT_EQ(_sStorage::getFileSize(&info), 7);
  char buffer[8] = {};
  ASSERT_EQ(_sStorage::readFile(&info, buffer, 3), 3ul);
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_EQ(_sStorage::getFileSize(&info), 7);
  // Goes on at byte 3. Had getFileSize() left the position at the end, this would give 0; had it
  // rewound, "ab".
  ASSERT_EQ(_sStorage::readFile(&info, buffer, 2), 2ul);
  EXPECT_EQ(std::string(buffer, 2), "de");
  _sStorage::closeFile(&info);
}

TEST_F(StorageTest, ShortReadGivesZero) {
  _sFileInfo info;
  _sStorage::openFile("data.bin", &info);
  ASSERT_NE(info.fp, nullptr);
  char buffer[16] = {};
  // A read is all or nothing: the result is 0 and not the 7 bytes that were there.
  EXPECT_EQ(_sStorage::readFile(&info, buffer, 8), 0ul);  // 7 bytes in the file
  _sStorage::closeFile(&info);

  _sStorage::openFile("data.bin", &info);
  EXPECT_EQ(_sStorage::readFile(&info, buffer, 7), 7ul);
  EXPECT_EQ(_sStorage::readFile(&info, buffer, 1), 0ul);  // at the end
  _sStorage::closeFile(&info);
}

TEST_F(StorageTest, InvalidInputIsRefusedWithoutACrash) {
  _sFileInfo info;
  _sStorage::openFile(nullptr, &info);
  EXPECT_EQ(info.fp, nullptr);
  _sStorage::openFile("data.bin", nullptr);
  EXPECT_EQ(_sStorage::getFileSize(nullptr), -1);
  // A closed file gives a different failure value per call: -1 for the size, 0 for a read, EOF for
  // a close.
  EXPECT_EQ(_sStorage::getFileSize(&info), -1);
  char buffer[4];
  EXPECT_EQ(_sStorage::readFile(&info, buffer, 4), 0ul);
  EXPECT_EQ(_sStorage::readFile(nullptr, buffer, 4), 0ul);
  EXPECT_EQ(_sStorage::closeFile(&info), EOF);
  EXPECT_EQ(_sStorage::closeFile(nullptr), EOF);

  _sStorage::openFile("data.bin", &info);
  ASSERT_NE(info.fp, nullptr);
  // Refusing the null buffer leaves the file open, so the first close still succeeds.
  EXPECT_EQ(_sStorage::readFile(&info, nullptr, 4), 0ul);
  EXPECT_EQ(_sStorage::closeFile(&info), 0);
  EXPECT_EQ(_sStorage::closeFile(&info), EOF);  // closing twice is harmless
}

TEST_F(StorageTest, NamesLongerThanThePathBufferAreRefusedNotCut) {
  // Cut to the buffer, the name would be the storage directory itself, which opens.
  std::string path;
  while (dir_.size() + 1 + path.size() < _sStorage::kPathSize + 16) path += "./";
  // The padding already reaches 16 bytes past the buffer, so the file name lies wholly beyond any
  // cut.
  path += "data.bin";
  _sFileInfo info;
  _sStorage::openFile(path.c_str(), &info);
  EXPECT_EQ(info.fp, nullptr);

  // kPathSize characters leave no room for the ending NUL. The refused prefix does not disturb the
  // one in force.
  const std::string prefix(_sStorage::kPathSize, 'p');
  EXPECT_FALSE(_sStorage::setCurrentDirectory(prefix.c_str()));
  EXPECT_STREQ(_sStorage::getCurrentDirectory(), (dir_ + "/").c_str());
}
