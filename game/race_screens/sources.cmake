# game/race_screens: the race and result screens' widgets over the 2D layer.
list(APPEND GAME_SOURCES
  race_screens/Vost2DCommunicate.cpp
  race_screens/VostBackGroundResult.cpp
  race_screens/VostEventGraphTexts.cpp
  race_screens/VostEventResult.cpp
  race_screens/VostEventResult_Graph.cpp
  race_screens/VostNewChallenger.cpp
)
