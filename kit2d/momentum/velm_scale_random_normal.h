// _velmScaleRandomNormal (module 43): module 40 with its vector drawn between bounds (random
// mode of the block) at the window's first frame, and again every later frame with a step in
// mode 3.
//
// Block (32 bytes): x, y, z minimum, x, y, z maximum (f32), random mode, uniform flag (one
// value drawn from the x range serves all axes). Draws: z, y, x (2, 1, 0), or x (0).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmScaleRandomNormal : public _velkMomBase {
public:
  static constexpr unsigned long kId = 43;
  static constexpr uint32_t kBlockBytes = 32;

  _velmScaleRandomNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  KfVector _vScale = {1.0f, 1.0f, 1.0f, 0.0f};
  KfVector _vDrawn = {0.0f, 0.0f, 0.0f, 0.0f};
};
