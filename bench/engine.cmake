# Frame pacing of the engine: the timer alone, and the whole loop on a window through the
# renderer's scene frame; the GL state cache against direct GL calls; the engine constants'
# load against direct uploads and the cached start against the compiling one (all need DISPLAY).
if(TARGET engine)
  vantor_bench(engine_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_pacing.cpp ${CMAKE_CURRENT_SOURCE_DIR}/engine_render_cache.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/engine_shader.cpp ${CMAKE_CURRENT_SOURCE_DIR}/BenchShaderTree.cpp
    DEPENDS engine shadergen
  )
endif()
