// _velmTranslateRandomAdd (module 4): the Add law with a drawn vector, accumulated frame by
// frame: the counter times the drawn vector at the window's first frame, then the step times
// it added every later frame, so that a mode-3 redraw bends the path instead of making it
// jump.
//
// Block (40 bytes): x, y, z lower bounds, x, y, z upper bounds (f32), random mode, counter
// kind, translate type, a word only the draw side receives. Draws: z, y, x (2, 1, 0).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmTranslateRandomAdd : public _velkMomBase {
public:
  static constexpr unsigned long kId = 4;
  static constexpr uint32_t kBlockBytes = 40;

  _velmTranslateRandomAdd(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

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
