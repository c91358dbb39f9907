# The game's ripple particle module beside its peer in one run: 2,000 live ripples drawn every
# frame (a two-key size curve, a two-key colour curve, a main quad turned toward the camera and
# a flat second quad) against a plain loop of the same arithmetic and vertex writes.
if(TARGET game)
  vantor_bench(velm_ripple_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/velm_ripple_bench.cpp
    DEPENDS game velkwriter mkvelostra_maker mkscenedb_maker mkanimation_maker peluwriter ddswriter
  )
endif()
