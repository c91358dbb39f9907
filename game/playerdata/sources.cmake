# game/playerdata: the player data, the card and the game databases.
list(APPEND GAME_SOURCES
  playerdata/BrisaLib.cpp
  playerdata/CardError.cpp
  playerdata/CardIF.cpp
  playerdata/FileCardIF.cpp
  playerdata/RealCardIF.cpp
  playerdata/RealCardIF_jobs.cpp
)
