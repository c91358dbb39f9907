# Fuzz target of the ghost file reader: fuzzed bytes read as a ghost file, then replayed and
# searched. Its seed corpus is written by the game tests (GhostCorpus, with
# VANTOR_WRITE_GAME_CORPUS=1): short ghosts of the ghost writer, one hand-made file of each
# older header form and cut files.
if(TARGET game)
  vantor_fuzzer(carsim_ghost_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/carsim_ghost_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/carsim_ghost_fuzz)
endif()
