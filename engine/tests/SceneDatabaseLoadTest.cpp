// The scene database's asynchronous load on the engine's worker pool (placeholder, hand-over,
// failures, refusals, a request destroyed while its job waits or runs) and the separate-image
// sums and staged-load callbacks that need no GL.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/system/WorkerPool.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "platform/ThreadPool.h"

namespace {

using namespace scenedb_test;
using LoadObj = _sSceneDatabase::LoadObj;
using Context = _sSceneDatabase::SeparateContext;

// A job that holds a worker until released (or until the pool cancels it).
struct Blocker {
  std::atomic<bool> go{false};
  std::atomic<bool> running{false};
  // The job carries the address of this object, and the worker reads go through it until run
  // returns.
  tavlo::ThreadPool::Job job{run, this, nullptr};
  // Announces itself and then spins. The check for cancellation matters as much as go: when a test
  // stops early and never releases the blocker, TearDown's cancel still ends the loop, and its
  // wait for an idle pool can return.
  static void run(void* argument, tavlo::WorkerThread* worker) {
    auto* self = static_cast<Blocker*>(argument);
    self->running.store(true);
    while (!self->go.load() && !worker->isCancelled()) std::this_thread::yield();
  }
  // Once this returns, the worker is taken. In a pool of one worker, a job added afterwards must
  // therefore stay in the queue.
  void waitRunning() const {
    while (!running.load()) std::this_thread::yield();
  }
};

// Waits for the end of the job only, without a time limit. Success or failure is read from
// getStatus, and the database still has to be fetched with initialize.
void waitFinished(const LoadObj& request) {
  while (!request.isFinished()) std::this_thread::yield();
}

class SceneDatabaseLoad : public SceneDatabaseFramework {
protected:
  // Serialises a small database named async into _bytes and drops the source, so that neither its
  // name nor a slot is taken when a test loads the image.
  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    _sSystem::pThreadPool = sWorkerPool_create(workers());
    ASSERT_NE(_sSystem::pThreadPool, nullptr);
    _sSceneDatabase* src = database("async");
    add(src, texture("t", "t.dds"));
    _bytes = image(src);
    src->unlink();
  }
  // Jobs still queued or running are ended before the pool is destroyed, and the pool before the
  // framework's databases, so no worker touches them during the clean-up. The null check covers a
  // SetUp that got no pool.
  void TearDown() override {
    if (_sSystem::pThreadPool != nullptr) {
      _sSystem::pThreadPool->cancel();
      _sSystem::pThreadPool->waitIdle(-1);
      sWorkerPool_destroy(_sSystem::pThreadPool);
      _sSystem::pThreadPool = nullptr;
    }
    SceneDatabaseFramework::TearDown();
  }
  // Called from SetUp and not from a constructor, so the override of a derived fixture takes
  // effect.
  virtual int32_t workers() const { return 2; }

  // Requests are given a pointer into this buffer, so it has to stay unchanged while a job is
  // under way.
  Bytes _bytes;
};

class SceneDatabaseLoadOneWorker : public SceneDatabaseLoad {
protected:
  // A single worker makes the order certain: with a Blocker running, the next request is sure to
  // be waiting.
  int32_t workers() const override { return 1; }
};

