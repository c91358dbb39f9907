// The course model's storage: states attached in place with the "courseError" fallback (its
// textures emptied), each state listed once however often its database is attached, and every
// listed state detached again by destroy; with the renderer's drivers on the tests' Mesa.
#include <gtest/gtest.h>

#include "game/course/ResourceStorageCrs.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShaderState.h"
#include "game/tests/course/CourseObjectsSupport.h"
#include "game/tests/renderer/RendererFixture.h"

namespace {

using namespace courseobjects_test;

TEST(ResourceStorageCrs, NullDatabaseAttachesNothing) {
  cResourceStorageCrs storage;
  EXPECT_FALSE(storage.attachShaderDriver(nullptr, nullptr, "x"));
  EXPECT_TRUE(storage._vpAttachedState.empty());
}

class ResourceStorageCrsOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    db_ = scenedb_test::database("crs");
    known_ = addState(db_, "road", "bgV");
    unknown_ = addState(db_, "odd", "noSuchShader");
    _sSerial::_sTexture* texture = appendTo(db_->texture);
    unknown_->texture.setArraySize(1);
    unknown_->texture.set(0, texture);
    known_->texture.setArraySize(1);
    known_->texture.set(0, texture);
  }
  void TearDown() override {
    if (db_ != nullptr) db_->unlink();
    RendererFixture::TearDown();
  }
  _sSceneDatabase* db_ = nullptr;
  _sState* known_ = nullptr;
  _sState* unknown_ = nullptr;
};

TEST_F(ResourceStorageCrsOnMesa, UnknownShaderFallsBackAndEachStateIsListedOnce) {
  cShaderDriverManager* manager = renderer_->getShaderDriverManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->isExist("bgV"));
  ASSERT_TRUE(manager->isExist("courseError"));
  {
    cResourceStorageCrs storage;
    ASSERT_TRUE(storage.attachShaderDriver(db_, nullptr, "unused"));
    EXPECT_STREQ(unknown_->shaderName.getText(), "courseError");
    EXPECT_EQ(unknown_->texture._size, 0);
    // A known state keeps its shader and its textures.
    EXPECT_STREQ(known_->shaderName.getText(), "bgV");
    EXPECT_EQ(known_->texture._size, 1);
    EXPECT_NE(cShaderState::getShaderState(known_), nullptr);
    EXPECT_NE(cShaderState::getShaderState(unknown_), nullptr);
    // A second sub-model naming the same file attaches it again: still listed once each.
    ASSERT_TRUE(storage.attachShaderDriver(db_, nullptr, nullptr));
    ASSERT_EQ(storage._vpAttachedState.size(), 2u);
    EXPECT_EQ(storage._vpAttachedState[0], known_);
    EXPECT_EQ(storage._vpAttachedState[1], unknown_);
    storage._vResourceName = {"a.zfo", ""};
    storage.destroy();
    EXPECT_TRUE(storage._vpAttachedState.empty());
    EXPECT_TRUE(storage._vResourceName.empty());
    EXPECT_EQ(cShaderState::getShaderState(known_), nullptr);
    EXPECT_EQ(cShaderState::getShaderState(unknown_), nullptr);
  }
  // The destructor detaches what is still listed.
  {
    cResourceStorageCrs storage;
    ASSERT_TRUE(storage.attachShaderDriver(db_, nullptr, nullptr));
    ASSERT_NE(cShaderState::getShaderState(known_), nullptr);
  }
  EXPECT_EQ(cShaderState::getShaderState(known_), nullptr);
  EXPECT_EQ(cShaderState::getShaderState(unknown_), nullptr);
}

}  // namespace
