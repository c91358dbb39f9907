// Module 302: a sine swing of the texture.
#include "kit2d/momentum/velm_uv_scroll_sin.h"

#include <new>

#include <cmath>
#include "kit2d/momentum/velm_laws.h"
#include "kit2d/momentum/velm_uv_laws.h"

// Swings a texture back and forth on a sine. ExecCalling1st reduces the block's period and bounds
// to speed, centres and amplitudes, ExecCallingNow evaluates one sine for both axes, and Exec adds
// the result to the texture coordinates. Sharing that sine keeps u and v in step.
_velkMomBase* _velmUvScrollSin::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmUvScrollSin(t, b, l);
}


namespace {

constexpr uint32_t kPhaseAt = 20;
constexpr uint32_t kCounterAt = 24;

}  // namespace

_velmUvScrollSin::_velmUvScrollSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmUvScrollSin::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const _velqMomParam& p = _pMomParam;
  _fSpeed = 360.0f / p.wordF32(0);
  _fCentreU = (p.wordF32(4) + p.wordF32(8)) * 0.5f;
  _fCentreV = (p.wordF32(12) + p.wordF32(16)) * 0.5f;
  // The absolute value makes the order of the bounds irrelevant: 0.75 and 0.25 give centre 0.5 and
  // amplitude 0.25 either way round, and a positive sine moves toward the larger bound.
  _fAmplitudeU = std::fabs(p.wordF32(4) - p.wordF32(8)) * 0.5f;
  _fAmplitudeV = std::fabs(p.wordF32(12) - p.wordF32(16)) * 0.5f;
  VelmSetActive(*this);
}

void _velmUvScrollSin::ExecCallingNow(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const float s = VelmSinAt(VelmBlockCounter(*this, kCounterAt), _fSpeed, _pMomParam.wordF32(kPhaseAt));
  _fU = s * _fAmplitudeU + _fCentreU;
  _fV = s * _fAmplitudeV + _fCentreV;
}

void _velmUvScrollSin::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmUvScrollSin::Exec(QetMatrix*, float) {
  if (VelmActive(*this) && !VelmBadData(*this)) VelmUvShift(*this, 0, _fU, _fV);
}
