# game/attract: the attract loop and its single screens and the ranking downloads (the ranking
# updater and the rank-table refresh, the logo, title and explanation screens, the attract
# movie, the time-attack and event ranking boards, the super-play replay and the live view (and
# the courses their demos skip), the story ending and the end roll, the web-ranking code); car
# select's lists, its number plates, the chosen car's rev cue and the garage's lists; the car
# select and garage sequences with the garage's floor cars and panel; the tuning shop's
# catalogue and purchase rules.
list(APPEND GAME_SOURCES
  attract/AttractMakers.cpp
  attract/AttractScreen.cpp
  attract/CarRevCue.cpp
  attract/CarSelectLists.cpp
  attract/CarSelectPlate.cpp
  attract/DemoCourseRefusal.cpp
  attract/EndRollPlayer.cpp
  attract/EndRollTable.cpp
  attract/EndingPlayer.cpp
  attract/EndingPlayerMaker.cpp
  attract/GarageLists.cpp
  attract/RankingUpdater.cpp
  attract/SeqAdvExplanation.cpp
  attract/SeqAdvMovie.cpp
  attract/SeqAdvertise.cpp
  attract/SeqCarSelect.cpp
  attract/SeqCarSelect_screens.cpp
  attract/SeqCustomShop.cpp
  attract/SeqEventRanking.cpp
  attract/SeqEventRanking_rows.cpp
  attract/SeqGameTitle.cpp
  attract/SeqGarage.cpp
  attract/SeqGarage3DObj.cpp
  attract/SeqGarage_menu.cpp
  attract/SeqLiveRace.cpp
  attract/SeqLogo.cpp
  attract/SeqReplayBase.cpp
  attract/SeqSuperPlay.cpp
  attract/SeqTARanking.cpp
  attract/SeqTorvLogo.cpp
  attract/SeqUpdateRankTable.cpp
  attract/ShopCatalogue.cpp
  attract/ShopSteps.cpp
  attract/ShopPreview.cpp
  attract/TARankingPlayer.cpp
  attract/UDPVLWatcher.cpp
  attract/WebRankPasswd.cpp
)
