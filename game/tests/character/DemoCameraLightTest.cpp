// A cut's camera and light over the renderer without graphics: the camera's records (depth of
// field on and off, held and stepped, the last one kept), the plain camera when the track is
// not enabled, and the light's directions (stepping to the last, holding, the scene light
// without a track).
#include <gtest/gtest.h>

#include "game/character/DemoCamera.h"
#include "game/character/DemoDatabase.h"
#include "game/renderer/Renderer.h"
#include "tools/demowriter/DemoWriter.h"

namespace {

class DemoCameraLight : public ::testing::Test {
protected:
  void SetUp() override { cRenderer::_pInstance = &renderer_; }
  void TearDown() override { cRenderer::_pInstance = nullptr; }
  float lightX() const { return renderer_.getLightDirection(cRenderer::kLIGHT_3).x; }

  cRenderer renderer_;
};

TEST_F(DemoCameraLight, DepthOfFieldOffKeepsItsParameters) {
  // The writer's records: depth of field on odd frames with (1, 0, 0.5).
  const demowriter::Bytes track = demowriter::cameraRecord(4);
  renderer_.fDOFFocus = 9.0f;
  renderer_.fDOFFactor = 8.0f;
  renderer_.fDOFBlur = 7.0f;
  cDemoCamera camera;
  camera.loadAnimation(track.data(), track.size());
  EXPECT_EQ(camera.ucTrackEnabled, 0);
  camera.ucTrackEnabled = 1;
  camera.update(false);  // record 0: off
  EXPECT_FALSE(renderer_.bEnableDOF);
  EXPECT_EQ(renderer_.fDOFFocus, 9.0f);
  EXPECT_EQ(renderer_.fDOFFactor, 8.0f);
  EXPECT_EQ(renderer_.fDOFBlur, 7.0f);
  camera.update(false);  // record 1: on
  EXPECT_TRUE(renderer_.bEnableDOF);
  EXPECT_EQ(renderer_.fDOFFocus, 1.0f);
  EXPECT_EQ(renderer_.fDOFFactor, 0.0f);
  EXPECT_EQ(renderer_.fDOFBlur, 0.5f);
  EXPECT_TRUE(camera.bUpdateProjection);
  EXPECT_FLOAT_EQ(camera.fFovY, 0.8f);
}

TEST_F(DemoCameraLight, HoldRepeatsTheRecordStepMovesOnAndStopsOnTheLast) {
  const demowriter::Bytes track = demowriter::cameraRecord(3);
  cDemoCamera camera;
  camera.loadAnimation(track.data(), track.size());
  camera.ucTrackEnabled = 1;
  std::vector<float> eyes;
  for (bool hold : {true, true, false, false, false, false}) {
    camera.update(hold);
    eyes.push_back(camera.v3Position.x);
  }
  EXPECT_EQ(eyes, (std::vector<float>{0, 0, 0, 1, 2, 2}));
  EXPECT_FLOAT_EQ(camera.v3Interest.x, 2.0f);
  // The view looks from the record's eye to its target.
  EXPECT_FLOAT_EQ(camera.mtxView.m[2][3], -10.0f);
  // Unloading hands the camera back to its plain self.
  camera.unloadAnimation();
  EXPECT_EQ(camera.ucTrackEnabled, 0);
  camera.v3Position = {5, 0, 0};
  camera.update(false);
  EXPECT_FLOAT_EQ(camera.v3Position.x, 5.0f);
  renderer_.bEnableDOF = true;
}

TEST_F(DemoCameraLight, TheDestructorSwitchesDepthOfFieldOff) {
  {
    cDemoCamera camera;
    renderer_.bEnableDOF = true;
  }
  EXPECT_FALSE(renderer_.bEnableDOF);
}

TEST_F(DemoCameraLight, ALightTrackEndsOnItsLastDirection) {
  constexpr int32_t F = 5;  // directions (f, -1, 0)
  const demowriter::Bytes track = demowriter::lightRecord(F, false);
  cDemoLight light;
  EXPECT_NE(light.getLightFlags() & cDemoLight::kFLAG_NO_TRACK, 0u);
  light.loadAnimation(track.data(), track.size());
  EXPECT_EQ(light.getLightFlags(), 0u);
  for (int32_t f = 0; f < F; ++f) {
    EXPECT_EQ(light.update(), f);
    EXPECT_FLOAT_EQ(lightX(), static_cast<float>(f));
  }
  EXPECT_NE(light.getLightFlags() & cDemoLight::kFLAG_FINISHED, 0u);
  renderer_.setLightDirection(cRenderer::kLIGHT_3, {9, 9, 9});
  light.update();
  EXPECT_FLOAT_EQ(lightX(), 9.0f) << "finished: the renderer keeps the last direction";
}

TEST_F(DemoCameraLight, LightTargetsStepHoldAndJump) {
  const demowriter::Bytes track = demowriter::lightRecord(10, false);
  cDemoLight light;
  light.loadAnimation(track.data(), track.size());
  EXPECT_EQ(light.update(0L), 0);
  renderer_.setLightDirection(cRenderer::kLIGHT_3, {-3, 0, 0});
  light.update(0L);  // one behind: nothing
  EXPECT_FLOAT_EQ(lightX(), -3.0f);
  EXPECT_EQ(light.update(6L), 6);
  EXPECT_FLOAT_EQ(lightX(), 6.0f);
  EXPECT_EQ(light.update(2L), 2);
  EXPECT_FLOAT_EQ(lightX(), 2.0f);
  // A constant light stays on its one record.
  const demowriter::Bytes constant = demowriter::lightRecord(10, true);
  light.loadAnimation(constant.data(), constant.size());
  light.update(4L);
  EXPECT_FLOAT_EQ(lightX(), 0.5f);
}

TEST_F(DemoCameraLight, WithoutATrackTheSceneLightLights) {
  cDemoDatabase::sceneLight = {0.25f, -1.0f, 0.0f};
  cDemoLight light;
  light.update();
  EXPECT_FLOAT_EQ(lightX(), 0.25f);
  renderer_.setLightDirection(cRenderer::kLIGHT_3, {1, 1, 1});
  light.update(7L);
  EXPECT_FLOAT_EQ(lightX(), 0.25f);
}

}  // namespace
