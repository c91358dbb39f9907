// Module 27: a sine between drawn angle sets.
#include "kit2d/momentum/velm_rotate_random_sin.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Swings a leaf on a sine whose period, extremes and phase are drawn. draw() turns the drawn
// values into speed, centre, half-range and phase, and compute() turns these and the counter into
// _rotation, so draw() must come first. ExecCalling1st runs both; later frames run compute(), with
// draw() before it on a redraw.
constexpr uint32_t kModeAt = 64;
constexpr uint32_t kCounterAt = 68;

}  // namespace

_velkMomBase* _velmRotateRandomSin::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmRotateRandomSin(t, b, l);
}

_velmRotateRandomSin::_velmRotateRandomSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmRotateRandomSin::draw() {
  const VelmSinDraw d = VelmDrawSin(VelmRandom(*this, _pMomParam.wordS32(kModeAt)), _pMomParam);
  const VelmSinShape shape = VelmSinShapeOf(d.period, d.first, d.second);
  _fSpeed = shape.speed;
  _vCentre = shape.centre;
  _vHalfRange = shape.amplitude;
  _fPhase = d.phase;
}

void _velmRotateRandomSin::compute() {
  const float s = VelmSinAt(VelmBlockCounter(*this, kCounterAt), _fSpeed, _fPhase);
  // The sine lies in -1 to 1: centre 30 and half-range 20 swing between 10 and 50, and a sine of
  // 0.5 gives 40.
  _rotation = VelmRotationOf(
      KfVector{s * _vHalfRange.x + _vCentre.x, s * _vHalfRange.y + _vCentre.y, s * _vHalfRange.z + _vCentre.z, 0.0f});
  _rotationSpare = 0;
}

void _velmRotateRandomSin::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  draw();
  compute();
  VelmSetActive(*this);
}

void _velmRotateRandomSin::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  if ((_flags & kVelmFlagBit0) != 0) {
    // The angle comes from the counter, not from the last rotation, so a redraw can make it jump.
    if (VelmRedraws(_pMomParam.wordS32(kModeAt), true, step)) draw();
    compute();
  }
  _flags |= kVelmFlagBit0;
}

void _velmRotateRandomSin::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmRotateRandomSin::Exec(QetMatrix* m, float) { VelmRotateExec(*this, m, _rotation); }
