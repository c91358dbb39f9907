// The game's draw modules as the 2D layer registers them into its module server: one row per
// module class, in increasing id order, each the class's static SetUp and GetId (GetID for the
// test module) and the size of its parameter block, the bytes its layout reads (the class's
// own constant), by which the trunk data's solver bounds every block of that id. A new module
// adds its class's header below and its row before the closing row; the closing row (all
// null) ends the walk.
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
#include "game/kit2d_modules/velm_billboard.h"
#include "game/kit2d_modules/velm_fade_soft.h"
#include "game/kit2d_modules/velm_matrix.h"
#include "game/kit2d_modules/velm_place_draw_soft.h"
#include "game/kit2d_modules/velm_rotate_soft.h"
#include "game/kit2d_modules/velm_screen_perspective2.h"
#include "game/kit2d_modules/velm_shear.h"
#include "game/kit2d_modules/velm_trans_matrix_soft.h"
#include "game/kit2d_modules/velm_transform_normal2.h"
#include "game/kit2d_modules/velm_translate_soft.h"
#include "game/kit2d_modules/velm_uv_set.h"
#include "game/kit2d_modules/velm_material_color_dir.h"
#include "game/kit2d_modules/velm_material_color_goal2.h"
#include "game/kit2d_modules/velm_material_goal.h"
#include "game/kit2d_modules/velm_material_value.h"
#include "game/kit2d_modules/velm_ripple_particle.h"
#include "game/kit2d_modules/velm_drop_particle.h"
#include "game/kit2d_modules/velm_custom_particle.h"
#include "game/kit2d_modules/velm_particle_system.h"
#include "game/vostmodules/velm_counter_draw.h"
#include "game/vostmodules/velm_counter_draw2.h"
#include "game/vostmodules/velm_counter_draw_ex.h"
#include "game/vostmodules/velm_fit_array_text.h"
#include "game/vostmodules/velm_fit_array_text2.h"
#include "game/vostmodules/velm_fit_array_text_ex.h"
#include "game/vostmodules/velm_fit_draw.h"
#include "game/vostmodules/velm_fit_draw2.h"
#include "game/vostmodules/velm_fit_draw_ex.h"
#include "game/vostmodules/velm_list_draw.h"
#include "game/vostmodules/velm_copy_draw.h"
#include "game/vostmodules/velm_layer_draw.h"
#include "kit2d/velk_mom_lib.h"

// Each row pairs the two static functions of one module class with its block size, and
// vostAttachModules hands the rows to a module server in table order until it meets the row
// without a SetUp. No module is made on this path: the server receives function pointers, and the
// calls that build modules come from elsewhere. The table is constant data shared by all files
// that include it, so attaching keeps no state of its own. The order of rows and the position of
// the closing row are kept by hand, since nothing here checks either.
struct VostModuleRow {
  // The address of the class's static factory, which takes the trunk, branch and leaf status and
  // returns the new module as its base type. It doubles as the end mark of the walk, so a real row
  // must have it set. The factories shown allocate with nothrow new, so a caller has to expect
  // null when memory runs out.
  VelkMomSetUp setUp;
  // A function and not a number, so the id is written once, in the class, and the table cannot
  // disagree with it. The cost is that increasing order is not visible in the rows: for a new row,
  // compare the class's id with those of its neighbours.
  VelkMomGetId getId;
  // Counted in bytes up to the end of the last word the layout covers, not in words. The align
  // draw module's last word begins at byte 40 and is 4 bytes long, so its size is 44. Zero is a
  // valid size: the background colour module has no parameters and states 0, which is why this
  // field cannot serve as the end mark. When a module starts reading a further word its constant
  // has to grow with it, because the same constant goes to the module's base constructor and to
  // the server.
  uint32_t blockBytes;
};

