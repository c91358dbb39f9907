// The UV modules on writer-made trunks: a quad leaf's rectangle and a 3D object's layer
// offsets read after each frame; the scroll law and its sign, the camera-direction segments,
// the sine, and the sums that senders hand the UV set module (through its parameters' floats
// or its hook) and the floats the kit's receivers name for their parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "kit2d/momentum/velm_camera_roll.h"
#include "kit2d/momentum/velm_laws.h"
#include "kit2d/momentum/velm_screen_perspective.h"
#include "kit2d/momentum/velm_uv_set.h"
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

TEST_F(UvModule, SendersAddTheSameThroughTheSetModulesFloatsAsThroughItsHook) {
  // Parameter 4 is one the set module ignores and names no float for: a sender whose list holds
  // it hands every value through the hook; the others add into the module's floats directly.
  // Both must move the rectangle alike, frame by frame and after the trunk is set back.
  const auto trunkOf = [&](const Receivers& sine, const Receivers& rate) {
    return quad({moduleOf(703, sendSinBlock(sine, 90.0f, -0.25f, 0.25f, 30.0f, 0)),
                 moduleOf(700, sendNormalBlock(rate, 0.5f)), moduleOf(303, uvSetBlock(0, 0))});
  };
  VelkTrunk* direct = trunkOf({0, 1}, {1});
  VelkTrunk* hooked = trunkOf({0, 1, 4}, {4, 1});
  for (int f = 0; f < 8; ++f) {
    SCOPED_TRACE(f);
    if (f == 5) {
      direct->setFrame(2.0f);
      hooked->setFrame(2.0f);
    }
    const Rect a = rectAfter(direct);
    const Rect b = rectAfter(hooked);
    EXPECT_EQ(a.u0, b.u0);
    EXPECT_EQ(a.v0, b.v0);
    EXPECT_EQ(a.u1, b.u1);
    EXPECT_EQ(a.v1, b.v1);
    if (f < 5) {
      // The sine law at the sender's own counter (its local time) and the rate x the step.
      const float s = VelmSinAt(static_cast<float>(f), 360.0f / 90.0f, 30.0f) * 0.25f;
      expectRect(a, s, s + 0.5f, 1.0f + s, 1.5f + s);
    }
  }
}

TEST_F(UvModule, EachReceiversParameterFloatIsTheOneItsHookAddsInto) {
  // For every parameter number: the hook changes nothing but the float the module names for
  // it, by the value given, and nothing at all where it names none.
  struct Case {
    const char* name;
    Mom mom;
    size_t bytes;
    int named;  // parameters with a float of their own
  };
  const Case cases[] = {
      {"UV set", moduleOf(303, uvSetBlock(0, 1)), sizeof(_velmUvSet), 4},
      {"camera roll", moduleOf(452, cameraBlock(0)), sizeof(_velmCameraRoll), 1},
      {"screen perspective", moduleOf(550, screenPerspectiveBlock()), sizeof(_velmScreenPerspective), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VelkTrunk* t = startRecorded({c.mom});
    frame(t);
    _velkMomBase* m = chainModule(t, 0);
    ASSERT_NE(m, nullptr);
    const auto* object = static_cast<const unsigned char*>(dynamic_cast<const void*>(m));
    int named = 0;
    for (unsigned long index = 0; index < 6; ++index) {
      SCOPED_TRACE(index);
      std::vector<unsigned char> before(object, object + c.bytes);
      m->SetExternControlParam(index, 2.5f + static_cast<float>(index));
      std::vector<unsigned char> after(object, object + c.bytes);
      const float* slot = m->_externParamSlot(index);
      if (slot == nullptr) {
        EXPECT_EQ(before, after) << "a parameter without a float changes nothing";
        continue;
      }
      ++named;
      const size_t at = static_cast<size_t>(reinterpret_cast<const unsigned char*>(slot) - object);
      ASSERT_LE(at + sizeof(float), c.bytes);
      for (size_t i = 0; i < c.bytes; ++i) {
        if (i < at || i >= at + sizeof(float)) {
          EXPECT_EQ(before[i], after[i]) << "byte " << i;
        }
      }
      float was = 0.0f;
      std::memcpy(&was, before.data() + at, sizeof was);
      EXPECT_EQ(*slot, was + (2.5f + static_cast<float>(index)));
    }
    EXPECT_EQ(named, c.named);
  }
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
