// The asynchronous resources without a display: files in a temporary folder read through the
// file manager, whose execute runs once per frame as in the game; scene databases are written
// for another platform so that installing them makes no GL object.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene.h"
#include "files/FileManager.h"
#include "files/Manifest.h"
#include "game/renderer/AsyncResource.h"
#include "game/renderer/seam/VelkDataInstSeam.h"
#include "game/tests/renderer/HeldDeserialisation.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/util/JobThread.h"
#include "game/util/TGAImage.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"
#include "tools/mkmanifest/ManifestWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

using _sSerial::_sSceneDatabase;

namespace {

std::vector<unsigned char> makeTGA(uint16_t width, uint16_t height) {
  std::vector<unsigned char> bytes(cTGAImage::kHeaderSize, 0);
  bytes[2] = 2;  // true colour
  bytes[12] = static_cast<unsigned char>(width);
  bytes[13] = static_cast<unsigned char>(width >> 8);
  bytes[14] = static_cast<unsigned char>(height);
  bytes[15] = static_cast<unsigned char>(height >> 8);
  bytes[16] = 24;
  for (uint32_t i = 0; i < uint32_t{width} * height * 3; ++i) bytes.push_back(static_cast<unsigned char>(i * 7));
  return bytes;
}

bool isFinal(cAsyncResource::STATE s) {
  return s == cAsyncResource::kSTATE_COMPLETE || s == cAsyncResource::kSTATE_FAILED_TO_READ;
}

class AsyncResourceTest : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    ASSERT_TRUE(_services.start(false));
    _sSceneDatabase* quad = mkscenedb::makeQuad(false);
    quad->setPlatform(2);
    _quadPath = _dir.file("quad.zfo");
    ASSERT_TRUE(_sSceneDatabase::write(quad, _quadPath.c_str()));
    quad->unlink();
  }
  void TearDown() override {
    _services.stop();
    _sScene::terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }

  void startJobs(int32_t workers) { _services.startJobs(workers); }

  // Frames of the game: the file manager's pass, then one step of the resource. Bounded by a
  // count of frames, never by time.
  static void run(cAsyncResource& resource, int frames = 20000) {
    for (int i = 0; i < frames && !isFinal(resource.getState()); ++i) {
      gorlan::FileManager::_pInstance->execute();
      resource.updateLoadingState();
      if (resource.getState() == cAsyncResource::kSTATE_POSTPROCESS) usleep(100);
    }
  }

  const vantortest::TempDir _dir{"asyncres-"};
  renderer_test::LoadingServices _services;
  std::string _quadPath;
};

TEST(AsyncResourceNames, EveryStateAndBeyond) {
  const char* const expected[] = {"kSTATE_UNKNOWN",        "kSTATE_INITIALIZED", "kSTATE_READING",
                                  "kSTATE_POSTPROCESS",    "kSTATE_COMPLETE",    "kSTATE_FAILED_TO_READ",
                                  "kSTATE_MAX",            "UNKNOWN"};
  for (uint32_t s = 0; s < 8; ++s) {
    EXPECT_STREQ(cAsyncResource::getStateName(static_cast<cAsyncResource::STATE>(s)), expected[s]) << s;
  }
  EXPECT_STREQ(cAsyncResource::getStateName(static_cast<cAsyncResource::STATE>(0xFFFFFFFFu)), "UNKNOWN");
}

TEST(AsyncResourceNames, KindsCarryTheirType) {
  EXPECT_EQ(cAsyncSceneDatabase().getType(), 1u);
  EXPECT_EQ(cAsyncTGAImage().getType(), 2u);
  EXPECT_EQ(cAsyncBinary().getType(), 3u);
  EXPECT_EQ(cAsyncVelkDataInst().getType(), 4u);
  EXPECT_EQ(cAsyncBinary().getState(), cAsyncResource::kSTATE_UNKNOWN);
  EXPECT_STREQ(cAsyncSceneDatabase::s_szDummySceneDatabase, "dummySDB");
}

