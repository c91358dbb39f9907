// _velmTranslateAdd (module 1): moves its leaf by counter x the block's vector, by the block's translate type;
// the counter is the block's counter kind, so the offset grows from where the counter stands
// when the window opens.
//
// Block (24 bytes): x, y, z (f32), counter kind, translate type, a word only the draw side
// receives.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmTranslateAdd : public _velkMomBase {
public:
  static constexpr unsigned long kId = 1;
  static constexpr uint32_t kBlockBytes = 24;

  _velmTranslateAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void Draw(QetMatrix* m, float step) override;

  KfVector _vValue = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vBlock = {0.0f, 0.0f, 0.0f, 0.0f};  // the block's vector as the window opened
};
