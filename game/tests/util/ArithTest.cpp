// cArith: the angle reductions at their edges and far beyond them, the screen projection, the
// pose interpolation, and the shapes' distance, intersection and containment tests.
#include "game/util/Arith.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/zirn_camera.h"

namespace {

using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;
using _sSerial::_sVector3d;

constexpr float k2PI = cArith::k2PI;
constexpr float kPI = cArith::kPI;

_sVector3d v(float x, float y, float z) { return _sVector3d{x, y, z}; }

void expectNear(const _sVector3d& a, const _sVector3d& b, float tolerance = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// A rotation about the y axis by angle a, with a translation.
_sMatrix34 yaw(float a, const _sVector3d& t) {
  const float c = std::cos(a);
  const float s = std::sin(a);
  return _sMatrix34{{{c, 0.0f, s, t.x}, {0.0f, 1.0f, 0.0f, t.y}, {-s, 0.0f, c, t.z}}};
}

TEST(GameUtilArith, AngleReductionsAtTheirEdges) {
  EXPECT_EQ(cArith::clampAngle2Pi(0.0f), 0.0f);
  EXPECT_EQ(cArith::clampAngle2Pi(k2PI), k2PI);
  EXPECT_EQ(cArith::clampAngle2Pi(-k2PI), k2PI);
  EXPECT_FLOAT_EQ(cArith::clampAngle2Pi(-0.5f), k2PI - 0.5f);
  EXPECT_NEAR(cArith::clampAngle2Pi(3.0f * k2PI + 1.0f), 1.0f, 1e-5f);
  EXPECT_EQ(cArith::clampAnglePi(-kPI), -kPI);
  EXPECT_EQ(cArith::clampAnglePi(kPI), kPI);
  EXPECT_NEAR(cArith::clampAnglePi(kPI + 0.5f), 0.5f - kPI, 1e-6f);
  EXPECT_NEAR(cArith::clampAnglePi(-kPI - 0.5f), kPI - 0.5f, 1e-6f);
}

TEST(GameUtilArith, InterpolationsGoTheShortWayExceptTheSimpleOne) {
  EXPECT_NEAR(cArith::lerpAngle(6.0f, 0.5f, 0.5f), 6.0f + 0.7831853f * 0.5f - k2PI, 1e-5f);
  EXPECT_NEAR(cArith::lerpAngle(6.0f, 0.5f, 0.5f), 0.1084f, 1e-4f);
  // Not wrapped: the result goes past 2pi.
  EXPECT_NEAR(cArith::lerpAngleInSmallDeviation(6.0f, 0.5f, 0.5f), 6.3915927f, 1e-5f);
  // d = -5.5 is not corrected: the long way.
  EXPECT_FLOAT_EQ(cArith::lerpAngleSimple(6.0f, 0.5f, 0.5f), 3.25f);
  // Its one correction: d above pi loses 2pi.
  EXPECT_NEAR(cArith::lerpAngleSimple(0.5f, 6.0f, 0.5f), 0.5f + (5.5f - k2PI) * 0.5f, 1e-5f);
  // The angle equal to 0.1 modulo 2pi nearest to 6.2 is 0.1 + 2pi.
  EXPECT_NEAR(cArith::findClosestAngle(0.1f, 6.2f), 0.1f + k2PI, 1e-5f);
  EXPECT_NEAR(cArith::findClosestAngle(6.2f, 0.1f), 6.2f - k2PI, 1e-5f);
}

TEST(GameUtilArith, HugeAndNonFiniteAnglesReturn) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float x : {inf, -inf}) {
    EXPECT_EQ(cArith::clampAngle2Pi(x), x);
    EXPECT_EQ(cArith::clampAnglePi(x), x);
  }
  EXPECT_TRUE(std::isnan(cArith::clampAngle2Pi(nan)));
  EXPECT_TRUE(std::isnan(cArith::lerpAngle(nan, 1.0f, 0.5f)));
  EXPECT_TRUE(std::isnan(cArith::findClosestAngle(1.0f, inf)));
  // Values whose float spacing is far above 2pi still land in range.
  for (float x : {1e30f, -1e30f, 3.0e38f, 123456.7f, -987654.3f}) {
    const float a = cArith::clampAngle2Pi(x);
    EXPECT_GE(a, 0.0f) << x;
    EXPECT_LE(a, k2PI) << x;
    const float p = cArith::clampAnglePi(x);
    EXPECT_GE(p, -kPI) << x;
    EXPECT_LE(p, kPI) << x;
    const float l = cArith::lerpAngle(0.0f, x, 0.5f);
    EXPECT_GE(l, 0.0f) << x;
    EXPECT_LE(l, k2PI) << x;
  }
  EXPECT_NEAR(cArith::clampAngle2Pi(1000.0f * k2PI + 1.0f), 1.0f, 1e-2f);
}

