// The story result over the result car on the display stage, on the tests' Mesa under Xvfb with
// the real renderer: the stage is the course model fixture's course under the name "Selector",
// the car a model of two large quads held by the race's actor, and the 2D layer over the data
// tree's screen resources draws the result's panel in its pass over the frame. The panel stands
// on top of the car (where it draws, the car does not show through) and the car shows around it.
// gtest before Xlib, whose macros collide with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "game/app/Actor.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/carmodel/CarModel.h"
#include "game/playerdata/CarSpec.h"
#include "game/race_screens/ResultCar.h"
#include "game/race_screens/Vost2DCommunicate.h"
#include "game/race_screens/VostResult.h"
#include "game/renderer/CarObject.h"
#include "game/screens2d/VostEffectManager.h"
#include "game/screens2d/VostManager.h"
#include "game/tests/carmodel/CarModelFakes.h"
#include "game/tests/course/CourseModelFixture.h"
#include "game/util/System.h"
#include "tools/mkscenedb/CourseModelDatabases.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"
#include "tools/mkvelostra/VostScreens.h"

namespace resultscreens_test {
namespace {

constexpr int kW = 1360;
constexpr int kH = 768;
constexpr uint32_t kCarId = 0x0100;
constexpr uint32_t kSky = 0xFFC03030u;
constexpr uint32_t kRoad = 0xFF40B040u;

class ResultOverCarOnMesa : public coursemodel_test::CourseModelFixture {
protected:
  void SetUp() override {
    CourseModelFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The 2D layer over the data tree's screens and its outline faces, as the game has them.
    ASSERT_TRUE(mkvelostra::writeVostScreens("data"));
    std::filesystem::create_directories("data/FONT/FiT_FONT");
    const char* const fonts[][2] = {
        {"/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf", "data/FONT/FiT_FONT/ipagp.ttf"},
        {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "data/FONT/FiT_FONT/ipag.ttf"},
        {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", "data/FONT/DroidSansFallbackFull.ttf"},
    };
    for (const auto& f : fonts) {
      std::error_code ec;
      std::filesystem::create_symlink(f[0], f[1], ec);
    }
    cSystem::_pInstance = &system_;
    clock_ = std::make_unique<cTimer>();
    cVostEffectManager::create();
    cVostManager::initialize();
    layer_ = cVostManager::g_pVostManager;
    ASSERT_NE(layer_, nullptr);
    if (layer_->getCommIcon() != nullptr) layer_->getCommIcon()->bVisible = false;
    // The stage: a road slab under a sky box, the fixture's other slabs below the road.
    ASSERT_TRUE(mkscenedb::writeDatabase(
        mkscenedb::makeColourBox("sky", kSky, {-2000.0f, -300.0f, -2000.0f}, {2000.0f, 500.0f, 2000.0f}, "bgV"),
        file("box_sky.zfo")));
    ASSERT_TRUE(mkscenedb::writeDatabase(
        mkscenedb::makeColourBox("course", kRoad, {-40.0f, -0.2f, -40.0f}, {40.0f, 0.0f, 40.0f}, "bgV"), file("road.zfo")));
    for (const char* slab : {"specular", "mirrored", "mountain"}) {
      ASSERT_TRUE(mkscenedb::writeDatabase(
          mkscenedb::makeColourBox(slab, 0xFF808080u, {-20.0f, -0.6f, -20.0f}, {20.0f, -0.4f, 20.0f}, "bgV"),
          file(std::string(slab) + ".zfo")));
    }
    for (int e = 0; e < cCourseData::kEnvironmentMax; ++e) {
      env(e, cCourseModel::kFILE_DETAILED_SKY_MODEL, "box_sky.zfo");
      env(e, cCourseModel::kFILE_MODEL, "road.zfo");
      // Nothing of the circuit stands on the display stage.
      for (cCourseModel::FILE_SLOT slot : {cCourseModel::kFILE_LOWEST_MODEL, cCourseModel::kFILE_TREE_MODEL, cCourseModel::kFILE_GALLERY_MODEL}) env(e, slot, "");
    }
    // The course table: the fixture's course as the display stage.
    courses_.pCourses = std::make_unique<cCourseData[]>(1);
    courses_.pCourses[0] = record_;
    std::snprintf(courses_.pCourses[0].szName, sizeof courses_.pCourses[0].szName, "%s", cResultCar::kStageName);
    courses_.pCourses[0].szNavimap[0] = '\0';  // a display stage has no mini-map
    courses_.slCourseCount = 1;
    courses_.publish();
    cars_ = carmodel_test::makeFixtureCarDB({{kCarId, 1, 0}});
    // The car: three squares side by side, each 5 across, standing about the result camera's
    // point of interest and facing it: wider than the frame and higher than the panel.
    spec_.nCarID = kCarId;
    auto* model = new cCarModel(&spec_);
    for (float x : {-4.4f, 0.6f, 5.6f}) model->bodyObjects.push_back(quad(x, 1.0f, 5.0f));
    actor_ = std::make_unique<cActor>(nullptr, nullptr);
    actor_->pCarModel = model;
    race_ = std::make_unique<cRace>(0);
    race_->apActor[race_->slLocalSlot] = actor_.get();
  }
  void TearDown() override {
    if (race_ != nullptr) race_->apActor[race_->slLocalSlot] = nullptr;
    if (auto* model = actor_ != nullptr ? dynamic_cast<cCarModel*>(actor_->pCarModel) : nullptr) model->bodyObjects.clear();
    race_.reset();
    actor_.reset();
    for (auto& part : parts_) part->destroy();
    parts_.clear();
    if (cars_ != nullptr) cars_->unpublish();
    cars_.reset();
    if (courses_.slCourseCount != 0) courses_.unpublish();
    if (layer_ != nullptr) {
      cVostManager::destroy();
      cVostEffectManager::destroy();
    }
    clock_.reset();
    cSystem::_pInstance = nullptr;
    CourseModelFixture::TearDown();
  }

  // A square part of the tool's quad, `size` across, centred on (x, y) in the plane z = 0.
  cCarObject* quad(float x, float y, float size) {
    _sSerial::_sSceneDatabase* made = mkscenedb::makeQuad(false);
    made->getState(0)->setName("body");
    made->getState(0)->cullMode = 0;
    made->getShapeHeader(0)->BBoxCenter = {0, 0, 0};
    made->getShapeHeader(0)->BBoxSize = {1, 1, 0};
    images_.push_back(scenedb_test::image(made));
    made->unlink();
    _sSerial::_sSceneDatabase* db = scenedb_test::load(images_.back());
    EXPECT_NE(db, nullptr);
    auto matrix = std::make_unique<_sSerial::_sMatrix34>(_sSerial::_sMatrix34::unit);
    matrix->m[0][0] = matrix->m[1][1] = matrix->m[2][2] = size;
    matrix->m[0][3] = x;
    matrix->m[1][3] = y;
    auto part = std::make_unique<cCarObject>();
    EXPECT_TRUE(part->load(db, nullptr));
    part->entryWorldMatrix(matrix.get());
    matrices_.push_back(std::move(matrix));
    parts_.push_back(std::move(part));
    return parts_.back().get();
  }

  // The result camera's view (the place the result car puts the race's camera at).
  void resultView() {
    _sCamera* camera = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->getAttachedCamera();
    ASSERT_NE(camera, nullptr);
    camera->vPosition = {1.2f, 1.8f, 5.5f};
    camera->vInterest = {0.6f, 1.0f, 0.0f};
    camera->vUp = {0.0f, 1.0f, 0.0f};
    const float dx = -0.6f, dy = -0.8f, dz = -5.5f;
    const float n = std::sqrt(dx * dx + dy * dy + dz * dz);
    camera->vDirection = {dx / n, dy / n, dz / n};
    camera->setLookAt();
    camera->setPerspective(1.0f, float(kW) / float(kH), 0.5f, 3000.0f);
  }

  // One frame as the result sequence runs it: the layer's step and update, the result car's
  // update, then the car and the stage drawn in the main pass and the layer's draw into its
  // 2D pass; the window read back (rows bottom first).
  std::vector<uint8_t> frame(cVostResult& result, bool car) {
    cTimer::_nPrev = cTimer::_nFrameTime;
    cTimer::_nFrameTime += 17;
    layer_->ServerPostExec();
    layer_->update();
    if (car) result.updateCar();
    resultView();
    return mainPassFrame([&] {
      if (car) result.drawCar();
      layer_->begin();
      layer_->draw();
      layer_->end();
    });
  }
  static bool same(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, size_t i) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(int(a[i + c]) - int(b[i + c])) > 6) return false;
    }
    return true;
  }

