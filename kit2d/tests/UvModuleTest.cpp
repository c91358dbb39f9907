// The UV modules on writer-made trunks: a quad leaf's rectangle and a 3D object's layer
// offsets read after each frame; the scroll law and its sign, the camera-direction segments,
// the sine, and the sums that senders hand the UV set module.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/ModuleRecordSupport.h"

namespace {

using namespace module_test;

struct Rect {
  float u0, v0, u1, v1;
};

class UvModule : public RecordingFramework {
protected:
  VelkTrunk* quad(std::vector<Mom> moms) { return startRecorded(moduleTrunk({kindLeaf(8, std::move(moms))})); }
  // The quad leaf's rectangle after a frame.
  static Rect rectAfter(VelkTrunk* t, float step = 1.0f) {
    frame(t, step);
    const _velkLeafStatus& s = leafOf(t)->status;
    return Rect{s.uvLeft, s.uvTop, s.uvRight, s.uvBottom};
  }
};

void expectRect(const Rect& r, float u0, float v0, float u1, float v1, float tolerance = 1e-5f) {
  EXPECT_NEAR(r.u0, u0, tolerance);
  EXPECT_NEAR(r.v0, v0, tolerance);
  EXPECT_NEAR(r.u1, u1, tolerance);
  EXPECT_NEAR(r.v1, v1, tolerance);
}

// The camera's z axis (the block's direction (0, 0, 1)) turned to a yaw in degrees.
void lookAtYaw(_sCamera& camera, float degrees) {
  camera.mtxView = _sSerial::_sMatrix34::unit;
  const float r = degrees * 3.14159265f / 180.0f;
  camera.mtxView.m[2][0] = std::sin(r);
  camera.mtxView.m[2][1] = 0.0f;
  camera.mtxView.m[2][2] = std::cos(r);
}

}  // namespace

TEST_F(UvModule, TheScrollKeepsTheFractionAndItsSign) {
  struct Case {
    float speed;
    int frames;
    float u;
  } cases[] = {{0.25f, 6, 0.25f}, {-0.25f, 6, -0.25f}, {0.5f, 3, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    VelkTrunk* t = quad({moduleOf(301, uvScrollNormalBlock(c.speed, 0.0f, 0, 0))});
    for (int i = 1; i < c.frames; ++i) frame(t);
    // Counter c.frames - 1: the whole rectangle moves by the fraction.
    expectRect(rectAfter(t), c.u, 0, 1 + c.u, 1);
  }
}

TEST_F(UvModule, TheCameraDirectionAccumulatesTheSegmentsRates) {
  const std::vector<UvSegment> u = {{0, 10, 0.01f}, {10, 90, 0.002f}};
  const std::vector<UvSegment> v = {{0, 10, 0.01f}};
  struct Case {
    float yaw;
    float shift;
  } cases[] = {{50, 0.18f}, {-50, 0.82f}, {5, 0.05f}, {120, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    lookAtYaw(defaultCamera_, c.yaw);
    VelkTrunk* t = quad({moduleOf(300, uvScrollByCameraBlock({0, 0, 1}, 0, u, v))});
    expectRect(rectAfter(t), c.shift, 0, 1 + c.shift, 1, 1e-4f);
  }
  // An empty list makes it inert; no camera keeps the shift.
  VelkTrunk* inert = quad({moduleOf(300, uvScrollByCameraBlock({0, 0, 1}, 0, u, {}))});
  expectRect(rectAfter(inert), 0, 0, 1, 1);
  lookAtYaw(defaultCamera_, 50);
  VelkTrunk* t = quad({moduleOf(300, uvScrollByCameraBlock({0, 0, 1}, 0, u, v))});
  expectRect(rectAfter(t), 0.18f, 0, 1.18f, 1, 1e-4f);
  env_->_pCurrentCamera = nullptr;
  expectRect(rectAfter(t), 0.18f, 0, 1.18f, 1, 1e-4f);
}

TEST_F(UvModule, TheSineSwingsBetweenItsBounds) {
  VelkTrunk* t = quad({moduleOf(302, uvScrollSinBlock(4, {0, 0.5f}, {1, 0}, 0, 0))});
  expectRect(rectAfter(t), 0.25f, 0.5f, 1.25f, 1.5f, 2e-4f);
  expectRect(rectAfter(t), 0.5f, 1.0f, 1.5f, 2.0f, 2e-4f);
}

TEST_F(UvModule, TheSetModuleAddsWhatTheSendersSentThisFrame) {
  const Mom set = moduleOf(303, uvSetBlock(0, 0));
  VelkTrunk* t = quad({moduleOf(700, sendNormalBlock({0}, 0.1f)), moduleOf(700, sendNormalBlock({0}, 0.2f)),
                       moduleOf(700, sendNormalBlock({4, 1}, 0.5f)), set});
  expectRect(rectAfter(t), 0.3f, 0.5f, 1.3f, 1.5f);
  expectRect(rectAfter(t), 0.3f, 0.5f, 1.3f, 1.5f);  // nothing carries over
  VelkTrunk* alone = quad({set});
  expectRect(rectAfter(alone), 0, 0, 1, 1);

  // Parameters 2 and 3 move the right bottom corner only with the corner flag.
  const Mom corners = moduleOf(700, sendNormalBlock({2, 3}, 0.5f));
  VelkTrunk* whole = quad({corners, moduleOf(303, uvSetBlock(0, 0))});
  expectRect(rectAfter(whole), 0, 0, 1, 1);
  VelkTrunk* corner = quad({corners, moduleOf(303, uvSetBlock(0, 1))});
  expectRect(rectAfter(corner), 0, 0, 1.5f, 1.5f);
}

TEST_F(UvModule, ObjectLayerOneAccumulatesAndLayerZeroIsResetEveryFrame) {
  VelkTrunk* t = startRecorded(moduleTrunk({kindLeaf(0, {moduleOf(301, uvScrollNormalBlock(0.1f, 0.0f, 1, 0)),
                                                         moduleOf(301, uvScrollNormalBlock(0.1f, 0.0f, 0, 0))})}));
  const float layer1[] = {0.0f, 0.1f, 0.3f, 0.6f};
  const float layer0[] = {0.0f, 0.1f, 0.2f, 0.3f};
  for (int i = 0; i < 4; ++i) {
    frame(t);
    XolObject3D* object = leafOf(t)->status.pObject;
    ASSERT_NE(object, nullptr);
    float u = 0.0f;
    float v = 0.0f;
    object->GetUvOffset(1, &u, &v);
    EXPECT_NEAR(u, layer1[i], 1e-5f) << "frame " << i + 1;
    object->GetUvOffset(0, &u, &v);
    EXPECT_NEAR(u, layer0[i], 1e-5f) << "frame " << i + 1;
  }
}
