// Module 712: a value spread over the leaves of an emission.
#include "kit2d/momentum/velm_send_param_equal_space.h"

#include <new>

// Fixes one value per leaf at the window's first frame from the leaf's place in its emission, then
// sends it scaled by the step. SetUp returns null when memory runs out.
_velkMomBase* _velmSendParamEqualSpace::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSendParamEqualSpace(t, b, l);
}

_velmSendParamEqualSpace::_velmSendParamEqualSpace(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmSendParamBase(t, b, l, kBlockBytes) {}

void _velmSendParamEqualSpace::ExecCalling1st(QetMatrix*, float) {
  if (!findReceiver()) return;
  const float first = _pMomParam.wordF32(4);
  const float last = _pMomParam.wordF32(8);
  const uint32_t m = _pLeafStatus != nullptr ? _pLeafStatus->madeCount : 0u;
  const uint32_t j = _pLeafStatus != nullptr ? _pLeafStatus->madeIndex : 0u;
  // With first 10, last 20 and m 5, leaf 2 gets 10 + 2 x 10 / 4 = 15. Below two leaves, or without
  // a leaf status, the midpoint avoids dividing by zero.
  _fValue = m >= 2 ? first + static_cast<float>(j) * (last - first) / static_cast<float>(m - 1)
                   : first + (last - first) * 0.5f;
  VelmSetActive(*this);
}

void _velmSendParamEqualSpace::Exec(QetMatrix*, float step) { send(_fValue * step); }
