// The element property base: registration and the quaternion interpolations.
#include "animation/SceneElementProperty.h"

#include <cmath>

#include "animation/Environment.h"
#include "animation/SceneElementProperty_local.h"

KORMELIN_DEFINE_CLASS(pelu, SceneElementProperty, pelu::Libpelu)

namespace pelu {

using _sSerial::_sQuaternion;

void SceneElementProperty::preDestroy() {}

void SceneElementProperty::shortestArc(_sQuaternion& out, const _sQuaternion& q0, const _sQuaternion& q1, float t) {
  float d = quaternion::dot(q0, q1);
  float s = 1.0f;
  if (d < 0.0f) {
    d = -d;
    s = -1.0f;
  }
  float w0 = 1.0f - t;
  float w1 = t;
  // Nearly equal rotations (or a dot above 1, which unnormalised input can give) blend
  // linearly: acos is taken only where sin(theta) is well away from 0.
  if (!(1.0f - d < _sQuaternion::fEpsilon)) {
    const float theta = std::acos(d);
    const float sinTheta = std::sin(theta);
    w0 = std::sin((1.0f - t) * theta) / sinTheta;
    w1 = std::sin(t * theta) / sinTheta;
  }
  out = quaternion::combine(w0, q0, s * w1, q1);
}

void SceneElementProperty::slerp(_sQuaternion& out, const _sQuaternion& target, const _sQuaternion& start, float t,
                                 const _sQuaternion* reference) {
  constexpr float kEnd = 1.0f / 8388608.0f;  // 2^-23
  if (t < kEnd) {
    out = start;
    return;
  }
  if (t > 1.0f - kEnd) {
    out = target;
    return;
  }
  if (reference == nullptr) {
    shortestArc(out, start, target, t);
    return;
  }
  const _sQuaternion q0 = start;
  const _sQuaternion q1 = target;
  const float x = quaternion::dot(q0, q1);
  const float eps = _sQuaternion::fEpsilon;
  _sQuaternion a;
  _sQuaternion b;
  if (1.0f - x < eps || x + 1.0f <= eps) {
    a = quaternion::combine(1.0f - t, q0, t, q1);
    b = quaternion::combine(1.0f - t, q0, -t, q1);
  } else {
    // a runs along the arc toward q1, b along the arc toward -q1.
    const float theta = std::acos(x);
    const float sinTheta = std::sin(theta);
    a = quaternion::combine(std::sin((1.0f - t) * theta) / sinTheta, q0, std::sin(t * theta) / sinTheta, q1);
    const float phi = std::acos(-x);
    const float sinPhi = std::sin(phi);
    b = quaternion::combine(std::sin((1.0f - t) * phi) / sinPhi, q0, -std::sin(t * phi) / sinPhi, q1);
  }
  const float ab = quaternion::dot(a, b);
  if (ab * ab < Environment::_invSlerpEpsilon) {
    const float ar = quaternion::dot(a, *reference);
    const float br = quaternion::dot(b, *reference);
    out = ar * ar > br * br ? a : b;
    return;
  }
  out = x > 0.0f ? a : b;
}

}  // namespace pelu
