// File handles: the class operations, opening and closing, the queries, and the synchronous
// loads of plain files and archive members (plain and packed).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "files/Decoder.h"
#include "files/File.h"
#include "files/FileAccessorADX.h"
#include "files/RequestQueue.h"
#include "files/VolumeXAF.h"
#include "files/tests/FileFixture.h"
#include "platform/media/ADXM.h"
#include "platform/tests/PermissionsHold.h"

namespace gorlan {
namespace {

using test::Bytes;
using test::patternBytes;
using test::XafBuilder;
// Handle sizes come in this unit. A 5000-byte file fills two sectors (4096 bytes) and 904 bytes of
// a third, so its getSize() is 3 * 2048 = 6144.
constexpr uint32_t kSector = 2048;

bool aligned(const void* p) { return reinterpret_cast<uintptr_t>(p) % 16 == 0; }

// The volume is registered by pointer and belongs to the fixture, so it has to be out of the file
// manager before it is closed or destroyed. Handles are locals of the test bodies and are gone
// before TearDown runs.
class FileTest : public test::FileFixture {
protected:
  // An archive "ARC" with a plain member, an enciphered one (expanded by the decoder as a
  // plain copy) and one whose compression kind has no expander.
  void mountArchive() {
    XafBuilder b;
    const int d = b.directory(-1, "d");
    b.file(d, "plain.bin", patternBytes(5000, 1));
    // Stored bytes, expanded size, compression kind, cipher: kind 0 with the cipher on still goes
    // through the decoder. The next member has kind 2, which opens but cannot be expanded.
    b.packed(d, "ciphered.bin", patternBytes(3000, 2), 3000, 0, 1);
    b.packed(d, "kind2.bin", patternBytes(100, 3), 100, 2);
    b.file(d, "one.bin", {0x5A});
    ASSERT_TRUE(archive_.open(b.writeTo(dir_, "a.xaf").c_str(), 2048));
    ASSERT_TRUE(fm_->registerVolume(&archive_, "ARC"));
  }
  void TearDown() override {
    // Tests that mount no archive come through here as well, hence the lookup before
    // unregistering. gtest also runs TearDown after a fatal failure in SetUp, when fm_ may still
    // be null.
    if (fm_ != nullptr && fm_->searchVolume("ARC") != nullptr) fm_->unregisterVolume("ARC");
    archive_.close();
    test::FileFixture::TearDown();
  }
  VolumeXAF archive_;
};

TEST_F(FileTest, ANewHandleIsClosed) {
  File f;
  // The request flag is the resting value of a closed handle: a synchronous open clears it and
  // close sets it again.
  EXPECT_EQ(f._nFlags, File::kFLAG_REQUEST);
  EXPECT_EQ(f.getState(), File::kSTATE_CLOSED);
  EXPECT_EQ(f._nPriority, 50u);
  EXPECT_EQ(f.getSize(), 0u);
  EXPECT_EQ(f._pBuffer, nullptr);
  EXPECT_EQ(File::_nAlignmentSize, 16u);

  File* one = File::create();
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->_nPriority, 50u);
  File::destroy(one);
  File::destroy(nullptr);
  // An array of no handles is still a non-null pointer and is given back through destroyArray like
  // a filled one.
  File* none = File::createArray(0);
  ASSERT_NE(none, nullptr);
  File::destroyArray(none);
  File* many = File::createArray(4);
  ASSERT_NE(many, nullptr);
  EXPECT_TRUE(aligned(many));
  uint32_t count = 0;
  // The first handle lies on a 16-byte boundary, so the count sits 12 bytes past the previous one:
  // for an array at 0x20 it is at 0x1C. Copying the bytes avoids reading handle storage through a
  // uint32_t pointer.
  std::memcpy(&count, reinterpret_cast<unsigned char*>(many) - 4, 4);
  EXPECT_EQ(count, 4u) << "the count sits right in front of the first handle";
  const std::string path = dir_.write("x.bin", patternBytes(10, 1));
  // Index 3 is the last of the four, so the array is destroyed with an open handle at its far end.
  EXPECT_TRUE(many[3].open(path.c_str(), false));
  File::destroyArray(many);  // closes the open handle
  File::destroyArray(nullptr);
}

TEST_F(FileTest, OpenAndClose) {
  const std::string path = dir_.write("one.bin", {0x41});
  File f;
  EXPECT_FALSE(f.open((dir_.path() + "/none").c_str(), false));
  EXPECT_EQ(f.getState(), File::kSTATE_CLOSED);
  EXPECT_EQ(f._pPath, nullptr);
  EXPECT_FALSE(f.open("NOVOLUME:x", true));
  ASSERT_TRUE(f.open(path.c_str(), false));
  // REQUESTED is the state of an opened handle before any load, for a synchronous open too.
  EXPECT_EQ(f.getState(), File::kSTATE_REQUESTED);
  EXPECT_EQ(f._nFlags, 0u);
  EXPECT_NE(f._pAccessor, nullptr) << "a synchronous handle keeps its accessor";
  EXPECT_EQ(f.getSize(), 2048u) << "whole sectors";
  EXPECT_EQ(f.getRealSize(), 1u);
  EXPECT_STREQ(f._pPath, path.c_str());
  EXPECT_NE(f.getRawHandle(), nullptr);
  f.close();
  EXPECT_EQ(f.getState(), File::kSTATE_CLOSED);
  EXPECT_EQ(f._nFlags, File::kFLAG_REQUEST);
  EXPECT_EQ(f._pAccessor, nullptr);
  // loadAuto relies on this: it closes the handle before it returns, and its caller still asks for
  // the sizes.
  EXPECT_EQ(f.getSize(), 2048u) << "close keeps the sizes";
  EXPECT_EQ(f.getRawHandle(), nullptr);

  ASSERT_TRUE(f.open(path.c_str(), true));
  EXPECT_EQ(f._nFlags, File::kFLAG_REQUEST);
  EXPECT_EQ(f._pAccessor, nullptr) << "a request handle gives its accessor back at once";
  EXPECT_EQ(f.getRawHandle(), nullptr);
  ASSERT_TRUE(f.open(path.c_str(), false)) << "an open handle is closed first";
  EXPECT_EQ(f._nFlags, 0u);
}

// A path that names no file, a directory, or a file this program may not read: every way of
// opening it fails, leaves the handle closed and holds no kit handle.
TEST_F(FileTest, OpeningWhatIsNoReadableFileFails) {
  const vantortest::PermissionsHold hold;
  const std::string locked = dir_.write("locked.bin", patternBytes(3000, 1));
  // Mode 0 does not stop a process with superuser rights, so the next line proves the file
  // unreadable before the cases depend on it.
  ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
  ASSERT_TRUE(vantortest::cannotOpenForReading(locked.c_str())) << "the file can still be read";
  const std::string sub = dir_.path() + "/sub";
  ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing", dir_.path() + "/none.bin"},
      {"a directory", sub},
      {"unreadable", locked},
  };
  // Taken before the first attempt and compared after each case while g is still alive, so a kit
  // handle kept by a failed open or load shows up as a higher count.
  const int32_t handles = media::openHandleCount();
  for (const auto& c : cases) {
    for (const bool forRequest : {true, false}) {
      File f;
      EXPECT_FALSE(f.open(c.path.c_str(), forRequest)) << c.what << " " << forRequest;
      EXPECT_EQ(f.getState(), File::kSTATE_CLOSED) << c.what;
      EXPECT_EQ(f._pPath, nullptr) << c.what;
      EXPECT_EQ(f._pAccessor, nullptr) << c.what;
      EXPECT_EQ(f._pKeptAccessor, nullptr) << c.what;
    }
    File g;
    EXPECT_FALSE(g.loadAuto(c.path.c_str())) << c.what;
    EXPECT_FALSE(g.loadAutoRequest(c.path.c_str(), nullptr, nullptr, 50)) << c.what;
    EXPECT_EQ(g.getState(), File::kSTATE_CLOSED) << c.what;
    EXPECT_EQ(media::openHandleCount(), handles) << c.what;
  }
  // A loadAutoRequest that returns false must not have left a request behind, since g is already
  // destroyed by now.
  EXPECT_TRUE(fm_->_pRequestQueue->isEmpty());
}

