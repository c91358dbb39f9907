# Fuzz target of the 2D layer's screen objects: the bytes are a 2D resource (a 32-bit length,
# that many bytes of trunk data ".velq", the rest its resource pack ".velx") written into a run
# folder and loaded through the layer's database; an effect runs on every trunk record, stepped
# and drawn without GL, and every setter of the facade is called with control ids 0 to 31 and
# entries inside and outside the tables. Its seed corpus is the layer's generated resources,
# written by the 2D layer's tests (VostScreenCorpus, with VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(game_vost_screen_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_vost_screen_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_vost_screen_fuzz)
endif()
