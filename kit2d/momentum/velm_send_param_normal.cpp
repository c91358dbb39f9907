// Module 700: step x a fixed value.
#include "kit2d/momentum/velm_send_param_normal.h"

#include <new>

// Reads one value at the window's first frame and sends it scaled by each frame's step: value 3
// with step 0.5 adds 1.5 to every listed parameter. Without a receiver nothing is read.
_velkMomBase* _velmSendParamNormal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSendParamNormal(t, b, l);
}

_velmSendParamNormal::_velmSendParamNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmSendParamBase(t, b, l, kBlockBytes) {}

void _velmSendParamNormal::ExecCalling1st(QetMatrix*, float) {
  if (!findReceiver()) return;
  _fValue = _pMomParam.wordF32(4);
  VelmSetActive(*this);
}

void _velmSendParamNormal::Exec(QetMatrix*, float step) { send(_fValue * step); }
