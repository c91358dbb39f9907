// The compound three-component curve: evaluation, building, stored form and field kinds.
#include "animation/AnimCurveVec3Compound.h"

#include "animation/CompactBody.h"

namespace pelu {

// Gathers three separately owned curves into one x, y, z value, leaving the work to the shared
// body helpers, which get the same component array and count each time. Building, writing and
// reading all name the same two curve classes, keyed float and sampled float, so a component
// accepted in memory is also one the stored form covers.
AnimCurveVec3Compound::~AnimCurveVec3Compound() { body::releaseComponents(_components, kComponentCount); }

void AnimCurveVec3Compound::calcValue(float frame, void* out) const {
  // The cast is unchecked: out must point to room for three floats.
  body::componentValues(_components, kComponentCount, frame, static_cast<float*>(out));
}

bool AnimCurveVec3Compound::setComponent(int c, AnimCurvePrimitive* component) {
  return body::takeComponent<AnimCurveFloatPrimitive, AnimCurveFloatPlotPrimitive>(_components, kComponentCount, c,
                                                                                   component);
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveVec3Compound& curve) {
  body::writeComponents<AnimCurveFloatPrimitive, AnimCurveFloatPlotPrimitive>(op, curve._components,
                                                                              AnimCurveVec3Compound::kComponentCount);
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveVec3Compound& curve) {
  // A compound is read fresh; one read again lets go of what it held first.
  body::releaseComponents(curve._components, AnimCurveVec3Compound::kComponentCount);
  // The class arguments stand in the same order as in the writer; change both together, or stored
  // kinds and classes no longer agree.
  body::readComponents<AnimCurveFloatPrimitive, AnimCurveFloatPlotPrimitive>(op, curve._components,
                                                                             AnimCurveVec3Compound::kComponentCount);
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::AnimCurveVec3Compound)
