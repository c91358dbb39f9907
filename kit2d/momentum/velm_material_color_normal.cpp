// Module 200: a fixed colour.
#include "kit2d/momentum/velm_material_color_normal.h"

#include <new>

// Reads the block's colour once at the window start and blends that same colour into the leaf on
// each Exec. Nothing has to be updated per frame, so ExecCallingNow is not overridden.
_velkMomBase* _velmMaterialColorNormal::SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
  return new (std::nothrow) _velmMaterialColorNormal(t, b, l);
}

namespace {

// The colour fills bytes 0 to 15; apply finds the blend mode at 16 + 4 = 20, the last word of the
// block.
constexpr uint32_t kTargetAt = 16;

}  // namespace

_velmMaterialColorNormal::_velmMaterialColorNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l)
    : _velmMaterialColorBase(t, b, l, kBlockBytes) {}

void _velmMaterialColorNormal::ExecCalling1st(QetMatrix*, float) {
  if (VelmBadData(*this)) return;
  _colour = VelmBlockColour(_pMomParam, 0);
  VelmSetActive(*this);
}

void _velmMaterialColorNormal::Exec(QetMatrix*, float) { apply(kTargetAt); }
