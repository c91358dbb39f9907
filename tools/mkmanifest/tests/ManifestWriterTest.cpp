// The data tree's list as mkmanifest writes it: every file and archive member with its size
// and CRC, read back by the program's reader; and a second run keeping the entries of files no
// writer touched since the run began, so that a file damaged on the disc between runs stays
// refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "files/Manifest.h"
#include "kormelin/Crc.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/mkmanifest/ManifestWriter.h"
#include "tools/xafwriter/XafWriter.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

uint32_t crcOf(const Bytes& b) { return kormelin::calc_crc(b.data(), static_cast<unsigned>(b.size())); }

Bytes fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The moment between two runs' steps: the file times on either side of it differ.
timespec now() {
  // A file written in the same clock tick as the mark would count as written before it.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return t;
}

class ManifestWriter : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kormelin::System::initializeSystem(0, nullptr); }
  static void TearDownTestSuite() { kormelin::System::terminateSystem(); }

  void SetUp() override {
    ASSERT_TRUE(dir_.made()) << dir_.why();
    data_ = dir_.file("data");
    write("COURSE/Ringwood/collision.bin", bytesOf("a road"));
    write("SOUND/vynt5.kbo", bytesOf("a sound bank"));
    write("GAME/empty.txt", {});
    write(".hidden.tmp", bytesOf("a writer's temporary file"));
    write("COURSE/.scratch/x.bin", bytesOf("a temporary folder"));
    fs::create_symlink("/usr/share/fonts", data_ + "/fonts");
    fs::create_symlink(data_ + "/SOUND/vynt5.kbo", data_ + "/SOUND/link.kbo");
    pack(bytesOf("a screen's pack"));
  }

  // The screens' archive written anew, its screen's pack the bytes given.
  void pack(const Bytes& screen) {
    xafwriter::XafWriter xaf;
    const int top = xaf.directory(-1, "VELOSTRA");
    const int jp = xaf.directory(top, "JP");
    xaf.file(jp, "M010.velx", screen);
    xaf.file(top, "init.velq", bytesOf("the init screen"));
    xaf.packed(top, "packed.kbz", bytesOf("stored otherwise"), 100, 1);
    ASSERT_TRUE(xaf.writeFile(data_ + "/VELOSTRA.xaf"));
  }

  void write(const std::string& name, const Bytes& bytes) { ASSERT_FALSE(dir_.write("data/" + name, bytes).empty()) << name; }

  // The list written for the tree, then read back as the program reads it.
  void list(const timespec* since, gorlan::Manifest& out) {
    gorlan::Manifest previous;
    const Bytes before = fileBytes(data_ + "/MANIFEST.txt");
    const bool havePrevious = !before.empty() && previous.parse(before.data(), before.size(), nullptr);
    std::vector<manifestwriter::Entry> entries;
    std::string error;
    ASSERT_TRUE(manifestwriter::listTree(data_, havePrevious ? &previous : nullptr, since, entries, &error)) << error;
    ASSERT_TRUE(manifestwriter::writeList(data_, entries, &error)) << error;
    const Bytes text = fileBytes(data_ + "/MANIFEST.txt");
    ASSERT_TRUE(out.parse(text.data(), text.size(), &error)) << error;
    EXPECT_FALSE(fs::exists(data_ + "/.MANIFEST.tmp.txt"));
  }

  static void expectEntry(const gorlan::Manifest& m, const std::string& path, const Bytes& bytes) {
    const gorlan::Manifest::Entry* e = m.find(path);
    ASSERT_NE(e, nullptr) << path << " is not listed";
    EXPECT_EQ(e->size, bytes.size()) << path;
    EXPECT_EQ(e->crc, crcOf(bytes)) << path;
  }

  vantortest::TempDir dir_{"mkmanifest_test"};
  std::string data_;
};

