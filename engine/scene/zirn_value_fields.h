// The field kinds of the engine's value types: each is a single member of a stored object
// through kormelin::PrimitiveField<T> and an array member through kormelin::ArrayField<T>,
// with kind classes named "kormelin::PrimitiveField<_sSerial::_sColor8>" and so on, owned by
// the schema library _sSerial::Lib_sSerial. Storage and element size are the type's stored
// size; dump and restore use the type's own stream operators and succeed while the
// operator's status word stays zero. Include this header wherever such a field is declared.
#pragma once

#include "engine/math/zirn_math.h"
#include "engine/scene/Lib_sSerial.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"

// X(type, stored size) for each value type with field kinds.
#define ZIRN_VALUE_FIELD_TYPES(X) \
  X(_sColor8, 4)                  \
  X(_sVector2d, 8)                \
  X(_sVector3d, 12)               \
  X(_sVector4d, 16)               \
  X(_sVectorStruct2d, 8)          \
  X(_sVectorStruct3d, 12)         \
  X(_sVectorStruct4d, 16)         \
  X(_sShortVectorStruct2d, 4)     \
  X(_sShortVectorStruct3d, 8)     \
  X(_sShortVectorStruct4d, 8)     \
  X(_sQuaternion, 16)             \
  X(_sMatrix34, 48)               \
  X(_sMatrix44, 64)

#define ZIRN_VALUE_FIELD_TYPE_(T, SIZE)                                                         \
  static_assert(sizeof(_sSerial::T) == SIZE, "the stored size of a value type is its size");   \
  KORMELIN_FIELD_TYPE(_sSerial::T, "_sSerial::" #T, SIZE, SIZE, _sSerial::Lib_sSerial)          \
  KORMELIN_EXTERN_FIELD_KINDS(_sSerial::T)
ZIRN_VALUE_FIELD_TYPES(ZIRN_VALUE_FIELD_TYPE_)
#undef ZIRN_VALUE_FIELD_TYPE_
