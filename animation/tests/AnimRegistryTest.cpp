// The animation database registry: slots and IDs, the name map, the same-name numbering,
// refused input, the "plu" handler, background loads run in place of a worker, and (with the
// label "threads") real background loads on a one-worker pool beside the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "animation/tests/AnimSceneSupport.h"
#include "kormelin/Serializer.h"
#include "platform/tests/TempDir.h"
#include "tools/mkanimation/QuadLitSpin.h"

namespace {

using namespace anim_scene_test;
using pelu::AnimDatabase;

// The registry is static state shared by the whole process, so each test that expects a particular
// slot number counts on starting from an empty table.
class AnimRegistry : public AnimSceneFramework {
protected:
  static Bytes named(const std::string& name) { return imageOf(animation(name, 10, {fixedNode("a", 1.0f)})); }
  // An id of 0 asks the registry to pick a free slot; any other id names the slot to use.
  static AnimDatabase* load(const Bytes& image, unsigned long id = 0) {
    return AnimDatabase::createFromMemory(image.data(), image.size(), id);
  }
  // A background load run where the worker would run it.
  static AnimDatabase* runInPlace(AnimDatabase::LoadObj& request) {
    // Calling the job function directly runs the load on the calling thread, so the request is
    // finished on return and its result can be read without waiting. The result may be null: the
    // refusal tests depend on that.
    AnimDatabase::LoadObj::procDeserialize(&request, nullptr);
    EXPECT_TRUE(request.isFinished());
    return request._pAnimDatabase;
  }
  // IDs count from 1 and the array from 0, so ID 1 is element 0. The ID must lie between 1 and
  // _maxNum, and the table must exist: after terminate the array pointer is null.
  static AnimDatabase* slot(uint32_t id) { return AnimDatabase::_pAnimDatabaseArray[id - 1]; }
};

TEST_F(AnimRegistry, FirstLoadTakesIdOneAndTheSearchThenGivesTwo) {
  const Bytes image = named("walk");
  AnimDatabase* db = load(image);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->_id, 1u);
  EXPECT_EQ(slot(1), db);
  EXPECT_EQ(AnimDatabase::_maxNum, 1024u);
  EXPECT_EQ(AnimDatabase::searchEmptyID(), 2u);
  EXPECT_EQ(AnimDatabase::get("walk"), db);
  EXPECT_EQ(AnimDatabase::get("run"), nullptr);
  EXPECT_EQ(AnimDatabase::get(nullptr), nullptr);
}

// With room for two, the two loads fill the table, and 0 is then the search's answer for no free
// slot. The same 0 in a request means that no slot is reserved, so the job looks for one itself
// when it runs and again finds none.
TEST_F(AnimRegistry, AFullTableRefusesLoadsAndABackgroundLoadReservesNothing) {
  AnimDatabase::initialize(2);
  const Bytes image = named("walk");
  ASSERT_NE(load(image), nullptr);
  ASSERT_NE(load(image), nullptr);
  EXPECT_EQ(AnimDatabase::searchEmptyID(), 0u);
  EXPECT_EQ(load(image), nullptr);
  EXPECT_EQ(load(image, 3), nullptr) << "past the table";
  AnimDatabase::LoadObj request;
  request.set(const_cast<unsigned char*>(image.data()), image.size(), 0);
  EXPECT_EQ(request._id, 0u);
  EXPECT_EQ(runInPlace(request), nullptr);
  // And a request for a slot past the table finishes with nothing.
  request.set(const_cast<unsigned char*>(image.data()), image.size(), 9);
  EXPECT_EQ(runInPlace(request), nullptr);
}

