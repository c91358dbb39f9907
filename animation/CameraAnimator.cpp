// The camera animator.
#include "animation/CameraAnimator.h"

#include <cmath>

#include "engine/scene/zirn_camera.h"

namespace pelu {

using _sSerial::_sVector3d;

CameraAnimator::CameraAnimator(CameraProperty* property, _sCamera* camera) : _pProperty(property), _pCamera(camera) {}

CameraAnimator::~CameraAnimator() = default;

bool CameraAnimator::hasAnim() const { return _pProperty != nullptr && _pProperty->_bHasAnim; }

// Copies only the pointers, so both animators then drive the same camera; target must not be null.
void CameraAnimator::clone(CameraAnimator* target) const {
  target->_pProperty = _pProperty;
  target->_pCamera = _pCamera;
}

void CameraAnimator::update(float frame) {
  if (_pProperty == nullptr || _pCamera == nullptr) return;
  const CameraProperty& p = *_pProperty;
  _sCamera& c = *_pCamera;
  p.calcVector(c.vPosition, CameraProperty::kSLOT_POSITION, p._position, frame);
  p.calcVector(c.vUp, CameraProperty::kSLOT_UP_VECTOR, p._upVector, frame);
  p.calcVector(c.vInterest, CameraProperty::kSLOT_TARGET, p._target, frame);
  const float fovY = p.calcFovY(frame);
  // Reads the position and target just written to the camera, so it must follow the calcVector
  // calls. Position (0, 0, 5) and target (0, 0, 0) give length 5 and direction (0, 0, -1).
  const _sVector3d d = {c.vInterest.x - c.vPosition.x, c.vInterest.y - c.vPosition.y, c.vInterest.z - c.vPosition.z};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (length > 0.0f) c.vDirection = {d.x / length, d.y / length, d.z / length};
  // Aspect, near and far are read from the camera at each update, so values set there stay in
  // effect.
  c.setPerspective(fovY, c.fAspect, c.fNear, c.fFar);
  c.setLookAt();
}

}  // namespace pelu
