# Fuzz target of the rival challenge's settings reader: any bytes loaded as the challenge file
# and run through the rival choice with a scripted random source, a course table of the code
# names and a player with conquests. Its seeds (the data tree's file and cut variants) are
# written by the menu sequence tests (RivalChallengeCorpus, with VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(game_rival_challenge_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_rival_challenge_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_rival_challenge_fuzz)
endif()
