# engine/database: the scene-database schema. The value types of the schema (file blob,
# variant, parameter), the resource base and the vertex arrays (generated from the one list of
# vertex formats) here; the schema classes in common/ and their GL side in opengl/ (the only
# place of this folder that includes GL headers); seam/ holds the database's one call up into the
# shader manager.
list(APPEND ENGINE_SOURCES
  database/zirn_resource.cpp
  database/zirn_file.cpp
  database/zirn_variant.cpp
  database/zirn_parameter.cpp
  database/zirn_vertex_array.cpp
  database/zirn_state.cpp
  database/zirn_shape.cpp
  database/zirn_shapde_header.cpp
  database/zirn_skeleton.cpp
  database/zirn_bone.cpp
  database/common/zirn_texture_image.cpp
  database/common/zirn_Scene_database.cpp
  database/common/zirn_Scene_database_init.cpp
  database/common/zirn_Scene_database_load.cpp
  database/common/zirn_Scene_database_release.cpp
  database/common/zirn_Scene_database_separate.cpp
  database/opengl/zirn_geometry_gl.cpp
  database/opengl/zirn_display_list_gl.cpp
  database/opengl/zirn_primitive_list_gl.cpp
  database/opengl/zirn_scene_database_gl.cpp
  database/opengl/zirn_texture_gl.cpp
  database/opengl/zirn_texture_image_gl.cpp
)
