# The game renderer's pass: 2,000 "quad_lit" packets through a cRenderPass against the same
# packets through a plain scene manager (needs DISPLAY), and the keep-order key rewrite with
# the sort of 2,048 random keys against the engine's sort alone.
if(VANTOR_BENCH AND TARGET game AND TARGET gameshadergen)
  vantor_bench(renderer_pass_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/renderer_pass_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/BenchShaderTree.cpp
    DEPENDS game gameshadergen shadergen mkscenedb_maker ddswriter
  )
endif()
