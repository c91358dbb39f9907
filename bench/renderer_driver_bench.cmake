# The car shader driver's per-shape callback over 10,000 shapes in runs of 10 per model, beside a
# callback that uploads every constant for every shape (the ratio printed), and the shadow
# light's fit with 512 box clippers (reported; the budget is 1 ms). Needs a display for GL.
if(VANTOR_BENCH AND TARGET game AND TARGET gameshadergen)
  vantor_bench(renderer_driver_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/renderer_driver_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/BenchShaderTree.cpp
    DEPENDS game gameshadergen shadergen
  )
endif()
