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
  devtests/SeqRaceTest_update.cpp
  devtests/SeqSample.cpp
  devtests/SeqTest.cpp
  devtests/SeqTestRanking.cpp
  devtests/SeqDrvClassTest.cpp
  devtests/DrvClassTestController.cpp
  devtests/SeqRivalChallengeTest.cpp
)
