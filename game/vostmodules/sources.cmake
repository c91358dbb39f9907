# game/vostmodules: the game's draw modules for the 2D kit and what they draw through: the
# quad batch, the model sets, the mask service, the block reader, the colour packings and the
# draw helpers, with the seam to the 2D layer's global space (seam/) and the module table the
# 2D layer registers from (VostModuleTable.h).
list(APPEND GAME_SOURCES
  vostmodules/seam/GlobalSpace.cpp
  vostmodules/VostBlock.cpp
  vostmodules/VostColor.cpp
  vostmodules/VostDrawHelper.cpp
  vostmodules/VostModule.cpp
  vostmodules/MomPrimitive.cpp
  vostmodules/MomModel.cpp
  vostmodules/MomModelArray.cpp
  vostmodules/VyntModel.cpp
  vostmodules/velm_primitive_draw.cpp
  vostmodules/velm_primitive_draw2.cpp
  vostmodules/velm_primitive_draw_mask.cpp
  vostmodules/velm_primitive_shader.cpp
  vostmodules/velm_vynt_draw.cpp
  vostmodules/velm_blend_draw.cpp
  vostmodules/velm_shadow_draw.cpp
  vostmodules/velm_align_draw.cpp
  vostmodules/velm_resource_switch.cpp
  vostmodules/velm_draw_param.cpp
  vostmodules/velm_db_access.cpp
  vostmodules/velm_background_color.cpp
  vostmodules/velm_vynttest.cpp
)
