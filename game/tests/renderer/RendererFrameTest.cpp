// The frame cycle's arithmetic, without graphics: the sun's smoothing, the shadow lights' up
// vectors, the car reflection camera and the projected lights' world-to-light-map matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "game/renderer/Renderer.h"

namespace {

TEST(RendererFrameSun, AResetTakesTheMeasureAndOtherwiseItApproachesGeometrically) {
  EXPECT_FLOAT_EQ(cRenderer::smoothSunVisibility(0.3f, 0.4f, 2.0f, true), 0.8f);
  EXPECT_FLOAT_EQ(cRenderer::smoothSunVisibility(0.3f, 0.9f, 2.0f, true), 1.0f) << "capped at 1";
  // A sun in full view for n frames from 0: 1 - 0.965^n.
  float v = 0.0f;
  for (int n = 1; n <= 100; ++n) {
    v = cRenderer::smoothSunVisibility(v, 1.0f, 1.0f, false);
    if (n == 1) {
      EXPECT_NEAR(v, 0.035f, 1e-6f);
    }
  }
  EXPECT_NEAR(v, 1.0f - std::pow(0.965f, 100.0f), 1e-4f);
  EXPECT_LT(v, 1.0f);
  // Hidden again: it decays by 0.965 a frame.
  EXPECT_NEAR(cRenderer::smoothSunVisibility(0.5f, 0.0f, 1.0f, false), 0.4825f, 1e-6f);
}

TEST(RendererFrameShadowLight, UpTurnsToZOnlyWhenTheLightPointsNearlyUpOrDown) {
  struct Case {
    _sSerial::_sVector3d direction;
    _sSerial::_sVector3d up;
  };
  const Case cases[] = {
      {{0, -1, 0}, {0, 0, 1}},
      {{1, 0, 0}, {0, 1, 0}},
      {{0, 0.96f, 0.28f}, {0, 0, 1}},
      {{0.6f, -0.8f, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    _sCamera light;
    light.vInterest = {1, 2, 3};
    cRenderer::aimShadowLight(light, c.direction);
    EXPECT_FLOAT_EQ(light.vUp.y, c.up.y) << c.direction.x << " " << c.direction.y;
    EXPECT_FLOAT_EQ(light.vUp.z, c.up.z);
    // The eye one direction back from the target; the unit box.
    EXPECT_FLOAT_EQ(light.vPosition.x, 1 - c.direction.x);
    EXPECT_FLOAT_EQ(light.vPosition.y, 2 - c.direction.y);
    EXPECT_EQ(light.projKind, _sCamera::kORTHO);
  }
}

TEST(RendererFrameCarSpecular, TheCameraLooksPastTheEyeOrOnlyTurnsAtTheEye) {
  _sCamera camera;
  camera.vPosition = {5, 5, 5};
  camera.vInterest = {6, 5, 5};
  cRenderer::aimCarSpecularCamera(camera, {1, 2, 3}, {1, 2, 3});
  EXPECT_FLOAT_EQ(camera.vPosition.x, 5.0f) << "eye and target stay";
  EXPECT_FLOAT_EQ(camera.vInterest.x, 6.0f);
  EXPECT_FLOAT_EQ(camera.vDirection.z, 1.0f);
  // Along x: d = (10, 0, 0), target = eye + 0.2 x 10 x (0, 1, 0).
  cRenderer::aimCarSpecularCamera(camera, {0, 0, 0}, {10, 0, 0});
  EXPECT_FLOAT_EQ(camera.vPosition.x, 0.0f);
  EXPECT_FLOAT_EQ(camera.vInterest.x, 10.0f);
  EXPECT_FLOAT_EQ(camera.vInterest.y, 2.0f);
  EXPECT_NEAR(camera.vDirection.x, 10.0f / std::sqrt(104.0f), 1e-6f);
  EXPECT_FLOAT_EQ(camera.vUp.y, 1.0f);
  // Straight below the eye the up component is removed: the target is the eye itself.
  cRenderer::aimCarSpecularCamera(camera, {0, -4, 0}, {0, 0, 0});
  EXPECT_NEAR(camera.vInterest.y, 0.0f, 1e-6f);
}

TEST(RendererFrameLightMap, TextureSpaceTimesProjectionTimesView) {
  _sCamera camera;
  camera.mtxView = _sSerial::_sMatrix34::unit;
  camera.mtxView.m[0][3] = 1.0f;  // the world moved by +1 in x
  camera.mtxProjection = _sSerial::_sMatrix44::unit;
  camera.mtxProjection.m[0][0] = 2.0f;
  const _sSerial::_sMatrix44 m = cRenderer::calcWorld2LightMapMatrix(camera);
  // u = 0.5 x (2 (x + 1)) + 0.5 w; v = -0.5 y + 0.5 w; z unchanged.
  EXPECT_FLOAT_EQ(m.m[0][0], 1.0f);
  EXPECT_FLOAT_EQ(m.m[0][3], 1.5f);
  EXPECT_FLOAT_EQ(m.m[1][1], -0.5f);
  EXPECT_FLOAT_EQ(m.m[1][3], 0.5f);
  EXPECT_FLOAT_EQ(m.m[2][2], 1.0f);
  EXPECT_FLOAT_EQ(m.m[2][3], 0.0f);
  EXPECT_FLOAT_EQ(m.m[3][3], 1.0f);
}

TEST(RendererFrameColorMask, TheMaskRidesInTheUserPointer) {
  EXPECT_EQ(reinterpret_cast<uintptr_t>(cRenderer::colorMaskData(cRenderer::kCOLOR_MASK_G)), 4u);
  EXPECT_EQ(cRenderer::kCOLOR_MASK_R | cRenderer::kCOLOR_MASK_G | cRenderer::kCOLOR_MASK_B | cRenderer::kCOLOR_MASK_A,
            cRenderer::kCOLOR_MASK_ALL);
}

}  // namespace
