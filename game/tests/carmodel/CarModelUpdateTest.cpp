// The car model's per-frame update over scripted frame times: the retractable lights, the
// headlight and brake-lamp fades by night and by day, snap and pause, the rear-lamp glow by
// time of day and weather, the lamp values in the objects, the reflection's and the
// projector's placement, the visibility tests, and a golden trace of 300 frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/carmodel/CarModel.h"
#include "game/renderer/ProjectionLight.h"
#include "game/tests/carmodel/CarModelSceneFixture.h"

namespace {

class CarModelUpdateTest : public carmodel_test::CarModelSceneFixture {
protected:
  // A retractable-lamp hinge under the root, opening by up to one radian.
  cRenderNullNode* addOpener() {
    model_->root = std::make_unique<cRenderNullNode>();
    model_->root->setName("root");
    auto* opener = new cRenderNullNode;
    opener->setName("<opener>");
    model_->root->addChild(opener);
    model_->retracLightNode = opener;
    model_->retracLightMaxAngle = 1.0f;
    return opener;
  }
};

// One scripted frame and the values it must leave.
struct Frame {
  int32_t dt;
  bool lights;
  float brake;
  bool snap;
  bool paused;
  float head;
  float brakeLamp;
  float retrac;
};

struct Script {
  const char* name;
  float head0, brake0, retrac0;  // the values before the first frame
  std::vector<Frame> frames;
};

TEST_F(CarModelUpdateTest, LampsFollowTheScriptedFrames) {
  const float b = 1.0f;  // braking
  const Script scripts[] = {
      // Retractable lights open in 200 ms; the headlights are full after about 83 ms.
      {"lights on, 50 ms frames",
       0, 0, 0,
       {{50, true, 0, false, false, 0.6f, 0, 0.25f},
        {50, true, 0, false, false, 1.0f, 0, 0.5f},
        {50, true, 0, false, false, 1.0f, 0, 0.75f},
        {50, true, 0, false, false, 1.0f, 0, 1.0f},
        {50, true, 0, false, false, 1.0f, 0, 1.0f}}},
      {"headlights fade in over 83 ms",
       0, 0, 0,
       {{16, true, 0, false, false, 0.192f, 0, 0.08f},
        {16, true, 0, false, false, 0.384f, 0, 0.16f},
        {16, true, 0, false, false, 0.576f, 0, 0.24f},
        {16, true, 0, false, false, 0.768f, 0, 0.32f},
        {16, true, 0, false, false, 0.96f, 0, 0.4f},
        {3, true, 0, false, false, 0.996f, 0, 0.415f},
        {1, true, 0, false, false, 1.0f, 0, 0.42f}}},
      {"switched off: out over 167 ms, lids close",
       1, 0, 1,
       {{50, false, 0, false, false, 0.7f, 0, 0.75f},
        {100, false, 0, false, false, 0.1f, 0, 0.25f},
        {16, false, 0, false, false, 0.004f, 0, 0.17f},
        {1, false, 0, false, false, 0.0f, 0, 0.165f},
        {100, false, 0, false, false, 0.0f, 0, 0.0f}}},
      // Released brake: the fade accelerates by the accumulated time.
      {"brake by night",
       1, 0, 1,
       {{16, true, b, false, false, 1, 1, 1},
        {16, true, 0, false, false, 1, 1 - 0.016f, 1},
        {16, true, 0, false, false, 1, 1 - 0.048f, 1},
        {16, true, 0, false, false, 1, 1 - 0.096f, 1},
        {16, true, 0, false, false, 1, 1 - 0.16f, 1},
        {16, true, b, false, false, 1, 1, 1},
        {16, true, 0, false, false, 1, 1 - 0.016f, 1}}},
      // By day the count of the frame is negative; the lamps fade just the same.
      {"brake by day",
       0, 0, 0,
       {{16, false, b, false, false, 0, 1, 0},
        {16, false, 0, false, false, 0, 1 - 0.016f, 0},
        {16, false, 0, false, false, 0, 1 - 0.048f, 0},
        {16, false, 0, false, false, 0, 1 - 0.096f, 0},
        {16, false, 0, false, false, 0, 1 - 0.16f, 0},
        {16, false, 0, false, false, 0, 1 - 0.24f, 0},
        {16, false, 0, false, false, 0, 1 - 0.336f, 0},
        {16, false, 0, false, false, 0, 1 - 0.448f, 0},
        {16, false, 0, false, false, 0, 1 - 0.576f, 0},
        {16, false, 0, false, false, 0, 1 - 0.72f, 0},
        {16, false, 0, false, false, 0, 1 - 0.88f, 0},
        {16, false, 0, false, false, 0, 0, 0},
        {16, false, 0, false, false, 0, 0, 0}}},
      {"snap sets the targets at once",
       0.3f, 0.4f, 0.2f,
       {{16, true, b, true, false, 1, 1, 1},
        {16, false, 0, true, false, 0, 0, 0},
        {16, true, 0, true, false, 1, 0, 1}}},
      // Paused: the clock's frames do not count, the fades stand still.
      {"pause",
       0.5f, 0.5f, 0.5f,
       {{16, false, 0, false, true, 0.5f, 0.5f, 0.5f},
        {500, true, 0, false, true, 0.5f, 0.5f, 0.5f},
        {16, true, 0, false, false, 0.692f, 0.5f - 0.016f, 0.58f}}},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.name);
    model_ = std::make_unique<cCarModel>(&spec_);
    cRenderNullNode* opener = addOpener();
    model_->headLightOpacity = script.head0;
    model_->brakeLampOpacity = script.brake0;
    model_->retracLightOpeningRate = script.retrac0;
    int n = 0;
    for (const Frame& f : script.frames) {
      SCOPED_TRACE("frame " + std::to_string(n++));
      cTimer::_bIsPaused = f.paused;
      frame(f.dt, f.lights, f.brake, f.snap);
      EXPECT_NEAR(model_->getHeadLightOpacity(), f.head, 1e-4f);
      EXPECT_NEAR(model_->getBrakeLampOpacity(), f.brakeLamp, 1e-4f);
      EXPECT_NEAR(model_->retracLightOpeningRate, f.retrac, 1e-4f);
      // The hinge turns about x by the opening rate times its angle.
      const _sSerial::_sMatrix34& local = opener->getLocalMatrix();
      EXPECT_NEAR(local.m[1][1], std::cos(f.retrac), 1e-4f);
      EXPECT_NEAR(local.m[1][2], -std::sin(f.retrac), 1e-4f);
      EXPECT_NEAR(local.m[2][1], std::sin(f.retrac), 1e-4f);
      EXPECT_FLOAT_EQ(local.m[0][0], 1.0f);
    }
    cTimer::_bIsPaused = false;
    model_->root.reset();
  }
}

