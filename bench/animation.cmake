# The animation library's compact evaluation: a 64-node database of packed translation curves
# and keyed rotation compounds evaluated at 10,000 fractional frames, beside a plain loop over
# the same keys with std::upper_bound and the same Hermite segment and rotation blend.
if(TARGET animation)
  vantor_bench(animation_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/animation_bench.cpp
    DEPENDS animation
  )
endif()
