// _velmCameraPosition (module 450): puts the current camera's eye at the leaf's position, or,
// relative, at the eye the camera had when the window opened carried by the leaf's matrix
// (no drift: the start eye is kept). Without a current camera nothing happens.
//
// Block (4 bytes): relative flag.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmCameraPosition : public _velkMomBase {
public:
  static constexpr unsigned long kId = 450;
  static constexpr uint32_t kBlockBytes = 4;

  _velmCameraPosition(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;

  KfVector _vStartEye = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vEye = {0.0f, 0.0f, 0.0f, 0.0f};
};