TEST_F(AsyncResourceTest, BinaryReadsBlockingAndNot) {
  const std::vector<unsigned char> content = {1, 2, 3, 250, 0, 9, 8};
  const std::string path = _dir.write("raw.bin", content);
  for (const bool block : {false, true}) {
    SCOPED_TRACE(block);
    cAsyncBinary binary;
    binary.initialize(path.c_str());
    EXPECT_EQ(binary.getState(), cAsyncResource::kSTATE_INITIALIZED);
    EXPECT_STREQ(binary.getFileName(), path.c_str());
    ASSERT_TRUE(binary.load(block));
    if (!block) {
      EXPECT_EQ(binary.getState(), cAsyncResource::kSTATE_READING);
      EXPECT_EQ(binary.getBuffer(), nullptr);
      run(binary);
    }
    ASSERT_EQ(binary.getState(), cAsyncResource::kSTATE_COMPLETE);
    ASSERT_EQ(binary.getBufferBytes(), static_cast<int32_t>(content.size()));
    const auto* bytes = static_cast<const unsigned char*>(binary.getBuffer());
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + content.size()), content);
    binary.destroy();
    EXPECT_EQ(binary.getState(), cAsyncResource::kSTATE_UNKNOWN);
    EXPECT_EQ(binary.getFileName(), nullptr);
    EXPECT_EQ(binary.getBuffer(), nullptr);
  }
}

TEST_F(AsyncResourceTest, MissingFilesFailEveryKind) {
  const std::string missing = _dir.file("missing.bin");
  for (const bool block : {false, true}) {
    SCOPED_TRACE(block);
    cAsyncBinary binary;
    cAsyncTGAImage image;
    for (cAsyncResource* r : std::vector<cAsyncResource*>{&binary, &image}) {
      r->initialize(missing.c_str());
      const bool started = r->load(block);
      EXPECT_FALSE(started && block);
      run(*r);
      EXPECT_EQ(r->getState(), cAsyncResource::kSTATE_FAILED_TO_READ);
    }
    EXPECT_EQ(binary.getBuffer(), nullptr);
    EXPECT_EQ(image.getTGAImage(), nullptr);
  }
}

TEST_F(AsyncResourceTest, TgaCompletesAndATruncatedOneFails) {
  std::vector<unsigned char> good = makeTGA(3, 2);
  std::vector<unsigned char> cut(good.begin(), good.end() - 5);
  const std::string goodPath = _dir.write("good.tga", good);
  const std::string cutPath = _dir.write("cut.tga", cut);
  for (const bool block : {false, true}) {
    SCOPED_TRACE(block);
    cAsyncTGAImage image;
    image.initialize(goodPath.c_str());
    ASSERT_TRUE(image.load(block));
    run(image);
    ASSERT_EQ(image.getState(), cAsyncResource::kSTATE_COMPLETE);
    ASSERT_NE(image.getTGAImage(), nullptr);
    EXPECT_EQ(image.getTGAImage()->getFileHeader().usWidth, 3);
    EXPECT_EQ(image.getTGAImage()->getImageDataBufferBytes(), 18u);
    EXPECT_EQ(image.getTGAImage()->getImageDataBuffer()[1], good[cTGAImage::kHeaderSize + 1]);

    cAsyncTGAImage truncated;
    truncated.initialize(cutPath.c_str());
    truncated.load(block);
    run(truncated);
    EXPECT_EQ(truncated.getState(), cAsyncResource::kSTATE_FAILED_TO_READ);
    EXPECT_EQ(truncated.getTGAImage(), nullptr);
  }
  // An image of no pixels is whole; a file shorter than a header is not.
  const std::string emptyPath = _dir.write("empty.tga", makeTGA(0, 0));
  const std::string stubPath = _dir.write("stub.tga", {0, 0, 2, 0, 0});
  cAsyncTGAImage empty, stub;
  empty.initialize(emptyPath.c_str());
  stub.initialize(stubPath.c_str());
  EXPECT_TRUE(empty.load(true));
  EXPECT_TRUE(stub.load(true));
  EXPECT_EQ(empty.getState(), cAsyncResource::kSTATE_COMPLETE);
  EXPECT_EQ(stub.getState(), cAsyncResource::kSTATE_FAILED_TO_READ);
}

