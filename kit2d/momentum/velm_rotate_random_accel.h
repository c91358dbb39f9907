// _velmRotateRandomAccel (module 25): module 22 with its acceleration drawn between bounds
// (random mode of the block), the increment kept in degrees as floats and truncated as it is
// added; the first ExecCallingNow since construction adds nothing.
//
// Block (32 bytes): x, y, z minimum, x, y, z maximum (degrees per counter unit squared, f32),
// random mode, counter kind. Draws: z, y, x (2, 1, 0).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmRotateRandomAccel : public _velkMomBase {
public:
  static constexpr unsigned long kId = 25;
  static constexpr uint32_t kBlockBytes = 32;

  _velmRotateRandomAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  QetRotation _rotation = {0, 0, 0};
  uint32_t _rotationSpare = 0;
  KfVector _vIncrement = {0.0f, 0.0f, 0.0f, 0.0f};  // degrees
  KfVector _vDrawn = {0.0f, 0.0f, 0.0f, 0.0f};
};
