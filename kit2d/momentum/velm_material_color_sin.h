// _velmMaterialColorSin (module 201): a colour swinging between a peak and a trough colour,
// channel = (s + 1) x (peak - trough) / 2 + trough with s = sin(c x 360 / period + phase)
// through the kit's integer angle; a period of 0 stays on the midpoint.
//
// Block (52 bytes): period (frames), red at peak and trough, green, blue, alpha (f32 pairs),
// phase (degrees), counter kind, target, blend mode.
#pragma once

#include "kit2d/momentum/velm_material_color_base.h"

class _velmMaterialColorSin : public _velmMaterialColorBase {
public:
  static constexpr unsigned long kId = 201;
  static constexpr uint32_t kBlockBytes = 52;

  _velmMaterialColorSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  float _fSpeed = 0.0f;
  XolColorReal _amplitude = {0.0f, 0.0f, 0.0f, 0.0f};
};
