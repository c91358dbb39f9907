// _velmScaleRandomAdd (module 44): 1 + counter x a drawn vector at the window's first frame,
// then the step times the drawn vector added every later frame (mode 3 drawing again first in
// frames with a step).
//
// Block (36 bytes): x, y, z minimum, x, y, z maximum (f32), random mode, counter kind, uniform
// flag. Draws: z, y, x (2, 1, 0), or x (0).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmScaleRandomAdd : public _velkMomBase {
public:
  static constexpr unsigned long kId = 44;
  static constexpr uint32_t kBlockBytes = 36;

  _velmScaleRandomAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  KfVector _vScale = {1.0f, 1.0f, 1.0f, 0.0f};
  KfVector _vDrawn = {0.0f, 0.0f, 0.0f, 0.0f};
};
