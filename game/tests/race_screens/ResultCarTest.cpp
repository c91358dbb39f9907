// The result car on the display stage: the stage found by its exact name and built with its
// code, the blend level held while it builds and falling after, the car's placement, and the
// car-model and renderer switches saved and put back.
#include "game/race_screens/ResultCar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <memory>
#include <vector>

#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/Race.h"
#include "game/carmodel/CarModel.h"
#include "game/course/CourseModel.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/CourseDB.h"
#include "game/race_screens/VostResult.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/tests/carmodel/CarModelFakes.h"
#include "game/tests/renderer/LoadingServices.h"
#include "kormelin/System.h"
#include "platform/media/ADXM.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace resultscreens_test {
namespace {

// Drives cResultCar and the cVostResult that holds one against a small hand-built world: a
// renderer, three scene managers, a three-entry course table and a one-car database. SetUp
// publishes the renderer, courses and cars through globals, because initialize() is handed only a
// race and a scene name and finds the rest there. Each test then follows the object's life from
// initialize() through update() and draw() to destroy(), reading results from the renderer's blend
// fields, the car model's switches and the car's matrix. The tests with a car call raceWithCar()
// before initialize() and release() at the end.
class ResultCarTest : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    ASSERT_TRUE(services_.start(false));
    cRenderer::_pInstance = &renderer_;
    for (uint32_t id : {10u, 16u, 17u}) {
      auto scene = std::make_unique<cRenderPass>();
      scene->initialize(id);
      scene->createPacketList(16);
      // The same starting colour goes to all three managers, so a test can tell which ones the
      // result car recoloured: 16 and 17 change, 10 must not.
      scene->setBackgroundColor(_sSerial::_sColor8{0x80102030u});
      scenes_.push_back(std::move(scene));
    }
    // The course table: a course, a near miss of the name, then the stage.
    courses_.pCourses = std::make_unique<cCourseData[]>(3);
    std::snprintf(courses_.pCourses[0].szName, sizeof courses_.pCourses[0].szName, "Ringwood");
    // This entry stands before the real one, so a lookup that compared only the first eight
    // letters would stop here, at index 1 instead of 2.
    std::snprintf(courses_.pCourses[1].szName, sizeof courses_.pCourses[1].szName, "SelectorX");
    std::snprintf(courses_.pCourses[2].szName, sizeof courses_.pCourses[2].szName, "Selector");
    courses_.slCourseCount = 3;
    courses_.publish();
    cars_ = carmodel_test::makeFixtureCarDB({{0x0100, 1, 0}});
    // The car's record: half-tracks 0.8 and 0.75, axle distances 1.3 and 1.2.
    cCarData* car = const_cast<cCarData*>(cars_->getCarByID(0x0100));
    ASSERT_NE(car, nullptr);
    car->pSoftParam = std::make_unique<float[]>(4);
    // The order matters: two half-tracks first, then two axle distances. The placement test reads
    // them back as wheel offsets in x and z.
    const float layout[4] = {0.8f, 0.75f, 1.3f, 1.2f};
    for (int i = 0; i < 4; ++i) car->pSoftParam[i] = layout[i];
  }
  void TearDown() override {
    // gtest runs TearDown even after a failed ASSERT in SetUp, and cars_ is still null if the
    // services did not start.
    if (cars_ != nullptr) cars_->unpublish();
    courses_.unpublish();
    // The managers are terminated and freed while the scene system is still up;
    // _sScene::terminate() comes later.
    for (auto& scene : scenes_) scene->terminate();
    scenes_.clear();
    cRenderer::_pInstance = nullptr;
    services_.stop();
    _sScene::terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }

  // A race whose local actor holds a car model of the fixture car (owned by the actor).
  cCarModel* raceWithCar(cRace& race) {
    spec_.nCarID = 0x0100;
    auto* model = new cCarModel(&spec_);
    // This is the height setCarMatrix() adds to a matrix's y: 2.0 gives 2.3 in one test and 1.5
    // gives 1.8 in another.
    model->shadowHeight = 0.3f;
    actor_ = std::make_unique<cActor>(nullptr, nullptr);
    actor_->pCarModel = model;
    race.apActor[race.slLocalSlot] = actor_.get();
    return model;
  }
  // The fixture owns the actor, not the race, so the slot is emptied before the test's local race
  // is destroyed.
  void release(cRace& race) { race.apActor[race.slLocalSlot] = nullptr; }

  renderer_test::LoadingServices services_;
  cRenderer renderer_;
  std::vector<std::unique_ptr<cRenderPass>> scenes_;
  cCourseDB courses_;
  std::unique_ptr<carmodel_test::FixtureCarDB> cars_;
  cCarSpec spec_{};
  // Declared after spec_, so it is destroyed first: the model the actor owns was built on the
  // address of spec_.
  std::unique_ptr<cActor> actor_;
  vantortest::TempDir dir_{"resultcar"};
};

