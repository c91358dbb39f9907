# game/attract: the attract loop's single screens and the ranking downloads: the ranking
# updater and the rank-table refresh, the logo, title and explanation screens, the attract
# movie, the time-attack and event ranking boards, and the web-ranking code.
list(APPEND GAME_SOURCES
  attract/RankingUpdater.cpp
  attract/SeqUpdateRankTable.cpp
  attract/WebRankPasswd.cpp
)
