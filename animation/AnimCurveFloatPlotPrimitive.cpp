// The compact sampled float curve: evaluation, building, stored form and field kinds.
#include "animation/AnimCurveFloatPlotPrimitive.h"

#include "animation/CompactBody.h"
#include "animation/CurveEvaluation.h"

namespace pelu {

// Serves one heap array of float samples through the shared body and curve helpers, which get the
// count and the pointer together, so filling, storing and freeing work on the same pair that
// evaluation reads.
AnimCurveFloatPlotPrimitive::~AnimCurveFloatPlotPrimitive() { body::freeArray(_valCount, _vals); }

float AnimCurveFloatPlotPrimitive::calcValue(float frame) const {
  // Samples are stored as the floats they stand for, so the decoding lambda hands each back
  // unchanged.
  return curve::sampled(_vals, _valCount, frame, [](float v) { return v; });
}

void AnimCurveFloatPlotPrimitive::calcValue(float frame, void* out) const {
  *static_cast<float*>(out) = calcValue(frame);
}

// Fill the curve before sharing it: evaluation reads the count and pointer without a lock.
bool AnimCurveFloatPlotPrimitive::set(const float* values, uint32_t n) {
  return body::copyArray(_valCount, _vals, values, n);
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveFloatPlotPrimitive& curve) {
  body::write(op, curve._valCount, curve._vals);
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveFloatPlotPrimitive& curve) {
  body::read(op, curve._valCount, curve._vals);
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::AnimCurveFloatPlotPrimitive)
