// The emission steps the custom particle module (2001) and the particle system module (2041)
// share: the point of the emission shape, the radial start velocity, the life by its
// distribution and the spin slow-down. Shape draws are MT random; every conversion to an
// integer goes through QetTruncToInt32, so a life of 3 frames or less gives a defined value.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/vostmodules/VostBlock.h"
#include "engine/math/zirn_math.h"
#include "kit2d/math/qet_matrix.h"

class cMomModelArray;
class cMomPrimitive;
struct _velkBranchStatus;
struct _velkLeafStatus;

inline float velmLength(const KfVector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
inline KfVector velmScaled(const KfVector& v, float k) { return KfVector{v.x * k, v.y * k, v.z * k, 0.0f}; }
inline KfVector velmPlus(const KfVector& a, const KfVector& b) { return KfVector{a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
inline KfVector velmMinus(const KfVector& a, const KfVector& b) { return KfVector{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
// A vector as four lanes of one register, for the particle updates' steps of every particle of
// every pass: each lane's products and sums are the helpers' above (single floats, each
// rounded alone), and a lanes' result becomes a vector with w 0, as they leave it.
using VelmLanes = float __attribute__((vector_size(16)));
inline VelmLanes velmLanes(const KfVector& v) {
  VelmLanes l;
  std::memcpy(&l, &v, sizeof l);
  return l;
}
inline KfVector velmOfLanes(VelmLanes l) {
  using Bits = uint32_t __attribute__((vector_size(16)));
  const Bits kept = std::bit_cast<Bits>(l) & Bits{~0u, ~0u, ~0u, 0u};
  KfVector v;
  std::memcpy(&v, &kept, sizeof v);
  return v;
}
inline float velmLanesLength(VelmLanes l) { return std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]); }
// velmLanesLength(a) < velmLanesLength(b): both sums of squares made side by side, in the same
// order, and both square roots one instruction.
inline bool velmLanesShorter(VelmLanes a, VelmLanes b) {
#if defined(__SSE2__)
  const VelmLanes a2 = a * a, b2 = b * b;
  const VelmLanes lo = __builtin_shufflevector(a2, b2, 0, 4, 1, 5);  // a0 b0 a1 b1
  const VelmLanes hi = __builtin_shufflevector(a2, b2, 2, 6, 3, 7);  // a2 b2 a3 b3
  const VelmLanes sums = (lo + __builtin_shufflevector(lo, lo, 2, 3, 2, 3)) + hi;
  const VelmLanes roots = _mm_sqrt_ps(sums);
  return roots[0] < roots[1];
#else
  return velmLanesLength(a) < velmLanesLength(b);
#endif
}
// A step's move v less what a held drag or brake takes of it (held times the step s): nothing
// is left when the part taken is not shorter than the move.
inline VelmLanes velmLessHeld(VelmLanes held, VelmLanes v, float s) {
  const VelmLanes taken = held * s;
  return velmLanesShorter(taken, v) ? v - taken : VelmLanes{0.0f, 0.0f, 0.0f, 0.0f};
}
// The acceleration grown by its rate over the step s (kept in accel), and the velocity given
// that acceleration over the step.
inline VelmLanes velmAccelerated(KfVector& accel, const KfVector& rate, VelmLanes velocity, float s) {
  const VelmLanes a = velmLanes(accel) + velmLanes(rate) * s;
  accel = velmOfLanes(a);
  return velocity + a * s;
}
// v turned by the rotation part of r (row i dotted with v).
inline KfVector velmRotate(const QetMatrix& r, const KfVector& v) {
  return KfVector{r.m[0] * v.x + r.m[1] * v.y + r.m[2] * v.z, r.m[4] * v.x + r.m[5] * v.y + r.m[6] * v.z,
                  r.m[8] * v.x + r.m[9] * v.y + r.m[10] * v.z, 0.0f};
}
// QetMatrixInit, QetMatrixSetTranslate(t), then QetMatrixMul by the rotation scaled by
// QetMatrixScale(scale): the same products and sums in the same order, in line and without
// the copies, as every particle is placed so each frame.
// With rows3 only the first three rows are made, the fourth left (0, 0, 0, 1): for a matrix
// whose last row nothing reads.
inline QetMatrix velmPlaceScaled(const KfVector& t, const QetMatrix& rotation, const KfVector& scale,
                                 bool rows3 = false) {
  // Each row of the rotation in the lanes of one register, its first three elements times the
  // scale and its fourth times 1 (itself: a signalling NaN comes out quiet, as every sum and
  // product below would make it); each row of the product as the lanes of (((a rs0 + b rs1)
  // + c rs2) + d rs3).
  VelmLanes k = velmLanes(scale);
  k[3] = 1.0f;
  VelmLanes rs[4];
  for (int i = 0; i < 4; ++i) {
    VelmLanes r;
    std::memcpy(&r, rotation.m + 4 * i, sizeof r);
    rs[i] = r * k;
  }
  QetMatrix out;
  const auto row = [&](int i, float a, float b, float c, float d) {
    const VelmLanes v = rs[0] * a + rs[1] * b + rs[2] * c + rs[3] * d;
    std::memcpy(out.m + 4 * i, &v, sizeof v);
  };
  row(0, 1.0f, 0.0f, 0.0f, t.x);
  row(1, 0.0f, 1.0f, 0.0f, t.y);
  row(2, 0.0f, 0.0f, 1.0f, t.z);
  if (rows3) {
    const VelmLanes last = {0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(out.m + 12, &last, sizeof last);
  } else {
    row(3, 0.0f, 0.0f, 0.0f, 1.0f);
  }
  return out;
}
// A particle's placement before it faces the camera: at its position, turned and scaled by
// velmPlaceScaled, or, for the screen-snapped facing (4), which turns and sizes its quad
// itself, only moved there.
inline QetMatrix velmPlaceForFacing(int32_t facing, const KfVector& t, const QetMatrix& rotation,
                                    const KfVector& scale) {
  if (facing != 4) return velmPlaceScaled(t, rotation, scale);
  QetMatrix m;
  QetMatrixInit(&m);
  QetMatrixSetTranslate(&m, &t);
  return m;
}
// The translation of m (w 0).
inline KfVector velmTranslationOf(const QetMatrix& m) { return KfVector{m.m[3], m.m[7], m.m[11], 0.0f}; }
// The first three rows.
inline _sSerial::_sMatrix34 velmRowsOf(const QetMatrix& m) {
  _sSerial::_sMatrix34 out;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) out.m[r][c] = m.m[r * 4 + c];
  }
  return out;
}
// Angles and speeds wrap as the cabinet's 32-bit integers do.
inline int32_t velmWrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t velmWrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// unit(v), (0, 1, 0) when its squared length is within 2^-23.
KfVector velmUnitOrUp(const KfVector& v);
// a + (b - a) x an MT float.
float velmMtBetween(float a, float b);
// A unit direction from three MT values 2r - 1 (x, y, z).
KfVector velmRandomDirection();
// A point of the shape at `shapeAt` (1 sphere surface, 2 box volume, 3 box surface, otherwise
// sphere volume) with the radius at radiusAt and the box's three full widths from boxAt.
KfVector velmParticleShapePoint(const cVostBlock& b, uint32_t shapeAt, uint32_t radiusAt, uint32_t boxAt);
// The radial start velocity: unit(position - origin) (a random direction when they lie within
// 0.0001) at an MT speed of the range.
KfVector velmParticleRadialVelocity(const KfVector& position, const KfVector& origin, float speedMin, float speedMax);
// The life: 0 uniform in the range of percentages of the base, 1 the range's middle plus or
// minus up to one frame, any other 0.
float velmParticleLife(int32_t distribution, float base, float lowPercent, float highPercent);
// trunc((speed - trunc(speed x (1 - percent / 100))) / (life - 3)).
int32_t velmParticleSlowDown(int32_t speed, float percent, float lifeLess3);

// Where a module's block keeps the fields of a particle's birth place and motion.
struct VelmBirthAt {
  uint32_t origin;        // x, y, z; the camera flag after them
  uint32_t shape;         // the shape; the radius at radiusAt, the box from boxAt
  uint32_t radius;
  uint32_t box;
  uint32_t velocityMode;  // the mode; x, y, z ranges after it; the radial range at radialAt
  uint32_t radial;
  uint32_t accel;         // x, y, z ranges
};
// A particle's birth: the origin (camera-relative with the flag), a point of the shape
// around it, both through m when given; the start velocity by the mode (1 radial, 0 per-axis
// ranges drawn z, y, x, other none) and the acceleration (z, y, x), in the emitter's frame.
void velmParticleBirth(const cVostBlock& b, const VelmBirthAt& at, const QetMatrix* m, KfVector* origin,
                       KfVector* position, KfVector* velocity, KfVector* accel);
// The model array whose scene database is the one the leaf's object shows (0 when none).
int32_t velmParticleModelIndex(const _velkLeafStatus* leaf, const cMomModelArray* arrays, uint32_t count);

// What a particle module makes at construction: on a leaf showing models one model array per
// resource entry (false, nothing made, for none or when the arrays cannot be had); the
// primitive batch and, with `second`, the second one, with the branch's shader (blend word 0).
bool velmMakeParticleParts(const _velkLeafStatus* leaf, const _velkBranchStatus* branch, bool models, bool second,
                           cMomModelArray** arrays, uint32_t* arrayCount, cMomPrimitive** batch,
                           cMomPrimitive** batch2);
// The batches handed to their deferred deletion, the model arrays destroyed and freed.
void velmReleaseParticleParts(cMomModelArray** arrays, uint32_t* arrayCount, cMomPrimitive** batch,
                              cMomPrimitive** batch2);
// The frame count and frame direction rule at start: model animation on a leaf showing models
// (its on flag at modelAt; first, last and backward 12, 16 and 20 after it), pattern cells on
// one showing a texture (its on flag at patternAt; the resource entry 4, the grid 20, first,
// last and backward 24, 28 and 32 after it). False when the data cannot be used: no resource
// entry, the pattern's entry out of range, a cell outside the grid.
bool velmParticleFrames(const cVostBlock& b, const _velkLeafStatus* leaf, bool models, uint32_t modelAt,
                        uint32_t patternAt, int32_t* count, int32_t* rule);
