# Fuzz target of the game's custom particle and particle system modules: a control byte (a
# camera or none), then trunk data on a data instance with the particle screen's pack
# attached, every trunk run 60 frames with the game's modules on recording scene managers (no
# GL) and a recording global space, control codes from the input sent between frames. Its seed
# corpus is written by the emitter modules' tests (VelmEmitterCorpus, with
# VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(game_kit2d_modules_particle_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_kit2d_modules_particle_fuzz.cpp
    DEPENDS game velkwriter mkvelostra_maker mkscenedb_maker mkanimation_maker peluwriter ddswriter
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_kit2d_modules_particle_fuzz)
endif()