// Paths up to kInlinePathSize - 1 characters are kept in the handle, longer ones on the heap: at
// the limit and on either side of it, the same handle opened on each in turn (short after long
// and long after short) keeps the right path and loads the right file, synchronously and by
// request.
TEST_F(FileTest, PathsAtTheLimitOfTheHandlesOwnBufferOpenAndLoad) {
  // The limit includes the terminating zero: a path of limit - 1 characters fills the inline
  // buffer exactly, and one of limit characters goes to the heap.
  const size_t limit = File::kInlinePathSize;
  const std::string base = dir_.path() + "/";
  // Keeps the unsigned subtraction below from wrapping. The shortest path near the limit has limit
  // - 2 characters, which after the base and ".bin" leaves at least five for the name.
  ASSERT_LT(base.size() + 8, limit - 2) << "the temporary folder's path is too long for this test";
  struct Case {
    size_t length;
    bool inHandle;
  };
  const Case cases[] = {{limit - 2, true}, {limit - 1, true}, {limit, false}, {limit + 1, false},
                        {static_cast<size_t>(FileManager::kRestSize) - 1, false},
                        {base.size() + 5, true}};
  std::vector<std::string> paths;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The letter depends on the index, so no two cases share a file or folder. The last case, base
    // + 5 characters, becomes "f.bin".
    std::string name = std::string(cases[i].length - base.size() - 4, static_cast<char>('a' + i)) + ".bin";
    if (name.size() > 200) {
      // Past the longest file name: the path goes through a folder.
      name[100] = '/';
      // The slash replaces a letter, so the path keeps its length and the case still tests the
      // size it names. The folder has to exist before the file is written into it.
      ASSERT_EQ(::mkdir((base + name.substr(0, 100)).c_str(), 0700), 0);
    }
    const std::string p = base + name;
    ASSERT_EQ(p.size(), cases[i].length);
    // Length and seed both follow the index, so a handle that kept the previous path would load
    // bytes that differ from the expected ones.
    paths.push_back(dir_.write(name, patternBytes(100 + i, static_cast<uint32_t>(i))));
    ASSERT_EQ(paths.back(), p);
  }
  File f;
  for (int round = 0; round < 2; ++round) {
    for (size_t k = 0; k < std::size(cases); ++k) {
      // The first round runs 0 to 5 and the second 5 to 0, so the handle crosses between inline
      // and heap paths in both directions without a close in between.
      const size_t i = round == 0 ? k : std::size(cases) - 1 - k;
      // The parity flips with the round: file 1 is loaded by request in round 0 and synchronously
      // in round 1, so each file is loaded both ways.
      const bool request = ((i + static_cast<size_t>(round)) % 2) != 0;
      SCOPED_TRACE(testing::Message() << "length " << cases[i].length << (request ? " by request" : " synchronous"));
      ASSERT_TRUE(f.open(paths[i].c_str(), request));
      EXPECT_STREQ(f._pPath, paths[i].c_str());
      EXPECT_EQ(f._pPath == f._szInlinePath, cases[i].inHandle);
      Bytes buf(f.getSize(), 0xEE);
      if (request) {
        int calls = 0;
        // The lambda captures nothing and so converts to a plain function pointer; the counter
        // travels through the argument. Both calls and buf must live until the callback has run,
        // which the pump below waits for.
        ASSERT_TRUE(f.loadRequest(buf.data(), [](void*, int32_t, void* arg) { ++*static_cast<int*>(arg); }, &calls, 50));
        ASSERT_TRUE(pump([&] { return calls == 1; }));
      } else {
        ASSERT_TRUE(f.load(buf.data()));
      }
      const Bytes want = patternBytes(100 + i, static_cast<uint32_t>(i));
      EXPECT_EQ(std::memcmp(buf.data(), want.data(), want.size()), 0);
    }
  }
  f.close();
  EXPECT_EQ(f._pPath, nullptr);
  // Opening a null path on a closed handle is a plain failure and leaves no path behind.
  EXPECT_FALSE(f.open(nullptr, false));
  EXPECT_EQ(f._pPath, nullptr);
}

