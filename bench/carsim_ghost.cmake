# The ghost record of a full two-car race (21,600 frames): the replay of the last frame with the
# linear search the replay uses beside a binary search over the same times, two replays against
# 1 % of the 16.67 ms frame; save and load beside a plain fwrite and fread of the same bytes.
if(TARGET game)
  vantor_bench(carsim_ghost_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/carsim_ghost_bench.cpp
    DEPENDS game
  )
endif()
