// The compact texture-offset record: copies, evaluation, stored form and field kinds.
#include "animation/TexturePropertyPrimitive.h"

namespace pelu {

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

float TexturePropertyPrimitive::_offsetOf(uint16_t bit, float stored, float frame) const {
  const AnimCurvePrimitive* curve = (_flags & bit) != 0 ? channelCurve(bit) : nullptr;
  if (curve == nullptr) return stored;
  // Read into the widest value any kind writes: the stream chose the kind, not the channel.
  float v[AnimCurvePrimitive::kMaxValueCount] = {0.0f, 0.0f, 0.0f, 0.0f};
  curve->calcValue(frame, v);
  return v[0];
}

void TexturePropertyPrimitive::calcUVOffset(_sSerial::_sVector2d& out, float frame) const {
  out.x = _offsetOf(kFLAG_OFFSET_U, _offsetU, frame);
  out.y = _offsetOf(kFLAG_OFFSET_V, _offsetV, frame);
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
  if (op.getError() != 0) return op;
  op >> record._offsetU >> record._offsetV;
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::TexturePropertyPrimitive)
