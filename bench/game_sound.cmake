# The sound: one race frame of engine sound (the player's car and seven other cars) beside the
# 16.67 ms frame, and the cue lookup by name on 1,000 cues beside a scan that compares only the
# names, on the same misses.
if(TARGET game AND TARGET mksound_maker)
  vantor_bench(game_sound_bench
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_sound_bench.cpp
    DEPENDS game mksound_maker
  )
endif()
