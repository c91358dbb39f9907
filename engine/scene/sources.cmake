# engine/scene: the vertex element formats.
list(APPEND ENGINE_SOURCES
  scene/zirn_vertex.cpp
)
