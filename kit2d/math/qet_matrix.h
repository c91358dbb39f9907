// The 2D kit's maths layer: one matrix type, one vector type and one integer angle type, with
// the flat set of free functions that leaves, branches, modules and the render layer build
// their transforms with.
//
// QetMatrix is 16 floats row by row (element m[r * 4 + c] is row r, column c); points are
// columns (p' = M x p), the translation is elements 3, 7 and 11. It has the layout of the
// engine's _sSerial::_sMatrix44, and the kit hands one where the other is declared through
// QetMatrixFromEngine and QetMatrixToEngine. Matrix calls take the destination first; a
// trailing source that is given is copied into the destination first, a null one means "in
// place"; transforms post-multiply (M := M x T). Every call reads its sources whole before it
// writes, so any argument may be the same object as any other.
//
// Angles are signed 32-bit integers of 65536 units per turn; a unit is 9.58738e-5 radians in
// single precision and angles are never reduced. Authored degrees become units by
// x 182.04445 and vector directions by x 10430.378, both truncated through QetTruncToInt32.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/math/zirn_matrix44.h"

struct QetMatrix {
  float m[16];
};

// x, y, z and w; the operations read x, y, z only and write w only where they say so.
struct KfVector {
  float x;
  float y;
  float z;
  float w;
};

// Three angles, applied by QetMatrixRotate as M := M Rz Ry Rx (x first, then y, then z).
struct QetRotation {
  int32_t x;
  int32_t y;
  int32_t z;
};

static_assert(sizeof(QetMatrix) == sizeof(_sSerial::_sMatrix44) && alignof(QetMatrix) == alignof(_sSerial::_sMatrix44),
              "the kit's matrix and the engine's 4 x 4 matrix are passed for each other");
static_assert(std::is_standard_layout_v<QetMatrix> && std::is_standard_layout_v<_sSerial::_sMatrix44> &&
                  offsetof(QetMatrix, m) == offsetof(_sSerial::_sMatrix44, m),
              "both are sixteen floats, row by row, from their first byte");
static_assert(sizeof(KfVector) == 16, "consecutive vectors lie 16 bytes apart");

// Radians of one angle unit: 2 pi / 65536 in single precision.
constexpr float kQetAngleToRadian = 9.58738e-5f;
// Units of one degree (65536 / 360) and of one radian (65536 / 2 pi).
constexpr float kQetDegreeToAngle = 182.04445f;
constexpr float kQetRadianToAngle = 10430.378f;

// f truncated toward zero. NaN and values outside the 32-bit range give 0x80000000, as the
// cabinet's processor does: converting such a float is undefined in C++, and data (lifetimes,
// counts, angles from blocks) reaches every such conversion of the kit. Inline and, where the
// processor's own conversion gives exactly that, branch-free: the particle step converts
// several times per particle.
inline int32_t QetTruncToInt32(float f) {
#if defined(__SSE__)
  return _mm_cvtt_ss2si(_mm_set_ss(f));
#else
  // Every float in this range truncates to a representable value; NaN fails both tests.
  if (f > -2147483904.0f && f < 2147483648.0f) return static_cast<int32_t>(f);
  return INT32_MIN;
#endif
}

// The engine's matrix of the same layout, copied in or out.
void QetMatrixFromEngine(QetMatrix* dst, const _sSerial::_sMatrix44& src);
void QetMatrixToEngine(_sSerial::_sMatrix44* dst, const QetMatrix& src);

// Copies 16 floats (nothing when dst is src).
QetMatrix* QetMatrixCopy(QetMatrix* dst, const QetMatrix* src);
// m := identity (the engine's _sSerial::_sMatrix44::unit).
void QetMatrixInit(QetMatrix* m);
// Sixteen floats in row-major order.
void QetMatrixSet(QetMatrix* m, const float values[16]);
// b given: dst := a x b; b null: dst := dst x a.
void QetMatrixMul(QetMatrix* dst, const QetMatrix* a, const QetMatrix* b = nullptr);
// The full 4 x 4 transpose.
void QetMatrixTranspose(QetMatrix* dst, const QetMatrix* src = nullptr);
// The affine inverse: the 3 x 3 part by its adjugate (the identity when its determinant is at
// most 2^-23 in size, or not a number), the translation turned back by it, bottom row
// (0, 0, 0, 1) whatever the source held.
void QetMatrixInvert(QetMatrix* dst, const QetMatrix* src = nullptr);

// Post-multiplied by a translation: a move in the matrix's own frame. All four rows change.
QetMatrix* QetMatrixTranslate(QetMatrix* dst, const KfVector* v, const QetMatrix* src = nullptr);
QetMatrix* QetMatrixTranslateXYZ(QetMatrix* dst, float x, float y, float z, const QetMatrix* src = nullptr);
QetMatrix* QetMatrixTranslateX(QetMatrix* dst, float x, const QetMatrix* src = nullptr);
QetMatrix* QetMatrixTranslateY(QetMatrix* dst, float y, const QetMatrix* src = nullptr);
QetMatrix* QetMatrixTranslateZ(QetMatrix* dst, float z, const QetMatrix* src = nullptr);
// Post-multiplied by a scale: columns 0, 1 and 2 of all four rows scale by x, y and z.
QetMatrix* QetMatrixScale(QetMatrix* dst, const KfVector* v, const QetMatrix* src = nullptr);
QetMatrix* QetMatrixScaleXYZ(QetMatrix* dst, float x, float y, float z, const QetMatrix* src = nullptr);
QetMatrix* QetMatrixScaleX(QetMatrix* dst, float x, const QetMatrix* src = nullptr);
QetMatrix* QetMatrixScaleY(QetMatrix* dst, float y, const QetMatrix* src = nullptr);
QetMatrix* QetMatrixScaleZ(QetMatrix* dst, float z, const QetMatrix* src = nullptr);

