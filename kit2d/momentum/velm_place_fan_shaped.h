// _velmPlaceFanShaped (module 60): spreads the leaves of one emission on a circle or an arc
// about one axis: at the window's first frame leaf i of n takes the angle s + span x i / d
// (a full turn when start and end are equal: span 65536 and d = n, else span = end - start and
// d = n - 1, so the arc's first and last leaves sit on its ends); every frame in the window it
// then turns the leaf by that angle and moves it out along one of its turned axes by the step
// times the radius, or, without the turn flag, only moves it to that point of the circle.
//
// Block (20 bytes): axis (0 X, 1 Y, 2 Z), start angle, end angle (integer units), radius
// (f32), turn flag.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmPlaceFanShaped : public _velkMomBase {
public:
  static constexpr unsigned long kId = 60;
  static constexpr uint32_t kBlockBytes = 20;

  _velmPlaceFanShaped(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;

  int32_t _fanAngle = 0;
};
