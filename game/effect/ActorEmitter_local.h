// Shared by the per-car emitter's units and the manager's car-to-car sparks: the random values
// of the effects, the configuration's ranges picked, the car state's axes and wheels, and the
// road results' attribute fields.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"
#include "game/carmodel/CarState.h"
#include "game/course/CrsColliResult.h"
#include "game/particles/LibParticle.h"

namespace emitter {

using Vec = _sSerial::_sVector3d;

// r in [0, 1] and s in [-1, 1] of the effects' rand().
inline float r() { return static_cast<float>(std::rand() & 0x7FFF) * 0.000030518509f; }
inline float s() { return static_cast<float>((std::rand() & 0x7FFF) - 0x3FFF) * 0.00006103888f; }

// A range picked: ref + range x s (per component); a missing range is 0.
inline float pick(const LibParticle::sRangeF32* range) {
  if (range == nullptr) return 0.0f;
  return range->fRef + range->fRange * s();
}
inline Vec pick(const LibParticle::sRangeVec3* range) {
  if (range == nullptr) return {0.0f, 0.0f, 0.0f};
  const float x = range->v3Ref.x + range->v3Range.x * s();
  const float y = range->v3Ref.y + range->v3Range.y * s();
  const float z = range->v3Ref.z + range->v3Range.z * s();
  return {x, y, z};
}
inline void pick(const LibParticle::sRangeVec2* range, float& x, float& y) {
  if (range == nullptr) {
    x = y = 0.0f;
    return;
  }
  x = range->v2Ref.x + range->v2Range.x * s();
  y = range->v2Ref.y + range->v2Range.y * s();
}
// A colour range's blend: k = rand() & 0xFF, each of red, green and blue (min k + max (255 -
// k)) / 256, alpha 0xFF.
inline uint32_t blend(const LibParticle::sRangeU32* range) {
  const uint32_t lo = range != nullptr ? range->ulMin : 0u;
  const uint32_t hi = range != nullptr ? range->ulMax : 0u;
  const uint32_t k = static_cast<uint32_t>(std::rand()) & 0xFFu;
  uint32_t out = 0xFF000000u;
  for (uint32_t shift = 0; shift <= 16; shift += 8) {
    const uint32_t a = (lo >> shift) & 0xFFu;
    const uint32_t b = (hi >> shift) & 0xFFu;
    out |= ((a * k + b * (255u - k)) / 256u & 0xFFu) << shift;
  }
  return out;
}

// A road result's vector.
inline Vec vec(const cVector& v) { return {v.x, v.y, v.z}; }

inline Vec column(const _sSerial::_sMatrix34& m, int c) { return {m.m[0][c], m.m[1][c], m.m[2][c]}; }
inline Vec axisX(const cCarState& s) { return column(s.matrix, 0); }
inline Vec axisY(const cCarState& s) { return column(s.matrix, 1); }
inline Vec axisZ(const cCarState& s) { return column(s.matrix, 2); }
inline Vec translation(const cCarState& s) { return column(s.matrix, 3); }
inline Vec wheel(const cCarState& s, int w) { return column(s.tireMatrix[w], 3); }

// The road results of the body, the wheels and the body corners' walls.
inline const cCrsColliResult& body(const cCarState& s) { return s.collision[0]; }
inline const cCrsColliResult& tyre(const cCarState& s, int w) { return s.collision[1 + w]; }
inline const cCrsColliResult& wall(const cCarState& s, int k) { return s.collision[5 + k]; }
inline uint32_t surface(const cCrsColliResult& c) { return c.ulAttribute & 0xFu; }
inline uint32_t subClass(const cCrsColliResult& c) { return (c.ulAttribute >> 4) & 0xFu; }
inline bool isWall(const cCrsColliResult& c) { return (c.ulAttribute & 0x8000u) != 0; }

// x as a non-negative truncated count (not a number counts as 0).
inline uint32_t count(float x) { return x > 0.0f ? static_cast<uint32_t>(x) : 0u; }

}  // namespace emitter