TEST_F(CarModelUpdateTest, TheFrameClockWrapsWithoutAJump) {
  cTimer::_nFrameTime = INT32_MAX - 5;
  frame(16, true, 0);  // past the top of the 32-bit clock
  EXPECT_NEAR(model_->getHeadLightOpacity(), 0.192f, 1e-5f);
}

TEST_F(CarModelUpdateTest, RearGlowByTimeAndWeather) {
  struct Case {
    uint32_t time, weather;
    bool lights;
    float brake;
    int32_t dt;
    float tail;
  };
  // From full headlights and full brake lamps: after 50 ms with the brake released the brake
  // lamps are at 0.95 and switched-off headlights at 0.7; after 200 ms they are out.
  const Case cases[] = {
      {0, 0, true, 0.0f, 50, 0.0f},  {0, 0, true, 1.0f, 50, 0.0f},   {0, 0, false, 1.0f, 50, 0.0f},
      {1, 0, true, 0.0f, 50, 1.0f},  {1, 0, true, 1.0f, 50, 1.0f},   {1, 0, false, 0.0f, 50, 0.7f},
      {1, 0, false, 0.0f, 200, 0.8f}, {0, 1, true, 0.05f, 50, 1.0f},  {0, 1, false, 0.0f, 50, 0.7f},
      {0, 1, false, 0.0f, 200, 0.8f}, {2, 3, true, 0.5f, 50, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.time) + "/" + std::to_string(c.weather) + (c.lights ? " lit " : " dark ") +
                 std::to_string(c.brake) + " " + std::to_string(c.dt));
    model_ = std::make_unique<cCarModel>(&spec_);
    model_->courseTime = c.time;
    model_->courseWeather = c.weather;
    model_->headLightOpacity = 1.0f;
    model_->brakeLampOpacity = 1.0f;
    frame(c.dt, c.lights, c.brake);
    EXPECT_NEAR(model_->tailLampOpacity, c.tail, 1e-5f);
  }
}

