// The compact scene-node record: copies, evaluation, stored form and field kinds.
#include "animation/SceneNodePropertyPrimitive.h"

#include <cmath>

#include "animation/AnimSplineSegment.h"
#include "animation/SceneElementProperty.h"
#include "animation/SkeletonFilter.h"

namespace pelu {

using _sSerial::_sQuaternion;
using _sSerial::_sVector3d;

SceneNodePropertyPrimitive::SceneNodePropertyPrimitive(const SceneNodePropertyPrimitive& other)
    : SceneElementPropertyPrimitive() {
  *this = other;
}

SceneNodePropertyPrimitive& SceneNodePropertyPrimitive::operator=(const SceneNodePropertyPrimitive& other) {
  if (this == &other) return *this;
  SceneElementPropertyPrimitive::operator=(other);
  _translation = other._translation;
  _scale = other._scale;
  _quaternion = other._quaternion;
  for (unsigned int i = 0; i < kMaxCurves; ++i) _curves[i] = other._curves[i];
  _curveCount = other._curveCount;
  return *this;
}

SceneNodePropertyPrimitive::~SceneNodePropertyPrimitive() {
  for (unsigned int i = kMaxCurves; i-- > 0;) _curves[i].reset();
}

void SceneNodePropertyPrimitive::setCurveVectorSize(unsigned int n) {
  // The holders are a fixed three: a larger count would be written past them.
  _curveCount = static_cast<uint16_t>(n < kMaxCurves ? n : kMaxCurves);
}

void SceneNodePropertyPrimitive::setPrimitiveCurve(unsigned int index, AnimCurvePrimitive* curve) {
  if (index >= kMaxCurves) return;
  _curves[index].set(curve);
}

void SceneNodePropertyPrimitive::setQuaternion(const _sQuaternion& q) {
  _quaternion = {spline::truncateToS16(q.x * spline::kCodeScale), spline::truncateToS16(q.y * spline::kCodeScale),
                 spline::truncateToS16(q.z * spline::kCodeScale), spline::truncateToS16(q.w * spline::kCodeScale)};
}

_sQuaternion SceneNodePropertyPrimitive::getQuaternion() const {
  return {
      static_cast<float>(_quaternion.x) / spline::kCodeScale, static_cast<float>(_quaternion.y) / spline::kCodeScale,
      static_cast<float>(_quaternion.z) / spline::kCodeScale, static_cast<float>(_quaternion.w) / spline::kCodeScale};
}

bool SceneNodePropertyPrimitive::_vectorAt(unsigned int slot, float frame, _sVector3d& out) const {
  const AnimCurvePrimitive* curve = _curveAt(slot);
  if (curve == nullptr) return false;
  // Read into the widest value any kind writes: the stream chose the kind, not the channel.
  float v[AnimCurvePrimitive::kMaxValueCount] = {0.0f, 0.0f, 0.0f, 0.0f};
  curve->calcValue(frame, v);
  out = {v[0], v[1], v[2]};
  return true;
}

void SceneNodePropertyPrimitive::calcTranslation(_sVector3d& out, float frame, bool mirror) const {
  if ((_flags & kFLAG_TRANSLATION) == 0 || !_vectorAt(getTranslationSlot(), frame, out)) out = _translation;
  if (mirror) out.z = -out.z;
}

void SceneNodePropertyPrimitive::calcTranslation(_sVector3d& out, float frame, const SkeletonFilter* filter,
                                                 unsigned int nodeIndex, bool mirror) const {
  calcTranslation(out, frame, mirror);
  if (filter == nullptr) return;
  const _sVector3d& offset = filter->getTranslationOffset(nodeIndex);
  out.x += offset.x;
  out.y += offset.y;
  out.z += mirror ? -offset.z : offset.z;
}

void SceneNodePropertyPrimitive::calcScale(_sVector3d& out, float frame) const {
  if ((_flags & kFLAG_SCALE) == 0 || !_vectorAt(getScaleSlot(), frame, out)) out = _scale;
}

void SceneNodePropertyPrimitive::calcQuaternion(_sQuaternion& out, float frame, bool mirror) const {
  const AnimCurvePrimitive* curve = (_flags & kFLAG_ROTATION) != 0 ? _curveAt(getRotationSlot()) : nullptr;
  if (curve == nullptr) {
    out = getQuaternion();
  } else {
    // No kind writes more than a quaternion, so the curves write straight into one; a kind
    // that writes fewer values (the stream chose it, not the channel) leaves the rest 0, at
    // whole frames as between them. The whole frame is found as a float: a frame beyond the
    // integers (or NaN) must not reach an integer conversion.
    const float whole = std::trunc(frame);
    if (frame == whole) {
      out = {0.0f, 0.0f, 0.0f, 0.0f};
      curve->calcValue(frame, &out);
    } else {
      _sQuaternion a = {0.0f, 0.0f, 0.0f, 0.0f};
      _sQuaternion b = {0.0f, 0.0f, 0.0f, 0.0f};
      curve->calcValue(whole, &a);
      curve->calcValue(whole + 1.0f, &b);
      SceneElementProperty::shortestArc(out, a, b, frame - whole);
    }
  }
  if (mirror) {
    out.z = -out.z;
    out.w = -out.w;
  }
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const SceneNodePropertyPrimitive& record) {
  record.writeHead(op);
  const uint32_t count = record._curveCount < SceneNodePropertyPrimitive::kMaxCurves
                             ? record._curveCount
                             : SceneNodePropertyPrimitive::kMaxCurves;
  op << count;
  for (uint32_t i = 0; i < count; ++i) op << record._curves[i];
  const _sQuaternion q = record.getQuaternion();
  op << record._translation << q << record._scale;
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, SceneNodePropertyPrimitive& record) {
  record.readHead(op);
  uint32_t count = 0;
  op >> count;
  if (op.getError() != 0) return op;
  // Three holders is all a record has: a longer list is not a record, and is refused before
  // anything is read into them.
  if (count > SceneNodePropertyPrimitive::kMaxCurves) {
    op._error = kormelin::PrimitiveOperator::kERROR_BAD_LENGTH;
    return op;
  }
  for (AnimCurveDelegater& holder : record._curves) holder.reset();
  record._curveCount = static_cast<uint16_t>(count);
  for (uint32_t i = 0; i < count; ++i) {
    op >> record._curves[i];
    if (op.getError() != 0) return op;
  }
  _sQuaternion q = {0.0f, 0.0f, 0.0f, 0.0f};
  op >> record._translation >> q >> record._scale;
  record.setQuaternion(q);
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::SceneNodePropertyPrimitive)
