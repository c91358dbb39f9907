// _velmScreenPerspective (module 550): a receiver of parameter senders: sets the current
// camera's vertical field of view to what they sent to parameter 0 this frame, in degrees,
// keeping its aspect, near and far distances. Its block is not read.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmScreenPerspective : public _velkMomBase {
public:
  static constexpr unsigned long kId = 550;
  static constexpr uint32_t kBlockBytes = 0;

  _velmScreenPerspective(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCallingNow(QetMatrix* m, float step) override;
  // final: _externParamSlot answers for what this hook does.
  void SetExternControlParam(unsigned long index, float value) final;
  float* _externParamSlot(unsigned long index) final;
  void ClearExternControlParam() override;

  float _fFov = 0.0f;  // degrees sent this frame
};
