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
#include "kit2d/momentum/velm_place_fan_shaped.h"
#include "kit2d/momentum/velm_place_line_shaped.h"
#include "kit2d/momentum/velm_place_polygon_shaped.h"
#include "kit2d/momentum/velm_place_select_location.h"
#include "kit2d/momentum/velm_rotate_accel.h"
#include "kit2d/momentum/velm_rotate_add.h"
#include "kit2d/momentum/velm_rotate_add_goal.h"
#include "kit2d/momentum/velm_rotate_goal.h"
#include "kit2d/momentum/velm_rotate_normal.h"
#include "kit2d/momentum/velm_rotate_random_accel.h"
#include "kit2d/momentum/velm_rotate_random_add.h"
#include "kit2d/momentum/velm_rotate_random_goal.h"
#include "kit2d/momentum/velm_rotate_random_normal.h"
#include "kit2d/momentum/velm_rotate_random_sin.h"
#include "kit2d/momentum/velm_rotate_sin.h"
#include "kit2d/momentum/velm_scale_accel.h"
#include "kit2d/momentum/velm_scale_add.h"
#include "kit2d/momentum/velm_scale_add_goal.h"
#include "kit2d/momentum/velm_scale_goal.h"
#include "kit2d/momentum/velm_scale_normal.h"
#include "kit2d/momentum/velm_scale_random_accel.h"
#include "kit2d/momentum/velm_scale_random_add.h"
#include "kit2d/momentum/velm_scale_random_goal.h"
#include "kit2d/momentum/velm_scale_random_normal.h"
#include "kit2d/momentum/velm_scale_random_sin.h"
#include "kit2d/momentum/velm_scale_sin.h"
#include "kit2d/momentum/velm_translate_accel.h"
#include "kit2d/momentum/velm_translate_add.h"
#include "kit2d/momentum/velm_translate_add_goal.h"
#include "kit2d/momentum/velm_translate_goal.h"
#include "kit2d/momentum/velm_translate_normal.h"
#include "kit2d/momentum/velm_translate_random_accel.h"
#include "kit2d/momentum/velm_translate_random_add.h"
#include "kit2d/momentum/velm_translate_random_goal.h"
#include "kit2d/momentum/velm_translate_random_normal.h"
#include "kit2d/momentum/velm_translate_random_sin.h"
#include "kit2d/momentum/velm_translate_sin.h"
#include "kit2d/momentum/velm_translate_spline.h"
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
    {&_velmTranslateNormal::SetUp, &_velmTranslateNormal::GetId},
    {&_velmTranslateAdd::SetUp, &_velmTranslateAdd::GetId},
    {&_velmTranslateAccel::SetUp, &_velmTranslateAccel::GetId},
    {&_velmTranslateRandomNormal::SetUp, &_velmTranslateRandomNormal::GetId},
    {&_velmTranslateRandomAdd::SetUp, &_velmTranslateRandomAdd::GetId},
    {&_velmTranslateRandomAccel::SetUp, &_velmTranslateRandomAccel::GetId},
    {&_velmTranslateSin::SetUp, &_velmTranslateSin::GetId},
    {&_velmTranslateRandomSin::SetUp, &_velmTranslateRandomSin::GetId},
    {&_velmTranslateGoal::SetUp, &_velmTranslateGoal::GetId},
    {&_velmTranslateSpline::SetUp, &_velmTranslateSpline::GetId},
    {&_velmTranslateAddGoal::SetUp, &_velmTranslateAddGoal::GetId},
    {&_velmTranslateRandomGoal::SetUp, &_velmTranslateRandomGoal::GetId},
    {&_velmRotateNormal::SetUp, &_velmRotateNormal::GetId},
    {&_velmRotateAdd::SetUp, &_velmRotateAdd::GetId},
    {&_velmRotateAccel::SetUp, &_velmRotateAccel::GetId},
    {&_velmRotateRandomNormal::SetUp, &_velmRotateRandomNormal::GetId},
    {&_velmRotateRandomAdd::SetUp, &_velmRotateRandomAdd::GetId},
    {&_velmRotateRandomAccel::SetUp, &_velmRotateRandomAccel::GetId},
    {&_velmRotateSin::SetUp, &_velmRotateSin::GetId},
    {&_velmRotateRandomSin::SetUp, &_velmRotateRandomSin::GetId},
    {&_velmRotateGoal::SetUp, &_velmRotateGoal::GetId},
    {&_velmRotateRandomGoal::SetUp, &_velmRotateRandomGoal::GetId},
    {&_velmRotateAddGoal::SetUp, &_velmRotateAddGoal::GetId},
    {&_velmScaleNormal::SetUp, &_velmScaleNormal::GetId},
    {&_velmScaleAdd::SetUp, &_velmScaleAdd::GetId},
    {&_velmScaleAccel::SetUp, &_velmScaleAccel::GetId},
    {&_velmScaleRandomNormal::SetUp, &_velmScaleRandomNormal::GetId},
    {&_velmScaleRandomAdd::SetUp, &_velmScaleRandomAdd::GetId},
    {&_velmScaleRandomAccel::SetUp, &_velmScaleRandomAccel::GetId},
    {&_velmScaleSin::SetUp, &_velmScaleSin::GetId},
    {&_velmScaleRandomSin::SetUp, &_velmScaleRandomSin::GetId},
    {&_velmScaleGoal::SetUp, &_velmScaleGoal::GetId},
    {&_velmScaleRandomGoal::SetUp, &_velmScaleRandomGoal::GetId},
    {&_velmScaleAddGoal::SetUp, &_velmScaleAddGoal::GetId},
    {&_velmPlaceFanShaped::SetUp, &_velmPlaceFanShaped::GetId},
    {&_velmPlaceLineShaped::SetUp, &_velmPlaceLineShaped::GetId},
    {&_velmPlaceSelectLocation::SetUp, &_velmPlaceSelectLocation::GetId},
    {&_velmPlacePolygonShaped::SetUp, &_velmPlacePolygonShaped::GetId},
    {nullptr, nullptr},
};
