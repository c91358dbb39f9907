// The decoder: plain copies and LZW expansion on the calling thread and on workers, chunked
// worker decoding, cancelling and stopping, busy decoders, and packed members whose stored
// bytes are damaged or of the wrong length.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <random>

#include "files/CallbackWaitList.h"
#include "files/Decoder.h"
#include "files/File.h"
#include "files/VolumeXAF.h"
#include "files/tests/FileFixture.h"
#include "files/tests/Lzw.h"
#include "platform/ThreadPool.h"

namespace gorlan {
namespace {

using test::Bytes;
using test::lzwPack;
using test::patternBytes;
using test::XafBuilder;

// Compressible bytes: runs and repeats, so that a long member packs into few sectors.
Bytes textBytes(size_t n, uint32_t seed) {
  static const char* const words[] = {"wheel ", "drift ", "course ", "lap ", "boost ", "gear "};
  Bytes b;
  b.reserve(n);
  uint32_t x = seed;
  while (b.size() < n) {
    x = x * 1103515245u + 12345u;
    const char* w = words[(x >> 16) % 6];
    for (const char* p = w; *p != '\0' && b.size() < n; ++p) b.push_back(static_cast<unsigned char>(*p));
  }
  return b;
}

// Holds every worker of a pool in a job until released.
class WorkerBlock {
public:
  WorkerBlock(tavlo::ThreadPool* pool, int workers) : jobs_(static_cast<size_t>(workers)) {
    for (auto& j : jobs_) {
      j = {&WorkerBlock::hold, this, nullptr};
      pool->addJob(&j);
    }
    while (held_.load() < workers) tavlo::sleep(100);
  }
  // Releases the workers and waits until they have left the block's jobs.
  ~WorkerBlock() {
    released_ = true;
    while (left_.load() < held_.load()) tavlo::sleep(100);
  }

private:
  static void hold(void* self, tavlo::WorkerThread*) {
    auto* b = static_cast<WorkerBlock*>(self);
    ++b->held_;
    while (!b->released_.load()) tavlo::sleep(100);
    ++b->left_;
  }
  std::vector<tavlo::ThreadPool::Job> jobs_;
  std::atomic<int> held_{0};
  std::atomic<int> left_{0};
  std::atomic<bool> released_{false};
};

class DecoderTest : public test::FileFixture {
protected:
  void TearDown() override {
    Decoder::setLimitterBytes(Decoder::kDefaultLimitterBytes);
    if (fm_ != nullptr && fm_->searchVolume("ARC") != nullptr) fm_->unregisterVolume("ARC");
    archive_.close();
    test::FileFixture::TearDown();
  }
  // Members: "lzw" (packed), "exact" (204800 bytes packed), "raw" (enciphered copy), "kind2",
  // "short" and "long" (packed streams that give fewer or more bytes than their size),
  // "damaged" (a packed stream with its codes overwritten), "big" (1 MiB packed).
  void mountArchive() {
    lzw_ = textBytes(300000, 1);
    exact_ = textBytes(204800, 2);
    big_ = textBytes(1 << 20, 3);
    XafBuilder b;
    const int d = b.directory(-1, "d");
    b.packed(d, "lzw", lzwPack(lzw_), static_cast<uint32_t>(lzw_.size()), 1);
    b.packed(d, "exact", lzwPack(exact_), static_cast<uint32_t>(exact_.size()), 1);
    b.packed(d, "raw", patternBytes(5000, 4), 5000, 0, 1);
    b.packed(d, "kind2", patternBytes(100, 5), 100, 2);
    const Bytes small = textBytes(10000, 6);
    b.packed(d, "short", lzwPack(small), 10001, 1);
    b.packed(d, "long", lzwPack(small), 9999, 1);
    Bytes damaged = lzwPack(small);
    std::mt19937 rng(7);
    for (size_t i = 4; i < damaged.size(); ++i) damaged[i] = static_cast<unsigned char>(rng());
    b.packed(d, "damaged", damaged, 10000, 1);
    b.packed(d, "big", lzwPack(big_), static_cast<uint32_t>(big_.size()), 1);
    b.packed(d, "empty", lzwPack({}), 0, 1);
    ASSERT_TRUE(archive_.open(b.writeTo(dir_, "a.xaf").c_str(), 2048));
    ASSERT_TRUE(fm_->registerVolume(&archive_, "ARC"));
  }
  // A synchronous handle on a member with its stored bytes in the pool and a destination set,
  // ready for the decoder to be driven directly. With `pool` false it behaves as a request
  // that does not keep its pool.
  void prepare(File& f, const char* path, Bytes& dest, bool pool = false) {
    ASSERT_TRUE(f.open(path, false));
    ASSERT_TRUE(f.loadToPool());
    if (!pool) f._nFlags &= ~static_cast<uint32_t>(File::kFLAG_POOL);
    dest.assign(f.getSize(), 0xEE);
    f._pBuffer = dest.data();
    f.setState(File::kSTATE_DECODING);
  }
  void waitIdle(Decoder* d) {
    while (d->_bBusy.load()) tavlo::sleep(200);
  }

