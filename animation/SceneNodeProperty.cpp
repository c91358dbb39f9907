// The scene-node property: registration and evaluation.
#include "animation/SceneNodeProperty.h"

#include <cmath>

#include "animation/SkeletonFilter.h"

// Evaluates a node's translation, scale and rotation at a frame, each component through calcVector
// or calcChannel with its curve slot and static value. Rotations are sampled by _rotationAt and,
// between whole frames, joined by shortestArc; mirroring and the filter's offset come last.
KORMELIN_DEFINE_CLASS(pelu, SceneNodeProperty, pelu::Libpelu)

namespace pelu {

using _sSerial::_sQuaternion;
using _sSerial::_sVector3d;

void SceneNodeProperty::calcTranslation(_sVector3d& out, float frame, bool mirror) const {
  calcVector(out, kSLOT_TRANSLATION, _translation, frame);
  if (mirror) out.z = -out.z;
}

void SceneNodeProperty::calcTranslation(_sVector3d& out, float frame, const SkeletonFilter* filter,
                                        unsigned long nodeIndex, bool mirror) const {
  calcTranslation(out, frame, mirror);
  if (filter == nullptr) return;
  const _sVector3d& offset = filter->getTranslationOffset(static_cast<uint32_t>(nodeIndex));
  out.x += offset.x;
  out.y += offset.y;
  // The translation is already mirrored here, so the offset has to match it: an offset z of 2 adds
  // -2 when mirrored.
  out.z += mirror ? -offset.z : offset.z;
}

void SceneNodeProperty::calcScale(_sVector3d& out, float frame) const { calcVector(out, kSLOT_SCALE, _scale, frame); }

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
      // Frame 4.25 takes the samples at 4 and 5 and passes 0.25 as the position between them.
      const _sQuaternion q0 = _rotationAt(whole);
      const _sQuaternion q1 = _rotationAt(whole + 1.0f);
      shortestArc(out, q0, q1, frame - whole);
    }
  }
  // A quaternion and its negative are the same rotation, so negating z and w equals negating x and
  // y.
  if (mirror) {
    out.z = -out.z;
    out.w = -out.w;
  }
}

}  // namespace pelu
