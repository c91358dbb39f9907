// The race lighter's world: the data tree's course table and circuit files (mkgamedata's
// tables) in the current folder, the circuit made a cCourse of the course word the case asks
// for, with a course model carrying the circuit's tone adjuster and shader configuration
// blender as the data tree writes them (scenerywriter) and a luminance mesh of one colour over
// its road; two car models with their states on the centre path; the camera interface's main
// channel with one game camera of each kind the lighter tells apart; the scene camera attached
// to scene manager 10. The scene is the race's: both cars, the first the focus, a player race.
// LighterWorld runs it without graphics over a renderer and scene managers of its own; the
// Mesa cases run it over the game renderer set up whole.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/seam/RaceScreens.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/course/CourseLight.h"
#include "game/course/CourseModel.h"
#include "game/course/LuminanceMesh.h"
#include "game/course/RoadCollision.h"
#include "game/course/seam/CourseModel.h"
#include "game/effect/LibRaceLighter.h"
#include "game/effect/RaceLighter.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShadowLight.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/util/PathUtil.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/mkgamedata/GameTables.h"
#include "tools/scenerywriter/SceneryWriter.h"

namespace lighter_test {

using Vec = _sSerial::_sVector3d;

// Course word fields.
constexpr uint32_t kNight = 1u << 20;
constexpr uint32_t kWet = 1u << 24;
constexpr uint32_t kReverse = 1u << 28;

// The baked road colour: its low byte is the brightness of a car on it.
constexpr uint32_t kRoadColour = 0xFF8060A4u;

inline Vec add(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec sub(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec scale(const Vec& a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline float dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec unit(const Vec& a) { return scale(a, 1.0f / std::sqrt(dot(a, a))); }

inline ::testing::AssertionResult near(const Vec& a, const Vec& b, float tolerance = 1e-5f) {
  if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// The lighter's course, cars, game cameras and scene over whatever renderer and scene managers
// 4, 10, 16 and 17 the fixture provides, in the current folder. setUpParts writes the data
// tree's tables into ./data and makes everything; tearDownParts undoes it.
class LighterParts {
public:
  static constexpr uint32_t kCars = 2;

  void setUpParts() {
    ASSERT_TRUE(mkgamedata::writeGameTables("data"));
    courses_.reset(cCourseDB_Dynamic::create());
    ring_ = courses_->findCourse(mkgamedata::kCircuitCourse);
    ASSERT_GE(ring_, 0);
    savedMaker_ = iCourseModel::getMaker();
    iCourseModel::install(nullptr);
    sceneCamera_ = _sSceneManager::get(10)->getAttachedCamera();
    ASSERT_NE(sceneCamera_, nullptr);
    for (uint32_t n : {16u, 17u}) _sSceneManager::get(n)->setBackgroundColor(_sSerial::_sColor8{0x80112233u});
    for (int k = 0; k < 7; ++k) {
      render()->setLightDirection(static_cast<cRenderer::LIGHT_ID>(k), {0.0f, -1.0f, 0.0f});
      render()->setLightPosition(static_cast<cRenderer::LIGHT_ID>(k), {0.0f, 0.0f, 0.0f});
      render()->setLightIntensity(static_cast<cRenderer::LIGHT_ID>(k), 0.25f);
    }

    cameras_ = std::make_unique<cCameraInterface>();
    tSingletonSupport<cCameraInterface>::_pInstance = cameras_.get();
    cameras_->slMainChannel = cameras_->attach(10);
    channel_ = cameras_->getMainChannel();
    ASSERT_NE(channel_, nullptr);
    for (int32_t kind : {cCamera::kKIND_ONBOARD, cCamera::kKIND_BACK_VIEW, cCamera::kKIND_VIEWER, cCamera::kKIND_PLAIN}) {
      auto* camera = new cCamera();
      camera->slKind = kind;
      slots_.push_back(channel_->addCamera(camera));
    }

    for (uint32_t k = 0; k < kCars; ++k) {
      models_[k] = std::make_unique<cCarModel>(nullptr);
      models_[k]->shadowMapIndex = k;
      states_[k].init();
      prev_[k].init();
    }
    makeCourse(0);
    placeCar(0, 20, 0.0f);
    placeCar(1, 24, 0.0f);
    buildScene(kCars);
    lighter_.initialize(course_.get());
  }
  void tearDownParts() {
    lighter_.destroy();
    iRaceScreens::install(nullptr);
    course_.reset();
    cClearCurrentRoad();
    for (auto& m : models_) m.reset();
    tSingletonSupport<cCameraInterface>::_pInstance = nullptr;
    cameras_.reset();
    iCourseModel::install(savedMaker_);
    courses_.reset();
  }

  static cRenderer* render() { return cRenderer::getInstance(); }
  // The circuit under the course word's conditions (the course index added), with its model:
  // the data tree's tone and shader configuration of that time of day, and the road's colour.
  void makeCourse(uint32_t conditions) {
    course_ = std::make_unique<cCourse>();
    ::testing::internal::CaptureStderr();
    course_->create(static_cast<uint32_t>(ring_) | conditions, false);
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(course_->getCenterPath(), nullptr);
    ASSERT_GT(course_->getCenterPath()->getCount(), 0);
    path_ = course_->getCenterPath();
    auto* model = new cCourseModel();
    course_->pModel = model;
    const auto points = static_cast<float>(path_->getCount());
    model->_pToneAdjuster = scenerywriter::makeTone(points, (conditions & kNight) != 0);
    model->_pShaderConfigBlender = scenerywriter::makeShaderConfig(points);
    // Sets 0 and 1, the ends of track 0, told apart by their white scale and sun direction.
    blender()->getConfig(0u)->fCourseWhiteScale = 0.25f;
    blender()->getConfig(0u)->v3CourseSunDirection = {1.0f, 0.0f, 0.0f};
    blender()->getConfig(1u)->fCourseWhiteScale = 0.75f;
    blender()->getConfig(1u)->v3CourseSunDirection = {0.0f, 0.0f, 1.0f};
    blender()->getConfig(1u)->v3CourseShadowMapLightDirection = {0.0f, -0.6f, 0.8f};
    model->_pLuminanceMesh = new cLuminanceMesh();
    const uint32_t vertices = cGetCurrentRoad()->count(_cRoadCollision::kTABLE_VERTEX);
    std::vector<uint8_t> lm(4 + 4 * vertices);
    std::memcpy(lm.data(), &vertices, 4);
    for (uint32_t i = 0; i < vertices; ++i) std::memcpy(lm.data() + 4 + 4 * i, &kRoadColour, 4);
    model->_pLuminanceMesh->initialize(kCOURSE_TIME_DAY, kCOURSE_WEATHER_DRY, course_->getData(), cGetCurrentRoad());
    ASSERT_TRUE(model->_pLuminanceMesh->deserialize(lm.data(), lm.size()));
    scene_.vCar.clear();
  }
  cCourseModel* courseModel() const { return static_cast<cCourseModel*>(course_->pModel); }
  SerialShaderConfig::cShaderConfigBlender* blender() const { return courseModel()->_pShaderConfigBlender; }
  SerialPathEvent::cToneAdjuster* tone() const { return courseModel()->_pToneAdjuster; }
  // The course again under other conditions, the lighter prepared for it.
  void recondition(uint32_t conditions) {
    makeCourse(conditions);
    buildScene(static_cast<uint32_t>(sceneCars_));
    lighter_.initialize(course_.get());
  }

  // Car k on centre-path point p, moved across the road (left positive), facing along it.
  void placeCar(uint32_t k, int32_t p, float across, bool headLights = true) {
    const Vec at = path_->getPoint(p);
    const Vec f = unit(sub(path_->getPoint(p + 1), at));
    const Vec side = {f.z, 0.0f, -f.x};
    placeCarAt(k, add(at, scale(side, -across)), f, headLights);
    pathIndex_[k] = static_cast<float>(p);
  }
  void placeCarAt(uint32_t k, const Vec& at, const Vec& forward, bool headLights = true) {
    cCarState& s = states_[k];
    s.position = at;
    const Vec f = unit(forward);
    const Vec x = {f.z, 0.0f, -f.x};
    const Vec y = {0.0f, 1.0f, 0.0f};
    const Vec* columns[3] = {&x, &y, &f};
    for (int c = 0; c < 3; ++c) {
      s.matrix.m[0][c] = columns[c]->x;
      s.matrix.m[1][c] = columns[c]->y;
      s.matrix.m[2][c] = columns[c]->z;
    }
    s.matrix.m[0][3] = at.x;
    s.matrix.m[1][3] = at.y;
    s.matrix.m[2][3] = at.z;
    s.flags = headLights ? (s.flags | cCarState::kFLAG_HEADLIGHT) : (s.flags & ~cCarState::kFLAG_HEADLIGHT);
    models_[k]->matrix = s.matrix;
  }
  Vec forwardOf(uint32_t k) const {
    return {states_[k].matrix.m[0][2], states_[k].matrix.m[1][2], states_[k].matrix.m[2][2]};
  }
  // The scene of the first n cars, car 0 the focus.
  void buildScene(uint32_t n, uint32_t focus = 0) {
    sceneCars_ = static_cast<int>(n);
    scene_.pCourse = course_.get();
    scene_.vCar.clear();
    for (uint32_t k = 0; k < n; ++k) {
      iRaceLighter::sScene::sCar car;
      car.pModel = models_[k].get();
      car.pState = &states_[k];
      car.pPrevState = &prev_[k];
      car.fPathIndex = pathIndex_[k];
      car.slIndex = static_cast<int32_t>(k);
      car.bFocus = k == focus;
      scene_.vCar.push_back(car);
    }
    scene_.ulFocusCar = focus;
    scene_.bPlayerRace = true;
  }

  // The game camera of a kind made active, at eye looking at interest; the scene camera with it.
  cCamera* view(int32_t kind, const Vec& eye, const Vec& interest, float fovY = 1.0035644f) {
    cCamera* camera = nullptr;
    for (int32_t slot : slots_) {
      cCamera* c = channel_->getCamera(slot);
      if (c->slKind == kind) {
        channel_->setActive(slot);
        camera = c;
      }
    }
    camera->v3Position = eye;
    camera->v3Interest = interest;
    sceneCamera_->vPosition = eye;
    sceneCamera_->vInterest = interest;
    sceneCamera_->vUp = {0.0f, 1.0f, 0.0f};
    sceneCamera_->vDirection = unit(sub(interest, eye));
    sceneCamera_->setLookAt();
    sceneCamera_->setPerspective(fovY, 4.0f / 3.0f, 0.5f, 1000.0f);
    sceneCamera_->updateViewFrustum();
    return camera;
  }
  // The chase camera behind and above car k.
  cCamera* chase(uint32_t k, int32_t kind = cCamera::kKIND_BACK_VIEW) {
    const Vec p = states_[k].position;
    const Vec f = forwardOf(k);
    return view(kind, add(sub(p, scale(f, 6.0f)), {0.0f, 2.0f, 0.0f}), add(p, scale(f, 4.0f)));
  }

  // The lighter's frame as the race runs it.
  void frame(bool lightFromCamera = true) {
    lighter_.updateShadowCaster(&scene_);
    lighter_.updateCamera(&scene_);
    lighter_.lightCar(&scene_);
    lighter_.updateTone(&scene_, true);
    lighter_.lightEffect(&scene_);
    lighter_.lightCourse(&scene_, lightFromCamera);
  }

  static _sSceneManager* manager(uint32_t n) { return _sSceneManager::get(n); }
  static uint32_t green(uint32_t n) { return (manager(n)->getBackgroundColor().ulColor >> 8) & 0xFFu; }
  static uint32_t clearColour(uint32_t n) { return manager(n)->getBackgroundColor().ulColor; }
  static Vec light(int k) { return render()->getLightDirection(static_cast<cRenderer::LIGHT_ID>(k)); }
  void removeStreetLights() {
    cCourseLight* lights = course_->getLight();
    while (lights->getLightNumber() > 0) lights->removeLightByIndex(0);
  }

  std::unique_ptr<cCourseDB_Dynamic> courses_;
  int32_t ring_ = -1;
  iCourseModel::Maker savedMaker_ = nullptr;
  _sCamera* sceneCamera_ = nullptr;
  std::unique_ptr<cCameraInterface> cameras_;
  cCameraChannel* channel_ = nullptr;
  std::vector<int32_t> slots_;
  std::unique_ptr<cCourse> course_;
  const cPathUtil* path_ = nullptr;
  std::unique_ptr<cCarModel> models_[kCars];
  cCarState states_[kCars];
  cCarState prev_[kCars];
  float pathIndex_[kCars] = {};
  int sceneCars_ = 0;
  iRaceLighter::sScene scene_;
  cRaceLighter lighter_;
};

// Without graphics: a private folder, the object framework, a renderer without graphics and
// scene managers of its own, the scene camera attached to 10.
class LighterWorld : public ::testing::Test, public LighterParts {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    cwd_ = here;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    kormelin::System::initializeSystem(0, nullptr);
    savedX_ = _sSystem::ulWindowSizeX;
    savedY_ = _sSystem::ulWindowSizeY;
    _sSystem::ulWindowSizeX = 800;
    _sSystem::ulWindowSizeY = 600;
    renderer_ = std::make_unique<cRenderer>();
    cRenderer::_pInstance = renderer_.get();
    for (uint32_t n : {4u, 10u, 16u, 17u}) {
      auto m = std::make_unique<_sSceneManager>();
      m->initialize(n);
      managers_.push_back(std::move(m));
    }
    managers_[1]->attachCamera(&camera_);
    setUpParts();
  }
  void TearDown() override {
    tearDownParts();
    managers_[1]->attachCamera(nullptr);
    for (auto& m : managers_) m->terminate();
    managers_.clear();
    _sScene::pCurrentSceneManager = nullptr;
    cRenderer::_pInstance = nullptr;
    renderer_.reset();
    _sSystem::ulWindowSizeX = savedX_;
    _sSystem::ulWindowSizeY = savedY_;
    kormelin::System::terminateSystem();
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
  }

  vantortest::TempDir dir_{"vantor-lighter-"};
  std::string cwd_;
  uint32_t savedX_ = 0, savedY_ = 0;
  std::unique_ptr<cRenderer> renderer_;
  std::vector<std::unique_ptr<_sSceneManager>> managers_;
  _sCamera camera_;
};

}  // namespace lighter_test
