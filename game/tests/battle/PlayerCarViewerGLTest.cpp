// The player's car on the matching search's stand, on the tests' Mesa under Xvfb with the real
// renderer: the stand is the course model fixture's course under the name "Selector", the car
// a model whose body is one upright square placed by the car's own body matrix. Each draw turns the car a little: two frames some draws apart
// differ where the car stands, and the stand alone looks the same from frame to frame.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "game/battle/PlayerCarViewer.h"
#include "game/carmodel/CarModel.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/CarObject.h"
#include "game/tests/course/CourseModelFixture.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

constexpr int kW = 1360;
constexpr int kH = 768;
constexpr uint32_t kSky = 0xFFC03030u;
constexpr uint32_t kRoad = 0xFF40B040u;

class PlayerCarViewerOnMesa : public coursemodel_test::CourseModelFixture {
protected:
  void SetUp() override {
    CourseModelFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(mkscenedb::writeDatabase(
        mkscenedb::makeColourBox("sky", kSky, {-2000.0f, -300.0f, -2000.0f}, {2000.0f, 500.0f, 2000.0f}, "bgV"),
        file("box_sky.zfo")));
    ASSERT_TRUE(mkscenedb::writeDatabase(
        mkscenedb::makeColourBox("course", kRoad, {-40.0f, -0.2f, -40.0f}, {40.0f, 0.0f, 40.0f}, "bgV"), file("road.zfo")));
    for (int e = 0; e < cCourseData::kEnvironmentMax; ++e) {
      env(e, cCourseModel::kFILE_DETAILED_SKY_MODEL, "box_sky.zfo");
      env(e, cCourseModel::kFILE_MODEL, "road.zfo");
      for (cCourseModel::FILE_SLOT slot : {cCourseModel::kFILE_LOWEST_MODEL, cCourseModel::kFILE_TREE_MODEL, cCourseModel::kFILE_GALLERY_MODEL}) env(e, slot, "");
    }
    courses_.pCourses = std::make_unique<cCourseData[]>(1);
    courses_.pCourses[0] = record_;
    std::snprintf(courses_.pCourses[0].szName, sizeof courses_.pCourses[0].szName, "%s", cPlayerCarViewer::kStageName);
    courses_.pCourses[0].szNavimap[0] = '\0';
    courses_.slCourseCount = 1;
    courses_.publish();
    g_self = this;
    cPlayerCarViewer::_pMakeCarModel = [](const cCarSpec* spec) -> cCarModel* {
      auto* model = new cCarModel(spec);
      model->bodyObjects.push_back(g_self->quad(&model->matrix));
      model->onSetLoadingState(cCarModel::kLOADING_STATE_ID_COMPLETED);
      return model;
    };
  }
  void TearDown() override {
    cPlayerCarViewer::_pMakeCarModel = nullptr;
    g_self = nullptr;
    for (auto& part : parts_) part->destroy();
    parts_.clear();
    if (courses_.slCourseCount != 0) courses_.unpublish();
    CourseModelFixture::TearDown();
  }

  // An upright unit square in the body's plane z = 0, placed by the body matrix.
  cCarObject* quad(_sSerial::_sMatrix34* body) {
    _sSerial::_sSceneDatabase* made = mkscenedb::makeQuad(false);
    made->getState(0)->setName("body");
    made->getState(0)->cullMode = 0;
    made->getShapeHeader(0)->BBoxCenter = {0, 0, 0};
    made->getShapeHeader(0)->BBoxSize = {1, 1, 0};
    images_.push_back(scenedb_test::image(made));
    made->unlink();
    _sSerial::_sSceneDatabase* db = scenedb_test::load(images_.back());
    EXPECT_NE(db, nullptr);
    auto part = std::make_unique<cCarObject>();
    EXPECT_TRUE(part->load(db, nullptr));
    part->entryWorldMatrix(body);
    parts_.push_back(std::move(part));
    return parts_.back().get();
  }

  // A view from 1.5 m in front of the car's stand point, a little above it.
  void view() {
    _sCamera* camera = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->getAttachedCamera();
    ASSERT_NE(camera, nullptr);
    camera->vPosition = {0.0f, 0.6f, 5.5f};
    camera->vInterest = {0.0f, 0.2f, 4.0f};
    camera->vUp = {0.0f, 1.0f, 0.0f};
    const float dx = 0.0f, dy = -0.4f, dz = -1.5f;
    const float n = std::sqrt(dx * dx + dy * dy + dz * dz);
    camera->vDirection = {dx / n, dy / n, dz / n};
    camera->setLookAt();
    camera->setPerspective(1.0f, float(kW) / float(kH), 0.5f, 3000.0f);
  }
  std::vector<uint8_t> frame(cPlayerCarViewer& viewer) {
    view();
    return mainPassFrame([&] { viewer.draw(); });
  }
  static size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 4) {
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && std::abs(int(a[i + c]) - int(b[i + c])) <= 6;
      n += same ? 0 : 1;
    }
    return n;
  }

  static inline PlayerCarViewerOnMesa* g_self = nullptr;
  cCourseDB courses_;
  cCarSpec spec_{};
  std::vector<scenedb_test::Bytes> images_;
  std::vector<std::unique_ptr<cCarObject>> parts_;
};

TEST_F(PlayerCarViewerOnMesa, ThePlayersCarTurnsOnTheStand) {
  auto viewer = std::make_unique<cPlayerCarViewer>();
  ASSERT_TRUE(viewer->create(&spec_));
  ASSERT_NE(viewer->pCourseModel, nullptr) << "the stand is found";
  std::vector<uint8_t> first;
  for (int i = 0; i < 400 && !viewer->isLoaded(); ++i) {
    renderer_test::LoadingServices::frame();
    first = frame(*viewer);
  }
  ASSERT_TRUE(viewer->isLoaded());
  first = frame(*viewer);
  std::vector<uint8_t> later;
  for (int i = 0; i < 30; ++i) later = frame(*viewer);
  EXPECT_GT(differing(first, later), size_t{2000}) << "the car turned (0.3 rad) between the two frames";
  // Without the car the stand alone stays as it was.
  std::vector<cCarObject*> held;
  viewer->pCarModel->bodyObjects.swap(held);
  const std::vector<uint8_t> standA = frame(*viewer);
  for (int i = 0; i < 5; ++i) frame(*viewer);
  const std::vector<uint8_t> standB = frame(*viewer);
  EXPECT_LT(differing(standA, standB), size_t{200});
  EXPECT_GT(differing(standA, later), size_t{2000}) << "the car was drawn";
  viewer.reset();
}

TEST_F(PlayerCarViewerOnMesa, NoStandRecordGivesNoViewer) {
  std::snprintf(courses_.pCourses[0].szName, sizeof courses_.pCourses[0].szName, "%s", "Other");
  cPlayerCarViewer viewer;
  EXPECT_FALSE(viewer.create(&spec_));
  EXPECT_EQ(viewer.pCourseModel, nullptr);
  EXPECT_EQ(viewer.pCarModel, nullptr);
}

}  // namespace
