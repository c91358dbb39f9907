// The 3 x 4 product, inverse and stored form.
#include "engine/math/zirn_matrix34.h"

#include <cmath>

#include "engine/math/zirn_matrix_local.h"
#include "kormelin/PrimitiveOperator.h"

namespace _sSerial {

namespace {

// Determinants at or below this magnitude are taken as singular (2^-23).
constexpr float kSingular = 1.1920929e-7f;

}  // namespace

_sMatrix34& _sMatrix34::setMul(const _sMatrix34& a, const _sMatrix34& b) {
  // Each operand, and the implied row, is read once: hint them in past the caches.
  const float* last = matrix_detail::lastRow();
  matrix_detail::prefetch(&a);
  matrix_detail::prefetch(&b);
  matrix_detail::prefetch(last);
  const matrix_detail::RightRows rows = matrix_detail::loadRows(b.m[0], b.m[1], b.m[2], last);
  matrix_detail::mulRow(a.m[0], rows, m[0]);
  matrix_detail::mulRow(a.m[1], rows, m[1]);
  matrix_detail::mulRow(a.m[2], rows, m[2]);
  return *this;
}

_sMatrix34 _sMatrix34::operator*(const _sMatrix34& b) const {
  _sMatrix34 result;
  result.setMul(*this, b);
  return result;
}

_sMatrix34 _sMatrix34::getInverse() const {
  const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
  const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
  const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2];
  const float t0 = m[0][3], t1 = m[1][3], t2 = m[2][3];

  // Left to right in single precision, so that the threshold sees the same value everywhere.
  const float det = m00 * m11 * m22 + m01 * m12 * m20 + m10 * m02 * m21 - m00 * m12 * m21 - m22 * (m01 * m10) -
                    m20 * (m02 * m11);

  _sMatrix34 n;
  // Written as a positive test so that a determinant that is not a number is singular too.
  if (std::fabs(det) > kSingular) {
    const float r = 1.0f / det;
    n.m[0][0] = (m11 * m22 - m12 * m21) * r;
    n.m[0][1] = (m02 * m21 - m01 * m22) * r;
    n.m[0][2] = (m01 * m12 - m02 * m11) * r;
    n.m[1][0] = (m12 * m20 - m10 * m22) * r;
    n.m[1][1] = (m00 * m22 - m02 * m20) * r;
    n.m[1][2] = (m02 * m10 - m00 * m12) * r;
    n.m[2][0] = (m10 * m21 - m11 * m20) * r;
    n.m[2][1] = (m01 * m20 - m00 * m21) * r;
    n.m[2][2] = (m00 * m11 - m01 * m10) * r;
  } else {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) n.m[i][j] = i == j ? 1.0f : 0.0f;
    }
  }
  for (int i = 0; i < 3; ++i) n.m[i][3] = (-n.m[i][0]) * t0 - n.m[i][1] * t1 - n.m[i][2] * t2;
  return n;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sMatrix34& mat) {
  return matrix_detail::writeRows(op, mat);
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sMatrix34& mat) {
  return matrix_detail::readRows(op, mat);
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sMatrixStruct34& mat) {
  return matrix_detail::writeRows(op, mat);
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sMatrixStruct34& mat) {
  return matrix_detail::readRows(op, mat);
}

}  // namespace _sSerial
