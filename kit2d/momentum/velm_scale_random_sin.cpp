// Module 47: the sine with drawn period, extremes and phase.
#include "kit2d/momentum/velm_scale_random_sin.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Swings the scale on a sine whose shape is drawn at random. draw() fills speed, centre,
// half-range and phase, and compute() combines them with the counter into _vScale, so draw() has
// to run before the first compute(). The first ExecCallingNow skips both, because ExecCalling1st
// has already done them.
constexpr uint32_t kModeAt = 64;
constexpr uint32_t kCounterAt = 68;
constexpr uint32_t kUniformAt = 72;

}  // namespace

_velkMomBase* _velmScaleRandomSin::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmScaleRandomSin(t, b, l);
}

_velmScaleRandomSin::_velmScaleRandomSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  VelmCheckBlock(*this, kBlockBytes);
}

void _velmScaleRandomSin::draw() {
  const VelmSinDraw d =
      VelmDrawSin(VelmRandom(*this, _pMomParam.wordS32(kModeAt)), _pMomParam, _pMomParam.word(kUniformAt) != 0);
  // The period becomes a speed in degrees: 90 counter units per turn give 4 degrees per unit.
  const VelmSinShape shape = VelmSinShapeOf(d.period, d.first, d.second);
  _fSpeed = shape.speed;
  _vCentre = shape.centre;
  _vHalfRange = shape.amplitude;
  _fPhase = d.phase;
}

void _velmScaleRandomSin::compute() {
  // The angle comes from the counter itself and not from a sum of steps, so extra calls at the
  // same counter change nothing.
  const float s = VelmSinAt(VelmBlockCounter(*this, kCounterAt), _fSpeed, _fPhase);
  // With centre 1 and half-range 0.5, s = 0.5 gives 1.25.
  _vScale =
      KfVector{s * _vHalfRange.x + _vCentre.x, s * _vHalfRange.y + _vCentre.y, s * _vHalfRange.z + _vCentre.z, 0.0f};
}

void _velmScaleRandomSin::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  draw();
  compute();
  VelmSetActive(*this);
}

void _velmScaleRandomSin::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  if ((_flags & kVelmFlagBit0) != 0) {
    // Drawing before compute() lets the new shape show in this frame; nothing blends it with the
    // old one, so the scale can jump.
    if (VelmRedraws(_pMomParam.wordS32(kModeAt), true, step)) draw();
    compute();
  }
  _flags |= kVelmFlagBit0;
}

void _velmScaleRandomSin::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmScaleRandomSin::Exec(QetMatrix* m, float) { VelmScaleExec(*this, m, _vScale); }
