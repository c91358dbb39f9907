# game/screens2d: the game's 2D layer: the layer manager and its frame, the effect table, the
# screen objects with their setter facade, the 2D resource database and paths, the global
# space and its soft-control stack, the global fade, the effect packs and the application
# entry that makes them.
list(APPEND GAME_SOURCES
  screens2d/App2DLayer.cpp
  screens2d/GlobalSpace.cpp
  screens2d/VostClock.cpp
  screens2d/VostData.cpp
  screens2d/VostEffect.cpp
  screens2d/VostEffect_counter.cpp
  screens2d/VostEffect_find.cpp
  screens2d/VostEffect_layer.cpp
  screens2d/VostEffect_motion.cpp
  screens2d/VostEffect_text.cpp
  screens2d/VostEffectManager.cpp
  screens2d/VostFade.cpp
  screens2d/VostManager.cpp
  screens2d/VostManager_frame.cpp
  screens2d/VostObject.cpp
  screens2d/VostPack.cpp
  screens2d/VostPath.cpp
  screens2d/VostSoftCtrlStack.cpp
  screens2d/VostUtility.cpp
  screens2d/VostNameEntry.cpp
  screens2d/VostBGMSelect.cpp
  screens2d/VostBoost.cpp
  screens2d/VostCourseInfo.cpp
  screens2d/VostWaitCrsSelection.cpp
  screens2d/VostSelectionWord.cpp
  screens2d/VostGameMode.cpp
  screens2d/VostMissionSelect.cpp
  screens2d/messages/nscVostGameMode.cpp
  screens2d/VostColorSelect.cpp
  screens2d/VostCardEntry.cpp
  screens2d/VostCardInput.cpp
  screens2d/VostAvatorSelect.cpp
  screens2d/VostHomeSelect.cpp
  screens2d/VostHomeMenu.cpp
  screens2d/messages/nsCommon.cpp
  screens2d/messages/nscVostCardEntry.cpp
  screens2d/messages/nscVostPrivacyPolicy.cpp
  screens2d/messages/nscVostColorSelect.cpp
  screens2d/VostSjis.cpp
  screens2d/VostSound.cpp
  screens2d/VostBackAnim.cpp
  screens2d/VostBackGround.cpp
  screens2d/VostGuide.cpp
  screens2d/VostManager_widgets.cpp
  screens2d/VostMessageDialog.cpp
  screens2d/VostObject_format.cpp
  screens2d/VostTips.cpp
  screens2d/VostTips_tables.cpp
  screens2d/VostTopBar.cpp
)
