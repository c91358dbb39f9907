# game/race_screens: the in-race display: the race pack and its parts (the right and left
# blocks, the meter, the back-mirror frame, the wrong-way notice, the start presentation and
# its camera captions), the replay overlays, and the race core's seam to them.
list(APPEND GAME_SOURCES
  race_screens/RaceScreensUtil.cpp
  race_screens/RaceText.cpp
  race_screens/Vost2DBackMirror.cpp
  race_screens/Vost2DLeftBlock.cpp
  race_screens/Vost2DRightBlock.cpp
  race_screens/Vost2DTacho.cpp
  race_screens/VostGamePack.cpp
  race_screens/VostReplay2D.cpp
  race_screens/VostStart.cpp
  race_screens/VostWrongWay.cpp
)
