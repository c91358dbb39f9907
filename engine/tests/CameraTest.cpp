// The camera: the view matrix, the four projection setters against their defining points, and
// the culling planes of perspective, off-centre and orthographic cameras, with the edge cases
// of touching spheres.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/scene/zirn_camera.h"

using _sSerial::_sMatrix44;
using _sSerial::_sVector3d;
using _sSerial::_sVector4d;

namespace {

constexpr float kHalfPi = 1.57079632679f;

// Clip-space depth of a view-space point on the axis at distance d in front of the camera.
float ndcDepth(const _sMatrix44& p, float d) {
  const _sVector4d c = p.transformPoint(_sVector3d{0.0f, 0.0f, -d});
  return c.z / c.w;
}

void expectRows(const float (&got)[4][4], const float (&want)[4][4], float tol, int rows = 4) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[r][c], want[r][c], tol) << "row " << r << " col " << c;
}

_sCamera lookingDownZ(float distance) {
  _sCamera cam;
  cam.vPosition = {0.0f, 0.0f, distance};
  cam.vInterest = {0.0f, 0.0f, 0.0f};
  cam.vUp = {0.0f, 1.0f, 0.0f};
  cam.setLookAt();
  return cam;
}

}  // namespace

TEST(CameraTest, ConstructorValues) {
  _sCamera cam;
  EXPECT_EQ(cam.projKind, _sCamera::kPERSPECTIVE);
  EXPECT_EQ(cam.fFovY, -1.0f);
  EXPECT_EQ(cam.fAspect, -1.0f);
  EXPECT_EQ(cam.vDirection.z, -1.0f);
  EXPECT_EQ(cam.mtxView.m[2][2], 1.0f);
  EXPECT_EQ(cam.mtxProjection.m[3][3], 1.0f);
  for (const auto& p : cam.vFrustumPlane) EXPECT_EQ(p.x + p.y + p.z + p.w, 0.0f);
}

TEST(CameraTest, LookAtRowsAndZeroUp) {
  _sCamera cam = lookingDownZ(5.0f);
  const float want[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, -5}, {0, 0, 0, 1}};
  float got[4][4] = {};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) got[r][c] = cam.mtxView.m[r][c];
  expectRows(got, want, 1e-6f, 3);

  // A zero up hint is +Y, to the bit, from an awkward eye.
  _sCamera a, b;
  a.vPosition = b.vPosition = {3.0f, 2.0f, -7.5f};
  a.vInterest = b.vInterest = {0.5f, -1.0f, 2.0f};
  a.vUp = {0.0f, 0.0f, 0.0f};
  b.vUp = {0.0f, 1.0f, 0.0f};
  a.setLookAt();
  b.setLookAt();
  EXPECT_EQ(0, std::memcmp(&a.mtxView, &b.mtxView, sizeof(a.mtxView)));
  // The interest lands on the view's -z axis.
  const _sVector3d v = a.mtxView.transformPoint(a.vInterest);
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  EXPECT_NEAR(v.y, 0.0f, 1e-5f);
  EXPECT_LT(v.z, 0.0f);
}

TEST(CameraTest, PerspectiveMatrixAndDepthRange) {
  _sCamera cam;
  cam.fOffsetX = 0.5f;
  cam.setPerspective(kHalfPi, 1.0f, 1.0f, 100.0f);
  EXPECT_NEAR(cam.mtxProjection.m[0][0], 1.0f, 1e-6f);
  EXPECT_NEAR(cam.mtxProjection.m[1][1], 1.0f, 1e-6f);
  EXPECT_EQ(cam.mtxProjection.m[3][2], -1.0f);
  EXPECT_EQ(cam.mtxProjection.m[3][3], 0.0f);
  EXPECT_NEAR(ndcDepth(cam.mtxProjection, 1.0f), -1.0f, 1e-5f);
  EXPECT_NEAR(ndcDepth(cam.mtxProjection, 100.0f), 1.0f, 1e-5f);
  EXPECT_EQ(cam.fNear, 1.0f);
  EXPECT_EQ(cam.fFar, 100.0f);
  EXPECT_EQ(cam.fFovY, kHalfPi);
  EXPECT_EQ(cam.fAspect, 1.0f);
  EXPECT_EQ(cam.fOffsetX, 0.0f);

  _sCamera wide;
  wide.setPerspective(kHalfPi, 2.0f, 1.0f, 100.0f);
  EXPECT_NEAR(wide.mtxProjection.m[0][0], 0.5f, 1e-6f);
}

