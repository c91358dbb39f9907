// Tests of the streams: the look-ahead byte of the base, memory streams (reading, growth of
// the write buffer, modes), file streams on real temporary files, the adapter base's
// ownership of its inner stream, and the bytes each kind says it has left.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kormelin/FileStream.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/StreamAdapter.h"
#include "kormelin/tests/FileSupport.h"

using kormelin::FileStream;
using kormelin::MemoryStream;
using kormelin::Stream;
using kormelin::StreamAdapter;

namespace {

// An adapter that passes bytes through unchanged, to test the base's bookkeeping.
class PassAdapter : public StreamAdapter {
public:
  ~PassAdapter() override = default;
  // The guard comes before _pStream is used: a detached adapter has no inner stream, and a broken
  // one must not touch it, so both read 0 bytes. Going through the inner stream's public read also
  // delivers a byte that is pending there.
  unsigned _read(unsigned char* data, unsigned len) override { return isAvailable() ? _pStream->read(data, len) : 0; }
  unsigned _write(const unsigned char* data, unsigned len) override {
    return isAvailable() ? _pStream->write(data, len) : 0;
  }
  // Does nothing, so the flushes that BorrowedInnerStreamIsOnlyFlushed counts come from the
  // adapter base and not from this class.
  void _flush() override {}
};

// A memory stream that counts its flushes and its destruction.
class CountingStream : public MemoryStream {
public:
  // The counter belongs to the test and must outlive the stream, because the destructor writes
  // through the pointer. Tests therefore declare the int before the stream or the adapter that
  // owns it.
  explicit CountingStream(int* destroyed) : _destroyed(destroyed) {}
  ~CountingStream() override { ++*_destroyed; }
  void _flush() override { ++flushes; }
  int flushes = 0;

private:
  int* _destroyed;
};

// ---------------------------------------------------------------------------------------------
// Memory streams

TEST(MemoryStreamTest, NewStreamHasNoModeAndIsTerminated) {
  MemoryStream s;
  EXPECT_EQ(s.getStreamMode(), Stream::kSTREAM_MODE_NONE);
  EXPECT_EQ(s.getStreamState(), Stream::kSTREAM_STATE_NONE);
  EXPECT_EQ(s._peekByte, -1);
  EXPECT_FALSE(s.isAvailable());
  // A stream that was never opened counts as terminated, so a loop on isTerminated does not start.
  // A null read buffer behaves differently, see NullBufferReadsNothing.
  EXPECT_TRUE(s.isTerminated());
  EXPECT_EQ(s.getStreamSize(), 0u);
}

TEST(MemoryStreamTest, ReadsInPiecesUntilTheEnd) {
  const unsigned char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  MemoryStream s;
  s.initializeReadBuffer(bytes, sizeof bytes);
  EXPECT_EQ(s.getStreamMode(), Stream::kSTREAM_MODE_READ);
  EXPECT_EQ(s.getStreamState(), Stream::kSTREAM_STATE_OK);
  unsigned char buf[4] = {};
  std::vector<unsigned char> all;
  // Ten bytes in requests of 4 come as 4, 4 and 2: the last read is short rather than refused.
  const unsigned expected[3] = {4, 4, 2};
  for (unsigned want : expected) {
    EXPECT_FALSE(s.isTerminated());
    const unsigned n = s.read(buf, 4);
    ASSERT_EQ(n, want);
    all.insert(all.end(), buf, buf + n);
  }
  // The end is known as soon as the last byte has been handed out. A memory stream needs no extra
  // read that returns 0, whereas a file stream has to run into its end first.
  EXPECT_TRUE(s.isTerminated());
  EXPECT_EQ(all, std::vector<unsigned char>(bytes, bytes + 10));
  // Past the end: nothing, and no error.
  EXPECT_EQ(s.read(buf, 4), 0u);
  EXPECT_EQ(s.getStreamState(), Stream::kSTREAM_STATE_OK);
}

TEST(MemoryStreamTest, PeekedByteComesFirstAndZeroReadKeepsIt) {
  const unsigned char bytes[3] = {0xA0, 0xB1, 0xC2};
  MemoryStream s;
  s.initializeReadBuffer(bytes, 3);
  EXPECT_EQ(s.peek(), 0xA0);
  EXPECT_EQ(s.peek(), 0xA0) << "a second peek must not drop the first byte";
  unsigned char buf[3] = {};
  // A read of length 0 must leave the pending byte alone, or the byte 0xA0 would be lost before
  // the next read.
  EXPECT_EQ(s.read(buf, 0), 0u);
  EXPECT_EQ(s._peekByte, 0xA0);
  // The three bytes come from two places: the first from _peekByte, the other two from the buffer.
  // The look-ahead is empty again afterwards.
  ASSERT_EQ(s.read(buf, 3), 3u);
  EXPECT_EQ(buf[0], 0xA0);
  EXPECT_EQ(buf[1], 0xB1);
  EXPECT_EQ(buf[2], 0xC2);
  EXPECT_EQ(s._peekByte, -1);
  // At the end a peek finds nothing.
  EXPECT_EQ(s.peek(), -1);
}

// The bytes left after each step, a pending look-ahead byte counted among them.
TEST(MemoryStreamTest, BytesLeftCountFromTheReadPosition) {
  const unsigned char bytes[10] = {};
  MemoryStream s;
  EXPECT_EQ(s.getBytesLeft(), 0u) << "never opened";
  s.initializeReadBuffer(bytes, sizeof bytes);
  unsigned char buf[10];
  struct Step {
    const char* what;
    std::function<void()> run;
    uint64_t left;
  };
  // The steps run in order on one stream, so each starts where the one before it stopped. From 10
  // bytes, reading 3 leaves 7; the peek leaves 7, since the pending byte is still owed to the
  // reader; reading it leaves 6 and skipping 2 leaves 4. Seeking to 9 leaves one byte, of which a
  // read of 5 gets just that one. A new step in the middle changes the numbers expected after it.
  const Step steps[] = {
      {"opened", [] {}, 10},
      {"read 3", [&] { s.read(buf, 3); }, 7},
      {"peeked", [&] { s.peek(); }, 7},
      {"read the peeked byte", [&] { s.read(buf, 1); }, 6},
      {"skipped 2", [&] { s.skip(2); }, 4},
      {"sought to 9", [&] { s.seek(9); }, 1},
      {"read past the end", [&] { s.read(buf, 5); }, 0},
      {"sought past the end", [&] { s.seek(40); }, 0},
      {"reopened on 4 bytes", [&] { s.initializeReadBuffer(bytes, 4); }, 4},
      {"a null buffer", [&] { s.initializeReadBuffer(nullptr, 4); }, 0},
      {"writing", [&] { s.initializeWriteBuffer(16); }, 0},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(s.getBytesLeft(), step.left) << step.what;
  }
}

// Reading in place: a stream being read lends the rest of its buffer, none while a byte is
// pending, and passing over lent bytes moves the read position as reading them would.
TEST(MemoryStreamTest, LendsTheRestOfItsBufferInPlace) {
  unsigned char bytes[10];
  for (unsigned char i = 0; i < 10; ++i) bytes[i] = i;
  MemoryStream s;
  // Starts at a value no step expects, so the 0 checked below proves that the call writes the
  // count even when it lends nothing.
  uint64_t n = 99;
  EXPECT_EQ(s.getBytesInPlace(n), nullptr) << "never opened";
  EXPECT_EQ(n, 0u);
  s.initializeReadBuffer(bytes, sizeof bytes);
  unsigned char buf[10];
  struct Step {
    const char* what;
    std::function<void()> run;
    const unsigned char* at;  // null: nothing lent
    uint64_t n;
  };
  // The steps depend on each other. After 3 bytes are read, the rest starts at bytes + 3. While a
  // byte is pending nothing is lent, and passBytesInPlace(2) has no effect: once that byte is read
  // the rest starts at bytes + 4, not bytes + 6. Passing 9 when 4 are left stops at the end, where
  // the result is null and 0 rather than a pointer behind the buffer. In write mode nothing is
  // lent either.
  const Step steps[] = {
      {"opened", [] {}, bytes, 10},
      {"read 3", [&] { s.read(buf, 3); }, bytes + 3, 7},
      {"peeked", [&] { s.peek(); }, nullptr, 0},
      {"passed while a byte is pending", [&] { s.passBytesInPlace(2); }, nullptr, 0},
      {"read the peeked byte", [&] { s.read(buf, 1); }, bytes + 4, 6},
      {"passed 2", [&] { s.passBytesInPlace(2); }, bytes + 6, 4},
      {"passed 9", [&] { s.passBytesInPlace(9); }, nullptr, 0},
      {"reopened", [&] { s.initializeReadBuffer(bytes, 4); }, bytes, 4},
      {"writing", [&] { s.initializeWriteBuffer(16); }, nullptr, 0},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(s.getBytesInPlace(n), step.at) << step.what;
    EXPECT_EQ(n, step.n) << step.what;
  }
}

TEST(MemoryStreamTest, FlushAndModeChangesDropThePendingByte) {
  const unsigned char bytes[2] = {7, 8};
  MemoryStream s;
  s.initializeReadBuffer(bytes, 2);
  s.peek();
  s.flush();
  EXPECT_EQ(s._peekByte, -1);
  s.peek();
  // Opening again while a byte is pending must clear it. Otherwise the read below would serve a
  // byte left from the earlier pass before the first byte of the buffer.
  s.initializeReadBuffer(bytes, 2);
  EXPECT_EQ(s._peekByte, -1);
  unsigned char b = 0;
  ASSERT_EQ(s.read(&b, 1), 1u);
  EXPECT_EQ(b, 7);
}

TEST(MemoryStreamTest, SeekAndSkip) {
  const unsigned char bytes[6] = {10, 11, 12, 13, 14, 15};
  MemoryStream s;
  s.initializeReadBuffer(bytes, 6);
  unsigned char b = 0;
  // Positions are absolute and count from 0, so seek(4) makes the fifth byte, 14, the next one
  // read.
  EXPECT_TRUE(s.seek(4));
  ASSERT_EQ(s.read(&b, 1), 1u);
  EXPECT_EQ(b, 14);
  EXPECT_TRUE(s.seek(0));
  s.peek();
  EXPECT_TRUE(s.seek(2));
  EXPECT_EQ(s._peekByte, -1) << "a seek drops the look-ahead byte";
  ASSERT_EQ(s.read(&b, 1), 1u);
  EXPECT_EQ(b, 12);
  // The look-ahead byte is the first one passed over.
  s.peek();
  // After 12 was read the next byte is 13, which the peek holds. Skipping 2 passes over 13 and 14,
  // so the read gets 15. If the pending byte were not counted, the skip would go one byte too far.
  EXPECT_EQ(s.skip(2), 2u);
  ASSERT_EQ(s.read(&b, 1), 1u);
  EXPECT_EQ(b, 15);
  EXPECT_TRUE(s.seek(1));
  // The result is the number of bytes really passed: from position 1 of 6 there are 5, however
  // many are asked for.
  EXPECT_EQ(s.skip(100), 5u);
  EXPECT_TRUE(s.isTerminated());
  // A target behind the end is reported as a failure, and the position is 6, the end. Position 6
  // itself is valid, as the next seek shows, although nothing can be read there.
  EXPECT_FALSE(s.seek(7));
  EXPECT_EQ(s.getReadPosition(), 6u);
  EXPECT_TRUE(s.seek(6));
  EXPECT_EQ(s.read(&b, 1), 0u);
}

TEST(MemoryStreamTest, WriteBufferGrowsByTheExtensibleRule) {
  MemoryStream s;
  s.initializeWriteBuffer(0);
  EXPECT_EQ(s.getStreamMode(), Stream::kSTREAM_MODE_WRITE);
  std::vector<unsigned char> bytes(65);
  // The values run from 0 to 192 in steps of 3, so they fit a byte without wrapping and all
  // differ. A byte lost or moved while the buffer grows therefore shows in the comparison.
  for (unsigned i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 3);
  EXPECT_EQ(s.write(bytes.data(), 65), 65u);
  EXPECT_EQ(s.getWriteSize(), 65u);
  // 65 is one more than 64, so the growth rule ends at a reserve of 128. A size given to
  // initializeWriteBuffer is not rounded like this.
  EXPECT_EQ(s.getWriteBuffer()._reserve, 128u);
  EXPECT_EQ(std::vector<unsigned char>(s.getWriteData(), s.getWriteData() + 65), bytes);
  // Never a read buffer: never terminated in write mode, however much is written.
  for (int i = 0; i < 100; ++i) s.write(bytes.data(), 65);
  EXPECT_FALSE(s.isTerminated());
}

TEST(MemoryStreamTest, InitializeWriteBufferReservesExactlyAndEmpties) {
  MemoryStream s;
  s.initializeWriteBuffer(1000);
  EXPECT_EQ(s.getWriteBuffer()._reserve, 1000u);
  const unsigned char b[3] = {1, 2, 3};
  s.write(b, 3);
  // Starting again resets the written size to 0 but asks for less than is reserved, so the storage
  // of 1000 bytes stays.
  s.initializeWriteBuffer(10);
  EXPECT_EQ(s.getWriteSize(), 0u);
  EXPECT_EQ(s.getWriteBuffer()._reserve, 1000u) << "the buffer never shrinks";
}

TEST(MemoryStreamTest, ReadAndWriteSidesAreIndependent) {
  const unsigned char bytes[2] = {5, 6};
  MemoryStream s;
  s.initializeWriteBuffer(0);
  s.write(bytes, 2);
  // The two sides have separate storage, and a change of mode touches only the side being
  // initialised. Here the read buffer points at the test's own array, which must stay alive while
  // the stream uses it.
  s.initializeReadBuffer(bytes, 2);
  EXPECT_EQ(s.getWriteSize(), 2u) << "switching to read keeps what was written";
  s.initializeWriteBuffer(0);
  EXPECT_EQ(s._pReadBuffer, bytes) << "switching to write keeps the read pointer";
  // In write mode with a read buffer present, reading still serves the read buffer.
  EXPECT_FALSE(s.isTerminated());
}

TEST(MemoryStreamTest, NullBufferReadsNothing) {
  MemoryStream s;
  // The length of 100 is ignored when the pointer is null. Because such a stream does not report
  // its end, a loop that waits for isTerminated alone would not finish; the read count of 0 has to
  // stop it.
  s.initializeReadBuffer(nullptr, 100);
  unsigned char b[4];
  EXPECT_EQ(s.read(b, 4), 0u);
  EXPECT_FALSE(s.isTerminated()) << "no read buffer: not terminated";
}

// ---------------------------------------------------------------------------------------------
// File streams

class FileStreamTest : public ::testing::Test {
protected:
  // A fatal failure in SetUp makes the framework skip the test body, so no test runs without its
  // temporary directory.
  void SetUp() override { ASSERT_TRUE(_temp.made()); }

