# engine/math: the engine's value types (vectors, quaternion, colour, matrices, constants) and
# the shared random source.
list(APPEND ENGINE_SOURCES
  math/zirn_Vector2d.cpp
  math/zirn_vector3d.cpp
  math/zirn_vector4d.cpp
  math/zirn_quaternion.cpp
  math/zirn_color.cpp
  math/zirn_matrix34.cpp
  math/zirn_matrix44.cpp
  math/zirn_math.cpp
  math/zirn_random_core.cpp
)
