// _sMatrix34: the 3 x 4 affine transform of every model, bone, camera and effect placement.
// Stored row by row; columns 0 to 2 hold the linear part and column 3 the translation, and the
// fourth row is implied as (0, 0, 0, 1). Points are columns: p'[r] = m[r][0] x + m[r][1] y +
// m[r][2] z + m[r][3], so a product a x b applies b first.
#pragma once

#include "engine/math/zirn_vector3d.h"

namespace kormelin {
class PrimitiveOperator;
}

namespace _sSerial {

struct _sMatrix34 {
  float m[3][4];

  // Set before main (zirn_math); never written afterwards.
  static _sMatrix34 unit;
  static _sMatrix34 zero;

  // this = a x b (both with their implied fourth row). this may be a or b.
  _sMatrix34& setMul(const _sMatrix34& a, const _sMatrix34& b);
  // this x b.
  _sMatrix34 operator*(const _sMatrix34& b) const;
  // The affine inverse. Never fails: a linear part whose determinant is not above 2^-23 in
  // magnitude (or is not a number) is replaced by the identity, which leaves the pure
  // translation by minus the translation.
  _sMatrix34 getInverse() const;

  // The point p transformed (translation included).
  _sVector3d transformPoint(const _sVector3d& p) const {
    return _sVector3d{m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                      m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                      m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  // The direction d transformed by the linear part only.
  _sVector3d transformVector(const _sVector3d& d) const {
    return _sVector3d{m[0][0] * d.x + m[0][1] * d.y + m[0][2] * d.z, m[1][0] * d.x + m[1][1] * d.y + m[1][2] * d.z,
                      m[2][0] * d.x + m[2][1] * d.y + m[2][2] * d.z};
  }
};

// The twelve floats of a _sMatrix34 as a plain struct, for records that hold a placement
// without its operations.
struct _sMatrixStruct34 {
  float m[3][4];
};

static_assert(sizeof(_sMatrix34) == 48 && sizeof(_sMatrixStruct34) == 48);

// Stored form: the twelve floats in memory order (row 0 first); the implied row is not stored.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sMatrix34& mat);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sMatrix34& mat);
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sMatrixStruct34& mat);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sMatrixStruct34& mat);

}  // namespace _sSerial
