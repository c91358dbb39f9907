// _velmRotateAccel (module 22): the Accel law summed frame by frame in integer angles: every
// frame adds the increment computed the frame before, trunc(0.5 x ((c + step)^2 - c^2) x
// rate), so each frame shows 0.5 x rate x counter^2 for its own counter. With a counter kind
// other than 0 the window's first frame starts at 0.5 x rate x counter^2; with kind 0 the
// rotation and the increment go on from where they were.
//
// Block (16 bytes): x, y, z accelerations in degrees per counter unit squared (f32), counter
// kind.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmRotateAccel : public _velkMomBase {
public:
  static constexpr unsigned long kId = 22;
  static constexpr uint32_t kBlockBytes = 16;

  _velmRotateAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  QetRotation _rotation = {0, 0, 0};
  uint32_t _rotationSpare = 0;
  QetRotation _increment = {0, 0, 0};
  uint32_t _incrementSpare = 0;
};
