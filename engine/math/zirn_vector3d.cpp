// Stored forms of the three-component records (the constants live in zirn_math).
#include "engine/math/zirn_vector3d.h"

#include "kormelin/PrimitiveOperator.h"

namespace _sSerial {

// Streams the three-component records as matched pairs: each read takes the components in the
// order its write put them out, so both sides must change together or values come back in the
// wrong component.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVector3d& v) {
  return op << v.x << v.y << v.z;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVector3d& v) {
  return op >> v.x >> v.y >> v.z;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVectorStruct3d& v) {
  return op << v.x << v.y << v.z;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVectorStruct3d& v) {
  return op >> v.x >> v.y >> v.z;
}

// The fourth short goes out too; dropping w from either side alone would misalign whatever follows
// on the stream.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sShortVectorStruct3d& v) {
  return op << v.x << v.y << v.z << v.w;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sShortVectorStruct3d& v) {
  return op >> v.x >> v.y >> v.z >> v.w;
}

}  // namespace _sSerial
