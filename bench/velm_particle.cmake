# The game's custom particle and particle system modules beside their peer in one run: 2,000
# live particles of each module drawn every frame (a two-key scale curve, a two-key colour
# curve, an alpha and a brightness key, motion, a quad turned toward the camera: six vertices
# each) against a plain loop of the same arithmetic and vertex writes.
if(TARGET game)
  vantor_bench(velm_particle_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/velm_particle_bench.cpp
    DEPENDS game velkwriter mkvelostra_maker mkscenedb_maker mkanimation_maker peluwriter ddswriter
  )
endif()
