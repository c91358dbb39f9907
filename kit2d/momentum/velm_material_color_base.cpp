// The colour modules' apply rule.
#include "kit2d/momentum/velm_material_color_base.h"

#include "kit2d/velk_leaf.h"

// Checks the block size at construction and later blends the module's colour into the leaf.
// Derived modules fill _colour first, then call apply with the offset of their own target word.
_velmMaterialColorBase::_velmMaterialColorBase(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l,
                                               uint32_t blockBytes)
    : _velkMomBase(t, b, l, blockBytes) {
  VelmCheckBlock(*this, blockBytes);
}

void _velmMaterialColorBase::ExecCallingAfter(QetMatrix*, float) { VelmCommonAfter(*this); }

void _velmMaterialColorBase::apply(uint32_t targetAt) {
  // Bad data is ruled out before the block is read, and a missing leaf before its colours are
  // addressed.
  if (!VelmActive(*this) || VelmBadData(*this) || _pLeafStatus == nullptr) return;
  const bool leafColour = _pMomParam.word(targetAt) == 0;
  XolColorReal* target = leafColour ? &_pLeafStatus->color : &_pLeafStatus->color2;
  SetColor(target, static_cast<COLOR_BLEND_MODE>(_pMomParam.wordS32(targetAt + 4)), &_colour, nullptr);
  // Only target 0 raises the flag; writing the second colour leaves the leaf's flags as they were.
  if (leafColour) _pLeafStatus->flags |= kVelkLeafColorSet;
}
