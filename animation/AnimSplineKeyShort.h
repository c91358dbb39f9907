// pelu::AnimSplineKeyShort: a spline key whose value is a 16-bit fraction (v stands for
// v / 32767, so -32768 stands for -1.0000305), evaluated on decoded values. Keys travel as 7
// bytes: frame (u16), value (s16), slope (s16), attribute (u8), with no padding.
#pragma once

#include <cstdint>

#include "animation/AnimSplineKey.h"

namespace pelu {

struct AnimSplineKeyShort {
  int16_t slope = 0;
  uint16_t frame = 0;
  int16_t value = 0;
  uint8_t attribute = 0;

  AnimSplineKeyShort() = default;
  // slope as for the float key; value = keyValue * 32767 truncated toward zero (keyValue in
  // [-1, 1]; beyond it the nearest end of the code).
  AnimSplineKeyShort(uint16_t keyFrame, float keyValue, float tangent, AnimSplineKey::KEY_ATTRIBUTE keyAttribute);

  // The decoded value at frame x of the segment from this key to next.
  float calcValue(float x, const AnimSplineKeyShort& next) const;
  float decoded() const { return static_cast<float>(value) / 32767.0f; }
};

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimSplineKeyShort& key);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimSplineKeyShort& key);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::AnimSplineKeyShort, "pelu::AnimSplineKeyShort", 7,
                    static_cast<int>(sizeof(pelu::AnimSplineKeyShort)), pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::AnimSplineKeyShort)
