// The car zoom on a test camera attached to scene manager 10 (an 800 x 600 window): no car,
// the first-order approach, the clamps at 3 and 170 degrees, the framing of a sphere that
// spans half the screen, and the cases it cannot measure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/carmodel/CarState.h"
#include "game/devviewers/ActFloatZoomCarFov.h"
#include "game/tests/camera/CameraFixtures.h"

namespace {

constexpr float kDeg = 0.017453292f;

class DevviewersZoom : public ::testing::Test {
protected:
  void SetUp() override {
    scene_.engine.vPosition = {0, 0, 0};
    scene_.engine.vInterest = {0, 0, -1};
    scene_.engine.vUp = {0, 1, 0};
    scene_.engine.setLookAt();
    scene_.engine.setPerspective(60 * kDeg, 800.0f / 600.0f, 0.1f, 1000.0f);
    car_.init();
    zoom_.pCarState = &car_;
  }
  // The car's body at (x, y, z).
  void place(float x, float y, float z) {
    car_.matrix = _sSerial::_sMatrix34::unit;
    car_.matrix.m[0][3] = x;
    car_.matrix.m[1][3] = y;
    car_.matrix.m[2][3] = z;
  }
  // The field of view at which a sphere of radius r at distance d spans the fraction k of the
  // half screen height: 2 atan(k tan 30 degrees).
  static float framed(float k) { return 2.0f * std::atan(k * std::tan(30 * kDeg)); }

  camera_test::SceneTen scene_;
  cCarState car_;
  cActFloatZoomCarFov zoom_;
};

TEST_F(DevviewersZoom, WithoutACarTheValueStays) {
  cActFloatZoomCarFov none;
  EXPECT_EQ(none.fRadius, 1.0f);
  EXPECT_EQ(none.pCarState, nullptr);
  none.update();
  EXPECT_EQ(none.fValue, 0.0f);
}

TEST_F(DevviewersZoom, HalfTheScreenHeightAtSixtyDegrees) {
  // Radius d tan 30 / 2 at distance 10: the sphere spans half the half height (k = 0.5).
  place(0, 0, -10);
  zoom_.fRadius = 10.0f * std::tan(30 * kDeg) * 0.5f;
  const float target = framed(0.5f);
  EXPECT_NEAR(target / kDeg, 32.2f, 0.05f);
  zoom_.update();
  EXPECT_NEAR(zoom_.fValue, 0.2f * target, 1e-5f);
  zoom_.update();
  EXPECT_NEAR(zoom_.fValue, 0.36f * target, 1e-5f);
  for (int i = 0; i < 100; ++i) zoom_.update();
  EXPECT_NEAR(zoom_.fValue, target, 1e-5f) << "settles on the target";
}

TEST_F(DevviewersZoom, TheTargetIsClampedToThreeAndOneHundredSeventyDegrees) {
  const struct {
    const char* what;
    float z, radius, target;
  } cases[] = {
      {"far away", -1000.0f, 0.1f, cActFloatZoomCarFov::kMinFov},
      {"very close", -1.0f, 100.0f, cActFloatZoomCarFov::kMaxFov},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    cActFloatZoomCarFov z;
    z.pCarState = &car_;
    z.fRadius = k.radius;
    place(0, 0, k.z);
    for (int i = 0; i < 200; ++i) z.update();
    EXPECT_NEAR(z.fValue, k.target, 1e-5f);
  }
  EXPECT_NEAR(cActFloatZoomCarFov::kMinFov, 3 * kDeg, 1e-7f);
  EXPECT_NEAR(cActFloatZoomCarFov::kMaxFov, 170 * kDeg, 1e-6f);
}

TEST_F(DevviewersZoom, AnOffCentreCarNeedsTheWiderView) {
  // Off to the right: its farthest point decides.
  place(2, 0, -10);
  zoom_.fRadius = 1.0f;
  const float halfWidth = 10.0f * std::tan(30 * kDeg) * 800.0f / 600.0f;
  const float kx = 3.0f / halfWidth;
  for (int i = 0; i < 200; ++i) zoom_.update();
  EXPECT_NEAR(zoom_.fValue, framed(kx), 1e-4f);
}

TEST_F(DevviewersZoom, APitchedCameraFramesAlongItsOwnAxes) {
  // Looking down at 45 degrees onto the car: the sphere is measured along the camera's right
  // and up axes, so the framing is that of a level camera at the same distance.
  scene_.engine.vPosition = {0, 10, 0};
  scene_.engine.vInterest = {0, 0, -10};
  scene_.engine.setLookAt();
  place(0, 0, -10);
  zoom_.fRadius = std::sqrt(200.0f) * std::tan(30 * kDeg) * 0.5f;
  for (int i = 0; i < 200; ++i) zoom_.update();
  EXPECT_NEAR(zoom_.fValue, framed(0.5f), 1e-4f);
}

TEST_F(DevviewersZoom, WhatCannotBeMeasuredKeepsTheValue) {
  place(0, 0, -10);
  zoom_.fValue = 0.7f;
  _sSystem::ulWindowSizeX = 0;
  zoom_.update();
  EXPECT_EQ(zoom_.fValue, 0.7f) << "no window";
  _sSystem::ulWindowSizeX = 800;
  // A camera whose projection maps everything to w = 0.
  std::memset(&scene_.engine.mtxProjection, 0, sizeof scene_.engine.mtxProjection);
  zoom_.update();
  EXPECT_EQ(zoom_.fValue, 0.7f) << "no projection";
  scene_.manager.attachCamera(nullptr);
  zoom_.update();
  EXPECT_EQ(zoom_.fValue, 0.7f) << "no camera";
}

}  // namespace
