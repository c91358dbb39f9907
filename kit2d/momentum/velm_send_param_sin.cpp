// Module 703: a sine between two extremes.
#include "kit2d/momentum/velm_send_param_sin.h"

#include <new>

// Derives speed, centre and amplitude from the block at the window's first frame, then evaluates
// the sine at the block's counter each frame and sends it without scaling by the step.
_velkMomBase* _velmSendParamSin::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSendParamSin(t, b, l);
}

namespace {

constexpr uint32_t kPhaseAt = 16;
constexpr uint32_t kCounterAt = 20;

}  // namespace

_velmSendParamSin::_velmSendParamSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmSendParamFused(t, b, l, kBlockBytes) {}

void _velmSendParamSin::ExecCalling1st(QetMatrix*, float) {
  if (!findReceiver()) return;
  const float first = _pMomParam.wordF32(8);
  const float second = _pMomParam.wordF32(12);
  _fSpeed = 360.0f / _pMomParam.wordF32(4);
  _fCentre = (first + second) * 0.5f;
  // Extremes 10 and 4 give centre 7 and amplitude 3; the absolute value makes their order
  // irrelevant, so only the phase shifts the wave.
  _fAmplitude = std::fabs(first - second) * 0.5f;
  VelmSetActive(*this);
}

void _velmSendParamSin::ExecCallingNow(QetMatrix*, float) {
  if (VelmInert(*this)) return;
  _fValue = VelmSinAt(VelmBlockCounter(*this, kCounterAt), _fSpeed, _pMomParam.wordF32(kPhaseAt)) * _fAmplitude +
            _fCentre;
}

void _velmSendParamSin::Exec(QetMatrix*, float) { send(_fValue); }
