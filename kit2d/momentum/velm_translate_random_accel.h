// _velmTranslateRandomAccel (module 5): the Accel law with a drawn acceleration, accumulated
// frame by frame: every frame adds the increment 0.5 x ((c + step)^2 - c^2) x a computed the
// frame before, so a constant acceleration gives 0.5 x c^2 x a. With a counter kind other than
// 0 the first frame starts the value at 0.5 x c^2 x a; with kind 0 it keeps what it held.
//
// Block (40 bytes): x, y, z lower bounds, x, y, z upper bounds (f32), random mode, counter
// kind, translate type, a word only the draw side receives. Draws: z, y, x (2, 1, 0).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmTranslateRandomAccel : public _velkMomBase {
public:
  static constexpr unsigned long kId = 5;
  static constexpr uint32_t kBlockBytes = 40;

  _velmTranslateRandomAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void Draw(QetMatrix* m, float step) override;

  KfVector _vValue = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vIncrement = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vDrawn = {0.0f, 0.0f, 0.0f, 0.0f};
};
