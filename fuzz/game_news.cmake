# Fuzz target of the attract news parser: the downloaded text through readNewsFromMemory with
# its own size and no terminator, and the UTF-8 and Shift-JIS line copies with a limit taken
# from the input. Seeds: sixteen news lines, comments only, a hyphen in column 4, a cut UTF-8
# sequence, CR and LF runs, a 1025-byte line.
if(TARGET game)
  vantor_fuzzer(game_news
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_news_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_news)
endif()
