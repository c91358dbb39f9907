# game/carsim: the car simulation's tables.
list(APPEND GAME_SOURCES
  carsim/SetGear.cpp
)
