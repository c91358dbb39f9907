# The battle modes: each sequence of a battle's outcome and of its flow in units named after it.
list(APPEND GAME_SOURCES
  battle/ContinueYNSelector.cpp
  battle/SeqBattleResult.cpp
  battle/SeqVSResult.cpp
  battle/SeqNetResult.cpp
  battle/SeqNetAvatarSlot.cpp
  battle/SeqVSAvatarPoint.cpp
  battle/SeqDrvClassResult.cpp
  battle/SeqBattleContinue.cpp
  battle/SeqVSContinue.cpp
  battle/SeqNetContinue.cpp
  battle/SeqRivalChallengeInfo.cpp
  battle/SeqRivalChallengeRace.cpp
)
