// The shared effect resources without a display, over the data tree's effect databases
// (mkscenedb's makers, written for another platform so that installing them makes no GL
// object) in a private folder: a stepped load that completes on a later update, a blocking
// one, a second initialize that changes nothing, a destroy before completion, the three
// texture-rectangle tables on texture 0 of their databases, and the tables of databases that
// did not load; and the resource factory making it through the installed creator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "game/effect/EffectResource.h"
#include "game/effect/UVTable.h"
#include "game/renderer/ResourceFactory.h"
#include "game/tests/renderer/LoadingServices.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/EffectDatabases.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using Res = cEffectResource;

class EffectResource : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    cwd_ = here;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    for (const mkscenedb::EffectDatabase& e : mkscenedb::effectDatabases()) {
      _sSerial::_sSceneDatabase* db = e.make();
      db->setPlatform(2);
      const std::string path = std::string("data/") + e.file;
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
      ASSERT_TRUE(_sSerial::_sSceneDatabase::write(db, path.c_str())) << path;
      db->unlink();
    }
  }
  void TearDown() override {
    resource_.destroy();
    services_.stop();
    _sScene::terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
  }
  // Frames of the file library and the resource until it is loaded; the frames it took.
  int untilLoaded(Res& r) {
    int frames = 0;
    EXPECT_TRUE(renderer_test::pollUntil([&] { return r.isLoaded(); }, [&] {
      ++frames;
      r.update();
    }));
    return frames;
  }
  static void expectRow(const cUVTable* table, unsigned long row, float u0, float v0, float u1, float v1) {
    ASSERT_NE(table, nullptr);
    ASSERT_LT(row, table->getUVNumber());
    const cUVTable::sUV& r = table->getUV(row);
    EXPECT_FLOAT_EQ(r.u0, u0) << row;
    EXPECT_FLOAT_EQ(r.v0, v0) << row;
    EXPECT_FLOAT_EQ(r.u1, u1) << row;
    EXPECT_FLOAT_EQ(r.v1, v1) << row;
  }

  vantortest::TempDir dir_{"vantor-effectres-"};
  std::string cwd_;
  renderer_test::LoadingServices services_;
  Res resource_;
};

// A stepped load: nothing exists until the frame in which the storage completes; then the six
// databases and the three tables, measured on texture 0 of the wayside, particle and glare
// databases.
TEST_F(EffectResource, ASteppedLoadCompletesOnALaterUpdate) {
  resource_.initialize(false);
  EXPECT_TRUE(resource_.isLoading());
  EXPECT_FALSE(resource_.isLoaded());
  EXPECT_EQ(resource_.getUVTable(Res::UV_TABLE_PARTICLE), nullptr);
  EXPECT_EQ(resource_.getSceneDB(Res::SCENE_DB_PARTICLE), nullptr);
  EXPECT_GT(untilLoaded(resource_), 0);
  for (uint32_t i = 0; i < Res::SCENE_DB_MAX; ++i) EXPECT_NE(resource_.getSceneDB(static_cast<Res::SCENE_DB_ID>(i)), nullptr) << i;
  EXPECT_EQ(resource_.getSceneDB(Res::SCENE_DB_CROW)->getShapeHeaderNumber(), 7);
  EXPECT_EQ(resource_.getSceneDB(Res::SCENE_DB_KITE)->getShapeHeaderNumber(), 19);
  const cUVTable* wayside = resource_.getUVTable(Res::UV_TABLE_WAYSIDE);
  const cUVTable* particle = resource_.getUVTable(Res::UV_TABLE_PARTICLE);
  const cUVTable* glare = resource_.getUVTable(Res::UV_TABLE_GLARE);
  ASSERT_NE(wayside, nullptr);
  EXPECT_EQ(wayside->getUVNumber(), 5u);
  EXPECT_EQ(particle->getUVNumber(), 11u);
  EXPECT_EQ(glare->getUVNumber(), 4u);
  EXPECT_EQ(wayside->getTexture(), resource_.getSceneDB(Res::SCENE_DB_WAYSIDE)->getTexture(0));
  EXPECT_EQ(particle->getTexture(), resource_.getSceneDB(Res::SCENE_DB_PARTICLE)->getTexture(0));
  EXPECT_EQ(glare->getTexture(), resource_.getSceneDB(Res::SCENE_DB_LIGHT_GLARE)->getTexture(0));
  expectRow(wayside, 0, 0, 0, 1, 32.0f / 160);
  expectRow(wayside, 4, 0, 128.0f / 160, 1, 1);
  expectRow(particle, 0, 0, 0.5f, 0.25f, 1);
  expectRow(particle, 5, 0.75f, 0, 1, 0.5f);
  expectRow(particle, 9, 192.0f / 512, 0.25f, 0.5f, 0.5f);
  expectRow(particle, 10, 0, 0, 32.0f / 512, 16.0f / 256);
  expectRow(glare, 0, 0, 0, 255.0f / 512, 255.0f / 512);
  expectRow(glare, 3, 0.5f, 0.5f, 511.0f / 512, 511.0f / 512);
  // A second initialize changes nothing.
  const _sSerial::_sSceneDatabase* before = resource_.getSceneDB(Res::SCENE_DB_RAIN_DROP);
  resource_.initialize(true);
  EXPECT_EQ(resource_.getUVTable(Res::UV_TABLE_PARTICLE), particle);
  EXPECT_EQ(resource_.getSceneDB(Res::SCENE_DB_RAIN_DROP), before);
}

