// What the camera tests share: a camera that counts its updates and destructions, a scene
// manager of slot 10 with an engine camera (no GL needed), vector comparisons, and the game
// clock driven by hand (clock_test::ClockFixture).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/camera/Camera.h"
#include "game/tests/app/ClockFixture.h"

namespace camera_test {

using Vec = _sSerial::_sVector3d;

// Counts updates of every instance and destructions of all instances.
class CountingCamera : public cCamera {
public:
  static inline int destroyed = 0;
  ~CountingCamera() override { ++destroyed; }
  void update(bool bPause) override {
    ++updates;
    paused = bPause;
    cCamera::update(bPause);
  }
  int updates = 0;
  bool paused = false;
};

inline ::testing::AssertionResult near(const Vec& a, const Vec& b, float tolerance = 1e-5f) {
  if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

inline ::testing::AssertionResult sameMatrix(const _sSerial::_sMatrix34& a, const _sSerial::_sMatrix34& b,
                                             float tolerance = 1e-5f) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      if (!(std::fabs(a.m[r][c] - b.m[r][c]) <= tolerance))
        return ::testing::AssertionFailure() << "element " << r << "," << c << ": " << a.m[r][c] << " vs " << b.m[r][c];
  return ::testing::AssertionSuccess();
}

// Scene manager 10 with an engine camera attached, and a window of 800 x 600.
class SceneTen {
public:
  SceneTen() {
    savedX_ = _sSystem::ulWindowSizeX;
    savedY_ = _sSystem::ulWindowSizeY;
    _sSystem::ulWindowSizeX = 800;
    _sSystem::ulWindowSizeY = 600;
    manager.initialize(10);
    manager.attachCamera(&engine);
  }
  ~SceneTen() {
    manager.attachCamera(nullptr);
    manager.terminate();
    _sSystem::ulWindowSizeX = savedX_;
    _sSystem::ulWindowSizeY = savedY_;
  }
  SceneTen(const SceneTen&) = delete;
  SceneTen& operator=(const SceneTen&) = delete;

  _sSceneManager manager;
  _sCamera engine;

private:
  uint32_t savedX_, savedY_;
};

// A camera placed at eye, looking at interest, its matrix built.
template <class T = cCamera>
T* placed(const Vec& eye, const Vec& interest) {
  T* camera = new T;
  camera->v3Position = eye;
  camera->v3Interest = interest;
  camera->cCamera::update(false);
  return camera;
}

}  // namespace camera_test