TEST_F(CarModelUpdateTest, LampValuesReachTheObjectsDrawn) {
  addCar();
  model_->courseTime = 1;
  frame(50, true, 1.0f);
  for (cCarObject* object : model_->bodyObjects) {
    SCOPED_TRACE(object->getName());
    EXPECT_FLOAT_EQ(object->getDynamicMaterialGroup(cCarObject::kDYNAMIC_BRAKE).fOpacity, 1.0f);
    EXPECT_FLOAT_EQ(object->getDynamicMaterialGroup(cCarObject::kDYNAMIC_ON).fOpacity, 0.6f);
    EXPECT_FLOAT_EQ(object->getDynamicMaterialGroup(cCarObject::kDYNAMIC_ON_RR).fOpacity, 1.0f);
    // The object's update wrote the opacities into its lamp materials.
    const auto& brakeLamps = object->getDynamicMaterialGroup(cCarObject::kDYNAMIC_BRAKE).materials;
    ASSERT_EQ(brakeLamps.size(), 1u);
    EXPECT_EQ(brakeLamps[0]->opacity, 255);
    EXPECT_NEAR(object->getDynamicMaterialGroup(cCarObject::kDYNAMIC_ON).materials.at(0)->opacity, 153, 1);
  }
  // With a combined object only it gets them.
  cCarObject* combined = addCombined();
  frame(50, true, 0.0f);
  EXPECT_NEAR(combined->getDynamicMaterialGroup(cCarObject::kDYNAMIC_BRAKE).fOpacity, 0.95f, 1e-6f);
  EXPECT_FLOAT_EQ(model_->bodyObjects[0]->getDynamicMaterialGroup(cCarObject::kDYNAMIC_BRAKE).fOpacity, 1.0f);
  model_->setEnableCombinedObject(false);
  frame(50, true, 0.0f);
  EXPECT_NEAR(model_->bodyObjects[0]->getDynamicMaterialGroup(cCarObject::kDYNAMIC_BRAKE).fOpacity, 0.85f, 1e-5f);
}

TEST_F(CarModelUpdateTest, ReflectionMirrorsAboutTheGroundAtTheCarsSize) {
  addCar();
  model_->specularModel = makeObject("SpecularCar");
  model_->widthRatio = 1.2f;
  model_->lengthRatio = 0.8f;
  model_->shadowHeight = 0.3f;
  state_.matrix.m[1][3] = 0.5f;
  state_.position.y = 0.5f;
  frame(16, false, 0);
  // No ground below: lowered by twice the shadow height.
  EXPECT_FLOAT_EQ(model_->mirroredMatrix.m[1][3], 0.5f - 0.6f);
  EXPECT_FLOAT_EQ(model_->mirroredMatrix.m[0][0], 1.2f);
  EXPECT_FLOAT_EQ(model_->mirroredMatrix.m[2][2], 0.8f);
  EXPECT_EQ(model_->mirroredModel->getWorldMatrixPtr(), &model_->mirroredMatrix);
  EXPECT_EQ(model_->specularModel->getWorldMatrixPtr(), &model_->specularMatrix);
  EXPECT_FLOAT_EQ(model_->specularMatrix.m[1][3], 0.5f);
  EXPECT_FLOAT_EQ(model_->specularMatrix.m[2][2], 0.8f);
  // Ground at 0.1: the mirror image of 0.5 about it.
  state_.collision[0].bHit = true;
  state_.collision[0].v3Point.y = 0.1f;
  frame(16, false, 0);
  EXPECT_FLOAT_EQ(model_->mirroredMatrix.m[1][3], 2 * 0.1f - 0.5f);
  // The car-specular camera sits 0.26 above the car.
  EXPECT_FLOAT_EQ(renderer_.getCarSpecularCameraPosition().y, 0.5f + 0.26f);
  EXPECT_FLOAT_EQ(renderer_.getCarSpecularCameraPosition().z, 10.0f);
  EXPECT_TRUE(renderer_.isEnableDrawCarSpecularMap());
  model_->enableDrawCarSpecularMap = false;
  frame(16, false, 0);
  EXPECT_FALSE(renderer_.isEnableDrawCarSpecularMap()) << "the model's switch handed on";
  // Cleared, the camera is left where it was.
  model_->enableCarSpecularCamera = false;
  state_.matrix.m[1][3] = 3.0f;
  frame(16, false, 0);
  EXPECT_FLOAT_EQ(renderer_.getCarSpecularCameraPosition().y, 0.76f);
}

