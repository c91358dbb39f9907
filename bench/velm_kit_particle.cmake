# The kit's PV particle billboard (module 103) beside a plain loop in one run: 200 frames of a
# cloud of 4,000 live particles (100 born and 100 dying a frame; motion, a scale line, flight
# angles, three colour keys, one particle vertex each) in a trunk, against a plain
# array of the same particles doing the same arithmetic into the same vertex layout.
if(TARGET kit2d)
  vantor_bench(velm_kit_particle_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/velm_kit_particle_bench.cpp
    DEPENDS kit2d velkwriter
  )
endif()
