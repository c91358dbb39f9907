// _velmMaterialColorBase: what the material colour modules (200 to 206) share: the module's
// own colour (starting white), combined every frame it is applied into one of its leaf's two
// colours by a blend mode, and the common after-window rule. Target 0 is the leaf colour,
// which the leaf then hands to the draw (its colour-set flag); any other target is the second
// colour. Blend mode 0 multiplies, 1 adds, 2 subtracts the module's colour; any other mode
// leaves the target. The leaf resets both colours every frame, so the colour modules of a
// chain compose in chain order and nothing carries over. Nothing is clamped here: the leaf
// clamps when it draws.
#pragma once

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmMaterialColorBase : public _velkMomBase {
public:
  _velmMaterialColorBase(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l, uint32_t blockBytes);

  void ExecCallingAfter(QetMatrix* m, float step) override;

  // When active: the colour into the target named at `targetAt` of the block by the blend
  // mode in the word after it.
  void apply(uint32_t targetAt);

  XolColorReal _colour = {1.0f, 1.0f, 1.0f, 1.0f};
};

// Four floats red, green, blue, alpha at `at` of a block.
inline XolColorReal VelmBlockColour(const _velqMomParam& block, uint32_t at) {
  return XolColorReal{block.wordF32(at), block.wordF32(at + 4), block.wordF32(at + 8), block.wordF32(at + 12)};
}
