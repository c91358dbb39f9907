# game/carmodel: the car model's records and tables: the car state, the number plate and its
# data.
list(APPEND GAME_SOURCES
  carmodel/CarState.cpp
  carmodel/NumberPlate.cpp
)
