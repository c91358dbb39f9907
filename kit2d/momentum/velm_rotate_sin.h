// _velmRotateSin (module 26): swings its leaf between two angle sets: per axis
// trunc((sin(c x speed + phase) x half-range + centre) x 182.04445), speed = 360 / period, the
// sine through the integer angle. At counter 0 and phase 0 it shows the centre and swings
// first toward the larger extreme. A period of 0 names no angle: the centre stays.
//
// Block (36 bytes): period (counter units), x first and second extreme, y first and second, z
// first and second (degrees), phase (degrees) (f32), counter kind.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmRotateSin : public _velkMomBase {
public:
  static constexpr unsigned long kId = 26;
  static constexpr uint32_t kBlockBytes = 36;

  _velmRotateSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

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

private:
  void compute(float phase);
};
