# game/app: the application object (command line, build order, frame, teardown, sound and
# volumes), its module entries with their seams (seam/), the renderer entry's default, the
# sequence framework, the game setting table, the game clock, and the game session with its
# play, card penalty counters, race, actors, race logger, ghosts and live cast; the story's
# rivals (battle status, the rival as a driver, the challenging rival, the role table) and the
# rival scenes' conditions; and the events (manager, records, server jobs and updater, name
# table, distribution graph).
list(APPEND GAME_SOURCES
  app/Actor.cpp
  app/AppDefaultRenderer.cpp
  app/AppModule_animation.cpp
  app/AppModules.cpp
  app/AppSound.cpp
  app/AppUiHost.cpp
  app/Application.cpp
  app/Application_create.cpp
  app/Application_destroy.cpp
  app/Application_run.cpp
  app/Application_sound.cpp
  app/EventAppModule.cpp
  app/EventDB.cpp
  app/EventDistGraph.cpp
  app/EventInfo.cpp
  app/EventInfoUpdater.cpp
  app/EventManager.cpp
  app/EventNameComposer.cpp
  app/EventReply.cpp
  app/GameDB.cpp
  app/GameSession.cpp
  app/GameSession_penalty.cpp
  app/GameSession_play.cpp
  app/GameSession_race.cpp
  app/LiveCastSocket.cpp
  app/Race.cpp
  app/RaceLogger.cpp
  app/Rival.cpp
  app/RivalBattleStatus.cpp
  app/RivalChallengeInfo.cpp
  app/RivalSceneHelper.cpp
  app/Race_ghost.cpp
  app/Race_states.cpp
  app/Sequence.cpp
  app/StoryRoles.cpp
  app/TempDirectory.cpp
  app/Timer.cpp
)
