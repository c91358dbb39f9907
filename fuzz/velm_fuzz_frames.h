// What the game draw modules' fuzz targets share: frames of a trunk as the game runs them (the
// scene managers' lists and the work buffer begun afresh, the mask cleared as the screens'
// updates clear it, exec, draw and post-exec, the kit's deletion pass, the engine's frame
// count advanced). The deletion list grows as it must, so every object ended goes.
#pragma once

#include <cstdint>

#include "engine/scene/zirn_primitive.h"
#include "engine/system/System.h"
#include "fuzz/kit2d_fuzz_kit.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"
#include "kit2d/velk_trunk.h"

namespace velm_fuzz {

// n frames; *packets counts what was queued.
inline void frames(const kit2d_fuzz::Kit& kit, VelkTrunk* trunk, int n, uint64_t* packets) {
  for (int i = 0; i < n; ++i) {
    kit.main->beginPacketList();
    kit.camera->beginPacketList();
    _sPrimitive::reset();
    _velmPrimitiveDrawMask::_sMaskInfo.bEnable = false;
    trunk->ServerExec(1.0f);
    trunk->ServerDraw();
    trunk->ServerPostExec();
    *packets += kit.main->getPacketNumber() + kit.camera->getPacketNumber();
    XolContainer::DeleteCheck();
    ++_sSystem::ulCount;
  }
}

}  // namespace velm_fuzz