  cSystem system_;
  std::unique_ptr<cTimer> clock_;
  cVostManager* layer_ = nullptr;
  cCourseDB courses_;
  std::unique_ptr<carmodel_test::FixtureCarDB> cars_;
  cCarSpec spec_{};
  std::unique_ptr<cActor> actor_;
  std::unique_ptr<cRace> race_;
  std::vector<scenedb_test::Bytes> images_;
  std::vector<std::unique_ptr<_sSerial::_sMatrix34>> matrices_;
  std::vector<std::unique_ptr<cCarObject>> parts_;
  std::vector<cCarObject*> held_;  // the car's parts while the stage is seen alone
};

TEST_F(ResultOverCarOnMesa, TheStoryResultStandsOnTopOfTheCarAndTheCarShowsAroundIt) {
  cVostResult stage;  // the stage and the car, without a screen
  const std::vector<uint8_t> nothing = frame(stage, false);
  stage.pResultCar = new cResultCar;
  stage.pResultCar->initialize(race_.get(), nullptr);
  ASSERT_NE(stage.pResultCar->pCourseModel, nullptr) << "the stage is found";
  ASSERT_EQ(stage.pResultCar->pCarModel, dynamic_cast<cCarModel*>(actor_->pCarModel));
  // Built, then the blend over the frame falls away (16 a frame): the stage and the car stand.
  std::vector<uint8_t> carOnly;
  for (int i = 0; i < 400 && (!stage.pResultCar->isBuilt() || stage.pResultCar->ucBlendLevel != 0); ++i) {
    renderer_test::LoadingServices::frame();
    carOnly = frame(stage, true);
  }
  ASSERT_TRUE(stage.pResultCar->isBuilt());
  ASSERT_EQ(stage.pResultCar->ucBlendLevel, 0);
  carOnly = frame(stage, true);
  stage.pResultCar->pCarModel->bodyObjects.swap(held_);
  const std::vector<uint8_t> stageOnly = frame(stage, true);
  stage.pResultCar->pCarModel->bodyObjects.swap(held_);

  cVostResult result;
  result.initialize(cVostResult::kTYPE_VODI);
  result.setResult(1);
  result.setTotalTime("2'03\"004");
  result.setTotalPoint(1234567);
  std::vector<uint8_t> panelOnly;
  for (int i = 0; i < 12; ++i) panelOnly = frame(result, false);
  // The result over the car: the screen's car is the stage's.
  result.pResultCar = stage.pResultCar;
  stage.pResultCar = nullptr;
  const std::vector<uint8_t> both = frame(result, true);

  // The car's pixels: where the car changes the stage's picture. The panel's: where the panel
  // changes the stage's picture with nothing else drawn.
  size_t carPixels = 0, carUnderPanel = 0, panelOverCar = 0, carAroundPanel = 0, carShownAround = 0;
  for (size_t i = 0; i < both.size(); i += 4) {
    const bool isCar = !same(carOnly, stageOnly, i);
    const bool isPanel = !same(panelOnly, nothing, i);
    carPixels += isCar ? 1 : 0;
    if (isCar && isPanel) {
      ++carUnderPanel;
      panelOverCar += same(both, panelOnly, i) ? 1 : 0;
    }
    if (isCar && !isPanel) {
      ++carAroundPanel;
      carShownAround += same(both, carOnly, i) ? 1 : 0;
    }
  }
  EXPECT_GT(carPixels, size_t{kW} * kH / 4) << "the car stands large on the stage";
  EXPECT_GT(carUnderPanel, size_t{100000}) << "the panel lies over the car";
  EXPECT_GT(panelOverCar, carUnderPanel * 95 / 100) << "where the panel draws, the car does not show through";
  EXPECT_GT(carAroundPanel, size_t{20000}) << "the car reaches out past the panel";
  EXPECT_GT(carShownAround, carAroundPanel * 95 / 100) << "and shows there as it stands";
  result.destroy();
  stage.destroy();
}

}  // namespace
}  // namespace resultscreens_test
