// Module 46: one sine for all axes between two extremes per axis.
#include "kit2d/momentum/velm_scale_sin.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Swings the scale between fixed extremes. ExecCalling1st converts the block's period and extremes
// into speed, centre and half-range, and ExecCallingNow evaluates the sine from them. It relies on
// that order: with the fields' initial zeros the scale would be 0 on each axis.
constexpr uint32_t kPhaseAt = 28;
constexpr uint32_t kCounterAt = 32;

}  // namespace

_velkMomBase* _velmScaleSin::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleSin(t, b, l);
}

_velmScaleSin::_velmScaleSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmScaleSin::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const VelmSinShape shape = VelmBlockSinShape(_pMomParam);
  _fSpeed = shape.speed;
  _vCentre = shape.centre;
  _vHalfRange = shape.amplitude;
  VelmSetActive(*this);
}

void _velmScaleSin::ExecCallingNow(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  // The phase is read from the block each time and has no field of its own. A period of 60 gives
  // speed 6, so counter 10 with phase 30 lies at 90 degrees, the sine's peak.
  const float s = VelmSinAt(VelmBlockCounter(*this, kCounterAt), _fSpeed, _pMomParam.wordF32(kPhaseAt));
  _vScale =
      KfVector{s * _vHalfRange.x + _vCentre.x, s * _vHalfRange.y + _vCentre.y, s * _vHalfRange.z + _vCentre.z, 0.0f};
}

void _velmScaleSin::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmScaleSin::Exec(QetMatrix* m, float) { VelmScaleExec(*this, m, _vScale); }
