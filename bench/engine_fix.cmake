# The debug-text overlay: a frame of 200 lines of 40 characters drawn by _sFix::execute, against
# a raw loop drawing the same glyph quads with the same program and page texture (needs
# DISPLAY).
if(TARGET engine)
  vantor_bench(engine_fix_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_fix.cpp ${CMAKE_CURRENT_SOURCE_DIR}/BenchShaderTree.cpp
    DEPENDS engine shadergen
  )
endif()