TEST_F(AsyncResourceTest, SceneDatabaseHoldsThePlaceholderUntilTheJobRan) {
  // No worker yet: the job stays queued and the placeholder can be looked at.
  startJobs(0);
  cAsyncSceneDatabase resource;
  resource.initialize(_quadPath.c_str());
  ASSERT_TRUE(resource.load(false));
  for (int i = 0; i < 1000 && resource.getPhase() != cAsyncSceneDatabase::kPHASE_QUEUED; ++i) {
    gorlan::FileManager::_pInstance->execute();
    resource.updateLoadingState();
  }
  ASSERT_EQ(resource.getPhase(), cAsyncSceneDatabase::kPHASE_QUEUED);
  EXPECT_EQ(resource.getState(), cAsyncResource::kSTATE_POSTPROCESS);
  const uint32_t slot = resource.getSlot();
  ASSERT_EQ(slot, 1u);
  _sSceneDatabase* placeholder = _sSceneDatabase::get(slot);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_STREQ(placeholder->getName(), "dummySDB");
  EXPECT_NE(placeholder->ulStatus & 0x8u, 0u);
  EXPECT_EQ(resource.getSceneDatabase(), nullptr);
  // Still queued: destroy cancels the job and frees the slot.
  resource.destroy();
  EXPECT_EQ(_sSceneDatabase::get(slot), nullptr);
  EXPECT_EQ(resource.getState(), cAsyncResource::kSTATE_UNKNOWN);
  EXPECT_EQ(_services.jobs()->getQueuedCount(), 0);
}

TEST_F(AsyncResourceTest, SceneDatabaseInstallsAfterItsJob) {
  startJobs(1);
  for (const bool block : {false, true}) {
    SCOPED_TRACE(block);
    cAsyncSceneDatabase resource;
    resource.initialize(_quadPath.c_str());
    ASSERT_TRUE(resource.load(block));
    run(resource);
    ASSERT_EQ(resource.getState(), cAsyncResource::kSTATE_COMPLETE);
    _sSceneDatabase* database = resource.getSceneDatabase();
    ASSERT_NE(database, nullptr);
    EXPECT_STREQ(database->getName(), "quad");
    EXPECT_EQ(database->getBankNumber(), 1u);
    EXPECT_EQ(_sSceneDatabase::get(resource.getSlot()), database);
    EXPECT_EQ(database->ulStatus & 0x8u, 0u);
    resource.destroy();
    _sSceneDatabase::checkKill();
    EXPECT_EQ(_sSceneDatabase::get(1), nullptr);
  }
}

TEST_F(AsyncResourceTest, SceneDatabaseFailures) {
  startJobs(1);
  // Bytes that are no scene database: failed after the job, the slot given back by destroy.
  const std::string junk = _dir.write("junk.zfo", std::vector<unsigned char>(64, 0x5A));
  cAsyncSceneDatabase bad;
  bad.initialize(junk.c_str());
  ASSERT_TRUE(bad.load(false));
  run(bad);
  EXPECT_EQ(bad.getState(), cAsyncResource::kSTATE_FAILED_TO_READ);
  EXPECT_EQ(bad.getSceneDatabase(), nullptr);
  bad.destroy();
  EXPECT_EQ(_sSceneDatabase::get(1), nullptr);

  // Every slot taken: the resource fails, queues nothing and leaves slot 0 alone.
  _sSceneDatabase* filler = static_cast<_sSceneDatabase*>(_sSceneDatabase::getClassObject()->_create());
  for (uint32_t id = 1; id < _sSceneDatabase::kSlotCount; ++id) _sScene::pSceneDatabaseList[id] = filler;
  cAsyncSceneDatabase full;
  full.initialize(_quadPath.c_str());
  ASSERT_TRUE(full.load(false));
  run(full);
  EXPECT_EQ(full.getState(), cAsyncResource::kSTATE_FAILED_TO_READ);
  EXPECT_EQ(full.getSlot(), 0u);
  EXPECT_EQ(_sScene::pSceneDatabaseList[0], nullptr);
  full.destroy();
  for (uint32_t id = 1; id < _sSceneDatabase::kSlotCount; ++id) EXPECT_EQ(_sScene::pSceneDatabaseList[id], filler);
  for (uint32_t id = 1; id < _sSceneDatabase::kSlotCount; ++id) _sScene::pSceneDatabaseList[id] = nullptr;
  filler->unlink();
}

