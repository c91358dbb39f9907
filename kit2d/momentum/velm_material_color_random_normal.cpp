// Module 202: a colour drawn per leaf.
#include "kit2d/momentum/velm_material_color_random_normal.h"

#include <new>

// Draws one random colour from the block's bounds and blends it into the leaf on each Exec. The
// random mode decides where the draw happens: at the window start, or, for mode 3, in the frame
// update.
_velkMomBase* _velmMaterialColorRandomNormal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmMaterialColorRandomNormal(t, b, l);
}

namespace {

constexpr uint32_t kModeAt = 32;
constexpr uint32_t kTargetAt = 36;

}  // namespace

_velmMaterialColorRandomNormal::_velmMaterialColorRandomNormal(_velkTrunkStatus* t, _velkBranchStatus* b,
                                                               _velkLeafStatus* l)
    : _velmMaterialColorBase(t, b, l, kBlockBytes) {}

// Channel c has its pair of bounds at 8 x c and uses c as seed offset, so alpha (c = 3) reads from
// byte 24. Keep offsets and pairs together when changing either.
void _velmMaterialColorRandomNormal::draw(int32_t mode) {
  const VelmRandom r(*this, mode);
  _colour.a = r.draw(3, _pMomParam, 24);
  _colour.b = r.draw(2, _pMomParam, 16);
  _colour.g = r.draw(1, _pMomParam, 8);
  _colour.r = r.draw(0, _pMomParam, 0);
}

void _velmMaterialColorRandomNormal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  const int32_t mode = _pMomParam.wordS32(kModeAt);
  // Mode 3 leaves the draw to ExecCallingNow; until a frame with a step comes, the colour is still
  // white or the last one drawn.
  if (mode != 3) draw(mode);
  VelmSetActive(*this);
}

void _velmMaterialColorRandomNormal::ExecCallingNow(QetMatrix*, float step) {
  if (VelmBadData(*this)) return;
  // A frame with step 0 keeps the previous colour, so it does not flicker while time stands still.
  if (_pMomParam.wordS32(kModeAt) == 3 && step != 0.0f) draw(3);
}

void _velmMaterialColorRandomNormal::Exec(QetMatrix*, float) { apply(kTargetAt); }