  void writeFile(const std::vector<unsigned char>& bytes) { kormelin_test::writeFile(_path, bytes); }
  std::vector<unsigned char> readFile() { return kormelin_test::readFile(_path); }

  // Must be declared before _path, whose initialiser calls _temp.file: members are initialised in
  // the order of their declaration. Each test gets a new fixture object and so its own directory
  // object.
  const vantortest::TempDir _temp{"kormelin_stream"};
  const std::string _path = _temp.file("file.bin");
};

TEST_F(FileStreamTest, WritesThenReadsBack) {
  std::vector<unsigned char> bytes(5000);
  // The pattern repeats every 256 bytes. Neither 3000 nor 4000, where the writes and reads are
  // split, is a multiple of 256, so a piece stored in the wrong place is noticed.
  for (unsigned i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
  {
    FileStream out;
    ASSERT_TRUE(out.open(_path.c_str(), Stream::kSTREAM_MODE_WRITE));
    EXPECT_EQ(out.getStreamMode(), Stream::kSTREAM_MODE_WRITE);
    EXPECT_EQ(out.getStreamState(), Stream::kSTREAM_STATE_OK);
    EXPECT_EQ(out.write(bytes.data(), 3000), 3000u);
    EXPECT_EQ(out.write(bytes.data() + 3000, 2000), 2000u);
  }  // the destructor closes the file
  EXPECT_EQ(readFile(), bytes);

  FileStream in;
  ASSERT_TRUE(in.open(_path.c_str(), Stream::kSTREAM_MODE_READ));
  EXPECT_EQ(in.getStreamSize(), 0u) << "the platform does not determine file sizes";
  // Larger than the file, so that the second read asks for 2000 bytes where 1000 are left. That
  // short read is what makes the stream terminated; after the first 4000 it is not.
  std::vector<unsigned char> back(6000);
  EXPECT_EQ(in.read(back.data(), 4000), 4000u);
  EXPECT_FALSE(in.isTerminated());
  EXPECT_EQ(in.read(back.data() + 4000, 2000), 1000u);
  EXPECT_TRUE(in.isTerminated());
  back.resize(5000);
  EXPECT_EQ(back, bytes);
  // Closing brings mode and state back to the values of a stream that was never opened.
  in.close();
  EXPECT_EQ(in.getStreamMode(), Stream::kSTREAM_MODE_NONE);
  EXPECT_EQ(in.getStreamState(), Stream::kSTREAM_STATE_NONE);
  EXPECT_TRUE(in.isTerminated());
}

TEST_F(FileStreamTest, EmptyFileIsNotTerminatedBeforeTheFirstRead) {
  writeFile({});
  FileStream in;
  ASSERT_TRUE(in.open(_path.c_str(), Stream::kSTREAM_MODE_READ));
  // An open file finds its end only by reading. Callers must check the count returned by read and
  // not rely on isTerminated before it.
  EXPECT_FALSE(in.isTerminated());
  unsigned char b;
  EXPECT_EQ(in.read(&b, 1), 0u);
  EXPECT_TRUE(in.isTerminated());
}

TEST_F(FileStreamTest, OpenFailures) {
  FileStream s;
  EXPECT_FALSE(s.open(_path.c_str(), Stream::kSTREAM_MODE_NONE));
  EXPECT_EQ(s.getStreamMode(), Stream::kSTREAM_MODE_NONE);
  EXPECT_EQ(s.getStreamState(), Stream::kSTREAM_STATE_ERROR);

  // The parent directory does not exist, so opening fails for writing too. A file merely missing
  // from an existing directory would be created by write mode.
  const std::string missing = _path + ".missing/none";
  EXPECT_FALSE(s.open(missing.c_str(), Stream::kSTREAM_MODE_READ));
  // The requested mode is kept although the open failed, unlike the call with kSTREAM_MODE_NONE
  // above. The mode alone thus does not tell whether a file is open; the state and isAvailable do.
  EXPECT_EQ(s.getStreamMode(), Stream::kSTREAM_MODE_READ);
  EXPECT_EQ(s.getStreamState(), Stream::kSTREAM_STATE_ERROR);
  EXPECT_FALSE(s.isAvailable());
  EXPECT_TRUE(s.isTerminated());
  unsigned char b[4] = {1, 2, 3, 4};
  EXPECT_EQ(s.read(b, 4), 0u);
  EXPECT_EQ(s.write(b, 4), 0u);
  s.flush();  // harmless without a file

  EXPECT_FALSE(s.open(missing.c_str(), Stream::kSTREAM_MODE_WRITE));
  EXPECT_FALSE(s.open(nullptr, Stream::kSTREAM_MODE_READ));
  EXPECT_EQ(s.getStreamState(), Stream::kSTREAM_STATE_ERROR);
}

TEST_F(FileStreamTest, ReopeningClosesTheFirstFile) {
  writeFile({1, 2, 3});
  FileStream s;
  ASSERT_TRUE(s.open(_path.c_str(), Stream::kSTREAM_MODE_READ));
  unsigned char b[3];
  // Moves the position to 1, so that the read of 3 bytes after reopening can succeed only from the
  // start of the file.
  EXPECT_EQ(s.read(b, 1), 1u);
  // Reopening starts from the beginning of the file again.
  ASSERT_TRUE(s.open(_path.c_str(), Stream::kSTREAM_MODE_READ));
  ASSERT_EQ(s.read(b, 3), 3u);
  EXPECT_EQ(b[0], 1);
  // Opening for writing truncates.
  ASSERT_TRUE(s.open(_path.c_str(), Stream::kSTREAM_MODE_WRITE));
  s.close();
  EXPECT_TRUE(readFile().empty());
}

TEST_F(FileStreamTest, BytesLeftFollowTheFilePosition) {
  writeFile(std::vector<unsigned char>(5000, 0x5A));
  FileStream in;
  EXPECT_EQ(in.getBytesLeft(), 0u) << "never opened";
  ASSERT_TRUE(in.open(_path.c_str(), Stream::kSTREAM_MODE_READ));
  EXPECT_EQ(in.getBytesLeft(), 5000u);
  uint64_t lent = 1;
  EXPECT_EQ(in.getBytesInPlace(lent), nullptr) << "a file is not in memory";
  EXPECT_EQ(lent, 0u);
  std::vector<unsigned char> buf(6000);
  // 5000 less 1200 leaves 3800. The peek below takes one more byte from the file, yet the count
  // must stay, as the next read still delivers that byte.
  ASSERT_EQ(in.read(buf.data(), 1200), 1200u);
  EXPECT_EQ(in.getBytesLeft(), 3800u);
  in.peek();
  EXPECT_EQ(in.getBytesLeft(), 3800u) << "the pending byte is still to be read";
  // The 3800 bytes include the pending one, so the result matches what getBytesLeft promised.
  EXPECT_EQ(in.read(buf.data(), 6000), 3800u);
  EXPECT_EQ(in.getBytesLeft(), 0u);
  in.close();
  EXPECT_EQ(in.getBytesLeft(), 0u);
  // Reopened, the file is measured again; written files have nothing to read.
  ASSERT_TRUE(in.open(_path.c_str(), Stream::kSTREAM_MODE_READ));
  EXPECT_EQ(in.getBytesLeft(), 5000u);
  ASSERT_TRUE(in.open(_path.c_str(), Stream::kSTREAM_MODE_WRITE));
  EXPECT_EQ(in.getBytesLeft(), 0u);
}

TEST_F(FileStreamTest, APipeCannotTellItsBytesLeft) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const unsigned char sent[3] = {1, 2, 3};
  // Three bytes fit in the pipe's buffer, so this write does not wait for a reader. The write end
  // is closed next, so that the later read of 4 ends with 3 bytes instead of blocking for a
  // fourth.
  ASSERT_EQ(::write(fds[1], sent, 3), 3);
  ::close(fds[1]);
  FileStream in;
  // On Linux, opening this path gives a new descriptor for the same pipe, which lets a function
  // that takes a path open a pipe. fds[0] must stay open until then, since the path names it.
  ASSERT_TRUE(in.open(("/proc/self/fd/" + std::to_string(fds[0])).c_str(), Stream::kSTREAM_MODE_READ));
  ::close(fds[0]);  // the stream holds its own descriptor
  EXPECT_EQ(in.getBytesLeft(), Stream::kUNKNOWN_SIZE);
  unsigned char got[4] = {};
  EXPECT_EQ(in.read(got, 4), 3u) << "opening did not lose bytes of the pipe";
  EXPECT_EQ(got[2], 3);
  // Still unknown after the pipe has been drained: kUNKNOWN_SIZE must not be taken for a count,
  // nor 0 be expected at the end.
  EXPECT_EQ(in.getBytesLeft(), Stream::kUNKNOWN_SIZE);
}

TEST_F(FileStreamTest, FlushMakesBytesVisible) {
  FileStream out;
  ASSERT_TRUE(out.open(_path.c_str(), Stream::kSTREAM_MODE_WRITE));
  const unsigned char b[2] = {9, 8};
  out.write(b, 2);
  out.flush();
  // The file is read while out is still open, so the bytes can have arrived only through the flush
  // and not through the closing destructor.
  EXPECT_EQ(readFile(), (std::vector<unsigned char>{9, 8}));
}

// ---------------------------------------------------------------------------------------------
// Adapter base

TEST(StreamAdapterTest, DetachedAdapterReportsNothing) {
  PassAdapter a;
  EXPECT_EQ(a.getStreamMode(), Stream::kSTREAM_MODE_NONE);
  EXPECT_EQ(a.getStreamState(), Stream::kSTREAM_STATE_NONE);
  EXPECT_FALSE(a.isAvailable());
  EXPECT_TRUE(a.isTerminated());
  EXPECT_EQ(a.getStreamSize(), 0u);
}

TEST(StreamAdapterTest, ModeAndStateAreTheInnerStreams) {
  const unsigned char bytes[3] = {1, 2, 3};
  MemoryStream inner;
  inner.initializeReadBuffer(bytes, 3);
  PassAdapter a;
  // The false means borrowed. The inner stream is a local variable here, and an adapter that owned
  // it would delete an object that is not on the heap.
  a.attach(&inner, false);
  EXPECT_EQ(a.getStreamMode(), Stream::kSTREAM_MODE_READ);
  EXPECT_EQ(a.getStreamState(), Stream::kSTREAM_STATE_OK);
  a.setStreamMode(Stream::kSTREAM_MODE_WRITE);
  a.setStreamState(Stream::kSTREAM_STATE_ERROR);
  EXPECT_EQ(a.getStreamMode(), Stream::kSTREAM_MODE_READ) << "setters do nothing on an adapter";
  // The adapter's own _mode stays unused, so code must ask getStreamMode, which answers for the
  // inner stream.
  EXPECT_EQ(a._mode, Stream::kSTREAM_MODE_NONE);
  EXPECT_TRUE(a.isAvailable());
  unsigned char b[3];
  EXPECT_EQ(a.read(b, 3), 3u);
  EXPECT_TRUE(a.isTerminated());
  // A broken adapter reports unusable whatever its inner stream does.
  inner.initializeReadBuffer(bytes, 3);
  a._bBroken = 1;
  EXPECT_FALSE(a.isAvailable());
  EXPECT_TRUE(a.isTerminated());
  a.detach();
}

TEST(StreamAdapterTest, OwnedInnerStreamIsDeletedOnDetachReattachAndDestruction) {
  int destroyed = 0;
  {
    PassAdapter a;
    auto* first = new CountingStream(&destroyed);
    a.attach(first, true);
    a.detach();
    EXPECT_EQ(destroyed, 1);
    // The pointer is cleared along with the deletion, so the adapter does not keep the address of
    // a dead stream.
    EXPECT_EQ(a.getStream(), nullptr);

    a.attach(new CountingStream(&destroyed), true);
    // Attaching deletes the second stream of the test, which brings the count from 1 to 2. The
    // third is left for the destructor.
    a.attach(new CountingStream(&destroyed), true);
    EXPECT_EQ(destroyed, 2) << "re-attaching lets go of the first stream";
  }
  EXPECT_EQ(destroyed, 3) << "the destructor deletes the owned stream";
}

TEST(StreamAdapterTest, BorrowedInnerStreamIsOnlyFlushed) {
  int destroyed = 0;
  CountingStream inner(&destroyed);
  {
    PassAdapter a;
    a.attach(&inner, false);
    a.detach();
    EXPECT_EQ(inner.flushes, 1);
    // Left attached on purpose: the adapter's destructor must let go of the stream too, which
    // gives the second flush but no deletion.
    a.attach(&inner, false);
  }
  EXPECT_EQ(inner.flushes, 2);
  EXPECT_EQ(destroyed, 0);
}

TEST(StreamAdapterTest, AdaptersCannotTellTheBytesLeft) {
  const unsigned char bytes[4] = {4, 3, 2, 1};
  MemoryStream inner;
  inner.initializeReadBuffer(bytes, 4);
  PassAdapter a;
  EXPECT_EQ(a.getBytesLeft(), Stream::kUNKNOWN_SIZE);
  a.attach(&inner, false);
  EXPECT_EQ(inner.getBytesLeft(), 4u);
  // Not even an adapter that passes bytes unchanged forwards the count of 4 known to its inner
  // stream. Being detached gives the same answer, not 0.
  EXPECT_EQ(a.getBytesLeft(), Stream::kUNKNOWN_SIZE);
  a.peek();
  EXPECT_EQ(a.getBytesLeft(), Stream::kUNKNOWN_SIZE) << "a pending byte does not make the count known";
}

TEST(StreamAdapterTest, AdaptersChain) {
  const unsigned char bytes[4] = {4, 3, 2, 1};
  auto* inner = new MemoryStream;
  inner->initializeReadBuffer(bytes, 4);
  auto* middle = new PassAdapter;
  middle->attach(inner, true);
  PassAdapter outer;
  // Ownership runs down the chain: outer, on the stack, deletes middle, whose destructor deletes
  // inner. Both therefore have to come from new, and the test must not delete them itself.
  outer.attach(middle, true);
  EXPECT_EQ(outer.getStreamMode(), Stream::kSTREAM_MODE_READ);
  unsigned char b[4] = {};
  EXPECT_EQ(outer.read(b, 4), 4u);
  EXPECT_EQ(b[3], 1);
  EXPECT_TRUE(outer.isTerminated());
}

}  // namespace
