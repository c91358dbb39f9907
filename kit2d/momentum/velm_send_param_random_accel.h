// _velmSendParamRandomAccel (module 706): an acceleration drawn per leaf; the value starts at
// 0.5 x c^2 x rate (0 for counter kind 0) and then adds each frame the increment computed the
// frame before, ((step + c)^2 - c^2) x 0.5 x rate; mode 3 draws the rate again in every frame
// with a step. Sent through the block's clamp.
//
// Block (32 bytes): as module 705.
#pragma once

#include "kit2d/momentum/velm_send_param_base.h"

class _velmSendParamRandomAccel : public _velmSendParamFused<_velmSendParamRandomAccel> {
public:
  static constexpr unsigned long kId = 706;
  static constexpr uint32_t kBlockBytes = 32;

  _velmSendParamRandomAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) final;
  void Exec(QetMatrix* m, float step) final;

  float _fPending = 0.0f;
  float _fRate = 0.0f;
};
