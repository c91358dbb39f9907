# The car parts: the texture combiner's layout of a race set-up (120 pieces into 960 x 728)
# against its 20 ms goal and against the plain scan that tries every column; a car drawn part
# by part against its combined object (needs DISPLAY).
if(TARGET game AND TARGET gameshadergen)
  vantor_bench(carmodel_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/carmodel_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/BenchShaderTree.cpp
    DEPENDS game gameshadergen shadergen mkscenedb_maker ddswriter
  )
endif()
