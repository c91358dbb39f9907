// Archive volumes: the stored format (both byte orders, both record layouts), path lookup,
// members and their accessors, split archives, the utilities, and archives that must not open.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "files/FileAccessorADX.h"
#include "files/VolumeXAF.h"
#include "files/tests/TempDir.h"
#include "files/tests/XafBuilder.h"
#include "platform/Platform.h"
#include "platform/media/ADXM.h"

namespace gorlan {
namespace {

using test::Bytes;
using test::patternBytes;
using test::TempDir;
using test::XafBuilder;
using Record = VolumeXAF::XAF_RECORD;
// The unit in which accessors take their ranges and read counts; the same value goes to open as a
// literal 2048, and 1024 is refused there.
constexpr uint32_t kSector = 2048;

// The diagnosis lines written while it lives.
class CapturedDiagnosis {
public:
  // The handler that was in place is kept so that the destructor can put it back; without that,
  // later tests would go on writing into this class's text.
  CapturedDiagnosis() { previous_ = zuvo::Platform::setDiagnosisHandler(keep); }
  ~CapturedDiagnosis() { zuvo::Platform::setDiagnosisHandler(previous_); }
  // A copy would restore the previous handler a second time, possibly while another capture is
  // still at work.
  CapturedDiagnosis(const CapturedDiagnosis&) = delete;
  CapturedDiagnosis& operator=(const CapturedDiagnosis&) = delete;
  // What was written since the last take.
  static std::string take() { return std::exchange(text(), std::string()); }

private:
  // The handler is a plain function without a context argument, so the text has to be reachable
  // without an object. It therefore outlives each capture, and whatever take() has not fetched is
  // still there for the next one.
  static std::string& text() {
    static std::string t;
    return t;
  }
  // Lines are joined as they come and the level is dropped; the tests only search the text for a
  // path or compare it with nothing.
  static void keep(zuvo::ErrorLevel, const char* line) { text() += line; }
  zuvo::DiagnosisHandler previous_ = nullptr;
};

// The tree most tests use:
//   a/            b/ (in a)   f.txt (in b, 3000 bytes)
//   top.bin (1 byte)          big.dds (1025 bytes)      dds (10 bytes, no extension)
//   holder/ with an inner file "inner" (first child) and a file "other"
struct Sample {
  // A parent of -1 puts a record at the top level. The other calls pass an index returned earlier,
  // so a directory has to be added before what it holds.
  explicit Sample(XafBuilder::Options o = {}) : b(o) {
    a = b.directory(-1, "a");
    bDir = b.directory(a, "b");
    f = b.file(bDir, "f.txt", patternBytes(3000, 1));
    top = b.file(-1, "top.bin", {0x7F});
    big = b.file(-1, "big.dds", patternBytes(1025, 2));
    noExt = b.file(-1, "dds", patternBytes(10, 3));
    holder = b.directory(-1, "holder");
    other = b.file(holder, "other", patternBytes(5, 4));
    inner = b.innerFile(holder, "inner", patternBytes(77, 5));
  }
  XafBuilder b;
  // Record indices as the builder returned them. Tests use them both to index the opened volume's
  // table and to find a record's bytes in the built image through recordOffset.
  int a, bDir, f, top, big, noExt, holder, other, inner;
};

class VolumeXAFTest : public ::testing::Test {
protected:
  // The count is compared as a difference, so handles held before the test do not matter. TearDown
  // runs after the test body has returned and its local volumes are destroyed, which means their
  // destructors are covered by the check too.
  void SetUp() override { handles_ = media::openHandleCount(); }
  void TearDown() override { EXPECT_EQ(media::openHandleCount(), handles_) << "every kit handle is given back"; }

  // Reads a member through the volume's shared accessor as the request machinery does.
  Bytes readMember(VolumeXAF& v, const char* path) {
    // Each failure below returns an empty buffer, which no expected pattern equals, so the
    // caller's comparison fails without a separate error channel.
    File::ATTR_INFO info{};
    FileAccessorADX* acc = v.getAsyncAccessor(path, &info);
    if (acc == nullptr) return {};
    // Only whole sectors can be read, so the stored size is rounded up: 3000 bytes give (3000 +
    // 2047) / 2048 = 2 sectors.
    const uint32_t n = (info.nStoredSize + kSector - 1) / kSector;
    acc->setRange(static_cast<int32_t>(info.nStartSector), static_cast<int32_t>(n));
    Bytes buf(static_cast<size_t>(n) * kSector);
    if (acc->read(buf.data(), static_cast<int32_t>(n)) != static_cast<int32_t>(n)) return {};
    // Cuts off the padding of the last sector, for example 4096 bytes down to 3000. Nothing is
    // unpacked here, so the helper suits only members stored as they are.
    buf.resize(info.nSize);
    v.closeAsyncAccessor(acc);
    return buf;
  }

