// The kit's module table: one row per module class of the kit, in increasing id order (the
// order the engine binding registers them in), each the class's static SetUp and GetId (GetID
// for the text modules). A module issue adds its class's header below and its row before the
// closing row; an id without a row is simply not registered. The closing row (both null) ends
// the walk.
#pragma once

#include "kit2d/momentum/velm_billboard_tail.h"
#include "kit2d/momentum/velm_blur_belt.h"
#include "kit2d/momentum/velm_font_set.h"
#include "kit2d/momentum/velm_line_ex.h"
#include "kit2d/momentum/velm_node_belt.h"
#include "kit2d/momentum/velm_particle_billboard.h"
#include "kit2d/momentum/velm_particle_billboard_ex.h"
#include "kit2d/momentum/velm_particle_billboard_pv.h"
#include "kit2d/momentum/velm_sparkling_tail.h"
#include "kit2d/momentum/velm_tex_screen.h"
#include "kit2d/momentum/velm_text_box.h"
#include "kit2d/momentum/velm_text_box_easy.h"
#include "kit2d/momentum/velm_thunder.h"
#include "kit2d/velk_mom_lib.h"

struct VelmModuleRow {
  VelkMomSetUp setUp;
  VelkMomGetId getId;
};

inline constexpr VelmModuleRow kVelmModuleTable[] = {
    {&_velmParticleBillboard::SetUp, &_velmParticleBillboard::GetId},
    {&_velmParticleBillboardEx::SetUp, &_velmParticleBillboardEx::GetId},
    {&_velmLineEx::SetUp, &_velmLineEx::GetId},
    {&_velmParticleBillboardPV::SetUp, &_velmParticleBillboardPV::GetId},
    {&_velmSparklingTail::SetUp, &_velmSparklingTail::GetId},
    {&_velmBlurBelt::SetUp, &_velmBlurBelt::GetId},
    {&_velmNodeBelt::SetUp, &_velmNodeBelt::GetId},
    {&_velmBillboardTail::SetUp, &_velmBillboardTail::GetId},
    {&_velmThunder::SetUp, &_velmThunder::GetId},
    {&_velmTexScreen::SetUp, &_velmTexScreen::GetId},
    {&_velmFontSet::SetUp, &_velmFontSet::GetID},
    {&_velmTextBox::SetUp, &_velmTextBox::GetID},
    {&_velmTextBoxEasy::SetUp, &_velmTextBoxEasy::GetID},
    {nullptr, nullptr},
};
