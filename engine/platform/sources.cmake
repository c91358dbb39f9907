# engine/platform: the X11/GLX window, its events, the GLX vertical-sync calls, the frame
# pacer's clock and the joystick device.
list(APPEND ENGINE_SOURCES
  platform/FramePacer.cpp
  platform/GlxSync.cpp
  platform/Joystick.cpp
  platform/WinProc.cpp
  platform/XErrorTrap.cpp
)
