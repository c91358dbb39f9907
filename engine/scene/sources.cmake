# engine/scene: the schema library, the field kinds of the value types and the vertex element
# formats.
list(APPEND ENGINE_SOURCES
  scene/Lib_sSerial.cpp
  scene/zirn_value_fields.cpp
  scene/zirn_vertex.cpp
)
