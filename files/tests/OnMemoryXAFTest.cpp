// Archive images in memory: parsing in place, members as pointers into the image, the
// pseudo-path, and images that must be refused (and freed).
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "files/FileAccessorADX.h"
#include "files/OnMemoryXAF.h"
#include "files/tests/TempDir.h"
#include "files/tests/XafBuilder.h"

namespace gorlan {
namespace {

using test::Bytes;
using test::patternBytes;
using test::TempDir;
using test::XafBuilder;

// The image as the volume wants it: from the array new.
unsigned char* imageOf(const Bytes& b) {
  // The copy is not deleted in these tests: attachFileImage takes ownership of it, whether it
  // accepts the image or refuses it.
  auto* p = new unsigned char[b.size()];
  std::memcpy(p, b.data(), b.size());
  return p;
}

// Builds the expected _szPath from address and length, both in hex and padded to at least eight
// digits: a length of 5000 ends in ";0x00001388>". With a 64-bit address the text needs 36 bytes,
// so it fits in buf.
std::string pseudoPath(const void* image, unsigned length) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "<XAM:0x%08" PRIxPTR ";0x%08x>", reinterpret_cast<uintptr_t>(image), length);
  return buf;
}

// Records are numbered in the order they are added: d is 0, d/a.bin 1, d/b.bin 2 and c.bin 3. The
// tests below pass these numbers to startBlockOf and recordOffset, so a new entry belongs at the
// end.
XafBuilder sample(XafBuilder::Options o = {}) {
  XafBuilder b(o);
  const int d = b.directory(-1, "d");
  b.file(d, "a.bin", patternBytes(100, 1));
  b.file(d, "b.bin", patternBytes(5000, 2));
  b.file(-1, "c.bin", patternBytes(3, 3));
  return b;
}

TEST(OnMemoryXAF, AttachedImageHandsOutMembersInPlace) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    XafBuilder::Options o;
    o.bigEndian = bigEndian;
    XafBuilder b = sample(o);
    const Bytes bytes = b.build()[0];
    unsigned char* image = imageOf(bytes);
    OnMemoryXAF v;
    ASSERT_TRUE(v.attachFileImage(image, static_cast<unsigned>(bytes.size())));
    EXPECT_EQ(v._pImage, image);
    EXPECT_EQ(v._pHeader, image) << "the header stays inside the image";
    EXPECT_EQ(std::string(v._szPath), pseudoPath(image, static_cast<unsigned>(bytes.size())));
    uint32_t size = 0;
    auto* data = static_cast<unsigned char*>(v.getFileData("d/b.bin", size));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 5000u);
    // The result must be an address inside the image, not a copy: start block times the block size
    // of 2048.
    EXPECT_EQ(data, image + 2048 * b.startBlockOf(2));
    EXPECT_EQ(Bytes(data, data + size), patternBytes(5000, 2));
    EXPECT_EQ(v.headerFileCount(), 3u);
    ASSERT_TRUE(v.createFileList());
    // Index 2 is the third file. The directory d takes no entry, in line with the count of 3
    // above.
    EXPECT_STREQ(v.getFileList()[2], "c.bin");

    // A marker value: a failed lookup must leave size untouched.
    size = 1234;
    EXPECT_EQ(v.getFileData("d", size), nullptr) << "a directory";
    EXPECT_EQ(size, 1234u);
    EXPECT_EQ(v.getFileData("none", size), nullptr);
    // No accessors: the file manager cannot read from an image.
    File::ATTR_INFO info{};
    EXPECT_EQ(v.getAsyncAccessor("c.bin", &info), nullptr);
    EXPECT_EQ(v.createSyncAccessor("c.bin", &info), nullptr);
    EXPECT_EQ(v.getCacheAccessor("c.bin", &info), nullptr);
    EXPECT_FALSE(v.reopenOnReadError());
    EXPECT_FALSE(v.cachedOpen());
    EXPECT_TRUE(v.getFileAttribute("c.bin", &info)) << "attributes come from the records";
    EXPECT_EQ(info.nSize, 3u);
  }
}

TEST(OnMemoryXAF, MembersAreFoundByTheHeadersBlockSize) {
  XafBuilder::Options o;
  o.blockSize = 512;
  XafBuilder b(o);
  b.directory(-1, "d");
  // 600 bytes fill two blocks of 512 but would fit in one of 2048, so a volume that assumed 2048
  // would look for y in the wrong place.
  b.file(0, "x", patternBytes(600, 7));
  const int y = b.file(0, "y", patternBytes(10, 8));
  const Bytes bytes = b.build()[0];
  unsigned char* image = imageOf(bytes);
  OnMemoryXAF v;
  ASSERT_TRUE(v.attachFileImage(image, static_cast<unsigned>(bytes.size())));
  uint32_t size = 0;
  EXPECT_EQ(v.getFileData("d/y", size), image + 512 * b.startBlockOf(y));
  EXPECT_EQ(size, 10u);
}

