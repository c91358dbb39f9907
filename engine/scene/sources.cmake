# engine/scene: the schema library, the field kinds of the value types, the vertex element
# formats, the DDS header reader, and the renderer's GL layer: the driver records and texture
# utilities (GL/), the scene frame, render targets and the GL state cache (opengl/).
list(APPEND ENGINE_SOURCES
  scene/Lib_sSerial.cpp
  scene/zirn_value_fields.cpp
  scene/zirn_vertex.cpp
  scene/zirn_dds.cpp
  scene/zirn_camera.cpp
  scene/zirn_attribute.cpp
  scene/zirn_primitive.cpp
  scene/zirn_primitive_draw.cpp
  scene/zirn_light.cpp
  scene/zirn_model.cpp
  scene/zirn_vertex_blend_model.cpp
  scene/zirn_scene_manager.cpp
  scene/zirn_scene_manager_primitive.cpp
  scene/GL/zirn_gl_objects.cpp
  scene/GL/zirn_gl_readback.cpp
  scene/GL/zirn_opengl_helper.cpp
  scene/GL/zirn_opengl_helper_glx.cpp
  scene/GL/zirn_opengl_util.cpp
  scene/GL/zirn_opengl_util_tex.cpp
  scene/opengl/zirn_render_gl.cpp
  scene/opengl/zirn_render_gl_state.cpp
  scene/opengl/zirn_render_gl_immediate.cpp
  scene/opengl/zirn_render_gl_target.cpp
  scene/opengl/zirn_render_gl_matrix.cpp
  scene/opengl/zirn_render_gl_bind.cpp
  scene/opengl/zirn_render_model_gl.cpp
  scene/opengl/zirn_scene_manager_gl.cpp
  scene/opengl/zirn_scene_manager_primitive_gl.cpp
  scene/opengl/zirn_scene_gl_direct.cpp
  scene/opengl/zirn_scene_frame_buffer_gl.cpp
  scene/opengl/zirn_scene_gl.cpp
  scene/opengl/zirn_scene_gl_pacing.cpp
  scene/opengl/zirn_scene_gl_texture.cpp
)
