// _velmSendParamAdd (module 701): value = rate x counter, sent through the block's clamp (the
// stored value itself is not clamped).
//
// Block (24 bytes): receiver list, rate (f32), counter kind, clamp mode (1 clamp, 2 wrap,
// other none), clamp minimum and maximum (f32).
#pragma once

#include "kit2d/momentum/velm_send_param_base.h"

class _velmSendParamAdd : public _velmSendParamFused<_velmSendParamAdd> {
public:
  static constexpr unsigned long kId = 701;
  static constexpr uint32_t kBlockBytes = 24;

  _velmSendParamAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) final;
  void Exec(QetMatrix* m, float step) final;
};
