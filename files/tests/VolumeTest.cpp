// The sector reader and the plain-file volume.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/FileAccessorADX.h"
#include "files/VolumeISO.h"
#include "files/tests/TempDir.h"
#include "platform/media/ADXM.h"

namespace gorlan {
namespace {

using test::patternBytes;
using test::TempDir;
// Accessor sizes, ranges and positions count sectors of this many bytes, while getRealSize, the
// buffers and the volume's attribute sizes count bytes.
constexpr int32_t kSector = 2048;

// Compares the kit's count of open handles before and after each test, so a leaked handle fails
// the test even when its own checks pass. Accessors declared in a test body are destroyed before
// TearDown runs, so their handles must be back by then.
class AccessorTest : public ::testing::Test {
protected:
  void SetUp() override { handles_ = media::openHandleCount(); }
  // Injected errors and the step size belong to the media layer, not to the fixture, so without
  // this reset they would carry over into the next test.
  void TearDown() override {
    media::injectReadErrors(0);
    media::setSectorsPerStep(512);
    EXPECT_EQ(media::openHandleCount(), handles_) << "every kit handle is given back";
  }
  TempDir dir_;
  int32_t handles_ = 0;
};

TEST_F(AccessorTest, StatusTableMapsTheKitStatus) {
  // Kit statuses 0 and 4 both map to 3, so the kit's status cannot be recovered from the
  // accessor's.
  const int32_t expected[5] = {3, 0, 1, 2, 3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sg_status_tbl[i], expected[i]) << i;
}

TEST_F(AccessorTest, OpenCoversTheWholeFileOrARange) {
  // Five bytes past ten sectors: 20485 bytes take 11 sectors, while the real size stays exact.
  const auto bytes = patternBytes(10 * kSector + 5, 1);
  const std::string path = dir_.write("a.bin", bytes);
  FileAccessorADX a;
  EXPECT_FALSE(a.isOpened());
  ASSERT_TRUE(a.open(path.c_str(), nullptr, true));
  EXPECT_TRUE(a.isOpened());
  EXPECT_NE(a.getRawHandle(), nullptr);
  EXPECT_EQ(a.getSize(), 11);
  EXPECT_EQ(a.getRealSize(), 10 * kSector + 5);
  EXPECT_EQ(a._nRangeStart, 0);
  EXPECT_EQ(a._nRangeCount, 11);

  // Reopening on a range: sector 0 is the range's first sector.
  FileAccessor::OpenInfo info{4, 2};
  // The accessor is still open here, so this open has to give back the first handle, or the count
  // in TearDown is off. The range starts at sector 4 and holds 2 sectors, so the read begins at
  // byte 8192 of the file.
  ASSERT_TRUE(a.open(path.c_str(), &info, true));
  EXPECT_EQ(a.getSize(), 2);
  std::vector<unsigned char> buf(2 * kSector);
  EXPECT_EQ(a.read(buf.data(), 2), 2);
  EXPECT_EQ(std::memcmp(buf.data(), bytes.data() + 4 * kSector, buf.size()), 0);
  a.close();
  EXPECT_FALSE(a.isOpened());
  EXPECT_FALSE(a.open((dir_.path() + "/missing").c_str(), nullptr, true));
  EXPECT_FALSE(a.isOpened());
}

// Deleted accessors' memory serves later ones, at most kSpareCount of them: more are deleted
// than are kept, and the ones made after start closed and read their own files.
TEST_F(AccessorTest, AccessorsMadeAfterOthersWereDeletedStartClosed) {
  // Ten more than the spares can hold, so both directions are covered: deleting past the limit,
  // and making more accessors than there are spares.
  const size_t count = FileAccessorADX::kSpareCount + 10;
  const auto first = patternBytes(3 * kSector, 1);
  const auto second = patternBytes(kSector, 2);
  const std::string firstPath = dir_.write("a.bin", first);
  const std::string secondPath = dir_.write("b.bin", second);
  std::vector<FileAccessorADX*> made;
  std::vector<unsigned char> scratch(kSector);
  for (size_t i = 0; i < count; ++i) {
    auto* a = new FileAccessorADX;
    ASSERT_TRUE(a->open(firstPath.c_str(), nullptr, true));
    // Leaves a position other than 0 behind, so that state surviving in reused memory would show
    // up in the second loop.
    ASSERT_EQ(a->seek(2, FileAccessor::kSEEK_BEGIN), 2);
    if (i % 2 == 0) a->readRequest(scratch.data(), 1);  // deleted while reading
    made.push_back(a);
  }
  for (FileAccessorADX* a : made) delete a;
  EXPECT_EQ(FileAccessorADX::spareCount(), FileAccessorADX::kSpareCount);
  made.clear();
  for (size_t i = 0; i < count; ++i) {
    auto* a = new FileAccessorADX;
    EXPECT_FALSE(a->isOpened());
    EXPECT_EQ(a->getRawHandle(), nullptr);
    EXPECT_EQ(a->_nRangeStart, 0);
    EXPECT_EQ(a->_nRangeCount, 0);
    EXPECT_TRUE(a->_bOwnHandle);
    ASSERT_TRUE(a->open(secondPath.c_str(), nullptr, true));
    EXPECT_EQ(a->tell(), 0);
    // The filler differs from what the file holds, so a read that wrote nothing cannot pass the
    // comparison.
    std::vector<unsigned char> buf(kSector, 0xEE);
    ASSERT_EQ(a->read(buf.data(), 1), 1);
    EXPECT_EQ(buf, second);
    made.push_back(a);
  }
  // Checked before the accessors are deleted, since deleting them fills the spares again.
  EXPECT_EQ(FileAccessorADX::spareCount(), 0u);
  for (FileAccessorADX* a : made) delete a;
}

TEST_F(AccessorTest, SeekStaysInsideTheRange) {
  const std::string path = dir_.write("big.bin", patternBytes(120 * kSector, 2));
  FileAccessorADX a;
  ASSERT_TRUE(a.open(path.c_str(), nullptr, true));
  // Positions are relative to the range: file sector 100 is position 0, and position 5, just past
  // the last sector, is still allowed.
  a.setRange(100, 5);
  EXPECT_EQ(a.tell(), 0);
  struct Case {
    int32_t offset;
    int32_t method;
    int32_t expected;
  };
  // The order matters, because the kSEEK_CURRENT cases start from the position the case before
  // left: 2 + 1 gives 3, then 3 - 9 is held at 0. From the end, 5 + 3 is held at 5 and 5 - 2 gives
  // 3.
  const Case cases[] = {
      {-5, FileAccessor::kSEEK_BEGIN, 0}, {3, FileAccessor::kSEEK_END, 5},   {2, FileAccessor::kSEEK_BEGIN, 2},
      {1, FileAccessor::kSEEK_CURRENT, 3}, {-9, FileAccessor::kSEEK_CURRENT, 0}, {-2, FileAccessor::kSEEK_END, 3},
      {4, 7, 0},  // any other method: the range start
      {9, FileAccessor::kSEEK_BEGIN, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(a.seek(c.offset, static_cast<FileAccessor::SeekMethod>(c.method)), c.expected)
        << c.offset << " from " << c.method;
    EXPECT_EQ(a.tell(), c.expected);
  }
}

TEST_F(AccessorTest, AsynchronousReadIsPolled) {
  const auto bytes = patternBytes(6 * kSector, 3);
  const std::string path = dir_.write("a.bin", bytes);
  FileAccessorADX a;
  ASSERT_TRUE(a.open(path.c_str(), nullptr, true));
  a.setRange(2, 3);
  // With one sector per step, a read of three sectors takes exactly three steps, which makes the
  // count below predictable.
  media::setSectorsPerStep(1);
  std::vector<unsigned char> buf(3 * kSector);
  EXPECT_EQ(a.readRequest(buf.data(), 3), FileAccessor::kSTATUS_READING);
  int steps = 0;
  while (a.getStatus() == FileAccessor::kSTATUS_READING) {
    ADXM_ExecMain();
    ++steps;
  }
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(a._nStatus, FileAccessor::kSTATUS_COMPLETE);
  EXPECT_EQ(a.getReadSectorCount(), 3);
  EXPECT_EQ(std::memcmp(buf.data(), bytes.data() + 2 * kSector, buf.size()), 0);
  // A finished read moves the position on by the sectors read, so each later read in this test
  // first seeks back to 0.
  EXPECT_EQ(a.tell(), 3);

  // stopRequest: the next step stops the read; stop: at once.
  a.seek(0, FileAccessor::kSEEK_BEGIN);
  EXPECT_EQ(a.readRequest(buf.data(), 3), FileAccessor::kSTATUS_READING);
  // The request alone does not end the read: the status is still reading until the kit has run one
  // more step.
  EXPECT_EQ(a.stopRequest(), FileAccessor::kSTATUS_READING);
  ADXM_ExecMain();
  EXPECT_EQ(a.getStatus(), FileAccessor::kSTATUS_IDLE);
  a.seek(0, FileAccessor::kSEEK_BEGIN);
  a.readRequest(buf.data(), 3);
  EXPECT_EQ(a.stop(), FileAccessor::kSTATUS_IDLE);
  // stop returns idle also when the read had already completed.
  a.seek(0, FileAccessor::kSEEK_BEGIN);
  EXPECT_EQ(a.read(buf.data(), 3), 3);
  EXPECT_EQ(a._nStatus, FileAccessor::kSTATUS_COMPLETE);
  EXPECT_EQ(a.stop(), FileAccessor::kSTATUS_IDLE);
}

// A read the kit refuses (no handle, no destination, one already running) leaves the status
// the kit has: the running read goes on untouched.
TEST_F(AccessorTest, ARefusedReadLeavesTheStatusToTheKit) {
  const auto bytes = patternBytes(3 * kSector, 6);
  const std::string path = dir_.write("a.bin", bytes);
  FileAccessorADX a;
  // The filler in the second buffer shows whether the refused read wrote anything into it.
  std::vector<unsigned char> buf(3 * kSector), other(3 * kSector, 0xEE);
  EXPECT_EQ(a.readRequest(buf.data(), 1), FileAccessor::kSTATUS_ERROR) << "no handle";
  ASSERT_TRUE(a.open(path.c_str(), nullptr, true));
  media::setSectorsPerStep(1);
  EXPECT_EQ(a.readRequest(buf.data(), 3), FileAccessor::kSTATUS_READING);
  // The return value is the kit's current status, so a caller cannot tell from it that this second
  // read was refused.
  EXPECT_EQ(a.readRequest(other.data(), 3), FileAccessor::kSTATUS_READING) << "the running read's";
  while (a.getStatus() == FileAccessor::kSTATUS_READING) ADXM_ExecMain();
  EXPECT_EQ(a._nStatus, FileAccessor::kSTATUS_COMPLETE);
  EXPECT_EQ(buf, bytes);
  EXPECT_EQ(other, std::vector<unsigned char>(3 * kSector, 0xEE));
  // Complete is left over from the earlier read, as is the sector count of 3; neither says
  // anything about this call.
  EXPECT_EQ(a.readRequest(nullptr, 1), FileAccessor::kSTATUS_COMPLETE) << "no destination";
  EXPECT_EQ(a.getReadSectorCount(), 3);
}

TEST_F(AccessorTest, SynchronousReadReportsFailure) {
  const std::string path = dir_.write("a.bin", patternBytes(2 * kSector, 4));
  FileAccessorADX a;
  std::vector<unsigned char> buf(2 * kSector);
  EXPECT_EQ(a.read(buf.data(), 1), -1) << "no handle";
  ASSERT_TRUE(a.open(path.c_str(), nullptr, true));
  // One injected error is used up by the failing read, so the retry below succeeds on the same
  // handle without reopening.
  media::injectReadErrors(1);
  EXPECT_EQ(a.read(buf.data(), 2), -1);
  EXPECT_EQ(a._nStatus, FileAccessor::kSTATUS_ERROR);
  a.seek(0, FileAccessor::kSEEK_BEGIN);
  EXPECT_EQ(a.read(buf.data(), 2), 2);
}

// Passing false as the last argument of open leaves the kit handle with the caller: neither close
// nor the destructor gives it back, and isOpened stays true after close.
TEST_F(AccessorTest, AHandleNotOwnedStaysOpen) {
  const std::string path = dir_.write("a.bin", patternBytes(kSector, 5));
  ADXF raw = nullptr;
  {
    // The inner block ends the accessor's life before the raw handle is used again.
    FileAccessorADX a;
    ASSERT_TRUE(a.open(path.c_str(), nullptr, false));
    raw = static_cast<ADXF>(a.getRawHandle());
    a.close();
    EXPECT_TRUE(a.isOpened());
  }
  EXPECT_EQ(ADXF_GetFsizeSct(raw), 1) << "the kit handle outlives the accessor";
  // Nobody else closes this handle, and leaving it open would fail the count in TearDown.
  ADXF_Close(raw);
}

// Inherits the handle count check, so accessors handed out by a volume must be given back as well.
class VolumeISOTest : public AccessorTest {};

TEST_F(VolumeISOTest, OpenKeepsNoPath) {
  VolumeISO v;
  // The path need not exist: open succeeds with it and stores nothing of it.
  EXPECT_TRUE(v.open("/some/where", 2048));
  EXPECT_STREQ(v._szPath, "");
  EXPECT_EQ(v._nSectorSize, 2048u);
  EXPECT_FALSE(v.setCurrentDirectory("/"));
  char buf[8];
  EXPECT_EQ(v.getCurrentDirectory(buf, sizeof buf), nullptr);
  EXPECT_TRUE(v.reopenOnReadError());
  // The kit reads 2048-byte sectors: another sector size would size buffers wrongly.
  EXPECT_FALSE(v.open("", 1024));
  EXPECT_FALSE(v.open("", 0));
}

TEST_F(VolumeISOTest, AttributesOfAOneByteFile) {
  const std::string path = dir_.write("one.bin", {0x41});
  VolumeISO v;
  ASSERT_TRUE(v.open("", 2048));
  File::ATTR_INFO info;
  // Filled with a nonzero pattern so that a field the call leaves unwritten fails its check,
  // including those expected to be 0.
  std::memset(&info, 0xCC, sizeof info);
  ASSERT_TRUE(v.getFileAttribute(path.c_str(), &info));
  EXPECT_EQ(info.pVolume, &v);
  EXPECT_EQ(info.nEncryptKind, 0u);
  EXPECT_EQ(info.nCompressKind, 0u);
  EXPECT_EQ(info.nStartSector, 0u);
  // One byte still occupies a whole sector: both sizes round up to 2048, and only nRealSize keeps
  // the 1.
  EXPECT_EQ(info.nSize, 2048u);
  EXPECT_EQ(info.nStoredSize, 2048u);
  EXPECT_EQ(info.nRealSize, 1u);
  EXPECT_EQ(info.nUserAttribute, 0u);
  // A null info is accepted, which turns the call into a plain test for existence.
  EXPECT_TRUE(v.getFileAttribute(path.c_str(), nullptr));
  EXPECT_FALSE(v.getFileAttribute((dir_.path() + "/none").c_str(), &info));
}

// Two requests for one path must not share an accessor, as each has its own position and running
// read. Asynchronous and cache accessors go back through the volume's matching close call, while
// the synchronous one is closed and deleted by its caller.
TEST_F(VolumeISOTest, EachCallMakesANewAccessor) {
  const auto bytes = patternBytes(3 * kSector, 6);
  const std::string path = dir_.write("a.bin", bytes);
  VolumeISO v;
  ASSERT_TRUE(v.open("", 2048));
  FileAccessorADX* a = v.getAsyncAccessor(path.c_str(), nullptr);
  FileAccessorADX* b = v.getAsyncAccessor(path.c_str(), nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  v.closeAsyncAccessor(a);
  v.closeAsyncAccessor(b);

  File::ATTR_INFO info{};
  FileAccessorADX* s = v.createSyncAccessor(path.c_str(), &info);
  ASSERT_NE(s, nullptr);
  // The same call that makes the accessor also fills the attributes: three sectors, 6144 bytes.
  EXPECT_EQ(info.nSize, 3u * kSector);
  std::vector<unsigned char> buf(3 * kSector);
  EXPECT_EQ(s->read(buf.data(), 3), 3);
  EXPECT_EQ(buf, bytes);
  s->close();
  delete s;

  FileAccessorADX* c = v.getCacheAccessor(path.c_str(), nullptr);
  ASSERT_NE(c, nullptr);
  v.closeCacheAccessor(c);
  // Failure is reported as a null pointer, and the count in TearDown shows that no handle stays
  // open behind it.
  EXPECT_EQ(v.getAsyncAccessor((dir_.path() + "/none").c_str(), nullptr), nullptr);
  EXPECT_EQ(v.createSyncAccessor(dir_.path().c_str(), nullptr), nullptr) << "a directory is no file";
}

}  // namespace
}  // namespace gorlan
