// The camera's matrices and culling planes.
#include "engine/scene/zirn_camera.h"

#include <cmath>

using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;
using _sSerial::_sVector3d;
using _sSerial::_sVector4d;

namespace {

_sVector3d sub(const _sVector3d& a, const _sVector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

_sVector3d cross(const _sVector3d& a, const _sVector3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const _sVector3d& a, const _sVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Unguarded: a zero vector gives non-finite components, which callers avoid.
_sVector3d normalise(const _sVector3d& v) {
  const float len = std::sqrt(dot(v, v));
  return {v.x / len, v.y / len, v.z / len};
}

// Normalised only when its squared length is above the engine's epsilon.
_sVector3d normaliseGuarded(const _sVector3d& v) {
  const float sq = dot(v, v);
  // A vector this short is returned unscaled, so a zero vector stays zero instead of turning
  // non-finite.
  if (sq <= _sMath::EPSILON) return v;
  const float len = std::sqrt(sq);
  return {v.x / len, v.y / len, v.z / len};
}

// The array is written row by row: element 7 lands in m[1][3]. The matrices below rely on this
// layout, with translation in the last column.
void setRows(_sMatrix44& m, const float (&r)[16]) {
  for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = r[i];
}

// The window of an off-centre perspective: left, right, bottom, top on the near plane.
struct Window {
  float left, right, bottom, top;
};

// The half height is near * tan(fovY / 2) and the half width is that times the aspect. The offsets
// slide the window without resizing it: with a 90 degree angle, aspect 2, near 1 and offsetX 0.5,
// the half width is 2, so left is -1 and right is 3, still 4 wide.
Window offsetWindow(float fovY, float aspect, float near, float offsetX, float offsetY) {
  const float c = 1.0f / std::tan(0.5f * fovY);
  const float h = near / c;
  const float w = near / (c / aspect);
  return {-w * (1.0f - offsetX), w * (1.0f + offsetX), -h * (1.0f - offsetY), h * (1.0f + offsetY)};
}

// The camera looks down -z: the -1 in the last row makes w equal to -z, so after the divide z =
// -near maps to -1 and z = -far to +1. Opposite bounds must differ, or a division by zero follows.
void frustumMatrix(_sMatrix44& m, float bottom, float top, float left, float right, float near, float far) {
  const float r[16] = {2.0f * near / (right - left), 0.0f, (right + left) / (right - left), 0.0f,
                       0.0f, 2.0f * near / (top - bottom), (top + bottom) / (top - bottom), 0.0f,
                       0.0f, 0.0f, -(far + near) / (far - near), -2.0f * far * near / (far - near),
                       0.0f, 0.0f, -1.0f, 0.0f};
  setRows(m, r);
}

}  // namespace

_sCamera::_sCamera()
    : mtxView(_sMatrix34::unit),
      mtxProjection(_sMatrix44::unit),
      projKind(kPERSPECTIVE),
      vPosition(_sVector3d::zero),
      vInterest(_sVector3d::zero),
      vUp(_sVector3d::zero),
      vDirection(_sVector3d::unitNZ),
      fNear(0.0f),
      fFar(0.0f),
      fOffsetX(0.0f),
      fOffsetY(0.0f),
      fFovY(-1.0f),
      fAspect(-1.0f) {
  // All-zero planes give every sphere a distance of 0, so until updateViewFrustum() runs,
  // isVisible() accepts any sphere with a positive radius.
  for (auto& plane : vFrustumPlane) plane = _sVector4d::zero;
}

_sCamera::~_sCamera() = default;

void _sCamera::setLookAt() {
  _sVector3d u = vUp;
  if (u.x == 0.0f && u.y == 0.0f && u.z == 0.0f) u = _sVector3d{0.0f, 1.0f, 0.0f};
  // The z axis points from the interest back to the eye, since the view looks down -z. The two
  // points must differ and the up hint must not be parallel to this axis, or a zero vector is
  // normalised.
  const _sVector3d z = normalise(sub(vPosition, vInterest));
  const _sVector3d x = normalise(cross(u, z));
  // Needs no normalising: z and x are already unit length and perpendicular.
  const _sVector3d y = cross(z, x);
  const _sVector3d* axes[3] = {&x, &y, &z};
  for (int r = 0; r < 3; ++r) {
    const _sVector3d& a = *axes[r];
    mtxView.m[r][0] = a.x;
    mtxView.m[r][1] = a.y;
    mtxView.m[r][2] = a.z;
    // Makes the eye the origin of view space. For an eye at (0, 0, 5) looking at the origin, the z
    // row is (0, 0, 1, -5), so the origin lands at view z = -5, in front of the camera.
    mtxView.m[r][3] = -dot(a, vPosition);
  }
}

void _sCamera::setPerspective(float fovY, float aspect, float near, float far) {
  // fovY is the full vertical angle in radians; c is the cotangent of its half, so 90 degrees
  // gives 1. Dividing by the aspect narrows x for a wide window.
  const float c = 1.0f / std::tan(0.5f * fovY);
  const float r[16] = {c / aspect, 0.0f, 0.0f, 0.0f,
                       0.0f, c, 0.0f, 0.0f,
                       0.0f, 0.0f, (near + far) / (near - far), 2.0f * near * far / (near - far),
                       0.0f, 0.0f, -1.0f, 0.0f};
  setRows(mtxProjection, r);
  fNear = near;
  fFar = far;
  fFovY = fovY;
  fAspect = aspect;
  projKind = kPERSPECTIVE;
  // The offsets must be cleared: updateViewFrustum() takes a non-zero one as an off-centre view
  // and would replace the side planes using the old shift.
  fOffsetX = 0.0f;
  fOffsetY = 0.0f;
}

void _sCamera::setPerspectiveOffsetCenter(float fovY, float aspect, float near, float far, float offsetX,
                                          float offsetY) {
  // updateViewFrustum() calls the same helper with the stored values, so the culling planes follow
  // the window used for this matrix. An offsetX of 1 puts the left edge on the view axis and the
  // right edge at twice the half width.
  const Window w = offsetWindow(fovY, aspect, near, offsetX, offsetY);
  frustumMatrix(mtxProjection, w.bottom, w.top, w.left, w.right, near, far);
  fNear = near;
  fFar = far;
  fOffsetX = offsetX;
  fOffsetY = offsetY;
  fFovY = fovY;
  fAspect = aspect;
  projKind = kPERSPECTIVE;
}

void _sCamera::setFrustum(float bottom, float top, float left, float right, float near, float far) {
  frustumMatrix(mtxProjection, bottom, top, left, right, near, far);
  fNear = near;
  fFar = far;
  projKind = kPERSPECTIVE;
  fOffsetX = 0.0f;
  fOffsetY = 0.0f;
}

void _sCamera::setOrtho(float bottom, float top, float left, float right, float near, float far) {
  // The last row is (0, 0, 0, 1), so w stays 1 and size does not change with distance.
  const float r[16] = {2.0f / (right - left), 0.0f, 0.0f, -(right + left) / (right - left),
                       0.0f, 2.0f / (top - bottom), 0.0f, -(top + bottom) / (top - bottom),
                       0.0f, 0.0f, -2.0f / (far - near), -(far + near) / (far - near),
                       0.0f, 0.0f, 0.0f, 1.0f};
  setRows(mtxProjection, r);
  fNear = near;
  fFar = far;
  projKind = kORTHO;
  fOffsetX = 0.0f;
  fOffsetY = 0.0f;
}

// The planes are a snapshot: call this again after changing the view, the projection or vPosition,
// because isVisible() reads nothing else. They are first built in view space, then turned and
// moved into world space.
void _sCamera::updateViewFrustum() {
  _sVector4d view[6];
  // A point is inside when its dot product with the normal plus w is positive. With near at 1, a
  // point at view z = -5 gives 5 - 1 = 4, so it is inside.
  view[0] = {0.0f, 0.0f, -1.0f, -fNear};
  view[1] = {0.0f, 0.0f, 1.0f, fFar};
  if (projKind == kORTHO) {
    // The scale is 2 / width, so its reciprocal is the half width: bounds of -4 and 4 give 0.25
    // and back to 4.
    const float X = 1.0f / mtxProjection.m[0][0];
    const float Y = 1.0f / mtxProjection.m[1][1];
    view[2] = {1.0f, 0.0f, 0.0f, X};
    view[3] = {-1.0f, 0.0f, 0.0f, X};
    view[4] = {0.0f, 1.0f, 0.0f, Y};
    view[5] = {0.0f, -1.0f, 0.0f, Y};
  } else {
    const float c = 1.0f / std::tan(0.5f * fFovY);
    const float a = fAspect;
    // The side planes pass through the eye, hence their w of 0, and s and t make the normals unit
    // length so that isVisible() can compare distances with a radius. At 90 degrees and aspect 1
    // the left normal is about (0.707, 0, -0.707).
    const float s = std::sqrt(c * c + a * a);
    const float t = std::sqrt(c * c + 1.0f);
    view[2] = {c / s, 0.0f, -a / s, 0.0f};
    view[3] = {-c / s, 0.0f, -a / s, 0.0f};
    view[4] = {0.0f, c / t, -1.0f / t, 0.0f};
    view[5] = {0.0f, -c / t, -1.0f / t, 0.0f};
  }
  // An off-centre window is not symmetric about the view axis, so the four side planes are rebuilt
  // from rays through its corners; near and far stay as set above.
  if (std::fabs(fOffsetX) > _sMath::EPSILON || std::fabs(fOffsetY) > _sMath::EPSILON) {
    const Window w = offsetWindow(fFovY, fAspect, fNear, fOffsetX, fOffsetY);
    const _sVector3d bl = normaliseGuarded({w.left, w.bottom, -fNear});
    const _sVector3d tl = normaliseGuarded({w.left, w.top, -fNear});
    const _sVector3d tr = normaliseGuarded({w.right, w.top, -fNear});
    const _sVector3d br = normaliseGuarded({w.right, w.bottom, -fNear});
    // The operand order makes each normal point inwards; swapping a pair would cull what is in
    // view. The order left, right, bottom, top matches slots 2 to 5.
    const _sVector3d n[4] = {normaliseGuarded(cross(bl, tl)), normaliseGuarded(cross(tr, br)),
                             normaliseGuarded(cross(br, bl)), normaliseGuarded(cross(tl, tr))};
    for (int i = 0; i < 4; ++i) view[2 + i] = {n[i].x, n[i].y, n[i].z, 0.0f};
  }

  // R' = inverse of the view's rotation by the adjugate, or the identity when singular.
  const float(&m)[3][4] = mtxView.m;
  // The axes written by setLookAt() are orthonormal, so there the determinant is 1 and the inverse
  // equals the transpose.
  const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                    m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                    m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  float inv[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  if (std::fabs(det) > _sMath::EPSILON) {
    const float d = 1.0f / det;
    inv[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * d;
    inv[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * d;
    inv[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * d;
    inv[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * d;
    inv[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * d;
    inv[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * d;
    inv[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * d;
    inv[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * d;
    inv[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * d;
  }
  for (int i = 0; i < 6; ++i) {
    const _sVector4d& p = view[i];
    const _sVector3d n{inv[0][0] * p.x + inv[0][1] * p.y + inv[0][2] * p.z,
                       inv[1][0] * p.x + inv[1][1] * p.y + inv[1][2] * p.z,
                       inv[2][0] * p.x + inv[2][1] * p.y + inv[2][2] * p.z};
    // Moves the plane from an eye at the origin to vPosition. With the eye at (0, 0, 5) looking
    // down -z and near at 1, the near plane has normal (0, 0, -1) and w = -1 + 5 = 4, so it passes
    // through z = 4.
    vFrustumPlane[i] = {n.x, n.y, n.z, p.w - dot(n, vPosition)};
  }
}

bool _sCamera::isVisible(const _sVector4d* sphere) const {
  for (const _sVector4d& p : vFrustumPlane) {
    const float e = p.x * sphere->x + p.y * sphere->y + p.z * sphere->z + p.w;
    // At a distance of -3 a sphere of radius 2 is rejected and one of radius 4 is kept; one that
    // just touches the plane from outside is rejected. Planes are tested one by one, so a sphere
    // outside near a corner may still pass.
    if (e <= -sphere->w) return false;
  }
  return true;
}
