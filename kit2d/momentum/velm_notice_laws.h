// What the notice modules share: handing a notice to the trunk's message callback (code 3),
// and the fired flags of the modules that watch an animation's frame.
#pragma once

#include <cstdint>

#include "kit2d/momentum/velm_laws.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_record_list.h"
#include "kit2d/velk_trunk.h"

// The callback with (3, value, a, b); nothing without one (the notice counts as delivered).
inline void VelmNotice(const _velkMomBase& m, float value, long a, long b) {
  if (m._pTrunkStatus != nullptr && m._pTrunkStatus->pMessageCallBack != nullptr) {
    m._pTrunkStatus->pMessageCallBack(3, value, a, b);
  }
}

// The fired flags of a module watching frames, one per notice of the list at word 0, all 0;
// *count := the notice count. Null, the module inert for good, for a short block, an empty
// list or flags that cannot be had.
int32_t* VelmNoticeFlags(_velkMomBase& m, uint32_t blockBytes, int32_t* count);
