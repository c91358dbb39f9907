# Fuzz target of the player card's record: the bytes as a current and a predecessor record
# through the player data manager's checks, translations, conversions, merge and sync.
# Seeds: the records of the data tree's sample cards (tools/mkcards).
if(TARGET game)
  vantor_fuzzer(game_card_record
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_card_record_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_card_record)
endif()
