// What the game draw modules' fuzz targets share: frames of a trunk as the game runs them (the
// scene managers' lists and the work buffer begun afresh, the mask cleared as the screens'
// updates clear it, exec, draw and post-exec, the kit's deletion pass, the engine's frame
// count advanced), noting whether the kit's deletion list was full at some point (what it then
// refused is never deleted, by the kit's rule).
#pragma once

#include <cstdint>

#include "engine/scene/zirn_primitive.h"
#include "engine/system/System.h"
#include "fuzz/kit2d_fuzz_kit.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"
#include "kit2d/velk_trunk.h"

namespace velm_fuzz {

inline bool deletionListFull() {
  uint32_t used = 0;
  for (uint32_t i = 0; i < XolContainer::_deleteListSize; ++i) used += XolContainer::_ppDestroyList[i] != nullptr ? 1 : 0;
  return used == XolContainer::_deleteListSize;
}

// n frames; *listFull set when the list was full after one; *packets counts what was queued.
inline void frames(const kit2d_fuzz::Kit& kit, VelkTrunk* trunk, int n, bool* listFull, uint64_t* packets) {
  for (int i = 0; i < n; ++i) {
    kit.main->beginPacketList();
    kit.camera->beginPacketList();
    _sPrimitive::reset();
    _velmPrimitiveDrawMask::_sMaskInfo.bEnable = false;
    trunk->ServerExec(1.0f);
    trunk->ServerDraw();
    trunk->ServerPostExec();
    *packets += kit.main->getPacketNumber() + kit.camera->getPacketNumber();
    *listFull = *listFull || deletionListFull();
    XolContainer::DeleteCheck();
    ++_sSystem::ulCount;
  }
}

}  // namespace velm_fuzz
