// Module 303: the sum of what senders sent.
#include "kit2d/momentum/velm_uv_set.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/momentum/velm_uv_laws.h"

// Shifts texture coordinates by amounts that other modules supply. Senders add into _fParam
// through SetExternControlParam, ExecCallingNow applies the sums to the leaf directly, and
// ClearExternControlParam zeroes them for the next round.
_velkMomBase* _velmUvSet::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmUvSet(t, b, l);
}

_velmUvSet::_velmUvSet(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmUvSet::ExecCallingNow(QetMatrix*, float) {
  if (VelmBadData(*this) || _pLeafStatus == nullptr) return;
  _velkLeafStatus* s = _pLeafStatus;
  // Separate corner shifts can resize the rectangle: parameters 0, 0, 0.5, 0 move only the right
  // edge.
  if (s->resourceKind == kVelkLeafQuad && _pMomParam.word(4) != 0) {
    s->uvLeft += _fParam[0];
    s->uvTop += _fParam[1];
    s->uvRight += _fParam[2];
    s->uvBottom += _fParam[3];
    return;
  }
  VelmUvShift(*this, _pMomParam.wordS32(0), _fParam[0], _fParam[1]);
}

void _velmUvSet::SetExternControlParam(unsigned long index, float value) {
  // Adding lets several senders combine. An index above 3 is ignored, matching the null from
  // _externParamSlot.
  if (index < 4) _fParam[index] += value;
}

float* _velmUvSet::_externParamSlot(unsigned long index) { return index < 4 ? &_fParam[index] : nullptr; }

void _velmUvSet::ClearExternControlParam() {
  // Without this reset the sums would carry over and keep growing.
  for (float& p : _fParam) p = 0.0f;
}
