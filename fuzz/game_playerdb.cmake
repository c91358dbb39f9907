# Fuzz target of the player database's reply readers (game/playerdata/PlayerDBMessages.cpp):
# user, opponent, garage, ranking, configuration and answer replies. Its seeds are replies of
# the tests' reply builder, written by the game tests (PlayerDBCorpus, with
# VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(game_playerdb_replies
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_playerdb_replies_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_playerdb_replies)
endif()