TEST_F(EffectResource, ABlockingLoadIsDoneInsideTheCall) {
  resource_.initialize(true);
  EXPECT_TRUE(resource_.isLoaded());
  EXPECT_FALSE(resource_.isLoading());
  EXPECT_NE(resource_.getUVTable(Res::UV_TABLE_GLARE), nullptr);
  EXPECT_NE(resource_.getSceneDB(Res::SCENE_DB_KITE), nullptr);
  resource_.destroy();
  EXPECT_FALSE(resource_.isLoaded());
  EXPECT_EQ(resource_.getSceneDB(Res::SCENE_DB_KITE), nullptr);
  EXPECT_EQ(resource_.getUVTable(Res::UV_TABLE_GLARE), nullptr);
}

// A second initialize while loading changes nothing; a destroy before the load completed drops
// the storage, and a new initialize starts afresh.
TEST_F(EffectResource, InitializeTwiceAndDestroyBeforeCompletion) {
  resource_.initialize(false);
  resource_.initialize(false);
  EXPECT_TRUE(resource_.isLoading());
  resource_.destroy();
  EXPECT_FALSE(resource_.isLoading());
  EXPECT_FALSE(resource_.isLoaded());
  resource_.update();
  EXPECT_FALSE(resource_.isLoaded()) << "nothing left to step";
  resource_.initialize(false);
  untilLoaded(resource_);
  EXPECT_NE(resource_.getSceneDB(Res::SCENE_DB_WAYSIDE), nullptr);
}

// A database that did not load stays null; its table still holds every row, as zero
// rectangles on no texture, so that every row an emitter asks for is there.
TEST_F(EffectResource, AMissingDatabaseGivesZeroRows) {
  ASSERT_EQ(std::remove("data/EFFECT/Wayside.zfo"), 0);
  ASSERT_EQ(std::remove("data/EFFECT/LightGlare.zfo"), 0);
  ASSERT_EQ(std::remove("data/EFFECT/kite.zfo"), 0);
  ::testing::internal::CaptureStderr();
  resource_.initialize(false);
  untilLoaded(resource_);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(resource_.getSceneDB(Res::SCENE_DB_WAYSIDE), nullptr);
  EXPECT_EQ(resource_.getSceneDB(Res::SCENE_DB_KITE), nullptr);
  EXPECT_NE(resource_.getSceneDB(Res::SCENE_DB_CROW), nullptr);
  const cUVTable* wayside = resource_.getUVTable(Res::UV_TABLE_WAYSIDE);
  ASSERT_NE(wayside, nullptr);
  EXPECT_EQ(wayside->getTexture(), nullptr);
  ASSERT_EQ(wayside->getUVNumber(), 5u);
  for (unsigned long r = 0; r < 5; ++r) expectRow(wayside, r, 0, 0, 0, 0);
  ASSERT_EQ(resource_.getUVTable(Res::UV_TABLE_GLARE)->getUVNumber(), 4u);
  expectRow(resource_.getUVTable(Res::UV_TABLE_GLARE), 3, 0, 0, 0, 0);
  expectRow(resource_.getUVTable(Res::UV_TABLE_PARTICLE), 10, 0, 0, 32.0f / 512, 16.0f / 256);
  resource_.destroy();
}

// A database without textures measures its table on none.
TEST_F(EffectResource, ADatabaseWithoutTexturesGivesZeroRows) {
  _sSerial::_sSceneDatabase* bare = mkscenedb::makeDatabase("Particle");
  bare->setPlatform(2);
  ASSERT_TRUE(_sSerial::_sSceneDatabase::write(bare, "data/EFFECT/Particle.zfo"));
  bare->unlink();
  resource_.initialize(true);
  ASSERT_NE(resource_.getSceneDB(Res::SCENE_DB_PARTICLE), nullptr);
  const cUVTable* particle = resource_.getUVTable(Res::UV_TABLE_PARTICLE);
  ASSERT_EQ(particle->getUVNumber(), 11u);
  EXPECT_EQ(particle->getTexture(), nullptr);
  expectRow(particle, 10, 0, 0, 0, 0);
}

// The factory's type 0 is this set, through the creator the effects install; the last release
// destroys it.
TEST_F(EffectResource, TheFactoryMakesItThroughTheInstalledCreator) {
  ASSERT_NE(cResourceFactory::getEffectResourceCreator(), nullptr);
  cResourceFactory factory;
  iResource* made = factory.create(cResourceFactory::kRESOURCE_TYPE_EFFECT, true);
  auto* effects = dynamic_cast<Res*>(made);
  ASSERT_NE(effects, nullptr);
  EXPECT_TRUE(effects->isLoaded());
  EXPECT_NE(effects->getUVTable(Res::UV_TABLE_WAYSIDE), nullptr);
  EXPECT_EQ(factory.create(cResourceFactory::kRESOURCE_TYPE_EFFECT, false), made) << "shared";
  factory.release(made);
  EXPECT_EQ(factory.getResource(cResourceFactory::kRESOURCE_TYPE_EFFECT), made);
  factory.release(made);
  EXPECT_EQ(factory.getResource(cResourceFactory::kRESOURCE_TYPE_EFFECT), nullptr);
  factory.destroy();
}

}  // namespace
