# The scene managers: a frame of 1,000 small lit quads through the managers' sort and model
# rendering against a raw GL loop making the same draws (needs DISPLAY), and the packet
# quicksort against std::sort.
if(TARGET engine)
  vantor_bench(engine_scene_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_scene.cpp ${CMAKE_CURRENT_SOURCE_DIR}/BenchShaderTree.cpp
    DEPENDS engine shadergen mkscenedb_maker ddswriter
  )
endif()
