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
)
