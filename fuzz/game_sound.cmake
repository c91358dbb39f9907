# Fuzz target of the sound banks' readers: cue-sheet files, the sound kit's sheet images,
# archives and movie headers (the first byte chooses). Its seed corpus is written by the game
# tests (SoundCorpusTest, with VANTOR_WRITE_GAME_CORPUS=1) from the data tree's writer.
if(TARGET game)
  vantor_fuzzer(game_sound_banks
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_sound_banks_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_sound_banks)
endif()
