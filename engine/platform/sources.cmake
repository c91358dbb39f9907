# engine/platform: the X11/GLX window, its events, vertical sync and pacing, the joystick
# device, and the built-in graphics behind the scene seam.
list(APPEND ENGINE_SOURCES
  platform/BuiltinGraph.cpp
  platform/FramePacer.cpp
  platform/GlxSync.cpp
  platform/Joystick.cpp
  platform/WinProc.cpp
  platform/XErrorTrap.cpp
)
