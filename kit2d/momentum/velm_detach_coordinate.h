// _velmDetachCoordinate (module 602): once the chosen counter reaches the block's time, the
// leaf stops following the coordinate its branch hands it (it keeps that frame's); once in the
// module's life, after which the module marks itself deleted.
//
// Block (8 bytes): detach time (f32, frames), counter kind.
#pragma once

#include "kit2d/velk_mom_base.h"

class _velmDetachCoordinate : public _velkMomBase {
public:
  static constexpr unsigned long kId = 602;
  static constexpr uint32_t kBlockBytes = 8;

  _velmDetachCoordinate(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void Exec(QetMatrix* m, float step) override;

  int32_t _done = 0;
};
