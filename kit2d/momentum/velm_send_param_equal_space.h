// _velmSendParamEqualSpace (module 712): spreads a value evenly over the leaves made in one
// emission: leaf j of m gets first + j x (last - first) / (m - 1) (the middle for a leaf made
// alone), fixed at the first frame; sends step x that value every frame.
//
// Block (12 bytes): receiver list, the first leaf's and the last leaf's value (f32).
#pragma once

#include "kit2d/momentum/velm_send_param_base.h"

class _velmSendParamEqualSpace : public _velmSendParamBase {
public:
  static constexpr unsigned long kId = 712;
  static constexpr uint32_t kBlockBytes = 12;

  _velmSendParamEqualSpace(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
};