TEST_F(ResultCarTest, TheStageIsTheRecordOfThatExactNameBuiltWithItsCode) {
  cResultCar car;
  EXPECT_EQ(car.ucBlendLevel, 255);
  EXPECT_EQ(car.ucSavedRendererBlendLevel, 255);
  EXPECT_FALSE(car.bSavedDrawPerson || car.bSavedRendererBlend);
  car.initialize(nullptr, nullptr);
  ASSERT_NE(car.pCourseModel, nullptr);
  EXPECT_EQ(car.pCourseModel->_pCourseData, &courses_.pCourses[2]) << "not the near miss";
  EXPECT_EQ(car.pCourseModel->_lDirection, -1) << "bit 28 of the code: the reverse stage";
  EXPECT_EQ(car.pCourseModel->_eTime, kCOURSE_TIME_DAY);
  EXPECT_EQ(car.pCourseModel->_eWeather, kCOURSE_WEATHER_DRY);
  EXPECT_EQ(car.pCarModel, nullptr);
  // Only the green byte differs from the colour set in SetUp: 0x80102030 becomes 0x8010FF30, with
  // alpha, red and blue kept.
  for (uint32_t id : {16u, 17u}) EXPECT_EQ(_sSceneManager::get(id)->getBackgroundColor().ulColor, 0x8010FF30u) << id;
  EXPECT_EQ(_sSceneManager::get(10)->getBackgroundColor().ulColor, 0x80102030u);
  car.destroy();
  EXPECT_EQ(car.pCourseModel, nullptr);

  // Only the case of the first letter changes, so this also pins the name comparison as
  // case-sensitive.
  std::snprintf(courses_.pCourses[2].szName, sizeof courses_.pCourses[2].szName, "selector");
  cResultCar none;
  none.initialize(nullptr, nullptr);
  EXPECT_EQ(none.pCourseModel, nullptr) << "without \"Selector\" nothing is built";
  // With no stage, update() and draw() must cope with a null course model, and the blend level
  // stays at its starting 255.
  none.update();
  none.draw();
  EXPECT_EQ(none.ucBlendLevel, 255);
}

