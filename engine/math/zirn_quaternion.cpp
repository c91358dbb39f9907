// Stored form of the quaternion and its tolerance.
#include "engine/math/zirn_quaternion.h"

#include "kormelin/PrimitiveOperator.h"

namespace _sSerial {

float _sQuaternion::fEpsilon = 1.1920929e-7f;

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sQuaternion& q) {
  return op << q.x << q.y << q.z << q.w;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sQuaternion& q) {
  return op >> q.x >> q.y >> q.z >> q.w;
}

}  // namespace _sSerial
