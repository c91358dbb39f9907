// _velmScaleNormal (module 40): scales its leaf along its own axes by the step times the
// block's vector (so at step 1 by the vector itself), formed every frame inside the window; a
// lasting module keeps the last product after it.
//
// Block (12 bytes): x, y, z (f32).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmScaleNormal : public _velkMomBase {
public:
  static constexpr unsigned long kId = 40;
  static constexpr uint32_t kBlockBytes = 12;

  _velmScaleNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  KfVector _vScale = {1.0f, 1.0f, 1.0f, 0.0f};
};
