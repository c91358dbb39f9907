// _velmUvScrollSin (module 302): swings u and v on a sine between two bounds each (the sine
// law of the value modules on two axes); always layer 0 of a 3D object.
//
// Block (28 bytes): period (frames), u first and second bound, v first and second bound,
// phase (degrees) (f32), counter kind.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmUvScrollSin : public _velkMomBase {
public:
  static constexpr unsigned long kId = 302;
  static constexpr uint32_t kBlockBytes = 28;

  _velmUvScrollSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  float _fU = 0.0f;
  float _fV = 0.0f;
  float _fSpeed = 0.0f;
  float _fCentreU = 0.0f;
  float _fCentreV = 0.0f;
  float _fAmplitudeU = 0.0f;
  float _fAmplitudeV = 0.0f;
};
