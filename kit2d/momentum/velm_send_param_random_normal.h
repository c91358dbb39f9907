// _velmSendParamRandomNormal (module 704): sends step x a value drawn per leaf from the block's
// range; mode 3 draws again from the second frame on in frames with a step.
//
// Block (16 bytes): receiver list, value minimum and maximum (f32), random mode.
#pragma once

#include "kit2d/momentum/velm_send_param_base.h"

class _velmSendParamRandomNormal : public _velmSendParamFused<_velmSendParamRandomNormal> {
public:
  static constexpr unsigned long kId = 704;
  static constexpr uint32_t kBlockBytes = 16;

  _velmSendParamRandomNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) final;
  void Exec(QetMatrix* m, float step) final;
};
