// Screen queries (sizes and centres of a 640 x 480 window, the sphere test, projections of a
// camera's target and of points beside it, with the frame's view and another one) and the
// current-matrix calls (their effect on the shared stack, the refused push and pop).
#include <gtest/gtest.h>

#include <cmath>

#include "kit2d/render/xol_matrix.h"
#include "kit2d/render/xol_screen.h"
#include "kit2d/tests/KitRenderSupport.h"

namespace {

using kitrender_test::KitRenderFramework;

class XolScreenTest : public KitRenderFramework {
protected:
  // The default camera at (0, 0, 10) looking at the origin with a 90 degree field of view,
  // its view taken by the manager as a frame starts.
  void aim(float eyeX = 0.0f) {
    defaultCamera_.vPosition = {eyeX, 0.0f, 10.0f};
    defaultCamera_.vInterest = {eyeX, 0.0f, 0.0f};
    defaultCamera_.vUp = {0.0f, 1.0f, 0.0f};
    defaultCamera_.setLookAt();
    defaultCamera_.setPerspective(1.5707964f, 640.0f / 480.0f, 1.0f, 100.0f);
    // A new frame: the manager takes the camera's matrices.
    defaultManager_->setFlags(defaultManager_->getFlags() & ~_sSceneManager::kFLAG_BEGIN);
    defaultManager_->beginPacketList();
  }
  QetMatrix34 view() const {
    QetMatrix34 v;
    std::memcpy(v.m, defaultCamera_.mtxView.m, sizeof v.m);
    return v;
  }
};

using XolMatrixTest = KitRenderFramework;

}  // namespace

TEST_F(XolScreenTest, SizesAndCentresOfTheWindow) {
  XolScreen screen;
  float w = 0, h = 0;
  screen.GetSize(&w, &h);
  EXPECT_EQ(w, 640.0f);
  EXPECT_EQ(h, 480.0f);
  EXPECT_EQ(screen.GetWidth(), 640.0f);
  EXPECT_EQ(screen.GetHeight(), 480.0f);
  screen.GetCenter(&w, &h);
  EXPECT_EQ(w, 320.0f);
  EXPECT_EQ(h, 240.0f);
  screen.GetCenter2D(&w, &h);
  EXPECT_EQ(w, 0.5f);
  EXPECT_EQ(h, 0.5f);
  screen.GetAspect2D(&w, &h);
  EXPECT_EQ(w, 1.0f);
  EXPECT_EQ(h, 1.0f);
  EXPECT_EQ(XolSystemGetDisplayWidth(), 640.0f);
  EXPECT_EQ(XolSystemGetDisplayHeight(), 480.0f);
  // Converted as unsigned values.
  _sSystem::ulWindowSizeX = 0x80000000u;
  EXPECT_EQ(XolSystemGetDisplayWidth(), 2147483648.0f);
  EXPECT_EQ(screen.GetWidth(), 2147483648.0f);
}

TEST_F(XolScreenTest, EverySphereIsInside) {
  aim();
  const QetMatrix34 v = view();
  const KfVector behind = {0.0f, 0.0f, 1000.0f, 1.0f};
  EXPECT_EQ(XolScreen().CheckInnerSphere(&v, &behind, 1.0f), 1);
  EXPECT_EQ(XolScreen().CheckInnerSphere(nullptr, nullptr, -1.0f), 1);
}

TEST_F(XolScreenTest, TheCamerasTargetProjectsToTheViewportCentre) {
  for (float eyeX : {0.0f, 30.0f}) {
    SCOPED_TRACE(eyeX);
    aim(eyeX);
    const QetMatrix34 v = view();
    const KfVector target = {eyeX, 0.0f, 0.0f, 1.0f};
    float x = 0, y = 0;
    ASSERT_EQ(XolScreen().CalculateProjection(&v, &target, &x, &y), 1);
    EXPECT_NEAR(x, 320.0f, 1e-3f);
    EXPECT_NEAR(y, 240.0f, 1e-3f);
    // A point above and to the right of the target, at the edge of the 90 degree view: 10
    // units up at distance 10 is the top edge; x grows right, y grows down.
    const KfVector corner = {eyeX + 5.0f, 10.0f, 0.0f, 1.0f};
    KfVector out = {0, 0, 7, 8};
    ASSERT_EQ(XolScreen().CalculateProjection(&v, &corner, &out), 1);
    EXPECT_NEAR(out.x, 320.0f + 5.0f / (10.0f * 640.0f / 480.0f) * 320.0f, 1e-2f);
    EXPECT_NEAR(out.y, 0.0f, 1e-2f);
    EXPECT_EQ(out.z, 7.0f);
    EXPECT_EQ(out.w, 8.0f);
  }
  // A view other than the frame's: the point is taken through the view given.
  aim();
  QetMatrix34 shifted = view();
  shifted.m[3] -= 5.0f;  // as if the eye had moved 5 to the right
  const KfVector target = {5.0f, 0.0f, 0.0f, 1.0f};
  float x = 0, y = 0;
  ASSERT_EQ(XolScreen().CalculateProjection(&shifted, &target, &x, &y), 1);
  EXPECT_NEAR(x, 320.0f, 1e-3f);
  // Without a scene manager there is nothing to project with.
  env_->SetSceneManager(nullptr);
  x = -1;
  EXPECT_EQ(XolScreen().CalculateProjection(&shifted, &target, &x, &y), 0);
  EXPECT_EQ(x, -1.0f);
}