TEST_F(FileTest, SynchronousLoadOfAPlainFile) {
  const Bytes bytes = patternBytes(5000, 4);
  const std::string path = dir_.write("a.bin", bytes);
  File f;
  Bytes buf(8192, 0xEE);
  EXPECT_FALSE(f.load(buf.data())) << "closed";
  ASSERT_TRUE(f.open(path.c_str(), true));
  EXPECT_FALSE(f.load(buf.data())) << "opened for requests";
  // read and seek report failure as -1, because 0 is a valid sector count and a valid position.
  EXPECT_EQ(f.read(buf.data(), 1), -1);
  EXPECT_EQ(f.seek(0, File::kSEEK_BEGIN), -1);
  EXPECT_EQ(buf[0], 0xEE) << "nothing was read";

  ASSERT_TRUE(f.open(path.c_str(), false));
  ASSERT_EQ(f.getSize(), 3 * kSector);
  ASSERT_TRUE(f.load(buf.data()));
  EXPECT_EQ(std::memcmp(buf.data(), bytes.data(), bytes.size()), 0);
  // The file ends at byte 5000 and the buffer was filled with 0xEE, so a zero at byte 6143 shows
  // that the load wrote the padding too.
  EXPECT_EQ(buf[3 * kSector - 1], 0) << "the last sector is read whole";
  EXPECT_EQ(buf[3 * kSector], 0xEE) << "and nothing behind it";
  // Sector reads and seeks through the handle.
  EXPECT_EQ(f.seek(1, File::kSEEK_BEGIN), 1);
  Bytes sector(kSector);
  // Counts and positions are in sectors: after the seek to 1 this reads bytes 2048 to 4095.
  // Seeking to the end then gives 3, the size 6144 over 2048.
  EXPECT_EQ(f.read(sector.data(), 1), 1);
  EXPECT_EQ(std::memcmp(sector.data(), bytes.data() + kSector, kSector), 0);
  EXPECT_EQ(f.seek(0, File::kSEEK_END), 3);
}