TEST(OnMemoryXAF, OpenReadsTheFileWhole) {
  TempDir dir;
  XafBuilder b = sample();
  const std::string path = b.writeTo(dir, "img.xaf");
  const Bytes bytes = b.build()[0];
  OnMemoryXAF v;
  ASSERT_TRUE(v.open(path.c_str(), 2048));
  EXPECT_FALSE(v._pAccessor->isOpened()) << "the file is not kept open";
  EXPECT_EQ(std::string(v._szPath), pseudoPath(v._pImage, static_cast<unsigned>(bytes.size())));
  uint32_t size = 0;
  // The leading slash is accepted here, while the attached image above was searched without one.
  auto* data = static_cast<unsigned char*>(v.getFileData("/d/a.bin", size));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(Bytes(data, data + size), patternBytes(100, 1));
  v.close();
  EXPECT_EQ(v._pImage, nullptr);
  EXPECT_EQ(v._pHeader, nullptr);
  // After close the lookup must fail, as the memory that earlier results pointed into is no longer
  // held.
  EXPECT_EQ(v.getFileData("/d/a.bin", size), nullptr);
  EXPECT_FALSE(v.open((dir.path() + "/none.xaf").c_str(), 2048));
  EXPECT_FALSE(v.open(dir.write("empty.xaf", {}).c_str(), 2048));
}

// Under the sanitizers a refused image that was not freed shows as a leak.
TEST(OnMemoryXAF, InvalidImagesAreRefusedAndFreed) {
  // The builder is kept beside the image because put32, put64 and recordOffset are used below to
  // patch copies of it.
  XafBuilder b = sample();
  const Bytes good = b.build()[0];
  struct Case {
    const char* what;
    Bytes bytes;
    unsigned length;
  };
  std::vector<Case> cases;
  Bytes magic = good;
  // Only the first byte changes, so size and records cannot be the reason for the refusal.
  magic[0] = 'y';
  cases.push_back({"magic", magic, static_cast<unsigned>(magic.size())});
  cases.push_back({"shorter than the header", Bytes(good.begin(), good.begin() + 100), 100});
  // 432 bytes get further than the 100 of the case before, but do not hold the records of all four
  // entries.
  cases.push_back({"table cut off", Bytes(good.begin(), good.begin() + 256 + 176), 256 + 176});
  // Header and records stay whole here. The refusal has to come from comparing where members end
  // with the length passed in.
  cases.push_back({"member cut off", Bytes(good.begin(), good.end() - 2048), static_cast<unsigned>(good.size() - 2048)});
  Bytes member = good;
  b.put64(member, b.recordOffset(2) + 160, 1000);
  cases.push_back({"member outside the image", member, static_cast<unsigned>(member.size())});
  Bytes block = good;
  // The product with a start block can exceed 32 bits: 0x40000000 times 4 is 2^32, which would
  // wrap to 0 and seem to lie inside the image.
  b.put32(block, 8, 0x40000000);
  cases.push_back({"block size moves members outside", block, static_cast<unsigned>(block.size())});
  XafBuilder::Options o;
  o.partCount = 2;
  XafBuilder split(o);
  split.directory(-1, "d");
  split.file(0, "p", {1, 2, 3}, 1);
  const Bytes splitBytes = split.build()[0];
  cases.push_back({"split archive", splitBytes, static_cast<unsigned>(splitBytes.size())});
  Bytes part = good;
  // The constant must be 64 bits wide before the shift, as shifting a plain int by 56 is
  // undefined.
  b.put64(part, b.recordOffset(1) + 160, uint64_t{1} << 56);
  b.put32(part, 176, 2);
  cases.push_back({"member of a part", part, static_cast<unsigned>(part.size())});

  for (const Case& c : cases) {
    OnMemoryXAF v;
    // Each case hands over a new copy, since the volume frees what it refuses and c.bytes must
    // stay intact.
    EXPECT_FALSE(v.attachFileImage(imageOf(c.bytes), c.length)) << c.what;
    EXPECT_EQ(v._pImage, nullptr) << c.what;
    EXPECT_EQ(v._pHeader, nullptr) << c.what;
    uint32_t size = 0;
    EXPECT_EQ(v.getFileData("d/a.bin", size), nullptr) << c.what;
  }
}

TEST(OnMemoryXAF, ClassOperations) {
  OnMemoryXAF* many = OnMemoryXAF::createArray(2);
  ASSERT_NE(many, nullptr);
  const Bytes bytes = sample().build()[0];
  // Only the second element gets an image, so destroyArray has to run the cleanup of elements past
  // the first.
  EXPECT_TRUE(many[1].attachFileImage(imageOf(bytes), static_cast<unsigned>(bytes.size())));
  OnMemoryXAF::destroyArray(many);
  OnMemoryXAF* one = OnMemoryXAF::create();
  ASSERT_NE(one, nullptr);
  // A second copy of the bytes is needed: the first one went with the array.
  EXPECT_TRUE(one->attachFileImage(imageOf(bytes), static_cast<unsigned>(bytes.size())));
  OnMemoryXAF::destroy(one);
  OnMemoryXAF::destroy(nullptr);
}

}  // namespace
}  // namespace gorlan
