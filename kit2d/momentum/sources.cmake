# kit2d/momentum: the kit's modules, one unit per module class, and the module table the engine
# binding registers them from (velm_module_table.h).
list(APPEND KIT2D_SOURCES
  momentum/velm_text_box.cpp
  momentum/velm_laws.cpp
  momentum/velm_translate_normal.cpp
  momentum/velm_translate_add.cpp
  momentum/velm_translate_accel.cpp
  momentum/velm_translate_random_normal.cpp
  momentum/velm_translate_random_add.cpp
  momentum/velm_translate_random_accel.cpp
  momentum/velm_translate_sin.cpp
  momentum/velm_translate_random_sin.cpp
  momentum/velm_translate_goal.cpp
  momentum/velm_translate_spline.cpp
  momentum/velm_translate_add_goal.cpp
  momentum/velm_translate_random_goal.cpp
  momentum/velm_rotate_normal.cpp
  momentum/velm_rotate_add.cpp
  momentum/velm_rotate_accel.cpp
  momentum/velm_rotate_random_normal.cpp
  momentum/velm_rotate_random_add.cpp
  momentum/velm_rotate_random_accel.cpp
  momentum/velm_rotate_sin.cpp
  momentum/velm_rotate_random_sin.cpp
  momentum/velm_rotate_goal.cpp
  momentum/velm_rotate_random_goal.cpp
  momentum/velm_rotate_add_goal.cpp
)
