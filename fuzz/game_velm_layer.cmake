# Fuzz target of the game's list, copy and layer draw modules: the bytes, with their length, are
# a script of the screen objects' writes (the first 16 bytes) and trunk data (the rest) on a data
# instance with the data tree's layer pack attached, every trunk run with the game's draw
# modules on recording scene managers (no GL) and a recording global space. Its seed corpus is
# written by the draw modules' tests (VelmDrawLayerCorpus, with VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(game_velm_layer_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_velm_layer_fuzz.cpp
    DEPENDS game velkwriter mkvelostra_maker mkscenedb_maker mkanimation_maker peluwriter ddswriter
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_velm_layer_fuzz)
endif()
