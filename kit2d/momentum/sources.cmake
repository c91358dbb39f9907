# kit2d/momentum: the kit's modules, one unit per module class, and the module table the engine
# binding registers them from (velm_module_table.h).
list(APPEND KIT2D_SOURCES
  momentum/velm_text_box.cpp
  momentum/velm_particle_common.cpp
  momentum/velm_particle_billboard.cpp
  momentum/velm_particle_billboard_wind.cpp
  momentum/velm_particle_billboard_ex.cpp
  momentum/velm_particle_billboard_ex_draw.cpp
  momentum/velm_particle_pv_core.cpp
  momentum/velm_particle_billboard_pv.cpp
  momentum/velm_sparkling_tail.cpp
  momentum/velm_element_ctrl.cpp
  momentum/velm_trail_common.cpp
  momentum/velm_billboard_tail.cpp
  momentum/velm_blur_belt.cpp
  momentum/velm_node_belt.cpp
  momentum/velm_line_ex.cpp
  momentum/velm_thunder.cpp
  momentum/velm_tex_screen.cpp
  momentum/velm_text_common.cpp
  momentum/velm_font_set.cpp
  momentum/velm_text_box_core.cpp
  momentum/velm_text_box_easy.cpp
)
