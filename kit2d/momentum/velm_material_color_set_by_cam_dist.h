// _velmMaterialColorSetByCamDist (module 206): a colour looked up by the distance from the
// leaf to the current camera's eye, piecewise linear between keys listed by increasing
// distance (the first key's colour before it, the last one's beyond it). Without a camera the
// colour stays as it was; with no key, or before it has met a camera, the module applies
// nothing.
//
// Block (12 bytes): target, blend mode, key list (20-byte keys: distance, red, green, blue,
// alpha).
#pragma once

#include "kit2d/momentum/velm_material_color_base.h"

class _velmMaterialColorSetByCamDist : public _velmMaterialColorBase {
public:
  static constexpr unsigned long kId = 206;
  static constexpr uint32_t kBlockBytes = 12;

  _velmMaterialColorSetByCamDist(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
};