  Bytes lzw_, exact_, big_;
  VolumeXAF archive_;
};

TEST_F(DecoderTest, ExpandsOnTheCallingThread) {
  mountArchive();
  File f;
  ASSERT_TRUE(f.open("ARC:d/lzw", false));
  ASSERT_NE(f._pDecoder, nullptr);
  EXPECT_EQ(f.getSize(), lzw_.size());
  Bytes out(f.getSize());
  ASSERT_TRUE(f.load(out.data()));
  EXPECT_EQ(out, lzw_);
  EXPECT_EQ(f._pDecoder->getState(), Decoder::kSTATE_DONE);
  EXPECT_EQ(Decoder::_nDecodingCount.load(), 0) << "synchronous decodes are not counted";

  ASSERT_TRUE(f.loadAuto("ARC:d/exact"));
  EXPECT_EQ(Bytes(f._pBuffer, f._pBuffer + f.getRealSize()), exact_);
  ASSERT_TRUE(f.loadAuto("ARC:d/empty"));
  EXPECT_EQ(f.getRealSize(), 0u);
}

TEST_F(DecoderTest, RefusesStreamsOfTheWrongLength) {
  mountArchive();
  for (const char* path : {"ARC:d/short", "ARC:d/long", "ARC:d/damaged"}) {
    File f;
    ASSERT_TRUE(f.open(path, false)) << path;
    Bytes out(f.getSize() + 64, 0xEE);
    EXPECT_FALSE(f.load(out.data())) << path;
    EXPECT_EQ(f.getState(), File::kSTATE_FAILED) << path;
    for (size_t i = f.getSize(); i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << path << ": wrote past the size";
    // The same on a worker.
    Bytes dest;
    File g;
    prepare(g, path, dest);
    ASSERT_TRUE(g._pDecoder->decodeRequest());
    waitIdle(g._pDecoder);
    EXPECT_EQ(g._pDecoder->getState(), Decoder::kSTATE_FAILED) << path;
    EXPECT_EQ(g.getState(), File::kSTATE_FAILED) << path;
  }
}

TEST_F(DecoderTest, ExpandsOnAWorkerInChunks) {
  mountArchive();
  struct Case {
    const char* path;
    const Bytes* expected;
    uint32_t limit;
  };
  const Case cases[] = {
      {"ARC:d/exact", &exact_, Decoder::kDefaultLimitterBytes},  // one full chunk, then an empty read
      {"ARC:d/lzw", &lzw_, Decoder::kDefaultLimitterBytes},
      {"ARC:d/lzw", &lzw_, 20000},
      {"ARC:d/exact", &exact_, 204799},  // a chunk and one byte
  };
  for (const Case& c : cases) {
    Decoder::setLimitterBytes(c.limit);
    File f;
    Bytes dest;
    prepare(f, c.path, dest);
    ASSERT_TRUE(f._pDecoder->decodeRequest());
    // The request counts one decode until its job ends; on a busy machine the worker may
    // have finished it already, and then the count is back to 0.
    const int32_t counted = Decoder::_nDecodingCount.load();
    EXPECT_TRUE(counted == 1 || (counted == 0 && f._pDecoder->getState() == Decoder::kSTATE_DONE)) << counted;
    waitIdle(f._pDecoder);
    EXPECT_EQ(f._pDecoder->getState(), Decoder::kSTATE_DONE) << c.path << " " << c.limit;
    EXPECT_EQ(f.getState(), File::kSTATE_COMPLETE);
    EXPECT_EQ(dest, *c.expected);
    EXPECT_EQ(f._pPoolAlloc, nullptr) << "the job frees the pool";
    EXPECT_EQ(Decoder::_nDecodingCount.load(), 0);
  }
}

TEST_F(DecoderTest, PoolModeKeepsThePool) {
  mountArchive();
  File f;
  Bytes dest;
  prepare(f, "ARC:d/lzw", dest, true);
  ASSERT_TRUE(f._pDecoder->decodeRequest());
  waitIdle(f._pDecoder);
  EXPECT_EQ(f.getState(), File::kSTATE_POOLED);
  EXPECT_NE(f._pPoolAlloc, nullptr);
  EXPECT_EQ(dest, lzw_);
}

TEST_F(DecoderTest, CompressionKindWithoutExpander) {
  mountArchive();
  File f;
  Bytes dest;
  prepare(f, "ARC:d/kind2", dest);
  ASSERT_TRUE(f._pDecoder->decodeRequest());
  waitIdle(f._pDecoder);
  EXPECT_EQ(f._pDecoder->getState(), Decoder::kSTATE_QUEUED) << "no expander ran";
  EXPECT_EQ(f.getState(), File::kSTATE_STOPPED);
  File g;
  ASSERT_TRUE(g.open("ARC:d/kind2", false));
  Bytes out(g.getSize());
  EXPECT_FALSE(g.load(out.data()));
}

TEST_F(DecoderTest, ABusyDecoderRefusesAndCancelStopsWithinAChunk) {
  mountArchive();
  File f;
  Bytes dest;
  prepare(f, "ARC:d/big", dest);
  {
    WorkerBlock block(fm_->_pThreadPool, 2);
    ASSERT_TRUE(f._pDecoder->decodeRequest());
    EXPECT_EQ(f._pDecoder->getState(), Decoder::kSTATE_QUEUED);
    EXPECT_FALSE(f._pDecoder->decodeRequest()) << "its job is still queued";
    EXPECT_FALSE(f._pDecoder->decode());
    EXPECT_EQ(fm_->_pThreadPool->getNumQueued(), 1);
    Decoder::setLimitterBytes(4096);  // many chunks
  }
  while (f._pDecoder->getState() != Decoder::kSTATE_RUNNING && f._pDecoder->_bBusy.load()) tavlo::sleep(100);
  f._pDecoder->cancel();
  waitIdle(f._pDecoder);
  EXPECT_EQ(f._pDecoder->getState(), Decoder::kSTATE_CANCELLED);
  EXPECT_EQ(f.getState(), File::kSTATE_STOPPED);
  EXPECT_EQ(Decoder::_nDecodingCount.load(), 0);
  EXPECT_FALSE(f._pDecoder->_bCancel.load()) << "cleared when the job ends";
}

TEST_F(DecoderTest, CancelAllStopsEveryRunningDecode) {
  mountArchive();
  Decoder::setLimitterBytes(4096);
  File a, b;
  Bytes da, db;
  prepare(a, "ARC:d/big", da);
  prepare(b, "ARC:d/big", db);
  ASSERT_TRUE(a._pDecoder->decodeRequest());
  ASSERT_TRUE(b._pDecoder->decodeRequest());
  fm_->cancelAll();
  EXPECT_TRUE(Decoder::_bCancelAll.load());
  waitIdle(a._pDecoder);
  waitIdle(b._pDecoder);
  EXPECT_EQ(a.getState(), File::kSTATE_STOPPED);
  EXPECT_EQ(b.getState(), File::kSTATE_STOPPED);
  EXPECT_FALSE(Decoder::_bCancelAll.load()) << "cleared when the last decode ended";
  EXPECT_TRUE(Decoder::isStoppedAll());

  // stopAll with nothing running returns at once and raises nothing.
  Decoder::stopAll();
  EXPECT_FALSE(Decoder::_bCancelAll.load());
}

TEST_F(DecoderTest, StopWaitsForTheWorker) {
  mountArchive();
  Decoder::setLimitterBytes(4096);
  File f;
  Bytes dest;
  prepare(f, "ARC:d/big", dest);
  ASSERT_TRUE(f._pDecoder->decodeRequest());
  f._pDecoder->stop();
  EXPECT_FALSE(f._pDecoder->_bBusy.load());
  const File::State s = f.getState();
  EXPECT_TRUE(s == File::kSTATE_STOPPED || s == File::kSTATE_COMPLETE) << s;
  f.close();  // frees the decoder: no job may still use it
}

TEST_F(DecoderTest, AJobThePoolDroppedIsEndedByStop) {
  mountArchive();
  File f;
  Bytes dest;
  prepare(f, "ARC:d/lzw", dest);
  {
    WorkerBlock block(fm_->_pThreadPool, 2);
    ASSERT_TRUE(f._pDecoder->decodeRequest());
    fm_->_pThreadPool->cancel();  // drops the queued job
  }
  fm_->_pThreadPool->waitIdle(-1);
  f._pDecoder->stop();
  EXPECT_FALSE(f._pDecoder->_bBusy.load());
  EXPECT_EQ(f.getState(), File::kSTATE_STOPPED);
  EXPECT_EQ(Decoder::_nDecodingCount.load(), 0);
}

TEST_F(DecoderTest, PackedRequestsThroughTheManager) {
  mountArchive();
  struct Done {
    int calls = 0;
    Bytes data;
  } done;
  auto cb = [](void* data, int32_t size, void* arg) {
    auto* d = static_cast<Done*>(arg);
    ++d->calls;
    const auto* p = static_cast<unsigned char*>(data);
    d->data.assign(p, p + size);
  };
  File f;
  ASSERT_TRUE(f.loadAutoRequest("ARC:d/lzw", cb, &done, 50));
  ASSERT_TRUE(pump([&] { return done.calls == 1; }));
  EXPECT_EQ(done.data, lzw_);
  EXPECT_EQ(f.getState(), File::kSTATE_CLOSED);

  // A failed expansion ends the request without a callback and leaves the wait list.
  File g;
  ASSERT_TRUE(g.open("ARC:d/damaged", true));
  Bytes out(g.getSize());
  ASSERT_TRUE(g.loadRequest(out.data(), cb, &done, 50));
  ASSERT_TRUE(pump([&] { return g.getState() == File::kSTATE_FAILED && fm_->_pCallbackWaitList->_nCount == 0; }));
  EXPECT_EQ(done.calls, 1);

  // Stopping a decoding request waits for the worker and ends it stopped.
  Decoder::setLimitterBytes(4096);
  File h;
  ASSERT_TRUE(h.open("ARC:d/big", true));
  Bytes big(h.getSize());
  ASSERT_TRUE(h.loadRequest(big.data(), cb, &done, 50));
  ASSERT_TRUE(pump([&] { return h.getState() == File::kSTATE_DECODING; }));
  EXPECT_FALSE(fm_->close(&h)) << "a decoding handle cannot be closed by the manager";
  h.stop();
  EXPECT_EQ(h.getState(), File::kSTATE_STOPPED);
  EXPECT_EQ(fm_->_pCallbackWaitList->_nCount, 0u);
  EXPECT_EQ(done.calls, 1);
}

// Cancelling a request whose data is being expanded: even a job that still completes (a plain
// copy is not interrupted) ends the request stopped, without its callback.
TEST_F(DecoderTest, ACancelledDecodeDeliversNoCallback) {
  mountArchive();
  int calls = 0;
  auto cb = [](void*, int32_t, void* arg) { ++*static_cast<int*>(arg); };
  File f;
  ASSERT_TRUE(f.open("ARC:d/raw", true));
  Bytes out(f.getSize());
  ASSERT_TRUE(f.loadRequest(out.data(), cb, &calls, 50));
  {
    WorkerBlock block(fm_->_pThreadPool, static_cast<int>(workers()));
    ASSERT_TRUE(pumpReads([&] { return f.getState() == File::kSTATE_DECODING; }));
    f.cancel();
    EXPECT_EQ(f.getState(), File::kSTATE_DECODING);
  }
  ASSERT_TRUE(pump([&] { return fm_->_pCallbackWaitList->_nCount == 0; }));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(f.getState(), File::kSTATE_STOPPED);

  // The next request of the handle is not affected.
  ASSERT_TRUE(f.loadRequest(out.data(), cb, &calls, 50));
  ASSERT_TRUE(pump([&] { return calls == 1; }));
  EXPECT_EQ(out, patternBytes(5000, 4));
  EXPECT_EQ(f.getState(), File::kSTATE_COMPLETE);
}

// The callback walk leaves a handle alone until its decoder's job is over, even when the state
// the job writes first already says the callback is due.
TEST_F(DecoderTest, TheWalkWaitsUntilTheJobIsOver) {
  mountArchive();
  int calls = 0;
  File f;
  ASSERT_TRUE(f.open("ARC:d/raw", true));
  ASSERT_NE(f._pDecoder, nullptr);
  f._pfnCallback = [](void*, int32_t, void* arg) { ++*static_cast<int*>(arg); };
  f._pCallbackArg = &calls;
  f.setState(File::kSTATE_CALLBACK);
  f._pDecoder->_bBusy = true;  // the job has written the state but not yet left
  fm_->_pCallbackWaitList->append(&f);
  fm_->executeCallbackWaitList();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(f.getState(), File::kSTATE_CALLBACK);
  f._pDecoder->_bBusy = false;
  fm_->executeCallbackWaitList();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(f.getState(), File::kSTATE_COMPLETE);
  EXPECT_EQ(fm_->_pCallbackWaitList->_nCount, 0u);
}

// Packed members requested together are expanded by however many workers the pool has.
class DecoderPoolTest : public DecoderTest, public ::testing::WithParamInterface<uint32_t> {
protected:
  uint32_t workers() const override { return GetParam(); }
};

TEST_P(DecoderPoolTest, ManyPackedMembers) {
  constexpr int kMembers = 24;
  std::vector<Bytes> contents;
  XafBuilder b;
  const int d = b.directory(-1, "d");
  for (int i = 0; i < kMembers; ++i) {
    contents.push_back(textBytes(20000 + static_cast<size_t>(i) * 3000, static_cast<uint32_t>(i)));
    b.packed(d, test::numbered("m", i), lzwPack(contents.back()), static_cast<uint32_t>(contents.back().size()), 1);
  }
  ASSERT_TRUE(archive_.open(b.writeTo(dir_, "m.xaf").c_str(), 2048));
  ASSERT_TRUE(fm_->registerVolume(&archive_, "ARC"));
  EXPECT_EQ(fm_->_pThreadPool->getNumThreads(), static_cast<int32_t>(GetParam()));
  struct Result {
    int calls = 0;
    Bytes data;
  };
  std::vector<Result> results(kMembers);
  auto cb = [](void* data, int32_t size, void* arg) {
    auto* r = static_cast<Result*>(arg);
    ++r->calls;
    const auto* p = static_cast<unsigned char*>(data);
    r->data.assign(p, p + size);
  };
  std::vector<std::unique_ptr<File>> files;
  for (int i = 0; i < kMembers; ++i) {
    files.push_back(std::make_unique<File>());
    ASSERT_TRUE(files.back()->loadAutoRequest(test::numbered("ARC:d/m", i).c_str(), cb, &results[i], 50));
  }
  ASSERT_TRUE(pump([&] {
    for (const Result& r : results) {
      if (r.calls == 0) return false;
    }
    return true;
  }));
  for (int i = 0; i < kMembers; ++i) {
    EXPECT_EQ(results[i].calls, 1) << i;
    EXPECT_EQ(results[i].data, contents[i]) << i;
  }
  EXPECT_TRUE(fm_->isStoppedAll());
}

INSTANTIATE_TEST_SUITE_P(Workers, DecoderPoolTest, ::testing::Values(1u, 4u));

}  // namespace
}  // namespace gorlan
