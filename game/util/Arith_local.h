// Shared by the geometry and path units and the renderer's line art: the few vector operations
// they use, on the engine's plain value records (which carry no operators of their own).
#pragma once

#include <cmath>

#include "engine/math/zirn_vector3d.h"

namespace arith {

using Vec = _sSerial::_sVector3d;

inline Vec add(const Vec& a, const Vec& b) { return Vec{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec sub(const Vec& a, const Vec& b) { return Vec{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec scale(const Vec& a, float s) { return Vec{a.x * s, a.y * s, a.z * s}; }
// a + b x s
inline Vec madd(const Vec& a, const Vec& b, float s) { return Vec{a.x + b.x * s, a.y + b.y * s, a.z + b.z * s}; }
inline float dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec cross(const Vec& a, const Vec& b) {
  return Vec{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float lengthSq(const Vec& a) { return dot(a, a); }
inline float length(const Vec& a) { return std::sqrt(dot(a, a)); }
inline float distanceSq(const Vec& a, const Vec& b) { return lengthSq(sub(a, b)); }
inline float distance(const Vec& a, const Vec& b) { return length(sub(a, b)); }
// a divided by its length; a itself when the length is 0 (nothing to divide).
inline Vec normalize(const Vec& a) {
  const float len = length(a);
  return len > 0.0f ? scale(a, 1.0f / len) : a;
}

}  // namespace arith