TEST_F(SceneDatabaseLoad, PlaceholderHoldsTheSlotUntilTheHandOver) {
  // Slots 1 to 4 are taken, so a request with ID 0, which asks for a free slot, must get 5.
  occupy({1, 2, 3, 4});
  LoadObj request(_bytes.data(), _bytes.size(), 2, 0);
  // The status before create has been accepted; a refused create leaves it at 6 as well.
  EXPECT_EQ(request.getStatus(), 6u);
  ASSERT_TRUE(request.create());
  EXPECT_EQ(request.getID(), 5u);
  _sSceneDatabase* placeholder = _sSceneDatabase::get(5);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_STREQ(placeholder->getName(), "dummySDB");
  EXPECT_STREQ(placeholder->getFullName(), "dummySDB");
  EXPECT_NE(placeholder->ulStatus & _sSceneDatabase::kSTATUS_PLACEHOLDER, 0u);
  placeholder->link();  // to watch it go
  // A second request while this one waits takes the next slot.
  LoadObj second(_bytes.data(), _bytes.size(), 2, 0);
  ASSERT_TRUE(second.create());
  EXPECT_EQ(second.getID(), 6u);

  waitFinished(request);
  EXPECT_EQ(request.getStatus(), 0u);
  // The hand-over takes place on the calling thread: the loaded database replaces the placeholder
  // in slot 5, gets its bank number and becomes known by name.
  _sSceneDatabase* db = request.initialize(false);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(_sSceneDatabase::get(5), db);
  EXPECT_EQ(db->getID(), 5u);
  EXPECT_EQ(db->getBankNumber(), 2u);
  EXPECT_EQ(db->getFileSize(), _bytes.size());
  EXPECT_EQ(_sSceneDatabase::getByName("async"), db);
  EXPECT_EQ(placeholder->getRefCount(), 1);  // only ours is left
  placeholder->unlink();
  EXPECT_EQ(request.initialize(false), nullptr);  // handed over once

  // initialize(true) hands over without the database's initialize.
  waitFinished(second);
  _sSceneDatabase* raw = second.initialize(true);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(_sSceneDatabase::get(6), raw);
  // The slot and the name are separate steps. raw already sits in slot 6, but a search by name
  // finds the older database until raw's own initialize has run; from then on the newer one is
  // found.
  EXPECT_EQ(_sSceneDatabase::getByName("async"), db);  // not registered yet
  EXPECT_EQ(raw->initialize(), 0u);
  EXPECT_EQ(_sSceneDatabase::getByName("async"), raw);
  EXPECT_EQ(raw->getRefCount(), 2);  // its stream's and ours
}

TEST_F(SceneDatabaseLoad, AFailedJobGivesItsSlotBack) {
  Bytes bad = _bytes;
  // Spoils the second byte of the magic, so the job fails at the start of the image.
  bad[1] = '?';
  Bytes texRoot;
  {
    _sTexture* t = texture("lone", "lone.dds");
    // A well-formed image whose root is a texture and not a database. It parses, so it ends in a
    // status of its own, 5 instead of 2.
    texRoot = schema_test::writeMemory(t, "zfo");
    t->unlink();
  }
  struct Case {
    const char* what;
    Bytes* bytes;
    uint32_t status;
  };
  for (const Case& c : {Case{"bad magic", &bad, 2}, Case{"another root", &texRoot, 5}}) {
    LoadObj request(c.bytes->data(), c.bytes->size(), 0, 0);
    ASSERT_TRUE(request.create()) << c.what;
    // Slot 1 on each pass shows that the request before it has given the slot back.
    EXPECT_EQ(request.getID(), 1u);
    waitFinished(request);
    EXPECT_EQ(request.getStatus(), c.status) << c.what;
    EXPECT_EQ(request.pSerializer, nullptr) << c.what;
    // For a failed job this call is still of use: it returns null, and the placeholder is gone
    // from the slot afterwards.
    EXPECT_EQ(request.initialize(false), nullptr) << c.what;
    EXPECT_EQ(_sSceneDatabase::get(1), nullptr) << c.what;
  }
  // A request may be used again with set.
  LoadObj request(bad.data(), bad.size(), 0, 0);
  ASSERT_TRUE(request.create());
  waitFinished(request);
  EXPECT_EQ(request.initialize(false), nullptr);
  // The first load was closed by initialize before the request gets new bytes. The second then
  // runs as on a fresh object and takes slot 1 again.
  request.set(_bytes.data(), _bytes.size(), 0, 0);
  ASSERT_TRUE(request.create());
  waitFinished(request);
  _sSceneDatabase* db = request.initialize(false);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(_sSceneDatabase::get(1), db);
}

