// The data tree's list: its text taken or refused line by line, and the process's list
// answering the readers for the paths they name (loose files, archive members, files outside
// the tree) with the bytes they hold.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/Manifest.h"
#include "files/tests/TempDir.h"
#include "kormelin/Crc.h"

namespace gorlan {
namespace {

// Serves both for the end line, taken over the list's text, and for an entry's value, taken over a
// file's content.
uint32_t crcOf(const std::string& s) {
  return kormelin::calc_crc(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
}

// A list of the lines, its end line counting `count` entries (the number of lines by default)
// with the check value of what comes before it.
std::string listOf(const std::vector<std::string>& lines, int count = -1) {
  std::string text = std::string(Manifest::kHeaderLine) + "\n";
  for (const std::string& l : lines) text += l + "\n";
  char crc[16];
  // The zero padding matters: a check value has to be eight hex digits, and a shorter one is
  // refused.
  std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(crcOf(text)));
  // With the default -1 two lines give "END 2 ...". An explicit count changes this number alone,
  // so a miscounted list still carries a matching check value.
  text += "END " + std::to_string(count < 0 ? lines.size() : static_cast<size_t>(count)) + " " + crc + "\n";
  return text;
}

bool parse(Manifest& m, const std::string& text, std::string* why) {
  return m.parse(reinterpret_cast<const unsigned char*>(text.data()), text.size(), why);
}

TEST(Manifest, AWholeListIsTakenEntryByEntry) {
  Manifest m;
  std::string why;
  // The entries sit at the edges of the format: hex digits in either case, the largest 32-bit size
  // 4294967295, a size of zero, and an archive member behind a colon.
  ASSERT_TRUE(parse(m, listOf({"0000abcd 12 COURSE/Ringwood/collision.bin", "FFFFFFFF 4294967295 a b/c d.txt",
                               "00000001 0 VELOSTRA.xaf:VELOSTRA/JP/M010.velx"}),
                    &why))
      << why;
  EXPECT_EQ(m.count(), 3u);
  const Manifest::Entry* e = m.find("COURSE/Ringwood/collision.bin");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->size, 12u);
  EXPECT_EQ(e->crc, 0xabcdu);
  ASSERT_NE(m.find("a b/c d.txt"), nullptr) << "a path may hold spaces";
  EXPECT_EQ(m.find("a b/c d.txt")->size, 4294967295u);
  ASSERT_NE(m.find("VELOSTRA.xaf:VELOSTRA/JP/M010.velx"), nullptr);
  // A folder that leads to a listed file is not an entry itself; find wants the whole path.
  EXPECT_EQ(m.find("COURSE/Ringwood"), nullptr);
  // Parsing into a used object replaces its entries: the count drops from three to zero.
  ASSERT_TRUE(parse(m, listOf({}), &why)) << "an empty tree's list: " << why;
  EXPECT_EQ(m.count(), 0u);
}

struct Refused {
  const char* what;
  std::string text;
  const char* why;  // a part of the reason
};

TEST(Manifest, AListThatIsNotWholeIsRefusedSayingWhere) {
  const std::string good = listOf({"0000abcd 12 A/b.bin", "00000000 3 c.txt"});
  std::string flipped = good;
  // Turns the size 12 into 72. The entry stays well formed, so nothing but the check value in the
  // end line can tell that it was changed.
  flipped[flipped.find("12 A")] = '7';
  const Refused cases[] = {
      {"empty", "", "it is empty"},
      {"another first line", "VANTOR DATA TREE LIST 2\n" + good.substr(good.find('\n') + 1), "does not begin"},
      {"cut in a line", good.substr(0, good.size() - 5), "line 4: the list is cut short"},
      {"cut after a line", good.substr(0, good.find("END")), "no end line"},
      {"a changed entry", flipped, "line 4: the list's check value does not match"},
      {"a miscount", listOf({"0000abcd 12 A/b.bin"}, 2), "counts 2 entries, the list holds 1"},
      {"a line after the end", good + "00000000 3 d.txt\n", "line 5: something follows the end line"},
      {"a short check value", listOf({"abcd 12 A/b.bin"}), "line 2: the entry is not"},
      {"a check value not hex", listOf({"0000abcg 12 A/b.bin"}), "line 2: the entry's check value"},
      {"a size of 2^32", listOf({"0000abcd 4294967296 A/b.bin"}), "line 2: the entry's size"},
      {"a negative size", listOf({"0000abcd -1 A/b.bin"}), "line 2: the entry's size"},
      {"no path", listOf({"0000abcd 12 "}), "not a relative path"},
      {"an absolute path", listOf({"0000abcd 12 /etc/passwd"}), "not a relative path"},
      {"a way up", listOf({"0000abcd 12 A/../../b"}), "not a relative path"},
      {"an empty part", listOf({"0000abcd 12 A//b"}), "not a relative path"},
      {"a control character", listOf({"0000abcd 12 A/\tb"}), "control character"},
      {"two archive marks", listOf({"0000abcd 12 a.xaf:b:c"}), "more than one"},
      {"an archive member going up", listOf({"0000abcd 12 a.xaf:../b"}), "archive or its member"},
      {"a path twice", listOf({"0000abcd 12 A/b.bin", "00000000 1 A/b.bin"}), "line 3: the path A/b.bin is listed twice"},
      {"a line too long", listOf({"0000abcd 12 " + std::string(2000, 'a')}), "line 2: the line is longer"},
      {"an end line of no count", good.substr(0, good.find("END")) + "END x 00000000\n", "the end line is not"},
  };
  for (const Refused& c : cases) {
    Manifest m;
    // Fills the object first, so that the count of zero below shows the old entries being dropped
    // and not merely an object that was empty all along. It also shows that the reason may be left
    // out.
    ASSERT_TRUE(parse(m, good, nullptr));
    std::string why;
    EXPECT_FALSE(parse(m, c.text, &why)) << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    EXPECT_EQ(m.count(), 0u) << c.what << ": a refused list holds nothing";
  }
}

// A data folder with a list of two files and an archive member, made the process's list.
class ProcessList : public ::testing::Test {
protected:
  // PACK.xaf is listed but not written, since members are checked from bytes in memory. other.kbo
  // is written but not listed, for the tests of files the list does not name.
  void SetUp() override {
    ASSERT_TRUE(dir_.made()) << dir_.why();
    const std::string list = listOf({line(kRoad, "COURSE/road.bin"), line(kMember, "PACK.xaf:PACK/screen.velx"),
                                     line(kSound, "SOUND/bank.kbo")});
    ASSERT_FALSE(dir_.write("data/MANIFEST.txt", {list.begin(), list.end()}).empty());
    ASSERT_FALSE(dir_.write("data/COURSE/road.bin", {kRoad.begin(), kRoad.end()}).empty());
    ASSERT_FALSE(dir_.write("data/SOUND/bank.kbo", {kSound.begin(), kSound.end()}).empty());
    ASSERT_FALSE(dir_.write("data/SOUND/other.kbo", {kSound.begin(), kSound.end()}).empty());
    previous_ = std::filesystem::current_path();
    // The list is loaded by the relative name "./data", so the working directory must change
    // before the load, and the old one must be saved before that.
    std::filesystem::current_path(dir_.path());
    ::testing::internal::CaptureStderr();
    const bool loaded = Manifest::load("./data");
    // The capture has to end before the assertion, so that a failed load can print the warning as
    // its message.
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(loaded) << err;
    EXPECT_EQ(err, "") << "a list taken is taken without a word";
  }
  void TearDown() override {
    // The list belongs to the whole process; without this, tests that run later would be checked
    // against it.
    Manifest::install(nullptr, nullptr);
    // Done while dir_ still exists: members are destroyed after TearDown, so the process has left
    // the temporary folder by then.
    std::filesystem::current_path(previous_);
  }
  // Makes one entry from real content: the 15 bytes of kRoad give eight hex digits, " 15 " and the
  // path. The head needs at most 8 + 1 + 20 + 1 characters and a terminator, 31 in all, which fits
  // its 32 bytes.
  static std::string line(const std::string& content, const std::string& path) {
    char head[32];
    std::snprintf(head, sizeof head, "%08x %zu ", static_cast<unsigned>(crcOf(content)), content.size());
    return head + path;
  }
  static bool check(const char* path, const std::string& bytes, std::string* why = nullptr) {
    return Manifest::check(path, bytes.data(), bytes.size(), why);
  }

