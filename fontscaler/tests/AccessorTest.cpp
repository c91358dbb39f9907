// Byte accessors, the platform file wrapper, block moves, strings and code pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "fontscaler/PI.h"
#include "fontscaler/PIFile.h"
#include "fontscaler/ffFileAccessor.h"
#include "fontscaler/ffMemAccessor.h"
#include "fontscaler/fgCodePage.h"
#include "fontscaler/tests/TestSupport.h"
#include "platform/tests/TempDir.h"

namespace {

// Each byte holds its own offset modulo 256, so a value read back tells which position it came
// from.
std::vector<uint8_t> counting(size_t n) {
  std::vector<uint8_t> v(n);
  std::iota(v.begin(), v.end(), 0);
  return v;
}

class MemoryAccessorTest : public ::testing::Test {
protected:
  // The accessor works on data_ in place, so data_ must not be resized once this has run.
  void make(size_t n) {
    data_ = counting(n);
    ffMemAc_ct(&ac_, data_.data(), static_cast<int32_t>(data_.size()));
  }
  std::vector<uint8_t> data_;
  tagCfMemoryAccessor ac_{};
};

TEST_F(MemoryAccessorTest, ReadNearTheEndDeliversWhatIsLeftAndReportsShort) {
  make(10);
  ASSERT_EQ(ffAcOpen(&ac_, 0), 0);
  ASSERT_EQ(ffAcSeek(&ac_, 7), 0);
  uint8_t buf[8] = {};
  int32_t n = 8;
  // A short read still delivers: n goes in as the wanted count and comes back as the delivered
  // one, here 10 - 7 = 3.
  EXPECT_EQ(ffAcRead(&ac_, &n, buf), -39);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(buf[0], 7);
  EXPECT_EQ(buf[2], 9);
  EXPECT_EQ(ffAcClose(&ac_), 0);
}

TEST_F(MemoryAccessorTest, WindowLimitsSeeksReadsAndPositions) {
  make(100);
  // The window covers block bytes 4 to 9. From here on positions and the length count from the
  // window's start, so 6 is its end and 7 is refused.
  ffAcSetLogRange(&ac_, 4, 6);
  EXPECT_EQ(ffAcSeek(&ac_, 6), 0);  // exactly at the window's end
  int32_t pos = -5;
  EXPECT_EQ(ffAcPosition(&ac_, &pos), 0);
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(ffAcSeek(&ac_, 7), -39);
  int32_t len = 0;
  EXPECT_EQ(ffAcGetLength(&ac_, &len), 0);
  EXPECT_EQ(len, 6);
  // Reads see the window's bytes and stop at its end.
  ASSERT_EQ(ffAcSeek(&ac_, 2), 0);
  // Window position 2 is block byte 4 + 2 = 6. Four bytes are left, and the last one is byte 9,
  // although the block goes on to 99.
  uint8_t buf[10] = {};
  int32_t n = 10;
  EXPECT_EQ(ffAcRead(&ac_, &n, buf), -39);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(buf[0], 6);
  EXPECT_EQ(buf[3], 9);
}

TEST_F(MemoryAccessorTest, OutOfBoundsWindowIsIgnoredAndMinusOneClears) {
  make(100);
  ffAcSetLogRange(&ac_, 10, 20);
  // 90 + 20 passes the block's 100 bytes, so the window from 10 to 30 stays in force.
  ffAcSetLogRange(&ac_, 90, 20);
  EXPECT_EQ(ac_.rangeStart, 10);
  EXPECT_EQ(ac_.rangeEnd, 30);
  ffAcSetLogRange(&ac_, 5, -1);  // negative sizes make no window either
  EXPECT_EQ(ac_.rangeStart, 10);
  // A start of -1 removes the window, and the length is the whole block's again.
  ffAcSetLogRange(&ac_, -1, 0);
  EXPECT_EQ(ac_.rangeStart, -1);
  EXPECT_EQ(ac_.rangeEnd, -1);
  int32_t len = 0;
  ffAcGetLength(&ac_, &len);
  EXPECT_EQ(len, 100);
}

TEST_F(MemoryAccessorTest, NegativeSeeksAreRefused) {
  make(16);
  EXPECT_EQ(ffAcSeek(&ac_, -1), -39);
  ffAcSetLogRange(&ac_, 8, 4);
  EXPECT_EQ(ffAcSeek(&ac_, -4), -39);  // would reach the block's start, outside the window
}

TEST_F(MemoryAccessorTest, ReadAfterTheWindowShrankBelowThePositionDeliversNothing) {
  make(50);
  ASSERT_EQ(ffAcSeek(&ac_, 40), 0);
  // The window is set after the seek, so the position stays at byte 40 while the window ends at
  // 20. The read must then report zero bytes rather than a negative count, and asking for the
  // position fails.
  ffAcSetLogRange(&ac_, 0, 20);
  uint8_t buf[4];
  int32_t n = 4;
  EXPECT_EQ(ffAcRead(&ac_, &n, buf), -39);
  EXPECT_EQ(n, 0);
  int32_t pos = 0;
  EXPECT_EQ(ffAcPosition(&ac_, &pos), -1);
}

// Opens are counted, and each close takes one off until the count is 0, where it stays.
TEST_F(MemoryAccessorTest, OpenCountDefersThePhysicalClose) {
  make(4);
  EXPECT_EQ(ffAcOpen(&ac_, 0), 0);
  EXPECT_EQ(ffAcOpen(&ac_, 0), 0);
  EXPECT_EQ(ac_.openCount, 2);
  EXPECT_EQ(ffAcClose(&ac_), 0);
  EXPECT_EQ(ac_.openCount, 1);
  EXPECT_EQ(ffAcClose(&ac_), 0);
  EXPECT_EQ(ac_.openCount, 0);
  EXPECT_EQ(ffAcClose(&ac_), 0);  // a close too many is harmless
  EXPECT_EQ(ac_.openCount, 0);
}

TEST_F(MemoryAccessorTest, WritesNeedAWriteOpenAndStayInsideTheBlock) {
  make(8);
  ASSERT_EQ(ffAcOpen(&ac_, 0), 0);
  const uint8_t src[4] = {0xAA, 0xBB, 0xCC, 0xDD};
  int32_t n = 4;
  // The accessor was opened with 0, for reading. The refused write must leave the block untouched,
  // which the next check shows.
  EXPECT_EQ(ffAcWrite(&ac_, &n, src), -54);
  EXPECT_EQ(data_[0], 0);
  ffAcClose(&ac_);
  ASSERT_EQ(ffAcOpen(&ac_, 1), 0);
  ASSERT_EQ(ffAcSeek(&ac_, 6), 0);
  n = 4;
  // From position 6 of 8 only two of the four bytes fit. They are stored, and n reports them,
  // along with the error.
  EXPECT_EQ(ffAcWrite(&ac_, &n, src), -39);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(data_[6], 0xAA);
  EXPECT_EQ(data_[7], 0xBB);
  // A write marks the stored length as stale. It is still 8 after the close, because a write
  // cannot make the block longer.
  EXPECT_EQ(ac_.lengthStale, 1);
  EXPECT_EQ(ffAcClose(&ac_), 0);
  EXPECT_EQ(ac_.length, 8);
}

TEST_F(MemoryAccessorTest, FixedSizeReadsKeepTheStoredByteOrder) {
  make(8);
  uint32_t l = 0;
  uint16_t w = 0;
  uint8_t b = 0;
  EXPECT_EQ(ffMemAcReadLong(&ac_, &l), 0);
  uint8_t expect[4] = {0, 1, 2, 3};
  // The value is compared as bytes in memory, not as a number, so the check holds on hosts of
  // either byte order.
  EXPECT_EQ(std::memcmp(&l, expect, 4), 0);
  EXPECT_EQ(ffMemAcReadWord(&ac_, &w), 0);
  EXPECT_EQ(ffMemAcReadByte(&ac_, &b), 0);
  EXPECT_EQ(b, 6);
  // The reads so far took 4 + 2 + 1 = 7 of the 8 bytes, so a word no longer fits.
  EXPECT_EQ(ffMemAcReadWord(&ac_, &w), -39);
}

TEST_F(MemoryAccessorTest, DuplicateReadsTheSameBytesThroughTheSameWindow) {
  make(64);
  ffAcSetLogRange(&ac_, 16, 32);
  ASSERT_EQ(ffAcSeek(&ac_, 5), 0);
  tagCfAccessor* dup = ac_.funcs->duplicate(&ac_);
  ASSERT_NE(dup, nullptr);
  int32_t pos = -1;
  EXPECT_EQ(ffAcPosition(dup, &pos), 0);
  EXPECT_EQ(pos, 0);  // a fresh position
  EXPECT_EQ(dup->openCount, 0);
  ASSERT_EQ(ffAcSeek(dup, 3), 0);
  uint8_t b = 0;
  EXPECT_EQ(ffMemAcReadByte(dup, &b), 0);
  // The duplicate has the window from 16 too, so its position 3 is block byte 19.
  EXPECT_EQ(b, 19);
  // The duplicate lies in its own memory block: destroy ends the accessor, then PIFree releases
  // the block. The order matters, as destroy is called through the object.
  dup->funcs->destroy(dup);
  PIFree(dup);
}

TEST(BaseAccessorTest, PhysicalOperationsRefuse) {
  tagCfAccessor ac;
  ffAc_ct(&ac);
  EXPECT_EQ(ffAcOpen(&ac, 0), -1);
  // A failed open must not be counted, or a later close would not balance.
  EXPECT_EQ(ac.openCount, 0);
  EXPECT_EQ(ac.funcs->duplicate(&ac), nullptr);
  // The buffer starts with text, so the check proves that getName writes the empty string itself.
  char name[4] = "xyz";
  ac.funcs->getName(&ac, name, sizeof name);
  EXPECT_STREQ(name, "");
  uint8_t b;
  int32_t n = 1;
  EXPECT_EQ(ffAcRead(&ac, &n, &b), -1);
}

// A file in a private temporary folder, removed with it at the end.
class TempFile {
public:
  explicit TempFile(const std::vector<uint8_t>& content) : path_(dir_.write("file.bin", content)) {}
  const char* path() const { return path_.c_str(); }
  std::vector<uint8_t> read() const {
    std::vector<uint8_t> out;
    FILE* f = std::fopen(path_.c_str(), "rb");
    if (f == nullptr) return out;
    // An int, because EOF must stay distinct from a byte of 0xFF.
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    return out;
  }

private:
  // This member must stay ahead of path_: members are initialised in order of declaration, and
  // path_ is made by writing into the folder.
  const vantortest::TempDir dir_{"fontscaler_test_"};
  const std::string path_;
};

// One way of running the file tests. The name becomes the suffix of the test's name.
struct FileCase {
  const char* name;
  uint16_t flags;
  bool starveBuffer;  // no buffer can be had even at 512 bytes
};

class FileAccessorTest : public ::testing::TestWithParam<FileCase> {};

// Many small and a few large reads at scattered positions give the file's bytes, buffered or
// not.
TEST_P(FileAccessorTest, ReadsGiveTheFileBytes) {
  const std::vector<uint8_t> content = [] {
    std::vector<uint8_t> v(300000);
    // The second term breaks the 256-byte period of i * 7, so data from a wrong block shows up:
    // byte 0 is 0, but byte 256 is 1792 + 1, which is 1 modulo 256.
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return v;
  }();
  TempFile file(content);
  tagCfFileAccessor ac{};
  ASSERT_EQ(ffFileAc_ct(&ac, file.path(), GetParam().flags), 0);
  EXPECT_EQ(ac.length, 300000);
  // Declared outside the condition so that memory stays short until the test ends. It is set up
  // before the open, which is where the buffer is obtained.
  std::unique_ptr<fonttest::FailingMemory> starve;
  if (GetParam().starveBuffer) {
    starve = std::make_unique<fonttest::FailingMemory>([](uint32_t size, int) { return size >= 512; });
  }
  ASSERT_EQ(ffAcOpen(&ac, 0), 0);
  if (GetParam().starveBuffer) {
    // The open succeeds without a buffer, and the same reads must then give the same bytes.
    EXPECT_EQ(ac.capacity, 0);
  }
  // The order mixes neighbouring reads, jumps forward, one read of 150000 bytes and a jump back.
  // The read at 299990 ends exactly at the file's end and so is not short.
  const int32_t positions[] = {0, 4, 8, 100000, 100004, 299990, 12, 200000};
  const int32_t sizes[] = {4, 4, 4, 4, 150000, 10, 2, 1};
  for (size_t k = 0; k < std::size(positions); ++k) {
    ASSERT_EQ(ffAcSeek(&ac, positions[k]), 0);
    std::vector<uint8_t> buf(sizes[k]);
    int32_t n = sizes[k];
    ASSERT_EQ(ffAcRead(&ac, &n, buf.data()), 0) << k;
    ASSERT_EQ(n, sizes[k]);
    EXPECT_EQ(0, std::memcmp(buf.data(), content.data() + positions[k], buf.size())) << k;
    int32_t pos = 0;
    ASSERT_EQ(ffAcPosition(&ac, &pos), 0);
    EXPECT_EQ(pos, positions[k] + sizes[k]);
  }
  ASSERT_EQ(ffAcSeek(&ac, 299998), 0);
  uint8_t tail[4];
  int32_t n = 4;
  EXPECT_EQ(ffAcRead(&ac, &n, tail), -39);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ffAcClose(&ac), 0);
  // The accessor itself is a local variable, so it is destroyed but not passed to PIFree.
  ac.funcs->destroy(&ac);
}

