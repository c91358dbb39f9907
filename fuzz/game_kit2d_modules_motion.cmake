# Fuzz target of the game's motion modules for the 2D kit: a control byte (a camera or none),
# then trunk data on a data instance with the motion pack attached, every trunk run with the
# game's modules on recording scene managers (no GL) and a recording global space, block words
# rewritten from the input between frames. Its seed corpus is written by the motion modules'
# tests (VelmMotionCorpus, with VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(game_kit2d_modules_motion_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_kit2d_modules_motion_fuzz.cpp
    DEPENDS game velkwriter mkvelostra_maker mkscenedb_maker mkanimation_maker peluwriter ddswriter
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_kit2d_modules_motion_fuzz)
endif()
