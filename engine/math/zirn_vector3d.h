// Three-component value records: the general-purpose vector _sVector3d with its named
// constants, the plain float struct of the vertex elements, and the signed 16-bit struct that
// carries a fourth component so that it is the size of its four-component twin.
#pragma once

#include <cstdint>

namespace kormelin {
class PrimitiveOperator;
}

namespace _sSerial {

struct _sVector3d {
  float x;
  float y;
  float z;

  // Set before main (zirn_math); never written afterwards.
  static _sVector3d zero;
  static _sVector3d one;
  static _sVector3d half;
  static _sVector3d unitPX;
  static _sVector3d unitNX;
  static _sVector3d unitPY;
  static _sVector3d unitNY;
  static _sVector3d unitPZ;
  static _sVector3d unitNZ;
};

// The same layout and stored form as _sVector3d, but its own type (and field kind).
struct _sVectorStruct3d {
  float x;
  float y;
  float z;
};

// Four components although it is named for three: w is stored, copied and streamed with the
// others, so a short normal is as wide as a short tangent.
struct _sShortVectorStruct3d {
  int16_t x;
  int16_t y;
  int16_t z;
  int16_t w;
};

static_assert(sizeof(_sVector3d) == 12 && sizeof(_sVectorStruct3d) == 12 && sizeof(_sShortVectorStruct3d) == 8);

// Stored forms: each component through the operator's own typed operation, in member order,
// with nothing else on the stream. The operators do not look at the operator's status.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVector3d& v);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVector3d& v);
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVectorStruct3d& v);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVectorStruct3d& v);
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sShortVectorStruct3d& v);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sShortVectorStruct3d& v);

}  // namespace _sSerial
