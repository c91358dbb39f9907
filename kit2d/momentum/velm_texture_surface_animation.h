// _velmTextureSurfaceAnimation (module 250): shows the texture and surface of each entry of a
// timed list in turn, looping or finishing at the end; the start entry may be drawn.
//
// Block (12 bytes): entry list (12-byte entries: duration (f32), texture index, surface
// index), loop flag, start (1 a drawn entry, else entry 0).
#pragma once

#include "kit2d/momentum/velm_texture_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmTextureSurfaceAnimation : public _velkMomBase {
public:
  static constexpr unsigned long kId = 250;
  static constexpr uint32_t kBlockBytes = 12;

  _velmTextureSurfaceAnimation(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;

  VelmTextureEntries _walk;
};
