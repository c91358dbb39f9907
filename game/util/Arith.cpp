// cArith: angles, the screen projection and the interpolation of poses. The shapes are in
// Arith_shapes.cpp.
#include "game/util/Arith.h"

#include <cmath>

#include "engine/math/zirn_quaternion.h"

namespace {

// Beyond this many turns the wrapping loops would take long (and forever for values whose
// float spacing exceeds 2pi): such values are brought near with fmod first.
constexpr float kNearTurns = 16.0f * cArith::k2PI;

// fmod keeps the sign of x, so a far negative angle still takes the callers' negative branch,
// unless it comes out as exactly zero; two of the callers handle that case themselves.
float bringNear(float x) {
  if (x > kNearTurns || x < -kNearTurns) return std::fmod(x, cArith::k2PI);
  return x;
}

}  // namespace

// 7.0 becomes about 0.717 and -1.0 about 5.283. Zero stays 0, but a negative whole turn ends at
// 2pi, because the lower loop runs on while x is 0.
float cArith::clampAngle2Pi(float x) {
  if (!std::isfinite(x)) return x;
  const bool negative = x < 0.0f;
  x = bringNear(x);
  if (negative && x == 0.0f) return k2PI;  // an exact number of turns below 0
  if (x >= 0.0f) {
    while (x > k2PI) x -= k2PI;
  } else {
    while (x <= 0.0f) x += k2PI;
  }
  return x;
}

// Both ends stay as they are, so pi and -pi remain two different results for the same direction.
// 4.0 becomes about -2.283.
float cArith::clampAnglePi(float x) {
  if (!std::isfinite(x)) return x;
  x = bringNear(x);
  if (x >= 0.0f) {
    while (x > kPI) x -= k2PI;
  } else {
    while (x < -kPI) x += k2PI;
  }
  return x;
}

// Brings the difference into 0 to 2pi, then moves the upper half below zero: 6.0 becomes about
// -0.283 and -3.5 about 2.783. Exactly -pi comes out as pi, so a half turn goes the positive way.
float cArith::reduceAngleDifference(float d) {
  if (!std::isfinite(d)) return d;
  const bool negative = d < 0.0f;
  d = bringNear(d);
  if (negative && d == 0.0f) d = -k2PI;  // as the loop below would meet it: -2pi, +2pi twice
  if (d >= 0.0f) {
    while (d > k2PI) d -= k2PI;
  } else {
    while (d <= 0.0f) d += k2PI;
  }
  if (d > kPI) d -= k2PI;
  return d;
}

// The result stays near b and is not wrapped: a = 6.0 and b = 0.5 give about -0.283.
float cArith::findClosestAngle(float a, float b) { return b + reduceAngleDifference(a - b); }

float cArith::lerpAngle(float a, float b, float t) {
  // From 6.0 to 0.5 the short way is about +0.783, so t = 0.5 reaches 6.392, which wraps to about
  // 0.108.
  return clampAngle2Pi(a + reduceAngleDifference(b - a) * t);
}

float cArith::lerpAngleInSmallDeviation(float a, float b, float t) { return a + reduceAngleDifference(b - a) * t; }

float cArith::lerpAngleSimple(float a, float b, float t) {
  float d = b - a;
  // From 6.0 to 0.5 the difference stays -5.5, so the halfway value is 3.25, the long way round.
  if (d > kPI) d -= k2PI;
  return a + d * t;
}

void cArith::calcScreenCoordinate(const _sSerial::_sVector3d& point, const _sSerial::_sMatrix34& view,
                                  const _sSerial::_sMatrix44& projection, float width, float height, float& x,
                                  float& y) {
  const _sSerial::_sVector3d v = view.transformPoint(point);
  const float(*p)[4] = projection.m;
  // Only the x, y and w rows of the projection are needed; depth is not computed.
  const float cx = p[0][0] * v.x + p[0][1] * v.y + p[0][2] * v.z + p[0][3];
  const float cy = p[1][0] * v.x + p[1][1] * v.y + p[1][2] * v.z + p[1][3];
  const float cw = p[3][0] * v.x + p[3][1] * v.y + p[3][2] * v.z + p[3][3];
  // Maps -1 to 1 onto the screen, with y turned over. For 1280 by 720, cx / cw and cy / cw of 0.5
  // give x 960 and y 180.
  x = (width + cx * width / cw) * 0.5f;
  y = (height - cy * height / cw) * 0.5f;
}

