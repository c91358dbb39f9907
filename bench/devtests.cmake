# The replay-camera editor's region search over a full two-car ghost (21,600 frames) on the
# circuit's path beside a plain loop of the same path lookups (goal: a ratio of at most 1.2).
if(TARGET game)
  vantor_bench(devtests_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devtests_bench.cpp
    DEPENDS game coursewriter
  )
endif()