TEST_F(ManifestWriter, EveryFileAndPlainMemberIsListedWithItsSizeAndCheckValue) {
  gorlan::Manifest m;
  list(nullptr, m);
  expectEntry(m, "COURSE/Ringwood/collision.bin", bytesOf("a road"));
  expectEntry(m, "SOUND/vynt5.kbo", bytesOf("a sound bank"));
  expectEntry(m, "GAME/empty.txt", {});
  expectEntry(m, "VELOSTRA.xaf", fileBytes(data_ + "/VELOSTRA.xaf"));
  expectEntry(m, "VELOSTRA.xaf:VELOSTRA/JP/M010.velx", bytesOf("a screen's pack"));
  expectEntry(m, "VELOSTRA.xaf:VELOSTRA/init.velq", bytesOf("the init screen"));
  EXPECT_EQ(m.find("VELOSTRA.xaf:VELOSTRA/packed.kbz"), nullptr) << "a packed member is delivered as other bytes";
  EXPECT_EQ(m.find(".hidden.tmp"), nullptr);
  EXPECT_EQ(m.find("COURSE/.scratch/x.bin"), nullptr);
  EXPECT_EQ(m.find("SOUND/link.kbo"), nullptr) << "links point at files that are not the tree's";
  EXPECT_EQ(m.find("MANIFEST.txt"), nullptr) << "the list does not list itself";
  EXPECT_EQ(m.count(), 6u);
}

TEST_F(ManifestWriter, ASecondRunKeepsTheEntriesOfFilesNoWriterTouched) {
  gorlan::Manifest first;
  list(nullptr, first);
  // Between the runs: the road garbled on the disc, the archive cut.
  write("COURSE/Ringwood/collision.bin", bytesOf("a RoaD"));
  const Bytes archive = fileBytes(data_ + "/VELOSTRA.xaf");
  write("VELOSTRA.xaf", Bytes(archive.begin(), archive.begin() + static_cast<long>(archive.size() / 2)));
  // The run: its start, then the writers write the sound bank again and a new file.
  const timespec start = now();
  write("SOUND/vynt5.kbo", bytesOf("a new sound bank"));
  write("GAME/new.ini", bytesOf("[new]"));
  gorlan::Manifest second;
  list(&start, second);
  expectEntry(second, "COURSE/Ringwood/collision.bin", bytesOf("a road"));
  expectEntry(second, "VELOSTRA.xaf", archive);
  expectEntry(second, "VELOSTRA.xaf:VELOSTRA/JP/M010.velx", bytesOf("a screen's pack"));
  expectEntry(second, "SOUND/vynt5.kbo", bytesOf("a new sound bank"));
  expectEntry(second, "GAME/new.ini", bytesOf("[new]"));

  // So the program still refuses the garbled road, and takes the new sound bank.
  gorlan::Manifest::install(std::make_unique<gorlan::Manifest>(second), data_.c_str());
  std::string why;
  EXPECT_FALSE(gorlan::Manifest::checkFile((data_ + "/COURSE/Ringwood/collision.bin").c_str(), &why));
  EXPECT_NE(why.find("check value"), std::string::npos) << why;
  EXPECT_FALSE(gorlan::Manifest::checkFile((data_ + "/VELOSTRA.xaf").c_str(), &why));
  EXPECT_TRUE(gorlan::Manifest::checkFile((data_ + "/SOUND/vynt5.kbo").c_str(), &why)) << why;
  gorlan::Manifest::install(nullptr, nullptr);

  // A file gone from the tree leaves the list; without the run's start every file is measured.
  fs::remove(data_ + "/GAME/new.ini");
  gorlan::Manifest third;
  list(nullptr, third);
  EXPECT_EQ(third.find("GAME/new.ini"), nullptr);
  expectEntry(third, "COURSE/Ringwood/collision.bin", bytesOf("a RoaD"));
  EXPECT_EQ(third.find("VELOSTRA.xaf:VELOSTRA/JP/M010.velx"), nullptr) << "the cut archive does not open";
}