TEST_F(SceneDatabaseLoad, Refusals) {
  // An occupied explicit slot, an ID of 512, a full table.
  occupy({7});
  LoadObj occupied(_bytes.data(), _bytes.size(), 0, 7);
  EXPECT_FALSE(occupied.create());
  // The refusal must leave the occupant in place; no placeholder may push it out.
  EXPECT_EQ(_sSceneDatabase::get(7), _standIns[0]);
  // Slots run from 1 to 511, so 512 is the first ID beyond the table.
  LoadObj tooHigh(_bytes.data(), _bytes.size(), 0, 512);
  EXPECT_FALSE(tooHigh.create());
  EXPECT_EQ(tooHigh.getStatus(), 6u);

  // No pool: nothing happens.
  tavlo::ThreadPool* pool = _sSystem::pThreadPool;
  // The pool is only hidden for a moment. The pointer has to come back, because TearDown destroys
  // the pool through it.
  _sSystem::pThreadPool = nullptr;
  LoadObj noPool(_bytes.data(), _bytes.size(), 0, 0);
  EXPECT_FALSE(noPool.create());
  EXPECT_EQ(noPool.getStatus(), 6u);
  // The search for a free slot would have given 1, so an empty slot 1 shows that no placeholder
  // was left behind.
  EXPECT_EQ(_sSceneDatabase::get(1), nullptr);
  _sSystem::pThreadPool = pool;

  // Fills the remaining slots up to 511; 7 is skipped because it is occupied already.
  for (uint32_t id = 1; id < 512; ++id) {
    if (id != 7) occupy({id});
  }
  LoadObj full(_bytes.data(), _bytes.size(), 0, 0);
  EXPECT_FALSE(full.create());
}

TEST_F(SceneDatabaseLoadOneWorker, DestroyingAWaitingRequestWaitsForItsJob) {
  Blocker blocker;
  _sSystem::pThreadPool->addJob(&blocker.job);
  blocker.waitRunning();
  {
    auto* request = new LoadObj(_bytes.data(), _bytes.size(), 0, 0);
    ASSERT_TRUE(request->create());  // queued behind the blocker
    // The release needs a thread of its own, because delete blocks this one until the job has run,
    // and the job cannot run before the blocker lets go.
    std::thread release([&blocker] { blocker.go.store(true); });
    delete request;  // waits for the job, hands the database over and destroys it
    release.join();
  }
  EXPECT_EQ(_sSceneDatabase::get(1), nullptr);
  EXPECT_EQ(_sSceneDatabase::getByName("async"), nullptr);
  EXPECT_TRUE(_sSystem::pThreadPool->waitIdle(-1));
}

TEST_F(SceneDatabaseLoadOneWorker, ARequestDroppedByTheCancelledPoolEndsWithoutItsJob) {
  Blocker blocker;
  _sSystem::pThreadPool->addJob(&blocker.job);
  blocker.waitRunning();
  auto* request = new LoadObj(_bytes.data(), _bytes.size(), 0, 0);
  ASSERT_TRUE(request->create());
  _sSystem::pThreadPool->cancel();  // drops the request's job and stops the blocker
  // The dropped job will never report its end, so the destructor must not wait for it; otherwise
  // this line would hang.
  delete request;
  // Nobody released the blocker, so cancellation is the only way out of its loop.
  EXPECT_FALSE(blocker.go.load());
  EXPECT_EQ(_sSceneDatabase::get(1), nullptr);  // the placeholder went with it
}

// ---------------------------------------------------------------------------------------------
// Separate images and the staged callbacks, without GL

