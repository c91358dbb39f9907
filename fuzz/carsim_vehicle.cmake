# Fuzz target of the received car frames: own-car messages through the in-store and online
# opponents (the UDP client's dispatch, the vehicle watcher, the prediction on a fixture path)
# and live-cast packets through the live-cast car. Its seeds are written by the game tests
# (VehicleMessageTest, with VANTOR_WRITE_GAME_CORPUS=1): the golden online message, one
# without the race-block marker, one with NaN and huge floats, a stream of three and a pair
# of live-cast packets.
if(TARGET game)
  vantor_fuzzer(carsim_vehicle_message_fuzz
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/carsim_vehicle_message_fuzz.cpp
    DEPENDS game
    CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/carsim_vehicle_message_fuzz)
endif()
