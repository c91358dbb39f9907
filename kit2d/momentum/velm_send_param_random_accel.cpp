// Module 706: a drawn acceleration accumulated, clamped.
#include "kit2d/momentum/velm_send_param_random_accel.h"

#include <new>

// Integrates a drawn acceleration one frame behind: ExecCallingNow adds the increment prepared
// last time and prepares the next, and Exec sends the clamped sum.
_velkMomBase* _velmSendParamRandomAccel::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSendParamRandomAccel(t, b, l);
}

namespace {

constexpr uint32_t kModeAt = 12;
constexpr uint32_t kCounterAt = 16;
constexpr uint32_t kClampAt = 20;

}  // namespace

_velmSendParamRandomAccel::_velmSendParamRandomAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmSendParamFused(t, b, l, kBlockBytes) {}

void _velmSendParamRandomAccel::ExecCalling1st(QetMatrix*, float) {
  if (!findReceiver()) return;
  _fRate = VelmRandom(*this, _pMomParam.wordS32(kModeAt)).draw(0, _pMomParam, 4);
  if (_pMomParam.wordS32(kCounterAt) != 0) {
    const float c = VelmBlockCounter(*this, kCounterAt);
    // Counter 2 and rate 3 start the value at 0.5 x 2 x 2 x 3 = 6.
    _fValue = 0.5f * c * c * _fRate;
  }
  VelmSetActive(*this);
}

void _velmSendParamRandomAccel::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  const int32_t mode = _pMomParam.wordS32(kModeAt);
  if (mode == 3 && step != 0.0f) _fRate = VelmRandom(*this, mode).draw(0, _pMomParam, 4);
  // Adding before recomputing lets the first frame send the starting value. From 6, with c 2, step
  // 1 and rate 3, the pending (9 - 4) x 0.5 x 3 = 7.5 makes 13.5 next frame.
  _fValue += _fPending;
  const float c = VelmBlockCounter(*this, kCounterAt);
  _fPending = ((step + c) * (step + c) - c * c) * 0.5f * _fRate;
}

void _velmSendParamRandomAccel::Exec(QetMatrix*, float) { send(VelmSendClamped(_pMomParam, kClampAt, _fValue)); }
