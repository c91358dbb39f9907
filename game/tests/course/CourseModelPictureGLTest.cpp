// The course model built whole on the tests' Mesa with the real renderer, drivers and loading
// services (the circuit of the course model fixture with a sky box of its own round the
// course), then updated and drawn a frame at a time into the main pass and read back: seen from
// behind the start place along the road, the sky fills the view above the horizon where the
// clear colour would show, and with its enable off the clear colour shows there again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/renderer/CourseObject.h"
#include "game/tests/course/CourseModelFixture.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace coursemodel_test {
namespace {

constexpr uint32_t kSky = 0xFFC03030u;
constexpr uint32_t kClear = 0xFFFF00FFu;  // magenta

class CourseModelPictureOnMesa : public CourseModelFixture {
protected:
  void SetUp() override {
    CourseModelFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A sky box round the whole course, seen from inside.
    _sSerial::_sSceneDatabase* sky =
        mkscenedb::makeColourBox("sky", kSky, {-2000.0f, -300.0f, -2000.0f}, {2000.0f, 500.0f, 2000.0f}, "bgV");
    ASSERT_NE(sky, nullptr);
    ASSERT_TRUE(mkscenedb::writeDatabase(sky, file("box_sky.zfo")));
    for (int e = 0; e < cCourseData::kEnvironmentMax; ++e) env(e, cCourseModel::kFILE_DETAILED_SKY_MODEL, "box_sky.zfo");
    _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->setBackgroundColor(_sSerial::_sColor8{kClear});
  }

  // The main view's camera from eye towards at.
  void look(const _sSerial::_sVector3d& eye, const _sSerial::_sVector3d& at) {
    _sCamera* camera = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->getAttachedCamera();
    ASSERT_NE(camera, nullptr);
    camera->vPosition = eye;
    camera->vInterest = at;
    camera->vUp = {0.0f, 1.0f, 0.0f};
    const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
    const float n = std::sqrt(dx * dx + dy * dy + dz * dz);
    camera->vDirection = {dx / n, dy / n, dz / n};
    camera->setLookAt();
    camera->setPerspective(1.0f, float(windowWidth()) / float(windowHeight()), 0.5f, 3000.0f);
  }
  std::vector<uint8_t> picture(cCourseModel& model) {
    return mainPassFrame([&] {
      model.update();
      model.draw();
    });
  }
  // The pixel is the clear colour (rows bottom first).
  bool isClear(const std::vector<uint8_t>& rgba, int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * size_t(windowWidth()) + size_t(x)) * 4];
    return p[0] > 240 && p[1] < 16 && p[2] > 240;
  }
};

TEST_F(CourseModelPictureOnMesa, TheBuiltSkyFillsTheChaseViewAboveTheHorizon) {
  cCourseModel& model = make(0);
  ASSERT_TRUE(untilBuilt(model));
  ASSERT_NE(model._pSky, nullptr);
  ASSERT_FALSE(model._pSky->getBlocks().empty());
  // Behind and above the start place (point 3), looking along the road to point 6.
  const _sSerial::_sVector3d start = center_.getPoint(3), ahead = center_.getPoint(6);
  const float dx = ahead.x - start.x, dz = ahead.z - start.z;
  const float n = std::sqrt(dx * dx + dz * dz);
  look({start.x - 6.0f * dx / n, start.y + 2.5f, start.z - 6.0f * dz / n}, {ahead.x, start.y + 2.5f, ahead.z});
  const int w = windowWidth(), h = windowHeight();
  const int columns[] = {w / 16, w / 8, w / 4};
  const std::vector<uint8_t> sky = picture(model);
  for (int x : columns) {
    for (int y : {6 * h / 10, 8 * h / 10, 95 * h / 100}) EXPECT_FALSE(isClear(sky, x, y)) << x << ", " << y;
  }
  model.setEnableDraw(cCourseModel::MODEL_SKY, false);
  const std::vector<uint8_t> bare = picture(model);
  for (int x : columns) {
    for (int y : {6 * h / 10, 8 * h / 10, 95 * h / 100}) EXPECT_TRUE(isClear(bare, x, y)) << x << ", " << y;
  }
}

}  // namespace
}  // namespace coursemodel_test
