# The time attack: the mode root, the condition select, the event preparation, the continue step and the loading
# steps they share.
list(APPEND GAME_SOURCES
  timeattack/SeqTimeAttackMode.cpp
  timeattack/SeqTAEventPrepare.cpp
  timeattack/SeqTAContinue.cpp
  timeattack/SeqTACondSelect.cpp
  timeattack/TALoading.cpp
  timeattack/TimeAttackMaker.cpp
  timeattack/SeqTARace.cpp
  timeattack/SeqTAResult.cpp
  timeattack/SeqTAResult_tables.cpp
)
