# engine/shader: the shader pair, the manager's interface and vertex declarations; the Cg
# layer (cg/); the GL programs, constant tables, engine constants and the manager (opengl/).
list(APPEND ENGINE_SOURCES
  shader/zirn_shader.cpp
  shader/zirn_vertex_declaration_base.cpp
  shader/cg/cg.cpp
  shader/cg/cg_preprocess.cpp
  shader/opengl/zirn_vertex_shader_gl.cpp
  shader/opengl/zirn_pixel_shader_gl.cpp
  shader/opengl/zirn_vertex_declaration_gl.cpp
  shader/opengl/zirn_shader_constant_gl.cpp
  shader/opengl/zirn_shader_constant_table_gl.cpp
  shader/opengl/zirn_shader_manager_gl.cpp
  shader/opengl/zirn_shader_manager_gl_compile.cpp
)
