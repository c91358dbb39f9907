# game/kit2d_modules: the game's own module types for the 2D kit beside its draw modules: the
# module frame (filing, the started flag, the keep-affection rule, SetUp), the motion modules
# (fixed and soft transforms, shear, fade, the cursor grid, the grid draw, matrices saved and
# loaded, the sort-group offset), the custom particle and particle system emitters with their
# shared key curves and facing steps, the UV set with its key-frame track, the billboards and the
# field-of-view module, and the camera-facing turns the particle modules share.
list(APPEND GAME_SOURCES
  kit2d_modules/VelmModule.cpp
  kit2d_modules/VelmMatrixMath.cpp
  kit2d_modules/VelmCameraTurn.cpp
  kit2d_modules/MomKeyFrame.cpp
  kit2d_modules/velm_translate_normal2.cpp
  kit2d_modules/velm_rotate_normal2.cpp
  kit2d_modules/velm_scale_normal2.cpp
  kit2d_modules/velm_shear_normal.cpp
  kit2d_modules/velm_shear_add.cpp
  kit2d_modules/velm_shear_sin.cpp
  kit2d_modules/velm_translate_soft.cpp
  kit2d_modules/velm_translate_soft2.cpp
  kit2d_modules/velm_position_soft.cpp
  kit2d_modules/velm_rotate_soft.cpp
  kit2d_modules/velm_rotate_step.cpp
  kit2d_modules/velm_fade_soft.cpp
  kit2d_modules/velm_trans_matrix_soft.cpp
  kit2d_modules/velm_place_draw_soft.cpp
  kit2d_modules/velm_matrix.cpp
  kit2d_modules/velm_save_matrix.cpp
  kit2d_modules/velm_load_matrix.cpp
  kit2d_modules/velm_sort_group_offset.cpp
  kit2d_modules/velm_uv_set.cpp
  kit2d_modules/velm_billboard_matrix.cpp
  kit2d_modules/velm_rotate_billboard.cpp
  kit2d_modules/velm_screen_perspective2.cpp
  kit2d_modules/VelmMaterial.cpp
  kit2d_modules/velm_material_value.cpp
  kit2d_modules/velm_material_goal.cpp
  kit2d_modules/velm_material_color_goal2.cpp
  kit2d_modules/velm_material_color_dir.cpp
  kit2d_modules/VelmParticleDraw.cpp
  kit2d_modules/velm_drop_particle.cpp
  kit2d_modules/velm_ripple_particle.cpp
  kit2d_modules/VelmParticleKeys.cpp
  kit2d_modules/VelmParticleEmit.cpp
  kit2d_modules/VelmParticleFacing.cpp
  kit2d_modules/velm_custom_particle.cpp
  kit2d_modules/velm_custom_particle_draw.cpp
  kit2d_modules/velm_particle_system.cpp
  kit2d_modules/velm_particle_system_draw.cpp
)
