# game/carsim: the car programs: the base of every driver with its engine-sound id and smoke
# density, the player's car on the driving model with its set-up, work records and tables,
# the course reference path, the gear-step table, the ghost record with its analysis, scene
# selectors and replay stock, the ghost car, the path cars, and the application's ghost entry.
list(APPEND GAME_SOURCES
  carsim/AppModule_carsim.cpp
  carsim/CarCollision.cpp
  carsim/CarProgram.cpp
  carsim/GhostCar.cpp
  carsim/GhostResource.cpp
  carsim/GhostResource_analysis.cpp
  carsim/GhostSelector.cpp
  carsim/KelmCar.cpp
  carsim/KelmCarTables.cpp
  carsim/KelmCar_condition.cpp
  carsim/KelmCar_contact.cpp
  carsim/KelmCar_feedback.cpp
  carsim/KelmCar_init.cpp
  carsim/KelmCar_pace.cpp
  carsim/KelmCar_sound.cpp
  carsim/KelmCar_speed.cpp
  carsim/KelmCar_steer.cpp
  carsim/KelmOther.cpp
  carsim/KelmOther_tables.cpp
  carsim/OtherCarBase.cpp
  carsim/OtherCarContact.cpp
  carsim/OtherCarPath.cpp
  carsim/PathCars.cpp
  carsim/PlayerInfo.cpp
  carsim/SetGear.cpp
  carsim/VehicleMessage.cpp
  carsim/VehicleSenders.cpp
  carsim/StreamCar.cpp
  carsim/NetKelmCarReceiver.cpp
)
