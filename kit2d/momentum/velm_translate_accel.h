// _velmTranslateAccel (module 2): moves its leaf by half the block's vector times the counter squared, by the block's
// translate type; the counter is the block's counter kind, so the offset grows from where the counter stands when the
// window opens.
//
// Block (24 bytes): x, y, z (f32), counter kind, translate type, a word only the draw side
// receives.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmTranslateAccel : public _velkMomBase {
public:
  static constexpr unsigned long kId = 2;
  static constexpr uint32_t kBlockBytes = 24;

  _velmTranslateAccel(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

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