TEST_F(FileTest, SynchronousLoadsOfArchiveMembers) {
  mountArchive();
  File f;
  ASSERT_TRUE(f.open("ARC:d/plain.bin", false));
  EXPECT_EQ(f._pDecoder, nullptr);
  EXPECT_EQ(f.getSize(), 3 * kSector);
  EXPECT_EQ(f.getRealSize(), 5000u);
  Bytes buf(f.getSize());
  ASSERT_TRUE(f.load(buf.data()));
  buf.resize(5000);
  EXPECT_EQ(buf, patternBytes(5000, 1));

  // An enciphered member passes through the decoder, which copies exactly its size.
  ASSERT_TRUE(f.open("ARC:d/ciphered.bin", false));
  EXPECT_NE(f._pDecoder, nullptr);
  EXPECT_EQ(f.getSize(), 3000u) << "the exact size of a packed file";
  EXPECT_EQ(f.getRawHandle(), nullptr);
  // Larger than the 3000 bytes expected, so that a decoder writing whole sectors would overwrite
  // the 0xEE checked at index 3000.
  Bytes out(4096, 0xEE);
  ASSERT_TRUE(f.load(out.data()));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 3000), patternBytes(3000, 2));
  EXPECT_EQ(out[3000], 0xEE) << "the decoder writes the size, not whole sectors";
  EXPECT_EQ(f._pPoolAlloc, nullptr) << "the pool is freed";
  EXPECT_EQ(f.getState(), File::kSTATE_COMPLETE);

  // A compression kind without an expander fails.
  ASSERT_TRUE(f.open("ARC:d/kind2.bin", false));
  // Opening succeeds, and the unsupported kind shows only when the data is expanded. The handle is
  // left STOPPED, not CLOSED.
  EXPECT_FALSE(f.load(out.data()));
  EXPECT_EQ(f.getState(), File::kSTATE_STOPPED);
}

