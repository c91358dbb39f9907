// The kit's module table: one row per module class of the kit, in increasing id order (the
// order the engine binding registers them in), each the class's static SetUp and GetId (GetID
// for the text modules). A module issue adds its class's header below and its row before the
// closing row; an id without a row is simply not registered. The closing row (both null) ends
// the walk.
#pragma once

#include "kit2d/momentum/velm_particle_billboard.h"
#include "kit2d/momentum/velm_particle_billboard_ex.h"
#include "kit2d/momentum/velm_particle_billboard_pv.h"
#include "kit2d/momentum/velm_sparkling_tail.h"
#include "kit2d/velk_mom_lib.h"

struct VelmModuleRow {
  VelkMomSetUp setUp;
  VelkMomGetId getId;
};

inline constexpr VelmModuleRow kVelmModuleTable[] = {
    {&_velmParticleBillboard::SetUp, &_velmParticleBillboard::GetId},
    {&_velmParticleBillboardEx::SetUp, &_velmParticleBillboardEx::GetId},
    {&_velmParticleBillboardPV::SetUp, &_velmParticleBillboardPV::GetId},
    {&_velmSparklingTail::SetUp, &_velmSparklingTail::GetId},
    {nullptr, nullptr},
};