  inline static const std::string kRoad = "2LCR road bytes";
  inline static const std::string kMember = "a screen's pack";
  inline static const std::string kSound = "a sound bank";
  test::TempDir dir_;
  std::filesystem::path previous_;
};

TEST_F(ProcessList, TheListedBytesPassUnderEveryNameOfTheFile) {
  ASSERT_NE(Manifest::current(), nullptr);
  EXPECT_EQ(Manifest::current()->count(), 3u);
  // Four spellings of one file: with and without the leading "./", with dot parts that cancel out,
  // and through the temporary folder's own path. The lookup must bring them all to the same entry.
  for (const std::string& name : {std::string("./data/COURSE/road.bin"), std::string("data/COURSE/road.bin"),
                                  std::string("./data/./COURSE/../COURSE/road.bin"), dir_.file("data/COURSE/road.bin")}) {
    std::string why;
    EXPECT_TRUE(check(name.c_str(), kRoad, &why)) << name << ": " << why;
  }
  EXPECT_TRUE(check("./data/PACK.xaf:PACK/screen.velx", kMember));
  EXPECT_TRUE(check("./data/PACK.xaf:/PACK/screen.velx", kMember)) << "a member named from the archive's root";
  std::string why;
  // checkFile reads the file itself, where check is handed bytes that a reader already holds.
  EXPECT_TRUE(Manifest::checkFile("./data/SOUND/bank.kbo", &why)) << why;
}

TEST_F(ProcessList, OtherBytesAreRefusedNamingTheirSizeOrCheckValue) {
  std::string why;
  std::string garbled = kRoad;
  // Flips the case of one letter, 'R' to 'r'. The length stays 15, so the check value has to catch
  // it.
  garbled[3] ^= 0x20;
  EXPECT_FALSE(check("./data/COURSE/road.bin", garbled, &why));
  EXPECT_NE(why.find("its check value does not match the data tree's list (CRC-32 "), std::string::npos) << why;
  // The first 7 of 15 bytes: a wrong size is reported as such, with both numbers, and not as a
  // wrong check value.
  EXPECT_FALSE(check("./data/COURSE/road.bin", kRoad.substr(0, 7), &why));
  EXPECT_EQ(why, "its size does not match the data tree's list (7 bytes, the list says 15)");
  EXPECT_FALSE(check("./data/COURSE/road.bin", "", &why)) << "an empty read of a listed file";
  // Both contents are 15 bytes long, so the size cannot tell them apart and the refusal rests on
  // the member's own check value.
  EXPECT_FALSE(check("./data/PACK.xaf:PACK/screen.velx", kRoad, &why)) << "a member is checked as a member";
  EXPECT_FALSE(check(dir_.file("data/COURSE/road.bin").c_str(), garbled, &why));

  // The same on the disc: a byte changed in place, then the file cut.
  ASSERT_FALSE(dir_.write("data/SOUND/bank.kbo", {garbled.begin(), garbled.begin() + static_cast<long>(kSound.size())}).empty());
  // The file now holds 12 garbled road bytes, as many as the list says, so the size passes and the
  // check value fails.
  EXPECT_FALSE(Manifest::checkFile("./data/SOUND/bank.kbo", &why));
  EXPECT_NE(why.find("its check value does not match"), std::string::npos) << why;
  ASSERT_FALSE(dir_.write("data/SOUND/bank.kbo", {kSound.begin(), kSound.begin() + 4}).empty());
  EXPECT_FALSE(Manifest::checkFile("./data/SOUND/bank.kbo", &why));
  EXPECT_EQ(why, "its size does not match the data tree's list (4 bytes, the list says 12)");
}

TEST_F(ProcessList, FilesTheListDoesNotNameAreTakenAsTheyAre) {
  // Passing means "not contradicted by the list": a path without an entry is accepted whatever its
  // bytes, even when they differ from those on the disc.
  EXPECT_TRUE(check("./data/SOUND/other.kbo", "anything"));
  EXPECT_TRUE(Manifest::checkFile("./data/SOUND/other.kbo", nullptr));
  EXPECT_TRUE(check("./data/PACK.xaf:PACK/other.velx", "anything")) << "an unlisted member";
  EXPECT_TRUE(check("./data/COURSE/road.bin:member", "anything")) << "no member of a listed loose file";
  EXPECT_TRUE(check("./COURSE/road.bin", "anything")) << "outside the data folder";
  // Resolves to data2, a neighbour whose name merely starts like the data folder's; comparing
  // leading characters alone would take it for a path inside.
  EXPECT_TRUE(check("./data/../data2/COURSE/road.bin", "anything"));
  EXPECT_TRUE(check("/COURSE/road.bin", "anything"));
  // A null path has no entry to be compared with and passes like an unlisted one.
  EXPECT_TRUE(check(nullptr, "anything"));
  EXPECT_TRUE(Manifest::checkFile("./data/SOUND/missing.kbo", nullptr));
  EXPECT_TRUE(Manifest::checkFile("./data/COURSE", nullptr)) << "a folder is its reader's to refuse";
  // A listed file gone: its reader names it.
  std::filesystem::remove(dir_.file("data/COURSE/road.bin"));
  EXPECT_TRUE(Manifest::checkFile("./data/COURSE/road.bin", nullptr));
}

TEST_F(ProcessList, WithoutAListEveryFileIsTakenAndTheStartSaysSoOnce) {
  // SetUp has already installed a good list, so the failed load below must also withdraw that one;
  // otherwise the old entries would go on refusing files.
  std::filesystem::remove(dir_.file("data/MANIFEST.txt"));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Manifest::load("./data"));
  std::string err = ::testing::internal::GetCapturedStderr();
  // The whole captured text is compared, so a second warning, or any other output, would fail
  // here.
  EXPECT_EQ(err,
            "WARNING: data tree list ./data/MANIFEST.txt cannot be used: it cannot be opened (No such file or directory); "
            "the tree's files are taken without a check\n");
  EXPECT_EQ(Manifest::current(), nullptr);
  // These 7 bytes match neither the size nor the check value in the earlier list, so passing shows
  // that no entry is consulted any more.
  EXPECT_TRUE(check("./data/COURSE/road.bin", "garbled"));
  EXPECT_TRUE(Manifest::checkFile("./data/SOUND/bank.kbo", nullptr));

  // A damaged list is no list either.
  const std::string cut = listOf({line(kRoad, "COURSE/road.bin")});
  // Drops the newline and the last two hex digits. With one entry the end line is the third, which
  // is the line the warning names.
  ASSERT_FALSE(dir_.write("data/MANIFEST.txt", {cut.begin(), cut.end() - 3}).empty());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Manifest::load("./data"));
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("WARNING: data tree list ./data/MANIFEST.txt cannot be used: line 3: the list is cut short"),
            std::string::npos)
      << err;
  EXPECT_TRUE(check("./data/COURSE/road.bin", "garbled"));
  // A folder in the list's place.
  std::filesystem::remove(dir_.file("data/MANIFEST.txt"));
  std::filesystem::create_directory(dir_.file("data/MANIFEST.txt"));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Manifest::load("./data"));
  err = ::testing::internal::GetCapturedStderr();
  // Only the start of the warning is compared: the reason after the colon depends on how the
  // system reports reading a folder.
  EXPECT_NE(err.find("WARNING: data tree list ./data/MANIFEST.txt cannot be used: "), std::string::npos) << err;
}

}  // namespace
}  // namespace gorlan
