// The compact sampled 16-bit curve: evaluation, building, stored form and field kinds.
#include "animation/AnimCurveShortPlotPrimitive.h"

#include "animation/CompactBody.h"
#include "animation/CurveEvaluation.h"

namespace pelu {

// Holds one heap array of signed 16-bit samples, filled by set or by the stream reader, and turns
// them into floats only during evaluation, so the stored form keeps the raw integers.
AnimCurveShortPlotPrimitive::~AnimCurveShortPlotPrimitive() { body::freeArray(_valCount, _vals); }

float AnimCurveShortPlotPrimitive::calcValue(float frame) const {
  // Dividing by 32767 maps 32767 to exactly 1 and 16384 to about 0.50002; -32768 lands slightly
  // below -1, so callers can't count on a strict -1 to 1 range.
  return curve::sampled(_vals, _valCount, frame, [](int16_t v) { return static_cast<float>(v) / 32767.0f; });
}

void AnimCurveShortPlotPrimitive::calcValue(float frame, void* out) const {
  *static_cast<float*>(out) = calcValue(frame);
}

bool AnimCurveShortPlotPrimitive::set(const int16_t* values, uint32_t n) {
  return body::copyArray(_valCount, _vals, values, n);
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveShortPlotPrimitive& curve) {
  body::write(op, curve._valCount, curve._vals);
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveShortPlotPrimitive& curve) {
  body::read(op, curve._valCount, curve._vals);
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::AnimCurveShortPlotPrimitive)
