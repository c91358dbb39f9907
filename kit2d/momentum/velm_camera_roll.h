// _velmCameraRoll (module 452): a receiver of parameter senders: sets the current camera's
// roll to what they sent to parameter 0 this frame, in degrees (plus the camera's own roll
// when relative, which the kit's cameras report as 0); a frame without senders sets 0.
//
// Block (4 bytes): relative flag.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmCameraRoll : public _velkMomBase {
public:
  static constexpr unsigned long kId = 452;
  static constexpr uint32_t kBlockBytes = 4;

  _velmCameraRoll(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix* m, float step) override;
  // final: _externParamSlot answers for what this hook does.
  void SetExternControlParam(unsigned long index, float value) final;
  float* _externParamSlot(unsigned long index) final;
  void ClearExternControlParam() override;

  float _fRoll = 0.0f;  // degrees sent this frame
};
