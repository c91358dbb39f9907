# Frame pacing of the engine: the timer alone, and the whole loop on a window (needs DISPLAY).
if(TARGET engine)
  vantor_bench(engine_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_pacing.cpp
    DEPENDS engine
  )
endif()
