# game/race_screens: the race and result screens over the 2D layer. The in-race display: the
# race pack and its parts (the right and left blocks, the meter, the back-mirror frame, the
# wrong-way notice, the start presentation and its camera captions), the replay overlays, and
# the race core's seam to them. The result facade and the result car, the story, battle and
# time-attack results, the rank-in banner and the speech balloons, the screenshot notice and
# choice, and the driver-class screens. The network status icon, the challenger banner and the
# result background. The matching panels (the battle information panel), the continue dialogs
# with the next-rival preview and the driving advice, the in-store waiting bonus and the event
# stamp cards.
list(APPEND GAME_SOURCES
  race_screens/RaceScreensUtil.cpp
  race_screens/RaceText.cpp
  race_screens/Vost2DBackMirror.cpp
  race_screens/Vost2DLeftBlock.cpp
  race_screens/Vost2DRightBlock.cpp
  race_screens/Vost2DTacho.cpp
  race_screens/VostGamePack.cpp
  race_screens/VostReplay2D.cpp
  race_screens/VostStart.cpp
  race_screens/VostWrongWay.cpp
  race_screens/Vost2DCommunicate.cpp
  race_screens/VostBackGroundResult.cpp
  race_screens/VostEventGraphTexts.cpp
  race_screens/VostEventResult.cpp
  race_screens/VostEventResult_Graph.cpp
  race_screens/VostNewChallenger.cpp
  race_screens/ResultCar.cpp
  race_screens/ResultScreen.cpp
  race_screens/ResultTexts.cpp
  race_screens/VostClassChangeMain.cpp
  race_screens/VostClassChangePanel.cpp
  race_screens/VostClassDemote.cpp
  race_screens/VostClassEvents.cpp
  race_screens/VostClassLevel.cpp
  race_screens/VostClassNormal.cpp
  race_screens/VostClassPanel.cpp
  race_screens/VostClassPreDemote.cpp
  race_screens/VostClassPrePromote.cpp
  race_screens/VostClassPromote.cpp
  race_screens/VostClassRemainFail.cpp
  race_screens/VostClassRemainSuccess.cpp
  race_screens/VostResult.cpp
  race_screens/VostResultNET.cpp
  race_screens/VostResultTA.cpp
  race_screens/VostResultTABalloon.cpp
  race_screens/VostResultVS_WinNum.cpp
  race_screens/VostScreenShotRequest.cpp
  race_screens/VostScreenShotSelect.cpp
  race_screens/VostTARankIn.cpp
  race_screens/VostBattleInfo.cpp
  race_screens/VostBattleInfoParts.cpp
  race_screens/VostBattleInfoTexts.cpp
  race_screens/VostBattleInfoVariant.cpp
  race_screens/VostContinueAdvice.cpp
  race_screens/VostContinueDialog.cpp
  race_screens/VostContinueTexts.cpp
  race_screens/VostEventStamp.cpp
  race_screens/VostVSAvatarPoint.cpp
)
