// _velmPlaceLineShaped (module 61): spreads the leaves of one emission evenly on the segment
// between two points: at the window's first frame leaf i of n takes the point i / (n - 1) of
// the way from the first to the second (a single leaf stays where it is); every frame in the
// window it moves the leaf in its own axes by that offset.
//
// Block (24 bytes): first point x, y, z, second point x, y, z (f32).
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmPlaceLineShaped : public _velkMomBase {
public:
  static constexpr unsigned long kId = 61;
  static constexpr uint32_t kBlockBytes = 24;

  _velmPlaceLineShaped(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;

  KfVector _vOffset = {0.0f, 0.0f, 0.0f, 0.0f};
};