TEST(GameUtilArith, ScreenCoordinateOfAPointOnTheAxisIsTheCentre) {
  // An eye at the origin looking down -z, a symmetric projection (w = -z).
  const _sMatrix34 view = _sMatrix34::unit;
  const _sMatrix44 projection{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f, -0.2f},
                               {0.0f, 0.0f, -1.0f, 0.0f}}};
  float x = 0.0f;
  float y = 0.0f;
  cArith::calcScreenCoordinate(v(0.0f, 0.0f, -5.0f), view, projection, 640.0f, 480.0f, x, y);
  EXPECT_FLOAT_EQ(x, 320.0f);
  EXPECT_FLOAT_EQ(y, 240.0f);
  // Up and right of the axis: right on screen, and up (y grows downwards).
  cArith::calcScreenCoordinate(v(2.5f, 2.5f, -5.0f), view, projection, 640.0f, 480.0f, x, y);
  EXPECT_FLOAT_EQ(x, 480.0f);
  EXPECT_FLOAT_EQ(y, 120.0f);
  // Behind the eye: no test of w, the values are mirrored.
  cArith::calcScreenCoordinate(v(2.5f, 2.5f, 5.0f), view, projection, 640.0f, 480.0f, x, y);
  EXPECT_FLOAT_EQ(x, 160.0f);
  EXPECT_FLOAT_EQ(y, 360.0f);
}

TEST(GameUtilArith, PoseInterpolation) {
  const _sMatrix34 a = yaw(0.3f, v(1.0f, 2.0f, 3.0f));
  _sMatrix34 out{};
  for (float t : {-1.0f, 0.0f, 0.25f, 1.0f, 2.0f}) {
    cArith::lerp(a, a, t, out);
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(out.m[r][c], a.m[r][c], 1e-5f) << t << " " << r << c;
    }
  }
  // -100 and 170 degrees: the first matrix has a positive trace and the second a negative one,
  // and their quaternions have a negative dot product. The ends are still the two rotations,
  // and the middle goes the short way round (-145 degrees).
  const float deg = 3.14159265f / 180.0f;
  const _sMatrix34 b = yaw(-100.0f * deg, v(0.0f, 0.0f, 0.0f));
  const _sMatrix34 c = yaw(170.0f * deg, v(10.0f, 0.0f, 0.0f));
  cArith::lerp(b, c, 0.0f, out);
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out.m[r][k], b.m[r][k], 1e-5f);
  }
  cArith::lerp(b, c, 1.0f, out);
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out.m[r][k], c.m[r][k], 1e-5f);
  }
  EXPECT_NEAR(out.m[0][3], 10.0f, 1e-6f);
  cArith::lerp(b, c, 0.5f, out);
  EXPECT_NEAR(out.m[0][0], std::cos(-145.0f * deg), 1e-4f);
  EXPECT_NEAR(out.m[0][2], std::sin(-145.0f * deg), 1e-4f);
  EXPECT_NEAR(out.m[1][1], 1.0f, 1e-4f);
  EXPECT_NEAR(out.m[0][3], 5.0f, 1e-6f);
  // A rotation with a negative trace takes the largest-diagonal branch.
  const _sMatrix34 flip{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f, 0.0f}}};
  cArith::lerp(flip, flip, 0.5f, out);
  EXPECT_NEAR(out.m[1][1], -1.0f, 1e-5f);
  EXPECT_NEAR(out.m[2][2], -1.0f, 1e-5f);
}

