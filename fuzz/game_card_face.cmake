# Fuzz target of the card face's bitmap font reader (FON files) with its drawing and export.
# Seeds: texts over fonts written by tools/mkfon (the data tree's writer).
if(TARGET game)
  vantor_fuzzer(game_card_face
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_card_face_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_card_face)
endif()
