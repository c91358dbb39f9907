// The kit's module table: one row per module class of the kit, in increasing id order (the
// order the engine binding registers them in), each the class's static SetUp and GetId (GetID
// for the text modules) and the size of its parameter block, the bytes its layout reads (the
// class's own constant, so the table and the module cannot disagree): the trunk data's solver
// bounds every block of that id by it. A new module adds its class's header below and its row
// before the closing row; an id without a row is simply not registered. The closing row (all
// null) ends the walk.
#pragma once

#include "kit2d/momentum/velm_camera_position.h"
#include "kit2d/momentum/velm_camera_roll.h"
#include "kit2d/momentum/velm_camera_target.h"
#include "kit2d/momentum/velm_detach_coordinate.h"
#include "kit2d/momentum/velm_material_color_goal.h"
#include "kit2d/momentum/velm_material_color_normal.h"
#include "kit2d/momentum/velm_material_color_random_goal.h"
#include "kit2d/momentum/velm_material_color_random_normal.h"
#include "kit2d/momentum/velm_material_color_random_sin.h"
#include "kit2d/momentum/velm_material_color_set_by_cam_dist.h"
#include "kit2d/momentum/velm_material_color_sin.h"
#include "kit2d/momentum/velm_motion_set.h"
#include "kit2d/momentum/velm_billboard_tail.h"
#include "kit2d/momentum/velm_blur_belt.h"
#include "kit2d/momentum/velm_font_set.h"
#include "kit2d/momentum/velm_line_ex.h"
#include "kit2d/momentum/velm_node_belt.h"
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
#include "kit2d/momentum/velm_screen_perspective.h"
#include "kit2d/momentum/velm_send_param_accel.h"
#include "kit2d/momentum/velm_send_param_add.h"
#include "kit2d/momentum/velm_send_param_add_goal.h"
#include "kit2d/momentum/velm_send_param_equal_space.h"
#include "kit2d/momentum/velm_send_param_goal.h"
#include "kit2d/momentum/velm_send_param_normal.h"
#include "kit2d/momentum/velm_send_param_random_accel.h"
#include "kit2d/momentum/velm_send_param_random_add.h"
#include "kit2d/momentum/velm_send_param_random_goal.h"
#include "kit2d/momentum/velm_send_param_random_normal.h"
#include "kit2d/momentum/velm_send_param_random_sin.h"
#include "kit2d/momentum/velm_send_param_sin.h"
#include "kit2d/momentum/velm_send_param_spline.h"
#include "kit2d/momentum/velm_simple_notice_by_frame.h"
#include "kit2d/momentum/velm_simple_notice_by_motion.h"
#include "kit2d/momentum/velm_simple_notice_nm_by_motion.h"
#include "kit2d/momentum/velm_texture_list_animation.h"
#include "kit2d/momentum/velm_texture_pattern_animation.h"
#include "kit2d/momentum/velm_texture_pattern_animation_easy.h"
#include "kit2d/momentum/velm_texture_surface_animation.h"
#include "kit2d/momentum/velm_texture_surface_animation_easy.h"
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
#include "kit2d/momentum/velm_turn_camera.h"
#include "kit2d/momentum/velm_uv_scroll_by_camera_direction.h"
#include "kit2d/momentum/velm_uv_scroll_normal.h"
#include "kit2d/momentum/velm_uv_scroll_sin.h"
#include "kit2d/momentum/velm_uv_set.h"
#include "kit2d/momentum/velm_tex_screen.h"
#include "kit2d/momentum/velm_text_box.h"
#include "kit2d/momentum/velm_text_box_easy.h"
#include "kit2d/momentum/velm_thunder.h"
#include "kit2d/velk_mom_lib.h"

// Ties each module class to the function that creates it, the function that tells its id and the
// size of its parameter block, so that code walking the table needs none of the classes by name. A
// row holds plain function pointers and a number, which lets the whole table be a compile-time
// constant. The id is not stored in the row: it has to be asked for through getId, and the closing
// row has none to ask. A walk therefore has to test for the null row before it calls either
// function.
struct VelmModuleRow {
  // Creates one module for the trunk, branch and leaf it is given and returns it as the common
  // base _velkMomBase. The colour modules allocate with the non-throwing new, so they return null
  // when memory runs out, and the caller has to be ready for that. Bad block data does not show in
  // this pointer: a colour module is still returned, marked bad inside, and its own methods then
  // do nothing with the block.
  VelkMomSetUp setUp;
  // A static function, so the id can be had without creating a module. The colour classes return
  // their kId, 200 to 206. GetId and GetID differ only in spelling; both fit this pointer type, so
  // a walk treats the text rows like the others.
  VelkMomGetId getId;
  // Counts the fixed block only, not the records its lists lead to. Module 206 shows the
  // difference: its 12 bytes are target, blend mode and key list word, while a single key already
  // takes 20 bytes, so the keys need a bound of their own. The size must reach the end of the last
  // word read: module 200 has its blend mode at byte 20, which makes 24. A constant left too small
  // after a word is added to a layout would let that word lie outside the checked range.
  uint32_t blockBytes;
};

