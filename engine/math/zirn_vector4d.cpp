// Stored forms of the four-component records (the constants live in zirn_math).
#include "engine/math/zirn_vector4d.h"

#include "kormelin/PrimitiveOperator.h"

namespace _sSerial {

// Streams the four-component records as write and read pairs that share one order, x first and w
// last. Each operator returns the stream, so callers can chain further values after a record.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVector4d& v) {
  return op << v.x << v.y << v.z << v.w;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVector4d& v) {
  return op >> v.x >> v.y >> v.z >> v.w;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVectorStruct4d& v) {
  return op << v.x << v.y << v.z << v.w;
}

// Reads in the order of the write above: the record (1, 2, 3, 4) comes back with 4 in w.
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVectorStruct4d& v) {
  return op >> v.x >> v.y >> v.z >> v.w;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sShortVectorStruct4d& v) {
  return op << v.x << v.y << v.z << v.w;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sShortVectorStruct4d& v) {
  return op >> v.x >> v.y >> v.z >> v.w;
}

}  // namespace _sSerial
