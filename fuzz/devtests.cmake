# Fuzz target of the developer tests' readers: the race test's card stub over a card image from
# the bytes, read in through its state table and then its car count, every slot's car and the
# car-slot list; seeds: the sample cards' records (tools/mkcards), written by the race test's
# tests.
if(TARGET game)
  vantor_fuzzer(devtests_card_stub_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/devtests_card_stub_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/devtests_card_stub_fuzz)
endif()