// A model or an image that cannot be used is named in one line that says what it was and why,
// whichever way it was read, once however often it is stepped after and however often it is
// loaded again in the run; a good one says nothing.
TEST_F(AsyncResourceTest, AFileThatCannotBeUsedIsNamedOnceWithWhy) {
  startJobs(1);
  const std::vector<unsigned char> tga = makeTGA(3, 2);
  struct Case {
    const char* file;
    std::vector<unsigned char> bytes;  // empty: none written (quad.zfo is the fixture's model)
    bool model;                        // a scene database, else an image
    const char* line;                  // after "ERROR: <kind> <path> cannot be used: "; null: none
  };
  const Case cases[] = {
      {"junk.zfo", std::vector<unsigned char>(64, 0x5A), true,
       "it holds no scene database the game can read; what it holds is not drawn"},
      {"gone.zfo", {}, true, "it cannot be read (missing, or not a readable file); what it holds is not drawn"},
      {"quad.zfo", {}, true, nullptr},
      {"cut.tga", std::vector<unsigned char>(tga.begin(), tga.end() - 5), false,
       "it is shorter than an image's header or than its header announces; it is not drawn"},
      {"gone.tga", {}, false, "it cannot be read (missing, or not a readable file); it is not drawn"},
      {"good.tga", tga, false, nullptr},
  };
  // One load of the file, blocking or not; what it printed.
  const auto loadOnce = [&](const Case& c, const std::string& path, bool block) {
    cAsyncSceneDatabase model;
    cAsyncTGAImage image;
    cAsyncResource& r = c.model ? static_cast<cAsyncResource&>(model) : image;
    ::testing::internal::CaptureStderr();
    r.initialize(path.c_str());
    r.load(block);
    run(r);
    for (int i = 0; i < 3; ++i) r.updateLoadingState();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.getState(), c.line == nullptr ? cAsyncResource::kSTATE_COMPLETE : cAsyncResource::kSTATE_FAILED_TO_READ);
    r.destroy();
    _sSceneDatabase::checkKill();
    return printed;
  };
  for (const Case& c : cases) {
    for (const bool block : {false, true}) {
      SCOPED_TRACE(std::string(c.file) + (block ? " blocking" : ""));
      // A file of its own for each way of reading (quad.zfo is the same model for both).
      const std::string name = std::string(block && c.line != nullptr ? "b-" : "") + c.file;
      const std::string path = c.bytes.empty() ? _dir.file(name) : _dir.write(name, c.bytes);
      const std::string line = c.line == nullptr ? std::string()
                                                 : std::string("ERROR: ") + (c.model ? "3D model " : "image ") + path +
                                                       " cannot be used: " + c.line + "\n";
      EXPECT_EQ(loadOnce(c, path, block), line);
      EXPECT_EQ(loadOnce(c, path, block), "") << "loaded again";
    }
  }
}

// Destroyed while its job runs: destroy waits for the job, which finishes its database; then
// the placeholder leaves the slot, the made database is destroyed once, and nothing of the
// resource is touched after destroy returned (the sanitizer build sees a late write or a
// second free).
TEST_F(AsyncResourceTest, DestroyWhileTheJobRunsWaitsForIt) {
  startJobs(1);
  renderer_test::HeldDeserialisation held;
  auto resource = std::make_unique<cAsyncSceneDatabase>();
  resource->initialize(_quadPath.c_str());
  ASSERT_TRUE(resource->load(false));
  for (int i = 0; i < 1000 && resource->getPhase() != cAsyncSceneDatabase::kPHASE_QUEUED; ++i) {
    gorlan::FileManager::_pInstance->execute();
    resource->updateLoadingState();
  }
  ASSERT_EQ(resource->getPhase(), cAsyncSceneDatabase::kPHASE_QUEUED);
  ASSERT_TRUE(held.waitEntered()) << "the worker took the job";
  const uint32_t slot = resource->getSlot();
  _sSceneDatabase* placeholder = _sSceneDatabase::get(slot);
  ASSERT_NE(placeholder, nullptr);
  ASSERT_STREQ(placeholder->getName(), "dummySDB");

  // Destroyed on the main thread, as the game does it; the gate opens a little later. The
  // job can only end after that, so a destroy that waits returns after it.
  bool heldPlaceholder = false;
  std::thread opener([&] {
    usleep(20000);
    heldPlaceholder = _sScene::pSceneDatabaseList[slot] == placeholder;
    held.open = true;
  });
  resource->destroy();
  const bool jobEnded = held.left;
  opener.join();
  EXPECT_TRUE(jobEnded) << "destroy returned under a running job";
  EXPECT_TRUE(heldPlaceholder) << "the placeholder stays in its slot while the job runs";
  ASSERT_NE(held.made, nullptr) << "the job made its database";

  EXPECT_EQ(resource->getState(), cAsyncResource::kSTATE_UNKNOWN);
  EXPECT_EQ(resource->getPhase(), cAsyncSceneDatabase::kPHASE_IDLE);
  EXPECT_EQ(resource->getSlot(), 0u);
  EXPECT_EQ(resource->getSceneDatabase(), nullptr);
  EXPECT_EQ(_sSceneDatabase::get(slot), nullptr) << "the placeholder's slot is free";
  EXPECT_EQ(_services.jobs()->getQueuedCount(), 0);
  ASSERT_EQ(held.destroyed.size(), 1u) << "the made database destroyed once";
  EXPECT_EQ(held.destroyed[0], held.made);
  // A second destroy and the object's end free nothing more.
  resource->destroy();
  resource.reset();
  EXPECT_EQ(held.destroyed.size(), 1u);
  _sSceneDatabase::checkKill();
}

