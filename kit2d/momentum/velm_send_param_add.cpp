// Module 701: a value growing with the counter, clamped.
#include "kit2d/momentum/velm_send_param_add.h"

#include <new>

// Sends a value proportional to the counter. The module becomes active only if ExecCalling1st
// finds a receiver; ExecCallingNow then stores the product for Exec to send.
_velkMomBase* _velmSendParamAdd::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSendParamAdd(t, b, l);
}

namespace {

constexpr uint32_t kCounterAt = 8;
constexpr uint32_t kClampAt = 12;

}  // namespace

_velmSendParamAdd::_velmSendParamAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmSendParamFused(t, b, l, kBlockBytes) {}

void _velmSendParamAdd::ExecCalling1st(QetMatrix*, float) {
  if (findReceiver()) VelmSetActive(*this);
}

void _velmSendParamAdd::ExecCallingNow(QetMatrix*, float) {
  // Rate 0.5 at counter 6 gives 3, independent of earlier frames.
  if (!VelmInert(*this)) _fValue = _pMomParam.wordF32(4) * VelmBlockCounter(*this, kCounterAt);
}

// The limits apply to the sent number only, so _fValue may lie outside them.
void _velmSendParamAdd::Exec(QetMatrix*, float) { send(VelmSendClamped(_pMomParam, kClampAt, _fValue)); }
