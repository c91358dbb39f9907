# engine/database: the scene database's schema classes, with the vertex arrays generated from
# the one list of vertex formats.
list(APPEND ENGINE_SOURCES
  database/zirn_vertex_array.cpp
)
