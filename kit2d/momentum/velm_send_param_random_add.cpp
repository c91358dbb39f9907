// Module 705: a drawn rate accumulated, clamped.
#include "kit2d/momentum/velm_send_param_random_add.h"

#include <new>

// Draws a rate and a starting value at the window's first frame, grows the value in ExecCallingNow
// and sends it clamped in Exec.
_velkMomBase* _velmSendParamRandomAdd::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSendParamRandomAdd(t, b, l);
}

namespace {

constexpr uint32_t kModeAt = 12;
constexpr uint32_t kCounterAt = 16;
constexpr uint32_t kClampAt = 20;

}  // namespace

_velmSendParamRandomAdd::_velmSendParamRandomAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmSendParamFused(t, b, l, kBlockBytes) {}

void _velmSendParamRandomAdd::ExecCalling1st(QetMatrix*, float) {
  if (!findReceiver()) return;
  _fRate = VelmRandom(*this, _pMomParam.wordS32(kModeAt)).draw(0, _pMomParam, 4);
  _fValue = VelmBlockCounter(*this, kCounterAt) * _fRate;
  VelmSetActive(*this);
}

void _velmSendParamRandomAdd::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  // The bit is still clear on the first pass, so the starting value goes out before any growth:
  // counter 2, rate 3 and step 1 give 6, then 9.
  if ((_flags & kVelmFlagBit0) != 0) {
    const int32_t mode = _pMomParam.wordS32(kModeAt);
    if (VelmRedraws(mode, true, step)) _fRate = VelmRandom(*this, mode).draw(0, _pMomParam, 4);
    _fValue += step * _fRate;
  }
  _flags |= kVelmFlagBit0;
}

// Only the sent copy is clamped; _fValue keeps accumulating past the bounds, so it can take
// several frames to come back inside them.
void _velmSendParamRandomAdd::Exec(QetMatrix*, float) { send(VelmSendClamped(_pMomParam, kClampAt, _fValue)); }
