// The compact-form transform animator.
#include "animation/TransformAnimatorPrimitive.h"

#include <cmath>

#include "animation/AnimatorMath.h"
#include "animation/Environment.h"
#include "engine/node/zirn_tree.h"

namespace pelu {

using _sSerial::_sMatrix34;
using _sSerial::_sQuaternion;
using _sSerial::_sVector3d;

namespace {

// The rotation of the matrix's linear part (the usual conversion: by the trace when it is not
// negative, else by the largest diagonal term, x before y before z on a tie).
_sQuaternion rotationOf(const _sMatrix34& matrix) {
  const float(&m)[3][4] = matrix.m;
  const float trace = m[0][0] + m[1][1] + m[2][2];
  _sQuaternion r;
  // Here s is twice w and at least 1, so the divisions below stay well conditioned. The identity
  // has trace 3, giving s = 2, w = 1 and zeros for the rest.
  if (trace >= 0.0f) {
    const float s = std::sqrt(trace + 1.0f);
    r.w = s / 2.0f;
    r.x = (m[2][1] - m[1][2]) / (2.0f * s);
    r.y = (m[0][2] - m[2][0]) / (2.0f * s);
    r.z = (m[1][0] - m[0][1]) / (2.0f * s);
  } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
    const float s = std::sqrt(m[0][0] - m[1][1] - m[2][2] + 1.0f);
    r.x = s / 2.0f;
    r.y = (m[1][0] + m[0][1]) / (2.0f * s);
    r.z = (m[0][2] + m[2][0]) / (2.0f * s);
    r.w = (m[2][1] - m[1][2]) / (2.0f * s);
  } else if (m[1][1] >= m[2][2]) {
    const float s = std::sqrt(m[1][1] - m[0][0] - m[2][2] + 1.0f);
    r.y = s / 2.0f;
    r.x = (m[1][0] + m[0][1]) / (2.0f * s);
    r.z = (m[2][1] + m[1][2]) / (2.0f * s);
    r.w = (m[0][2] - m[2][0]) / (2.0f * s);
  } else {
    const float s = std::sqrt(m[2][2] - m[0][0] - m[1][1] + 1.0f);
    r.z = s / 2.0f;
    r.x = (m[0][2] + m[2][0]) / (2.0f * s);
    r.y = (m[2][1] + m[1][2]) / (2.0f * s);
    r.w = (m[1][0] - m[0][1]) / (2.0f * s);
  }
  return r;
}

}  // namespace

// The null defaults allow an empty animator as a target for clone(); it must get its record and
// node before it is evaluated.
TransformAnimatorPrimitive::TransformAnimatorPrimitive(const SceneNodePropertyPrimitive* record, _sSceneNode* node)
    : _pProperty(record), _pNode(node) {}

TransformAnimatorPrimitive::~TransformAnimatorPrimitive() = default;

// Calls the virtual three-argument form, so a derived class that overrides only that one is
// reached from here too.
void TransformAnimatorPrimitive::update(float frame) { update(frame, false, nullptr); }

bool TransformAnimatorPrimitive::hasAnim() const { return _pProperty->isAnimated(); }

void TransformAnimatorPrimitive::update(float frame, bool swap, const SkeletonFilter* filter) {
  animator::writePose(*_pProperty, _pNode, frame, swap, filter);
}

void TransformAnimatorPrimitive::clone(TransformAnimatorPrimitive* target, _sTree* tree) const {
  _sNode* n = tree->getNode(_pNode->ulID);
  // The type bit is tested before the cast, because a node found by number need not be a scene
  // node. If it is not one, the target gets a null node.
  clone(target, n != nullptr && (n->ulType & _sNode::kSCENE_NODE) != 0 ? static_cast<_sSceneNode*>(n) : nullptr);
}

void TransformAnimatorPrimitive::clone(TransformAnimatorPrimitive* target, _sSceneNode* node) const {
  // The record is shared, not duplicated, so it has to outlive every copy as well.
  target->_pProperty = _pProperty;
  target->_pNode = node;
}

void TransformAnimatorPrimitive::calcTranslation(_sVector3d& value, float frame, float w, bool swap,
                                                 const SkeletonFilter* filter) const {
  animator::blendTranslation(*_pProperty, _pNode, value, frame, w, swap, filter);
}

void TransformAnimatorPrimitive::calcScale(_sVector3d& value, float frame, float w) const {
  animator::blendScale(*_pProperty, value, frame, w);
}

void TransformAnimatorPrimitive::calcQuaternion(_sQuaternion& value, float frame, float w, bool swap) const {
  // Exactly 0 selects the same rotation blend as the full form; any other value switches to the
  // reference arc, and its size is not used here.
  if (Environment::_invSlerpEpsilon == 0.0f) {
    animator::blendRotation(*_pProperty, _pNode, value, frame, w, swap);
    return;
  }
  // The arc whose result lies nearer the node's present rotation.
  const _sQuaternion a = animator::nodeRotation(*_pProperty, _pNode, frame, swap);
  // Read from the matrix as last written. During row blending the base animator writes only after
  // all partners are mixed, so this is still the rotation from before the blend.
  const _sQuaternion reference = rotationOf(_pNode->mtxLocal);
  // value is both an operand and the destination, and w is the weight of a, this animator's
  // rotation.
  SceneElementProperty::slerp(value, a, value, w, &reference);
}

void TransformAnimatorPrimitive::calcQuaternion(_sQuaternion& out, float frame, bool swap) const {
  out = animator::nodeRotation(*_pProperty, _pNode, frame, swap);
}

void TransformAnimatorPrimitive::update(const _sVector3d& translation, _sQuaternion& rotation,
                                        const _sVector3d& scale, bool) {
  // Used by row blending to store the mixed values; the record is not consulted.
  animator::writeLocal(_pNode, translation, rotation, scale);
}

}  // namespace pelu
