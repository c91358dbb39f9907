# Fuzz target of the particle configuration reader: object streams read as the effect manager
# reads its ".kbo" file and as stored images of any form, a configuration at the root then read
# for every id, copied and written again. Its seed corpus is written by the particle tests
# (ParticleConfigCorpus, with VANTOR_WRITE_GAME_CORPUS=1) from the configuration writer.
if(TARGET game)
  vantor_fuzzer(game_particle_config_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_particle_config_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_particle_config_fuzz)
endif()
