// The resource factory with a recording effect resource whose loading is a storage over a
// file in a temporary folder, stepped by 10 ms in each update.
#include <gtest/gtest.h>

#include <string>

#include "files/FileManager.h"
#include "game/renderer/ResourceFactory.h"
#include "game/renderer/ResourceStorage.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"

namespace {

// Counts calls outside the resource, because the factory deletes the resource itself and the tests
// read the numbers afterwards.
struct Record {
  int made = 0, initialized = 0, destroyed = 0, deleted = 0, updates = 0;
  bool blockingInitialize = false;
};
Record g_record;
// The creator takes no arguments, so the path reaches the resource's initialize through this
// global.
std::string g_file;

class FakeEffectResource : public iResource {
public:
  FakeEffectResource() : iResource(cResourceFactory::kRESOURCE_TYPE_EFFECT) { ++g_record.made; }
  ~FakeEffectResource() override { ++g_record.deleted; }
  void initialize(bool block) override {
    iResource::initialize(block);
    ++g_record.initialized;
    g_record.blockingInitialize = block;
    cResourceList list;
    list.addFile(g_file.c_str(), cResourceList::kTYPE_BINARY);
    storage.initialize(&list);
  }
  void destroy() override {
    ++g_record.destroyed;
    storage.destroy();
  }
  // Counts every call, even when the resource is already ready. Otherwise it gives the storage one
  // 10 ms step, and readiness follows in the same call that finds the load complete.
  void update() override {
    ++g_record.updates;
    if (isReady()) return;
    storage.updateLoadingState(10);
    if (storage.isCompletedLoad()) setReady(true);
  }
  cResourceStorage storage;
};

// Matches the factory's creator type. The factory owns the result and deletes it after the last
// release.
iResource* makeFake() { return new FakeEffectResource; }

class ResourceFactoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    // The file manager is given this pool, so the pool starts before it and is terminated after
    // it.
    ASSERT_TRUE(_pool.initialize(1, 0));
    ASSERT_NE(gorlan::FileManager::create(&_pool, 0, nullptr), nullptr);
    cResourceStorageManager::initialize();
    // The record is global and would otherwise carry the counts of the previous case.
    g_record = {};
    g_file = _dir.write("effect.bin", {1, 2, 3});
    // The program's own creator (the effects install theirs) comes back after the case.
    _savedCreator = cResourceFactory::getEffectResourceCreator();
    cResourceFactory::setEffectResourceCreator(makeFake);
  }
  void TearDown() override {
    // Goes first, because a resource still held owns a storage that uses the storage manager and
    // file manager ended below.
    _factory.destroy();
    cResourceFactory::setEffectResourceCreator(_savedCreator);
    cResourceStorageManager::terminate();
    gorlan::FileManager::destroy();
    _pool.terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  const vantortest::TempDir _dir{"factory-"};
  tavlo::ThreadPool _pool;
  cResourceFactory::EffectResourceCreator _savedCreator = nullptr;
  cResourceFactory _factory;
};

TEST_F(ResourceFactoryTest, SharedUntilTheLastRelease) {
  iResource* a = _factory.create(cResourceFactory::kRESOURCE_TYPE_EFFECT, false);
  iResource* b = _factory.create(cResourceFactory::kRESOURCE_TYPE_EFFECT, false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(g_record.made, 1);
  // The second create only adds a reference; it neither makes nor initializes anything.
  EXPECT_EQ(g_record.initialized, 1);
  EXPECT_FALSE(g_record.blockingInitialize);
  EXPECT_EQ(a->getRefCount(), 2);
  _factory.release(a);
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(g_record.destroyed, 0);
  EXPECT_EQ(_factory.getResource(cResourceFactory::kRESOURCE_TYPE_EFFECT), a);
  // A pointer the factory does not hold changes nothing.
  FakeEffectResource foreign;
  // Same class but another address: release goes by the pointer, not by the type, so the count of
  // the held resource stays at 1.
  _factory.release(&foreign);
  EXPECT_EQ(a->getRefCount(), 1);
  _factory.release(a);
  EXPECT_EQ(g_record.destroyed, 1);
  EXPECT_EQ(g_record.deleted, 1);
  EXPECT_EQ(_factory.getResource(cResourceFactory::kRESOURCE_TYPE_EFFECT), nullptr);
  iResource* c = _factory.create(cResourceFactory::kRESOURCE_TYPE_EFFECT, false);
  ASSERT_NE(c, nullptr);
  // The three are a, foreign and c. Nobody initialized foreign, so the count of initializations is
  // only 2.
  EXPECT_EQ(g_record.made, 3);  // the foreign one counts too
  EXPECT_EQ(g_record.initialized, 2);
  EXPECT_EQ(c->getRefCount(), 1);
}

TEST_F(ResourceFactoryTest, UpdatesMakeItReadyWithoutBlocking) {
  iResource* r = _factory.create(cResourceFactory::kRESOURCE_TYPE_EFFECT, false);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->isReady());
  // The bound ends the loop if loading never completes. Each round runs the file manager's pass
  // before the update, so the update can pick up what the pass has done.
  for (int i = 0; i < 10000 && !r->isReady(); ++i) {
    gorlan::FileManager::_pInstance->execute();
    _factory.update();
  }
  EXPECT_TRUE(r->isReady());
  EXPECT_GT(g_record.updates, 1);
}

TEST_F(ResourceFactoryTest, BlockingCreateDrivesTheFileManager) {
  iResource* first = _factory.create(cResourceFactory::kRESOURCE_TYPE_EFFECT, false);
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(first->isReady());
  // Nothing but the blocking call runs the file manager's passes here.
  iResource* second = _factory.create(cResourceFactory::kRESOURCE_TYPE_EFFECT, true);
  // The blocking request finds the resource that the non-blocking one started, waits for that one
  // and adds a reference, hence the count of 2.
  EXPECT_EQ(second, first);
  EXPECT_TRUE(first->isReady());
  EXPECT_EQ(static_cast<FakeEffectResource*>(first)->storage.getCompletedResourceNumber(), 1u);
  EXPECT_EQ(first->getRefCount(), 2);
}

TEST_F(ResourceFactoryTest, TypesWithoutAResource) {
  EXPECT_EQ(_factory.create(cResourceFactory::kRESOURCE_TYPE_1, true), nullptr);
  // TearDown puts the saved creator back, so the null does not reach later cases.
  cResourceFactory::setEffectResourceCreator(nullptr);
  EXPECT_EQ(_factory.create(cResourceFactory::kRESOURCE_TYPE_EFFECT, false), nullptr);
  EXPECT_EQ(g_record.made, 0);
  _factory.update();  // empty slots: nothing to step
  EXPECT_EQ(g_record.updates, 0);
}

TEST(ResourceFactoryBase, ReleaseOfTheLastReferenceDestroysOnce) {
  g_record = {};
  FakeEffectResource r;
  // Both calls return the count from before the change: addRef gives 0 then 1, release gives 2
  // then 1. The release that takes the count from 1 to 0 calls destroy, but it does not delete, so
  // a resource on the stack is fine here.
  EXPECT_EQ(r.addRef(), 0);
  EXPECT_EQ(r.addRef(), 1);
  EXPECT_EQ(r.release(), 2);
  EXPECT_EQ(g_record.destroyed, 0);
  EXPECT_EQ(r.release(), 1);
  EXPECT_EQ(g_record.destroyed, 1);
}

}  // namespace