TEST_F(ResultCarTest, BlendLevelHeldWhileBuildingThenFallsSixteenAFrame) {
  // The stage's model cannot be read yet: every read of the file library fails and is asked
  // again (the loading step runs the library's passes itself), so it keeps building.
  const std::string model = dir_.path() + "/stage.zfo";
  // The file itself is valid, so the build can finish as soon as the injected read errors stop.
  ASSERT_TRUE(mkscenedb::writeQuad(model, false));
  cCourseData& stage = courses_.pCourses[2];
  std::snprintf(stage.szEnvironment[0][cCourseModel::kFILE_MODEL], cCourseData::kPathSize, "%s", model.c_str());
  services_.startJobs(1);
  // A guard object, so the process-wide error injection is switched off even when an ASSERT leaves
  // the test early.
  struct ReadsFail {
    ReadsFail() { media::injectReadErrors(INT32_MAX); }
    ~ReadsFail() { media::injectReadErrors(0); }
  };
  auto failing = std::make_unique<ReadsFail>();
  cResultCar car;
  car.initialize(nullptr, nullptr);
  ASSERT_NE(car.pCourseModel, nullptr);
  // Both fields start at values update() must overwrite, so the checks below cannot pass on
  // leftovers.
  renderer_.bDrawBlend = false;
  renderer_.ucBlendAlpha = 9;
  for (int i = 0; i < 5; ++i) {
    car.update();
    ASSERT_FALSE(car.isBuilt());
    EXPECT_EQ(renderer_.ucBlendAlpha, 255) << i;
    EXPECT_TRUE(renderer_.bDrawBlend) << i;
    car.draw();  // nothing while building
  }
  failing.reset();
  // The reads run: from the first update after the stage is built the level falls 239, 223,
  // ..., 15, 0 and the pass goes off.
  std::vector<int> levels;
  // Seventeen levels cover the whole fall and one update past it. The large bound turns a stage
  // that never gets built into a failed size check instead of an endless loop.
  for (int i = 0; i < 100000 && levels.size() < 17; ++i) {
    renderer_test::LoadingServices::frame();
    car.update();
    if (car.isBuilt()) levels.push_back(renderer_.ucBlendAlpha);
    // Holds in both phases: the blend pass is on exactly while its alpha is not zero.
    EXPECT_EQ(renderer_.bDrawBlend, renderer_.ucBlendAlpha != 0) << i;
    if (!car.isBuilt()) {
      EXPECT_EQ(renderer_.ucBlendAlpha, 255);
    }
    std::this_thread::yield();
  }
  ASSERT_EQ(levels.size(), 17u);
  // The first built update already takes a step, 255 - 16 = 239, and the fifteenth gives 239 - 16
  // * 14 = 15.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(levels[i], 239 - 16 * i) << i;
  // 15 - 16 would go below zero, so the level is clamped to 0; the next entry shows that it stays
  // there and does not wrap.
  EXPECT_EQ(levels[15], 0);
  EXPECT_EQ(levels[16], 0);
  EXPECT_FALSE(renderer_.bDrawBlend);
  car.draw();
  car.destroy();
}

