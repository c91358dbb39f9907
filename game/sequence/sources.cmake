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
