// _velmSendParamRandomAdd (module 705): a rate drawn per leaf; the value starts at counter x
// rate and then grows by step x rate a frame (mode 3 draws the rate again first, from the
// second frame on in frames with a step); sent through the block's clamp.
//
// Block (32 bytes): receiver list, rate minimum and maximum (f32), random mode, counter kind,
// clamp mode, clamp minimum and maximum (f32).
#pragma once

#include "kit2d/momentum/velm_send_param_base.h"

class _velmSendParamRandomAdd : public _velmSendParamFused<_velmSendParamRandomAdd> {
public:
  static constexpr unsigned long kId = 705;
  static constexpr uint32_t kBlockBytes = 32;

  _velmSendParamRandomAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) final;
  void Exec(QetMatrix* m, float step) final;

  float _fRate = 0.0f;
};
