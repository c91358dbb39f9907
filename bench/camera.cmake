# The replay-camera sets: a set of 48 tracks over a 3,000-point centre path driven as the
# director drives it (update by window and load, frame after frame), beside its peer, a plain
# scan of every window each frame with the same evaluation and load; and the race director's
# full frame with two cars on the same circuit beside the two path searches it must make.
if(TARGET game)
  vantor_bench(camera_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/camera_bench.cpp
    DEPENDS game coursewriter repcamwriter
  )
endif()
