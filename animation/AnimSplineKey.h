// pelu::AnimSplineKey: one spline key with a float value: its frame, its value, its tangent as a
// 16-bit angle code and its attribute bits; and the key attributes with their name table. The
// key evaluates the cubic Hermite segment that starts at it. Keys travel as 9 bytes: frame (u16),
// value (f32), slope (s16), attribute (u8), with no padding, in the stream's byte order.
#pragma once

#include <cstdint>

#include "animation/Libpelu.h"
#include "kormelin/EnumTag.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/PrimitiveOperator.h"

namespace pelu {

struct AnimSplineKey {
  // Key attribute bits. Only kCONSTANT alone (the byte 8) and kREVERSE_SLOPE act on evaluation;
  // the others are kept and streamed.
  enum KEY_ATTRIBUTE : int32_t {
    kSPLINE = 1,
    kDEFAULT = 2,
    kREVERSE_SLOPE = 4,
    kCONSTANT = 8,
    kPOINT = 16,
  };

  int16_t slope = 0;  // tangent = tan(slope / 32767 * pi/2), value units per frame
  uint16_t frame = 0;
  float value = 0.0f;
  uint8_t attribute = 0;

  AnimSplineKey() = default;
  // slope = atan(tangent) / (pi/2) * 32767, truncated toward zero.
  AnimSplineKey(uint16_t keyFrame, float keyValue, float tangent, KEY_ATTRIBUTE keyAttribute);

  // The value at frame x of the segment from this key to next; next may lie before this key
  // (the segment from the last key back to the first, one frame long).
  float calcValue(float x, const AnimSplineKey& next) const;
  // The value the key stands for.
  float decoded() const { return value; }
};

// The five (value, name) pairs of KEY_ATTRIBUTE, closed by an entry with a null name.
extern const kormelin::EnumTag __enumAnimSplineKey__KEY_ATTRIBUTE[6];

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimSplineKey& key);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimSplineKey& key);
// An attribute on its own travels as a 32-bit enumeration value.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimSplineKey::KEY_ATTRIBUTE& value);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimSplineKey::KEY_ATTRIBUTE& value);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::AnimSplineKey, "pelu::AnimSplineKey", 9, static_cast<int>(sizeof(pelu::AnimSplineKey)),
                    pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::AnimSplineKey)
KORMELIN_FIELD_TYPE(pelu::AnimSplineKey::KEY_ATTRIBUTE, "pelu::AnimSplineKey::KEY_ATTRIBUTE", 4, 4, pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::AnimSplineKey::KEY_ATTRIBUTE)
