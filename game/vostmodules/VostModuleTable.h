// The game's draw modules as the 2D layer registers them into its module server: one row per
// module class, in increasing id order, each the class's static SetUp and GetId (GetID for the
// test module). A later module issue adds its class's header below and its row before the
// closing row; the closing row (both null) ends the walk.
#pragma once

#include "game/vostmodules/velm_align_draw.h"
#include "game/vostmodules/velm_background_color.h"
#include "game/vostmodules/velm_blend_draw.h"
#include "game/vostmodules/velm_db_access.h"
#include "game/vostmodules/velm_draw_param.h"
#include "game/vostmodules/velm_primitive_draw.h"
#include "game/vostmodules/velm_primitive_draw_mask.h"
#include "game/vostmodules/velm_primitive_shader.h"
#include "game/vostmodules/velm_resource_switch.h"
#include "game/vostmodules/velm_shadow_draw.h"
#include "game/vostmodules/velm_vynt_draw.h"
#include "game/vostmodules/velm_vynttest.h"
#include "kit2d/velk_mom_lib.h"

struct VostModuleRow {
  VelkMomSetUp setUp;
  VelkMomGetId getId;
};

inline constexpr VostModuleRow kVostModuleTable[] = {
    {&_velmVynttest::SetUp, &_velmVynttest::GetID},
    {&_velmResourceSwitch::SetUp, &_velmResourceSwitch::GetId},
    {&_velmShadowDraw::SetUp, &_velmShadowDraw::GetId},
    {&_velmVyntDraw::SetUp, &_velmVyntDraw::GetId},
    {&_velmBackgroundColor::SetUp, &_velmBackgroundColor::GetId},
    {&_velmAlignDraw::SetUp, &_velmAlignDraw::GetId},
    {&_velmPrimitiveShader::SetUp, &_velmPrimitiveShader::GetId},
    {&_velmBlendDraw::SetUp, &_velmBlendDraw::GetId},
    {&_velmPrimitiveDraw::SetUp, &_velmPrimitiveDraw::GetId},
    {&_velmDBAccess::SetUp, &_velmDBAccess::GetId},
    {&_velmDrawParam::SetUp, &_velmDrawParam::GetId},
    {&_velmPrimitiveDrawMask::SetUp, &_velmPrimitiveDrawMask::GetId},
    {&_velmPrimitiveDraw2::SetUp, &_velmPrimitiveDraw2::GetId},
    {nullptr, nullptr},
};

// Every row's module into the server; the number of rows registered.
inline int vostAttachModules(VelkMomServer* server) {
  int n = 0;
  for (const VostModuleRow& row : kVostModuleTable) {
    if (row.setUp == nullptr) break;
    n += server->AttachMomentum(row.setUp, row.getId);
  }
  return n;
}
