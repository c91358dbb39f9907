// Streaming requests: the ring of two buffers with its threshold and leftovers, the
// header-first protocol, stopping and cancelling streams, and a read error in the middle.
#include <gtest/gtest.h>

#include <cstring>

#include "files/File.h"
#include "files/RequestQueue.h"
#include "files/VolumeXAF.h"
#include "files/tests/FileFixture.h"

namespace gorlan {
namespace {

using test::Bytes;
using test::patternBytes;
using test::XafBuilder;
constexpr int32_t kSector = 2048;

// A ring consumer: keeps what it consumes; can answer 0 at one call, or take half.
struct RingConsumer {
  Bytes got;
  std::vector<int32_t> offered;
  std::vector<Bytes> offers;
  int calls = 0;
  int zeroAt = -1;
  size_t halfUntil = 0;  // take half of each offer while fewer bytes than this were kept
  int ends = 0;

  static int32_t ring(void* arg, void* data, int32_t bytes) {
    auto* self = static_cast<RingConsumer*>(arg);
    const auto* p = static_cast<unsigned char*>(data);
    self->offered.push_back(bytes);
    self->offers.emplace_back(p, p + bytes);
    const int call = self->calls++;
    if (call == self->zeroAt) return 0;
    int32_t take = bytes;
    if (self->got.size() < self->halfUntil) take = bytes / 2;
    self->got.insert(self->got.end(), p, p + take);
    return take;
  }
  static int32_t end(void* arg, void*, int32_t) {
    auto* self = static_cast<RingConsumer*>(arg);
    ++self->ends;
    self->got.clear();  // the stream starts over
    return 1;
  }
};

class StreamRequestTest : public test::FileFixture {};

TEST_F(StreamRequestTest, RingDeliversTheWholeFile) {
  const Bytes a = patternBytes(50000, 1);
  const std::string path = dir_.write("a.bin", a);
  RingConsumer c;
  File f;
  ASSERT_TRUE(f.loadStreamRequest(path.c_str(), 4, 5000, &RingConsumer::ring, &c, 50));
  EXPECT_NE(f._nFlags & File::kFLAG_STREAM_RING, 0u);
  ASSERT_TRUE(pump([&] { return f.getState() == File::kSTATE_CLOSED; }));
  ASSERT_GE(c.got.size(), a.size());
  EXPECT_EQ(Bytes(c.got.begin(), c.got.begin() + static_cast<long>(a.size())), a);
  EXPECT_EQ(c.got.size(), 25u * kSector) << "whole sectors, the last one padded";
  for (int32_t n : c.offered) EXPECT_LE(n, 4 * kSector);
  EXPECT_EQ(c.ends, 0) << "a normal end calls no end callback";
}

TEST_F(StreamRequestTest, RingKeepsWhatTheConsumerLeaves) {
  const Bytes a = patternBytes(60000, 2);
  const std::string path = dir_.write("a.bin", a);
  RingConsumer c;
  c.zeroAt = 1;
  c.halfUntil = 20000;
  File f;
  ASSERT_TRUE(f.loadStreamRequest(path.c_str(), 4, 3000, &RingConsumer::ring, &c, 50));
  ASSERT_TRUE(pump([&] { return f.getState() == File::kSTATE_CLOSED; }));
  ASSERT_GE(c.offers.size(), 3u);
  // The offer refused with 0 comes again (here the ring was full, so nothing could follow).
  const Bytes& refused = c.offers[1];
  const Bytes& again = c.offers[2];
  ASSERT_GE(again.size(), refused.size());
  EXPECT_TRUE(std::equal(refused.begin(), refused.end(), again.begin()));
  ASSERT_GE(c.got.size(), a.size());
  EXPECT_EQ(Bytes(c.got.begin(), c.got.begin() + static_cast<long>(a.size())), a);
}

TEST_F(StreamRequestTest, BelowTheThresholdBytesAccumulate) {
  const Bytes a = patternBytes(16 * kSector, 3);
  const std::string path = dir_.write("a.bin", a);
  media::setSectorsPerStep(1);
  RingConsumer c;
  File f;
  // Each read brings the whole free part of the ring; with the threshold at a full ring, a
  // delivery waits for a full buffer.
  ASSERT_TRUE(f.loadStreamRequest(path.c_str(), 4, 4 * kSector, &RingConsumer::ring, &c, 50));
  ASSERT_TRUE(pump([&] { return f.getState() == File::kSTATE_CLOSED; }));
  for (size_t i = 0; i + 1 < c.offered.size(); ++i) EXPECT_EQ(c.offered[i], 4 * kSector) << i;
  EXPECT_EQ(c.got, a);
}

// A consumer that leaves all but a few bytes of a full ring: what stays behind leaves less than a
// sector of room, so no read can add to it. The ring must be offered again, not read for ever.
TEST_F(StreamRequestTest, ARingWithLessThanASectorOfRoomIsOfferedAgain) {
  const Bytes a = patternBytes(16 * kSector, 5);
  const std::string path = dir_.write("a.bin", a);
  struct Nibbler {
    Bytes got;
    int calls = 0;
    static int32_t ring(void* arg, void* data, int32_t bytes) {
      auto* self = static_cast<Nibbler*>(arg);
      const auto* p = static_cast<unsigned char*>(data);
      const int32_t take = self->calls++ == 0 ? 100 : bytes;
      self->got.insert(self->got.end(), p, p + take);
      return take;
    }
  } c;
  File f;
  ASSERT_TRUE(f.loadStreamRequest(path.c_str(), 4, 4 * kSector, &Nibbler::ring, &c, 50));
  ASSERT_TRUE(pump([&] { return f.getState() == File::kSTATE_CLOSED; }, 200));
  EXPECT_EQ(c.got, a);
  EXPECT_GE(c.calls, 2);
}

// The header-first protocol: the first chunk says how long the header is.
struct HeaderConsumer {
  Bytes headerBytes;
  int headerCalls = 0;
  int notReadyFor = 1;  // answer 0 this many times first
  int endAnswers = 1;   // the end callback answers 0 until this many calls
  int endCalls = 0;
  int32_t firstLength = 0;
  int32_t firstBytes = 0;
  RingConsumer ring;