TEST_F(FileTest, LoadAutoLeavesTheDataBehindAClosedHandle) {
  mountArchive();
  const std::string one = dir_.write("one.bin", {0x41});
  File f;
  // One call opens the file, provides the buffer, loads and closes. The buffer outlives the close
  // and stays until freeAutoBuffer or a later load replaces it.
  ASSERT_TRUE(f.loadAuto(one.c_str()));
  EXPECT_EQ(f.getState(), File::kSTATE_CLOSED);
  EXPECT_EQ(f.getSize(), 2048u);
  EXPECT_EQ(f.getRealSize(), 1u);
  ASSERT_NE(f._pBuffer, nullptr);
  EXPECT_TRUE(aligned(f._pBuffer));
  EXPECT_EQ(f._pBuffer[0], 0x41);

  ASSERT_TRUE(f.loadAuto("ARC:d/ciphered.bin"));
  EXPECT_EQ(f.getState(), File::kSTATE_CLOSED);
  EXPECT_EQ(f.getRealSize(), 3000u);
  EXPECT_EQ(Bytes(f._pBuffer, f._pBuffer + 3000), patternBytes(3000, 2));
  EXPECT_EQ(f._pDecoder, nullptr);

  // Unlike load on an open handle, which ends STOPPED for this member, loadAuto closes the handle
  // on failure as well.
  EXPECT_FALSE(f.loadAuto("ARC:d/kind2.bin"));
  EXPECT_EQ(f.getState(), File::kSTATE_CLOSED);
  EXPECT_FALSE(f.loadAuto("ARC:d/none"));
  f.freeAutoBuffer();
  EXPECT_EQ(f._pBuffer, nullptr);
  EXPECT_EQ(f._pAutoBuffer, nullptr);
}

TEST_F(FileTest, PoolThenExpand) {
  mountArchive();
  File f;
  EXPECT_FALSE(f.loadToPool()) << "closed";
  ASSERT_TRUE(f.open("ARC:d/ciphered.bin", true));
  EXPECT_FALSE(f.loadToPool()) << "a request handle";
  ASSERT_TRUE(f.open("ARC:d/ciphered.bin", false));
  ASSERT_TRUE(f.loadToPool());
  EXPECT_EQ(f.getState(), File::kSTATE_POOLED);
  EXPECT_NE(f._nFlags & File::kFLAG_POOL, 0u);
  // Pool mode lasts until the handle is closed or opened anew, so a second fill is refused and the
  // pooled data stays as it is.
  EXPECT_FALSE(f.loadToPool()) << "already in pool mode";
  // The pool stays, so it can be expanded again.
  for (int i = 0; i < 2; ++i) {
    Bytes out(3000);
    // Here load expands from the pool instead of reading the archive and returns the handle to
    // POOLED. Without loadToPool the same call frees its pool and ends COMPLETE.
    ASSERT_TRUE(f.load(out.data()));
    EXPECT_EQ(out, patternBytes(3000, 2));
    EXPECT_EQ(f.getState(), File::kSTATE_POOLED);
    EXPECT_NE(f._pPoolAlloc, nullptr);
  }
  // A plain file can be pooled too; the copy out of the pool is the file's whole sectors.
  ASSERT_TRUE(f.open("ARC:d/one.bin", false));
  // Accepted again because open closed the handle first, which ended the pool mode of the previous
  // member.
  ASSERT_TRUE(f.loadToPool());
  Bytes out(f.getSize(), 0xEE);
  ASSERT_TRUE(f.load(out.data()));
  EXPECT_EQ(out[0], 0x5A);
  f.close();
  EXPECT_EQ(f._pPoolAlloc, nullptr);
}

TEST_F(FileTest, AHandleIsRefusedWhileBusy) {
  const std::string path = dir_.write("a.bin", patternBytes(100, 1));
  File f;
  ASSERT_TRUE(f.open(path.c_str(), true));
  // No request exists; the state alone makes open, both automatic loads and the manager's close
  // refuse the handle.
  f.setState(File::kSTATE_READING);  // as if its request were being read
  EXPECT_FALSE(f.open(path.c_str(), true));
  EXPECT_FALSE(f.loadAuto(path.c_str()));
  EXPECT_FALSE(f.loadAutoRequest(path.c_str(), nullptr, nullptr, 50));
  EXPECT_FALSE(fm_->close(&f));
  EXPECT_EQ(f.getState(), File::kSTATE_READING);
  // Puts back the state that open had left, so that f does not go out of scope marked as being
  // read.
  f.setState(File::kSTATE_REQUESTED);
}

}  // namespace
}  // namespace gorlan
