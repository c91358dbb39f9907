# Fuzz target of the game databases' readers: the car tables, the course, rival and rival
# car tables, and the garage's cars and parts stock as the card stores them (the
# first byte chooses). Its seeds come from the data tree's tables (tools/mkgamedata).
if(TARGET game)
  vantor_fuzzer(game_databases
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_databases_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_databases)
endif()
