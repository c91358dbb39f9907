# Fuzz target of the card readers: the card-unit stand-in's card files and the file-backed
# card interface's ".crd" files. Seeds: cards as the data tree's stocker holds them, cards
# with records, ".crd" files of both layouts.
if(TARGET game AND TARGET cardunit)
  vantor_fuzzer(game_card_unit
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_card_unit_fuzz.cpp
    DEPENDS game cardunit
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_card_unit)
endif()
