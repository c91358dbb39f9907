// Module 452: the camera's roll from senders.
#include "kit2d/momentum/velm_camera_roll.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/render/xol_env.h"

// Adds up the degrees sent to parameter 0 and writes them to the current camera's roll as an
// integer angle. Senders add through SetExternControlParam or reach the same field through
// _externParamSlot. ExecCallingNow reads the sum without resetting it, so ClearExternControlParam
// must run between frames or old values would carry over.
_velkMomBase* _velmCameraRoll::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmCameraRoll(t, b, l);
}

_velmCameraRoll::_velmCameraRoll(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmCameraRoll::ExecCallingNow(QetMatrix*, float) {
  XolCamera* camera = g_pEnv != nullptr ? g_pEnv->_pCurrentCamera : nullptr;
  if (VelmBadData(*this) || camera == nullptr) return;
  const int32_t base = _pMomParam.word(0) != 0 ? camera->GetRoll() : 0;
  // A sent sum of 90 degrees becomes 16384, a quarter of the 65536 units in a turn.
  camera->SetRoll(VelmAngleAdd(base, QetTruncToInt32(_fRoll * kQetDegreeToAngle)));
}

void _velmCameraRoll::SetExternControlParam(unsigned long index, float value) {
  if (index == 0) _fRoll += value;
}

float* _velmCameraRoll::_externParamSlot(unsigned long index) { return index == 0 ? &_fRoll : nullptr; }

void _velmCameraRoll::ClearExternControlParam() { _fRoll = 0.0f; }
