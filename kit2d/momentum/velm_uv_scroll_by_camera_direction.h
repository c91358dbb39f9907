// _velmUvScrollByCameraDirection (module 300): scrolls the texture by where the camera looks:
// the block's direction, given in the camera's axes, is turned into world axes, its yaw drives
// u and its pitch v. Each axis's shift accumulates the rates of a list of angle segments up to
// the angle's size, taken negative for a negative angle and brought once into [0, 1]; an angle
// outside every segment gives 0. Without a current camera the shift stays; an empty segment
// list makes the module inert.
//
// Block (24 bytes): direction x, y, z (f32), texture layer of a 3D object, segment lists for u
// and v (12-byte segments: angle from, angle to (degrees), rate per degree).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmUvScrollByCameraDirection : public _velkMomBase {
public:
  static constexpr unsigned long kId = 300;
  static constexpr uint32_t kBlockBytes = 24;

  _velmUvScrollByCameraDirection(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;
  void ExecCallingAfter(QetMatrix* m, float step) override;
  void Exec(QetMatrix* m, float step) override;

  float _fU = 0.0f;
  float _fV = 0.0f;
  KfVector _vDirection = {0.0f, 0.0f, 0.0f, 0.0f};

  // The shift of one axis for an angle in degrees, from the segment list at byte `at`.
  float segmentShift(uint32_t at, float degrees) const;
};