// Post-multiplied by the turn about one axis (Rx rows (1,0,0), (0,c,-s), (0,s,c); Ry rows
// (c,0,s), (0,1,0), (-s,0,c); Rz rows (c,-s,0), (s,c,0), (0,0,1)).
void QetMatrixRotateX(QetMatrix* dst, int32_t angle, const QetMatrix* src = nullptr);
void QetMatrixRotateY(QetMatrix* dst, int32_t angle, const QetMatrix* src = nullptr);
void QetMatrixRotateZ(QetMatrix* dst, int32_t angle, const QetMatrix* src = nullptr);
// M := M Rz(z) Ry(y) Rx(x).
void QetMatrixRotate(QetMatrix* dst, const QetRotation* r, const QetMatrix* src = nullptr);
void QetMatrixRotateXYZ(QetMatrix* dst, int32_t x, int32_t y, int32_t z, const QetMatrix* src = nullptr);
// QetMatrixRotate's sines and cosines kept with the angles they are of, for a caller that
// turns by the same angles frame after frame (a fixed rotation of every leaf): they are
// evaluated again only when an angle changes. Empty (nothing kept) when made.
struct QetRotationTurns {
  QetRotation angles{0, 0, 0};
  float sines[3] = {0.0f, 0.0f, 0.0f};    // x, y, z
  float cosines[3] = {1.0f, 1.0f, 1.0f};
  bool kept = false;
};
// M := M Rz(z) Ry(y) Rx(x), the same products as QetMatrixRotate, with the kept turns.
void QetMatrixRotateKept(QetMatrix* m, const QetRotation& r, QetRotationTurns* turns);
// M := M Rx(a) Ry(b) Rz(c).
void QetMatrixRotateZXY(QetMatrix* dst, int32_t a, int32_t b, int32_t c, const QetMatrix* src = nullptr);

// The 3 x 3 part := identity and the bottom row := (0, 0, 0, 1); the translation stays.
void QetMatrixUnitRotate(QetMatrix* dst, const QetMatrix* src = nullptr);
// Elements 3, 7 and 11 := 0; everything else stays.
void QetMatrixUnitTranslate(QetMatrix* dst, const QetMatrix* src = nullptr);
// Elements 3, 7, 11 := v's x, y, z, or the other matrix's elements 3, 7, 11.
void QetMatrixSetTranslate(QetMatrix* m, const KfVector* v);
void QetMatrixSetTranslate(QetMatrix* m, const QetMatrix* from);
// out := (m3, m7, m11, 0).
void QetMatrixGetTranslate(KfVector* out, const QetMatrix* m);
// The first twelve elements (rows 0 to 2, translation column included); dst's row 3 stays.
void QetMatrixGetRotate(QetMatrix* dst, const QetMatrix* src);
// Row or column 0, 1 or 2 of the 3 x 3 part as (x, y, z, 0); any other index writes nothing.
void QetMatrixGetRotateRow(KfVector* out, const QetMatrix* m, int32_t row);
void QetMatrixGetRotateColumn(KfVector* out, const QetMatrix* m, int32_t column);
// Row or column 0, 1 or 2 of the 3 x 3 part := v's x, y, z; any other index changes nothing.
void QetMatrixSetRotateRow(QetMatrix* m, int32_t row, const KfVector* v);
void QetMatrixSetRotateColumn(QetMatrix* m, int32_t column, const KfVector* v);

// out.xyz := R in.xyz + t (rows 0 to 2 of m); out.w stays; a null in means out itself.
void QetMatrixCalcPoint(KfVector* out, const QetMatrix* m, const KfVector* in = nullptr);
// out.xyz := R in.xyz, without the translation.
void QetMatrixCalcVector(KfVector* out, const QetMatrix* m, const KfVector* in = nullptr);
// The same on n consecutive vectors; n <= 0 does nothing.
void QetMatrixCalcPoints(KfVector* out, const QetMatrix* m, int32_t n, const KfVector* in = nullptr);
void QetMatrixCalcVectors(KfVector* out, const QetMatrix* m, int32_t n, const KfVector* in = nullptr);

// x, y, z normalised. A squared length below 2^-23 gives (1, 0, 0) (the engine's
// _sVector3d::unitPX); w stays, except that a separate source sets it to 0.
void QetVectorUnit(KfVector* dst, const KfVector* src = nullptr);
// out.xyz := (p2 - p1) x (p3 - p1), not normalised; out.w stays.
void QetCollisionGetPlaneNormal2(KfVector* out, const KfVector* p1, const KfVector* p2, const KfVector* p3);
void QetCollisionGetPlaneNormal(KfVector* out, const KfVector triangle[3]);
