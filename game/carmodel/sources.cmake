# game/carmodel: the car model's records and tables; so far the number plate and its data.
list(APPEND GAME_SOURCES
  carmodel/NumberPlate.cpp
)
