// Module 704: step x a drawn value.
#include "kit2d/momentum/velm_send_param_random_normal.h"

#include <new>

// Draws a value at the window's first frame and sends it scaled by the step. ExecCallingNow may
// replace the value, and since Exec follows in the same fused call, a new draw is sent in the
// frame that made it.
_velkMomBase* _velmSendParamRandomNormal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSendParamRandomNormal(t, b, l);
}

namespace {

constexpr uint32_t kModeAt = 12;

}  // namespace

_velmSendParamRandomNormal::_velmSendParamRandomNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmSendParamFused(t, b, l, kBlockBytes) {}

void _velmSendParamRandomNormal::ExecCalling1st(QetMatrix*, float) {
  if (!findReceiver()) return;
  _fValue = VelmRandom(*this, _pMomParam.wordS32(kModeAt)).draw(0, _pMomParam, 4);
  VelmSetActive(*this);
}

void _velmSendParamRandomNormal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  const int32_t mode = _pMomParam.wordS32(kModeAt);
  // Bit 0 is clear on the first pass, so the value drawn in ExecCalling1st is used at least once.
  if (VelmRedraws(mode, (_flags & kVelmFlagBit0) != 0, step)) _fValue = VelmRandom(*this, mode).draw(0, _pMomParam, 4);
  _flags |= kVelmFlagBit0;
}

void _velmSendParamRandomNormal::Exec(QetMatrix*, float step) { send(_fValue * step); }