namespace {

struct Quat {
  float x, y, z, w;
};

// The upper 3x3 part must be a pure rotation, without scale. The component to take the root for is
// chosen so that r is not near zero, since the others are divided by it.
Quat toQuaternion(const _sSerial::_sMatrix34& mat) {
  const float(*m)[4] = mat.m;
  Quat q{};
  const float trace = m[0][0] + m[1][1] + m[2][2];
  if (trace >= 0.0f) {
    const float r = std::sqrt(trace + 1.0f);
    const float s = 0.5f / r;
    q.w = r * 0.5f;
    q.x = (m[2][1] - m[1][2]) * s;
    q.y = (m[0][2] - m[2][0]) * s;
    q.z = (m[1][0] - m[0][1]) * s;
    return q;
  }
  // A half turn about x has the diagonal 1, -1, -1 and the trace -1. Row 0 is largest, r is 2, and
  // the result is x = 1 with the rest 0.
  int largest = m[0][0] < m[1][1] ? 1 : 0;
  if (m[2][2] > m[largest][largest]) largest = 2;
  if (largest == 0) {
    const float r = std::sqrt(m[0][0] - m[1][1] - m[2][2] + 1.0f);
    const float s = 0.5f / r;
    q.x = r * 0.5f;
    q.y = (m[0][1] + m[1][0]) * s;
    q.z = (m[0][2] + m[2][0]) * s;
    q.w = (m[2][1] - m[1][2]) * s;
  } else if (largest == 1) {
    const float r = std::sqrt(m[1][1] - m[0][0] - m[2][2] + 1.0f);
    const float s = 0.5f / r;
    q.y = r * 0.5f;
    q.x = (m[0][1] + m[1][0]) * s;
    q.z = (m[1][2] + m[2][1]) * s;
    q.w = (m[0][2] - m[2][0]) * s;
  } else {
    const float r = std::sqrt(m[2][2] - m[0][0] - m[1][1] + 1.0f);
    const float s = 0.5f / r;
    q.z = r * 0.5f;
    q.x = (m[0][2] + m[2][0]) * s;
    q.y = (m[1][2] + m[2][1]) * s;
    q.w = (m[1][0] - m[0][1]) * s;
  }
  return q;
}

}  // namespace

void cArith::lerp(const _sSerial::_sMatrix34& a, const _sSerial::_sMatrix34& b, float t, _sSerial::_sMatrix34& out) {
  const Quat qa = toQuaternion(a);
  const Quat qb = toQuaternion(b);
  float c = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
  float sign = 1.0f;
  // A quaternion and its negative are the same rotation. Turning a's sign when the dot product is
  // negative makes the blend take the shorter way.
  if (c < 0.0f) {
    c = -c;
    sign = -1.0f;
  }
  float wa = 0.0f;
  float wb = 0.0f;
  // Close to c = 1 the sine nears zero and the division would fail, so the weights become linear.
  // A c rounded slightly above 1 also goes there and never reaches acos.
  if (1.0f - c >= _sSerial::_sQuaternion::fEpsilon) {
    // phi is half the angle between the poses: for poses 90 degrees apart it is 45 degrees, and at
    // t = 0.5 both weights are about 0.541.
    const float phi = std::acos(c);
    const float sinPhi = std::sin(phi);
    wa = sign * std::sin((1.0f - t) * phi) / sinPhi;
    wb = std::sin(t * phi) / sinPhi;
  } else {
    wa = sign * (1.0f - t);
    wb = t;
  }
  const float x = wa * qa.x + wb * qb.x;
  const float y = wa * qa.y + wb * qb.y;
  const float z = wa * qa.z + wb * qb.z;
  const float w = wa * qa.w + wb * qb.w;
  // The translations first: out may be a or b.
  const float tx = a.m[0][3] + (b.m[0][3] - a.m[0][3]) * t;
  const float ty = a.m[1][3] + (b.m[1][3] - a.m[1][3]) * t;
  const float tz = a.m[2][3] + (b.m[2][3] - a.m[2][3]) * t;
  out.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  out.m[0][1] = 2.0f * (x * y - z * w);
  out.m[0][2] = 2.0f * (x * z + y * w);
  out.m[1][0] = 2.0f * (x * y + z * w);
  out.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
  out.m[1][2] = 2.0f * (y * z - x * w);
  out.m[2][0] = 2.0f * (x * z - y * w);
  out.m[2][1] = 2.0f * (y * z + x * w);
  out.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
  out.m[0][3] = tx;
  out.m[1][3] = ty;
  out.m[2][3] = tz;
}