// set reserves at once by putting the marker kDUMMY_ANIM_DATABASE into the slot. The IDs therefore
// follow the order of the set calls, not the order in which the jobs run.
TEST_F(AnimRegistry, TwoBackgroundLoadsSetUpBeforeEitherRunsTakeOneAndTwo) {
  const Bytes walk = named("walk");
  const Bytes run = named("run");
  AnimDatabase::LoadObj first, second;
  first.set(const_cast<unsigned char*>(walk.data()), walk.size(), 0);
  second.set(const_cast<unsigned char*>(run.data()), run.size(), 0);
  EXPECT_EQ(first._id, 1u);
  EXPECT_EQ(second._id, 2u);
  EXPECT_EQ(slot(1), AnimDatabase::kDUMMY_ANIM_DATABASE);
  EXPECT_EQ(AnimDatabase::searchEmptyID(), 3u) << "the reservations are passed by";
  EXPECT_FALSE(first.isFinished());
  // The second runs first: each goes into its own slot.
  AnimDatabase* r = runInPlace(second);
  AnimDatabase* w = runInPlace(first);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(w->_id, 1u);
  EXPECT_EQ(r->_id, 2u);
  EXPECT_EQ(AnimDatabase::get("run"), r);
  // Reused for a slot that holds a database: the set-up leaves the slot, the load gives it back.
  first.initialize();
  EXPECT_EQ(first._id, 0u);
  EXPECT_FALSE(first.isFinished());
  first.set(const_cast<unsigned char*>(run.data()), run.size(), 1);
  EXPECT_EQ(slot(1), w);
  // The buffer holds "run", yet the result is w, the "walk" database already in slot 1: an
  // occupied slot wins over the image.
  EXPECT_EQ(runInPlace(first), w);
}

TEST_F(AnimRegistry, OccupiedAndReservedSlotsForMemoryAndFileLoads) {
  vantortest::TempDir dir("anim-registry-");
  ASSERT_TRUE(mkanimation::writeQuadLitSpin(dir.path()));
  const std::string file = dir.path() + "/TEST/quad_lit_spin.plu";
  const Bytes image = named("walk");
  AnimDatabase* held = load(image, 4);
  ASSERT_NE(held, nullptr);
  // Memory: the held database, the image not read (garbage would not load).
  const Bytes garbage(64, 0x5A);
  // A caller that names an occupied slot gets a non-null result that says nothing about its own
  // image.
  EXPECT_EQ(load(garbage, 4), held);
  // File: never into a taken or reserved slot.
  EXPECT_EQ(AnimDatabase::createFromFile(file.c_str(), 4), nullptr);
  AnimDatabase::LoadObj reservation;
  reservation.set(const_cast<unsigned char*>(image.data()), image.size(), 6);
  EXPECT_EQ(slot(6), AnimDatabase::kDUMMY_ANIM_DATABASE);
  EXPECT_EQ(AnimDatabase::createFromFile(file.c_str(), 6), nullptr);
  EXPECT_EQ(slot(6), AnimDatabase::kDUMMY_ANIM_DATABASE);
  // Memory loads into a reserved slot; the background load then hands that one back.
  AnimDatabase* into = load(image, 6);
  ASSERT_NE(into, nullptr);
  EXPECT_EQ(into->_id, 6u);
  EXPECT_EQ(runInPlace(reservation), into);
  // A free slot takes the file, through the "plu" handler.
  EXPECT_EQ(kormelin::Serializer::getHandlerByExtension("plu"), AnimDatabase::getFileHandler());
  AnimDatabase* spin = AnimDatabase::createFromFile(file.c_str(), 0);
  ASSERT_NE(spin, nullptr);
  // Slots 4 and 6 are taken by now, so the search gives the lowest free one, 1. The failed load
  // further down would have been given 2, which is why slot 2 is the one checked there.
  EXPECT_EQ(spin->_id, 1u);
  EXPECT_EQ(AnimDatabase::get("quad_lit_spin"), spin);
  EXPECT_EQ(AnimDatabase::createFromFile((dir.path() + "/TEST/none.plu").c_str(), 0), nullptr);
  EXPECT_EQ(slot(2), nullptr) << "a failed file load gives its slot back";
}

