// Resource lists and storages without a display: files in a temporary folder, the file
// manager's pass once per frame, an injected clock for the budgets; scene databases are
// written for another platform so that installing them makes no GL object.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/Fix.h"
#include "engine/system/System.h"
#include "files/FileManager.h"
#include "game/renderer/AsyncResource.h"
#include "game/renderer/ResourceStorage.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/util/JobThread.h"
#include "game/util/TGAImage.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

using _sSerial::_sSceneDatabase;

namespace {

// Each read of the clock moves it on by `step` milliseconds.
uint32_t g_now = 0;
// 0 stops the clock, so that no time passes within a call; a case that tests budgets sets its own
// step.
uint32_t g_step = 0;
// Steps before it returns: from 1000 with a step of 5, the first two reads give 1005 and 1010. The
// sum wraps at 2^32 like any unsigned value.
uint32_t fakeTime() { return g_now += g_step; }
// Reads the same clock a thousand times finer and does not move it on.
uint32_t fakeTimeHigh() { return g_now * 1000u; }
const _sSystem::Clock kFakeClock = {fakeTime, fakeTimeHigh};

// The smallest useful TGA: an uncompressed true-colour image, 1 pixel wide and high at 32 bits.
// Width and height are little-endian pairs whose high bytes stay 0. One pixel of 32 bits makes the
// 4 data bytes that the storage cases expect.
std::vector<unsigned char> makeTGA() {
  std::vector<unsigned char> bytes(cTGAImage::kHeaderSize, 0);
  bytes[2] = 2;
  bytes[12] = 1;
  bytes[14] = 1;
  bytes[16] = 32;
  bytes.insert(bytes.end(), {1, 2, 3, 4});
  return bytes;
}

TEST(ResourceList, TypeNames) {
  // Indexed by the type's value. 4 is the list's binary type and has no name of its own, so it
  // reads the same as 5, which is past the end.
  const char* const expected[] = {"kTYPE_UNKNOWN",   "kTYPE_SCENE_DATA_BASE", "kTYPE_TGA_IMAGE",
                                  "kTYPE_VELOSTRA",  "INVALID_TYPE",          "INVALID_TYPE"};
  for (uint32_t t = 0; t < 6; ++t) {
    EXPECT_STREQ(cResourceList::getTypeName(static_cast<cResourceList::TYPE>(t)), expected[t]) << t;
  }
}

TEST(ResourceList, AddFileResolvesAndCollapses) {
  struct Case {
    const char* name;
    cResourceList::TYPE type;
    cResourceList::TYPE stored;
  };
  // An unknown type becomes a TGA image only if the name ends in lower-case ".tga". Upper case, a
  // further extension, no dot, or a dot in a directory name all give a scene database. A type that
  // is given is kept, whatever the extension.
  const Case cases[] = {
      {"a.tga", cResourceList::kTYPE_UNKNOWN, cResourceList::kTYPE_TGA_IMAGE},
      {"b.TGA", cResourceList::kTYPE_UNKNOWN, cResourceList::kTYPE_SCENE_DATA_BASE},
      {"c.tga.bak", cResourceList::kTYPE_UNKNOWN, cResourceList::kTYPE_SCENE_DATA_BASE},
      {"nodot", cResourceList::kTYPE_UNKNOWN, cResourceList::kTYPE_SCENE_DATA_BASE},
      {"dir.tga/model", cResourceList::kTYPE_UNKNOWN, cResourceList::kTYPE_SCENE_DATA_BASE},
      {"raw.bin", cResourceList::kTYPE_BINARY, cResourceList::kTYPE_BINARY},
  };
  for (const Case& c : cases) {
    cResourceList list;
    list.addFile(c.name, c.type);
    ASSERT_EQ(list.getResourceNumber(), 1u) << c.name;
    EXPECT_EQ(list.getResourceType(0), c.stored) << c.name;
    EXPECT_STREQ(list.getResourceName(0), c.name);
    EXPECT_TRUE(list.isAvailable(c.name, c.stored));
  }
  cResourceList list;
  // Empty and null names are dropped without an entry.
  list.addFile("", cResourceList::kTYPE_SCENE_DATA_BASE);
  list.addFile(nullptr, cResourceList::kTYPE_SCENE_DATA_BASE);
  EXPECT_EQ(list.getResourceNumber(), 0u);
  // An entry is the pair of name and type: the same pair twice stays one entry, while the same
  // name with another type makes a second.
  list.addFile("x", cResourceList::kTYPE_SCENE_DATA_BASE);
  list.addFile("x", cResourceList::kTYPE_SCENE_DATA_BASE);
  EXPECT_EQ(list.getResourceNumber(), 1u);
  list.addFile("x", cResourceList::kTYPE_VELOSTRA);
  EXPECT_EQ(list.getResourceNumber(), 2u);
  EXPECT_FALSE(list.isAvailable("X", cResourceList::kTYPE_SCENE_DATA_BASE));
  const cResourceList copy(list);
  EXPECT_EQ(copy.getResourceNumber(), 2u);
  EXPECT_EQ(copy.getResourceType(1), cResourceList::kTYPE_VELOSTRA);
  list.destroy();
  EXPECT_EQ(list.getResourceNumber(), 0u);
}

class ResourceStorageTest : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    ASSERT_TRUE(_services.start());
    g_now = 1000;
    g_step = 0;
    _sSystem::setClock(&kFakeClock);
    // The quad is needed only as a file: it is made, marked for the other platform, written and
    // let go. The cases load it back through the storage.
    _sSceneDatabase* quad = mkscenedb::makeQuad(false);
    quad->setPlatform(2);
    _quad = _dir.file("quad.zfo");
    ASSERT_TRUE(_sSceneDatabase::write(quad, _quad.c_str()));
    quad->unlink();
    _tga = _dir.write("img.tga", makeTGA());
    _raw = _dir.write("raw.bin", {5, 6, 7});
  }
  void TearDown() override {
    _sSystem::setClock(nullptr);
    _services.stop();
    _sScene::terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  // Only the cases that load a scene database call this, since that kind has a job to run on a
  // worker.
  void startJobs() { _services.startJobs(1); }
  // Frames until the storage completes; counts the most reads in flight at once.
  int run(cResourceStorage& storage, unsigned long ms = 10, int frames = 20000) {
    int mostReading = 0;
    for (int i = 0; i < frames && !storage.isCompletedLoad(); ++i) {
      // One frame: the file manager's pass, then the storage's step.
      gorlan::FileManager::_pInstance->execute();
      storage.updateLoadingState(ms);
      int reading = 0;
      // Each comparison adds 0 or 1, so this counts the resources being read after this frame's
      // step.
      for (const cAsyncResource* r : storage.getResources()) reading += r->getState() == cAsyncResource::kSTATE_READING;
      mostReading = std::max(mostReading, reading);
      // The pause gives the other threads time to work. With 20000 frames of at least 50
      // microseconds the loop lasts a second or more before it gives up; it reports no failure
      // then, so callers check for completion themselves.
      if (!storage.isCompletedLoad()) usleep(50);
    }
    return mostReading;
  }

  const vantortest::TempDir _dir{"storage-"};
  renderer_test::LoadingServices _services;
  std::string _quad, _tga, _raw;
};

