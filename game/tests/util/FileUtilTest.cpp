// cFileUtil: plain files opened, and scene databases loaded straight from the file without a
// file manager and through the file manager's volumes with one; a missing file gives null.
#include <gtest/gtest.h>

#include <string>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene.h"
#include "files/FileManager.h"
#include "game/util/FileUtil.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

class FileUtilTest : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    // The quad on another platform: loading it makes no GL object (no context here).
    _sSerial::_sSceneDatabase* quad = mkscenedb::makeQuad(false);
    quad->setPlatform(2);
    _path = _dir.file("quad.zfo");
    ASSERT_TRUE(_sSerial::_sSceneDatabase::write(quad, _path.c_str()));
    quad->unlink();
  }
  void TearDown() override {
    _sScene::terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }

  static void expectQuad(_sSerial::_sSceneDatabase* db) {
    ASSERT_NE(db, nullptr);
    EXPECT_STREQ(db->getName(), "quad");
    EXPECT_EQ(db->getID(), 1u);
    EXPECT_EQ(db->getBankNumber(), 0u);
    EXPECT_EQ(_sSerial::_sSceneDatabase::get(1), db);
    EXPECT_EQ(db->getTextureNumber(), 1);
    EXPECT_EQ(db->getShapeHeaderNumber(), 1);
  }

  const vantortest::TempDir _dir{"fileutil-"};
  std::string _path;
};

TEST_F(FileUtilTest, OpensPlainFiles) {
  FILE* f = cFileUtil::fopen(_path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(cFileUtil::fopen(_dir.file("missing").c_str(), "rb"), nullptr);
  EXPECT_EQ(cFileUtil::fopen(nullptr, "rb"), nullptr);
}

TEST_F(FileUtilTest, SceneDatabaseWithoutAFileManager) {
  ASSERT_EQ(gorlan::FileManager::_pInstance, nullptr);
  _sSerial::_sSceneDatabase* db = cFileUtil::createSceneDatabaseFromFile(_path.c_str());
  expectQuad(db);
  // Read from the file: the stored size stays (a memory load would record the image's).
  EXPECT_EQ(db->getFileSize(), 0u);
  db->destroy();
  EXPECT_EQ(cFileUtil::createSceneDatabaseFromFile(_dir.file("missing.zfo").c_str()), nullptr);
  EXPECT_EQ(cFileUtil::createSceneDatabaseFromFile(nullptr), nullptr);
}

TEST_F(FileUtilTest, SceneDatabaseThroughTheFileManager) {
  tavlo::ThreadPool pool;
  ASSERT_TRUE(pool.initialize(1, 0));
  ASSERT_NE(gorlan::FileManager::create(&pool, 0, nullptr), nullptr);
  _sSerial::_sSceneDatabase* db = cFileUtil::createSceneDatabaseFromFile(_path.c_str());
  expectQuad(db);
  // Read from the loaded bytes: the image's length is recorded.
  if (db != nullptr) {
    EXPECT_GT(db->getFileSize(), 0u);
    db->destroy();
  }
  EXPECT_EQ(cFileUtil::createSceneDatabaseFromFile(_dir.file("missing.zfo").c_str()), nullptr);
  EXPECT_EQ(_sSerial::_sSceneDatabase::get(1), nullptr);
  gorlan::FileManager::destroy();
  pool.terminate();
}

}  // namespace
