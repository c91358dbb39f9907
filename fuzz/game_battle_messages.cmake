# Fuzz target of the battle's peer messages: any bytes as a selection message and as a goal
# record, through both readers plain and through a test cipher, and as an in-store abort
# packet. Its seeds are written by the battle tests (BattleMessagesTest, with
# VANTOR_WRITE_GAME_CORPUS=1): the built messages of every state, boost and song value, a goal
# record and the abort packets of both sides.
if(TARGET game)
  vantor_fuzzer(game_battle_messages_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_battle_messages_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_battle_messages_fuzz)
endif()