TEST_F(SceneDatabaseLoad, HeaderCallback) {
  struct Case {
    const char* what;
    std::vector<unsigned char> header;
    int32_t result;
    uint32_t state;
  };
  // The size is the 32-bit value at bytes 8 to 11, and the result adds the 16 bytes of the header:
  // 0x1000 + 16 = 4112. The largest size accepted is 0x7FFFFFEF, which gives 0x7FFFFFFF; one more
  // would not fit a signed 32-bit result. The short case has 15 bytes. Success moves the state
  // from 2 to 4, and failure leaves it at 2.
  const Case cases[] = {
      {"big-endian", {'X', 'R', 'O', 'K', 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0}, 4112, 4},
      {"little-endian", {'K', 'O', 'R', 'X', 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0}, 4112, 4},
      {"another magic reads little-endian", {'A', 'B', 'C', 'D', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, 17, 4},
      {"short", {'K', 'O', 'R', 'X', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, -1, 2},
      {"beyond 2^31", {'K', 'O', 'R', 'X', 0, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}, -1, 2},
      {"at the limit", {'K', 'O', 'R', 'X', 0, 0, 0, 0, 0xEF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}, 0x7FFFFFFF, 4},
  };
  for (const Case& c : cases) {
    Context ctx{nullptr, nullptr, 2};
    std::vector<unsigned char> bytes = c.header;
    EXPECT_EQ(_sSceneDatabase::readSeparateImageHeaderCallback(&ctx, bytes.data(), static_cast<long>(bytes.size())),
              c.result)
        << c.what;
    EXPECT_EQ(ctx.ulState, c.state) << c.what;
  }
}

TEST_F(SceneDatabaseLoad, SeparateImageFiguresOfADatabase) {
  _sSceneDatabase* db = database("figures");
  EXPECT_TRUE(db->isSeparateImageLoadFinish());
  EXPECT_EQ(db->getSeparateImageOffset(), 0u);
  EXPECT_FALSE(db->isSeparateImage());
  _sTextureImage* embedded = image("in.dds");
  _sTextureImage* first = image("a.dds");
  _sTextureImage* second = image("b.dds");
  first->setSeparateImageSize(1024);
  first->setSeparateImageOffset(700);
  second->setSeparateImageSize(2048);
  // The second image follows directly on the first: 700 + 1024 = 1724. The database's offset is
  // that of its first separate image, and its size is the sum 1024 + 2048 = 3072; the embedded
  // image counts for neither.
  second->setSeparateImageOffset(1724);
  add(db, embedded);
  add(db, first);
  add(db, second);
  EXPECT_TRUE(db->isSeparateImage());
  EXPECT_EQ(db->getSeparateImageOffset(), 700u);
  EXPECT_EQ(db->getSeparateImageSize(), 3072u);
  EXPECT_FALSE(db->isSeparateImageLoadFinish());
  // Fewer than 128 bytes at the start of a block take nothing.
  unsigned char piece[127] = {};
  EXPECT_EQ(db->readSeparateImage(piece, sizeof piece), 0);
  EXPECT_EQ(first->separateLoadedSize, 0u);
  // A sum no signed 32-bit count holds is refused.
  first->setSeparateImageSize(0x7FFFFFFF);
  EXPECT_EQ(db->getSeparateImageSize(), 0xFFFFFFFFu);
  // Two sizes whose 32-bit sum would wrap round to 0xFFFFFFFE. The result must still be the
  // refusal value and not the wrapped sum.
  second->setSeparateImageSize(0xFFFFFFFF);
  first->setSeparateImageSize(0xFFFFFFFF);
  EXPECT_EQ(db->getSeparateImageSize(), 0xFFFFFFFFu);
  db->unlink();
}

TEST_F(SceneDatabaseLoad, NormalCallbackWithoutSeparateImagesAndWithoutAPool) {
  Context ctx{nullptr, nullptr, 4};
  int32_t result = 0;
  // The first call starts the request and the later ones poll it. 0 means still loading, so the
  // same bytes are offered again each time.
  while ((result = _sSceneDatabase::readSeparateImageNormalCallback(&ctx, _bytes.data(),
                                                                    static_cast<long>(_bytes.size()))) == 0) {
    std::this_thread::yield();
  }
  // -1 with state 8 ends this stage for success and failure alike. Only pDatabase tells them
  // apart: it is set here and null in the failed loads below.
  EXPECT_EQ(result, -1);
  EXPECT_EQ(ctx.ulState, 8u);
  ASSERT_NE(ctx.pDatabase, nullptr);
  EXPECT_EQ(ctx.pLoadObj, nullptr);
  EXPECT_EQ(_sSceneDatabase::get(1), ctx.pDatabase);
  // The stream callback on a database without separate images: complete.
  EXPECT_EQ(_sSceneDatabase::readSeparateImageStreamCallback(&ctx, _bytes.data(), 16), -1);
  EXPECT_EQ(ctx.ulState, 16u);
  // Cancelling state 16 destroys the database.
  EXPECT_EQ(_sSceneDatabase::readSeparateImageCancelCallback(&ctx, nullptr, 0), 0);
  EXPECT_EQ(ctx.pDatabase, nullptr);
  EXPECT_EQ(_sSceneDatabase::get(1), nullptr);

  // Without a pool the load cannot start: -1, state 8, no database (never an endless 0).
  tavlo::ThreadPool* pool = _sSystem::pThreadPool;
  _sSystem::pThreadPool = nullptr;
  Context none{nullptr, nullptr, 4};
  EXPECT_EQ(_sSceneDatabase::readSeparateImageNormalCallback(&none, _bytes.data(), static_cast<long>(_bytes.size())),
            -1);
  EXPECT_EQ(none.ulState, 8u);
  EXPECT_EQ(none.pDatabase, nullptr);
  EXPECT_EQ(none.pLoadObj, nullptr);
  // Put back before the next load, which needs the pool, and for TearDown.
  _sSystem::pThreadPool = pool;

  // A failed parse: state 8, no database, -1.
  Bytes bad = _bytes;
  bad[0] = 'Z';
  Context failed{nullptr, nullptr, 4};
  while ((result = _sSceneDatabase::readSeparateImageNormalCallback(&failed, bad.data(),
                                                                    static_cast<long>(bad.size()))) == 0) {
    std::this_thread::yield();
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(failed.ulState, 8u);
  EXPECT_EQ(failed.pDatabase, nullptr);
  EXPECT_EQ(_sSceneDatabase::get(1), nullptr);
}

TEST_F(SceneDatabaseLoadOneWorker, CancelInEachState) {
  // Nothing started: 0, nothing changes.
  Context idle{nullptr, nullptr, 2};
  EXPECT_EQ(_sSceneDatabase::readSeparateImageCancelCallback(&idle, nullptr, 0), 0);
  EXPECT_EQ(idle.ulState, 2u);
  // Header seen, no request yet.
  Context header{nullptr, nullptr, 4};
  EXPECT_EQ(_sSceneDatabase::readSeparateImageCancelCallback(&header, nullptr, 0), -1);
  EXPECT_EQ(header.ulState, 32u);
  // A request still waiting: 0 until it finishes, then the request goes with its result.
  Blocker blocker;
  _sSystem::pThreadPool->addJob(&blocker.job);
  blocker.waitRunning();
  Context loading{nullptr, nullptr, 4};
  EXPECT_EQ(_sSceneDatabase::readSeparateImageNormalCallback(&loading, _bytes.data(), static_cast<long>(_bytes.size())),
            0);
  ASSERT_NE(loading.pLoadObj, nullptr);
  // 0 here means call again: the job is still queued, so the request has to stay alive and
  // pLoadObj is kept.
  EXPECT_EQ(_sSceneDatabase::readSeparateImageCancelCallback(&loading, nullptr, 0), 0);
  blocker.go.store(true);
  while (!loading.pLoadObj->isFinished()) std::this_thread::yield();
  // Now the job is done, and the same call can delete the request together with the database it
  // loaded. Neither the slot nor the name may remain.
  EXPECT_EQ(_sSceneDatabase::readSeparateImageCancelCallback(&loading, nullptr, 0), -1);
  EXPECT_EQ(loading.ulState, 32u);
  EXPECT_EQ(loading.pLoadObj, nullptr);
  EXPECT_EQ(_sSceneDatabase::get(1), nullptr);
  EXPECT_EQ(_sSceneDatabase::getByName("async"), nullptr);
  // Loaded: the database is destroyed.
  Context loaded{load(_bytes), nullptr, 8};
  ASSERT_NE(loaded.pDatabase, nullptr);
  // Also 0, but here the work is done: the database is gone and the state stays at 8, so the
  // return value alone does not tell this from a cancel that is still waiting.
  EXPECT_EQ(_sSceneDatabase::readSeparateImageCancelCallback(&loaded, nullptr, 0), 0);
  EXPECT_EQ(loaded.pDatabase, nullptr);
  EXPECT_EQ(loaded.ulState, 8u);
  EXPECT_EQ(_sSceneDatabase::get(1), nullptr);
  // Any other state.
  Context cancelled{nullptr, nullptr, 32};
  EXPECT_EQ(_sSceneDatabase::readSeparateImageCancelCallback(&cancelled, nullptr, 0), -1);
  EXPECT_EQ(cancelled.ulState, 32u);
}

}  // namespace
