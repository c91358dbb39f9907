// Module 707: a sine of drawn shape.
#include "kit2d/momentum/velm_send_param_random_sin.h"

#include <new>

// Draws the shape of a sine, then evaluates it at the block's counter each frame and sends the
// result without scaling by the step. The value is computed afresh from the counter, never
// accumulated, so a redraw moves it straight onto the new curve.
_velkMomBase* _velmSendParamRandomSin::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmSendParamRandomSin(t, b, l);
}

namespace {

constexpr uint32_t kModeAt = 36;
constexpr uint32_t kCounterAt = 40;

}  // namespace

_velmSendParamRandomSin::_velmSendParamRandomSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmSendParamFused(t, b, l, kBlockBytes) {}

// The first argument numbers the draw and the last is the byte offset of its bounds, so the second
// extreme (offset 20) is drawn before the first (offset 12). Period 90 and extremes 2 and 10 give
// speed 4, centre 6 and amplitude 4.
void _velmSendParamRandomSin::draw(int32_t mode) {
  const VelmRandom r(*this, mode);
  const float period = r.draw(0, _pMomParam, 4);
  const float second = r.draw(1, _pMomParam, 20);
  const float first = r.draw(2, _pMomParam, 12);
  _fPhase = r.draw(3, _pMomParam, 28);
  _fSpeed = 360.0f / period;
  _fCentre = (first + second) * 0.5f;
  _fAmplitude = std::fabs(first - second) * 0.5f;
}

void _velmSendParamRandomSin::ExecCalling1st(QetMatrix*, float) {
  if (!findReceiver()) return;
  draw(_pMomParam.wordS32(kModeAt));
  _fValue = VelmSinAt(VelmBlockCounter(*this, kCounterAt), _fSpeed, _fPhase) * _fAmplitude + _fCentre;
  VelmSetActive(*this);
}

void _velmSendParamRandomSin::ExecCallingNow(QetMatrix*, float step) {
  if (VelmInert(*this)) return;
  const int32_t mode = _pMomParam.wordS32(kModeAt);
  if (VelmRedraws(mode, (_flags & kVelmFlagBit0) != 0, step)) draw(mode);
  _flags |= kVelmFlagBit0;
  _fValue = VelmSinAt(VelmBlockCounter(*this, kCounterAt), _fSpeed, _fPhase) * _fAmplitude + _fCentre;
}

void _velmSendParamRandomSin::Exec(QetMatrix*, float) { send(_fValue); }
