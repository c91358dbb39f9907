# game/playerdata: the player's cars, the card and the game databases: the car record (cCarSpec),
# the garage with its parts stock, the parts change manager, the course, car and rival
# databases read from the data tree's tables and archives, the card unit's client and the card
# interfaces, the section-time packing of the server messages; the player record with its card
# record and the player data manager, the driver class, the player and the ghost characters,
# the prefecture table and the player database's interface.
list(APPEND GAME_SOURCES
  playerdata/AccessCode.cpp
  playerdata/AppModule_playerdata.cpp
  playerdata/Avatar.cpp
  playerdata/AvatarItem.cpp
  playerdata/Avatar_build.cpp
  playerdata/BmpImageGS.cpp
  playerdata/BrisaLib.cpp
  playerdata/CarDB.cpp
  playerdata/CarDB_CSV.cpp
  playerdata/CarDB_External.cpp
  playerdata/CarPartsChangeManager.cpp
  playerdata/CarSpec.cpp
  playerdata/CardError.cpp
  playerdata/CardIF.cpp
  playerdata/CardRecord.cpp
  playerdata/Characters.cpp
  playerdata/LiveCharacter.cpp
  playerdata/CourseDB.cpp
  playerdata/DriverClass.cpp
  playerdata/FileCardIF.cpp
  playerdata/FontContainer.cpp
  playerdata/Garage.cpp
  playerdata/Player.cpp
  playerdata/PlayerData.cpp
  playerdata/PlayerDBMessages.cpp
  playerdata/PlayerDB_C.cpp
  playerdata/PlayerDB_ranking.cpp
  playerdata/PlayerRecordImage.cpp
  playerdata/PlayerDataManager.cpp
  playerdata/PlayerDataManager_card.cpp
  playerdata/PlayerDataManager_merge.cpp
  playerdata/PlayerServices.cpp
  playerdata/PrefNameDB.cpp
  playerdata/PrintBitmaps.cpp
  playerdata/PrintImage.cpp
  playerdata/RealCardIF.cpp
  playerdata/RendererTexture.cpp
  playerdata/RealCardIF_jobs.cpp
  playerdata/RealCardIF_print.cpp
  playerdata/RivalDB.cpp
  playerdata/SectionBlob.cpp
  playerdata/TableValue.cpp
  playerdata/StickerRender.cpp
  playerdata/TeamSticker.cpp
  playerdata/TeamStickerData.cpp
)
