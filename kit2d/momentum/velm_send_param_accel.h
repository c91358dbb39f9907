// _velmSendParamAccel (module 702): value = 0.5 x acceleration x counter^2, sent through the
// block's clamp.
//
// Block (24 bytes): receiver list, acceleration (f32), counter kind, clamp mode, clamp minimum
// and maximum (f32).
#pragma once

#include "kit2d/momentum/velm_send_param_base.h"

class _velmSendParamAccel : public _velmSendParamFused<_velmSendParamAccel> {
public:
  static constexpr unsigned long kId = 702;
  static constexpr uint32_t kBlockBytes = 24;

  _velmSendParamAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) final;
  void Exec(QetMatrix* m, float step) final;
};
