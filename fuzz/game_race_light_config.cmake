# Fuzz target of the race-light configuration reader: the bytes read as "RaceLight.kbo" through
# the race lighter's configuration loading, which must always end with a usable configuration.
# Its seed corpus is written by the race-effect tests (RaceLightConfig, with
# VANTOR_WRITE_GAME_CORPUS=1) from the data tree's writer.
if(TARGET game)
  vantor_fuzzer(game_race_light_config_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_race_light_config_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_race_light_config_fuzz)
endif()
