// pelu::CameraAnimator: drives an engine camera from a full-form camera property: position,
// up vector, target and vertical field of view at a frame (each channel its curve, or the
// stored value when it has none or the property is not animated), the unit view direction,
// the perspective with the camera's own aspect, near and far, and the view. Where target and
// position coincide the direction keeps its previous value. Property and camera are borrowed;
// an animator without a camera (the scene manager had none attached) writes nothing.
#pragma once

#include "animation/Animator.h"
#include "animation/CameraProperty.h"

class _sCamera;

namespace pelu {

class CameraAnimator : public Animator {
public:
  explicit CameraAnimator(CameraProperty* property = nullptr, _sCamera* camera = nullptr);

  void update(float frame) override;
  // The property's has-animation flag.
  bool hasAnim() const override;
  ~CameraAnimator() override;

  // The same property and camera into target.
  void clone(CameraAnimator* target) const;

  CameraProperty* _pProperty;
  _sCamera* _pCamera;
};

}  // namespace pelu
