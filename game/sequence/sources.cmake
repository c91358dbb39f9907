# game/sequence: the boot, entry and after-game sequences (the root sequence for now), the
# helpers every sequence shares and the card sequences' screen objects.
list(APPEND GAME_SOURCES
  sequence/SeqStartup.cpp
  sequence/SeqStartup_kit.cpp
  sequence/SeqCommon.cpp
  sequence/VostURLQR.cpp
  sequence/VostCardEject.cpp
  sequence/VostProgressBar.cpp
)
# The card entry.
list(APPEND GAME_SOURCES
  sequence/entry/SeqUserEntry.cpp
  sequence/entry/SeqUserEntry_insert.cpp
  sequence/entry/SeqUserEntry_fetch.cpp
  sequence/entry/SeqUserEntry_notice.cpp
  sequence/entry/SeqUserEntry_offline.cpp
  sequence/entry/SeqUserEntry_error.cpp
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
  sequence/menu/SeqUserCheck.cpp
  sequence/menu/SeqUserCheck_tabs.cpp
  sequence/menu/SeqUserCheckTexts.cpp
  sequence/menu/SeqPrevEventResult.cpp
  sequence/menu/SeqPrevEventResult_sticker.cpp
  sequence/menu/SeqPrevEventResultTexts.cpp
)
