// pelu::TransformAnimator: drives one scene node's local matrix from a full-form scene-node
// property: the translation (with the scene object's skeleton filter), the rotation (a mirrored
// root turned half a turn about Y, w kept >= 0) and the scale at a frame, composed T * R * S.
// Its blend operations mix its values into a running value for the scene object's blending.
// Property and node are borrowed: the database and the tree outlive the animator.
//
// slerp_no_invert is the plain spherical interpolation a * sin(t W) + b * sin((1 - t) W) over
// sin W, W = acos(a . b): no shorter-arc choice, no linear fallback, so equal or opposite
// arguments (sin W = 0) give no number.
#pragma once

#include "animation/Animator.h"
#include "animation/SceneNodeProperty.h"
#include "engine/node/zirn_scene_node.h"

namespace pelu {

class SkeletonFilter;

class TransformAnimator : public Animator {
public:
  TransformAnimator(SceneNodeProperty* property, _sSceneNode* node);

  // update(frame, false, null) through the virtual slot.
  void update(float frame) override;
  // The property's has-animation flag.
  bool hasAnim() const override;
  ~TransformAnimator() override;
  // The node's local matrix from the property at the frame.
  virtual void update(float frame, bool mirror, const SkeletonFilter* filter);

  // The node's rotation at the frame (the root turn and the sign rule applied).
  void calcQuaternion(_sSerial::_sQuaternion& out, float frame, bool mirror) const;
  // Blend this animator's value at the frame into out with weight w (1: this value, 0: out).
  void calcTranslation(_sSerial::_sVector3d& out, float frame, float w, bool mirror,
                       const SkeletonFilter* filter) const;
  void calcScale(_sSerial::_sVector3d& out, float frame, float w) const;
  // Along the shorter arc, linear for nearly equal rotations; not normalised.
  void calcQuaternion(_sSerial::_sQuaternion& out, float frame, float w, bool mirror) const;
  // Writes the local matrix of the given values; the flag is not read.
  void update(const _sSerial::_sVector3d& translation, _sSerial::_sQuaternion& rotation,
              const _sSerial::_sVector3d& scale, bool flag);

  SceneNodeProperty* _pProperty;
  _sSceneNode* _pNode;
};

_sSerial::_sQuaternion slerp_no_invert(const _sSerial::_sQuaternion& a, const _sSerial::_sQuaternion& b, float t);

}  // namespace pelu
