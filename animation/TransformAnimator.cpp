// The full-form transform animator.
#include "animation/TransformAnimator.h"

#include <cmath>

#include "animation/AnimatorMath.h"
#include "animation/SceneElementProperty_local.h"

namespace pelu {

using _sSerial::_sQuaternion;
using _sSerial::_sVector3d;

// Stores two pointers that the methods use without a null test, so both must be set before the
// first call. Evaluation, mixing and writing are left to the animator functions, which the compact
// form uses too.
TransformAnimator::TransformAnimator(SceneNodeProperty* property, _sSceneNode* node)
    : _pProperty(property), _pNode(node) {}

TransformAnimator::~TransformAnimator() = default;

void TransformAnimator::update(float frame) { update(frame, false, nullptr); }

bool TransformAnimator::hasAnim() const { return _pProperty->_bHasAnim; }

void TransformAnimator::update(float frame, bool mirror, const SkeletonFilter* filter) {
  animator::writePose(*_pProperty, _pNode, frame, mirror, filter);
}

void TransformAnimator::calcQuaternion(_sQuaternion& out, float frame, bool mirror) const {
  // Replaces out entirely, unlike the weighted overload, which needs a valid running value in it.
  out = animator::nodeRotation(*_pProperty, _pNode, frame, mirror);
}

void TransformAnimator::calcTranslation(_sVector3d& out, float frame, float w, bool mirror,
                                        const SkeletonFilter* filter) const {
  animator::blendTranslation(*_pProperty, _pNode, out, frame, w, mirror, filter);
}

void TransformAnimator::calcScale(_sVector3d& out, float frame, float w) const {
  // Scale takes neither mirror flag nor filter; those affect only the other two parts.
  animator::blendScale(*_pProperty, out, frame, w);
}

void TransformAnimator::calcQuaternion(_sQuaternion& out, float frame, float w, bool mirror) const {
  animator::blendRotation(*_pProperty, _pNode, out, frame, w, mirror);
}

void TransformAnimator::update(const _sVector3d& translation, _sQuaternion& rotation, const _sVector3d& scale,
                               bool) {
  animator::writeLocal(_pNode, translation, rotation, scale);
}

_sQuaternion slerp_no_invert(const _sQuaternion& a, const _sQuaternion& b, float t) {
  // Both arguments must have unit length: the dot product is taken as a cosine, and acos() gives
  // NaN outside -1 to 1.
  const float omega = std::acos(quaternion::dot(a, b));
  const float s = std::sin(omega);
  // t is the weight of a, so t = 1 gives a and t = 0 gives b. At a right angle, t = 0.25 weighs a
  // by sin 22.5° = 0.38 and b by sin 67.5° = 0.92.
  return quaternion::combine(std::sin(t * omega) / s, a, std::sin((1.0f - t) * omega) / s, b);
}

}  // namespace pelu
