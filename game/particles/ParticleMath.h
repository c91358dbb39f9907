// The vector arithmetic, colour weights and strip joins that the particle kinds share. Private
// to game/particles: plain inline helpers over the engine's value types, written out component
// by component so that every kind computes in the same order (the golden trace depends on it).
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/zirn_math.h"

namespace particle_math {

using _sSerial::_sMatrix34;
using _sSerial::_sMatrix44;
using _sSerial::_sVector3d;

inline _sVector3d add(const _sVector3d& a, const _sVector3d& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline _sVector3d sub(const _sVector3d& a, const _sVector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline _sVector3d scale(const _sVector3d& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline _sVector3d neg(const _sVector3d& a) { return {-a.x, -a.y, -a.z}; }
inline float dot(const _sVector3d& a, const _sVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline _sVector3d cross(const _sVector3d& a, const _sVector3d& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Divided by its length when its squared length is above 0; otherwise unchanged.
inline _sVector3d normalise(const _sVector3d& a) {
  const float sq = dot(a, a);
  if (!(sq > 0.0f)) return a;
  const float len = std::sqrt(sq);
  return {a.x / len, a.y / len, a.z / len};
}
inline _sVector3d of(const _sSerial::_sVectorStruct3d& v) { return {v.x, v.y, v.z}; }

// Row r of an affine matrix applied to (p, 1).
inline float row(const _sMatrix34& m, int r, const _sVector3d& p) {
  return m.m[r][0] * p.x + m.m[r][1] * p.y + m.m[r][2] * p.z + m.m[r][3];
}
inline float row(const _sMatrix44& m, int r, const _sVector3d& p) {
  return m.m[r][0] * p.x + m.m[r][1] * p.y + m.m[r][2] * p.z + m.m[r][3];
}
// Column c of the linear part.
inline _sVector3d column(const _sMatrix34& m, int c) { return {m.m[0][c], m.m[1][c], m.m[2][c]}; }

// The low byte of the integer part of x (a colour weight). Values beyond the 64-bit range, and
// values that are not numbers, give 0 rather than an undefined conversion.
inline uint32_t lowByte(float x) {
  if (!(std::fabs(x) < 9.0e18f)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(x)) & 0xFFu);
}

// The integer part of x as a signed 32-bit value, saturated (non-numbers give 0).
inline int32_t integerPart(float x) {
  if (x != x) return 0;
  if (x >= 2147483647.0f) return INT32_MAX;
  if (x <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(x);
}

// A colour word's red and blue, and its green, blended with weight k of 255: the masked words
// times at most 255 fit 32 bits unsigned.
inline uint32_t mixRGB(uint32_t a, uint32_t b, uint32_t k) {
  const uint32_t rb = (((a & 0x00FF00FFu) * k + (b & 0x00FF00FFu) * (255u - k)) >> 8) & 0x00FF00FFu;
  const uint32_t g = (((a & 0x0000FF00u) * k + (b & 0x0000FF00u) * (255u - k)) >> 8) & 0x0000FF00u;
  return rb | g;
}

// Appends one quad (v0, v1, v2, v3 in strip order) to a triangle strip of count vertices: the
// first quad as it is, every further one after the last vertex written and its own v0 again,
// so that the joining triangles are degenerate. The new count.
template <class V>
inline uint32_t appendQuad(V* strip, uint32_t count, const V (&quad)[4]) {
  if (count != 0) {
    strip[count] = strip[count - 1];
    strip[count + 1] = quad[0];
    count += 2;
  }
  for (const V& v : quad) strip[count++] = v;
  return count;
}

}  // namespace particle_math