TEST_F(XolMatrixTest, CallsChangeTheTopOfTheSharedStack) {
  QetMatrix* top = XolMatrixGetCurrent();
  ASSERT_EQ(top, env_->GetCurrentMatrix());
  EXPECT_EQ(reinterpret_cast<void*>(top), reinterpret_cast<void*>(_sMatrixStack::pCurrentMtxStack));
  XolMatrixTranslateXYZ(1.0f, 2.0f, 3.0f);
  XolMatrixScaleX(2.0f);
  KfVector p = {1.0f, 1.0f, 1.0f, 1.0f};
  XolMatrixCalcPoint(&p, nullptr);
  EXPECT_EQ(p.x, 3.0f);
  EXPECT_EQ(p.y, 3.0f);
  KfVector v = {1.0f, 0.0f, 0.0f, 0.0f};
  XolMatrixCalcVector(&v, nullptr);
  EXPECT_EQ(v.x, 2.0f);
  KfVector t;
  XolMatrixGetTranslate(&t);
  EXPECT_EQ(t.z, 3.0f);
  ASSERT_EQ(XolMatrixPush(), 1);
  EXPECT_EQ(_sMatrixStack::mtx_stack_count, 1);
  EXPECT_EQ(XolMatrixGetCurrent()->m[3], 1.0f) << "the push copies the top";
  XolMatrixRotateZ(16384);
  KfVector x = {1.0f, 0.0f, 0.0f, 1.0f};
  XolMatrixCalcVectors(&x, 1, nullptr);
  EXPECT_NEAR(x.x, 0.0f, 1e-6f);
  EXPECT_NEAR(x.y, 1.0f, 1e-6f) << "turned, then scaled in x only";
  XolMatrixUnit();
  EXPECT_EQ(XolMatrixGetCurrent()->m[3], 0.0f);
  QetMatrix m;
  QetMatrixInit(&m);
  m.m[7] = 4.0f;
  XolMatrixSet(&m);
  XolMatrixMul(&m);
  EXPECT_EQ(XolMatrixGetCurrent()->m[7], 8.0f);
  ASSERT_EQ(XolMatrixPop(), 1);
  EXPECT_EQ(XolMatrixGetCurrent()->m[3], 1.0f) << "back to the entry below";
  EXPECT_EQ(XolMatrixPop(), 0) << "at the first entry";
  EXPECT_EQ(_sMatrixStack::mtx_stack_count, 0);
  for (int i = 1; i < _sMatrixStack::kDepth; ++i) ASSERT_EQ(XolMatrixPush(), 1) << i;
  EXPECT_EQ(XolMatrixPush(), 0) << "full";
  EXPECT_EQ(env_->PushMatrix(), 0);
  EXPECT_EQ(_sMatrixStack::mtx_stack_count, _sMatrixStack::kDepth - 1);
  // Null arguments change nothing.
  XolMatrixMul(nullptr);
  XolMatrixTranslate(nullptr);
  XolMatrixRotate(nullptr);
  XolMatrixSet(nullptr);
  const QetRotation r = {0, 0, 16384};
  XolMatrixRotate(&r);
  const KfVector s = {3, 3, 3, 0};
  XolMatrixScale(&s);
  XolMatrixTranslateZ(1.0f);
  EXPECT_NEAR(XolMatrixGetCurrent()->m[11], 3.0f + 3.0f, 1e-5f);
}
