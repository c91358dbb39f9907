# One race frame of the particle executor at the race's capacities with every slot live (its
# stream, update and chain beside a plain loop doing the same per-particle work in flat
# arrays), and the main thread's share of a frame with the job on a pool worker.
if(TARGET game)
  vantor_bench(particles_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/particles_bench.cpp
    DEPENDS game
  )
endif()
