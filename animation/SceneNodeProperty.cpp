// The scene-node property: registration and evaluation.
#include "animation/SceneNodeProperty.h"

#include <cmath>

#include "animation/SkeletonFilter.h"

KORMELIN_DEFINE_CLASS(pelu, SceneNodeProperty, pelu::Libpelu)

namespace pelu {

using _sSerial::_sQuaternion;
using _sSerial::_sVector3d;

void SceneNodeProperty::calcTranslation(_sVector3d& out, float frame, bool mirror) const {
  if (!_bHasAnim) {
    out = _translation;
  } else {
    out.x = calcChannel(kSLOT_TRANSLATION + 0, frame, _translation.x);
    out.y = calcChannel(kSLOT_TRANSLATION + 1, frame, _translation.y);
    out.z = calcChannel(kSLOT_TRANSLATION + 2, frame, _translation.z);
  }
  if (mirror) out.z = -out.z;
}

void SceneNodeProperty::calcTranslation(_sVector3d& out, float frame, const SkeletonFilter* filter,
                                        unsigned long nodeIndex, bool mirror) const {
  calcTranslation(out, frame, mirror);
  if (filter == nullptr) return;
  const _sVector3d& offset = filter->getTranslationOffset(static_cast<uint32_t>(nodeIndex));
  out.x += offset.x;
  out.y += offset.y;
  out.z += mirror ? -offset.z : offset.z;
}

void SceneNodeProperty::calcScale(_sVector3d& out, float frame) const {
  if (!_bHasAnim) {
    out = _scale;
    return;
  }
  out.x = calcChannel(kSLOT_SCALE + 0, frame, _scale.x);
  out.y = calcChannel(kSLOT_SCALE + 1, frame, _scale.y);
  out.z = calcChannel(kSLOT_SCALE + 2, frame, _scale.z);
}

_sQuaternion SceneNodeProperty::_rotationAt(float frame) const {
  return {calcChannel(kSLOT_ROTATION + 0, frame, _quaternion.x), calcChannel(kSLOT_ROTATION + 1, frame, _quaternion.y),
          calcChannel(kSLOT_ROTATION + 2, frame, _quaternion.z), calcChannel(kSLOT_ROTATION + 3, frame, _quaternion.w)};
}

void SceneNodeProperty::calcQuaternion(_sQuaternion& out, float frame, bool mirror) const {
  if (!_bHasAnim) {
    out = _quaternion;
  } else {
    // The whole frame is found as a float: a frame beyond the integers (or NaN) must not reach
    // an integer conversion.
    const float whole = std::trunc(frame);
    if (frame == whole) {
      out = _rotationAt(frame);
    } else {
      const _sQuaternion q0 = _rotationAt(whole);
      const _sQuaternion q1 = _rotationAt(whole + 1.0f);
      shortestArc(out, q0, q1, frame - whole);
    }
  }
  if (mirror) {
    out.z = -out.z;
    out.w = -out.w;
  }
}

}  // namespace pelu
