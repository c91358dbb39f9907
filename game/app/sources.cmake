# game/app: the application's shared state and the game clock.
list(APPEND GAME_SOURCES
  app/Application.cpp
  app/Timer.cpp
)
