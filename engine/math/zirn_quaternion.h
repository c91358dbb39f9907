// _sQuaternion: a rotation as four floats, w the scalar part. The interpolations at its users
// compare against fEpsilon.
#pragma once

namespace kormelin {
class PrimitiveOperator;
}

namespace _sSerial {

struct _sQuaternion {
  float x;
  float y;
  float z;
  float w;

  // The identity rotation (0, 0, 0, 1); set before main (zirn_math).
  static _sQuaternion unit;
  // The tolerance of the interpolations, 2^-23. Writable, and not reset by the start-up.
  static float fEpsilon;
};

static_assert(sizeof(_sQuaternion) == 16);

// Stored form: float x, y, z, w.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sQuaternion& q);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sQuaternion& q);

}  // namespace _sSerial