TEST(CameraTest, OffsetCenterMatchesPerspectiveAndShifts) {
  _sCamera a, b;
  a.setPerspective(1.0f, 1.5f, 0.5f, 300.0f);
  b.setPerspectiveOffsetCenter(1.0f, 1.5f, 0.5f, 300.0f, 0.0f, 0.0f);
  expectRows(b.mtxProjection.m, a.mtxProjection.m, 1e-4f);

  // offsetX 1: the window runs from the axis to twice the half width, so x = 0 on the near
  // plane maps to the left edge and x = 2w to the right edge.
  _sCamera c;
  c.setPerspectiveOffsetCenter(kHalfPi, 1.0f, 1.0f, 10.0f, 1.0f, 0.0f);
  auto ndcX = [&](float x) {
    const _sVector4d v = c.mtxProjection.transformPoint(_sVector3d{x, 0.0f, -1.0f});
    return v.x / v.w;
  };
  EXPECT_NEAR(ndcX(0.0f), -1.0f, 1e-5f);
  EXPECT_NEAR(ndcX(2.0f), 1.0f, 1e-5f);
  EXPECT_EQ(c.fOffsetX, 1.0f);
  EXPECT_EQ(c.fFovY, kHalfPi);
}

TEST(CameraTest, FrustumAndOrthoBoundOrder) {
  _sCamera f;
  f.fFovY = 0.7f;
  f.setFrustum(-1.0f, 3.0f, -2.0f, 2.0f, 1.0f, 50.0f);  // bottom, top, left, right
  auto ndc = [&](const _sMatrix44& m, _sVector3d p) {
    const _sVector4d v = m.transformPoint(p);
    return _sVector3d{v.x / v.w, v.y / v.w, v.z / v.w};
  };
  const _sVector3d corner = ndc(f.mtxProjection, {2.0f, 3.0f, -1.0f});
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.z, -1.0f, 1e-5f);
  EXPECT_EQ(f.fFovY, 0.7f);  // kept

  _sCamera o;
  o.setOrtho(-1.0f, 3.0f, -2.0f, 6.0f, 1.0f, 11.0f);
  EXPECT_EQ(o.projKind, _sCamera::kORTHO);
  const _sVector3d lo = ndc(o.mtxProjection, {-2.0f, -1.0f, -1.0f});
  const _sVector3d hi = ndc(o.mtxProjection, {6.0f, 3.0f, -11.0f});
  EXPECT_NEAR(lo.x, -1.0f, 1e-6f);
  EXPECT_NEAR(lo.y, -1.0f, 1e-6f);
  EXPECT_NEAR(lo.z, -1.0f, 1e-6f);
  EXPECT_NEAR(hi.x, 1.0f, 1e-6f);
  EXPECT_NEAR(hi.y, 1.0f, 1e-6f);
  EXPECT_NEAR(hi.z, 1.0f, 1e-6f);
  EXPECT_EQ(o.mtxProjection.m[3][3], 1.0f);
}

