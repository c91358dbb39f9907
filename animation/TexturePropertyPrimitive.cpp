// The compact texture-offset record: copies, evaluation, stored form and field kinds.
#include "animation/TexturePropertyPrimitive.h"

namespace pelu {

// Copies, evaluates and streams a texture's U and V offsets, each taken from a curve or from a
// stored constant. Copy construction goes through operator=, so a new field needs adding there and
// in both stream operators, which must keep the same order.
TexturePropertyPrimitive::TexturePropertyPrimitive(const TexturePropertyPrimitive& other)
    : SceneElementPropertyPrimitive() {
  *this = other;
}

TexturePropertyPrimitive& TexturePropertyPrimitive::operator=(const TexturePropertyPrimitive& other) {
  if (this == &other) return *this;
  SceneElementPropertyPrimitive::operator=(other);
  _offsetU = other._offsetU;
  _offsetV = other._offsetV;
  return *this;
}

TexturePropertyPrimitive::~TexturePropertyPrimitive() = default;

void TexturePropertyPrimitive::calcUVOffset(_sSerial::_sVector2d& out, float frame) const {
  float v[AnimCurvePrimitive::kMaxValueCount];
  // Each channel falls back on its own: with only the V flag set, x is _offsetU while y comes from
  // the V curve.
  out.x = channelValue(kFLAG_OFFSET_U, frame, v) ? v[0] : _offsetU;
  out.y = channelValue(kFLAG_OFFSET_V, frame, v) ? v[0] : _offsetV;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const TexturePropertyPrimitive& record) {
  record.writeHead(op);
  record.writeCurveVector(op);
  op << record._offsetU << record._offsetV;
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, TexturePropertyPrimitive& record) {
  record.readHead(op);
  record.readCurveVector(op);
  // After a failed head or curve read the offsets keep their previous values.
  if (op.getError() != 0) return op;
  op >> record._offsetU >> record._offsetV;
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::TexturePropertyPrimitive)