TEST_F(ResultCarTest, TheCarStandsTurnedAndItsSwitchesComeBack) {
  cRace race(0);
  cCarModel* model = raceWithCar(race);
  // Each of the six switches starts opposite to what initialize() sets, so both the change and the
  // later restoring can be seen.
  model->enableDrawPerson = true;
  model->enableCombinedObject = true;
  model->enableDrawShadow = false;
  model->enableDrawCarSpecularMap = false;
  model->enableCarSpecularCamera = false;
  model->enableUnitaryShading = true;
  renderer_.bDrawBlend = true;
  renderer_.ucBlendAlpha = 77;
  {
    // The inner scope makes the destructor run before the last check on the renderer.
    cResultCar car;
    car.initialize(&race, "rivalscene");
    ASSERT_EQ(car.pCarModel, model);
    EXPECT_TRUE(car.bSavedDrawPerson && car.bSavedCombinedObject && car.bSavedUnitaryShading);
    EXPECT_FALSE(car.bSavedDrawShadow || car.bSavedSpecularMap || car.bSavedSpecularCamera);
    EXPECT_TRUE(car.bSavedRendererBlend);
    EXPECT_EQ(car.ucSavedRendererBlendLevel, 77);
    EXPECT_FALSE(model->enableDrawPerson);
    EXPECT_FALSE(model->enableCombinedObject);
    EXPECT_TRUE(model->enableDrawShadow);
    EXPECT_TRUE(model->enableDrawCarSpecularMap && model->enableCarSpecularCamera);
    EXPECT_FALSE(model->enableUnitaryShading);
    // The wheels from the record's layout; the body turned 60 degrees and stood at 0.8.
    EXPECT_FLOAT_EQ(car.carState.tireOffset[0].x, 0.8f);
    // Half-tracks go to x and axle distances to z. Wheels 0 and 1 share the first half-track with
    // opposite signs, wheel 2 takes the second, and wheel 3 has the second axle distance negated.
    EXPECT_FLOAT_EQ(car.carState.tireOffset[0].z, 1.3f);
    EXPECT_FLOAT_EQ(car.carState.tireOffset[1].x, -0.8f);
    EXPECT_FLOAT_EQ(car.carState.tireOffset[2].x, 0.75f);
    EXPECT_FLOAT_EQ(car.carState.tireOffset[3].z, -1.2f);
    EXPECT_FLOAT_EQ(car.carState.matrix.m[1][3], 0.8f);
    EXPECT_FLOAT_EQ(car.carState.matrix.m[0][3], 0.0f);
    const float c = std::cos(cResultCar::kTurn), s = std::sin(cResultCar::kTurn);
    EXPECT_NEAR(car.carState.matrix.m[0][0], c, 1e-5f);
    // The signs of the two sine terms fix the direction of the turn about the vertical axis; the
    // cosines alone would pass for either direction.
    EXPECT_NEAR(car.carState.matrix.m[0][2], s, 1e-5f);
    EXPECT_NEAR(car.carState.matrix.m[2][0], -s, 1e-5f);
    EXPECT_NEAR(car.carState.matrix.m[2][2], c, 1e-5f);
    // The background's key-0 matrix plus the wheel height.
    _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
    m.m[0][3] = 1.0f;
    m.m[1][3] = 2.0f;
    m.m[2][3] = 3.0f;
    car.setCarMatrix(m);
    // y is 2.0 plus the model's shadowHeight of 0.3, while x passes through unchanged. The 0.8
    // from initialize() is replaced, not added to.
    EXPECT_FLOAT_EQ(car.carState.matrix.m[1][3], 2.3f);
    EXPECT_FLOAT_EQ(car.carState.matrix.m[0][3], 1.0f);
    // The renderer is moved away from the saved state, so destroy() has to write true and 77 back
    // itself.
    renderer_.bDrawBlend = false;
    renderer_.ucBlendAlpha = 3;
    car.destroy();
    EXPECT_TRUE(model->enableDrawPerson);
    EXPECT_TRUE(model->enableCombinedObject);
    EXPECT_FALSE(model->enableDrawShadow);
    EXPECT_FALSE(model->enableDrawCarSpecularMap || model->enableCarSpecularCamera);
    EXPECT_TRUE(model->enableUnitaryShading);
    EXPECT_TRUE(renderer_.bDrawBlend);
    EXPECT_EQ(renderer_.ucBlendAlpha, 77);
    EXPECT_EQ(car.pCarModel, nullptr);
    EXPECT_EQ(car.pRace, nullptr);
    // Destroyed once more by the destructor: nothing is put back twice.
    renderer_.ucBlendAlpha = 5;
  }
  // A second restore by the destructor would have put 77 here again.
  EXPECT_EQ(renderer_.ucBlendAlpha, 5);
  release(race);
}

TEST_F(ResultCarTest, TheFacadePlacesByTheUpperPartAndDestroysOnce) {
  cRace race(0);
  raceWithCar(race);
  renderer_.ucBlendAlpha = 40;
  cVostResult result;
  // The result has no car yet, so these four calls must do nothing, even with a null matrix.
  result.setCarMatrix(nullptr);
  result.updateCar();
  result.drawCar();
  result.restoreRenderState();
  // The result takes over this car: destroy() tears it down, which restores the renderer, and
  // clears the pointer.
  result.pResultCar = new cResultCar;
  result.pResultCar->initialize(&race, nullptr);
  // A 4x4 matrix is passed, but the car's state keeps only the upper three rows, with the
  // translation in column 3.
  _sSerial::_sMatrix44 m{};
  for (int r = 0; r < 4; ++r) m.m[r][r] = 1.0f;
  m.m[1][3] = 1.5f;
  result.setCarMatrix(&m);
  EXPECT_FLOAT_EQ(result.pResultCar->carState.matrix.m[1][3], 1.8f);
  result.updateCar();
  // 255 - 16 = 239: the first fall step comes in the same update that finds the stage built.
  EXPECT_EQ(renderer_.ucBlendAlpha, 239) << "a stage without files is built at the first update";
  result.destroy();
  EXPECT_EQ(result.pResultCar, nullptr);
  // 40 is the alpha the renderer had before initialize() saved it.
  EXPECT_EQ(renderer_.ucBlendAlpha, 40);
  // The pointer is null by now, so a repeated destroy() has no car left to tear down.
  result.destroy();
  release(race);
}

}  // namespace
}  // namespace resultscreens_test
