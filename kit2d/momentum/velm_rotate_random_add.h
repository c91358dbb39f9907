// _velmRotateRandomAdd (module 24): module 21 with its rate drawn between bounds (random mode
// of the block) at the window's first frame; mode 3 draws again every later frame with a step,
// before that frame's step is added.
//
// Block (32 bytes): x, y, z minimum, x, y, z maximum (degrees per counter unit, f32), random
// mode, counter kind. Draws: z, y, x (2, 1, 0).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmRotateRandomAdd : public _velkMomBase {
public:
  static constexpr unsigned long kId = 24;
  static constexpr uint32_t kBlockBytes = 32;

  _velmRotateRandomAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  QetRotation _rotation = {0, 0, 0};
  uint32_t _rotationSpare = 0;
  KfVector _vDrawn = {0.0f, 0.0f, 0.0f, 0.0f};
};
