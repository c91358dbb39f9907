// Members enciphered but not compressed, whose stored bytes are padded to the cipher's block:
// every archive reader accepts them and delivers their first `size` bytes, through the file
// handles (synchronous loads and requests on the pool) and as image data. A stored size below
// the size, and any mismatch of a member stored plainly, are refused by every reader.
#include <gtest/gtest.h>

#include <cstring>

#include "files/File.h"
#include "files/OnMemoryXAF.h"
#include "files/VolumeXAF.h"
#include "files/tests/FileFixture.h"

namespace gorlan {
namespace {

using test::Bytes;
using test::patternBytes;
using test::XafBuilder;

constexpr uint32_t kCipherBlock = 16;
constexpr unsigned char kGuard = 0xEE;

struct Case {
  const char* what;
  uint32_t encryptKind;
  uint32_t size;
  uint32_t storedSize;
  bool accepted;
};

const Case kCases[] = {
    {"enciphered, stored as large as its size", 1, 3000, 3000, true},
    {"padded within the member's last block", 1, 3000, 3000 + 8, true},
    {"padding that crosses into another block", 1, 2040, 2040 + kCipherBlock, true},
    {"stored bytes blocks beyond the size", 1, 100, 2 * 2048 + kCipherBlock, true},
    {"an empty member padded to one cipher block", 1, 0, kCipherBlock, true},
    {"another enciphering kind, padded", 7, 2050, 2064, true},
    {"enciphered, one byte short", 1, 3000, 2999, false},
    {"enciphered, a cipher block short", 1, 3008, 3008 - kCipherBlock, false},
    {"enciphered, nothing stored", 1, 1, 0, false},
    {"plain, stored as large as its size", 0, 3000, 3000, true},
    {"plain, stored larger", 0, 3000, 3008, false},
    {"plain, stored smaller", 0, 3000, 2992, false},
};

// The archive of one case: the member "d/m" between two plain ones, so that reading past the
// member would show the neighbour's bytes.
XafBuilder archiveOf(const Case& c) {
  XafBuilder b;
  const int d = b.directory(-1, "d");
  b.file(d, "before.bin", patternBytes(700, 1));
  b.packed(d, "m", patternBytes(c.storedSize, 2), c.size, 0, c.encryptKind);
  b.file(d, "after.bin", patternBytes(2048, 3));
  return b;
}

// What a reader must deliver of an accepted member: the first `size` of its stored bytes.
Bytes delivered(const Case& c) {
  Bytes b = patternBytes(c.storedSize, 2);
  b.resize(c.size < c.storedSize ? c.size : c.storedSize);
  return b;
}

unsigned char* imageOf(const Bytes& b) {
  auto* p = new unsigned char[b.size()];
  std::memcpy(p, b.data(), b.size());
  return p;
}

class EncipheredMemberTest : public test::FileFixture {};

TEST_F(EncipheredMemberTest, TheFileReaderAcceptsPaddedMembersAndDeliversTheirSize) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string path = archiveOf(c).writeTo(dir_, "a.xaf");
    VolumeXAF v;
    ASSERT_EQ(v.open(path.c_str(), 2048), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(v._pHeader, nullptr) << "a refused archive is left closed";
      continue;
    }
    File::ATTR_INFO info{};
    ASSERT_TRUE(v.getFileAttribute("d/m", &info));
    EXPECT_EQ(info.nSize, c.size);
    EXPECT_EQ(info.nStoredSize, c.storedSize);
    EXPECT_EQ(info.nEncryptKind, c.encryptKind);
    ASSERT_TRUE(fm_->registerVolume(&v, "ARC"));

    // A synchronous load writes the size and not a byte more.
    File f;
    ASSERT_TRUE(f.open("ARC:d/m", false));
    if (c.encryptKind != 0) {
      EXPECT_EQ(f.getSize(), c.size);
    }
    Bytes out(f.getSize() + 64, kGuard);
    ASSERT_TRUE(f.load(out.data()));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.size), delivered(c));
    if (c.encryptKind != 0) {
      EXPECT_EQ(out[c.size], kGuard) << "nothing past the size";
    }
    f.close();

    // The same through a request: read on the frame, copied on a worker.
    struct Seen {
      bool called = false;
      Bytes bytes;
      int32_t size = -1;
    } seen;
    auto cb = [](void* data, int32_t size, void* arg) {
      auto* s = static_cast<Seen*>(arg);
      s->called = true;
      s->size = size;
      const auto* p = static_cast<const unsigned char*>(data);
      if (p != nullptr && size > 0) s->bytes.assign(p, p + size);
    };
    File r;
    ASSERT_TRUE(r.loadAutoRequest("ARC:d/m", cb, &seen, 50));
    ASSERT_TRUE(pump([&] { return seen.called; }));
    if (c.encryptKind != 0) {
      EXPECT_EQ(seen.size, static_cast<int32_t>(c.size));
      EXPECT_EQ(seen.bytes, delivered(c));
    } else {
      ASSERT_GE(seen.bytes.size(), c.size);
      EXPECT_EQ(Bytes(seen.bytes.begin(), seen.bytes.begin() + c.size), delivered(c));
    }
    ASSERT_TRUE(pump([&] { return r.getState() == File::kSTATE_CLOSED; }));

    // The neighbours are untouched by the padding.
    File n;
    ASSERT_TRUE(n.open("ARC:d/after.bin", false));
    Bytes after(n.getSize());
    ASSERT_TRUE(n.load(after.data()));
    after.resize(2048);
    EXPECT_EQ(after, patternBytes(2048, 3));
    n.close();
    fm_->unregisterVolume("ARC");
  }
}

TEST_F(EncipheredMemberTest, TheImageReadersAcceptPaddedMembersAndHandOutTheirSize) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const XafBuilder b = archiveOf(c);
    const Bytes bytes = b.build()[0];
    const std::string path = b.writeTo(dir_, "a.xaf");
    OnMemoryXAF attached;
    OnMemoryXAF opened;
    ASSERT_EQ(attached.attachFileImage(imageOf(bytes), static_cast<unsigned>(bytes.size())), c.accepted);
    ASSERT_EQ(opened.open(path.c_str(), 2048), c.accepted);
    for (OnMemoryXAF* v : {&attached, &opened}) {
      SCOPED_TRACE(v == &attached ? "attachFileImage" : "open");
      uint32_t size = 0xFFFFFFFFu;
      const auto* data = static_cast<const unsigned char*>(v->getFileData("d/m", size));
      if (!c.accepted) {
        EXPECT_EQ(v->_pImage, nullptr) << "a refused image is freed";
        EXPECT_EQ(data, nullptr);
        continue;
      }
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(size, c.size);
      EXPECT_EQ(data, v->_pImage + 2048 * b.startBlockOf(2));
      EXPECT_EQ(Bytes(data, data + size), delivered(c));
    }
  }
}

}  // namespace
}  // namespace gorlan