// The archive packed again in a run from its folder, whose screen was damaged on the disc since
// its writer wrote it: the member is listed as the screen was written, so that the program
// refuses it from the archive as from the folder. A screen a writer wrote again in the run is
// listed anew in both.
TEST_F(ManifestWriter, AnArchivePackedAgainFromAFileDamagedSinceListsItsMemberAsTheFileWasWritten) {
  const Bytes screen = bytesOf("a screen's pack");
  write("VELOSTRA/JP/M010.velx", screen);
  gorlan::Manifest first;
  list(nullptr, first);
  expectEntry(first, "VELOSTRA/JP/M010.velx", screen);

  // Between the runs the folder's screen is garbled; the run packs the archive again from it.
  const Bytes garbled = bytesOf("a sCreen's pack");
  write("VELOSTRA/JP/M010.velx", garbled);
  const timespec start = now();
  pack(garbled);
  ::testing::internal::CaptureStderr();
  gorlan::Manifest second;
  list(&start, second);
  const std::string err = ::testing::internal::GetCapturedStderr();
  expectEntry(second, "VELOSTRA/JP/M010.velx", screen);
  expectEntry(second, "VELOSTRA.xaf:VELOSTRA/JP/M010.velx", screen);
  expectEntry(second, "VELOSTRA.xaf:VELOSTRA/init.velq", bytesOf("the init screen"));
  expectEntry(second, "VELOSTRA.xaf", fileBytes(data_ + "/VELOSTRA.xaf"));
  EXPECT_EQ(err,
            "mkmanifest: VELOSTRA.xaf:VELOSTRA/JP/M010.velx is listed as VELOSTRA/JP/M010.velx was written: the "
            "archive was packed from that file, which changed on the disc since\n");
  gorlan::Manifest::install(std::make_unique<gorlan::Manifest>(second), data_.c_str());
  std::string why;
  EXPECT_FALSE(gorlan::Manifest::check((data_ + "/VELOSTRA.xaf:VELOSTRA/JP/M010.velx").c_str(), garbled.data(),
                                       garbled.size(), &why));
  EXPECT_NE(why.find("check value"), std::string::npos) << why;
  gorlan::Manifest::install(nullptr, nullptr);

  // The next run's writer writes the screen again, and the archive is packed from it.
  const timespec again = now();
  const Bytes written = bytesOf("a new screen's pack");
  write("VELOSTRA/JP/M010.velx", written);
  pack(written);
  gorlan::Manifest third;
  list(&again, third);
  expectEntry(third, "VELOSTRA/JP/M010.velx", written);
  expectEntry(third, "VELOSTRA.xaf:VELOSTRA/JP/M010.velx", written);
}

// A writer that wrote a file in the clock tick the run began left it the start's very time:
// it is listed anew, never kept at the entry of the bytes it replaced.
TEST_F(ManifestWriter, AFileWrittenInTheTickTheRunBeganIsListedAnew) {
  gorlan::Manifest first;
  list(nullptr, first);
  write("SOUND/vynt5.kbo", bytesOf("the bank written again"));
  struct stat info {};
  ASSERT_EQ(::stat((data_ + "/SOUND/vynt5.kbo").c_str(), &info), 0);
  const timespec start = info.st_ctim;
  gorlan::Manifest second;
  list(&start, second);
  expectEntry(second, "SOUND/vynt5.kbo", bytesOf("the bank written again"));
  expectEntry(second, "COURSE/Ringwood/collision.bin", bytesOf("a road"));
}

TEST_F(ManifestWriter, AFileTheListCannotNameIsLeftOutAndSaidSo) {
  write("GAME/odd:name.txt", bytesOf("x"));
  write("GAME/line\nbreak.txt", bytesOf("y"));
  ::testing::internal::CaptureStderr();
  gorlan::Manifest m;
  list(nullptr, m);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("mkmanifest: GAME/odd:name.txt is not listed: the list cannot hold its name"), std::string::npos) << err;
  EXPECT_NE(err.find("break.txt is not listed"), std::string::npos) << err;
  EXPECT_EQ(m.count(), 6u);
}

}  // namespace