TEST_F(ResourceStorageTest, EmptyListCompletesAtOnce) {
  cResourceList list;
  cResourceStorage storage;
  storage.initialize(&list);
  // initialize registers the storage with the manager but does not complete it, even with nothing
  // to load. The first update does that.
  EXPECT_FALSE(storage.isCompletedLoad());
  ASSERT_EQ(cResourceStorageManager::_pResourceStorageManager->getStorages().size(), 1u);
  storage.updateLoadingState(10);
  EXPECT_TRUE(storage.isCompletedLoad());
  EXPECT_EQ(storage.getSceneDatabase("quad.zfo"), nullptr);
  EXPECT_EQ(storage.getSceneDatabaseByIndex(0), nullptr);
  storage.destroy();
  EXPECT_TRUE(cResourceStorageManager::_pResourceStorageManager->getStorages().empty());
}

TEST_F(ResourceStorageTest, MissingMiddleFileStillCompletesOneReadAtATime) {
  // Only forms the path; no file is written there.
  const std::string missing = _dir.file("missing.tga");
  cResourceList list;
  list.addFile(_tga.c_str(), cResourceList::kTYPE_UNKNOWN);
  list.addFile(missing.c_str(), cResourceList::kTYPE_TGA_IMAGE);
  list.addFile(_raw.c_str(), cResourceList::kTYPE_BINARY);
  cResourceStorage storage;
  storage.initialize(&list);
  list.destroy();  // the storage keeps no reference to the list
  EXPECT_LE(run(storage), 1);
  ASSERT_TRUE(storage.isCompletedLoad());
  // A failed read counts as completed, otherwise one missing file would keep the storage loading
  // for ever. Callers tell the two apart by the null look-up or the resource's state.
  EXPECT_EQ(storage.getCompletedResourceNumber(), 3u);
  ASSERT_NE(storage.getTGAImage(_tga.c_str()), nullptr);
  EXPECT_EQ(storage.getTGAImage(_tga.c_str())->getImageDataBufferBytes(), 4u);
  EXPECT_EQ(storage.getTGAImage(missing.c_str()), nullptr);
  // Raw bytes are resource kind 3 although the list calls them 4.
  ASSERT_EQ(storage.getResources()[2]->getType(), cAsyncResource::kTYPE_BINARY);
  EXPECT_EQ(static_cast<cAsyncBinary*>(storage.getResources()[2])->getBufferBytes(), 3);
  EXPECT_EQ(storage.getResources()[1]->getState(), cAsyncResource::kSTATE_FAILED_TO_READ);
  // Wrong kind and unknown names look up nothing.
  EXPECT_EQ(storage.getSceneDatabase(_tga.c_str()), nullptr);
  // Look-ups compare the name as it was added, here the full path, so the bare file name finds
  // nothing.
  EXPECT_EQ(storage.getTGAImage("img.tga"), nullptr);
}