TEST(GameUtilArith, LineAndSegmentDistances) {
  const cArith::cLine line(v(0.0f, 0.0f, 0.0f), v(1.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(line.calcDistance(v(-5.0f, 3.0f, 4.0f)), 5.0f);

  cArith::cLineSegment segment;
  segment.set(v(0.0f, 0.0f, 0.0f), v(10.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(segment.fLength, 10.0f);
  EXPECT_FLOAT_EQ(segment.calcDistance(v(-3.0f, 4.0f, 0.0f)), 5.0f);   // before the start
  EXPECT_FLOAT_EQ(segment.calcDistance(v(13.0f, 4.0f, 0.0f)), 5.0f);   // after the end
  EXPECT_FLOAT_EQ(segment.calcDistance(v(5.0f, 4.0f, 0.0f)), 4.0f);    // beside it

  // Degenerate: two equal points.
  cArith::cLineSegment point;
  point.set(v(1.0f, 2.0f, 3.0f), v(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(point.fLength, 0.0f);
  expectNear(point.vDirection, v(0.0f, 1.0f, 0.0f));
  expectNear(point.vEnd, v(1.0f, 2.0f, 3.0f));
  EXPECT_FLOAT_EQ(point.calcDistance(v(1.0f, 5.0f, 7.0f)), 5.0f);
  EXPECT_FLOAT_EQ(point.calcDistance(v(1.0f, -1.0f, 3.0f)), 3.0f);

  // Two skew lines 2 apart; the parameter is along this line.
  const cArith::cLine other(v(3.0f, 2.0f, -7.0f), v(0.0f, 0.0f, 1.0f));
  float t = 0.0f;
  EXPECT_NEAR(line.calcDistance(other, &t), 2.0f, 1e-6f);
  EXPECT_NEAR(t, 3.0f, 1e-6f);
  EXPECT_NEAR(line.calcDistance(other, nullptr), 2.0f, 1e-6f);
  // The segment limits it: an other line crossing beyond the end measures to the end point.
  const cArith::cLine beyond(v(14.0f, 3.0f, -7.0f), v(0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(segment.calcDistance(beyond, &t), 5.0f, 1e-5f);
  EXPECT_FLOAT_EQ(t, 10.0f);
  const cArith::cLine before(v(-4.0f, 3.0f, 0.0f), v(0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(segment.calcDistance(before, &t), 5.0f, 1e-5f);
  EXPECT_FLOAT_EQ(t, 0.0f);
  // Parallel lines: the distance of the other origin, parameter 0.
  const cArith::cLine parallel(v(7.0f, 0.0f, 2.0f), v(1.0f, 0.0f, 0.0f));
  EXPECT_NEAR(line.calcDistance(parallel, &t), 2.0f, 1e-6f);
  EXPECT_EQ(t, 0.0f);
  // Between two segments the other one measures as a segment too.
  cArith::cLineSegment far;
  far.set(v(20.0f, 3.0f, -1.0f), v(20.0f, 3.0f, 1.0f));
  EXPECT_NEAR(segment.calcDistance(far, &t), std::sqrt(100.0f + 9.0f), 1e-4f);
}

TEST(GameUtilArith, PlaneIntersections) {
  const cArith::cPlane ground(v(0.0f, 0.0f, 0.0f), v(0.0f, 1.0f, 0.0f));
  _sVector3d out = v(9.0f, 9.0f, 9.0f);
  // The whole line counts, behind its origin too.
  EXPECT_TRUE(ground.calcIntersection(cArith::cLine(v(1.0f, 5.0f, 2.0f), v(0.0f, 1.0f, 0.0f)), out));
  expectNear(out, v(1.0f, 0.0f, 2.0f));
  // Parallel within 1e-6: false and the zero vector.
  const float tilt = 5e-7f;
  out = v(9.0f, 9.0f, 9.0f);
  EXPECT_FALSE(ground.calcIntersection(cArith::cLine(v(0.0f, 1.0f, 0.0f), v(1.0f, tilt, 0.0f)), out));
  expectNear(out, v(0.0f, 0.0f, 0.0f));
  // A segment is parallel while the dot product's square is below 1e-6: 1e-3 in size.
  cArith::cLineSegment segment;
  segment.set(v(-1000.0f, 0.5f, 0.0f), v(1000.0f, -0.5f, 0.0f));  // dot product 5e-4
  out = v(9.0f, 9.0f, 9.0f);
  EXPECT_FALSE(ground.calcIntersection(segment, out));
  expectNear(out, v(9.0f, 9.0f, 9.0f));  // untouched
  segment.set(v(-100.0f, 0.5f, 0.0f), v(100.0f, -0.5f, 0.0f));  // 5e-3
  EXPECT_TRUE(ground.calcIntersection(segment, out));
  expectNear(out, v(0.0f, 0.0f, 0.0f), 1e-3f);
  // A segment that ends before the plane.
  segment.set(v(0.0f, 5.0f, 0.0f), v(0.0f, 1.0f, 0.0f));
  out = v(9.0f, 9.0f, 9.0f);
  EXPECT_FALSE(ground.calcIntersection(segment, out));
  expectNear(out, v(9.0f, 9.0f, 9.0f));
}

TEST(GameUtilArith, QuadrangleContainsWhatLiesWithinItsEdges) {
  cArith::cQuadrangle quad;
  expectNear(quad.plane.vNormal, v(0.0f, 1.0f, 0.0f));
  quad.set(v(0.0f, 0.0f, 0.0f), v(0.0f, 0.0f, 2.0f), v(2.0f, 0.0f, 2.0f), v(2.0f, 0.0f, 0.0f));
  expectNear(quad.plane.vNormal, v(0.0f, 1.0f, 0.0f));
  EXPECT_TRUE(quad.isInside(v(1.0f, 0.0f, 1.0f)));
  EXPECT_TRUE(quad.isInside(v(1.0f, 7.0f, 1.0f)));  // off the plane still counts
  EXPECT_FALSE(quad.isInside(v(3.0f, 0.0f, 1.0f)));
  EXPECT_FALSE(quad.isInside(v(1.0f, 0.0f, -0.5f)));
  _sVector3d out{};
  EXPECT_TRUE(quad.calcIntersection(cArith::cLine(v(1.5f, 3.0f, 0.5f), v(0.0f, -1.0f, 0.0f)), out));
  expectNear(out, v(1.5f, 0.0f, 0.5f));
  EXPECT_FALSE(quad.calcIntersection(cArith::cLine(v(5.0f, 3.0f, 0.5f), v(0.0f, -1.0f, 0.0f)), out));
  cArith::cLineSegment shortDrop;
  shortDrop.set(v(1.0f, 3.0f, 1.0f), v(1.0f, 1.0f, 1.0f));
  out = v(9.0f, 9.0f, 9.0f);
  EXPECT_FALSE(quad.calcIntersection(shortDrop, out));
  expectNear(out, v(9.0f, 9.0f, 9.0f));
}

TEST(GameUtilArith, SphereIntersectionAndGrowth) {
  const cArith::cSphere sphere(v(0.0f, 0.0f, 10.0f), 2.0f);
  _sVector3d out = v(9.0f, 9.0f, 9.0f);
  EXPECT_FLOAT_EQ(sphere.calcIntersection(cArith::cLine(v(0.0f, 0.0f, 0.0f), v(0.0f, 0.0f, 1.0f)), out), 8.0f);
  expectNear(out, v(0.0f, 0.0f, 8.0f));
  // From inside: the hit ahead.
  EXPECT_FLOAT_EQ(sphere.calcIntersection(cArith::cLine(v(0.0f, 0.0f, 10.0f), v(0.0f, 0.0f, 1.0f)), out), 2.0f);
  // Touching at one point is a miss; so is a sphere wholly behind.
  out = v(9.0f, 9.0f, 9.0f);
  EXPECT_EQ(sphere.calcIntersection(cArith::cLine(v(2.0f, 0.0f, 0.0f), v(0.0f, 0.0f, 1.0f)), out), -1.0f);
  EXPECT_EQ(sphere.calcIntersection(cArith::cLine(v(0.0f, 0.0f, 20.0f), v(0.0f, 0.0f, 1.0f)), out), -1.0f);
  expectNear(out, v(9.0f, 9.0f, 9.0f));

  struct Case {
    const char* name;
    _sVector3d centre;
    float radius;
    _sVector3d wantCentre;
    float wantRadius;
  };
  const Case cases[] = {
      {"encloses the current one: replaces it", v(1.0f, 0.0f, 0.0f), 10.0f, v(1.0f, 0.0f, 0.0f), 10.0f},
      {"already inside: nothing changes", v(1.0f, 0.0f, 0.0f), 1.0f, v(0.0f, 0.0f, 0.0f), 3.0f},
      {"same centre: the larger radius", v(0.0f, 0.0f, 0.0f), 3.0f, v(0.0f, 0.0f, 0.0f), 3.0f},
      {"beside it: both enclosed", v(6.0f, 0.0f, 0.0f), 1.0f, v(2.0f, 0.0f, 0.0f), 5.0f},
  };
  for (const Case& c : cases) {
    cArith::cSphere s(v(0.0f, 0.0f, 0.0f), 3.0f);
    s.add(c.centre, c.radius);
    expectNear(s.vCentre, c.wantCentre);
    EXPECT_FLOAT_EQ(s.fRadius, c.wantRadius) << c.name;
  }
  cArith::cSphere small(v(0.0f, 0.0f, 0.0f), 1.0f);
  small.add(v(0.0f, 0.0f, 0.0f), 4.0f);
  EXPECT_FLOAT_EQ(small.fRadius, 4.0f);
}

class GameUtilArithFrustum : public ::testing::Test {
protected:
  // An eye at (1, 2, 3) looking down -z (the back axis is +z), 90 degrees vertically, aspect
  // 2, near 1, far 100.
  void SetUp() override {
    frustum.set(_sMatrix34::unit, eye, 1.0f, 100.0f, 3.14159265f / 2.0f, 2.0f);
  }
  _sVector3d at(float x, float y, float depth) const { return v(eye.x + x, eye.y + y, eye.z - depth); }

  const _sVector3d eye = v(1.0f, 2.0f, 3.0f);
  cArith::cFrustum frustum;
};

TEST_F(GameUtilArithFrustum, PointsJustInsideAndOutsideEachPlane) {
  const float e = 1e-3f;
  // At depth 10 the half height is 10, the half width 20.
  struct Case {
    const char* plane;
    _sVector3d inside;
    _sVector3d outside;
  };
  const Case cases[] = {
      {"near", at(0.0f, 0.0f, 1.0f + e), at(0.0f, 0.0f, 1.0f - e)},
      {"right", at(20.0f - 0.01f, 0.0f, 10.0f), at(20.0f + 0.01f, 0.0f, 10.0f)},
      {"far", at(0.0f, 0.0f, 100.0f - e * 10), at(0.0f, 0.0f, 100.0f + e * 10)},
      {"left", at(-20.0f + 0.01f, 0.0f, 10.0f), at(-20.0f - 0.01f, 0.0f, 10.0f)},
      {"top", at(0.0f, 10.0f - 0.01f, 10.0f), at(0.0f, 10.0f + 0.01f, 10.0f)},
      {"bottom", at(0.0f, -10.0f + 0.01f, 10.0f), at(0.0f, -10.0f - 0.01f, 10.0f)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(frustum.isInside(c.inside)) << c.plane;
    EXPECT_FALSE(frustum.isInside(c.outside)) << c.plane;
  }
  // Every normal points in: the centre of the volume is in front of all six.
  const _sVector3d centre = at(0.0f, 0.0f, 50.0f);
  for (const cArith::cPlane& p : frustum.planes) {
    const _sVector3d d = v(centre.x - p.vPoint.x, centre.y - p.vPoint.y, centre.z - p.vPoint.z);
    EXPECT_GT(d.x * p.vNormal.x + d.y * p.vNormal.y + d.z * p.vNormal.z, 0.0f);
  }
}

TEST_F(GameUtilArithFrustum, SphereAtExactlyMinusItsRadiusOverlaps) {
  // The near plane is at depth 1 with its normal along -z: a sphere centred at depth 0.5 with
  // radius 0.5 touches it from outside.
  EXPECT_TRUE(frustum.isOverlapped(cArith::cSphere(at(0.0f, 0.0f, 0.5f), 0.5f)));
  EXPECT_FALSE(frustum.isOverlapped(cArith::cSphere(at(0.0f, 0.0f, 0.5f), 0.49f)));
  EXPECT_TRUE(frustum.isOverlapped(cArith::cSphere(at(0.0f, 0.0f, 50.0f), 1.0f)));
  EXPECT_FALSE(frustum.isOverlapped(cArith::cSphere(at(0.0f, 0.0f, 200.0f), 50.0f)));
}

// The frustum taken from a camera: the camera stands at (10, 5, -3) and looks along +x with +y
// up, so its right axis is +z; 90 degrees vertically, aspect 2, near 1, far 100. A point is
// written as depth along the view, then right and up offsets.
class GameUtilArithCameraFrustum : public ::testing::Test {
protected:
  void SetUp() override {
    camera.vPosition = eye;
    camera.vInterest = v(20.0f, 5.0f, -3.0f);
    camera.vUp = v(0.0f, 1.0f, 0.0f);
    camera.setLookAt();
    camera.setPerspective(3.14159265f / 2.0f, 2.0f, 1.0f, 100.0f);
    frustum.set(&camera);
  }
  _sVector3d at(float depth, float right, float up) const {
    return v(eye.x + depth, eye.y + up, eye.z + right);
  }

  const _sVector3d eye = v(10.0f, 5.0f, -3.0f);
  _sCamera camera;
  cArith::cFrustum frustum;
};

TEST_F(GameUtilArithCameraFrustum, PointsJustInsideAndOutsideEachPlane) {
  // At depth 10 the half height is 10 and the half width 20.
  struct Case {
    const char* plane;
    _sVector3d inside;
    _sVector3d outside;
  };
  const Case cases[] = {
      {"near", at(1.001f, 0.0f, 0.0f), at(0.999f, 0.0f, 0.0f)},
      {"right", at(10.0f, 19.99f, 0.0f), at(10.0f, 20.01f, 0.0f)},
      {"far", at(99.99f, 0.0f, 0.0f), at(100.01f, 0.0f, 0.0f)},
      {"left", at(10.0f, -19.99f, 0.0f), at(10.0f, -20.01f, 0.0f)},
      {"top", at(10.0f, 0.0f, 9.99f), at(10.0f, 0.0f, 10.01f)},
      {"bottom", at(10.0f, 0.0f, -9.99f), at(10.0f, 0.0f, -10.01f)},
      // Behind the eye, where a frustum built facing the wrong way would hold it.
      {"behind", at(50.0f, 0.0f, 0.0f), at(-50.0f, 0.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(frustum.isInside(c.inside)) << c.plane;
    EXPECT_FALSE(frustum.isInside(c.outside)) << c.plane;
  }
  // The stored order: near, right, far, left, top, bottom, each normal pointing in.
  expectNear(frustum.planes[cArith::cFrustum::kPLANE_NEAR].vNormal, v(1.0f, 0.0f, 0.0f));
  expectNear(frustum.planes[cArith::cFrustum::kPLANE_FAR].vNormal, v(-1.0f, 0.0f, 0.0f));
  EXPECT_LT(frustum.planes[cArith::cFrustum::kPLANE_RIGHT].vNormal.z, 0.0f);
  EXPECT_GT(frustum.planes[cArith::cFrustum::kPLANE_LEFT].vNormal.z, 0.0f);
  EXPECT_LT(frustum.planes[cArith::cFrustum::kPLANE_TOP].vNormal.y, 0.0f);
  EXPECT_GT(frustum.planes[cArith::cFrustum::kPLANE_BOTTOM].vNormal.y, 0.0f);
}

TEST_F(GameUtilArithCameraFrustum, SphereAtExactlyMinusItsRadiusOverlaps) {
  // Centres half a unit outside the near and the far plane.
  EXPECT_TRUE(frustum.isOverlapped(cArith::cSphere(at(0.5f, 0.0f, 0.0f), 0.5f)));
  EXPECT_FALSE(frustum.isOverlapped(cArith::cSphere(at(0.5f, 0.0f, 0.0f), 0.49f)));
  EXPECT_TRUE(frustum.isOverlapped(cArith::cSphere(at(100.5f, 0.0f, 0.0f), 0.5f)));
  EXPECT_FALSE(frustum.isOverlapped(cArith::cSphere(at(100.5f, 0.0f, 0.0f), 0.49f)));
  // Beside the right plane at depth 10.
  EXPECT_TRUE(frustum.isOverlapped(cArith::cSphere(at(10.0f, 21.0f, 0.0f), 1.0f)));
  EXPECT_FALSE(frustum.isOverlapped(cArith::cSphere(at(10.0f, 25.0f, 0.0f), 1.0f)));
}

TEST_F(GameUtilArithCameraFrustum, AgreesWithTheCamerasOwnCulling) {
  // The camera keeps its own six planes: away from the boundaries both must give the same
  // answer for every sphere, whichever way the camera is turned.
  camera.vPosition = v(-7.0f, 12.0f, 4.0f);
  camera.vInterest = v(30.0f, -2.0f, 25.0f);
  camera.vUp = v(0.1f, 1.0f, -0.2f);
  camera.setLookAt();
  camera.setPerspective(0.9f, 1.6f, 2.0f, 150.0f);
  camera.updateViewFrustum();
  frustum.set(&camera);
  uint32_t seed = 7;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  int inside = 0;
  int compared = 0;
  for (int i = 0; i < 4000; ++i) {
    const _sVector3d c = v(-150.0f + 300.0f * next(), -150.0f + 300.0f * next(), -150.0f + 300.0f * next());
    const float r = 5.0f * next();
    // Skip spheres within a small band of either set's decision.
    const bool oursNear = frustum.isOverlapped(cArith::cSphere(c, r + 0.05f)) !=
                          frustum.isOverlapped(cArith::cSphere(c, r > 0.05f ? r - 0.05f : 0.0f));
    if (oursNear) continue;
    const _sSerial::_sVector4d sphere{c.x, c.y, c.z, r};
    const bool ours = frustum.isOverlapped(cArith::cSphere(c, r));
    EXPECT_EQ(ours, camera.isVisible(&sphere)) << c.x << " " << c.y << " " << c.z << " r " << r;
    inside += ours ? 1 : 0;
    ++compared;
  }
  EXPECT_GT(inside, 50);
  EXPECT_GT(compared, 3500);
}

TEST(GameUtilArithCameraFrustumNull, ANullCameraLeavesThePlanes) {
  cArith::cFrustum frustum;
  frustum.set(_sMatrix34::unit, v(0.0f, 0.0f, 0.0f), 1.0f, 10.0f, 1.0f, 1.0f);
  frustum.set(static_cast<const _sCamera*>(nullptr));
  EXPECT_TRUE(frustum.isInside(v(0.0f, 0.0f, -5.0f)));
  EXPECT_FALSE(frustum.isInside(v(0.0f, 0.0f, 5.0f)));
}

}  // namespace
