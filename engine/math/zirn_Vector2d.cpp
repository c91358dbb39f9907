// Stored forms of the two-component records (the constants live in zirn_math).
#include "engine/math/zirn_Vector2d.h"

#include "kormelin/PrimitiveOperator.h"

namespace _sSerial {

// Stores and loads three two-component records, x before y, chaining on the reference each
// operation returns; both directions must keep the same order or the components come back swapped.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVector2d& v) {
  return op << v.x << v.y;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVector2d& v) {
  return op >> v.x >> v.y;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVectorStruct2d& v) {
  return op << v.x << v.y;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVectorStruct2d& v) {
  return op >> v.x >> v.y;
}

// The member type selects the stored operation, so widening int16_t would change the stored form.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sShortVectorStruct2d& v) {
  return op << v.x << v.y;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sShortVectorStruct2d& v) {
  return op >> v.x >> v.y;
}

}  // namespace _sSerial
