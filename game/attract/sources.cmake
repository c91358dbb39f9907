# game/attract: the attract, shop, ending and ranking sequences; for now car select's lists, its
# number plates, the chosen car's rev cue and the garage's lists.
list(APPEND GAME_SOURCES
  attract/CarRevCue.cpp
  attract/CarSelectLists.cpp
  attract/CarSelectPlate.cpp
  attract/GarageLists.cpp
)