TEST_F(AsyncResourceTest, DestroyLeavesAnotherLoadsSlotAlone) {
  startJobs(0);
  cAsyncSceneDatabase resource;
  resource.initialize(_quadPath.c_str());
  ASSERT_TRUE(resource.load(false));
  for (int i = 0; i < 1000 && resource.getPhase() != cAsyncSceneDatabase::kPHASE_QUEUED; ++i) {
    gorlan::FileManager::_pInstance->execute();
    resource.updateLoadingState();
  }
  ASSERT_EQ(resource.getPhase(), cAsyncSceneDatabase::kPHASE_QUEUED);
  // Something else took the slot over in the meantime.
  const uint32_t slot = resource.getSlot();
  _sSceneDatabase* placeholder = _sSceneDatabase::get(slot);
  _sSceneDatabase* other = static_cast<_sSceneDatabase*>(_sSceneDatabase::getClassObject()->_create());
  _sScene::pSceneDatabaseList[slot] = other;
  resource.destroy();
  EXPECT_EQ(_sSceneDatabase::get(slot), other);
  _sScene::pSceneDatabaseList[slot] = nullptr;
  other->unlink();
  placeholder->unlink();
}

// --- Kit data through a recording table ---

struct FakeKit {
  static FakeKit* current;
  int created = 0, attached = 0, registered = 0, deleted = 0;
  int32_t dataBytes = -1, packBytes = -1;
  bool finished = false;
  std::vector<unsigned char> packSeen;
  std::string dataSource, packSource;  // what the kit's refusal line would name

  static VelkDataInst* create(void*, int32_t bytes, bool, const char* source) {
    ++current->created;
    current->dataBytes = bytes;
    current->dataSource = source != nullptr ? source : "(null)";
    return reinterpret_cast<VelkDataInst*>(current);
  }
  static void attach(VelkDataInst*, void* data, int32_t bytes, int32_t, const char* source) {
    ++current->attached;
    current->packBytes = bytes;
    current->packSource = source != nullptr ? source : "(null)";
    const auto* b = static_cast<const unsigned char*>(data);
    current->packSeen.assign(b, b + bytes);
  }
  static bool hasLoad(VelkDataInst*) { return true; }
  static bool isFinished(VelkDataInst*) { return current->finished; }
  static void regist(VelkDataInst*) { ++current->registered; }
  static int32_t count(VelkDataInst*) { return 0; }
  static uint32_t kind(VelkDataInst*, int32_t) { return 0; }
  static _sSceneDatabase* database(VelkDataInst*, int32_t) { return nullptr; }
  static void remove(VelkDataInst*) { ++current->deleted; }
};
FakeKit* FakeKit::current = nullptr;

class AsyncResourceKitTest : public AsyncResourceTest {
protected:
  void SetUp() override {
    AsyncResourceTest::SetUp();
    FakeKit::current = &_kit;
    _installed = g_VelkDataInstTable;
    g_VelkDataInstTable = {FakeKit::create,   FakeKit::attach, FakeKit::hasLoad,  FakeKit::isFinished,
                           FakeKit::regist,   FakeKit::count,  FakeKit::kind,     FakeKit::database,
                           FakeKit::remove};
  }
  void TearDown() override {
    // The kit's own table goes back in for the cases after these.
    g_VelkDataInstTable = _installed;
    FakeKit::current = nullptr;
    AsyncResourceTest::TearDown();
  }
  FakeKit _kit;
  sVelkDataInstTable _installed = {};
};