// Each case goes through four routes: a memory load with a searched slot, one into a reserved
// slot, a background load with a reservation and one without. Slot 1 has to be empty again after
// each, because the next search starts from it.
TEST_F(AnimRegistry, RefusedStreamsLeaveTheirSlotsAsTheyWere) {
  // A reader that checks the libraries a stream names.
  kormelin::ChunkProcessorBinary::_verifyClass = true;
  const Bytes good = named("walk");
  // This stream is well formed, so only the class of its root object can cause the refusal.
  auto* header = make<pelu::SceneProperty>();
  const Bytes other = streamOf(header);
  header->unlink();
  const struct {
    const char* what;
    Bytes bytes;
    // The size is kept apart from the bytes so that a case can claim more than it holds. For the 4
    // GiB case the low 32 bits of the size equal good.size(): cut to 32 bits it would describe a
    // valid image and load, so the refusal has to come from the full value.
    unsigned long size;
  } cases[] = {
      {"a root of another class", other, other.size()},
      {"a truncated stream", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), good.size() / 2},
      {"foreign bytes", Bytes(200, 0x41), 200},
      {"a refused library version", withPeluVersion(good, 999), good.size()},
      {"an image of 4 GiB or more", good, (1ul << 32) + good.size()},
      {"no image", {}, 0},
  };
  AnimDatabase::LoadObj reservation;
  // A reservation needs no image: null and size 0 still mark slot 3.
  reservation.set(nullptr, 0, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const unsigned char* data = c.bytes.empty() ? nullptr : c.bytes.data();
    EXPECT_EQ(AnimDatabase::createFromMemory(data, c.size, 0), nullptr);
    EXPECT_EQ(slot(1), nullptr) << "free";
    EXPECT_EQ(AnimDatabase::createFromMemory(data, c.size, 3), nullptr);
    EXPECT_EQ(slot(3), AnimDatabase::kDUMMY_ANIM_DATABASE) << "reserved";
    // The same bytes in a background load: a null result; the slot reserved at set-up stays
    // reserved, one the job chose for itself goes back.
    AnimDatabase::LoadObj request;
    request.set(const_cast<unsigned char*>(data), c.size, 5);
    EXPECT_EQ(runInPlace(request), nullptr);
    EXPECT_EQ(slot(5), AnimDatabase::kDUMMY_ANIM_DATABASE);
    // _bufferSize takes a 32-bit value, so the oversized case cannot be expressed by filling the
    // fields directly; the cast would turn it into the good image.
    if (c.size > UINT32_MAX) continue;
    // Filling the fields without calling set makes no reservation, which leaves the choice of slot
    // to the job.
    AnimDatabase::LoadObj unplaced;
    unplaced._pBuffer = const_cast<unsigned char*>(data);
    unplaced._bufferSize = static_cast<uint32_t>(c.size);
    EXPECT_EQ(runInPlace(unplaced), nullptr);
    EXPECT_EQ(slot(1), nullptr);
  }
  EXPECT_EQ(AnimDatabase::_pName2ObjMap->size(), 0u);
}

// The map has one entry per name, and destroying any holder of the name drops that entry. A null
// result from get therefore does not prove that no database of that name is loaded; the slot still
// shows it.
TEST_F(AnimRegistry, TheFirstDatabaseOfANameIsFoundAndDestroyingTheSecondRemovesTheName) {
  const Bytes image = named("walk");
  AnimDatabase* first = load(image);
  AnimDatabase* second = load(image);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(AnimDatabase::get("walk"), first);
  second->destroy();
  EXPECT_EQ(slot(2), nullptr);
  EXPECT_EQ(AnimDatabase::get("walk"), nullptr);
  EXPECT_EQ(slot(1), first) << "still loaded";
  first->destroy();
  EXPECT_EQ(slot(1), nullptr);
  // A database the registry does not hold is left alone.
  AnimDatabase* loose = built(animation("loose", 5, {}));
  loose->destroy();
  EXPECT_EQ(loose->getRefCount(), 1);
}

