// _velmTranslateNormal (module 0): moves its leaf by the step times the block's vector, by the
// block's translate type, every frame it is active. With the matrix rebuilt every frame this
// is a fixed offset scaled by the frame's step.
//
// Block (20 bytes): x, y, z (f32), translate type, a word only the draw side receives.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmTranslateNormal : public _velkMomBase {
public:
  static constexpr unsigned long kId = 0;
  static constexpr uint32_t kBlockBytes = 20;

  _velmTranslateNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void Draw(QetMatrix* m, float step) override;
};