TEST_F(AsyncResourceKitTest, BothReadsAttachWaitAndRegister) {
  _dir.write("menu.velq", std::vector<unsigned char>(5, 1));
  _dir.write("menu.velx", {9, 8, 7});
  const std::string name = _dir.file("menu");
  cAsyncVelkDataInst resource;
  resource.initialize(name.c_str());
  EXPECT_STREQ(resource.getFileName(), name.c_str());
  ASSERT_TRUE(resource.load(false));
  EXPECT_EQ(resource.getState(), cAsyncResource::kSTATE_READING);
  for (int i = 0; i < 1000 && _kit.attached == 0; ++i) {
    gorlan::FileManager::_pInstance->execute();
    resource.updateLoadingState();
  }
  ASSERT_EQ(_kit.created, 1);
  EXPECT_EQ(_kit.dataBytes, 5);
  EXPECT_EQ(_kit.packSeen, (std::vector<unsigned char>{9, 8, 7}));
  // A refusal of either file would name the screen and that file.
  EXPECT_EQ(_kit.dataSource, "2D screen menu: " + name + ".velq");
  EXPECT_EQ(_kit.packSource, "2D screen menu: " + name + ".velx");
  // The kit's own loads still run: nothing is registered however often it is stepped.
  for (int i = 0; i < 5; ++i) resource.updateLoadingState();
  EXPECT_EQ(_kit.registered, 0);
  EXPECT_EQ(resource.getState(), cAsyncResource::kSTATE_POSTPROCESS);
  EXPECT_NE(resource.getPackBinary(), nullptr);
  _kit.finished = true;
  resource.updateLoadingState();
  EXPECT_EQ(_kit.registered, 1);
  EXPECT_EQ(resource.getState(), cAsyncResource::kSTATE_COMPLETE);
  EXPECT_EQ(resource.getPackBinary(), nullptr);
  ASSERT_NE(resource.getDataBinary(), nullptr);
  EXPECT_EQ(resource.getDataBinary()->getBufferBytes(), 5);
  EXPECT_EQ(resource.getVelkDataInst(), reinterpret_cast<VelkDataInst*>(&_kit));
  resource.updateLoadingState();
  EXPECT_EQ(_kit.registered, 1);
  resource.destroy();
  EXPECT_EQ(_kit.deleted, 1);
  EXPECT_EQ(resource.getState(), cAsyncResource::kSTATE_UNKNOWN);
}

TEST_F(AsyncResourceKitTest, FailuresOfTheKitData) {
  // A file that cannot be read is named once, with the screen it was for.
  _dir.write("half.velq", {1, 2});
  cAsyncVelkDataInst half;
  half.initialize(_dir.file("half").c_str());
  ::testing::internal::CaptureStderr();
  if (half.load(false)) run(half);
  for (int i = 0; i < 3; ++i) half.updateLoadingState();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ERROR: 2D screen half: " + _dir.file("half") + ".velx cannot be read; the screen shows nothing\n");
  EXPECT_EQ(half.getState(), cAsyncResource::kSTATE_FAILED_TO_READ);
  EXPECT_EQ(_kit.created, 0);
  cAsyncVelkDataInst gone;
  gone.initialize(_dir.file("gone").c_str());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(gone.load(true));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ERROR: 2D screen gone: " + _dir.file("gone") + ".velq cannot be read; the screen shows nothing\n");

  // A name whose suffixed path would be cut fails instead of naming another file.
  const std::string longName(cAsyncVelkDataInst::kPathSize - 4, 'a');
  cAsyncVelkDataInst tooLong;
  tooLong.initialize(longName.c_str());
  EXPECT_EQ(tooLong.getState(), cAsyncResource::kSTATE_FAILED_TO_READ);
  EXPECT_FALSE(tooLong.load(true));
  const std::string fits(cAsyncVelkDataInst::kPathSize - 6, 'a');
  cAsyncVelkDataInst fitting;
  fitting.initialize(fits.c_str());
  EXPECT_EQ(fitting.getState(), cAsyncResource::kSTATE_INITIALIZED);

  // Without a kit the first post-processing step fails.
  _dir.write("menu.velq", {1});
  _dir.write("menu.velx", {2});
  g_VelkDataInstTable = {};
  cAsyncVelkDataInst empty;
  empty.initialize(_dir.file("menu").c_str());
  EXPECT_FALSE(empty.load(true));
  EXPECT_EQ(empty.getState(), cAsyncResource::kSTATE_FAILED_TO_READ);
  EXPECT_EQ(_kit.created, 0);
}

