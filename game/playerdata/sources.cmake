# game/playerdata: the player's cars and the game databases: the car specification, the
# garage with its parts stock, the parts change manager, and the course, car and rival
# databases read from the data tree's tables and archives.
list(APPEND GAME_SOURCES
  playerdata/CarDB.cpp
  playerdata/CarDB_CSV.cpp
  playerdata/CarDB_External.cpp
  playerdata/CarPartsChangeManager.cpp
  playerdata/CarSpec.cpp
  playerdata/CourseDB.cpp
  playerdata/Garage.cpp
  playerdata/RivalDB.cpp
  playerdata/TableValue.cpp
)
