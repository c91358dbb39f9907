# Fuzz target of the game's draw modules for the 2D kit: the bytes, with their length, are
# trunk data on a data instance with the data tree's draw pack attached, every trunk run with
# the game's draw modules on recording scene managers (no GL) and a recording global space.
# Its seed corpus is written by the draw modules' tests (VelmDrawCorpus, with
# VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(game_velm_draw_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_velm_draw_fuzz.cpp
    DEPENDS game velkwriter mkvelostra_maker mkscenedb_maker mkanimation_maker peluwriter ddswriter
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_velm_draw_fuzz)
endif()
