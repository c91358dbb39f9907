// The compact keyed 16-bit curve: evaluation, building, stored form and field kinds.
#include "animation/AnimCurveShortPrimitive.h"

#include "animation/CompactBody.h"
#include "animation/CurveEvaluation.h"

namespace pelu {

// Wraps one heap array of 16-bit keys for use as a curve by itself or as a component of a compound
// curve, with set or the stream reader filling the same count and pointer that evaluation
// searches.
AnimCurveShortPrimitive::~AnimCurveShortPrimitive() { body::freeArray(_keyCount, _keys); }

float AnimCurveShortPrimitive::calcValue(float frame) const {
  // A count of 0 or less gives the empty range 0 to 0, so the unsigned conversion never sees a
  // negative number.
  return curve::keyed(_keys, 0, static_cast<uint32_t>(_keyCount > 0 ? _keyCount : 0), frame);
}

// The one-argument overload does the work; out needs room for a single float.
void AnimCurveShortPrimitive::calcValue(float frame, void* out) const { *static_cast<float*>(out) = calcValue(frame); }

bool AnimCurveShortPrimitive::set(const AnimSplineKeyShort* values, uint32_t n) {
  return body::copyArray(_keyCount, _keys, values, n);
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveShortPrimitive& curve) {
  body::write(op, curve._keyCount, curve._keys);
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveShortPrimitive& curve) {
  body::read(op, curve._keyCount, curve._keys);
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::AnimCurveShortPrimitive)
