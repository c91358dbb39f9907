# The course scenery's per-frame path: the tone adjuster and the shader-configuration blender
# followed along tracks of 1,000 events (position, tone update, blend, load into the drivers),
# beside its peer, the same frame with the events found by a linear scan; the roadside trees'
# draw with its visibility tables beside a brute-force pass over every tree, and the model-block
# lookup beside a linear scan of the blocks (scenery_objects_bench.cpp).
if(TARGET game)
  vantor_bench(scenery_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scenery_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/scenery_objects_bench.cpp
    DEPENDS game scenerywriter
  )
endif()
