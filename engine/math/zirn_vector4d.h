// Four-component value records: the general-purpose vector _sVector4d with its named constants
// (also used as a program register, a bounding sphere or a texture rectangle), and the plain
// float and signed 16-bit structs of the vertex elements.
#pragma once

#include <cstdint>

namespace kormelin {
class PrimitiveOperator;
}

namespace _sSerial {

struct _sVector4d {
  float x;
  float y;
  float z;
  float w;

  // Set before main (zirn_math); never written afterwards.
  static _sVector4d zero;
  static _sVector4d one;
  static _sVector4d half;
  static _sVector4d unitPX;
  static _sVector4d unitNX;
  static _sVector4d unitPY;
  static _sVector4d unitNY;
  static _sVector4d unitPZ;
  static _sVector4d unitNZ;
  static _sVector4d unitPW;
  static _sVector4d unitNW;
};

// The same layout and stored form as _sVector4d, but its own type (and field kind).
struct _sVectorStruct4d {
  float x;
  float y;
  float z;
  float w;
};

struct _sShortVectorStruct4d {
  int16_t x;
  int16_t y;
  int16_t z;
  int16_t w;
};

static_assert(sizeof(_sVector4d) == 16 && sizeof(_sVectorStruct4d) == 16 && sizeof(_sShortVectorStruct4d) == 8);

// Stored forms: each component through the operator's own typed operation, in member order,
// with nothing else on the stream. The operators do not look at the operator's status.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVector4d& v);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVector4d& v);
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVectorStruct4d& v);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVectorStruct4d& v);
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sShortVectorStruct4d& v);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sShortVectorStruct4d& v);

}  // namespace _sSerial
