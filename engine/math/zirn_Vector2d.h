// Two-component value records: the general-purpose vector _sVector2d with its named constants,
// and the plain float and signed 16-bit structs that vertex elements are built from. All are
// plain records copied bit for bit; the arithmetic on them is written where it is used.
#pragma once

#include <cstdint>

namespace kormelin {
class PrimitiveOperator;
}

namespace _sSerial {

struct _sVector2d {
  float x;
  float y;

  // Set before main (zirn_math); never written afterwards.
  static _sVector2d zero;
  static _sVector2d one;
  static _sVector2d half;
  static _sVector2d unitPX;
  static _sVector2d unitNX;
  static _sVector2d unitPY;
  static _sVector2d unitNY;
};

// The same layout and stored form as _sVector2d, but its own type (and field kind).
struct _sVectorStruct2d {
  float x;
  float y;
};

struct _sShortVectorStruct2d {
  int16_t x;
  int16_t y;
};

static_assert(sizeof(_sVector2d) == 8 && sizeof(_sVectorStruct2d) == 8 && sizeof(_sShortVectorStruct2d) == 4);

// Stored forms: each component through the operator's own typed operation, in member order,
// with nothing else on the stream. The operators do not look at the operator's status.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVector2d& v);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVector2d& v);
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVectorStruct2d& v);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVectorStruct2d& v);
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sShortVectorStruct2d& v);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sShortVectorStruct2d& v);

}  // namespace _sSerial
