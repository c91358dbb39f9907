# game/devviewers: the developer viewers and the demo-clip engine; so far the recorded camera
# clip that the multi-view camera plays.
list(APPEND GAME_SOURCES
  devviewers/AdvCameraClip.cpp
)
