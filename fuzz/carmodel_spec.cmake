# Fuzz target of what a car's record (cCarSpec) from a card or a peer chooses in the car model's
# file list: the 96-byte record through its reader, then a fuzzed display list, through
# cCarModel::createResourceList, pickupResource and getEventStickerResourceName over a fixture
# car database (nested part sets, three colours, a sticker table). Its seed corpus holds the
# data tree's car records followed by display lists.
if(TARGET game)
  vantor_fuzzer(carmodel_spec_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/carmodel_spec_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/carmodel_spec_fuzz)
endif()
