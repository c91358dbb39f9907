// Module 26: a sine between two angle sets.
#include "kit2d/momentum/velm_rotate_sin.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Swings a leaf on a sine between two angle sets. ExecCalling1st stores speed, centre and
// half-range from the block. ExecCallingNow reads the phase and calls compute() for the rotation
// that Exec applies.
constexpr uint32_t kPhaseAt = 28;
constexpr uint32_t kCounterAt = 32;

}  // namespace

_velkMomBase* _velmRotateSin::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateSin(t, b, l);
}

_velmRotateSin::_velmRotateSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

// Derived afresh from the counter, with no sum to drift: period 60 gives speed 6, so counter 15 at
// phase 0 is 90 degrees, where the sine is 1 and the result is centre + half-range.
void _velmRotateSin::compute(float phase) {
  const float s = VelmSinAt(VelmBlockCounter(*this, kCounterAt), _fSpeed, phase);
  _rotation = VelmRotationOf(
      KfVector{s * _vHalfRange.x + _vCentre.x, s * _vHalfRange.y + _vCentre.y, s * _vHalfRange.z + _vCentre.z, 0.0f});
  _rotationSpare = 0;
}

void _velmRotateSin::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const VelmSinShape shape = VelmBlockSinShape(_pMomParam);
  _fSpeed = shape.speed;
  _vCentre = shape.centre;
  _vHalfRange = shape.amplitude;
  VelmSetActive(*this);
}

void _velmRotateSin::ExecCallingNow(QetMatrix*, float) {
  if (!VelmBadData(*this)) compute(_pMomParam.wordF32(kPhaseAt));
}

void _velmRotateSin::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmRotateSin::Exec(QetMatrix* m, float) { VelmRotateExec(*this, m, _rotation); }