TEST_P(FileAccessorTest, WritesReachTheFileAndCanBeReadBack) {
  // The file is created empty first, because the constructor refuses a missing one.
  TempFile file({});
  tagCfFileAccessor ac{};
  ASSERT_EQ(ffFileAc_ct(&ac, file.path(), GetParam().flags), 0);
  std::unique_ptr<fonttest::FailingMemory> starve;
  if (GetParam().starveBuffer) {
    starve = std::make_unique<fonttest::FailingMemory>([](uint32_t size, int) { return size >= 512; });
  }
  ASSERT_EQ(ffAcOpen(&ac, 1), 0);
  std::vector<uint8_t> expect;
  for (int i = 0; i < 2000; ++i) {
    // Three-byte records do not line up with a buffer whose size is a power of two, so some would
    // straddle its end. Record 300 is 0x2C, 0x01, 0x5A.
    const uint8_t rec[3] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0x5A};
    int32_t n = 3;
    ASSERT_EQ(ffAcWrite(&ac, &n, rec), 0);
    ASSERT_EQ(n, 3);
    expect.insert(expect.end(), rec, rec + 3);
  }
  // Overwrite bytes in the middle, then read some back before closing.
  ASSERT_EQ(ffAcSeek(&ac, 30), 0);
  const uint8_t patch[2] = {0xEE, 0xEF};
  int32_t n = 2;
  ASSERT_EQ(ffAcWrite(&ac, &n, patch), 0);
  expect[30] = 0xEE;
  expect[31] = 0xEF;
  int32_t len = 0;
  ffAcGetLength(&ac, &len);
  // 2000 records of 3 bytes make 6000. The overwrite adds nothing, and the length is right before
  // the close.
  EXPECT_EQ(len, 6000);
  // The read starts one byte before the patch and ends one byte after it, so it gives 0x5A, 0xEE,
  // 0xEF, 0x5A.
  ASSERT_EQ(ffAcSeek(&ac, 29), 0);
  uint8_t back[4];
  n = 4;
  ASSERT_EQ(ffAcRead(&ac, &n, back), 0);
  EXPECT_EQ(0, std::memcmp(back, expect.data() + 29, 4));
  EXPECT_EQ(ffAcClose(&ac), 0);
  // The file is compared only after the close, since until then written bytes may still be in the
  // buffer.
  EXPECT_EQ(file.read(), expect);
  ac.funcs->destroy(&ac);
}

