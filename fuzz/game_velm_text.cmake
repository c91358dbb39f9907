# Fuzz target of the game's counter and text modules: trunk data, a text table and texts from
# the bytes, every trunk run with the game's draw modules on recording scene managers (no GL,
# no font slots) and a recording global space, the texts given to every text setter in every
# encoding. Its seed corpus is written by the modules' tests (VelmTextCorpus, with
# VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(game_velm_text_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_velm_text_fuzz.cpp
    DEPENDS game velkwriter mkvelostra_maker mkscenedb_maker mkanimation_maker peluwriter ddswriter
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_velm_text_fuzz)
endif()
