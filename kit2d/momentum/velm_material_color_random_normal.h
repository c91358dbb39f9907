// _velmMaterialColorRandomNormal (module 202): a colour drawn per leaf from the block's
// ranges (alpha, blue, green, red, seed offsets 3 to 0). Mode 3 draws in every frame with a
// step instead, the first one included.
//
// Block (44 bytes): bounds of red, green, blue, alpha (f32 pairs), random mode, target, blend
// mode.
#pragma once

#include "kit2d/momentum/velm_material_color_base.h"

class _velmMaterialColorRandomNormal : public _velmMaterialColorBase {
public:
  static constexpr unsigned long kId = 202;
  static constexpr uint32_t kBlockBytes = 44;

  _velmMaterialColorRandomNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

private:
  void draw(int32_t mode);
};
