// The compound rotation curve: evaluation, building, stored form and field kinds.
#include "animation/AnimCurveQuaternionCompound.h"

#include "animation/CompactBody.h"

namespace pelu {

AnimCurveQuaternionCompound::~AnimCurveQuaternionCompound() {
  for (AnimCurvePrimitive*& component : _components) {
    if (component != nullptr) component->release();
    component = nullptr;
  }
}

void AnimCurveQuaternionCompound::calcValue(float frame, void* out) const {
  float* v = static_cast<float*>(out);
  for (int c = 0; c < kComponentCount; ++c) {
    if (_components[c] != nullptr) {
      _components[c]->calcValue(frame, v + c);
    } else {
      v[c] = 0.0f;
    }
  }
}

bool AnimCurveQuaternionCompound::setComponent(int c, AnimCurvePrimitive* component) {
  if (c < 0 || c >= kComponentCount || component == nullptr) return false;
  const int kind = component->getTypeID();
  if (kind != AnimCurveShortPrimitive::kTypeID && kind != AnimCurveShortPlotPrimitive::kTypeID) return false;
  if (_components[c] != nullptr) _components[c]->release();
  _components[c] = component;
  return true;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const AnimCurveQuaternionCompound& curve) {
  body::writeComponents<AnimCurveShortPrimitive, AnimCurveShortPlotPrimitive>(
      op, curve._components, AnimCurveQuaternionCompound::kComponentCount);
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, AnimCurveQuaternionCompound& curve) {
  // A compound is read fresh; one read again lets go of what it held first.
  for (AnimCurvePrimitive*& component : curve._components) {
    if (component != nullptr) component->release();
    component = nullptr;
  }
  body::readComponents<AnimCurveShortPrimitive, AnimCurveShortPlotPrimitive>(
      op, curve._components, AnimCurveQuaternionCompound::kComponentCount);
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::AnimCurveQuaternionCompound)
