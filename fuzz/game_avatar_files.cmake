# Fuzz target of the avatar readers: the avatar file's directory, colour records and chunk
# chains, and the frame file's table and images. Seeds: small files from tools/mkavatar's
# encoders (the data tree's writer) with item ids that resolve.
if(TARGET game)
  vantor_fuzzer(game_avatar_files
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_avatar_files_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_avatar_files)
endif()
