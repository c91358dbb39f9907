// Module 450: the camera's eye from the leaf.
#include "kit2d/momentum/velm_camera_position.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/render/xol_env.h"

// Keeps the current camera's eye tied to the leaf's matrix, one write a frame. ExecCalling1st
// reads the camera's eye when the relative flag is set, and ExecCallingNow later derives each new
// eye from it. The camera is looked up again on each call, so no pointer to it is held between
// frames.
_velkMomBase* _velmCameraPosition::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmCameraPosition(t, b, l);
}

namespace {

XolCamera* currentCamera() { return g_pEnv != nullptr ? g_pEnv->_pCurrentCamera : nullptr; }

}  // namespace

_velmCameraPosition::_velmCameraPosition(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmCameraPosition::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this) || _pMomParam.word(0) == 0) return;
  // Without a camera at the window's first frame the start eye stays the origin.
  if (XolCamera* camera = currentCamera()) camera->GetPosition(&_vStartEye);
}

void _velmCameraPosition::ExecCallingNow(QetMatrix* m, float) {
  XolCamera* camera = currentCamera();
  if (VelmBadData(*this) || m == nullptr || camera == nullptr) return;
  if (_pMomParam.word(0) != 0) {
    // The matrix acts on the start eye and not on the last result: a start of (1, 0, 0) under a
    // translation of (5, 0, 0) gives (6, 0, 0) however many frames pass.
    QetMatrixCalcPoint(&_vEye, m, &_vStartEye);
  } else {
    QetMatrixGetTranslate(&_vEye, m);
  }
  _vEye.w = 0.0f;
  camera->SetPosition(&_vEye);
}
