# engine/scene: the schema library, the field kinds of the value types, the vertex element
# formats, the DDS header reader, and the start of the renderer's GL layer: its feature record
# and texture utilities (GL/) and its record of bound textures and format tables (opengl/).
list(APPEND ENGINE_SOURCES
  scene/Lib_sSerial.cpp
  scene/zirn_value_fields.cpp
  scene/zirn_vertex.cpp
  scene/zirn_dds.cpp
  scene/GL/zirn_opengl_helper.cpp
  scene/GL/zirn_opengl_util_tex.cpp
  scene/opengl/zirn_render_gl.cpp
)
