# Fuzz target of the live race view's outside bytes: a race set-up record through the set-up
# check and a stream of datagrams through the live-cast watcher. Seeds: a valid two-car cast,
# a one-car cast, a truncated packet.
if(TARGET game)
  vantor_fuzzer(attract_livecast
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/attract_livecast_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/attract_livecast)
endif()
