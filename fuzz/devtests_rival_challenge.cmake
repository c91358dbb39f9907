# Fuzz target of the rival challenge test's table reader: any bytes loaded as the challenge
# table and read for every listed rival, challenger number and letter. Its seeds are the data
# tree's table, cut variants and a rival of out-of-range numbers and over-long texts.
if(TARGET game)
  vantor_fuzzer(devtests_rival_challenge_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devtests_rival_challenge_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/devtests_rival_challenge_fuzz)
endif()