  TempDir dir_;
  int32_t handles_ = 0;
};

TEST_F(VolumeXAFTest, OpensAndFindsMembers) {
  Sample s;
  const std::string path = s.b.writeTo(dir_, "x.xaf");
  VolumeXAF v;
  ASSERT_TRUE(v.open(path.c_str(), 2048));
  EXPECT_STREQ(v._szPath, path.c_str());
  // Three directories and six files, the inner file counted as a file; the root has no record of
  // its own in this count.
  EXPECT_EQ(v.headerRecordCount(), 9u);
  EXPECT_EQ(v.headerFileCount(), 6u);

  File::ATTR_INFO info;
  // Filled with a nonzero pattern so that a field which getFileAttribute leaves unwritten cannot
  // pass for the zeros expected below.
  std::memset(&info, 0xCC, sizeof info);
  ASSERT_TRUE(v.getFileAttribute("a/b/f.txt", &info));
  EXPECT_EQ(info.pVolume, &v);
  EXPECT_EQ(info.nEncryptKind, 0u);
  EXPECT_EQ(info.nCompressKind, 0u);
  EXPECT_EQ(info.nStartSector, s.b.startBlockOf(s.f));
  EXPECT_EQ(info.nSize, 3000u);
  EXPECT_EQ(info.nStoredSize, 3000u);
  EXPECT_EQ(info.nRealSize, 3000u);
  EXPECT_EQ(readMember(v, "a/b/f.txt"), patternBytes(3000, 1));
  EXPECT_EQ(readMember(v, "top.bin"), Bytes{0x7F});

  EXPECT_FALSE(v.getFileAttribute("a/b", &info)) << "a directory is no member";
  // A directory whose first child is an inner file stands for it.
  ASSERT_TRUE(v.getFileAttribute("holder", &info));
  EXPECT_EQ(info.nSize, 77u);
  EXPECT_EQ(readMember(v, "holder"), patternBytes(77, 5));
  EXPECT_EQ(readMember(v, "holder/other"), patternBytes(5, 4));

  // The attribute block is optional; a null pointer asks for the accessor alone.
  FileAccessorADX* shared = v.getAsyncAccessor("top.bin", nullptr);
  EXPECT_EQ(shared, v._pAccessor) << "one accessor per host file";
  EXPECT_EQ(v.getAsyncAccessor("a/b/f.txt", nullptr), shared);
  EXPECT_EQ(v.getAsyncAccessor("nothing", nullptr), nullptr);
  EXPECT_EQ(v.getCacheAccessor("top.bin", nullptr), v._pCacheAccessor);
}

TEST_F(VolumeXAFTest, PathLookup) {
  Sample s;
  const std::string path = s.b.writeTo(dir_, "x.xaf");
  VolumeXAF v;
  ASSERT_TRUE(v.open(path.c_str(), 2048));
  // The record table follows the first 256 bytes of the header. Comparing addresses in it shows
  // exactly which record was found, which a name alone would not.
  Record* records = reinterpret_cast<Record*>(v._pHeader + 256);
  // One character more than a name can have: the field holds 128 bytes including the terminator.
  const std::string longName(128, 'q');
  struct Case {
    std::string path;
    Record* expected;
  };
  // A leading separator is optional and both slashes separate, but an empty piece, in the middle
  // or at the end, makes the whole lookup fail. Dots are resolved piece by piece, so
  // "a/b/../../top.bin" climbs from b to a to the root before it looks for the file.
  const Case cases[] = {
      {"/a/b", &records[s.bDir]},
      {"a\\b", &records[s.bDir]},
      {"\\a/b/f.txt", &records[s.f]},
      {"a//b", nullptr},
      {"a/", nullptr},
      {"/.", v._pRoot},
      {"/../a", &records[s.a]},
      {"a/b/../../top.bin", &records[s.top]},
      {"top.bin/x", nullptr},  // a path cannot continue after a file
      {"A", nullptr},          // names compare byte for byte
      {"missing", nullptr},
      {longName, nullptr},
      {"holder", &records[s.inner]},
      {"holder/other", &records[s.other]},
  };
  for (const Case& c : cases) EXPECT_EQ(v.searchRecordByPath(c.path.c_str()), c.expected) << c.path;
  EXPECT_EQ(v.searchRecord(&records[s.a], "."), &records[s.a]);
  EXPECT_EQ(v.searchRecord(&records[s.a], ".."), v._pRoot);
  // The root counts as its own parent, so climbing too far stays at the root instead of failing.
  EXPECT_EQ(v.searchRecord(v._pRoot, ".."), v._pRoot);

  // The switch is static and so applies to every volume in the process; it has to be set back
  // below or later tests would compare names without case. The check between is an EXPECT, which
  // does not leave the test early.
  VolumeXAF::_bIgnoreCase = true;
  EXPECT_EQ(v.searchRecordByPath("A/B/F.TXT"), &records[s.f]);
  VolumeXAF::_bIgnoreCase = false;
}

TEST_F(VolumeXAFTest, BothByteOrdersAndLayoutsGiveTheSameTree) {
  struct Case {
    uint16_t major, minor;
    bool bigEndian;
  };
  // Version 3.7 stands for a major number above 2: it is accepted and expected to behave like the
  // second layout.
  const Case cases[] = {{1, 2, false}, {1, 2, true}, {2, 0, false}, {2, 0, true}, {3, 7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << (c.bigEndian ? " BE" : " LE"));
    XafBuilder::Options o;
    o.major = c.major;
    o.minor = c.minor;
    o.bigEndian = c.bigEndian;
    Sample s(o);
    // Set before writeTo, since the attribute has to be in the written image for the volume to
    // find it.
    s.b.setUserAttribute(s.f, 0xA1B2C3D4u);
    const std::string path = s.b.writeTo(dir_, "x.xaf");
    VolumeXAF v;
    ASSERT_TRUE(v.open(path.c_str(), 2048));
    // The major number is in the upper half and the minor in the lower: 1.2 gives 0x00010002,
    // whichever byte order the file has.
    EXPECT_EQ(v.headerVersion(), (uint32_t{c.major} << 16) | c.minor);
    EXPECT_EQ(readMember(v, "a/b/f.txt"), patternBytes(3000, 1));
    EXPECT_EQ(readMember(v, "holder"), patternBytes(77, 5));
    EXPECT_EQ(readMember(v, "big.dds"), patternBytes(1025, 2));
    // Only the second layout stores user attributes.
    EXPECT_EQ(v.getUserAttributeByPath("a/b/f.txt"), c.major >= 2 ? 0xA1B2C3D4u : 0u);
    ASSERT_TRUE(v.createFileList());
    EXPECT_STREQ(v.getFileList()[0], "a/b/f.txt");
  }
}

TEST_F(VolumeXAFTest, DamagedHeadersAreRefused) {
  Sample s;
  // The first image is the main file. Each case damages a fresh copy of it, so the cases do not
  // add up.
  const Bytes good = s.b.build()[0];
  struct Case {
    const char* what;
    // A plain function pointer, which the lambdas convert to because they capture nothing; the
    // builder is handed in for its put32 and put64.
    void (*damage)(const XafBuilder&, Bytes&);
  };
  // The cases with a zero directory or file count put all 9 records into the other count. The sum
  // still matches the table, so the zero itself has to be what is refused.
  const Case cases[] = {
      {"magic", [](const XafBuilder&, Bytes& b) { b[1] = 'b'; }},
      {"byte order 2", [](const XafBuilder&, Bytes& b) { b[3] = '2'; }},
      {"version 1.1", [](const XafBuilder&, Bytes& b) { b[4] = 1; b[5] = 0; b[6] = 1; b[7] = 0; }},
      {"block size 255", [](const XafBuilder& x, Bytes& b) { x.put32(b, 8, 255); }},
      {"record count 0", [](const XafBuilder& x, Bytes& b) { x.put32(b, 12, 0); }},
      {"directory count 0", [](const XafBuilder& x, Bytes& b) { x.put32(b, 16, 0); x.put32(b, 20, 9); }},
      {"file count 0", [](const XafBuilder& x, Bytes& b) { x.put32(b, 20, 0); x.put32(b, 16, 9); }},
      {"count sum differs", [](const XafBuilder& x, Bytes& b) { x.put32(b, 12, 10); }},
      // 0xFFFFFFFF + 10 wraps to 9 in 32 bits: the counts do not fit the table.
      {"count sum wraps", [](const XafBuilder& x, Bytes& b) { x.put32(b, 16, 0xFFFFFFFFu); x.put32(b, 20, 10); }},
      {"value at 24 zero", [](const XafBuilder& x, Bytes& b) { x.put64(b, 24, 0); }},
      {"header blocks zero", [](const XafBuilder& x, Bytes& b) { x.put64(b, 32, 0); }},
      {"value at 40 zero", [](const XafBuilder& x, Bytes& b) { x.put64(b, 40, 0); }},
      {"header blocks past the file", [](const XafBuilder& x, Bytes& b) { x.put64(b, 32, 1000000); }},
      {"table past the header blocks",
       [](const XafBuilder& x, Bytes& b) {
         x.put32(b, 12, 200);
         x.put32(b, 20, 196);
       }},
      {"part count 27", [](const XafBuilder& x, Bytes& b) { x.put32(b, 176, 27); }},
      {"part count 2 without part file", [](const XafBuilder& x, Bytes& b) { x.put32(b, 176, 2); }},
  };
  const CapturedDiagnosis diagnosis;
  for (const Case& c : cases) {
    Bytes bad = good;
    c.damage(s.b, bad);
    const std::string path = dir_.write("bad.xaf", bad);
    VolumeXAF v;
    EXPECT_FALSE(v.open(path.c_str(), 2048)) << c.what;
    // A refused open has to leave the volume as if closed: no header, no open host file, and
    // lookups that find nothing instead of reaching into a half-loaded table.
    EXPECT_EQ(v._pHeader, nullptr) << c.what;
    EXPECT_FALSE(v._pAccessor->isOpened()) << c.what;
    EXPECT_EQ(v.searchRecordByPath("top.bin"), nullptr) << c.what;
    // take() also empties the text, so each case must produce its own message and cannot pass on
    // that of the case before.
    EXPECT_NE(CapturedDiagnosis::take().find(path), std::string::npos) << c.what << ": the archive is named";
  }
  // An empty file and a missing one: only the file that is there is reported.
  VolumeXAF v;
  const std::string empty = dir_.write("empty.xaf", {});
  EXPECT_FALSE(v.open(empty.c_str(), 2048));
  EXPECT_NE(CapturedDiagnosis::take().find(empty), std::string::npos);
  EXPECT_FALSE(v.open((dir_.path() + "/none.xaf").c_str(), 2048));
  EXPECT_EQ(CapturedDiagnosis::take(), "") << "a missing archive is the caller's to report";
  // The same file opens on the next line with 2048, which shows that the sector size alone was the
  // reason for the refusal. It also shows that a volume can be opened after several failed
  // attempts.
  EXPECT_FALSE(v.open(dir_.write("ok.xaf", good).c_str(), 1024)) << "sector size other than the kit's";
  EXPECT_TRUE(v.open((dir_.path() + "/ok.xaf").c_str(), 2048));
}

TEST_F(VolumeXAFTest, DamagedRecordsAreRefused) {
  Sample s;
  const Bytes good = s.b.build()[0];
  const uint32_t n = 9;
  // Field offsets inside a 176-byte record.
  constexpr size_t kKind = 128, kParent = 132, kNext = 136, kChild = 140, kSize = 148, kStored = 152, kLocation = 160;
  struct Case {
    const char* what;
    int record;
    size_t field;
    uint64_t value;
    bool wide;
  };
  const int last = static_cast<int>(n) - 1;
  // Each case names the record, the field and the value that breaks it. The loop cases point a
  // link back to a record already on the way, as when b names its own parent a as its child; a
  // walk that trusted the links would never end.
  const Case cases[] = {
      {"next index past the table", s.top, kNext, n, false},
      {"child index -2", s.a, kChild, 0xFFFFFFFEu, false},
      {"parent index past the table", s.f, kParent, n + 5, false},
      {"sibling chain loops", s.noExt, kNext, static_cast<uint64_t>(s.a), false},
      {"child chain loops to an ancestor", s.bDir, kChild, static_cast<uint64_t>(s.a), false},
      {"shared child chain", s.top, kChild, static_cast<uint64_t>(s.f), false},
      {"plain member with a size other than stored", s.top, kSize, 5000, false},
      {"member past the end of the file", s.big, kLocation, 400, true},
      {"member start far past the end", s.big, kLocation, 0xFFFFFFFFu, true},
      {"plain member whose stored size differs", s.f, kStored, 3000 + 4 * kSector, false},
      {"part number without parts", s.top, kLocation, (uint64_t{1} << 56) | 1, true},
      {"packed member expanding beyond reason", s.noExt, kKind, 0x101, false},
      {"inner file past the end of the file", last, kLocation, 40, true},
  };
  for (const Case& c : cases) {
    Bytes bad = good;
    const size_t at = s.b.recordOffset(c.record) + c.field;
    // The width matters: the next and child indices lie four bytes apart, so an eight-byte write
    // to one would also overwrite the other.
    if (c.wide) {
      s.b.put64(bad, at, c.value);
    } else {
      s.b.put32(bad, at, static_cast<uint32_t>(c.value));
    }
    // This case needs a second field. The member stores 10 bytes, and the size becomes 40961, one
    // more than 4096 times that.
    if (std::strcmp(c.what, "packed member expanding beyond reason") == 0) {
      s.b.put32(bad, s.b.recordOffset(c.record) + kSize, 10 * 4096 + 1);
    }
    const std::string path = dir_.write("bad.xaf", bad);
    VolumeXAF v;
    const CapturedDiagnosis diagnosis;
    EXPECT_FALSE(v.open(path.c_str(), 2048)) << c.what;
    EXPECT_EQ(v._pHeader, nullptr) << c.what;
    EXPECT_NE(CapturedDiagnosis::take().find(path), std::string::npos) << c.what << ": the archive is named";
  }

  // A name that fills its whole field without a terminator.
  Bytes bad = good;
  // The name is the first field of a record, so its 128 bytes start at the record's own offset.
  // Reading such a name as a string would run on into the fields behind it.
  std::memset(&bad[s.b.recordOffset(s.top)], 'n', 128);
  VolumeXAF v;
  EXPECT_FALSE(v.open(dir_.write("noname.xaf", bad).c_str(), 2048));
  // A name of 127 characters is fine.
  bad[s.b.recordOffset(s.top) + 127] = '\0';
  // With the last byte zero again the name has 127 characters, the longest that fits with its
  // terminator.
  EXPECT_TRUE(v.open(dir_.write("longname.xaf", bad).c_str(), 2048));
  EXPECT_NE(v.searchRecordByPath(std::string(127, 'n').c_str()), nullptr);
}

TEST_F(VolumeXAFTest, TreeDepthAndFileCountAreChecked) {
  // 257 nested directories: one more than the deepest nesting allowed.
  XafBuilder deep;
  int parent = -1;
  for (int i = 0; i < 257; ++i) parent = deep.directory(parent, "d");
  deep.file(parent, "f", {1});
  VolumeXAF v;
  EXPECT_FALSE(v.open(deep.writeTo(dir_, "deep.xaf").c_str(), 2048));

  XafBuilder ok;
  parent = -1;
  for (int i = 0; i < 255; ++i) parent = ok.directory(parent, "d");
  ok.file(parent, "f", {1});
  ASSERT_TRUE(v.open(ok.writeTo(dir_, "ok.xaf").c_str(), 2048));
  std::string p;
  // Gives 510 characters. Without the last separator and with the leading one that
  // getCurrentDirectory adds it is 510 again, well within the 1024 bytes of the buffer below.
  for (int i = 0; i < 255; ++i) p += "d/";
  EXPECT_TRUE(v.getFileAttribute((p + "f").c_str(), nullptr));
  const std::string dirPath = p.substr(0, p.size() - 1);
  EXPECT_FALSE(v.setCurrentDirectory(p.c_str())) << "a path that ends with a separator finds nothing";
  ASSERT_TRUE(v.setCurrentDirectory(dirPath.c_str()));
  char buf[1024];
  ASSERT_NE(v.getCurrentDirectory(buf, sizeof buf), nullptr);
  EXPECT_EQ(std::string(buf), "/" + dirPath);

  // The header's file count must cover the members that the tree reaches.
  Sample s;
  Bytes bad = s.b.build()[0];
  // Five files and four directories still add up to 9, so the check of the sum passes. Only
  // walking the tree shows that six files are reached where five are counted.
  s.b.put32(bad, 20, 5);
  s.b.put32(bad, 16, 4);
  EXPECT_FALSE(v.open(dir_.write("count.xaf", bad).c_str(), 2048));
}

TEST_F(VolumeXAFTest, SplitArchives) {
  XafBuilder::Options o;
  // The count includes the main file, so this gives parts 0, 1 and 2.
  o.partCount = 3;
  XafBuilder b(o);
  const int d = b.directory(-1, "d");
  b.file(d, "main.bin", patternBytes(100, 10), 0);
  b.file(d, "one.bin", patternBytes(5000, 11), 1);
  // Part 2 gets two members, so that reading the second one depends on a start block other than
  // that of the part's first member.
  const int two = b.file(d, "two.bin", patternBytes(2100, 12), 2);
  b.file(d, "two2.bin", patternBytes(7, 13), 2);
  const std::string path = b.writeTo(dir_, "x.xaf");
  VolumeXAF v;
  ASSERT_TRUE(v.open(path.c_str(), 2048));
  ASSERT_NE(v._ppSubVolumes, nullptr);
  // Part 0 is the main volume itself, so part k is found at entry k - 1 and its file carries the
  // letter b for part 1 and c for part 2.
  EXPECT_EQ(std::string(v._ppSubVolumes[0]->_szPath), dir_.path() + "/xb.xaf");
  EXPECT_EQ(std::string(v._ppSubVolumes[1]->_szPath), dir_.path() + "/xc.xaf");
  File::ATTR_INFO info{};
  FileAccessorADX* acc = v.getAsyncAccessor("d/two.bin", &info);
  EXPECT_EQ(info.pVolume, v._ppSubVolumes[1]);
  EXPECT_EQ(acc, v._ppSubVolumes[1]->_pAccessor) << "a member of part 2 is read through xc.xaf";
  // The start block counts from the beginning of the part's own file, not from the main file.
  EXPECT_EQ(info.nStartSector, b.startBlockOf(two));
  EXPECT_EQ(readMember(v, "d/main.bin"), patternBytes(100, 10));
  EXPECT_EQ(readMember(v, "d/one.bin"), patternBytes(5000, 11));
  EXPECT_EQ(readMember(v, "d/two.bin"), patternBytes(2100, 12));
  EXPECT_EQ(readMember(v, "d/two2.bin"), patternBytes(7, 13));

  // The synchronous accessor of a part member starts at the member.
  FileAccessorADX* sync = v.createSyncAccessor("d/two.bin", &info);
  // Unlike the shared accessor, this one already has its range set to the member: the start
  // reported is 0 and the size is 2 sectors, 2100 bytes rounded up.
  ASSERT_NE(sync, nullptr);
  EXPECT_EQ(info.nStartSector, 0u);
  EXPECT_EQ(sync->getSize(), 2);
  Bytes buf(2 * kSector);
  EXPECT_EQ(sync->read(buf.data(), 2), 2);
  buf.resize(2100);
  EXPECT_EQ(buf, patternBytes(2100, 12));
  // The caller owns a synchronous accessor; if it were kept, its handle would show up in the count
  // at TearDown.
  delete sync;

  // Releasing and retaking the handles.
  v.cachedClose();
  EXPECT_FALSE(v._pAccessor->isOpened());
  EXPECT_TRUE(v._ppSubVolumes[0]->_pAccessor->isOpened());
  EXPECT_TRUE(v.cachedOpen());
  EXPECT_TRUE(v.cachedOpen());
  EXPECT_TRUE(v.reopenOnReadError());
  EXPECT_EQ(readMember(v, "d/one.bin"), patternBytes(5000, 11));
  v.close();
  EXPECT_EQ(v._ppSubVolumes, nullptr);
  EXPECT_FALSE(v.reopenOnReadError()) << "nothing to reopen when closed";
  EXPECT_FALSE(v.cachedOpen());

  // A part whose number field is wrong, a missing part, a part that is too short.
  std::vector<Bytes> files = b.build();
  Bytes wrong = files[1];
  // Byte 4 of a part file belongs to its part number; xb.xaf has to say 1.
  wrong[4] = 2;
  dir_.write("xb.xaf", wrong);
  EXPECT_FALSE(v.open(path.c_str(), 2048));
  // One bad part refuses the whole archive, and the main file, good in itself, is closed again.
  EXPECT_EQ(v._pHeader, nullptr);
  EXPECT_FALSE(v._pAccessor->isOpened());
  // Each damage is undone before the next, so that every refusal has a single cause.
  dir_.write("xb.xaf", files[1]);
  dir_.remove("xc.xaf");
  EXPECT_FALSE(v.open(path.c_str(), 2048));
  Bytes shortPart = files[2];
  // Leaves 2058 bytes, fewer than the 2100 of two.bin alone.
  shortPart.resize(kSector + 10);
  dir_.write("xc.xaf", shortPart);
  EXPECT_FALSE(v.open(path.c_str(), 2048)) << "a member past the end of its part";
  dir_.write("xc.xaf", files[2]);
  EXPECT_TRUE(v.open(path.c_str(), 2048));

  // A member naming part 3 of a three-file archive.
  Bytes bad = files[0];
  // Puts 3 in the top byte and start block 1 below it. With three files the highest valid part
  // number is 2.
  b.put64(bad, b.recordOffset(two) + 160, (uint64_t{3} << 56) | 1);
  dir_.write("x.xaf", bad);
  EXPECT_FALSE(v.open(path.c_str(), 2048));
}

TEST_F(VolumeXAFTest, PartPathsPutTheLetterBeforeTheExtension) {
  VolumeXAF v;
  char out[256];
  struct Case {
    const char* path;
    uint32_t index;
    const char* expected;
  };
  // Index 0 gives b, 1 gives c and 2 gives d. Only a dot in the last piece of the path starts an
  // extension, so "dir.v/noext" gets its letter at the end, and of several dots the last one
  // counts.
  const Case cases[] = {
      {"./data/COURSE.xaf", 0, "./data/COURSEb.xaf"},
      {"./data/COURSE.xaf", 1, "./data/COURSEc.xaf"},
      {"dir.v/noext", 0, "dir.v/noextb"},
      {"a.b.c", 2, "a.bd.c"},
      {"plain", 0, "plainb"},
  };
  for (const Case& c : cases) {
    v.createSubVolumeFilePath(out, c.path, c.index);
    EXPECT_STREQ(out, c.expected) << c.path;
  }
}

TEST_F(VolumeXAFTest, CurrentDirectory) {
  Sample s;
  VolumeXAF v;
  ASSERT_TRUE(v.open(s.b.writeTo(dir_, "x.xaf").c_str(), 2048));
  char buf[64];
  // Filled so that a missing terminator would show up as z characters. With a size of 1 there is
  // room for the terminator alone.
  std::memset(buf, 'z', sizeof buf);
  ASSERT_EQ(v.getCurrentDirectory(buf, 1), buf);
  EXPECT_STREQ(buf, "");
  EXPECT_STREQ(v.getCurrentDirectory(buf, sizeof buf), "/");
  EXPECT_EQ(v.getCurrentDirectory(nullptr, 8), nullptr);

  EXPECT_FALSE(v.setCurrentDirectory("top.bin"));
  EXPECT_FALSE(v.setCurrentDirectory("holder")) << "its first child is an inner file";
  EXPECT_FALSE(v.setCurrentDirectory("nowhere"));
  ASSERT_TRUE(v.setCurrentDirectory("a/b"));
  EXPECT_STREQ(v.getCurrentDirectory(buf, sizeof buf), "/a/b");
  // With 4 bytes "/a/" and the terminator fit exactly and "b" is dropped. With 3 bytes "a/" no
  // longer fits and is left out as a whole, not cut to "a".
  EXPECT_STREQ(v.getCurrentDirectory(buf, 4), "/a/") << "pieces that do not fit are left out";
  EXPECT_STREQ(v.getCurrentDirectory(buf, 3), "/");
  // Relative paths start at the current directory.
  EXPECT_TRUE(v.getFileAttribute("f.txt", nullptr));
  EXPECT_TRUE(v.getFileAttribute("../../top.bin", nullptr));
  // A relative path is tried from the current directory only; there is no second attempt from the
  // root.
  EXPECT_FALSE(v.getFileAttribute("top.bin", nullptr));
  ASSERT_TRUE(v.setCurrentDirectory(".."));
  EXPECT_STREQ(v.getCurrentDirectory(buf, sizeof buf), "/a");

  // Closing frees the records: the current directory goes back to the root.
  v.close();
  // The current directory points into the loaded records, so keeping it across close would leave
  // it pointing at freed memory.
  EXPECT_EQ(v._pCurrent, v._pRoot);
  ASSERT_TRUE(v.open(s.b.writeTo(dir_, "x.xaf").c_str(), 2048));
  EXPECT_STREQ(v.getCurrentDirectory(buf, sizeof buf), "/");
}

TEST_F(VolumeXAFTest, FileListAndTotals) {
  Sample s;
  VolumeXAF v;
  EXPECT_FALSE(v.createFileList()) << "not open";
  ASSERT_TRUE(v.open(s.b.writeTo(dir_, "x.xaf").c_str(), 2048));
  ASSERT_TRUE(v.createFileList());
  char** list = v.getFileList();
  ASSERT_NE(list, nullptr);
  // The list goes depth first and gives full paths without a leading separator. The inner file
  // comes before "other" although it was added later, since it is the first child.
  const char* expected[] = {"a/b/f.txt", "top.bin", "big.dds", "dds", "holder/inner", "holder/other"};
  for (size_t i = 0; i < 6; ++i) EXPECT_STREQ(list[i], expected[i]) << i;
  // A second call neither rebuilds nor frees the list, so pointers already handed out stay good
  // until destroyFileList.
  EXPECT_FALSE(v.createFileList()) << "a list exists";
  EXPECT_EQ(v.getFileList(), list);
  v.destroyFileList();
  EXPECT_EQ(v.getFileList(), nullptr);

  // 3000 → 3, 1 → 1, 1025 → 2, 10 → 1, 5 → 1, 77 → 1.
  EXPECT_EQ(v.calculateTotalFileSizeInKB(nullptr), 9u);
  // The extensions to leave out end with a null pointer. big.dds counts for 2, so 9 becomes 7; an
  // array holding just the null leaves nothing out and gives 9 again.
  const char* dds[] = {"dds", nullptr};
  EXPECT_EQ(v.calculateTotalFileSizeInKB(dds), 7u) << "big.dds is left out, the file named dds is not";
  const char* none[] = {nullptr};
  EXPECT_EQ(v.calculateTotalFileSizeInKB(none), 9u);
}

TEST_F(VolumeXAFTest, UserAttributes) {
  Sample s;
  s.b.setUserAttribute(s.top, 42);
  s.b.setUserAttribute(s.a, 7);
  VolumeXAF v;
  ASSERT_TRUE(v.open(s.b.writeTo(dir_, "x.xaf").c_str(), 2048));
  File::ATTR_INFO info{};
  ASSERT_TRUE(v.getFileAttribute("top.bin", &info));
  EXPECT_EQ(info.nUserAttribute, 42u);
  EXPECT_EQ(v.getUserAttributeByPath("a"), 7u) << "any record type";
  // Changes the opened volume's attribute, so the next lookup sees it. A path that finds nothing
  // is ignored when setting and reads as 0.
  v.setUserAttributeByPath("a/b/f.txt", 99);
  EXPECT_EQ(v.getUserAttributeByPath("a/b/f.txt"), 99u);
  v.setUserAttributeByPath("none", 5);
  EXPECT_EQ(v.getUserAttributeByPath("none"), 0u);
  v.setUserAttributeByPath("holder", 3);
  EXPECT_EQ(v.getUserAttributeByPath("holder/inner"), 3u) << "the inner file stands for its parent";
}

TEST_F(VolumeXAFTest, ClassOperations) {
  VolumeXAF* one = VolumeXAF::create();
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->_nSectorSize, 2048u);
  EXPECT_EQ(one->_pCurrent, one->_pRoot);
  VolumeXAF::destroy(one);
  VolumeXAF::destroy(nullptr);

  Sample s;
  const std::string path = s.b.writeTo(dir_, "x.xaf");
  VolumeXAF* many = VolumeXAF::createArray(3);
  ASSERT_NE(many, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(many) % 16, 0u);
  // Several volumes may have the same host file open at once. They are left open on purpose, so
  // TearDown's handle count proves that destroyArray closed them.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(many[i].open(path.c_str(), 2048));
  VolumeXAF::destroyArray(many);  // closes the archives
  // An array of length zero can be destroyed like any other, whatever createArray returned for it.
  VolumeXAF::destroyArray(VolumeXAF::createArray(0));
  VolumeXAF::destroyArray(nullptr);
}

}  // namespace
}  // namespace gorlan
