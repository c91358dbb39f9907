// The course select test: the course keys and their wrap over the course table, the flip of
// "play auto" along the time line, the sub window's camera from a key frame and its aspect, and
// the test's life with a course table and no screen data, started by mode id 23.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/scene/zirn_camera.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/LibRepCam.h"
#include "game/camera/ViewerCamera.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtests/RepCamUI.h"
#include "game/devtests/SeqCourseSelectTest.h"
#include "game/input/Ui.h"
#include "game/tests/playerdata/DatabaseFixture.h"
#include "game/util/ui/UIBasicControls.h"
#include "kormelin/System.h"

namespace {

using Sel = seqCourseSelectTest;

// applyKeys is not given the size of the table, so it can only move the index; bringing the result
// back into range is left to wrapIndex, and a caller needs both, in this order.
TEST(CourseSelectTest, KeysActInOrderAndTheIndexWraps) {
  struct Case {
    uint32_t pressed, index, count;
    uint32_t wantIndex, wantDirection;
  };
  // At most one key acts per call: up with start takes 2 to 1 and leaves the direction at 0, and
  // button 1 with start changes neither value. In a table of one course, up from 0 comes back to
  // 0.
  const Case cases[] = {
      {Sel::kKEY_UP, 0, 5, 4, 0},                        // up on the first: the last
      {Sel::kKEY_DOWN, 4, 5, 0, 0},                      // down on the last: the first
      {Sel::kKEY_DOWN, 1, 5, 2, 0},
      {Sel::kKEY_UP | Sel::kKEY_START, 2, 5, 1, 0},     // only the course changes
      {Sel::kKEY_START, 2, 5, 2, 1},
      {Sel::kKEY_BUTTON1 | Sel::kKEY_START, 2, 5, 2, 0},  // button 1 takes its turn first
      {0, 3, 5, 3, 0},
      {Sel::kKEY_UP, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    uint32_t index = c.index;
    // Starts at 0 for each row, so a wanted 1 can only come from the start key in this very call.
    uint32_t direction = 0;
    Sel::applyKeys(c.pressed, index, direction);
    EXPECT_EQ(Sel::wrapIndex(index, c.count), c.wantIndex) << c.pressed << " from " << c.index;
    EXPECT_EQ(direction, c.wantDirection) << c.pressed;
  }
  EXPECT_EQ(Sel::wrapIndex(7u, 0u), 7u) << "an empty table leaves the index";
}

// A rate of 0.001 per ms times 10 ms moves the phase by 0.01 a step, so the hundred steps cover it
// once. The line is up at phase 0.5 and down again at 1, which puts its halfway value at 250 ms.
TEST(CourseSelectTest, PlayAutoRunsTheTimeLineForwardAndBackInOneSecond) {
  float phase = 0.0f;
  float line = 0.0f;
  float highest = 0.0f;
  int32_t peakAt = -1;
  for (int32_t ms = 10; ms <= 1000; ms += 10) {
    phase = Sel::flipPhase(phase, 0.001f, 10, line);
    // The strict comparison keeps the first step that reached the maximum.
    if (line > highest) {
      highest = line;
      peakAt = ms;
    }
    if (ms == 250) {
      EXPECT_NEAR(line, 0.5f, 1e-3f);
    }
  }
  EXPECT_NEAR(highest, 1.0f, 1e-3f);
  // One step of slack, since rounding in the summed phase can move the peak to a neighbouring
  // step.
  EXPECT_NEAR(static_cast<float>(peakAt), 500.0f, 10.0f);
  EXPECT_NEAR(line, 0.0f, 2e-2f) << "back at the start after a second";
  // 30 ms add 0.03. A phase that starts again stays below 0.05, while one that ran on would be
  // near 1.03.
  phase = Sel::flipPhase(phase, 0.001f, 30, line);
  EXPECT_LT(phase, 0.05f) << "past 1 the phase starts again";
}

TEST(CourseSelectTest, TheSubWindowCameraFollowsAKeyUnlessItsInterestIsItsPosition) {
  _sCamera camera;
  camera.vPosition = {1.0f, 2.0f, 3.0f};
  camera.vInterest = {1.0f, 2.0f, 0.0f};
  camera.setLookAt();
  // A copy taken before the first call, so that the refused key can be compared element by
  // element.
  const _sSerial::_sMatrix34 before = camera.mtxView;
  LibRepCam::sFrame key;
  key.v3Pos = {5.0f, 5.0f, 5.0f};
  // Target and position coincide, which leaves no direction to look in; aimAtKey answers false and
  // must not touch the view.
  key.v3Target = {5.0f, 5.0f, 5.0f};
  key.v3Up = {5.0f, 6.0f, 5.0f};
  EXPECT_FALSE(Sel::aimAtKey(camera, key, 1.5f, 500.0f));
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(camera.mtxView.m[r][c], before.m[r][c]) << "the view stays";
  }
  key.v3Target = {5.0f, 5.0f, 0.0f};
  // The key's up is a point, not a direction: less the position it gives (0, 2, 0.1). The sight
  // runs along -z, so the 0.1 drops out and the rest is normalised to (0, 1, 0).
  key.v3Up = {5.0f, 7.0f, 5.1f};  // not square to the sight: made so
  key.fFovY = 0.9f;
  key.fNear = 0.25f;
  ASSERT_TRUE(Sel::aimAtKey(camera, key, 1.5f, 500.0f));
  EXPECT_NEAR(camera.vUp.x, 0.0f, 1e-5f);
  EXPECT_NEAR(camera.vUp.y, 1.0f, 1e-5f);
  EXPECT_NEAR(camera.vUp.z, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(camera.fFovY, 0.9f);
  EXPECT_FLOAT_EQ(camera.fAspect, 1.5f);
  EXPECT_FLOAT_EQ(camera.fNear, 0.25f);
  EXPECT_FLOAT_EQ(camera.fFar, 500.0f);
  EXPECT_NE(camera.mtxView.m[2][3], before.m[2][3]) << "the view moved to the key";
  const _sScreenCoord viewport{Sel::kSubX, Sel::kSubY, Sel::kSubWidth, Sel::kSubHeight, Sel::kTargetWidth,
                               Sel::kTargetHeight};
  // Only the width is stretched here: 724 of 962 becomes about 1023.5 of 1360, and over the
  // unchanged 592 that is about 1.729. At a width of 962 nothing is stretched and the ratio is
  // about 1.223.
  EXPECT_NEAR(Sel::subWindowAspect(viewport, 1360, 768), (724.0f / 962.0f * 1360.0f) / 592.0f, 1e-4f);
  EXPECT_NEAR(Sel::subWindowAspect(viewport, 962, 768), 724.0f / 592.0f, 1e-4f);
}

class CourseSelectTestLife : public DatabaseFixture {
protected:
  // Reports no input at all, so the only presses a test sees are those that tick writes into
  // ulTrg.
  class NoUi : public cUi {
  protected:
    void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
      buttons = 0;
      accel = brake = 0;
      steer = 0;
    }
  };
  void SetUp() override {
    DatabaseFixture::SetUp();
    // The order section names three courses, giving indices 0 to 2. The file has to be there
    // before loadCourses runs.
    write("data/COURSE/COURSE_DATA.ini", "[ CourseOrder ]\n1 = A\n2 = B\n3 = C\n[ A ]\n[ B ]\n[ C ]\n");
    loadCourses();
    cUi::pInstance = &ui_;
    kormelin::System::initializeSystem(0, nullptr);
    cameras_ = std::make_unique<cCameraInterface>();
    cameras_->slMainChannel = cameras_->attach(10);
    cCameraInterface::_pInstance = cameras_.get();
  }
  void TearDown() override {
    // The test goes first, while the camera interface and the UI it was given are still installed;
    // each global pointer is then cleared before its object is destroyed.
    test_.reset();
    cCameraInterface::_pInstance = nullptr;
    cameras_.reset();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
    cUi::pInstance = nullptr;
    DatabaseFixture::TearDown();
  }
  // The press lasts for one onTick only and is cleared afterwards, so that a later call does not
  // act on it again.
  void tick(uint32_t pressed) {
    ui_.ulTrg = pressed;
    test_->onTick(nullptr);
    ui_.ulTrg = 0;
  }
  NoUi ui_;
  std::unique_ptr<cCameraInterface> cameras_;
  std::unique_ptr<Sel> test_;
};

TEST_F(CourseSelectTestLife, StepsThroughTheCoursesAndLeavesNoCameraForMissingFiles) {
  const sDevTool* tool = devtool::byMode(23);
  ASSERT_NE(tool, nullptr);
  EXPECT_STREQ(tool->szName, "seqCourseSelectTest");
  test_.reset(dynamic_cast<Sel*>(tool->pfnCreate()));
  ASSERT_NE(test_, nullptr);
  ::testing::internal::CaptureStderr();
  test_->onCreate(nullptr);
  ASSERT_NE(test_->getEditor(), nullptr);
  EXPECT_TRUE(test_->isPreview());
  EXPECT_EQ(test_->getEditor()->getCurrentCamera(), nullptr) << "no \"select_cam\" file: nothing loaded";
  ASSERT_NE(test_->getSubWindowBox(), nullptr);
  EXPECT_TRUE(test_->getSubWindowBox()->isChecked());
  EXPECT_TRUE(test_->getClearBox()->isChecked());
  EXPECT_TRUE(test_->getFlipBox()->isChecked());
  EXPECT_FLOAT_EQ(test_->getFlipBox()->getPosition().x, 408.0f);
  const cCameraChannel* channel = cameras_->getChannel(cameras_->slMainChannel);
  ASSERT_NE(channel, nullptr);
  EXPECT_NE(test_->getEditor()->getViewerCamera(), nullptr);
  EXPECT_EQ(channel->getCamera(channel->slActive), test_->getEditor()->getViewerCamera()) << "the viewer is active";
  tick(Sel::kKEY_UP);
  // The index began at 0, so up wraps to the last of the three courses.
  EXPECT_EQ(test_->getCourseIndex(), 2u);
  tick(Sel::kKEY_DOWN);
  EXPECT_EQ(test_->getCourseIndex(), 0u);
  tick(Sel::kKEY_UP | Sel::kKEY_START);
  EXPECT_EQ(test_->getCourseIndex(), 2u);
  EXPECT_EQ(test_->getDirection(), 0u);
  tick(Sel::kKEY_START);
  EXPECT_EQ(test_->getDirection(), 1u);
  // With no screen data there is nothing to compare; the update and the draw just have to get
  // through without it.
  test_->onUpdate(nullptr);
  test_->onDraw(nullptr);
  test_->onExit(nullptr);
  ::testing::internal::GetCapturedStderr();
  // onExit drops what the test had made, while the test object itself lives on until TearDown, so
  // the getters can still be asked.
  EXPECT_EQ(test_->getEditor(), nullptr);
  EXPECT_EQ(test_->getModel(), nullptr);
  EXPECT_EQ(test_->getScreen(), nullptr);
}

}  // namespace
