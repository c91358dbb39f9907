// _velmTexturePatternAnimation (module 251): module 250 whose entries also name a cell of a
// sprite sheet (columns, rows, cell), shown through the quad leaf's UV rectangle or the 3D
// object's layer 0 offset. A sheet of no columns (or negative rows) makes the module invalid.
//
// Block (12 bytes): as module 250. Entry (24 bytes): duration (f32), texture index, surface
// index, columns, rows (0: as many as columns), cell.
#pragma once

#include "kit2d/momentum/velm_texture_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmTexturePatternAnimation : public _velkMomBase {
public:
  static constexpr unsigned long kId = 251;
  static constexpr uint32_t kBlockBytes = 12;

  _velmTexturePatternAnimation(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;

  VelmTextureEntries _walk;
  VelmUvRect _rect;
};
