// The game clock and the application's shared state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/app/Application.h"
#include "game/app/ReplayPacer.h"
#include "game/app/Timer.h"
#include "game/screens2d/VostClock.h"
#include "game/tests/app/ClockFixture.h"

namespace {

using clock_test::ClockFixture;

class TimerTest : public ClockFixture {};

TEST_F(TimerTest, StartsAtZeroAndIsPublishedWithItsFirstTimer) {
  EXPECT_EQ(cTimer::getGameTime(), 0);
  EXPECT_EQ(tSingletonSupport<cTimer>::_pInstance, timer_.get());
  ASSERT_NE(timer_->getTimer(0), nullptr);
  EXPECT_EQ(timer_->getTimer(0)->start, 0);
  EXPECT_EQ(timer_->getTimerCount(), 1);
  frame(16);
  EXPECT_EQ(cTimer::getGameTime(), 16);
  EXPECT_EQ(cTimer::_nPrev, static_cast<int32_t>(wallClock - 16));
}

TEST_F(TimerTest, PauseAndResumeContinueWhereTheClockStopped) {
  frame(5000);
  EXPECT_EQ(cTimer::getGameTime(), 5000);
  cTimer::pause();
  for (int i = 0; i < 125; ++i) frame(16);  // 2 s
  EXPECT_EQ(cTimer::getGameTime(), 5000);
  cTimer::resume();
  EXPECT_EQ(cTimer::getGameTime(), 5000);
  frame(100);
  EXPECT_EQ(cTimer::getGameTime(), 5100);
  // A second pause or resume in a row changes nothing.
  cTimer::pause();
  frame(50);
  cTimer::pause();
  EXPECT_EQ(cTimer::getGameTime(), 5100);
  cTimer::resume();
  frame(10);
  cTimer::resume();
  EXPECT_EQ(cTimer::getGameTime(), 5110);
}

TEST_F(TimerTest, TwoReadsInOneFrameAgree) {
  frame(33);
  const int32_t first = cTimer::getGameTime();
  wallClock += 7;  // the wall clock moves on within the frame
  EXPECT_EQ(cTimer::getGameTime(), first);
}

TEST_F(TimerTest, StopwatchesTakeSixteenSlots) {
  frame(40);
  const int32_t counted = cTimer::_nCounter;
  const int32_t handle = timer_->createTimer();
  ASSERT_GE(handle, 0);
  EXPECT_EQ(timer_->getTimer(handle)->start, 40);
  EXPECT_EQ(cTimer::_nCounter, counted + 1);
  while (timer_->createTimer() >= 0) {
  }
  EXPECT_EQ(timer_->getTimerCount(), 16);
  EXPECT_TRUE(timer_->deleteTimer(handle));
  EXPECT_FALSE(timer_->deleteTimer(handle));
  EXPECT_EQ(timer_->createTimer(), handle);  // the one free slot, found round-robin
}

// The wall clock starts 1 s before it wraps past 2^32 ms.
class WrappingTimerTest : public ClockFixture {
protected:
  WrappingTimerTest() : ClockFixture(0xFFFFFFFFu - 999u) {}
};

TEST_F(WrappingTimerTest, GameTimeRunsOnAcrossTheWrap) {
  int32_t previous = cTimer::getGameTime();
  for (int i = 0; i < 200; ++i) {
    frame(16);
    const int32_t now = cTimer::getGameTime();
    ASSERT_EQ(now - previous, 16) << "frame " << i;
    previous = now;
  }
  EXPECT_EQ(previous, 3200);
  // Pausing across the wrap.
  cTimer::pause();
  frame(0xFFFFFFFFu / 2);
  cTimer::resume();
  frame(5);
  EXPECT_EQ(cTimer::getGameTime(), 3205);
}

// The frame clock: VANTOR_GAME_CLOCK_FPS read when the clock is made; each frame is 1/n s,
// whatever the wall clock did, starting near the wrap so that the sum wraps too.
class FrameClockTest : public ClockFixture {
protected:
  FrameClockTest() : ClockFixture(0xFFFFFFFFu - 99u) {}
  void SetUp() override {
    setenv("VANTOR_GAME_CLOCK_FPS", "60", 1);
    ClockFixture::SetUp();
  }
  void TearDown() override {
    ClockFixture::TearDown();
    unsetenv("VANTOR_GAME_CLOCK_FPS");
    cTimer::_nFrameRate = 0;
  }
};

TEST_F(FrameClockTest, EachFrameIsASixtiethOfASecondWhateverTheWallClockDoes) {
  const uint32_t walls[] = {1, 250, 0, 16, 3000, 17};
  std::vector<int32_t> times;
  for (int i = 0; i < 6; ++i) {
    frame(walls[i]);
    times.push_back(cTimer::getGameTime());
  }
  EXPECT_EQ(times, (std::vector<int32_t>{16, 33, 50, 66, 83, 100}));
  for (int i = 6; i < 60; ++i) frame(1);
  EXPECT_EQ(cTimer::getGameTime(), 1000);
  // Paused frames count no game time; the clock goes on from the pause time.
  cTimer::pause();
  for (int i = 0; i < 30; ++i) frame(16);
  EXPECT_EQ(cTimer::getGameTime(), 1000);
  cTimer::resume();
  frame(999);
  EXPECT_EQ(cTimer::getGameTime(), 1016);  // frame 91 at 1516 ms, 500 ms of it paused
}

// A race's start counts the frames anew: the steps after it are the same whichever frame of the
// 16, 17, 17 cycle it came on, and game time goes on without a jump.
TEST_F(FrameClockTest, ARestartedFrameCountStepsTheSameWhicheverFrameItCameOn) {
  std::vector<std::vector<int32_t>> steps;
  for (int before = 0; before < 3; ++before) {
    for (int i = 0; i < before; ++i) frame(1);
    const int32_t start = cTimer::getGameTime();
    cTimer::restartFrameCount();
    EXPECT_EQ(cTimer::getGameTime(), start);
    std::vector<int32_t> since;
    for (int i = 0; i < 6; ++i) {
      frame(1);
      since.push_back(cTimer::getGameTime() - start);
    }
    steps.push_back(since);
  }
  for (const std::vector<int32_t>& s : steps) EXPECT_EQ(s, (std::vector<int32_t>{16, 33, 50, 66, 83, 100}));
}

// What starts with the race and counts its life in frame steps (the start camera's 420 frames
// of 1/60 s) measures the race's start frame too: its step is none however long the wall
// clock took into that frame (a load on a busy machine), and the frame clock's after it, so
// such a life ends on the same frame of the race every time.
TEST_F(TimerTest, TheRaceStartFrameStepsNothingWhateverTheWallClockTookIntoIt) {
  setenv("VANTOR_GAME_CLOCK_FPS", "60", 1);
  setenv("VANTOR_GAME_CLOCK_FROM", "race", 1);
  std::vector<std::vector<float>> steps;
  for (uint32_t gap : {16u, 17u, 50u, 250u, 3000u}) {
    cTimer clock;
    frame(40);
    frame(gap);
    cTimer::restartFrameCount();
    const int32_t record = clock.createTimer();
    ASSERT_GE(record, 0);
    std::vector<float> s{vostClockStep(record)};
    for (int i = 0; i < 3; ++i) {
      frame(gap);
      s.push_back(vostClockStep(record));
    }
    EXPECT_EQ(cTimer::getGameTime(), static_cast<int32_t>(40 + gap + 50)) << gap;
    steps.push_back(s);
  }
  unsetenv("VANTOR_GAME_CLOCK_FPS");
  unsetenv("VANTOR_GAME_CLOCK_FROM");
  cTimer::_nFrameRate = 0;
  for (const std::vector<float>& s : steps) EXPECT_EQ(s, (std::vector<float>{0.0f, 0.96f, 1.02f, 1.02f}));
}

// VANTOR_GAME_CLOCK_FROM=race: the wall clock until the race's start, the frame clock after it.
TEST_F(TimerTest, TheFrameClockFromTheRaceStartRunsOnTheWallClockBeforeIt) {
  setenv("VANTOR_GAME_CLOCK_FPS", "60", 1);
  setenv("VANTOR_GAME_CLOCK_FROM", "race", 1);
  {
    cTimer clock;
    frame(250);
    EXPECT_EQ(cTimer::getGameTime(), 250);
    cTimer::restartFrameCount();
    frame(3000);
    frame(1);
    EXPECT_EQ(cTimer::getGameTime(), 250 + 33);
  }
  unsetenv("VANTOR_GAME_CLOCK_FPS");
  unsetenv("VANTOR_GAME_CLOCK_FROM");
  cTimer::_nFrameRate = 0;
  for (const char* value : {"race", "boot", "", "Race"}) EXPECT_EQ(cTimer::fromRaceSetting(value), std::string(value) == "race");
  EXPECT_FALSE(cTimer::fromRaceSetting(nullptr));
}

TEST(FrameClockSetting, ReadsOneToAThousandFramesPerSecondElseTheWallClock) {
  const struct {
    const char* value;
    int32_t rate;
  } cases[] = {{nullptr, 0}, {"", 0},     {"60", 60}, {"1", 1},   {"1000", 1000},
               {"0", 0},     {"1001", 0}, {"-60", 0}, {"60x", 0}, {"fast", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(cTimer::frameRateSetting(c.value), c.rate) << (c.value != nullptr ? c.value : "(unset)");
  }
}

TEST(Application, SharedStateDefaultsAndInstance) {
  EXPECT_EQ(cApplication::pInst, nullptr);
  {
    cApplication app;
    EXPECT_EQ(cApplication::pInst, &app);
    EXPECT_FALSE(app.bTestFlag);
    EXPECT_STREQ(app.strSettingFile, "vantor.ini");
    EXPECT_EQ(sizeof app.strSettingFile, 260u);
    EXPECT_EQ(app.ulGameMode, 0u);
    EXPECT_EQ(app.slErrorCode, 0);
    EXPECT_EQ(app.ghost, nullptr);
    app.ulGameMode = cApplication::kGAME_MODE_TIME_ATTACK;
    EXPECT_EQ(cApplication::getSceneKind(app.ulGameMode), 2u);
    EXPECT_EQ(cApplication::getSubMode(app.ulGameMode), 4u);
  }
  EXPECT_EQ(cApplication::pInst, nullptr);
}

}  // namespace

namespace {

// A replay's race clock steps by each frame's game time, within 16 ms and a second, what a
// short frame was moved beyond its time repaid by the next longer ones.
TEST(ReplayPacer, StepsByTheFramesGameTimeWithinTheStepAndASecond) {
  struct Case {
    const char* name;
    std::vector<int32_t> frames;  // game ms each frame took
    std::vector<int32_t> steps;   // the race time moved at each
  };
  const Case cases[] = {
      {"60 frames a second", {16, 17, 17, 16}, {16, 17, 17, 16}},
      {"a third of that", {50, 50, 50}, {50, 50, 50}},
      {"a short frame lends, the next longer one repays", {10, 30, 16}, {16, 24, 16}},
      {"at most one step stays lent", {0, 0, 0, 40}, {16, 16, 16, 24}},
      {"a halt moves a second at most, and nothing stays owed", {5000, 16}, {1000, 16}},
  };
  for (const Case& c : cases) {
    cReplayPacer pacer(16);
    int32_t now = 1000;
    pacer.start(now);
    std::vector<int32_t> steps;
    for (int32_t took : c.frames) {
      now += took;
      steps.push_back(pacer.advance(now));
    }
    EXPECT_EQ(steps, c.steps) << c.name;
  }
  // Across the wrap of the 32-bit clock.
  cReplayPacer pacer(16);
  pacer.start(static_cast<int32_t>(0x7FFFFFF0u));
  EXPECT_EQ(pacer.advance(static_cast<int32_t>(0x80000010u)), 32);
}

}  // namespace
