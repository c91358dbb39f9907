# game/app: the application object (command line, build order, frame, teardown, sound and
# volumes), its module entries with their seams (seam/), the renderer entry's default, the
# sequence framework, the game setting table and the game clock.
list(APPEND GAME_SOURCES
  app/AppDefaultRenderer.cpp
  app/AppModules.cpp
  app/AppSound.cpp
  app/AppUiHost.cpp
  app/Application.cpp
  app/Application_create.cpp
  app/Application_destroy.cpp
  app/Application_run.cpp
  app/Application_sound.cpp
  app/GameDB.cpp
  app/Sequence.cpp
  app/Timer.cpp
)