TEST(CameraTest, PerspectiveCulling) {
  struct Case {
    const char* name;
    _sVector4d sphere;
    bool visible;
  };
  // Eye at z = 10 looking at the origin, 90 degrees, aspect 1, near 1, far 20: the world
  // near plane is z = 9, the far plane z = -10, the side planes at 45 degrees.
  _sCamera cam = lookingDownZ(10.0f);
  cam.setPerspective(kHalfPi, 1.0f, 1.0f, 20.0f);
  cam.updateViewFrustum();
  const float r2 = std::sqrt(2.0f);
  const Case cases[] = {
      {"centre", {0, 0, 0, 1}, true},
      {"behind the eye", {0, 0, 12, 1}, false},
      {"straddling near", {0, 0, 9.5f, 1}, true},
      {"touching near from outside", {0, 0, 10, 1}, false},
      {"beyond far", {0, 0, -12, 1}, false},
      {"touching far from outside", {0, 0, -11, 1}, false},
      {"radius 0 on far", {0, 0, -10, 0}, false},
      {"right of the side plane", {12, 0, 0, 1}, false},
      // Distance to the right plane of the centre (10 + 1/r2 * ..) at z = 0: plane x = 10.
      {"touching right from outside", {10 + r2, 0, 0, 1}, false},
      {"just inside right", {10 + r2 - 0.01f, 0, 0, 1}, true},
      {"above", {0, 11 + r2, 0, 1}, false},
      {"below the bottom plane", {0, -12, 0, 1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(cam.isVisible(&c.sphere), c.visible) << c.name;
  // Planes are unit normals pointing in.
  EXPECT_NEAR(cam.vFrustumPlane[0].z, -1.0f, 1e-6f);
  EXPECT_NEAR(cam.vFrustumPlane[0].w, 9.0f, 1e-5f);
}

TEST(CameraTest, OrthoCullingIsAxisAligned) {
  _sCamera cam = lookingDownZ(10.0f);
  cam.setOrtho(-2.0f, 2.0f, -4.0f, 4.0f, 1.0f, 30.0f);
  cam.updateViewFrustum();
  // Half width 4, half height 2 around the view axis.
  EXPECT_NEAR(cam.vFrustumPlane[2].x, 1.0f, 1e-6f);
  EXPECT_NEAR(cam.vFrustumPlane[2].w, 4.0f, 1e-6f);
  EXPECT_NEAR(cam.vFrustumPlane[4].y, 1.0f, 1e-6f);
  EXPECT_NEAR(cam.vFrustumPlane[4].w, 2.0f, 1e-6f);
  const _sVector4d in{3.5f, 1.5f, 0.0f, 0.1f}, outX{5.0f, 0.0f, 0.0f, 0.5f}, touchY{0.0f, -3.0f, 0.0f, 1.0f};
  EXPECT_TRUE(cam.isVisible(&in));
  EXPECT_FALSE(cam.isVisible(&outX));
  EXPECT_FALSE(cam.isVisible(&touchY));
}

TEST(CameraTest, OffCenterPlanesPassThroughTheShiftedWindow) {
  _sCamera cam = lookingDownZ(0.0f);
  cam.vPosition = {0, 0, 0};
  cam.vInterest = {0, 0, -1};
  cam.setLookAt();
  cam.setPerspectiveOffsetCenter(kHalfPi, 1.0f, 1.0f, 100.0f, 1.0f, 0.0f);
  cam.updateViewFrustum();
  // Window on the near plane: x from 0 to 2, y from -1 to 1. The left plane contains the
  // eye and the points (0, y, -1); the right plane contains (2, y, -1).
  auto eval = [&](int i, _sVector3d p) {
    const _sVector4d& q = cam.vFrustumPlane[i];
    return q.x * p.x + q.y * p.y + q.z * p.z + q.w;
  };
  EXPECT_NEAR(eval(2, {0, 0.5f, -1}), 0.0f, 1e-5f);
  EXPECT_NEAR(eval(3, {2, -0.5f, -1}), 0.0f, 1e-5f);
  EXPECT_NEAR(eval(4, {1, -1, -1}), 0.0f, 1e-5f);
  EXPECT_NEAR(eval(5, {1, 1, -1}), 0.0f, 1e-5f);
  EXPECT_GT(eval(2, {1, 0, -5}), 0.0f);  // inside
  EXPECT_GT(eval(3, {1, 0, -5}), 0.0f);
  const _sVector4d leftOfAxis{-3.0f, 0.0f, -10.0f, 1.0f};
  EXPECT_FALSE(cam.isVisible(&leftOfAxis));
  const _sVector4d right{15.0f, 0.0f, -10.0f, 1.0f};
  EXPECT_TRUE(cam.isVisible(&right));
}

TEST(CameraTest, FrustumWithoutPerspectiveKeepsOldSidePlanes) {
  // Never given a field of view: the side planes come from -1 and -1, not the frustum.
  _sCamera cam = lookingDownZ(0.0f);
  cam.vPosition = {0, 0, 0};
  cam.vInterest = {0, 0, -1};
  cam.setLookAt();
  cam.setFrustum(-1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 10.0f);
  cam.updateViewFrustum();
  _sCamera ref;
  ref.mtxView = cam.mtxView;
  ref.setPerspective(kHalfPi, 1.0f, 1.0f, 10.0f);  // the same volume
  ref.updateViewFrustum();
  EXPECT_GT(std::fabs(cam.vFrustumPlane[2].x - ref.vFrustumPlane[2].x), 0.1f);
  // The derived camera is destroyed through the base pointer.
  struct Derived : _sCamera {
    bool* flag;
    explicit Derived(bool* f) : flag(f) {}
    ~Derived() override { *flag = true; }
  };
  bool destroyed = false;
  _sCamera* p = new Derived(&destroyed);
  delete p;
  EXPECT_TRUE(destroyed);
}
