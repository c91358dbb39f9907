// Module 201: a sine between two colours.
#include "kit2d/momentum/velm_material_color_sin.h"

#include <new>

// Swings a fixed pair of colours along a sine of the block's counter. The window start derives
// speed and half ranges from the block, which each frame's update then needs; trough and phase are
// read straight from the block every time. Exec blends the result into the leaf.
_velkMomBase* _velmMaterialColorSin::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmMaterialColorSin(t, b, l);
}

namespace {

constexpr uint32_t kPhaseAt = 36;
constexpr uint32_t kCounterAt = 40;
constexpr uint32_t kTargetAt = 44;

}  // namespace

_velmMaterialColorSin::_velmMaterialColorSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmMaterialColorBase(t, b, l, kBlockBytes) {}

void _velmMaterialColorSin::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _fSpeed = 360.0f / _pMomParam.wordF32(0);
  float* half = &_amplitude.r;
  // Channel c has its peak at 4 + 8 x c and its trough at 8 + 8 x c, so alpha reads 28 and 32,
  // just before the phase at 36.
  for (uint32_t c = 0; c < 4; ++c) half[c] = (_pMomParam.wordF32(4 + 8 * c) - _pMomParam.wordF32(8 + 8 * c)) * 0.5f;
  VelmSetActive(*this);
}

void _velmMaterialColorSin::ExecCallingNow(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const float s = VelmSinAt(VelmBlockCounter(*this, kCounterAt), _fSpeed, _pMomParam.wordF32(kPhaseAt));
  const float* half = &_amplitude.r;
  float* out = &_colour.r;
  // With peak 0.8 and trough 0.4 the half range is 0.2: s = 1 gives 0.8, s = 0 gives 0.6 and s =
  // -1 gives 0.4. A peak below its trough works too and simply swings the other way.
  for (uint32_t c = 0; c < 4; ++c) out[c] = (s + 1.0f) * half[c] + _pMomParam.wordF32(8 + 8 * c);
}

void _velmMaterialColorSin::Exec(QetMatrix*, float) { apply(kTargetAt); }
