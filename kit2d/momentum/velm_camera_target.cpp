// Module 451: the camera's target from the leaf.
#include "kit2d/momentum/velm_camera_target.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/render/xol_env.h"

// Writes the current camera's target from the leaf's matrix once a frame. The module carries
// nothing from frame to frame: _vTarget is filled before each use, and in relative mode the camera
// itself holds the previous result.
_velkMomBase* _velmCameraTarget::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmCameraTarget(t, b, l);
}

_velmCameraTarget::_velmCameraTarget(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmCameraTarget::ExecCallingNow(QetMatrix* m, float) {
  XolCamera* camera = g_pEnv != nullptr ? g_pEnv->_pCurrentCamera : nullptr;
  if (VelmBadData(*this) || m == nullptr || camera == nullptr) return;
  if (_pMomParam.word(0) != 0) {
    KfVector current;
    camera->GetTarget(&current);
    // Under a steady translation of (1, 0, 0), a target that starts at the origin and is set by
    // nothing else goes to x = 1, 2, 3 in successive frames.
    QetMatrixCalcPoint(&_vTarget, m, &current);
  } else {
    QetMatrixGetTranslate(&_vTarget, m);
  }
  _vTarget.w = 0.0f;
  camera->SetTarget(&_vTarget);
}
