# Fuzz target of the online-service wrapper's readers: the fetcher's transfer reports, the
# service's reply values through checkAuthResponce, and openURL's URL split and reply parse.
# Its seeds are written by the game tests (OstravWrapperTest, with
# VANTOR_WRITE_NETWORK_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(network_wrapper
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/network_wrapper_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/network_wrapper)
endif()

# Fuzz target of the game-server clients' readers: certification blocks and encrypted reply
# streams through the clients' steps, the key file's text, the plain store replies. Seeds in
# the fake servers' formats.
if(TARGET game)
  vantor_fuzzer(network_gameserver
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/network_gameserver_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/network_gameserver)
endif()

# Fuzz target of the UDP client's dispatch: datagrams of any length and tag from the pair or a
# stranger through every watcher kind. Seeds: the scripted pair's traffic of the UDP tests.
if(TARGET game)
  vantor_fuzzer(network_udp_dispatch
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/network_udp_dispatch_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/network_udp_dispatch)
endif()

# Fuzz target of the in-store readers: status records through both store monitors, match
# packets through the store match service, live-cast records through their reader. Seeds: the
# scripted box's, pair's and entrants' traffic of the store tests.
if(TARGET game)
  vantor_fuzzer(network_store
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/network_store_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/network_store)
endif()

# Fuzz target of the settings-file download's check and write-back. Seeds: valid, tampered and
# short downloads as the download tests make them.
if(TARGET game)
  vantor_fuzzer(network_config_download
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/network_config_download_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/network_config_download)
endif()

# Fuzz target of the online match readers: server message streams through the match
# connection's receive and the offer and decision readers, race datagrams through their
# decoder and check, and ICMP answers through the traceroute's decoder. Seeds: the fake match
# server's messages, the coded race packets and the scripted network's answers of the tests
# (the tests write them with VANTOR_WRITE_NETWORK_CORPUS=1).
if(TARGET game)
  vantor_fuzzer(network_match
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/network_match_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/network_match)
endif()
