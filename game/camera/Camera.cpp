/*
 * Turns an eye position, a point of interest and an up vector into a view matrix, and offers plane
 * tests based on that view. The constructor and update() both go through buildLookAt, so changes
 * to the pose reach mtxView only at the next update. calcNearClip reads its axes from mtxView but
 * the eye from v3Position, so the two must be in step when it is called.
 */
#include "game/camera/Camera.h"

#include <cmath>

#include "engine/system/System.h"
#include "game/camera/CameraMath.h"

using namespace camera_math;

cCamera::cCamera()
    : slKind(kKIND_PLAIN),
      mtxView{},
      bEnable(true),
      bUpdateProjection(true),
      fNear(kDefaultNear),
      fFar(kDefaultFar),
      fFovY(kDefaultFovY),
      v3Position{1.0f, 1.0f, 1.0f},
      v3Interest{0.0f, 0.0f, 0.0f},
      v3Up{0.0f, 1.0f, 0.0f} {
  // The view matches the default pose before the first update.
  buildLookAt(mtxView, v3Position, v3Interest, v3Up);
}

cCamera::~cCamera() = default;

void cCamera::update(bool bPause) {
  (void)bPause;
  buildLookAt(mtxView, v3Position, v3Interest, v3Up);
}

void cCamera::setDefaultCameraSetting() {
  fNear = kDefaultNear;
  fFar = kDefaultFar;
  fFovY = kDefaultFovY;
  bUpdateProjection = true;
}

void cCamera::debugPrint(int32_t a, int32_t b) {
  (void)a;
  (void)b;
}

void cCamera::buildLookAt(_sSerial::_sMatrix34& view, const Vec& position, const Vec& interest, const Vec& up) {
  const Vec u = (up.x == 0.0f && up.y == 0.0f && up.z == 0.0f) ? kUnitY : up;
  const Vec z = normalize(sub(position, interest));
  // The axes degenerate if up is parallel to the viewing direction, since the cross product is
  // then zero.
  const Vec x = normalize(cross(u, z));
  const Vec y = cross(z, x);
  const Vec axes[3] = {x, y, z};
  for (int r = 0; r < 3; ++r) {
    view.m[r][0] = axes[r].x;
    view.m[r][1] = axes[r].y;
    view.m[r][2] = axes[r].z;
    // For the default pose, eye (1, 1, 1) looking at the origin, the third row ends in about
    // -1.732, the negated distance.
    view.m[r][3] = -dot(axes[r], position);
  }
}

bool cCamera::calcLength(const sPlane& plane, const sRay& ray, float& t) {
  const float d = dot(plane.v3Normal, ray.v3Direction);
  if (std::fabs(d) <= _sMath::EPSILON) return false;
  t = dot(plane.v3Normal, sub(plane.v3Point, ray.v3Origin)) / d;
  return true;
}

float cCamera::calcNearClip(const sPlane& plane) const {
  const float aspect = static_cast<float>(_sSystem::ulWindowSizeX) / static_cast<float>(_sSystem::ulWindowSizeY);
  const float s = std::sin(fFovY * 0.5f);
  const Vec f = scale(row(mtxView, 2), -1.0f);
  const Vec r = row(mtxView, 0);
  const Vec u = row(mtxView, 1);
  const Vec below = madd(f, u, -s);
  const Vec c1 = normalize(madd(below, r, s * aspect));
  const Vec c2 = normalize(madd(below, r, -s * aspect));
  const float toPlane = dot(plane.v3Normal, sub(plane.v3Point, v3Position));
  const float d1 = dot(c1, plane.v3Normal);
  const float t1 = std::fabs(d1) <= _sMath::EPSILON ? 0.0f : toPlane / d1;
  // The corner rays differ only in the sign of their sideways part, so their forward share k is
  // the same and serves both. It turns length along a ray into depth along the view.
  const float k = dot(f, c1);
  const float r1 = t1 * k;
  const float d2 = dot(c2, plane.v3Normal);
  if (std::fabs(d2) <= _sMath::EPSILON) return r1;
  const float r2 = (toPlane / d2) * k;
  return r2 < r1 ? r2 : r1;
}
