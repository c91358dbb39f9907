// _velmCameraTarget (module 451): puts the current camera's target at the leaf's position, or,
// relative, carries the camera's current target by the leaf's matrix every frame (so the
// matrix is applied again on the previous frame's result). Without a current camera nothing
// happens.
//
// Block (4 bytes): relative flag.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmCameraTarget : public _velkMomBase {
public:
  static constexpr unsigned long kId = 451;
  static constexpr uint32_t kBlockBytes = 4;

  _velmCameraTarget(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix* m, float step) override;

  KfVector _vTarget = {0.0f, 0.0f, 0.0f, 0.0f};
};
