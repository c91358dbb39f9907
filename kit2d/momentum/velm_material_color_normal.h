// _velmMaterialColorNormal (module 200): combines a fixed colour into the leaf's colour.
//
// Block (24 bytes): red, green, blue, alpha (f32), target (0 the leaf colour, other the second
// colour), blend mode (0 multiply, 1 add, 2 subtract, other none).
#pragma once

#include "kit2d/momentum/velm_material_color_base.h"

class _velmMaterialColorNormal : public _velmMaterialColorBase {
public:
  static constexpr unsigned long kId = 200;
  static constexpr uint32_t kBlockBytes = 24;

  _velmMaterialColorNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
};
