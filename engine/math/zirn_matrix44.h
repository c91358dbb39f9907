// _sMatrix44: the general 4 x 4 matrix of projections and shader constants. Stored row by row,
// points are columns, a product a x b applies b first. A _sMatrix34 operand of a mixed product
// is taken with its implied fourth row (0, 0, 0, 1). Every product may write over an operand.
#pragma once

#include "engine/math/zirn_matrix34.h"
#include "engine/math/zirn_vector3d.h"
#include "engine/math/zirn_vector4d.h"

namespace kormelin {
class PrimitiveOperator;
}

namespace _sSerial {

struct _sMatrix44 {
  float m[4][4];

  // Set before main (zirn_math); never written afterwards. Row 3 of unit completes a
  // _sMatrix34 in the mixed products.
  static _sMatrix44 unit;
  static _sMatrix44 zero;

  // this = a x b.
  _sMatrix44& setMul(const _sMatrix44& a, const _sMatrix44& b);
  // this = a x b, b with its implied row: four product rows.
  _sMatrix44& setMul(const _sMatrix44& a, const _sMatrix34& b);
  // this = a x b, a with its implied row: rows 0 to 2 are products, row 3 is b's row 3.
  _sMatrix44& setMul(const _sMatrix34& a, const _sMatrix44& b);
  // this = a x b for two affine matrices: rows 0 to 2 are products, row 3 is (0, 0, 0, 1).
  _sMatrix44& setMul(const _sMatrix34& a, const _sMatrix34& b);
  // this x b.
  _sMatrix44 operator*(const _sMatrix44& b) const;
  // this = m x this; m may be this (then this is squared).
  _sMatrix44& pre(const _sMatrix44& m);

  // The inverses (LU factorisation with row-scaled partial pivoting); each may write over its
  // own source. A singular matrix, or one with an entry that is not a finite number, gives
  // the identity.
  // Singular: a zero row, a zero pivot or |determinant| <= 2^-23.
  _sMatrix44& setInverse44(const _sMatrix44& src);
  // Singular only for a zero row or a zero pivot: any other determinant is inverted.
  _sMatrix44 getInverse44() const;
  // As setInverse44 into out; false (and out the identity) when singular.
  bool getInverse44(_sMatrix44& out) const;

  // The point (p, 1) transformed: the homogeneous result, w included.
  _sVector4d transformPoint(const _sVector3d& p) const {
    return _sVector4d{m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                      m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                      m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3],
                      m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3]};
  }
  // The four-component column v transformed.
  _sVector4d transform(const _sVector4d& v) const {
    return _sVector4d{m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3] * v.w,
                      m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3] * v.w,
                      m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3] * v.w,
                      m[3][0] * v.x + m[3][1] * v.y + m[3][2] * v.z + m[3][3] * v.w};
  }
};

static_assert(sizeof(_sMatrix44) == 64);

// Stored form: the sixteen floats in memory order (row 0 first).
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sMatrix44& mat);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sMatrix44& mat);

}  // namespace _sSerial
