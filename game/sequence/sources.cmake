# game/sequence: the boot, entry and after-game sequences, the helpers every sequence shares
# and the card sequences' screen objects.
list(APPEND GAME_SOURCES
  sequence/SeqCommon.cpp
  sequence/VostURLQR.cpp
  sequence/VostCardEject.cpp
  sequence/VostProgressBar.cpp
  sequence/FlowSteps.cpp
)
# The makers of the race modes and the attract folder's sequences, with their stand-ins.
list(APPEND GAME_SOURCES
  sequence/seam/RaceModes.cpp
  sequence/seam/FlowSequences.cpp
  sequence/seam/DefaultAttract.cpp
  sequence/seam/DefaultAttract_kit.cpp
)
# The root, the start-up chain, the error display and the play's root.
list(APPEND GAME_SOURCES
  sequence/boot/BootCommon.cpp
  sequence/boot/SeqStartup.cpp
  sequence/boot/SeqInitialize.cpp
  sequence/boot/SeqInitSystem.cpp
  sequence/boot/SeqInitModel.cpp
  sequence/boot/SeqInitWheel.cpp
  sequence/boot/SeqInitCard.cpp
  sequence/boot/SeqInitNetwork.cpp
  sequence/boot/SeqInitNetworkData.cpp
  sequence/boot/SeqInitPairLink.cpp
  sequence/boot/SeqErrorDisp.cpp
  sequence/boot/SeqGame.cpp
)
# The card entry.
list(APPEND GAME_SOURCES
  sequence/entry/SeqUserEntry.cpp
  sequence/entry/SeqUserEntry_insert.cpp
  sequence/entry/SeqUserEntry_fetch.cpp
  sequence/entry/SeqUserEntry_notice.cpp
  sequence/entry/SeqUserEntry_offline.cpp
  sequence/entry/SeqUserEntry_error.cpp
  sequence/entry/SeqUserEntry_shared.cpp
  sequence/entry/SeqUserEntry_texts.cpp
  sequence/entry/SeqUserEntry_renew.cpp
  sequence/entry/SeqUserEntry_transfer.cpp
  sequence/entry/SeqUserEntry_recover.cpp
  sequence/entry/SeqUserEntry_interim.cpp
  sequence/entry/SeqUserEntry_verup.cpp
  sequence/entry/SeqUserEntry_succeed.cpp
  sequence/entry/SeqUserEntry_exchange.cpp
  sequence/entry/SeqUserEntry_return.cpp
  sequence/entry/SeqUserEntry_verupops.cpp
)
# The entry dispatcher and the mode select.
list(APPEND GAME_SOURCES
  sequence/entry/SeqGameEntry.cpp
  sequence/entry/SeqGameModeSelect.cpp
  sequence/entry/SeqGameModeSelect_event.cpp
)
# The after-game queue and the event mode root.
list(APPEND GAME_SOURCES
  sequence/aftergame/SeqGameAfter.cpp
  sequence/event/SeqEventMode.cpp
)
# The race sequence base.
list(APPEND GAME_SOURCES
  sequence/race/SeqRace.cpp
)
# The after-game steps.
list(APPEND GAME_SOURCES
  sequence/aftergame/ScreenshotDB_C.cpp
)
list(APPEND GAME_SOURCES
  sequence/aftergame/SeqUserExit.cpp
  sequence/aftergame/SeqUserExit_phases.cpp
)
list(APPEND GAME_SOURCES
  sequence/aftergame/SeqScreenShot.cpp
)
list(APPEND GAME_SOURCES
  sequence/aftergame/FrameCalendar.cpp
  sequence/aftergame/SeqMyFrame.cpp
)
list(APPEND GAME_SOURCES
  sequence/aftergame/SeqEventSticker.cpp
)
list(APPEND GAME_SOURCES
  sequence/aftergame/SeqEventStamp.cpp
)
list(APPEND GAME_SOURCES
  sequence/aftergame/SeqEventResult.cpp
  sequence/aftergame/SeqEventTAResult.cpp
  sequence/aftergame/SeqEventVSResult.cpp
)
# The menus of a carded play and the card sales.
list(APPEND GAME_SOURCES
  sequence/menu/MenuCommon.cpp
  sequence/menu/SeqCreateCard.cpp
  sequence/menu/SeqCreateCard_driver.cpp
  sequence/menu/SeqStartMenu.cpp
  sequence/menu/SeqUserUpdate.cpp
  sequence/menu/SeqIssueInterimCard.cpp
  sequence/menu/SeqRivalChallenge.cpp
  sequence/menu/RivalChallengeSteps.cpp
  sequence/menu/SeqUserCheck.cpp
  sequence/menu/SeqUserCheck_tabs.cpp
  sequence/menu/SeqUserCheckTexts.cpp
  sequence/menu/SeqPrevEventResult.cpp
  sequence/menu/SeqPrevEventResult_sticker.cpp
  sequence/menu/SeqPrevEventResultTexts.cpp
)
