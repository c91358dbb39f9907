# Fuzz target of the game's reads of the card unit's mailbox (sBrisaLib, built in with the
# cabinet library it reads the settings from). Seeds: the block after a load, a header read
# and a write as the service leaves it, with the client's calls of a card job; a block held by
# the service; lengths and offsets past the areas.
if(TARGET cabinet)
  vantor_fuzzer(game_card_mailbox
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_card_mailbox_fuzz.cpp ${PROJECT_SOURCE_DIR}/game/playerdata/BrisaLib.cpp
    DEPENDS cabinet
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_card_mailbox)
endif()
