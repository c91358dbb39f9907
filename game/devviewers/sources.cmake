# game/devviewers: the developer viewers and the demo-clip engine: the value animators and the
# parsers that build them from script words, the entity tree, the recorded car and camera clips
# (the camera clip is played by the multi-view camera) and the car clip player.
list(APPEND GAME_SOURCES
  devviewers/ActColor8.cpp
  devviewers/ActFloat.cpp
  devviewers/ActFloatZoomCarFov.cpp
  devviewers/ActVector.cpp
  devviewers/AdvCameraClip.cpp
  devviewers/AdvCarPlayer.cpp
  devviewers/AdvClip.cpp
  devviewers/AdvEntity.cpp
  devviewers/AdvEntity_operators.cpp
  devviewers/AdvEntities.cpp
  devviewers/AdvMixer.cpp
  devviewers/AdvMixer_script.cpp
  devviewers/AdvTasks.cpp
  devviewers/CardViewRows.cpp
  devviewers/ClipFile.cpp
  devviewers/DemoViewerController.cpp
  devviewers/SeqDemoViewer.cpp
  devviewers/SeqDemoViewer_bar.cpp
  devviewers/SeqDemoViewer_gui.cpp
  devviewers/SeqAdvClipPlayer.cpp
  devviewers/SeqCameraTest.cpp
  devviewers/SeqOutOfKontrol.cpp
  devviewers/SeqCardViewer.cpp
  devviewers/SeqCriAudioTest.cpp
  devviewers/SeqDialogViewer.cpp
  devviewers/MyFrameTestController.cpp
  devviewers/SeqModelTest.cpp
  devviewers/SeqMyFrameTest.cpp
  devviewers/SeqNewsTest.cpp
  devviewers/SeqScreenshotTest.cpp
  devviewers/SeqShowCourse.cpp
  devviewers/SeqSlotViewer.cpp
  devviewers/SlotViewerPanels.cpp
  devviewers/SeqVelostra.cpp
  devviewers/SimpleCharacter.cpp
  devviewers/SeqVostGenerator.cpp
  devviewers/ParticleTestTextures.cpp
  devviewers/RainTester.cpp
  devviewers/SeqParticleTest.cpp
  devviewers/SeqParticleTest_edit.cpp
  devviewers/SeqParticleTest_tick.cpp
  devviewers/TreeHandle.cpp
  devviewers/ResourceChecker.cpp
  devviewers/SeqShaderModelTest.cpp
  devviewers/SeqShaderModelTest_checks.cpp
  devviewers/SeqShaderModelTest_cutout.cpp
)
# The car viewer with its parts equipping and its manager, the character viewer with its
# panel, the car snapshot tool, and their shared camera file.
list(APPEND GAME_SOURCES
  devviewers/CarPartsEquip.cpp
  devviewers/SeqCarViewer.cpp
  devviewers/SeqCarViewer_ui.cpp
  devviewers/SeqCarViewerManager.cpp
  devviewers/SeqCharacterViewer.cpp
  devviewers/SeqCharacterViewer_ui.cpp
  devviewers/SeqSnapshotCar.cpp
  devviewers/SnapshotCameraFile.cpp
)
