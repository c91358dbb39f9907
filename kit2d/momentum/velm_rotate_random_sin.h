// _velmRotateRandomSin (module 27): module 26 with its period, extremes and phase drawn between
// bounds (random mode of the block) at the window's first frame, which also computes the
// rotation; the first ExecCallingNow since construction keeps it, later ones compute it anew
// and, in mode 3 with a step, draw everything again first.
//
// Block (72 bytes): bounds (minimum, maximum, f32) of the period, x first extreme, x second, y
// first, y second, z first, z second and the phase (degrees), then random mode, counter kind.
// Draws: period (0), second z, y, x (3, 2, 1), first z, y, x (6, 5, 4), phase (7).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmRotateRandomSin : public _velkMomBase {
public:
  static constexpr unsigned long kId = 27;
  static constexpr uint32_t kBlockBytes = 72;

  _velmRotateRandomSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  QetRotation _rotation = {0, 0, 0};
  uint32_t _rotationSpare = 0;
  float _fSpeed = 0.0f;                          // degrees per counter unit
  KfVector _vCentre = {0.0f, 0.0f, 0.0f, 0.0f};  // degrees
  KfVector _vHalfRange = {0.0f, 0.0f, 0.0f, 0.0f};
  float _fPhase = 0.0f;  // degrees, drawn

private:
  void draw();
  void compute();
};