TEST_F(ResourceStorageTest, KitDataIsListTypeThree) {
  cResourceList list;
  // The name needs no file behind it: the case looks only at the kind of resource that initialize
  // makes and never steps it.
  list.addFile("menu", cResourceList::kTYPE_VELOSTRA);
  cResourceStorage storage;
  storage.initialize(&list);
  ASSERT_EQ(storage.getResources().size(), 1u);
  EXPECT_EQ(storage.getResources()[0]->getType(), cAsyncResource::kTYPE_VELK_DATA_INST);
}

TEST_F(ResourceStorageTest, BudgetAndCursor) {
  cResourceList list;
  for (int i = 0; i < 4; ++i) list.addFile(_dir.write("f" + std::to_string(i), {1}).c_str(), cResourceList::kTYPE_BINARY);
  cResourceStorage storage;
  storage.initialize(&list);
  // Every clock read passes 5 ms: a 0 ms budget still steps one resource, and the next call
  // goes on after the last one visited.
  g_step = 5;
  // With four resources the cursor reads 1, 2, 3, 0, 1, 2 over the six calls.
  for (uint32_t call = 1; call <= 6; ++call) {
    storage.updateLoadingState(0);
    EXPECT_EQ(storage.getCursor(), call % 4);
  }
  // A budget larger than the clock moves lets a call visit every resource once.
  storage.updateLoadingState(1000);
  // The call starts at 2, visits all four once and comes back to 2. It stops there although most
  // of the 1000 ms is left.
  EXPECT_EQ(storage.getCursor(), 6u % 4);
  // Wrapping clock: the elapsed time is taken modulo 2^32.
  g_now = 0xFFFFFFF0u;
  storage.updateLoadingState(100);
  EXPECT_EQ(storage.getCursor(), 6u % 4);
}

TEST_F(ResourceStorageTest, SceneDatabasesByIndexAndBlockingLoad) {
  startJobs();
  cResourceList list;
  list.addFile(_tga.c_str(), cResourceList::kTYPE_UNKNOWN);
  list.addFile(_quad.c_str(), cResourceList::kTYPE_UNKNOWN);
  // The same list serves both rounds, once stepped by frames and once loaded by a single blocking
  // call, and both must end in the same state.
  for (const bool block : {false, true}) {
    SCOPED_TRACE(block);
    cResourceStorage storage;
    storage.initialize(&list);
    if (block) {
      // The test runs no file manager pass in this branch, so the blocking load has to drive the
      // passes itself.
      storage.load(true);
    } else {
      run(storage);
    }
    ASSERT_TRUE(storage.isCompletedLoad());
    EXPECT_EQ(storage.getSceneDatabaseNumber(), 1u);
    // The index counts scene databases only: the quad is the second resource of the list, after
    // the image, but database 0.
    _sSceneDatabase* db = storage.getSceneDatabaseByIndex(0);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(storage.getSceneDatabase(_quad.c_str()), db);
    EXPECT_EQ(storage.getSceneDatabaseByIndex(1), nullptr);
    EXPECT_TRUE(storage.completeDependency());
    storage.destroy();
    // Comes after destroy, when the storage no longer uses the database.
    _sSceneDatabase::checkKill();
  }
}

