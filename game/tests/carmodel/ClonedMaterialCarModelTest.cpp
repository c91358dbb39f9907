// The cloned-material car model: its colour memory through painting and material resets, and
// clones built on the source model's storage and team sticker, whose build waits for the
// files only while the source's storage is still loading.
#include "game/carmodel/ClonedMaterialCarModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/ModelObject.h"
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
  // Every queued command (id, value), oldest first; the queue is left empty.
  static std::vector<std::pair<int32_t, uint32_t>> drain(cCarModel& model) {
    std::vector<std::pair<int32_t, uint32_t>> out;
    cCommandQueue::sCommand c{};
    while (model.commandQueue != nullptr && model.commandQueue->getCommand(c)) {
      out.emplace_back(static_cast<int32_t>(c.ulType), c.ulParam);
      model.commandQueue->removeCommand();
    }
    return out;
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

TEST_F(ClonedMaterialCarModelTest, PaintingAColourThatHasAMaterialStillRemembersIt) {
  // The model's painting resets the materials before it puts the colour on: the colour must be
  // remembered after that reset, not before it.
  cClonedMaterialCarModel model(&_spec);
  model.colorMaterials[2] = new cMaterial;  // the model frees it
  model.onPaintColor(2);
  unsigned long colour = 0;
  ASSERT_TRUE(model.getCurrentBodyColorIndex(colour));
  EXPECT_EQ(colour, 2u);
  EXPECT_EQ(model.getBodyColorNumber(), 1u);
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
    std::unique_ptr<cClonedMaterialCarModel> clone(source.createClone(2, 1, true, false, false, 3));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->spec, &_spec);
    EXPECT_EQ(clone->storage, &files);
    EXPECT_TRUE(clone->isUseExternalResource());
    EXPECT_EQ(clone->userTeamStickerTexture, sticker);
    EXPECT_EQ(clone->projLightIndex, 2u);
    EXPECT_EQ(clone->getShadowMapIndex(), 1u);
    EXPECT_EQ(firstCommand(*clone), c.first);
    // The clone's build: painted, on the given sort group, and without shape caching.
    const std::vector<std::pair<int32_t, uint32_t>> commands = drain(*clone);
    const auto has = [&](int32_t id, uint32_t value) {
      return std::find(commands.begin(), commands.end(), std::make_pair(id, value)) != commands.end();
    };
    EXPECT_TRUE(has(cCarModel::kCOMMAND_ID_PAINT_COLOR, 0));
    EXPECT_TRUE(has(cCarModel::kCOMMAND_ID_SET_BASE_SORT_GROUP, 3));
    EXPECT_TRUE(std::none_of(commands.begin(), commands.end(), [](const auto& command) {
      return command.first == cCarModel::kCOMMAND_ID_CACHE_ALL_RESOURCE_SHAPES;
    }));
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
