// Module 7: a sine with drawn period, extremes and phase.
#include "kit2d/momentum/velm_translate_random_sin.h"

#include <new>

#include "kit2d/momentum/velm_laws.h"

namespace {

// Moves a leaf by a sine whose parameters are picked at random. draw() turns one set of random
// numbers into speed, centre, amplitude and phase, and compute() combines those with the block's
// counter into _vValue, which Exec and Draw hand to the shared translate helpers. The parameter
// fields start at zero, so ExecCalling1st has to run before the value means anything.
constexpr uint32_t kModeAt = 64;
constexpr uint32_t kCounterAt = 68;
constexpr uint32_t kTypeAt = 72;

}  // namespace

_velmTranslateRandomSin::_velmTranslateRandomSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velkMomBase(t, b, l, kBlockBytes) {
  if (VelmCheckBlock(*this, kBlockBytes)) return;
  // The draw-type mark goes in bit 1 because ExecCallingNow uses bit 0 for itself; Exec must pass
  // the same bit.
  VelmMarkDrawType(*this, _pMomParam.wordS32(kTypeAt), kVelmFlagBit1);
}

_velkMomBase* _velmTranslateRandomSin::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmTranslateRandomSin(t, b, l);
}

void _velmTranslateRandomSin::draw() {
  const VelmSinDraw d = VelmDrawSin(VelmRandom(*this, _pMomParam.wordS32(kModeAt)), _pMomParam);
  const VelmSinShape shape = VelmSinShapeOf(d.period, d.first, d.second);
  _fSpeed = shape.speed;
  _vCentre = shape.centre;
  _vAmplitude = shape.amplitude;
  _fPhase = d.phase;
}

void _velmTranslateRandomSin::compute() {
  const float s = VelmSinAt(VelmBlockCounter(*this, kCounterAt), _fSpeed, _fPhase);
  _vValue =
      KfVector{_vCentre.x + s * _vAmplitude.x, _vCentre.y + s * _vAmplitude.y, _vCentre.z + s * _vAmplitude.z, 0.0f};
}

void _velmTranslateRandomSin::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  draw();
  compute();
  VelmSetActive(*this);
}

void _velmTranslateRandomSin::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  // While bit 0 is clear, the value from ExecCalling1st is kept; setting the bit below lets the
  // next call redraw and recompute.
  if ((_flags & kVelmFlagBit0) != 0) {
    if (VelmRedraws(_pMomParam.wordS32(kModeAt), true, step)) draw();
    compute();
  }
  _flags |= kVelmFlagBit0;
}

void _velmTranslateRandomSin::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmTranslateRandomSin::Exec(QetMatrix* m, float) {
  VelmTranslateExec(*this, m, _vValue, kTypeAt, kVelmFlagBit1);
}

void _velmTranslateRandomSin::Draw(QetMatrix* m, float) { VelmTranslateDraw(*this, m, _vValue, kTypeAt); }
