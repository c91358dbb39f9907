# game/devtests: the developer tests: the developer menu and its entry setting, the one list of
# developer tools that the menu and the entry start, and the small tests (momentum, locator,
# bookkeeping, job-thread sample) with their sequence timer and viewer camera; the course and car
# loading tools (course tracer with its check-box panel, course table creation, the
# all-courses-and-cars loop, the car load test); the free race test with its card stub.
list(APPEND GAME_SOURCES
  devtests/DevCamera.cpp
  devtests/DevToolTable.cpp
  devtests/GUIPack.cpp
  devtests/DeveloperEntry.cpp
  devtests/SeqBookkeeping.cpp
  devtests/SeqCardRestoration.cpp
  devtests/SeqCarLoadTest.cpp
  devtests/SeqCourseTracer.cpp
  devtests/SeqCreateCourseTbl.cpp
  devtests/SeqLocatorTest.cpp
  devtests/SeqLoopAllCourseAndCar.cpp
  devtests/SeqMomentumTest.cpp
  devtests/RaceTestCard.cpp
  devtests/SeqRaceTest.cpp
  devtests/SeqRaceTest_card.cpp
  devtests/SeqRaceTest_panel.cpp
  devtests/SeqRaceTest_shader.cpp
  devtests/SeqRaceTest_update.cpp
  devtests/SeqSample.cpp
  devtests/SeqTest.cpp
  devtests/SeqTestRanking.cpp
  devtests/SeqDrvClassTest.cpp
  devtests/DrvClassTestController.cpp
  devtests/SeqRivalChallengeTest.cpp
)
# The replay camera editor: its key panel, region markers, ghost panel, capture tester and the
# timeline controls.
list(APPEND GAME_SOURCES
  devtests/BlinkTextUI.cpp
  devtests/LayeredTextureUI.cpp
  devtests/RegMarker.cpp
  devtests/RepCamUI.cpp
  devtests/RepCapTester.cpp
  devtests/RepCamUI_draw.cpp
  devtests/ReplayPanel.cpp
  devtests/SeqReplayCameraEdit.cpp
  devtests/SeqReplayCameraEdit_draw.cpp
  devtests/SeqReplayCameraEdit_resource.cpp
  devtests/SeqReplayCameraEdit_update.cpp
  devtests/TrackerListUI.cpp
  devtests/TrackerUI.cpp
)

# The car shop data check, the car select test with its 2D background.
list(APPEND GAME_SOURCES
  devtests/SeqCarSelectTest.cpp
  devtests/SeqCarShopDataCheck.cpp
  devtests/VostBack.cpp
)
# The wavelet prediction sample.
list(APPEND GAME_SOURCES
  devtests/SeqPredictSample.cpp
)
# The part replay editor: recording, replay, slots, curves and export.
list(APPEND GAME_SOURCES
  devtests/SeqPartReplayEdit.cpp
  devtests/SeqPartReplayEdit_curve.cpp
  devtests/SeqPartReplayEdit_draw.cpp
  devtests/SeqPartReplayEdit_car.cpp
  devtests/SeqPartReplayEdit_gui.cpp
)
# The course select test.
list(APPEND GAME_SOURCES
  devtests/SeqCourseSelectTest.cpp
)
# The tuning shop test.
list(APPEND GAME_SOURCES
  devtests/SeqTuneShopTest.cpp
)
