// _velmTranslateRandomNormal (module 3): moves its leaf by the step times a vector drawn
// between two bounds (random mode of the block), by the block's translate type.
//
// Block (36 bytes): x, y, z lower bounds, x, y, z upper bounds (f32), random mode, translate
// type, a word only the draw side receives. Draws: z, y, x (seed offsets 2, 1, 0).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmTranslateRandomNormal : public _velkMomBase {
public:
  static constexpr unsigned long kId = 3;
  static constexpr uint32_t kBlockBytes = 36;

  _velmTranslateRandomNormal(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void Draw(QetMatrix* m, float step) override;

  KfVector _vValue = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vDrawn = {0.0f, 0.0f, 0.0f, 0.0f};
};
