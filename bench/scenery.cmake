# The course scenery's per-frame path: the tone adjuster and the shader-configuration blender
# followed along tracks of 1,000 events (position, tone update, blend, load into the drivers),
# beside its peer, the same frame with the events found by a linear scan.
if(TARGET game)
  vantor_bench(scenery_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/scenery_bench.cpp
    DEPENDS game scenerywriter
  )
endif()
