// The cloned-material car model: its colour memory through painting and material resets, and
// clones built on the source model's storage and team sticker, whose build waits for the
// files only while the source's storage is still loading.
#include "game/carmodel/ClonedMaterialCarModel.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/zirn_scene.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/ResourceStorage.h"
#include "game/util/CommandQueue.h"
#include "kormelin/System.h"

namespace {

class ClonedMaterialCarModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
  }
  void TearDown() override {
    _sScene::terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  // The oldest command the model has queued; -1 for none.
  static int32_t firstCommand(const cCarModel& model) {
    cCommandQueue::sCommand c{};
    if (model.commandQueue == nullptr || !model.commandQueue->getCommand(c)) return -1;
    return static_cast<int32_t>(c.ulType);
  }
  cCarSpec _spec;
};

TEST_F(ClonedMaterialCarModelTest, ColourIsRememberedFromPaintingUntilTheMaterialsReset) {
  cClonedMaterialCarModel model(&_spec);
  unsigned long colour = 77;
  // A fresh model wears no remembered colour.
  EXPECT_FALSE(model.getCurrentBodyColorIndex(colour));
  EXPECT_EQ(colour, 77u);
  EXPECT_EQ(model.currentColor, 0xFFFFFFFFu);
  // Painting remembers the colour even though the model has no material for it.
  model.onPaintColor(3);
  ASSERT_TRUE(model.getCurrentBodyColorIndex(colour));
  EXPECT_EQ(colour, 3u);
  EXPECT_EQ(model.getBodyColorNumber(), 0u);
  // A reset forgets it; painting again remembers the new one.
  model.resetMaterial();
  EXPECT_FALSE(model.getCurrentBodyColorIndex(colour));
  model.onPaintColor(1);
  ASSERT_TRUE(model.getCurrentBodyColorIndex(colour));
  EXPECT_EQ(colour, 1u);
  // Painting goes through the virtual call, as the build command does.
  cCarModel& base = model;
  base.onPaintColor(4);
  ASSERT_TRUE(model.getCurrentBodyColorIndex(colour));
  EXPECT_EQ(colour, 4u);
  base.resetMaterial();
  EXPECT_FALSE(model.getCurrentBodyColorIndex(colour));
}

TEST_F(ClonedMaterialCarModelTest, CloneSharesTheSourcesFilesAndWaitsOnlyWhileTheyLoad) {
  struct Case {
    const char* what;
    bool complete;
    int32_t first;
  };
  const Case cases[] = {
      {"complete storage: no wait", true, cCarModel::kCOMMAND_ID_CREATE_NUMBER_PLATE_TEXTURE},
      {"loading storage: the wait first", false, cCarModel::kCOMMAND_ID_WAIT_FOR_LOADED_RESOURCE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cResourceStorage files;
    files.initialize(nullptr);
    if (c.complete) files.updateLoadingState(10);  // nothing listed: complete at once
    ASSERT_EQ(files.isCompletedLoad(), c.complete);
    _sSerial::_sTexture* sticker = reinterpret_cast<_sSerial::_sTexture*>(0x10);
    cClonedMaterialCarModel source(&_spec);
    source.create(0, 0, false, false, false, &files, nullptr, 0, false);
    source.userTeamStickerTexture = sticker;
    EXPECT_TRUE(source.isUseExternalResource());
    std::unique_ptr<cClonedMaterialCarModel> clone(source.createClone(1, 1, false, false, false, 3));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->spec, &_spec);
    EXPECT_EQ(clone->storage, &files);
    EXPECT_TRUE(clone->isUseExternalResource());
    EXPECT_EQ(clone->userTeamStickerTexture, sticker);
    EXPECT_EQ(clone->getShadowMapIndex(), 1u);
    EXPECT_EQ(firstCommand(*clone), c.first);
    clone->userTeamStickerTexture = nullptr;
    source.userTeamStickerTexture = nullptr;
    clone->destroy();
    source.destroy();
    // The clone never freed the shared storage.
    EXPECT_EQ(files.isCompletedLoad(), c.complete);
    files.destroy();
  }
}

}  // namespace
