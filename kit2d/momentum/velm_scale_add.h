// _velmScaleAdd (module 41): scales its leaf by 1 + counter x the block's vector per axis, the counter of the block's
// counter kind.
//
// Block (16 bytes): x, y, z (f32), counter kind.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmScaleAdd : public _velkMomBase {
public:
  static constexpr unsigned long kId = 41;
  static constexpr uint32_t kBlockBytes = 16;

  _velmScaleAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  KfVector _vScale = {1.0f, 1.0f, 1.0f, 0.0f};
};
