# engine/window: the X11/GLX window, its events, vertical sync and pacing, the joystick
# device, and the built-in graphics behind the scene seam.
list(APPEND ENGINE_SOURCES
  window/BuiltinGraph.cpp
  window/FramePacer.cpp
  window/GlxSync.cpp
  window/Joystick.cpp
  window/WinProc.cpp
  window/XErrorTrap.cpp
)