TEST_F(AnimRegistry, EmptyNamesAndDatabasesWithoutHeaderGoUnderTheEmptyKey) {
  AnimDatabase* unnamed = load(imageOf(animation("", 5, {})));
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(AnimDatabase::get(""), unnamed);
  unnamed->destroy();
  EXPECT_EQ(AnimDatabase::get(""), nullptr);
  auto* headless = make<AnimDatabase>();
  AnimDatabase::registAnimDatabase(headless, 2);
  EXPECT_EQ(AnimDatabase::get(""), headless);
  EXPECT_EQ(headless->_id, 2u);
  // A slot that holds a database keeps it.
  auto* intruder = make<AnimDatabase>();
  AnimDatabase::registAnimDatabase(intruder, 2);
  EXPECT_EQ(slot(2), headless);
  // The refused object stays with its creator, who has to drop the reference. The registered one
  // goes through destroy instead, which also clears its slot and its name.
  intruder->unlink();
  headless->destroy();
  EXPECT_EQ(slot(2), nullptr);
  EXPECT_EQ(AnimDatabase::get(""), nullptr);
  // terminate releases another with the rest (the leak checker sees what it would leave).
  AnimDatabase::registAnimDatabase(make<AnimDatabase>(), 3);
}

TEST_F(AnimRegistry, PropertiesOfOneNameAreNumberedInStoredOrder) {
  peluwriter::AnimationDesc d = animation("named", 5, {}, false);
  for (const char* name : {"A", "B", "A", "A"}) d.nodes.push_back(fixedNode(name, 0.0f));
  // 257 is the smallest count that shows the wrap: indices 0 to 255 are distinct, and the next one
  // is 256 modulo 256, which is 0. Name and index together therefore identify a property only
  // among the first 256 of a name.
  for (int i = 0; i < 257; ++i) d.nodes.push_back(fixedNode("C", 0.0f));
  AnimDatabase* db = load(imageOf(d));
  ASSERT_NE(db, nullptr);
  const auto& p = db->_sceneNodePropertyVector;
  EXPECT_EQ(p[0]->_sameNameIndex, 0);
  EXPECT_EQ(p[1]->_sameNameIndex, 0);
  EXPECT_EQ(p[2]->_sameNameIndex, 1);
  EXPECT_EQ(p[3]->_sameNameIndex, 2);
  // The four nodes A, B, A, A come first, so the C nodes start at element 4.
  EXPECT_EQ(p[4 + 255]->_sameNameIndex, 255);
  EXPECT_EQ(p[4 + 256]->_sameNameIndex, 0) << "the 257th of a name wraps";
}

TEST_F(AnimRegistry, CreateWithoutAWorkerPoolQueuesNothing) {
  const Bytes image = named("walk");
  AnimDatabase::LoadObj request;
  request.set(const_cast<unsigned char*>(image.data()), image.size(), 0);
  // The pool is removed only after set, so the reservation is already in place when create fails.
  // The request never becomes finished, so a caller must check the result of create before
  // polling.
  _sSystem::pThreadPool = nullptr;
  EXPECT_FALSE(request.create());
  EXPECT_FALSE(request.isFinished());
  EXPECT_EQ(slot(1), AnimDatabase::kDUMMY_ANIM_DATABASE) << "the reservation stays";
}

TEST_F(AnimRegistry, TerminateReleasesEverythingAndTheNextLoadStartsAtOneAgain) {
  AnimDatabase::initialize(3);
  const Bytes image = named("walk");
  ASSERT_NE(load(image), nullptr);
  ASSERT_NE(load(image), nullptr);
  AnimDatabase::terminate();
  EXPECT_FALSE(AnimDatabase::_initializeFlag);
  EXPECT_EQ(AnimDatabase::_maxNum, 3u) << "the size stays, the table goes";
  EXPECT_EQ(AnimDatabase::_pAnimDatabaseArray, nullptr);
  EXPECT_EQ(AnimDatabase::get("walk"), nullptr);
  EXPECT_EQ(AnimDatabase::searchEmptyID(), 0u) << "no table";
  AnimDatabase* again = load(image);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->_id, 1u);
  // The table made by a load after terminate has the default size, not the 3 given to initialize
  // earlier.
  EXPECT_EQ(AnimDatabase::_maxNum, 1024u);
  AnimDatabase::terminate();
  // The second call finds no table and has to be harmless.
  AnimDatabase::terminate();
}

// ---- On a real worker ----

using AnimRegistryThreads = OnAWorker<AnimRegistry>;

