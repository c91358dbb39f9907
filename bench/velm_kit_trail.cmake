# The kit's billboard tail (module 122) beside its spline work alone in one run: 200 frames of
# a tail with 64 history slots and 32 ribbon points on a Kochanek-Bartels spline behind a
# circling point, in a trunk, against the history shift, the spline rebuild over the 64 keys
# and the 32 spline positions by themselves.
if(TARGET kit2d)
  vantor_bench(velm_kit_trail_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/velm_kit_trail_bench.cpp
    DEPENDS kit2d velkwriter
  )
endif()
