# engine/window: the X11/GLX window, its events, the GLX vertical-sync calls, the frame
# pacer's clock and the joystick device.
list(APPEND ENGINE_SOURCES
  window/FramePacer.cpp
  window/GlxSync.cpp
  window/Joystick.cpp
  window/WinProc.cpp
  window/XErrorTrap.cpp
)