TEST_F(CarModelUpdateTest, TheProjectorLooksAheadAndDownAndLightsWithTheHeadlights) {
  model_->projectionLight = std::make_unique<cProjectionLight>();
  model_->projLightIndex = 1;
  cCarModel::sProjLight light;
  light.tilt = 0.5f;
  light.offsetX = 0.4f;
  model_->setProjLight(light);
  EXPECT_FLOAT_EQ(model_->getLightCamera()->fFovY, light.fov);
  EXPECT_FLOAT_EQ(model_->getLightCamera()->fAspect, light.aspect);
  frame(50, true, 0);
  const _sCamera* camera = model_->getLightCamera();
  // Mirrored in x, 2.5 up, at the car.
  EXPECT_FLOAT_EQ(camera->vPosition.x, -0.4f);
  EXPECT_FLOAT_EQ(camera->vPosition.y, 2.5f);
  EXPECT_FLOAT_EQ(camera->vPosition.z, 10.0f);
  EXPECT_NEAR(camera->vInterest.z - camera->vPosition.z, std::cos(0.5f), 1e-5f);
  EXPECT_NEAR(camera->vInterest.y - camera->vPosition.y, -std::sin(0.5f), 1e-5f);
  EXPECT_TRUE(renderer_.isEnableProjLight(1)) << "headlights at 0.6";
  EXPECT_FALSE(renderer_.isEnableProjLight(0));
  frame(50, false, 0);
  EXPECT_FALSE(renderer_.isEnableProjLight(1)) << "headlights at 0.3";
  // A slot past the renderer's two is never written.
  model_->projLightIndex = 7;
  frame(100, true, 0);
  EXPECT_FALSE(renderer_.isEnableProjLight(1));
  EXPECT_FALSE(renderer_.isEnableProjLight(0));
}

TEST_F(CarModelUpdateTest, ForcedOffAndNothingBeforeTheState) {
  addOpener();
  model_->headLightOpacity = 1.0f;
  model_->retracLightOpeningRate = 1.0f;
  model_->forceHeadLightOff();
  EXPECT_EQ(model_->getHeadLightOpacity(), 0.0f);
  EXPECT_FALSE(model_->enableHeadLight);
  EXPECT_EQ(model_->retracLightOpeningRate, 0.0f);
  // A null state only runs the build commands.
  model_->headLightOpacity = 0.5f;
  cTimer::_nPrev = 0;
  cTimer::_nFrameTime = 100;
  model_->update(nullptr, true);
  EXPECT_EQ(model_->getHeadLightOpacity(), 0.5f);
  model_->root.reset();
}

TEST_F(CarModelUpdateTest, VisibleAtTheEyeInFrontOrClose) {
  struct Case {
    const char* name;
    _sSerial::_sVector3d eye, target;
    bool visible, cone;
  };
  // The car at (0, 0, 10).
  const Case cases[] = {
      {"at the eye", {0, 0, 10}, {0, 0, 20}, true, true},
      {"in front, far", {0, 0, -50}, {0, 0, 0}, true, false},
      {"behind within 3", {0, 0, 12.9f}, {0, 0, 20}, true, true},
      {"behind within 6", {0, 0, 15}, {0, 0, 20}, false, true},
      {"behind beyond 6", {0, 0, 16.1f}, {0, 0, 20}, false, false},
      {"beside, looking across", {10, 0, 10}, {10, 0, 20}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(model_->isCarVisible(c.eye, c.target), c.visible);
    EXPECT_EQ(model_->isConeVisible(c.eye), c.cone);
  }
}

// 300 frames of lights, brake, snaps and pauses at varied frame times: the lamp values of
// every frame hashed bit for bit.
uint64_t traceHash(CarModelUpdateTest& test, cCarModel& model, cCarState& state) {
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) {
      hash ^= (bits >> (8 * i)) & 0xFFu;
      hash *= 1099511628211ull;
    }
  };
  uint32_t seed = 12345u;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 16;
  };
  model.courseTime = 1;
  for (int i = 0; i < 300; ++i) {
    const uint32_t r = next();
    const int32_t dt = 8 + static_cast<int32_t>(r % 33);  // 8..40 ms
    const bool lights = (i / 37) % 2 == 0;
    const float brake = ((i / 11) % 3 == 0) ? 0.8f : ((r & 0x100u) != 0 ? 0.05f : 0.0f);
    cTimer::_bIsPaused = (i % 50) >= 45;
    cTimer::_nPrev = cTimer::_nFrameTime;
    cTimer::_nFrameTime += dt;
    state.flags = lights ? cCarState::kFLAG_HEADLIGHT : 0u;
    state.brake = brake;
    model.update(&state, i % 97 == 96);
    mix(model.getHeadLightOpacity());
    mix(model.getBrakeLampOpacity());
    mix(model.brakeLampTimer);
    mix(model.tailLampOpacity);
    mix(model.retracLightOpeningRate);
  }
  cTimer::_bIsPaused = false;
  (void)test;
  return hash;
}

TEST_F(CarModelUpdateTest, GoldenTraceOf300Frames) {
  addOpener();
  const uint64_t first = traceHash(*this, *model_, state_);
  model_->root.reset();
  model_ = std::make_unique<cCarModel>(&spec_);
  addOpener();
  cTimer::_nFrameTime = cTimer::_nPrev = 1000;
  const uint64_t second = traceHash(*this, *model_, state_);
  EXPECT_EQ(first, second) << "two runs agree";
  EXPECT_EQ(first, 0x7b03fa08adf8e2c0ull) << std::hex << first;
  model_->root.reset();
}

}  // namespace
