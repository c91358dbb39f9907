// _sSerial::_sVariant: a tagged value, a float, a signed 32-bit integer or a colour. All three
// values are always held; the type says which is meant, and the typed setters reset the other
// two (float 0, integer 0, colour _sVector4d::zero).
//
// Stream form, 28 bytes, not in member order: the type (u32), the integer (s32), the float
// (f32), the colour (four f32, x y z w). Reading stores the four fields as read, a type other
// than 0 to 2 included. Its field kinds ("kormelin::PrimitiveField<_sSerial::_sVariant>" and
// the array kind) record the 32-bit in-memory size, 28 bytes.
#pragma once

#include <cstdint>

#include "engine/math/zirn_vector4d.h"
#include "engine/scene/Lib_sSerial.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"

namespace kormelin {
class PrimitiveOperator;
}

namespace _sSerial {

class _sVariant {
public:
  enum VARIANT_TYPE : uint32_t {
    kVARIANT_TYPE_F32 = 0,
    kVARIANT_TYPE_S32 = 1,
    kVARIANT_TYPE_COLOR = 2,
  };
  static constexpr int kStorageSize = 28;

  // An integer 0 (type 1), the float 0 and the zero colour.
  _sVariant() = default;
  explicit _sVariant(int32_t value) { setS32(value); }
  explicit _sVariant(float value) { setF32(value); }
  explicit _sVariant(const _sVector4d& value) { setColor(value); }
  ~_sVariant() { clear(); }
  _sVariant(const _sVariant&) = default;
  _sVariant& operator=(const _sVariant&) = default;

  // Reset all three values, set the type, store the value.
  void setF32(float value);
  void setS32(int32_t value);
  void setColor(const _sVector4d& value);
  // The stored value, whatever the type.
  float getF32() const { return _fValue; }
  int32_t getS32() const { return _slValue; }
  const _sVector4d& getColor() const { return _color; }

  // The type alone.
  void setVariantType(unsigned long type) { _ulType = static_cast<uint32_t>(type); }
  unsigned long getVariantType() const { return _ulType; }

  // One value alone; type and the other values unchanged.
  void setInternalValueF32(float value) { _fValue = value; }
  void setInternalValueS32(int32_t value) { _slValue = value; }
  void setInternalValueColor(const _sVector4d& value) { _color = value; }
  float getInternalValueF32() const { return _fValue; }
  int32_t getInternalValueS32() const { return _slValue; }
  const _sVector4d& getInternalValueColor() const { return _color; }

  // Resets the three values; the type stays.
  void clear();

private:
  uint32_t _ulType = kVARIANT_TYPE_S32;
  float _fValue = 0.0f;
  int32_t _slValue = 0;
  _sVector4d _color = {0.0f, 0.0f, 0.0f, 0.0f};
};

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVariant& value);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVariant& value);

}  // namespace _sSerial

KORMELIN_FIELD_TYPE(_sSerial::_sVariant, "_sSerial::_sVariant", _sSerial::_sVariant::kStorageSize,
                    _sSerial::_sVariant::kStorageSize, _sSerial::Lib_sSerial)
KORMELIN_EXTERN_FIELD_KINDS(_sSerial::_sVariant)