TEST_F(AnimRegistryThreads, ABackgroundLoadIsPolledToCompletion) {
  const Bytes image = named("walk");
  AnimDatabase::LoadObj request;
  request.set(const_cast<unsigned char*>(image.data()), image.size(), 0);
  {
    // The blocker occupies the pool's only worker, so the request is certain to be pending during
    // the checks in this scope. Leaving the scope frees the worker; waiting inside it would never
    // end.
    WorkerBlocker busy(pool_);
    ASSERT_TRUE(request.create());
    EXPECT_FALSE(request.create()) << "not twice while pending";
    // Had this call taken effect, the queued job would have lost its image and its slot.
    request.set(nullptr, 0, 7);
    EXPECT_EQ(request._pBuffer, image.data()) << "nor set up again";
  }
  waitFor(request);
  AnimDatabase* db = request._pAnimDatabase;
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->_id, 1u);
  EXPECT_EQ(AnimDatabase::get("walk"), db);
  EXPECT_EQ(db->getFrameNumber(), 10);
}

TEST_F(AnimRegistryThreads, TheWorkerRegistersWhileTheMainThreadLoadsAndLooksUp) {
  constexpr int kLoads = 6;
  // Requests point into these buffers instead of copying them, so all images are built before the
  // first request and declared ahead of the requests, to outlive them.
  std::vector<Bytes> images;
  for (int i = 0; i < kLoads; ++i) images.push_back(named("bg" + std::to_string(i)));
  const Bytes mainImage = named("main");
  // A queued job works on the request through its address, so each request is allocated separately
  // and stays put while the vector grows.
  std::vector<std::unique_ptr<AnimDatabase::LoadObj>> requests;
  for (int i = 0; i < kLoads; ++i) {
    requests.push_back(std::make_unique<AnimDatabase::LoadObj>());
    // Every other one chooses its slot on the worker.
    if (i % 2 == 0) {
      requests.back()->set(images[i].data(), images[i].size(), 0);
    } else {
      requests.back()->_pBuffer = images[i].data();
      requests.back()->_bufferSize = static_cast<uint32_t>(images[i].size());
    }
    ASSERT_TRUE(requests.back()->create());
  }
  std::vector<AnimDatabase*> mine;
  // These loads compete with the worker for slots and the name map. The lookup results are
  // discarded because "bg3" may or may not be registered yet.
  for (int i = 0; i < 8; ++i) {
    AnimDatabase* db = load(mainImage);
    ASSERT_NE(db, nullptr);
    mine.push_back(db);
    (void)AnimDatabase::get("bg3");
    (void)AnimDatabase::searchEmptyID();
  }
  for (AnimDatabase* db : mine) db->destroy();
  // Which ID a load gets depends on timing, so the test checks only that they differ: two loads
  // sharing a slot would leave fewer than six entries.
  std::set<uint32_t> ids;
  for (int i = 0; i < kLoads; ++i) {
    waitFor(*requests[i]);
    AnimDatabase* db = requests[i]->_pAnimDatabase;
    ASSERT_NE(db, nullptr) << i;
    EXPECT_EQ(AnimDatabase::get(("bg" + std::to_string(i)).c_str()), db);
    EXPECT_EQ(slot(db->_id), db);
    ids.insert(db->_id);
  }
  EXPECT_EQ(ids.size(), static_cast<size_t>(kLoads)) << "every load in a slot of its own";
}

TEST_F(AnimRegistryThreads, ARequestDestroyedWhileQueuedWaitsForItsJob) {
  const Bytes image = named("walk");
  auto busy = std::make_unique<WorkerBlocker>(pool_);
  auto request = std::make_unique<AnimDatabase::LoadObj>();
  request->set(const_cast<unsigned char*>(image.data()), image.size(), 0);
  ASSERT_TRUE(request->create());
  // The release needs a thread of its own because the reset below blocks this one until the job
  // has run, and the job cannot start while the worker is held. Releasing after the reset on this
  // thread would deadlock.
  std::thread releaser([&] { busy->release(); });
  request.reset();
  releaser.join();
  // The database outlives the request that loaded it: it belongs to the registry.
  EXPECT_NE(AnimDatabase::get("walk"), nullptr) << "the job ran before the request went";
}

}  // namespace
