// _velmTranslateRandomSin (module 7): the sine of module 6 with its period, extremes and phase
// drawn between bounds (random mode of the block) at the window's first frame, and again every
// later frame with a step in mode 3.
//
// Block (80 bytes): bounds (lower, upper, f32) of the period, x extreme A, x B, y A, y B, z A,
// z B and the phase (degrees), then random mode, counter kind, translate type, a word only the
// draw side receives. Draws: period (0), B z, y, x (3, 2, 1), A z, y, x (6, 5, 4), phase (7).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmTranslateRandomSin : public _velkMomBase {
public:
  static constexpr unsigned long kId = 7;
  static constexpr uint32_t kBlockBytes = 80;

  _velmTranslateRandomSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void Draw(QetMatrix* m, float step) override;

  KfVector _vValue = {0.0f, 0.0f, 0.0f, 0.0f};
  float _fSpeed = 0.0f;
  KfVector _vCentre = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vAmplitude = {0.0f, 0.0f, 0.0f, 0.0f};
  float _fPhase = 0.0f;  // degrees, drawn

private:
  void draw();
  void compute();
};
