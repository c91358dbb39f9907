// Module 702: a value accelerating with the counter, clamped.
#include "kit2d/momentum/velm_send_param_accel.h"

#include <new>

// Sends a value that follows the square of the counter. ExecCalling1st activates the module only
// once a receiver is found, ExecCallingNow stores the raw value, and Exec clamps just the number
// it sends.
_velkMomBase* _velmSendParamAccel::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSendParamAccel(t, b, l);
}

namespace {

constexpr uint32_t kCounterAt = 8;
constexpr uint32_t kClampAt = 12;

}  // namespace

_velmSendParamAccel::_velmSendParamAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmSendParamFused(t, b, l, kBlockBytes) {}

void _velmSendParamAccel::ExecCalling1st(QetMatrix*, float) {
  if (findReceiver()) VelmSetActive(*this);
}

void _velmSendParamAccel::ExecCallingNow(QetMatrix*, float) {
  if (VelmInert(*this)) return;
  const float c = VelmBlockCounter(*this, kCounterAt);
  // Acceleration 2 at counter 3 gives 9. Nothing is summed, so a counter that jumps moves the
  // value with it.
  _fValue = 0.5f * _pMomParam.wordF32(4) * c * c;
}

void _velmSendParamAccel::Exec(QetMatrix*, float) { send(VelmSendClamped(_pMomParam, kClampAt, _fValue)); }
