# game/attract: the attract, shop, ending and ranking sequences; for now car select's lists, its
# number plates and the chosen car's rev cue.
list(APPEND GAME_SOURCES
  attract/CarRevCue.cpp
  attract/CarSelectLists.cpp
  attract/CarSelectPlate.cpp
)
