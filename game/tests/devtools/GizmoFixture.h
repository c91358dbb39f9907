// The gizmo tests' fixture: a window of 800 x 600 pixels as the engine reports it, a camera of
// known matrices on scene manager 10 (the manager the camera rig hands its presses through),
// the engine's input service fed with synthetic pointer moves, left-button presses and the Alt
// key, and one frame at a time: the input sampled, the tree placed, then the frame walk. No
// renderer is installed, so the kinds draw nothing here (the Mesa tests read their drawing).
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/devtools/3DUINode.h"
#include "game/renderer/Renderer.h"
#include "game/tests/util/ui/UiFixture.h"
#include "game/util/Arith.h"

namespace gizmo_test {

constexpr uint32_t kWidth = 800;
constexpr uint32_t kHeight = 600;
constexpr unsigned long kXK_Alt_L = 0xFFE9;

inline _sSerial::_sVector3d vec(float x, float y, float z) { return _sSerial::_sVector3d{x, y, z}; }

// A camera at eye looking at interest, y up, vertical field of view fovY, the window's aspect.
inline void aim(_sCamera& camera, const _sSerial::_sVector3d& eye, const _sSerial::_sVector3d& interest,
                float fovY = 1.0f, float near = 0.5f) {
  camera.vPosition = eye;
  camera.vInterest = interest;
  camera.vUp = {0.0f, 1.0f, 0.0f};
  const _sSerial::_sVector3d d{interest.x - eye.x, interest.y - eye.y, interest.z - eye.z};
  const float l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  camera.vDirection = {d.x / l, d.y / l, d.z / l};
  camera.setLookAt();
  camera.setPerspective(fovY, static_cast<float>(kWidth) / static_cast<float>(kHeight), near, 1000.0f);
}

// Each component of a within tolerance of (x, y, z).
inline ::testing::AssertionResult vecNear(const _sSerial::_sVector3d& a, float x, float y, float z, float tolerance) {
  if (std::fabs(a.x - x) <= tolerance && std::fabs(a.y - y) <= tolerance && std::fabs(a.z - z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << x << ", " << y
                                       << ", " << z << ") within " << tolerance;
}

class GizmoFrames : public ::testing::Test {
public:
  void SetUp() override {
    savedWidth_ = _sSystem::ulWindowSizeX;
    savedHeight_ = _sSystem::ulWindowSizeY;
    _sSystem::ulWindowSizeX = kWidth;
    _sSystem::ulWindowSizeY = kHeight;
    input_.start();
    aim(camera, vec(0.0f, 0.0f, 10.0f), vec(0.0f, 0.0f, 0.0f));
    manager.initialize(cRenderer::kSCENE_MANAGER_ID_MAIN);
    manager.attachCamera(&camera);
    previousRenderer_ = cRenderer::_pInstance;
    cRenderer::_pInstance = nullptr;
  }
  void TearDown() override {
    cRenderer::_pInstance = previousRenderer_;
    manager.terminate();
    _sScene::pCurrentSceneManager = nullptr;
    input_.stop();
    _sSystem::ulWindowSizeX = savedWidth_;
    _sSystem::ulWindowSizeY = savedHeight_;
  }

  // The pixel where the camera shows a world point.
  _sSerial::_sVector2d pixelOf(const _sSerial::_sVector3d& p) const {
    float x = 0.0f, y = 0.0f;
    cArith::calcScreenCoordinate(p, camera.mtxView, camera.mtxProjection, static_cast<float>(kWidth),
                                 static_cast<float>(kHeight), x, y);
    return {x, y};
  }
  void pointAt(const _sSerial::_sVector3d& p) {
    const _sSerial::_sVector2d pixel = pixelOf(p);
    ui_test::SyntheticInput::move(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
  }
  void pointAtPixel(int x, int y) { ui_test::SyntheticInput::move(x, y); }
  static void button(bool down) { ui_test::SyntheticInput::button(down); }
  static void alt(bool down) { ui_test::SyntheticInput::key(kXK_Alt_L, down); }
  // One frame: the input, the tree placed at the origin, the frame walk.
  void frame(i3DUINode& root, bool picking = true) {
    input_.step();
    root.update(_sSerial::_sMatrix34::unit);
    root.draw(&manager, picking);
  }
  // A frame whose walk sees the tree as the last update left it.
  void walkOnly(i3DUINode& root, bool picking = true) {
    input_.step();
    root.draw(&manager, picking);
  }
  // A press at the point in one frame, released in the next.
  void click(i3DUINode& root, const _sSerial::_sVector3d& at) {
    pointAt(at);
    button(true);
    frame(root);
    button(false);
    frame(root);
  }
  static _sSerial::_sVector3d worldOf(const i3DUINode* node) {
    _sSerial::_sVector3d p;
    node->getWorldPosition(p);
    return p;
  }
  static _sSerial::_sVector3d localOf(const i3DUINode* node) {
    _sSerial::_sVector3d p;
    node->getLocalPosition(p);
    return p;
  }

  _sCamera camera;
  _sSceneManager manager;

private:
  ui_test::SyntheticInput input_;
  uint32_t savedWidth_ = 0;
  uint32_t savedHeight_ = 0;
  cRenderer* previousRenderer_ = nullptr;
};

}  // namespace gizmo_test
