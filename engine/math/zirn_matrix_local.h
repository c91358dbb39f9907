// The row kernel shared by every matrix product. A result row is
//   (a[i][0] B0 + a[i][1] B1) + (a[i][2] B2 + a[i][3] B3)
// over whole rows of four floats in single precision, with B0..B3 the right operand's rows.
// The right rows are loaded before any result is stored and each left row is read before its
// result row is stored, which is what lets a product write over either of its operands.
// Beside it, the stored form that every matrix shares. Private to engine/math.
#pragma once

#include "engine/math/zirn_matrix44.h"
#include "kormelin/PrimitiveOperator.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace _sSerial::matrix_detail {

// The row (0, 0, 0, 1) that completes a 3 x 4 operand: row 3 of the 4 x 4 identity, the one
// copy that every product reads.
inline const float* lastRow() { return _sMatrix44::unit.m[3]; }

#if defined(__SSE__)

struct RightRows {
  __m128 r0, r1, r2, r3;
};

inline RightRows loadRows(const float* b0, const float* b1, const float* b2, const float* b3) {
  return RightRows{_mm_loadu_ps(b0), _mm_loadu_ps(b1), _mm_loadu_ps(b2), _mm_loadu_ps(b3)};
}

inline void mulRow(const float* left, const RightRows& b, float* out) {
  const __m128 a0 = _mm_set1_ps(left[0]);
  const __m128 a1 = _mm_set1_ps(left[1]);
  const __m128 a2 = _mm_set1_ps(left[2]);
  const __m128 a3 = _mm_set1_ps(left[3]);
  const __m128 low = _mm_add_ps(_mm_mul_ps(a0, b.r0), _mm_mul_ps(a1, b.r1));
  const __m128 high = _mm_add_ps(_mm_mul_ps(a2, b.r2), _mm_mul_ps(a3, b.r3));
  _mm_storeu_ps(out, _mm_add_ps(low, high));
}

inline void storeRow(const __m128& row, float* out) { _mm_storeu_ps(out, row); }

// A hint that the operand will be read once soon.
inline void prefetch(const void* p) { _mm_prefetch(static_cast<const char*>(p), _MM_HINT_NTA); }

#else

struct RightRows {
  float r[4][4];
};

inline RightRows loadRows(const float* b0, const float* b1, const float* b2, const float* b3) {
  RightRows rows;
  const float* src[4] = {b0, b1, b2, b3};
  for (int k = 0; k < 4; ++k) {
    for (int c = 0; c < 4; ++c) rows.r[k][c] = src[k][c];
  }
  return rows;
}

inline void mulRow(const float* left, const RightRows& b, float* out) {
  const float a0 = left[0], a1 = left[1], a2 = left[2], a3 = left[3];
  float row[4];
  for (int c = 0; c < 4; ++c) row[c] = (a0 * b.r[0][c] + a1 * b.r[1][c]) + (a2 * b.r[2][c] + a3 * b.r[3][c]);
  for (int c = 0; c < 4; ++c) out[c] = row[c];
}

inline void prefetch(const void*) {}

#endif

// The stored form of a matrix: its floats row by row, each through the operator's own form.
template <class MATRIX>
kormelin::PrimitiveOperator& writeRows(kormelin::PrimitiveOperator& op, const MATRIX& mat) {
  for (const auto& row : mat.m) {
    for (const float value : row) op << value;
  }
  return op;
}

template <class MATRIX>
kormelin::PrimitiveOperator& readRows(kormelin::PrimitiveOperator& op, MATRIX& mat) {
  for (auto& row : mat.m) {
    for (float& value : row) op >> value;
  }
  return op;
}

}  // namespace _sSerial::matrix_detail
