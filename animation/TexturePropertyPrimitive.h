// pelu::TexturePropertyPrimitive: the compact animation of one texture's offset, bound to a
// model's texture by name. Flag bits: 0x01 U offset, 0x02 V offset animated. The U curve, when
// there is one, comes first in the curve vector and the V curve after it; a channel that is not
// animated (or whose curve is missing) takes its stored offset.
//
// Stored form: the head (name, flags, index), the curve count (u32) and curves, U offset (f32),
// V offset (f32).
#pragma once

#include <cstdint>

#include "animation/Libpelu.h"
#include "animation/SceneElementPropertyPrimitive.h"
#include "engine/math/zirn_Vector2d.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"

namespace pelu {

class TexturePropertyPrimitive : public SceneElementPropertyPrimitive {
public:
  enum FLAG : uint16_t {
    kFLAG_OFFSET_U = 0x01,
    kFLAG_OFFSET_V = 0x02,
  };

  float _offsetU = 0.0f;
  float _offsetV = 0.0f;

  TexturePropertyPrimitive() = default;
  TexturePropertyPrimitive(const TexturePropertyPrimitive& other);
  // The head with the shared curves, and the stored offsets.
  TexturePropertyPrimitive& operator=(const TexturePropertyPrimitive& other);
  ~TexturePropertyPrimitive() override;

  void calcUVOffset(_sSerial::_sVector2d& out, float frame) const;

  TexturePropertyPrimitive& setHasOffsetUAnim(bool on) { return _setFlag(kFLAG_OFFSET_U, on); }
  TexturePropertyPrimitive& setHasOffsetVAnim(bool on) { return _setFlag(kFLAG_OFFSET_V, on); }

private:
  TexturePropertyPrimitive& _setFlag(uint16_t bit, bool on) {
    _flags = static_cast<uint16_t>(on ? _flags | bit : _flags & ~bit);
    return *this;
  }

  friend kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, TexturePropertyPrimitive& r);
  friend kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const TexturePropertyPrimitive& r);
};

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const TexturePropertyPrimitive& record);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, TexturePropertyPrimitive& record);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::TexturePropertyPrimitive, "pelu::TexturePropertyPrimitive", 0,
                    static_cast<int>(sizeof(pelu::TexturePropertyPrimitive)), pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::TexturePropertyPrimitive)
