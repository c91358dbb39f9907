// The variant, its stream form and its field kinds.
#include "engine/database/zirn_variant.h"

#include "kormelin/PrimitiveOperator.h"

namespace _sSerial {

// Resets the values but not the type, so each typed setter calls it first and then writes its own
// type and value: setF32(2.5f) on a colour leaves type 0, float 2.5, integer 0 and the zero
// colour.
void _sVariant::clear() {
  _fValue = 0.0f;
  _slValue = 0;
  _color = _sVector4d::zero;
}

void _sVariant::setF32(float value) {
  clear();
  _ulType = kVARIANT_TYPE_F32;
  _fValue = value;
}

void _sVariant::setS32(int32_t value) {
  clear();
  _ulType = kVARIANT_TYPE_S32;
  _slValue = value;
}

void _sVariant::setColor(const _sVector4d& value) {
  clear();
  _ulType = kVARIANT_TYPE_COLOR;
  _color = value;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sVariant& value) {
  // unsigned long is 64 bits wide on some platforms; the cast keeps the streamed type at 32.
  const unsigned int type = static_cast<unsigned int>(value.getVariantType());
  const int integer = value.getInternalValueS32();
  const float f = value.getInternalValueF32();
  return op << type << integer << f << value.getInternalValueColor();
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sVariant& value) {
  unsigned int type = 0;
  int integer = 0;
  float f = 0.0f;
  _sVector4d colour = {0.0f, 0.0f, 0.0f, 0.0f};
  op >> type >> integer >> f >> colour;
  // The typed setters would not do here: each clears the values stored before it.
  value.setVariantType(type);
  value.setInternalValueS32(integer);
  value.setInternalValueF32(f);
  value.setInternalValueColor(colour);
  return op;
}

}  // namespace _sSerial

KORMELIN_FIELD_KINDS(_sSerial::_sVariant)
