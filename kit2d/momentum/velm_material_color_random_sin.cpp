// Module 203: a sine between drawn colours.
#include "kit2d/momentum/velm_material_color_random_sin.h"

#include <new>

// Swings each channel between a randomly drawn trough and peak along one shared sine. draw turns
// the block's bounds into speed, trough, half range and phase, and compute turns those and the
// counter into the colour. The window start runs both, each frame runs compute again, with a fresh
// draw before it in mode 3, and Exec blends the result.
_velkMomBase* _velmMaterialColorRandomSin::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmMaterialColorRandomSin(t, b, l);
}

namespace {

constexpr uint32_t kModeAt = 80;
constexpr uint32_t kCounterAt = 84;
constexpr uint32_t kTargetAt = 88;

}  // namespace

_velmMaterialColorRandomSin::_velmMaterialColorRandomSin(_velkTrunkStatus* t, _velkBranchStatus* b,
                                                         _velkLeafStatus* l)
    : _velmMaterialColorBase(t, b, l, kBlockBytes) {}

// Channel c has its peak bounds at 8 + 16 x c and its trough bounds at 16 + 16 x c: red at 8 and
// 16, alpha at 56 and 64, with the phase following at 72. Both loops count down from alpha to red.
void _velmMaterialColorRandomSin::draw(int32_t mode) {
  const VelmRandom r(*this, mode);
  _fSpeed = 360.0f / r.draw(0, _pMomParam, 0);
  float* trough = &_trough.r;
  float peak[4];
  for (uint32_t c = 4; c-- > 0;) trough[c] = r.draw(1 + c, _pMomParam, 16 + 16 * c);
  for (uint32_t c = 4; c-- > 0;) peak[c] = r.draw(5 + c, _pMomParam, 8 + 16 * c);
  float* half = &_amplitude.r;
  // Half the range is stored because s + 1 in compute runs from 0 to 2.
  for (uint32_t c = 0; c < 4; ++c) half[c] = (peak[c] - trough[c]) * 0.5f;
  _fPhase = r.draw(9, _pMomParam, 72);
}

void _velmMaterialColorRandomSin::compute() {
  const float s = VelmSinAt(VelmBlockCounter(*this, kCounterAt), _fSpeed, _fPhase);
  const float* half = &_amplitude.r;
  const float* trough = &_trough.r;
  float* out = &_colour.r;
  for (uint32_t c = 0; c < 4; ++c) out[c] = (s + 1.0f) * half[c] + trough[c];
}

void _velmMaterialColorRandomSin::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  draw(_pMomParam.wordS32(kModeAt));
  // Needs the values draw has just set, and gives the module a valid colour before it is made
  // active.
  compute();
  VelmSetActive(*this);
}

void _velmMaterialColorRandomSin::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  const int32_t mode = _pMomParam.wordS32(kModeAt);
  // Tested before the flag is set below, so the first frame keeps the values drawn at the window
  // start. The flag is not cleared here on a restart.
  if (VelmRedraws(mode, (_flags & kVelmFlagBit0) != 0, step)) draw(mode);
  _flags |= kVelmFlagBit0;
  compute();
}

void _velmMaterialColorRandomSin::Exec(QetMatrix*, float) { apply(kTargetAt); }
