// The tuning shop test's preview on the tests' Mesa under Xvfb with the real renderer on the
// 1360 x 768 reference screen, read back: in the functional shop the tuning item's model stands
// in the parts window (20, 100, 170 x 170) and nothing of it spills beside the window; on the
// exit entry the window goes off and the car keeps turning by half a degree a frame.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/devtests/SeqTuneShopTest.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/Renderer.h"
#include "game/tests/carmodel/CarFrameFixture.h"
#include "game/tests/carmodel/ReferenceCar.h"
#include "game/tests/renderer/LoadingServices.h"
#include "tools/mkscenedb/CarDatabase.h"

namespace {

constexpr int kW = 1360;
constexpr int kH = 768;

class TuneShopTestOnMesa : public carmodel_test::CarFrameFixture {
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
    test_ = std::make_unique<seqTuneShopTest>();
    test_->spec = carmodel_test::referenceCarSpec();
    test_->pCurrentSpec = &test_->spec;
  }
  void TearDown() override {
    if (made_) {
      test_.reset();
      if (db_ != nullptr) db_->unpublish();
      db_.reset();
      services_.stop();
    }
    CarFrameFixture::TearDown();
  }
  // One frame of the test's update and draw on the category.
  std::vector<uint8_t> shopFrame(int32_t category) {
    test_->slCurrentCategory = category;
    test_->updateTuningModel();
    return frame([&] { test_->drawTuningModel(); });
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
  std::unique_ptr<seqTuneShopTest> test_;
};

TEST_F(TuneShopTestOnMesa, TheTuningModelLiesInsideThePartsWindow) {
  ASSERT_TRUE(made_);
  const std::vector<uint8_t> bare = frame([] {});
  test_->preview.setUp();
  test_->reloadTuningModel("RACE_ENGINE");
  ASSERT_NE(test_->preview.pTuning, nullptr) << "the data tree holds the tuning model";
  EXPECT_EQ(test_->preview.slPose, 7);
  // The first frame turns the window on; the second shows it.
  shopFrame(shop_catalogue::tuning_category::engine);
  const std::vector<uint8_t> shot = shopFrame(shop_catalogue::tuning_category::engine);
  EXPECT_TRUE(renderer_->bDrawSubWindow);
  EXPECT_GT(differingIn(bare, shot, 20, 100, 170, 170), 170 * 170 / 4) << "the tuning model and its backdrop";
  EXPECT_EQ(differingIn(bare, shot, 200, 100, 60, 170), 0) << "nothing right of the window";
  EXPECT_EQ(differingIn(bare, shot, 20, 280, 170, 60), 0) << "nothing below it";
  // The exit entry: the window goes off and the car turns on by half a degree a frame.
  const float yaw = test_->preview.fAngle;
  const std::vector<uint8_t> exit = shopFrame(shop_catalogue::kCategoryExit);
  EXPECT_FALSE(renderer_->bDrawSubWindow);
  EXPECT_NEAR(test_->preview.fAngle, yaw + seqTuneShopTest::kTurnStep, 1e-4f);
  shopFrame(shop_catalogue::kCategoryExit);
  EXPECT_NEAR(test_->preview.fAngle, yaw + 2 * seqTuneShopTest::kTurnStep, 1e-4f);
}

}  // namespace
