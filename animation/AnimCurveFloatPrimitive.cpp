// The compact keyed float curve: evaluation, building, stored form and field kinds.
#include "animation/AnimCurveFloatPrimitive.h"

#include "animation/CompactBody.h"
#include "animation/CurveEvaluation.h"

namespace pelu {

// Keeps one heap array of float-valued keys, filled by set or by the stream reader, and answers a
// frame by searching the whole array as a single key range.
AnimCurveFloatPrimitive::~AnimCurveFloatPrimitive() { body::freeArray(_keyCount, _keys); }

float AnimCurveFloatPrimitive::calcValue(float frame) const {
  // The count is signed, so a negative one becomes 0 here; converted directly, -1 would turn into
  // 4294967295 and the search would run far past the array.
  return curve::keyed(_keys, 0, static_cast<uint32_t>(_keyCount > 0 ? _keyCount : 0), frame);
}

void AnimCurveFloatPrimitive::calcValue(float frame, void* out) const { *static_cast<float*>(out) = calcValue(frame); }

bool AnimCurveFloatPrimitive::set(const AnimSplineKey* values, uint32_t n) {
  return body::copyArray(_keyCount, _keys, values, n);
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveFloatPrimitive& curve) {
  body::write(op, curve._keyCount, curve._keys);
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveFloatPrimitive& curve) {
  body::read(op, curve._keyCount, curve._keys);
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::AnimCurveFloatPrimitive)
