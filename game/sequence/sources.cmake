# game/sequence: the boot, entry and after-game sequences (the root sequence for now).
list(APPEND GAME_SOURCES
  sequence/SeqStartup.cpp
  sequence/SeqStartup_kit.cpp
)
