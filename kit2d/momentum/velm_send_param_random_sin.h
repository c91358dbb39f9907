// _velmSendParamRandomSin (module 707): the sine of module 703 with period, extremes and phase
// drawn per leaf (period, second extreme, first extreme, phase, in that order); mode 3 draws
// all four again from the second frame on in frames with a step.
//
// Block (44 bytes): receiver list, bounds of the period, the first extreme, the second extreme
// and the phase (f32 pairs), random mode, counter kind.
#pragma once

#include "kit2d/momentum/velm_send_param_base.h"

class _velmSendParamRandomSin : public _velmSendParamFused<_velmSendParamRandomSin> {
public:
  static constexpr unsigned long kId = 707;
  static constexpr uint32_t kBlockBytes = 44;

  _velmSendParamRandomSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) final;
  void Exec(QetMatrix* m, float step) final;

  float _fSpeed = 0.0f;
  float _fCentre = 0.0f;
  float _fAmplitude = 0.0f;
  float _fPhase = 0.0f;

private:
  void draw(int32_t mode);
};