// A loading frame's call goes on through the file manager's passes: with the budget to do it,
// one call reads every file (a missing one fails on the way) and installs a scene database
// whose job runs on a worker; with no budget it returns after its first step, the storage
// still loading. Every clock read moves 1 ms, so the long budget still ends.
TEST_F(ResourceStorageTest, ProgressLoadingCompletesWhatTheBudgetAllowsInOneCall) {
  startJobs();
  const std::string missing = _dir.file("missing.tga");
  cResourceList list;
  list.addFile(_tga.c_str(), cResourceList::kTYPE_UNKNOWN);
  list.addFile(missing.c_str(), cResourceList::kTYPE_TGA_IMAGE);
  list.addFile(_quad.c_str(), cResourceList::kTYPE_UNKNOWN);
  list.addFile(_raw.c_str(), cResourceList::kTYPE_BINARY);
  g_step = 1;
  {
    cResourceStorage storage;
    storage.initialize(&list);
    storage.progressLoading(0);
    EXPECT_FALSE(storage.isCompletedLoad()) << "no budget: one step";
    EXPECT_EQ(storage.getCompletedResourceNumber(), 0u);
    // At 1 ms a read this budget lasts about a million clock reads, which leaves the worker time
    // to finish the job. The call carries on from the step the first one made.
    storage.progressLoading(1000000);
    ASSERT_TRUE(storage.isCompletedLoad());
    // All four count, the missing file included.
    EXPECT_EQ(storage.getCompletedResourceNumber(), 4u);
    ASSERT_NE(storage.getTGAImage(_tga.c_str()), nullptr);
    EXPECT_EQ(storage.getTGAImage(_tga.c_str())->getImageDataBufferBytes(), 4u);
    EXPECT_EQ(storage.getResources()[1]->getState(), cAsyncResource::kSTATE_FAILED_TO_READ);
    EXPECT_NE(storage.getSceneDatabase(_quad.c_str()), nullptr);
    ASSERT_EQ(storage.getResources()[3]->getType(), cAsyncResource::kTYPE_BINARY);
    EXPECT_EQ(static_cast<cAsyncBinary*>(storage.getResources()[3])->getBufferBytes(), 3);
    // Destroyed by hand so that the storage has let go of its database before checkKill runs
    // below.
    storage.destroy();
  }
  _sSceneDatabase::checkKill();
}

