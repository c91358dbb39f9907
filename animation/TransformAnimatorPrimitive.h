// pelu::TransformAnimatorPrimitive: drives one scene node's local matrix from a compact
// scene-node record, as the full-form transform animator does from a property, with every
// working value in the call (copies are made and may run on a worker thread). The swap flag
// is the animation's left/right swap, the records' mirror flag. While the library's
// _invSlerpEpsilon is not 0 the rotation blend chooses its arc by the node's current rotation.
// It can be copied onto another node, or onto the node of the same number in another tree.
// Record and node are borrowed.
#pragma once

#include "animation/Animator.h"
#include "animation/SceneNodePropertyPrimitive.h"
#include "engine/node/zirn_scene_node.h"

class _sTree;

namespace pelu {

class SkeletonFilter;

class TransformAnimatorPrimitive : public Animator {
public:
  explicit TransformAnimatorPrimitive(const SceneNodePropertyPrimitive* record = nullptr, _sSceneNode* node = nullptr);

  // update(frame, false, null) through the virtual slot.
  void update(float frame) override;
  // The record animates its translation, rotation or scale.
  bool hasAnim() const override;
  ~TransformAnimatorPrimitive() override;
  virtual void update(float frame, bool swap, const SkeletonFilter* filter);
  // Makes target (fresh storage of the same class) a copy on the tree's node of this node's
  // number (null when the tree has no such scene node), through the node form.
  virtual void clone(TransformAnimatorPrimitive* target, _sTree* tree) const;
  // Makes target a copy of this animator on the node.
  virtual void clone(TransformAnimatorPrimitive* target, _sSceneNode* node) const;

  // Blend this animator's value at the frame into the value with weight w (1: this value,
  // 0: the value passed in).
  void calcTranslation(_sSerial::_sVector3d& value, float frame, float w, bool swap, const SkeletonFilter* filter) const;
  void calcScale(_sSerial::_sVector3d& value, float frame, float w) const;
  void calcQuaternion(_sSerial::_sQuaternion& value, float frame, float w, bool swap) const;
  // The node's rotation at the frame (the root turn and the sign rule applied).
  void calcQuaternion(_sSerial::_sQuaternion& out, float frame, bool swap) const;
  // Writes the local matrix of the given values; the flag is not read, the rotation not changed.
  void update(const _sSerial::_sVector3d& translation, _sSerial::_sQuaternion& rotation,
              const _sSerial::_sVector3d& scale, bool flag);

  const SceneNodePropertyPrimitive* _pProperty;
  _sSceneNode* _pNode;
};

}  // namespace pelu