  static int32_t first(void* arg, void* data, int32_t bytes) {
    auto* self = static_cast<HeaderConsumer*>(arg);
    self->firstBytes = bytes;
    int32_t length = 0;
    std::memcpy(&length, data, 4);
    self->firstLength = length;
    return length;
  }
  static int32_t header(void* arg, void* data, int32_t bytes) {
    auto* self = static_cast<HeaderConsumer*>(arg);
    if (self->headerCalls++ < self->notReadyFor) return 0;
    const auto* p = static_cast<unsigned char*>(data);
    self->headerBytes.assign(p, p + bytes);
    return 1;
  }
  static int32_t end(void* arg, void*, int32_t) {
    auto* self = static_cast<HeaderConsumer*>(arg);
    return ++self->endCalls >= self->endAnswers ? 1 : 0;
  }
};

Bytes headerFile(int32_t headerLength, size_t total) {
  Bytes b = patternBytes(total, 9);
  std::memcpy(b.data(), &headerLength, 4);
  return b;
}

void prepare(StreamInfo& info, HeaderConsumer& c) {
  std::memset(&info, 0, sizeof info);
  info.pfnFirstChunk = &HeaderConsumer::first;
  info.pfnHeader = &HeaderConsumer::header;
  info.pfnRing = &RingConsumer::ring;
  info.pfnEnd = &HeaderConsumer::end;
  info.pFirstArg = &c;
  info.pHeaderArg = &c;
  info.pRingArg = &c.ring;
  info.nRingSectors = 0;  // the default ring
  info.nThreshold = 1;
}

TEST_F(StreamRequestTest, HeaderFirstThenRing) {
  const Bytes a = headerFile(6000, 70000);
  const std::string path = dir_.write("h.bin", a);
  HeaderConsumer c;
  c.notReadyFor = 2;
  StreamInfo info;
  prepare(info, c);
  File f;
  ASSERT_TRUE(f.loadStreamRequest(path.c_str(), &info, 2000, 50));
  EXPECT_EQ(info.nChunkSectors, 1);
  EXPECT_EQ(info.nRingSectors, 32);
  EXPECT_EQ(info.nPhase, 1);
  ASSERT_TRUE(pump([&] { return f.getState() == File::kSTATE_CLOSED; }));
  EXPECT_EQ(c.firstLength, 6000);
  EXPECT_EQ(c.firstBytes, kSector);
  EXPECT_EQ(c.headerCalls, 3) << "asked again while the consumer was not ready";
  ASSERT_EQ(c.headerBytes.size(), 3u * kSector);
  EXPECT_EQ(Bytes(c.headerBytes.begin(), c.headerBytes.begin() + 6000), Bytes(a.begin(), a.begin() + 6000));
  // The ring continues behind the header's sectors.
  const Bytes rest(a.begin() + 3 * kSector, a.end());
  ASSERT_GE(c.ring.got.size(), rest.size());
  EXPECT_EQ(Bytes(c.ring.got.begin(), c.ring.got.begin() + static_cast<long>(rest.size())), rest);
  EXPECT_EQ(info.nPhase, 4);
  EXPECT_EQ(info.pBuffer[0], nullptr) << "the handle freed its buffers";
}

TEST_F(StreamRequestTest, AHeaderRefusedEndsTheStream) {
  const std::string path = dir_.write("h.bin", headerFile(0, 10000));
  HeaderConsumer c;
  StreamInfo info;
  prepare(info, c);
  File f;
  ASSERT_TRUE(f.loadStreamRequest(path.c_str(), &info, 2048, 50));
  ASSERT_TRUE(pump([&] { return f.getState() == File::kSTATE_CLOSED; }));
  EXPECT_EQ(c.headerCalls, 0) << "a header length of 0 ends the stream at the first chunk";

  // A header length shorter than the first chunk still gets the chunk.
  const Bytes shortHeader = headerFile(100, 20000);
  HeaderConsumer d;
  d.notReadyFor = 0;
  prepare(info, d);
  ASSERT_TRUE(f.loadStreamRequest(dir_.write("s.bin", shortHeader).c_str(), &info, 4096, 50));
  ASSERT_TRUE(pump([&] { return f.getState() == File::kSTATE_CLOSED; }));
  EXPECT_EQ(d.headerBytes.size(), 2u * kSector);
}

// The first chunk's answer comes from the file's own bytes: a header longer than the file ends
// the stream instead of sizing a buffer by it.
TEST_F(StreamRequestTest, AHeaderLongerThanTheFileEndsTheStream) {
  const std::string path = dir_.write("h.bin", headerFile(0x7FFFF000, 10000));
  HeaderConsumer c;
  c.notReadyFor = 0;
  StreamInfo info;
  prepare(info, c);
  File f;
  ASSERT_TRUE(f.loadStreamRequest(path.c_str(), &info, 2048, 50));
  ASSERT_TRUE(pump([&] { return f.getState() == File::kSTATE_CLOSED; }, 20));
  EXPECT_EQ(c.firstLength, 0x7FFFF000);
  EXPECT_EQ(c.headerCalls, 0);
  EXPECT_TRUE(fm_->_pRequestQueue->isEmpty());

  // A header as long as the whole file is still one.
  const Bytes whole = headerFile(5 * kSector, 5 * kSector);
  HeaderConsumer d;
  d.notReadyFor = 0;
  prepare(info, d);
  ASSERT_TRUE(f.loadStreamRequest(dir_.write("w.bin", whole).c_str(), &info, 2048, 50));
  ASSERT_TRUE(pump([&] { return f.getState() == File::kSTATE_CLOSED; }, 50));
  EXPECT_EQ(d.headerBytes, whole);
}

TEST_F(StreamRequestTest, StoppingAStreamInItsHeaderWaitsForTheConsumer) {
  const std::string path = dir_.write("h.bin", headerFile(6000, 70000));
  HeaderConsumer c;
  c.notReadyFor = 1000;  // never ready
  c.endAnswers = 3;
  StreamInfo info;
  prepare(info, c);
  File f;
  ASSERT_TRUE(f.loadStreamRequest(path.c_str(), &info, 2048, 50));
  ASSERT_TRUE(pump([&] { return info.nPhase == 3; }));
  f.stop();
  EXPECT_EQ(c.endCalls, 3) << "asked until it let go of the header";
  EXPECT_EQ(f.getState(), File::kSTATE_CLOSED);
  EXPECT_TRUE(fm_->_pRequestQueue->isEmpty());
  EXPECT_EQ(info.pBuffer[0], nullptr);
}

TEST_F(StreamRequestTest, CancellingARing) {
  const Bytes a = patternBytes(200 * kSector, 4);
  const std::string path = dir_.write("a.bin", a);
  media::setSectorsPerStep(1);
  RingConsumer c;
  File f;
  ASSERT_TRUE(f.loadStreamRequest(path.c_str(), 4, 1, &RingConsumer::ring, &c, 50));
  ASSERT_TRUE(pump([&] { return c.calls >= 2; }));
  f.cancel();
  ASSERT_TRUE(pump([&] { return f.getState() == File::kSTATE_CLOSED; }, 10));
  EXPECT_LT(c.got.size(), a.size());
  EXPECT_EQ(c.ends, 0) << "the ring variant has no end callback";
}

TEST_F(StreamRequestTest, ReadErrorRestartsARingFromTheStart) {
  const Bytes a = headerFile(4000, 40000);
  const std::string path = dir_.write("h.bin", a);
  HeaderConsumer c;
  c.notReadyFor = 0;
  StreamInfo info;
  prepare(info, c);
  info.pfnEnd = &RingConsumer::end;  // a restart clears what the ring consumer kept
  info.pFirstArg = &c;
  info.pHeaderArg = &c;
  info.nRingSectors = 2;
  File f;
  ASSERT_TRUE(f.loadStreamRequest(path.c_str(), &info, 2048, 50));
  media::setSectorsPerStep(1);
  ASSERT_TRUE(pump([&] { return c.ring.calls >= 2; }));
  media::injectReadErrors(1);
  ASSERT_TRUE(pump([&] { return f.getState() == File::kSTATE_CLOSED; }));
  EXPECT_EQ(c.ring.ends, 1);
  EXPECT_EQ(c.headerCalls, 2) << "the header came again";
  const Bytes rest(a.begin() + 2 * kSector, a.end());
  ASSERT_GE(c.ring.got.size(), rest.size());
  EXPECT_EQ(Bytes(c.ring.got.begin(), c.ring.got.begin() + static_cast<long>(rest.size())), rest);
}

TEST_F(StreamRequestTest, PackedFilesCannotBeStreamed) {
  XafBuilder b;
  b.directory(-1, "d");
  b.packed(0, "p", patternBytes(100, 1), 100, 0, 1);
  VolumeXAF v;
  ASSERT_TRUE(v.open(b.writeTo(dir_, "a.xaf").c_str(), 2048));
  ASSERT_TRUE(fm_->registerVolume(&v, "ARC"));
  RingConsumer c;
  File f;
  EXPECT_FALSE(f.loadStreamRequest("ARC:d/p", 4, 1, &RingConsumer::ring, &c, 50));
  EXPECT_EQ(f.getState(), File::kSTATE_CLOSED);
  StreamInfo info{};
  EXPECT_FALSE(f.loadStreamRequest("ARC:d/p", &info, 2048, 50));
  EXPECT_EQ(f.getState(), File::kSTATE_CLOSED);
  fm_->unregisterVolume("ARC");
}

}  // namespace
}  // namespace gorlan