INSTANTIATE_TEST_SUITE_P(Buffering, FileAccessorTest,
                         ::testing::Values(FileCase{"unbuffered", 0, false}, FileCase{"buffered", 3, false},
                                           FileCase{"starved", 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileAccessorSetupTest, MissingFileIsRefusedAndDuplicateKeepsTheFile) {
  tagCfFileAccessor ac{};
  EXPECT_EQ(ffFileAc_ct(&ac, "/nonexistent/dir/font.fit", 3), -1);
  TempFile file({1, 2, 3});
  ASSERT_EQ(ffFileAc_ct(&ac, file.path(), 0), 0);
  char name[16];
  ac.funcs->getName(&ac, name, sizeof name);
  EXPECT_STREQ(name, "");  // the path holds no ':'
  tagCfAccessor* dup = ac.funcs->duplicate(&ac);
  ASSERT_NE(dup, nullptr);
  EXPECT_EQ(dup->length, 3);
  dup->funcs->destroy(dup);
  PIFree(dup);
}

TEST(PIFileTest, ModesAndPathHelpers) {
  tagSfPIFile f;
  fPIFile_ct(&f, "/tmp/whatever");
  // Open arguments that are not accepted give -35, while a file that cannot be opened gives -1.
  EXPECT_EQ(fPIFileOpen(&f, 4, 0), -35);
  EXPECT_EQ(fPIFileOpen(&f, 1, 1), -35);
  fPIFile_ct(&f, "/nonexistent/x");
  EXPECT_EQ(fPIFileOpen(&f, 1, 0), -1);

  char out[32];
  // The title runs from the last colon, which it includes. A path without one has an empty title.
  fPIFileSpecGetTitle("vol:dir:file.fit", out, sizeof out);
  EXPECT_STREQ(out, ":file.fit");
  fPIFileSpecGetTitle("plain/path.fit", out, sizeof out);
  EXPECT_STREQ(out, "");
  // The extension starts at the last dot, not at the one in the folder's name.
  EXPECT_EQ(fPIFileGetExtension("a.b/c.fit", out, sizeof out), 1);
  EXPECT_STREQ(out, ".fit");
  fPIFileGetExtension("noext", out, sizeof out);
  EXPECT_STREQ(out, "");
  // A path longer than the field is cut with its terminator.
  const std::string longPath(2000, 'p');
  fPIFile_ct(&f, longPath.c_str());
  EXPECT_EQ(std::strlen(f.path), 1023u);
  // Starts at 7 to show that a failed query sets the size to 0.
  int32_t size = 7;
  EXPECT_FALSE(fPIFileSpecGetLogFileSize("/nonexistent/x", &size));
  EXPECT_EQ(size, 0);
}

TEST(BlockTest, MoveIsOverlapSafeForEveryAlignment) {
  // The offsets give overlaps in both directions as well as src equal to dst. The furthest byte
  // touched is 7 + 1500 = 1507, inside the 1600. Comparing whole buffers with memmove's result
  // also catches writes outside the target.
  for (int src = 0; src < 4; ++src) {
    for (int dst = 0; dst < 8; ++dst) {
      for (uint32_t count : {0u, 1u, 3u, 10u, 77u, 1500u}) {
        std::vector<uint8_t> buf = counting(1600);
        std::vector<uint8_t> expect = buf;
        std::memmove(expect.data() + dst, expect.data() + src, count);
        PIBlockMove(buf.data() + src, buf.data() + dst, count);
        ASSERT_EQ(buf, expect) << src << " " << dst << " " << count;
      }
    }
  }
}

TEST(BlockTest, SetFillsWithTheLowByte) {
  std::vector<uint8_t> buf(40, 1);
  // Only 0xAB of 0x1AB is used. Thirty bytes from 3 end at 32, and the neighbours 2 and 33 keep
  // their 1.
  PIBlockSet(buf.data() + 3, 0x1AB, 30);
  EXPECT_EQ(buf[2], 1);
  EXPECT_EQ(buf[3], 0xAB);
  EXPECT_EQ(buf[32], 0xAB);
  EXPECT_EQ(buf[33], 1);
}

TEST(StringTest, EightAndSixteenBitHelpers) {
  EXPECT_EQ(PICompareStringA("a", "b"), -1);
  EXPECT_EQ(PICompareStringA("same", "same"), 0);
  EXPECT_LT(PICompareStringA("\xC0", "a"), 0);  // above 127 compares as negative
  char s[16] = "ab";
  PIConnectStringA(s, "cd");
  EXPECT_STREQ(s, "abcd");
  EXPECT_EQ(PIStringLengthA(s), 4u);
  const uint16_t a[] = {0x3042, 0};
  const uint16_t b[] = {0x41, 0};
  EXPECT_GT(PICompareStringW(a, b), 0);  // units compare unsigned
  uint16_t w[8];
  PICopyStringW(w, b);
  PIConnectStringW(w, a);
  EXPECT_EQ(PIStringLengthW(w), 2u);
  EXPECT_EQ(w[1], 0x3042);
}

TEST(CodePageTest, SjisToUcs2HonoursTheCapacity) {
  uint16_t out[8];
  // Five bytes become four units, as 0x81 0x40 is one two-byte character.
  EXPECT_EQ(ConvertStrSJIStoUCS2(out, "Ab\xB1\x81\x40", 8), 4);
  EXPECT_EQ(out[0], 'A');
  EXPECT_EQ(out[2], 0xFF71);  // half-width katakana a
  EXPECT_EQ(out[3], 0x3000);
  EXPECT_EQ(out[4], 0);
  // The terminator needs room too: four letters take five units and are refused, three fit
  // exactly.
  EXPECT_EQ(ConvertStrSJIStoUCS2(out, "abcd", 4), -1);
  EXPECT_EQ(ConvertStrSJIStoUCS2(out, "abc", 4), 3);
  int32_t count = 0;
  // The count leaves out the terminator, yet the capacity must hold it: 2 + 1 fits in 3.
  EXPECT_EQ(PISJISToUnicode("xy", 0, 0, out, 3, &count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(PISJISToUnicode("xyz", 0, 0, out, 3, &count), -1);
}

TEST(CodePageTest, Ucs2ToSjisStopsBeforeTheCapacityAndCountsWithoutDestination) {
  const uint16_t text[] = {'a', 0x3000, 0x4E00, 'z', 0};
  char out[8];
  // 'a' (1) + ideographic space (2) + no code (a 0 byte) + 'z' = 5 bytes.
  EXPECT_EQ(ConvertStrUCS2toSJIS(out, text, 8), 5);
  EXPECT_EQ(out[1], '\x81');
  // The result may hold a 0 byte in its middle, so its length is the returned count; strlen would
  // stop at 3.
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(out[4], 'z');
  EXPECT_EQ(out[5], 0);
  // Five bytes and the terminator need six. Without a destination the capacity is not looked at.
  EXPECT_EQ(ConvertStrUCS2toSJIS(out, text, 5), -1);
  EXPECT_EQ(ConvertStrUCS2toSJIS(nullptr, text, 0), 5);
}

TEST(CodePageTest, BridgeCanBeReplaced) {
  // Static, so that the lambda can count without a capture; only lambdas without captures convert
  // to the bridge's function pointers.
  static int calls = 0;
  const tagSfCodePageBridge other = {[](uint16_t* dst, const char*, int32_t) {
                                       ++calls;
                                       dst[0] = 0;
                                       return 0;
                                     },
                                     [](char*, const uint16_t*, int32_t) { return -1; }};
  const tagSfCodePageBridge* previous = PISetCodePageBridge(&other);
  uint16_t out[2];
  EXPECT_EQ(ConvertStrSJIStoUCS2(out, "abc", 2), 0);
  EXPECT_EQ(calls, 1);
  // The bridge is shared by the whole process and other is a local, so the previous one must be
  // put back before the test returns.
  PISetCodePageBridge(previous);
  EXPECT_EQ(ConvertStrSJIStoUCS2(out, "a", 2), 1);
}

}  // namespace
