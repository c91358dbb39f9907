# Fuzz target of the computer rival's path file: fuzzed bytes read as the rival's recording and
# driven for some frames. Its seed corpus is written by the game tests (KelmOtherCorpus, with
# VANTOR_WRITE_GAME_CORPUS=1): the data tree's recording, a short, an empty and a cut path, and
# paths with zero, not-a-number and huge time words.
if(TARGET game)
  vantor_fuzzer(carsim_rival_path_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/carsim_rival_path_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/carsim_rival_path_fuzz)
endif()
