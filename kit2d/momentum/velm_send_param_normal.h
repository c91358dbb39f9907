// _velmSendParamNormal (module 700): sends step x the block's value every frame.
//
// Block (8 bytes): receiver list, value (f32).
#pragma once

#include "kit2d/momentum/velm_send_param_base.h"

class _velmSendParamNormal : public _velmSendParamBase {
public:
  static constexpr unsigned long kId = 700;
  static constexpr uint32_t kBlockBytes = 8;

  _velmSendParamNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
};
