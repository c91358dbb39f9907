// _velmScaleSin (module 46): one sine for all three axes, per axis s x half-range + centre
// between the block's two extremes, s = sin(c x speed + phase), speed = 360 / period, through
// the integer angle. A period of 0 names no angle: every axis stays on its centre.
//
// Block (36 bytes): period (frames), x first and second extreme, y first and second, z first
// and second, phase (degrees) (f32), counter kind.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmScaleSin : public _velkMomBase {
public:
  static constexpr unsigned long kId = 46;
  static constexpr uint32_t kBlockBytes = 36;

  _velmScaleSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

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
};
