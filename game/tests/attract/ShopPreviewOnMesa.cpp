// The tuning shop's preview on the tests' Mesa under Xvfb with the real renderer on the
// 1360 x 768 reference screen, read back: in the functional shop the data tree's tuning part
// model before its backdrop stands in the parts window (20, 100, 170 x 170) and nothing of it
// spills beside the window; in the aero shop the window stays empty; the showroom car, once
// built from the shop's storage, stands in the main view.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/attract/ShopPreview.h"
#include "game/carmodel/CarSelector.h"
#include "game/renderer/ResourceStorage.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/Renderer.h"
#include "game/tests/carmodel/CarFrameFixture.h"
#include "game/tests/carmodel/ReferenceCar.h"
#include "game/tests/renderer/LoadingServices.h"
#include "tools/mkscenedb/CarDatabase.h"

namespace {

constexpr int kW = 1360;
constexpr int kH = 768;

class ShopPreviewOnMesa : public carmodel_test::CarFrameFixture {
protected:
  int windowWidth() const override { return kW; }
  int windowHeight() const override { return kH; }
  void SetUp() override {
    CarFrameFixture::SetUp();
    if (!made_) return;
    ASSERT_TRUE(mkscenedb::writeCarTree("data/CAR", "ARV_KITE", "BRN_HOUND"));
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    db_ = carmodel_test::makeReferenceCarDB();
  }
  void TearDown() override {
    if (made_) {
      preview_.release();
      if (db_ != nullptr) db_->unpublish();
      db_.reset();
      services_.stop();
    }
    CarFrameFixture::TearDown();
  }
  // One frame of the shop's update and draw (the parts window's switch as the previous frame
  // left it, as the game's frame runs it). The engine's frame counter moves on as the engine's
  // frame moves it: the model factory builds the entries by their last use in frames, and one
  // requested at frame 0 with priority 0 is never picked (why the showroom car never finished
  // building here while the counter stood still).
  std::vector<uint8_t> shopFrame(shop_catalogue::SHOP_KIND kind) {
    ++_sSystem::ulCount;
    preview_.update(car_, kind, shop_catalogue::kCategoryExit, -1, false, 0, 0, nullptr);
    renderer_->bDrawSubWindow = true;
    return frame([&] { preview_.draw(false, false); });
  }
  // Pixels of the box (reference coordinates, y down) where two pictures differ.
  static int differingIn(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        const size_t at = (static_cast<size_t>(kH - 1 - y) * kW + x) * 4;
        bool differs = false;
        for (int c = 0; c < 3; ++c) differs = differs || std::abs(a[at + c] - b[at + c]) > 8;
        n += differs ? 1 : 0;
      }
    }
    return n;
  }
  renderer_test::LoadingServices services_;
  std::unique_ptr<carmodel_test::TreeCarDB> db_;
  cCarSpec car_ = carmodel_test::referenceCarSpec();
  shop_preview::cShopPreview preview_;
};

TEST_F(ShopPreviewOnMesa, TheFunctionalShopShowsTheTuningModelInThePartsWindow) {
  ASSERT_TRUE(made_);
  const std::vector<uint8_t> bare = frame([] {});
  _sCamera* saved = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW)->getAttachedCamera();
  preview_.setUp();
  EXPECT_EQ(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW)->getAttachedCamera(), &preview_.camera);
  preview_.reloadTuningModel("RACE_ENGINE");
  ASSERT_NE(preview_.pTuning, nullptr) << "the data tree holds the tuning model";
  const std::vector<uint8_t> shot = shopFrame(shop_catalogue::kFUNCTIONAL);
  EXPECT_GT(differingIn(bare, shot, 20, 100, 170, 170), 170 * 170 / 4) << "the tuning model and its backdrop";
  EXPECT_EQ(differingIn(bare, shot, 200, 100, 60, 170), 0) << "nothing right of the window";
  EXPECT_EQ(differingIn(bare, shot, 20, 280, 170, 60), 0) << "nothing below it";
  // On the exit entry the window goes off.
  preview_.draw(true, false);
  EXPECT_FALSE(renderer_->bDrawSubWindow);
  // Released on another entry: the window goes off all the same, and scene manager 8 has its
  // own camera back.
  preview_.draw(false, false);
  ASSERT_TRUE(renderer_->bDrawSubWindow);
  preview_.release();
  EXPECT_FALSE(renderer_->bDrawSubWindow);
  EXPECT_EQ(_sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SUB_WINDOW)->getAttachedCamera(), saved);
}

TEST_F(ShopPreviewOnMesa, TheAeroShopLeavesThePartsWindowEmpty) {
  ASSERT_TRUE(made_);
  const std::vector<uint8_t> bare = frame([] {});
  preview_.setUp();
  const std::vector<uint8_t> shot = shopFrame(shop_catalogue::kAERO);
  EXPECT_EQ(preview_.pTuning, nullptr);
  EXPECT_EQ(differingIn(bare, shot, 20, 100, 170, 170), 0) << "no tuning model in the aero shop";
}

TEST_F(ShopPreviewOnMesa, TheShowroomCarIsBuiltAndStandsInTheMainView) {
  ASSERT_TRUE(made_);
  preview_.setUp();
  preview_.createResource(car_, shop_catalogue::kACCESSORY);
  // The showroom while the car is still building, then the frames until the storage and both
  // selectors have finished (the file library's pass, the storage's step, the shop's update, a
  // frame).
  const std::vector<uint8_t> building = shopFrame(shop_catalogue::kACCESSORY);
  ASSERT_TRUE(renderer_test::pollUntil(
      [&] { return preview_.isLoaded() && preview_.pMain->getCurrentSlot().pModel != nullptr; },
      [&] {
        if (!preview_.pStorage->isCompletedLoad()) preview_.pStorage->updateLoadingState(10);
        shopFrame(shop_catalogue::kACCESSORY);
      }))
      << "the car never finished building";
  const std::vector<uint8_t> before = shopFrame(shop_catalogue::kACCESSORY);
  // The car fills the lower middle of the main view, where nothing stood while it was building.
  constexpr int kBoxW = 680, kBoxH = 300;
  EXPECT_GT(differingIn(building, before, 340, 420, kBoxW, kBoxH), kBoxW * kBoxH / 2) << "the built car";
  // On the exit entry it keeps turning: half a second later it stands differently.
  std::vector<uint8_t> after;
  for (int i = 0; i < 25; ++i) after = shopFrame(shop_catalogue::kACCESSORY);
  EXPECT_GT(differingIn(before, after, 0, 0, kW, kH), 2000) << "the turning car";
  EXPECT_EQ(differingIn(before, after, 20, 100, 170, 170), 0) << "the parts window is not the car's";
}

}  // namespace
