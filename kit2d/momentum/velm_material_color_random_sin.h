// _velmMaterialColorRandomSin (module 203): the sine of module 201 with period, peak and
// trough colours and phase drawn per leaf (period 0; troughs alpha 4 to red 1; peaks alpha 8
// to red 5; phase 9). Mode 3 draws all again from the second frame on in frames with a step.
//
// Block (96 bytes): bounds of the period, of each channel's peak and trough (red, green, blue,
// alpha) and of the phase (f32 pairs), random mode, counter kind, target, blend mode.
#pragma once

#include "kit2d/momentum/velm_material_color_base.h"

class _velmMaterialColorRandomSin : public _velmMaterialColorBase {
public:
  static constexpr unsigned long kId = 203;
  static constexpr uint32_t kBlockBytes = 96;

  _velmMaterialColorRandomSin(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  float _fSpeed = 0.0f;
  XolColorReal _trough = {0.0f, 0.0f, 0.0f, 0.0f};
  XolColorReal _amplitude = {0.0f, 0.0f, 0.0f, 0.0f};
  float _fPhase = 0.0f;

private:
  void draw(int32_t mode);
  void compute();
};
