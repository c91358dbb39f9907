// The all-courses-and-cars loop on the tests' Mesa (its car's textures are combined into an
// atlas, which needs the renderer): one car of the car table, its files absent so that its
// model builds empty, driven along a scratch course's centre path one point a frame.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/AppModules.h"
#include "game/app/Sequence.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/XsiCamera.h"
#include "game/course/seam/CourseModel.h"
#include "game/devtests/SeqLoopAllCourseAndCar.h"
#include "game/renderer/Renderer.h"
#include "game/tests/devtests/DevCourseTable.h"
#include "game/tests/renderer/RendererFixture.h"

namespace {

class CourseLoopOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (!made_) return;
    saved_ = iCourseModel::getMaker();
    iCourseModel::install(nullptr);
    modules_.clear();
    cSequenceManager::_pInstance = &manager_;
    cameras_ = std::make_unique<cCameraInterface>();
    cameras_->slMainChannel = cameras_->attach(cRenderer::kSCENE_MANAGER_ID_MAIN);
    cCameraInterface::_pInstance = cameras_.get();
    // The scratch course has no road files: the course reports each load on the error stream.
    ::testing::internal::CaptureStderr();
  }
  void TearDown() override {
    if (made_) {
      (void)::testing::internal::GetCapturedStderr();
      for (int32_t h = 0; h < cSequenceManager::kSlotCount; ++h) {
        if (manager_.getSequence(h) == nullptr) continue;
        manager_.forceTerminate(h);
        manager_.killSequence(h);
      }
      cSequenceManager::_pInstance = nullptr;
      cCameraInterface::_pInstance = nullptr;
      cameras_.reset();
      if (courses_.slCourseCount != 0) courses_.unpublish();
      iCourseModel::install(saved_);
    }
    RendererFixture::TearDown();
  }
  void step() { manager_.routine(false); }

  iCourseModel::Maker saved_ = nullptr;
  cAppModules modules_;
  cSequenceManager manager_{&modules_};
  std::unique_ptr<cCameraInterface> cameras_;
  cCourseDB courses_;
};

}  // namespace

// One car in the table (its files absent: the model builds empty). The loop drives it along the
// centre path one point a frame, forward on the first variant and backward on the second, the
// body 0.31 above the point facing the next one and the camera 8 behind, 3 up, looking 5 ahead.
TEST_F(CourseLoopOnMesa, DrivesTheCarAlongThePathInBothDirections) {
  ASSERT_TRUE(made_);
  ASSERT_TRUE(devtests_test::writeCourseTable(temp_, {12}, courses_));
  devtests_test::OneCarDB cars;
  auto* loop = new seqLoopAllCourseAndCar;
  manager_.regist(loop, -1, false);
  step();
  for (const float forward : {-1.0f, 1.0f}) {
    SCOPED_TRACE(forward < 0.0f ? "forward (the path runs along -z)" : "reverse");
    // Frames until the show is set to begin with the next one.
    int frames = 0;
    while (!(loop->slNextPhase == seqLoopAllCourseAndCar::kPHASE_SHOW && loop->slPhase != seqLoopAllCourseAndCar::kPHASE_SHOW) &&
           frames++ < 500) {
      step();
    }
    ASSERT_EQ(loop->slNextPhase, seqLoopAllCourseAndCar::kPHASE_SHOW);
    ASSERT_NE(loop->getCarModel(), nullptr);
    const bool reverse = forward > 0.0f;
    EXPECT_EQ(loop->getStartPoint(), reverse ? 11 : 0);
    EXPECT_EQ(loop->getEndPoint(), reverse ? 0 : 11);
    std::vector<int32_t> visited;
    do {
      const int32_t at = loop->getCurrentPoint();
      step();
      visited.push_back(at);
      const _sSerial::_sMatrix34& m = loop->getCarState().matrix;
      const float z = -2.0f * static_cast<float>(at);
      EXPECT_FLOAT_EQ(m.m[1][3], 0.31f);
      EXPECT_FLOAT_EQ(m.m[2][3], z);
      // At the end point the next one is the path's other end (the indices wrap).
      const float facing = at == loop->getEndPoint() ? -forward : forward;
      EXPECT_FLOAT_EQ(m.m[2][2], facing) << "the body faces the next point, point " << at;
      EXPECT_FLOAT_EQ(loop->getCamera()->v3Interest.z, z + 5.0f * facing);
      EXPECT_FLOAT_EQ(loop->getCamera()->v3Position.z, z - 8.0f * facing);
      EXPECT_FLOAT_EQ(loop->getCamera()->v3Position.y, 3.0f);
    } while (loop->slNextPhase == seqLoopAllCourseAndCar::kPHASE_SHOW && visited.size() < 20);
    ASSERT_EQ(visited.size(), 12u) << "one point a frame, every point once";
    EXPECT_EQ(visited.front(), reverse ? 11 : 0);
    EXPECT_EQ(visited.back(), reverse ? 0 : 11);
  }
}

