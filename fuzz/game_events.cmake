# Fuzz targets of the event server replies' mapping (game/app/EventReply.cpp) and of the event
# name tables' reader with the title composer (game/app/EventNameComposer.cpp). Their seeds are
# the job tests' reply builder's replies and the data tree's name tables, written by the game
# tests (GameCorpus, with VANTOR_WRITE_GAME_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(game_event_reply_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_event_reply_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_event_reply_fuzz)
  vantor_fuzzer(game_event_names_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_event_names_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_event_names_fuzz)
endif()