TEST_F(ResourceStorageTest, AddSkipsHeldNames) {
  cResourceList first;
  first.addFile(_raw.c_str(), cResourceList::kTYPE_BINARY);
  cResourceStorage storage;
  storage.initialize(&first);
  run(storage);
  ASSERT_TRUE(storage.isCompletedLoad());
  cResourceList more;
  // Same path, other type: a storage goes by the name alone, so this entry is skipped, although a
  // list would keep both. Only the image is new, which makes two resources.
  more.addFile(_raw.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
  more.addFile(_tga.c_str(), cResourceList::kTYPE_UNKNOWN);
  storage.add(&more);
  // Adding a new resource takes the completed state back, so the storage has to be stepped again.
  EXPECT_FALSE(storage.isCompletedLoad());
  ASSERT_EQ(storage.getResources().size(), 2u);
  EXPECT_EQ(storage.getResources()[1]->getType(), cAsyncResource::kTYPE_TGA_IMAGE);
  run(storage);
  EXPECT_NE(storage.getTGAImage(_tga.c_str()), nullptr);
  // add works on the storage that initialize registered and does not register it a second time.
  EXPECT_EQ(cResourceStorageManager::_pResourceStorageManager->getStorages().size(), 1u);
}

TEST_F(ResourceStorageTest, DestroyingTheCarStorageClearsIt) {
  cResourceList list;
  cResourceStorage a, b;
  a.initialize(&list);
  b.initialize(&list);
  // Set by hand here. Destroying a storage clears this pointer only if it points to that storage,
  // so a leaves it alone and b resets it.
  cResourceStorageManager::_pMyCarResourceStorage = &b;
  a.destroy();
  EXPECT_EQ(cResourceStorageManager::_pMyCarResourceStorage, &b);
  b.destroy();
  EXPECT_EQ(cResourceStorageManager::_pMyCarResourceStorage, nullptr);
  EXPECT_TRUE(cResourceStorageManager::_pResourceStorageManager->getStorages().empty());
}

TEST_F(ResourceStorageTest, DumpQueuesOneLinePerResource) {
  cResourceList list;
  list.addFile(_raw.c_str(), cResourceList::kTYPE_BINARY);
  // The file need not exist: no update runs before the dump, so both resources are still in their
  // initial state.
  list.addFile("gone.zfo", cResourceList::kTYPE_SCENE_DATA_BASE);
  cResourceStorage storage;
  storage.initialize(&list);
  _sFix::setEnable(true);
  _sFix::clear();
  // The overlay is shared by the whole program, so lines are counted from here and not from zero.
  const int32_t before = _sFix::getLineCount();
  storage.dump(2, 3);
  ASSERT_EQ(_sFix::getLineCount(), before + 2);
  const _sFix::Line* second = _sFix::getLine(before + 1);
  ASSERT_NE(second, nullptr);
  // For dump(2, 3) the second line lies at x 16 and y 3 * 16 + 14 = 62.
  EXPECT_EQ(second->y, 3 * 16 + 14);
  EXPECT_EQ(second->x, 16);
  const unsigned short* text = _sFix::getLineText(*second);
  std::string ascii;
  // The text has 16-bit characters; dropping the high byte loses nothing, as the expected line is
  // plain ASCII.
  for (; text != nullptr && *text != 0; ++text) ascii.push_back(static_cast<char>(*text));
  // The first number is the index counted from 0, so the second of two resources reads 1 / 2.
  EXPECT_EQ(ascii, "(1 / 2) gone.zfo <kSTATE_INITIALIZED>");
  _sFix::clear();
  _sFix::setEnable(false);
}

TEST(ResourceStorageSplitPath, Table) {
  struct Case {
    const char* path;
    const char* directory;
    const char* file;
  };
  // The path is cut after its last separator, slash or backslash, and the directory keeps that
  // separator. Without one the directory is "./". A separator in first place does not count:
  // "/x.zfo" stays whole as the file name. A path that ends in a separator gives an empty file
  // name.
  const Case cases[] = {
      {"x.zfo", "./", "x.zfo"},
      {"data/car/x.zfo", "data/car/", "x.zfo"},
      {"data\\car\\x.zfo", "data\\car\\", "x.zfo"},
      {"/x.zfo", "./", "/x.zfo"},
      {"a\\b/c", "a\\b/", "c"},
      {"dir/", "dir/", ""},
  };
  // Never initialized, and the case has no fixture: splitting a path needs neither the storage
  // manager nor the file manager.
  const cResourceStorage storage;
  for (const Case& c : cases) {
    char directory[64];
    char file[64];
    EXPECT_TRUE(storage.splitPath(c.path, directory, sizeof(directory), file, sizeof(file))) << c.path;
    EXPECT_STREQ(directory, c.directory) << c.path;
    EXPECT_STREQ(file, c.file) << c.path;
  }
  // Small buffers are filled up to their size and never past it.
  char directory[6] = {'#', '#', '#', '#', '#', '#'};
  char file[4] = {'#', '#', '#', '#'};
  // The sizes passed are one less than the arrays, so the last '#' of each shows any write past
  // the end. They include the terminator: 5 leaves room for "data" and 3 for "mo". Either part cut
  // short makes the result false.
  EXPECT_FALSE(storage.splitPath("data/car/model.zfo", directory, 5, file, 3));
  EXPECT_STREQ(directory, "data");
  EXPECT_EQ(directory[5], '#');
  EXPECT_STREQ(file, "mo");
  EXPECT_EQ(file[3], '#');
  // A null directory of size 0 is accepted and must not be written to. The file name would fit, so
  // the false comes from the directory.
  EXPECT_FALSE(storage.splitPath("x", nullptr, 0, file, 4));
}

}  // namespace
