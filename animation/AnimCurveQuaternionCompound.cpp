// The compound rotation curve: evaluation, building, stored form and field kinds.
#include "animation/AnimCurveQuaternionCompound.h"

#include "animation/CompactBody.h"

namespace pelu {

AnimCurveQuaternionCompound::~AnimCurveQuaternionCompound() { body::releaseComponents(_components, kComponentCount); }

void AnimCurveQuaternionCompound::calcValue(float frame, void* out) const {
  body::componentValues(_components, kComponentCount, frame, static_cast<float*>(out));
}

bool AnimCurveQuaternionCompound::setComponent(int c, AnimCurvePrimitive* component) {
  return body::takeComponent<AnimCurveShortPrimitive, AnimCurveShortPlotPrimitive>(_components, kComponentCount, c,
                                                                                   component);
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveQuaternionCompound& curve) {
  body::writeComponents<AnimCurveShortPrimitive, AnimCurveShortPlotPrimitive>(
      op, curve._components, AnimCurveQuaternionCompound::kComponentCount);
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveQuaternionCompound& curve) {
  // A compound is read fresh; one read again lets go of what it held first.
  body::releaseComponents(curve._components, AnimCurveQuaternionCompound::kComponentCount);
  body::readComponents<AnimCurveShortPrimitive, AnimCurveShortPlotPrimitive>(
      op, curve._components, AnimCurveQuaternionCompound::kComponentCount);
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::AnimCurveQuaternionCompound)
