# The battle modes: each sequence of a battle's outcome and of its flow in units named after it.
list(APPEND GAME_SOURCES
  battle/ContinueYNSelector.cpp
  battle/SeqBattleResult.cpp
  battle/SeqVSResult.cpp
  battle/SeqNetResult.cpp
  battle/SeqNetAvatarSlot.cpp
  battle/SeqVSAvatarPoint.cpp
  battle/SeqDrvClassResult.cpp
  battle/DrvClassScreens.cpp
  battle/SeqBattleContinue.cpp
  battle/SeqVSContinue.cpp
  battle/SeqNetContinue.cpp
  battle/SeqRivalChallengeInfo.cpp
  battle/SeqRivalChallengeRace.cpp
)
# The battles' roots, their steps and the two peer messages.
list(APPEND GAME_SOURCES
  battle/SelectionMessage.cpp
  battle/GoalRecord.cpp
  battle/BattleRules.cpp
  battle/BattleSteps.cpp
  battle/BattleRoot.cpp
  battle/MatchingSteps.cpp
  battle/SeqVSBattleMode.cpp
  battle/SeqNetBattleMode.cpp
  battle/BattleMakers.cpp
  battle/BattleLinkWatch.cpp
  battle/GoalArbiter.cpp
  battle/SeqBattleRace.cpp
  battle/SeqVSRace.cpp
  battle/SeqNetRace.cpp
  battle/BattleScreens.cpp
  battle/PlayerCarViewer.cpp
  battle/SeqVSMatchingSelect.cpp
  battle/SeqNetMatchingSelect.cpp
  battle/BattleSelectors.cpp
  battle/SeqBattleCondSelect.cpp
  battle/SeqVSCondSelect.cpp
  battle/SeqNetCondSelect.cpp
)
# The battle races' driver texts on the race display.
list(APPEND GAME_SOURCES
  battle/BattleHud.cpp
)
