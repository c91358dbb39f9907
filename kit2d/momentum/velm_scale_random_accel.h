// _velmScaleRandomAccel (module 45): the accumulated Accel law on the scale: every frame after
// the first adds the increment 0.5 x ((c + step)^2 - c^2) x a computed the frame before; with a
// counter kind other than 0 the window's first frame starts at 1 + 0.5 x c^2 x a, with kind 0
// the scale keeps what it held ((1, 1, 1) after construction).
//
// Block (36 bytes): x, y, z minimum, x, y, z maximum (f32), random mode, counter kind, uniform
// flag. Draws: z, y, x (2, 1, 0), or x (0).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmScaleRandomAccel : public _velkMomBase {
public:
  static constexpr unsigned long kId = 45;
  static constexpr uint32_t kBlockBytes = 36;

  _velmScaleRandomAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  KfVector _vScale = {1.0f, 1.0f, 1.0f, 0.0f};
  KfVector _vIncrement = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vDrawn = {0.0f, 0.0f, 0.0f, 0.0f};
};
