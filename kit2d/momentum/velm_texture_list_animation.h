// _velmTextureListAnimation (module 255): shows the textures of a timed entry list in turn
// (surface 0), looping or finishing at the end of the list; a restart goes on from the entry
// it was at.
//
// Block (8 bytes): entry list (8-byte entries: duration (f32, frames), texture index), loop
// flag.
#pragma once

#include "kit2d/momentum/velm_texture_laws.h"
#include "kit2d/velk_mom_base.h"

class _velmTextureListAnimation : public _velkMomBase {
public:
  static constexpr unsigned long kId = 255;
  static constexpr uint32_t kBlockBytes = 8;

  _velmTextureListAnimation(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);

  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l);
  static unsigned long GetId() { return kId; }

  void ExecCalling1st(QetMatrix* m, float step) override;
  void ExecCallingNow(QetMatrix* m, float step) override;

  VelmTextureEntries _walk;
};
