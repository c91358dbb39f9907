// _velmRotateRandomNormal (module 23): module 20 with its angles drawn between bounds (random
// mode of the block) at the window's first frame, and again every later frame with a step in
// mode 3 (from the second ExecCallingNow since construction on).
//
// Block (28 bytes read): x, y, z minimum, x, y, z maximum (degrees, f32), random mode. Draws: z,
// y, x (seed offsets 2, 1, 0).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmRotateRandomNormal : public _velkMomBase {
public:
  static constexpr unsigned long kId = 23;
  static constexpr uint32_t kBlockBytes = 28;

  _velmRotateRandomNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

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
