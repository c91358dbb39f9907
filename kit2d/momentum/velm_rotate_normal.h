// _velmRotateNormal (module 20): turns its leaf by the block's angles times the frame's step
// (M := M Rz Ry Rx). The product is formed every frame inside the window, so after it the
// rotation of the window's last frame stays.
//
// Block (12 bytes): x, y, z angles in degrees (f32).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmRotateNormal : public _velkMomBase {
public:
  static constexpr unsigned long kId = 20;
  static constexpr uint32_t kBlockBytes = 12;

  _velmRotateNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  QetRotation _rotation = {0, 0, 0};
  uint32_t _rotationSpare = 0;
};