// The initializers are positional, so each row has to keep the order SetUp, id getter, size; all
// three should name the same class, and since the function types are alike for every class the
// compiler accepts a row that mixes two of them. Some classes have no header of their own name in
// the list above, _velmPrimitiveDraw2 and _velmSaveMatrix among them, and come in through a header
// named for a related module. The values are compile-time constants, so the table is ready before
// any run-time initialization and may be used from it.
inline constexpr VostModuleRow kVostModuleTable[] = {
    {&_velmVynttest::SetUp, &_velmVynttest::GetID, _velmVynttest::kLayoutBytes},
    {&_velmResourceSwitch::SetUp, &_velmResourceSwitch::GetId, _velmResourceSwitch::kLayoutBytes},
    {&_velmShadowDraw::SetUp, &_velmShadowDraw::GetId, _velmShadowDraw::kLayoutBytes},
    {&_velmVyntDraw::SetUp, &_velmVyntDraw::GetId, _velmVyntDraw::kLayoutBytes},
    {&_velmBackgroundColor::SetUp, &_velmBackgroundColor::GetId, _velmBackgroundColor::kLayoutBytes},
    {&_velmAlignDraw::SetUp, &_velmAlignDraw::GetId, _velmAlignDraw::kLayoutBytes},
    {&_velmPrimitiveShader::SetUp, &_velmPrimitiveShader::GetId, _velmPrimitiveShader::kLayoutBytes},
    {&_velmBlendDraw::SetUp, &_velmBlendDraw::GetId, _velmBlendDraw::kLayoutBytes},
    {&_velmPrimitiveDraw::SetUp, &_velmPrimitiveDraw::GetId, _velmPrimitiveDraw::kLayoutBytes},
    {&_velmDBAccess::SetUp, &_velmDBAccess::GetId, _velmDBAccess::kLayoutBytes},
    {&_velmDrawParam::SetUp, &_velmDrawParam::GetId, _velmDrawParam::kLayoutBytes},
    {&_velmPrimitiveDrawMask::SetUp, &_velmPrimitiveDrawMask::GetId, _velmPrimitiveDrawMask::kLayoutBytes},
    {&_velmPrimitiveDraw2::SetUp, &_velmPrimitiveDraw2::GetId, _velmPrimitiveDraw2::kLayoutBytes},
    // The motion modules (game/kit2d_modules), in id order; the sort-group offset (2026) is
    // not registered.
    {&_velmRotateStep::SetUp, &_velmRotateStep::GetId, _velmRotateStep::kLayoutBytes},
    {&_velmRotateSoft::SetUp, &_velmRotateSoft::GetId, _velmRotateSoft::kLayoutBytes},
    {&_velmUVSet::SetUp, &_velmUVSet::GetId, _velmUVSet::kLayoutBytes},
    {&_velmFadeSoft::SetUp, &_velmFadeSoft::GetId, _velmFadeSoft::kLayoutBytes},
    {&_velmPositionSoft::SetUp, &_velmPositionSoft::GetId, _velmPositionSoft::kLayoutBytes},
    {&_velmTranslateSoft::SetUp, &_velmTranslateSoft::GetId, _velmTranslateSoft::kLayoutBytes},
    {&_velmTransMatrixSoft::SetUp, &_velmTransMatrixSoft::GetId, _velmTransMatrixSoft::kLayoutBytes},
    {&_velmPlaceDrawSoft::SetUp, &_velmPlaceDrawSoft::GetId, _velmPlaceDrawSoft::kLayoutBytes},
    {&_velmRotateBillboard::SetUp, &_velmRotateBillboard::GetId, _velmRotateBillboard::kLayoutBytes},
    {&_velmShearNormal::SetUp, &_velmShearNormal::GetId, _velmShearNormal::kLayoutBytes},
    {&_velmShearAdd::SetUp, &_velmShearAdd::GetId, _velmShearAdd::kLayoutBytes},
    {&_velmShearSin::SetUp, &_velmShearSin::GetId, _velmShearSin::kLayoutBytes},
    {&_velmScreenPerspective2::SetUp, &_velmScreenPerspective2::GetId, _velmScreenPerspective2::kLayoutBytes},
    {&_velmMatrix::SetUp, &_velmMatrix::GetId, _velmMatrix::kLayoutBytes},
    {&_velmTranslateSoft2::SetUp, &_velmTranslateSoft2::GetId, _velmTranslateSoft2::kLayoutBytes},
    {&_velmScaleNormal2::SetUp, &_velmScaleNormal2::GetId, _velmScaleNormal2::kLayoutBytes},
    {&_velmTranslateNormal2::SetUp, &_velmTranslateNormal2::GetId, _velmTranslateNormal2::kLayoutBytes},
    {&_velmRotateNormal2::SetUp, &_velmRotateNormal2::GetId, _velmRotateNormal2::kLayoutBytes},
    {&_velmSaveMatrix::SetUp, &_velmSaveMatrix::GetId, _velmSaveMatrix::kLayoutBytes},
    {&_velmLoadMatrix::SetUp, &_velmLoadMatrix::GetId, _velmLoadMatrix::kLayoutBytes},
    {&_velmBillBoardMatrix::SetUp, &_velmBillBoardMatrix::GetId, _velmBillBoardMatrix::kLayoutBytes},
    // The material and the drop and ripple particle modules (game/kit2d_modules), in id order.
    {&_velmMaterialAlphaGoal::SetUp, &_velmMaterialAlphaGoal::GetId, _velmMaterialAlphaGoal::kLayoutBytes},
    {&_velmMaterialAlphaRandomGoal::SetUp, &_velmMaterialAlphaRandomGoal::GetId, _velmMaterialAlphaRandomGoal::kLayoutBytes},
    {&_velmMaterialValueNormal::SetUp, &_velmMaterialValueNormal::GetId, _velmMaterialValueNormal::kLayoutBytes},
    {&_velmMaterialValueRandomNormal::SetUp, &_velmMaterialValueRandomNormal::GetId, _velmMaterialValueRandomNormal::kLayoutBytes},
    {&_velmMaterialValueSin::SetUp, &_velmMaterialValueSin::GetId, _velmMaterialValueSin::kLayoutBytes},
    {&_velmMaterialValueRandomSin::SetUp, &_velmMaterialValueRandomSin::GetId, _velmMaterialValueRandomSin::kLayoutBytes},
    {&_velmMaterialValueGoal::SetUp, &_velmMaterialValueGoal::GetId, _velmMaterialValueGoal::kLayoutBytes},
    {&_velmMaterialValueRandomGoal::SetUp, &_velmMaterialValueRandomGoal::GetId, _velmMaterialValueRandomGoal::kLayoutBytes},
    {&_velmMaterialColorDir::SetUp, &_velmMaterialColorDir::GetId, _velmMaterialColorDir::kLayoutBytes},
    {&_velmRippleParticle::SetUp, &_velmRippleParticle::GetId, _velmRippleParticle::kLayoutBytes},
    {&_velmDropParticle::SetUp, &_velmDropParticle::GetId, _velmDropParticle::kLayoutBytes},
    {&_velmCustomParticle::SetUp, &_velmCustomParticle::GetId, _velmCustomParticle::kLayoutBytes},
    {&_velmParticleSystem::SetUp, &_velmParticleSystem::GetId, _velmParticleSystem::kLayoutBytes},
    {&_velmMaterialColorGoal2::SetUp, &_velmMaterialColorGoal2::GetId, _velmMaterialColorGoal2::kLayoutBytes},
    {&_velmMaterialColorRandomGoal2::SetUp, &_velmMaterialColorRandomGoal2::GetId, _velmMaterialColorRandomGoal2::kLayoutBytes},
    {&_velmCounterDraw::SetUp, &_velmCounterDraw::GetId, _velmCounterDraw::kLayoutBytes},
    {&_velmFiTDraw::SetUp, &_velmFiTDraw::GetId, _velmFiTDraw::kLayoutBytes},
    {&_velmCounterDrawEx::SetUp, &_velmCounterDrawEx::GetId, _velmCounterDrawEx::kLayoutBytes},
    {&_velmFiTArrayText::SetUp, &_velmFiTArrayText::GetId, _velmFiTArrayText::kLayoutBytes},
    {&_velmFiTDrawEx::SetUp, &_velmFiTDrawEx::GetId, _velmFiTDrawEx::kLayoutBytes},
    {&_velmFiTArrayTextEx::SetUp, &_velmFiTArrayTextEx::GetId, _velmFiTArrayTextEx::kLayoutBytes},
    {&_velmFiTDraw2::SetUp, &_velmFiTDraw2::GetId, _velmFiTDraw2::kLayoutBytes},
    {&_velmCounterDraw2::SetUp, &_velmCounterDraw2::GetId, _velmCounterDraw2::kLayoutBytes},
    {&_velmFiTArrayText2::SetUp, &_velmFiTArrayText2::GetId, _velmFiTArrayText2::kLayoutBytes},
    {&_velmListDraw::SetUp, &_velmListDraw::GetId, _velmListDraw::kLayoutBytes},
    {&_velmCopyDraw::SetUp, &_velmCopyDraw::GetId, _velmCopyDraw::kLayoutBytes},
    {&_velmLayerDraw::SetUp, &_velmLayerDraw::GetId, _velmLayerDraw::kLayoutBytes},
    {&_velmLayerDraw2::SetUp, &_velmLayerDraw2::GetId, _velmLayerDraw2::kLayoutBytes},
    {&_velmListDraw2::SetUp, &_velmListDraw2::GetId, _velmListDraw2::kLayoutBytes},
    {&_velmCopyDraw2::SetUp, &_velmCopyDraw2::GetId, _velmCopyDraw2::kLayoutBytes},
    {nullptr, nullptr, 0},
};

// The number of module rows (the closing row not counted).
inline constexpr int kVostModuleRows = static_cast<int>(sizeof(kVostModuleTable) / sizeof(kVostModuleTable[0])) - 1;

// Every row's module into the server; the number of rows registered.
inline int vostAttachModules(VelkMomServer* server) {
  // Starts at 0, which is also the answer for a table that holds nothing but its closing row. The
  // server must not be null, as it is used without a test.
  int n = 0;
  // Rows are visited by reference and in the order written, so the server sees the ids in the
  // table's order. The array's own bounds would end this loop even without a closing row, but
  // kVostModuleRows subtracts one for that row, so removing it would make the count one too small.
  for (const VostModuleRow& row : kVostModuleTable) {
    // Only the factory is tested, so a row with a size of 0 is still attached. A null factory in
    // the middle of the table would silently cut off every row after it.
    if (row.setUp == nullptr) break;
    // Adds the server's answer, not a fixed 1, so the total follows what the server reports for
    // each row. A low answer does not stop the walk: the rows that follow are still offered.
    n += server->AttachMomentum(row.setUp, row.getId, row.blockBytes);
  }
  // Comparing this with kVostModuleRows shows whether every row was taken, provided the server
  // answers 1 for each row it accepts.
  return n;
}
