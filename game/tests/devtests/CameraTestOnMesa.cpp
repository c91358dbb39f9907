// The camera test on the tests' Mesa under Xvfb with the real renderer: its race's one car (the
// data tree's reference car filed under the test's car code 0x0300) is built by the race's car
// model from the car's files, and the first frame drawn once those have loaded shows the car
// through the chase camera, which the camera channel hands to the main pass: the middle of the
// picture differs from a frame drawn without the test. The course stays empty (no course
// model), so that the car is all the picture holds.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/app/Actor.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/camera/CameraInterface.h"
#include "game/carmodel/CarModel.h"
#include "game/course/seam/CourseModel.h"
#include "game/devviewers/SeqCameraTest.h"
#include "game/renderer/Renderer.h"
#include "game/tests/carmodel/CarFrameFixture.h"
#include "game/tests/carmodel/ReferenceCar.h"
#include "game/tests/renderer/LoadingServices.h"
#include "tools/mkscenedb/CarDatabase.h"
#include "tools/mkscenedb/CarExtrasDatabase.h"
#include "tools/mkscenedb/PlateDatabase.h"
#include "tools/mkscenedb/PlateTexts.h"

namespace {

class CameraTestOnMesa : public carmodel_test::CarFrameFixture {
protected:
  void SetUp() override {
    CarFrameFixture::SetUp();
    if (!made_) return;
    ASSERT_TRUE(mkscenedb::writeCarTree("data/CAR", "ARV_KITE", "BRN_HOUND"));
    ASSERT_TRUE(mkscenedb::writePlateFiles("data/CAR", mkscenedb::plateTexts()));
    ASSERT_TRUE(mkscenedb::writeCarExtras("data/CAR", {{"Frost White", 0xF0F0EC}}, {}));
    ASSERT_TRUE(services_.start());
    services_.startJobs(1);
    // The reference car as the fourth maker's first car, the code the camera test races.
    db_ = carmodel_test::makeReferenceCarDB();
    db_->nMakerCount = 4;
    db_->carCounts = {0, 0, 0, 1};
    for (int maker = 0; maker < 3; ++maker) db_->carLists.emplace(db_->carLists.begin());
    db_->carLists[3][0].pDefaultSpec->nCarID = seqCameraTest::kCarCode;
    ASSERT_NE(db_->getCarByID(seqCameraTest::kCarCode), nullptr);
    savedCourseModel_ = iCourseModel::getMaker();
    iCourseModel::install(nullptr);
    clock_ = std::make_unique<cTimer>();
    // The test's cameras go into the main channel, which writes the active one into the main
    // pass's camera.
    cameras_ = std::make_unique<cCameraInterface>();
    cameras_->slMainChannel = cameras_->attach(cRenderer::kSCENE_MANAGER_ID_MAIN);
    cCameraInterface::_pInstance = cameras_.get();
  }
  void TearDown() override {
    if (made_) {
      cCameraInterface::_pInstance = nullptr;
      cameras_.reset();
      clock_.reset();
      iCourseModel::install(savedCourseModel_);
      if (db_ != nullptr) db_->unpublish();
      db_.reset();
      services_.stop();
    }
    CarFrameFixture::TearDown();
  }
  // One frame of the test as the frame loop runs it, the camera channels after it.
  void tick(seqCameraTest& test) {
    cTimer::advanceFrame();
    test.onTick(nullptr);
    test.onUpdate(nullptr);
    cameras_->updateChannels(false);
  }

  iCourseModel::Maker savedCourseModel_ = nullptr;
  renderer_test::LoadingServices services_;
  std::unique_ptr<carmodel_test::TreeCarDB> db_;
  std::unique_ptr<cTimer> clock_;
  std::unique_ptr<cCameraInterface> cameras_;
};

// Pixels that differ in the middle third of the picture.
size_t differingInTheMiddle(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int height) {
  size_t n = 0;
  for (int y = height / 3; y < 2 * height / 3; ++y) {
    for (int x = width / 3; x < 2 * width / 3; ++x) {
      const size_t at = (static_cast<size_t>(y) * width + x) * 4;
      bool differs = false;
      for (int c = 0; c < 3; ++c) differs = differs || std::abs(a[at + c] - b[at + c]) > 8;
      n += differs ? 1 : 0;
    }
  }
  return n;
}

}  // namespace

TEST_F(CameraTestOnMesa, TheFirstFrameAfterTheCarLoadedShowsItThroughTheChaseCamera) {
  ASSERT_TRUE(made_);
  const std::vector<uint8_t> cleared = frame([] {});
  seqCameraTest test;
  test.onCreate(nullptr);
  ASSERT_TRUE(test.isStarted()) << "no course model to wait for";
  ASSERT_NE(test.getActor(), nullptr);
  auto* model = dynamic_cast<cCarModel*>(test.getActor()->pCarModel);
  ASSERT_NE(model, nullptr) << "the race made the car's model";
  tick(test);  // the race's first frame: it leaves the start-ready state
  // The car's files come in real time: only the loader steps meanwhile, so that the race (and
  // its chase camera) stands at its first frame however long the load takes.
  ASSERT_TRUE(renderer_test::pollUntil([&] { return model->isCompletedLoading(); },
                                       [&] { renderer_test::LoadingServices::frame(); }));
  tick(test);
  EXPECT_EQ(test.getRace()->slState, cRace::kRACE_STATE_START_WAIT) << "still the race's opening frames";
  ASSERT_EQ(cameras_->getMainChannel()->slActive, test.getBackViewCamera());
  // The chase camera, 5 behind the car along its heading and above it, looking at it, is the
  // main pass's camera (however long the load took: the first view is no turn towards
  // heading 0).
  const _sSerial::_sMatrix34& car = test.getActor()->pCurrentCarState->matrix;
  const float h = test.getActor()->pCurrentCarState->rotation.y;
  EXPECT_NEAR(camera_.vPosition.x, car.m[0][3] - 5.0f * std::sin(h), 0.05f);
  EXPECT_NEAR(camera_.vPosition.y, car.m[1][3] + 1.45f, 0.05f);
  EXPECT_NEAR(camera_.vPosition.z, car.m[2][3] - 5.0f * std::cos(h), 0.05f);
  EXPECT_NEAR(camera_.vInterest.x, car.m[0][3], 0.5f);
  EXPECT_NEAR(camera_.vInterest.z, car.m[2][3], 0.5f);
  const std::vector<uint8_t> picture = frame([&] { test.onDraw(nullptr); });
  const size_t middle = static_cast<size_t>(windowWidth() / 3) * static_cast<size_t>(windowHeight() / 3);
  EXPECT_GT(differingInTheMiddle(cleared, picture, windowWidth(), windowHeight()), middle / 10)
      << "the car stands in the middle of the chase camera's view";
  test.onExit(nullptr);
  EXPECT_EQ(cGameSession::_pInstance, nullptr);
}
