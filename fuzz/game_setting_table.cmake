# Fuzz target of the game setting table's reader (game/app/GameDB.cpp). Its seeds are the data
# tree's table and short-list edge cases, written by the game tests (GameCorpus, with
# VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(game_setting_table_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_setting_table_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_setting_table_fuzz)
endif()
