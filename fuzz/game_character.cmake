# Fuzz target of the driver characters' readers: edge files (read, checked and written back),
# edge-transparency files, replacement texture tables and the character data file, the first
# byte choosing. Its seed corpus is written by the character tests (CharacterCorpus, with
# VANTOR_WRITE_GAME_CORPUS=1) from the data tree's character writer.
if(TARGET game)
  vantor_fuzzer(game_character_files_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_character_files_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_character_files_fuzz)
endif()
