# Fuzz target of the server stand-ins' request readers: the player database's messages and its
# record files, the match server's commands and datagrams. Its seed corpus is written by the
# stand-in tests (PlayerDatabaseStandInCorpus and MatchServerCorpus, with
# VANTOR_WRITE_GAME_CORPUS=1) from the cabinet's own message writers.
if(TARGET servers)
  vantor_fuzzer(servers_requests_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/servers_requests_fuzz.cpp
    DEPENDS servers
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/servers_requests_fuzz)
endif()