// Screen files the data tree's list holds otherwise than they lie (a byte changed, the pack
// cut) are refused before the kit sees them, in the kit's own line naming the screen and the
// file: the screen shows nothing. Files as listed, and any file without a list, reach the kit.
TEST_F(AsyncResourceKitTest, ScreenFilesTheDataTreesListHoldsOtherwiseShowNothing) {
  _dir.write("menu.velq", std::vector<unsigned char>(5, 1));
  _dir.write("menu.velx", {9, 8, 7, 6});
  std::string why;
  std::unique_ptr<gorlan::Manifest> list = manifestwriter::listOf(_dir.path(), &why);
  ASSERT_NE(list, nullptr) << why;
  const gorlan::Manifest listed = *list;
  struct Case {
    const char* what;
    std::vector<unsigned char> data, pack;
    bool withList;
    const char* line;  // after "ERROR: 2D screen menu: <dir>/menu"; null: the kit takes it
  };
  const Case cases[] = {
      {"as listed", std::vector<unsigned char>(5, 1), {9, 8, 7, 6}, true, nullptr},
      {"a byte of the screen changed", {1, 1, 2, 1, 1}, {9, 8, 7, 6}, true,
       ".velq cannot be used: its check value does not match the data tree's list (CRC-32 "},
      {"the pack cut", std::vector<unsigned char>(5, 1), {9, 8}, true,
       ".velx cannot be used: its size does not match the data tree's list (2 bytes, the list says 4)\n"},
      {"a byte changed without a list", {1, 1, 2, 1, 1}, {9, 8, 7, 6}, false, nullptr},
  };
  for (const Case& c : cases) {
    _kit = FakeKit{};
    _kit.finished = true;
    _dir.write("menu.velq", c.data);
    _dir.write("menu.velx", c.pack);
    gorlan::Manifest::install(c.withList ? std::make_unique<gorlan::Manifest>(listed) : nullptr, _dir.path().c_str());
    cAsyncVelkDataInst screen;
    screen.initialize(_dir.file("menu").c_str());
    ::testing::internal::CaptureStderr();
    const bool loaded = screen.load(true);
    const std::string err = ::testing::internal::GetCapturedStderr();
    gorlan::Manifest::install(nullptr, nullptr);
    if (c.line == nullptr) {
      EXPECT_EQ(_kit.created, 1) << c.what;
      EXPECT_EQ(err, "") << c.what;
      screen.destroy();
      continue;
    }
    EXPECT_FALSE(loaded) << c.what;
    EXPECT_EQ(screen.getState(), cAsyncResource::kSTATE_FAILED_TO_READ) << c.what;
    EXPECT_EQ(_kit.created, 0) << c.what << ": the kit never saw it";
    EXPECT_EQ(err.rfind("ERROR: 2D screen menu: " + _dir.file("menu") + c.line, 0), 0u) << c.what << ":\n" << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST(AsyncResourceShaderName, FromBitsAndTextures) {
  struct Case {
    uint32_t desc;
    int32_t textures;
    const char* name;
  };
  const Case cases[] = {
      {0x500, 2, "lightCone"}, {0x500, 1, "cstmPCT_A"}, {0x100, 3, "lightCone"}, {0x100, 1, "cstmPT_A"},
      {0x400, 0, "cstmPC_A"},  {0x400, 4, "cstmPCT_A"}, {0x000, 1, "cstmPT_A"},  {0x000, 0, "cstmP_A"},
      {0x100, 0, "cstmP_A"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(cAsyncVelkDataInst::selectShaderName(c.desc, c.textures), c.name) << c.desc << " " << c.textures;
  }
}

}  // namespace