// The fields are filled by position: SetUp, id function, size. A row that mixes two classes still
// compiles, since the function types are the same for all of them, so check that one class name
// runs through the whole row. The order is not checked by the compiler either, as the ids sit
// behind functions. Place a new row by its id and not by its family: the scale add goal row, for
// one, stands after the send param rows, away from the other scale rows. Counting the array's
// elements includes the closing row.
inline constexpr VelmModuleRow kVelmModuleTable[] = {
    {&_velmParticleBillboard::SetUp, &_velmParticleBillboard::GetId, _velmParticleBillboard::kParamSize},
    {&_velmParticleBillboardEx::SetUp, &_velmParticleBillboardEx::GetId, _velmParticleBillboardEx::kParamSize},
    {&_velmLineEx::SetUp, &_velmLineEx::GetId, _velmLineEx::kParamSize},
    {&_velmParticleBillboardPV::SetUp, &_velmParticleBillboardPV::GetId, _velmParticleBillboardPV::kParamSize},
    {&_velmSparklingTail::SetUp, &_velmSparklingTail::GetId, _velmSparklingTail::kParamSize},
    {&_velmTranslateNormal::SetUp, &_velmTranslateNormal::GetId, _velmTranslateNormal::kBlockBytes},
    {&_velmTranslateAdd::SetUp, &_velmTranslateAdd::GetId, _velmTranslateAdd::kBlockBytes},
    {&_velmTranslateAccel::SetUp, &_velmTranslateAccel::GetId, _velmTranslateAccel::kBlockBytes},
    {&_velmTranslateRandomNormal::SetUp, &_velmTranslateRandomNormal::GetId, _velmTranslateRandomNormal::kBlockBytes},
    {&_velmTranslateRandomAdd::SetUp, &_velmTranslateRandomAdd::GetId, _velmTranslateRandomAdd::kBlockBytes},
    {&_velmTranslateRandomAccel::SetUp, &_velmTranslateRandomAccel::GetId, _velmTranslateRandomAccel::kBlockBytes},
    {&_velmTranslateSin::SetUp, &_velmTranslateSin::GetId, _velmTranslateSin::kBlockBytes},
    {&_velmTranslateRandomSin::SetUp, &_velmTranslateRandomSin::GetId, _velmTranslateRandomSin::kBlockBytes},
    {&_velmTranslateGoal::SetUp, &_velmTranslateGoal::GetId, _velmTranslateGoal::kBlockBytes},
    {&_velmTranslateSpline::SetUp, &_velmTranslateSpline::GetId, _velmTranslateSpline::kBlockBytes},
    {&_velmTranslateAddGoal::SetUp, &_velmTranslateAddGoal::GetId, _velmTranslateAddGoal::kBlockBytes},
    {&_velmTranslateRandomGoal::SetUp, &_velmTranslateRandomGoal::GetId, _velmTranslateRandomGoal::kBlockBytes},
    {&_velmRotateNormal::SetUp, &_velmRotateNormal::GetId, _velmRotateNormal::kBlockBytes},
    {&_velmRotateAdd::SetUp, &_velmRotateAdd::GetId, _velmRotateAdd::kBlockBytes},
    {&_velmRotateAccel::SetUp, &_velmRotateAccel::GetId, _velmRotateAccel::kBlockBytes},
    {&_velmRotateRandomNormal::SetUp, &_velmRotateRandomNormal::GetId, _velmRotateRandomNormal::kBlockBytes},
    {&_velmRotateRandomAdd::SetUp, &_velmRotateRandomAdd::GetId, _velmRotateRandomAdd::kBlockBytes},
    {&_velmRotateRandomAccel::SetUp, &_velmRotateRandomAccel::GetId, _velmRotateRandomAccel::kBlockBytes},
    {&_velmRotateSin::SetUp, &_velmRotateSin::GetId, _velmRotateSin::kBlockBytes},
    {&_velmRotateRandomSin::SetUp, &_velmRotateRandomSin::GetId, _velmRotateRandomSin::kBlockBytes},
    {&_velmRotateGoal::SetUp, &_velmRotateGoal::GetId, _velmRotateGoal::kBlockBytes},
    {&_velmRotateRandomGoal::SetUp, &_velmRotateRandomGoal::GetId, _velmRotateRandomGoal::kBlockBytes},
    {&_velmRotateAddGoal::SetUp, &_velmRotateAddGoal::GetId, _velmRotateAddGoal::kBlockBytes},
    {&_velmScaleNormal::SetUp, &_velmScaleNormal::GetId, _velmScaleNormal::kBlockBytes},
    {&_velmScaleAdd::SetUp, &_velmScaleAdd::GetId, _velmScaleAdd::kBlockBytes},
    {&_velmScaleAccel::SetUp, &_velmScaleAccel::GetId, _velmScaleAccel::kBlockBytes},
    {&_velmScaleRandomNormal::SetUp, &_velmScaleRandomNormal::GetId, _velmScaleRandomNormal::kBlockBytes},
    {&_velmScaleRandomAdd::SetUp, &_velmScaleRandomAdd::GetId, _velmScaleRandomAdd::kBlockBytes},
    {&_velmScaleRandomAccel::SetUp, &_velmScaleRandomAccel::GetId, _velmScaleRandomAccel::kBlockBytes},
    {&_velmScaleSin::SetUp, &_velmScaleSin::GetId, _velmScaleSin::kBlockBytes},
    {&_velmScaleRandomSin::SetUp, &_velmScaleRandomSin::GetId, _velmScaleRandomSin::kBlockBytes},
    {&_velmScaleGoal::SetUp, &_velmScaleGoal::GetId, _velmScaleGoal::kBlockBytes},
    {&_velmScaleRandomGoal::SetUp, &_velmScaleRandomGoal::GetId, _velmScaleRandomGoal::kBlockBytes},
    {&_velmTurnCamera::SetUp, &_velmTurnCamera::GetId, _velmTurnCamera::kBlockBytes},
    {&_velmMaterialColorNormal::SetUp, &_velmMaterialColorNormal::GetId, _velmMaterialColorNormal::kBlockBytes},
    {&_velmMaterialColorSin::SetUp, &_velmMaterialColorSin::GetId, _velmMaterialColorSin::kBlockBytes},
    {&_velmMaterialColorRandomNormal::SetUp, &_velmMaterialColorRandomNormal::GetId, _velmMaterialColorRandomNormal::kBlockBytes},
    {&_velmMaterialColorRandomSin::SetUp, &_velmMaterialColorRandomSin::GetId, _velmMaterialColorRandomSin::kBlockBytes},
    {&_velmMaterialColorGoal::SetUp, &_velmMaterialColorGoal::GetId, _velmMaterialColorGoal::kBlockBytes},
    {&_velmMaterialColorRandomGoal::SetUp, &_velmMaterialColorRandomGoal::GetId, _velmMaterialColorRandomGoal::kBlockBytes},
    {&_velmMaterialColorSetByCamDist::SetUp, &_velmMaterialColorSetByCamDist::GetId, _velmMaterialColorSetByCamDist::kBlockBytes},
    {&_velmTextureSurfaceAnimation::SetUp, &_velmTextureSurfaceAnimation::GetId, _velmTextureSurfaceAnimation::kBlockBytes},
    {&_velmTexturePatternAnimation::SetUp, &_velmTexturePatternAnimation::GetId, _velmTexturePatternAnimation::kBlockBytes},
    {&_velmTextureSurfaceAnimationEasy::SetUp, &_velmTextureSurfaceAnimationEasy::GetId, _velmTextureSurfaceAnimationEasy::kBlockBytes},
    {&_velmTexturePatternAnimationEasy::SetUp, &_velmTexturePatternAnimationEasy::GetId, _velmTexturePatternAnimationEasy::kBlockBytes},
    {&_velmTextureListAnimation::SetUp, &_velmTextureListAnimation::GetId, _velmTextureListAnimation::kBlockBytes},
    {&_velmUvScrollByCameraDirection::SetUp, &_velmUvScrollByCameraDirection::GetId, _velmUvScrollByCameraDirection::kBlockBytes},
    {&_velmUvScrollNormal::SetUp, &_velmUvScrollNormal::GetId, _velmUvScrollNormal::kBlockBytes},
    {&_velmUvScrollSin::SetUp, &_velmUvScrollSin::GetId, _velmUvScrollSin::kBlockBytes},
    {&_velmUvSet::SetUp, &_velmUvSet::GetId, _velmUvSet::kBlockBytes},
    {&_velmCameraPosition::SetUp, &_velmCameraPosition::GetId, _velmCameraPosition::kBlockBytes},
    {&_velmCameraTarget::SetUp, &_velmCameraTarget::GetId, _velmCameraTarget::kBlockBytes},
    {&_velmCameraRoll::SetUp, &_velmCameraRoll::GetId, _velmCameraRoll::kBlockBytes},
    {&_velmMotionSet::SetUp, &_velmMotionSet::GetId, _velmMotionSet::kBlockBytes},
    {&_velmScreenPerspective::SetUp, &_velmScreenPerspective::GetId, _velmScreenPerspective::kBlockBytes},
    {&_velmDetachCoordinate::SetUp, &_velmDetachCoordinate::GetId, _velmDetachCoordinate::kBlockBytes},
    {&_velmSimpleNoticeByMotion::SetUp, &_velmSimpleNoticeByMotion::GetId, _velmSimpleNoticeByMotion::kBlockBytes},
    {&_velmSimpleNoticeNMByMotion::SetUp, &_velmSimpleNoticeNMByMotion::GetId, _velmSimpleNoticeNMByMotion::kBlockBytes},
    {&_velmSimpleNoticeByFrame::SetUp, &_velmSimpleNoticeByFrame::GetId, _velmSimpleNoticeByFrame::kBlockBytes},
    {&_velmSendParamNormal::SetUp, &_velmSendParamNormal::GetId, _velmSendParamNormal::kBlockBytes},
    {&_velmSendParamAdd::SetUp, &_velmSendParamAdd::GetId, _velmSendParamAdd::kBlockBytes},
    {&_velmSendParamAccel::SetUp, &_velmSendParamAccel::GetId, _velmSendParamAccel::kBlockBytes},
    {&_velmSendParamSin::SetUp, &_velmSendParamSin::GetId, _velmSendParamSin::kBlockBytes},
    {&_velmSendParamRandomNormal::SetUp, &_velmSendParamRandomNormal::GetId, _velmSendParamRandomNormal::kBlockBytes},
    {&_velmSendParamRandomAdd::SetUp, &_velmSendParamRandomAdd::GetId, _velmSendParamRandomAdd::kBlockBytes},
    {&_velmSendParamRandomAccel::SetUp, &_velmSendParamRandomAccel::GetId, _velmSendParamRandomAccel::kBlockBytes},
    {&_velmSendParamRandomSin::SetUp, &_velmSendParamRandomSin::GetId, _velmSendParamRandomSin::kBlockBytes},
    {&_velmSendParamGoal::SetUp, &_velmSendParamGoal::GetId, _velmSendParamGoal::kBlockBytes},
    {&_velmSendParamAddGoal::SetUp, &_velmSendParamAddGoal::GetId, _velmSendParamAddGoal::kBlockBytes},
    {&_velmSendParamSpline::SetUp, &_velmSendParamSpline::GetId, _velmSendParamSpline::kBlockBytes},
    {&_velmSendParamRandomGoal::SetUp, &_velmSendParamRandomGoal::GetId, _velmSendParamRandomGoal::kBlockBytes},
    {&_velmSendParamEqualSpace::SetUp, &_velmSendParamEqualSpace::GetId, _velmSendParamEqualSpace::kBlockBytes},
    {&_velmScaleAddGoal::SetUp, &_velmScaleAddGoal::GetId, _velmScaleAddGoal::kBlockBytes},
    {&_velmPlaceFanShaped::SetUp, &_velmPlaceFanShaped::GetId, _velmPlaceFanShaped::kBlockBytes},
    {&_velmPlaceLineShaped::SetUp, &_velmPlaceLineShaped::GetId, _velmPlaceLineShaped::kBlockBytes},
    {&_velmPlaceSelectLocation::SetUp, &_velmPlaceSelectLocation::GetId, _velmPlaceSelectLocation::kBlockBytes},
    {&_velmPlacePolygonShaped::SetUp, &_velmPlacePolygonShaped::GetId, _velmPlacePolygonShaped::kBlockBytes},
    {&_velmBlurBelt::SetUp, &_velmBlurBelt::GetId, _velmBlurBelt::kParamSize},
    {&_velmNodeBelt::SetUp, &_velmNodeBelt::GetId, _velmNodeBelt::kParamSize},
    {&_velmBillboardTail::SetUp, &_velmBillboardTail::GetId, _velmBillboardTail::kParamSize},
    {&_velmThunder::SetUp, &_velmThunder::GetId, _velmThunder::kParamSize},
    {&_velmTexScreen::SetUp, &_velmTexScreen::GetId, _velmTexScreen::kParamSize},
    {&_velmFontSet::SetUp, &_velmFontSet::GetID, _velmFontSet::kParamSize},
    {&_velmTextBox::SetUp, &_velmTextBox::GetID, _velmTextBox::kParamSize},
    {&_velmTextBoxEasy::SetUp, &_velmTextBoxEasy::GetID, _velmTextBoxEasy::kParamSize},
    {nullptr, nullptr, 0},
};
