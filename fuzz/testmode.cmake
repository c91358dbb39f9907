# Fuzz target of the test pages' readers: in-store status replies, ICMP datagrams of the
# ping, card images. Its seed corpus holds a server-box reply, a pair reply, an echo reply
# with IP options and the data of the data tree's six sample cards.
if(TARGET game)
  vantor_fuzzer(testmode_replies_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/testmode_replies_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/testmode_replies_fuzz)
endif()
