# game/carmodel: the car model's records and tables (the car state, the number plate and its
# data) and the car's parts: the tyre model and the combiners' strip assembly.
list(APPEND GAME_SOURCES
  carmodel/CarState.cpp
  carmodel/CarTireModel.cpp
  carmodel/CombinedStrip.cpp
  carmodel/NumberPlate.cpp
)
