// The compound three-component curve: evaluation, building, stored form and field kinds.
#include "animation/AnimCurveVec3Compound.h"

#include "animation/CompactBody.h"

namespace pelu {

AnimCurveVec3Compound::~AnimCurveVec3Compound() {
  for (AnimCurvePrimitive*& component : _components) {
    if (component != nullptr) component->release();
    component = nullptr;
  }
}

void AnimCurveVec3Compound::calcValue(float frame, void* out) const {
  float* v = static_cast<float*>(out);
  for (int c = 0; c < kComponentCount; ++c) {
    if (_components[c] != nullptr) {
      _components[c]->calcValue(frame, v + c);
    } else {
      v[c] = 0.0f;
    }
  }
}

bool AnimCurveVec3Compound::setComponent(int c, AnimCurvePrimitive* component) {
  if (c < 0 || c >= kComponentCount || component == nullptr) return false;
  const int kind = component->getTypeID();
  if (kind != AnimCurveFloatPrimitive::kTypeID && kind != AnimCurveFloatPlotPrimitive::kTypeID) return false;
  if (_components[c] != nullptr) _components[c]->release();
  _components[c] = component;
  return true;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveVec3Compound& curve) {
  body::writeComponents<AnimCurveFloatPrimitive, AnimCurveFloatPlotPrimitive>(op, curve._components,
                                                                              AnimCurveVec3Compound::kComponentCount);
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveVec3Compound& curve) {
  // A compound is read fresh; one read again lets go of what it held first.
  for (AnimCurvePrimitive*& component : curve._components) {
    if (component != nullptr) component->release();
    component = nullptr;
  }
  body::readComponents<AnimCurveFloatPrimitive, AnimCurveFloatPlotPrimitive>(op, curve._components,
                                                                             AnimCurveVec3Compound::kComponentCount);
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::AnimCurveVec3Compound)
