// The small pieces the camera units share: game time as the cameras read it, wrapping
// differences of 32-bit millisecond values, and rotations about an axis as 3 x 3 rows.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/zirn_math.h"
#include "game/app/Timer.h"
#include "game/util/Arith_local.h"

namespace camera_math {

using Vec = _sSerial::_sVector3d;
using arith::add;
using arith::cross;
using arith::dot;
using arith::length;
using arith::madd;
using arith::normalize;
using arith::scale;
using arith::sub;

// a - b of two wrapping millisecond values.
inline int32_t elapsed(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
// The running clock's game time, paused or not: frame time less the base offset.
inline int32_t runningTime() { return elapsed(cTimer::_nFrameTime, cTimer::_nBaseOffset); }
// The game time: the pause time while paused, else the running time.
inline int32_t gameTime() { return cTimer::_bIsPaused ? cTimer::_nPauseTime : runningTime(); }

inline Vec lerp(const Vec& a, const Vec& b, float w) {
  const float v = 1.0f - w;
  return Vec{v * a.x + w * b.x, v * a.y + w * b.y, v * a.z + w * b.z};
}

struct Mat3 {
  float m[3][3];
};

// cos I + sin [a]x + (1 - cos) a a^T: the right-handed turn by angle about a (a unit axis).
inline Mat3 axisRotation(const Vec& a, float angle) {
  const float c = std::cos(angle), s = std::sin(angle), k = 1.0f - c;
  return Mat3{{{c + k * a.x * a.x, -s * a.z + k * a.x * a.y, s * a.y + k * a.x * a.z},
               {s * a.z + k * a.y * a.x, c + k * a.y * a.y, -s * a.x + k * a.y * a.z},
               {-s * a.y + k * a.z * a.x, s * a.x + k * a.z * a.y, c + k * a.z * a.z}}};
}
inline Mat3 mul(const Mat3& a, const Mat3& b) {
  Mat3 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
  return r;
}
// M v.
inline Vec apply(const Mat3& a, const Vec& v) {
  return Vec{a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z, a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
             a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}
// M^T v.
inline Vec mulTransposed(const Mat3& a, const Vec& v) {
  return Vec{a.m[0][0] * v.x + a.m[1][0] * v.y + a.m[2][0] * v.z, a.m[0][1] * v.x + a.m[1][1] * v.y + a.m[2][1] * v.z,
             a.m[0][2] * v.x + a.m[1][2] * v.y + a.m[2][2] * v.z};
}
// (R1 R2)^T v: v turned back by R1, then back by R2.
inline Vec turnBack(const Mat3& r1, const Mat3& r2, const Vec& v) { return mulTransposed(mul(r1, r2), v); }

inline Vec row(const _sSerial::_sMatrix34& m, int r) { return Vec{m.m[r][0], m.m[r][1], m.m[r][2]}; }
inline Vec column(const _sSerial::_sMatrix34& m, int c) { return Vec{m.m[0][c], m.m[1][c], m.m[2][c]}; }

inline const Vec kUnitY{0.0f, 1.0f, 0.0f};

}  // namespace camera_math
