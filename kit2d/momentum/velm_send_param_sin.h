// _velmSendParamSin (module 703): sends a sine between two extremes, sin(c x speed + phase) x
// half-range + centre, speed = 360 / period through the kit's integer angle. A period of 0
// names no angle: the centre is sent.
//
// Block (24 bytes): receiver list, period (frames), first and second extreme, phase (degrees)
// (f32), counter kind.
#pragma once

#include "kit2d/momentum/velm_send_param_base.h"

class _velmSendParamSin : public _velmSendParamFused<_velmSendParamSin> {
public:
  static constexpr unsigned long kId = 703;
  static constexpr uint32_t kBlockBytes = 24;

  _velmSendParamSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) final;
  void Exec(QetMatrix* m, float step) final;

  float _fSpeed = 0.0f;  // degrees per counter unit
  float _fCentre = 0.0f;
  float _fAmplitude = 0.0f;
};
