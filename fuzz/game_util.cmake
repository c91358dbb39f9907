# Fuzz targets of the game utilities' readers: path and corner files (the first byte chooses
# the reader), TGA images from memory, and the bad-word lists with a name. Their seed corpora
# are written by the game tests (CorpusTest, with VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(game_util_files
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_util_files_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_util_files)
  vantor_fuzzer(game_util_tga
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_util_tga_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_util_tga)
  vantor_fuzzer(game_util_ngword
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_util_ngword_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_util_ngword)
endif()
