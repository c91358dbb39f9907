# The engine's matrix routines: 4 x 4 and 3 x 4 products, point transforms, the inverses, and
# the shared random source.
if(TARGET engine)
  vantor_bench(engine_math_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_math_bench.cpp
    DEPENDS engine
  )
endif()
