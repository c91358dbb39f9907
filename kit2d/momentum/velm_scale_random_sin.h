// _velmScaleRandomSin (module 47): module 46 with its period, extremes and phase drawn between
// bounds (random mode of the block) at the window's first frame, which also computes the
// scale; from the second ExecCallingNow since construction on the scale is computed anew,
// mode 3 with a step drawing everything again first. A drawn period of 0 leaves the centre.
//
// Block (76 bytes): bounds (minimum, maximum, f32) of the period, x first extreme, x second, y
// first, y second, z first, z second and the phase (degrees), then random mode, counter kind,
// uniform flag (the x extremes serve all axes). Draws: period (0), second z, y, x (3, 2, 1),
// first z, y, x (6, 5, 4), phase (7); uniform: period (0), x second (1), x first (2), phase
// (3).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmScaleRandomSin : public _velkMomBase {
public:
  static constexpr unsigned long kId = 47;
  static constexpr uint32_t kBlockBytes = 76;

  _velmScaleRandomSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  KfVector _vScale = {1.0f, 1.0f, 1.0f, 0.0f};
  float _fSpeed = 0.0f;  // degrees per counter unit
  KfVector _vCentre = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vHalfRange = {0.0f, 0.0f, 0.0f, 0.0f};
  float _fPhase = 0.0f;  // degrees, drawn

private:
  void draw();
  void compute();
};
