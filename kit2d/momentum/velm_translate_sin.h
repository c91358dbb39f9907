// _velmTranslateSin (module 6): moves its leaf to centre + sin(c x speed + phase) x amplitude
// per axis, between the block's two extremes of each axis, by the block's translate type.
// speed = 360 / period degrees per counter unit; the sine goes through the kit's integer
// angle. A period of 0 names no angle: the value stays on the centre.
//
// Block (44 bytes): period (frames), x extremes A and B, y A and B, z A and B, phase (degrees)
// (f32), counter kind, translate type, a word only the draw side receives.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmTranslateSin : public _velkMomBase {
public:
  static constexpr unsigned long kId = 6;
  static constexpr uint32_t kBlockBytes = 44;

  _velmTranslateSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;
  void Draw(QetMatrix* m, float step) override;

  KfVector _vValue = {0.0f, 0.0f, 0.0f, 0.0f};
  float _fSpeed = 0.0f;  // degrees per counter unit
  KfVector _vCentre = {0.0f, 0.0f, 0.0f, 0.0f};
  KfVector _vAmplitude = {0.0f, 0.0f, 0.0f, 0.0f};
};
