// The scene's frame pacing without a display: a fake GLX (the record's two sync flags and a
// recording pacing driver) and a clock moved by hand. Which branch paces, how often the driver
// is asked, the 16/17/17 cadence of the timer, spinning, skipping, and the frame count.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/scene/GL/zirn_opengl_helper_glx.h"
#include "engine/scene/opengl/zirn_scene_gl.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "engine/window/FramePacer.h"

namespace {

constexpr int64_t kMs = 1000000;

struct Fake {
  std::vector<int> swapIntervals;
  std::vector<std::pair<int, int>> videoSyncWaits;
  int swaps = 0;
  bool refuseVideoSync = false;
  bool refuseSwapInterval = false;
  int64_t now = 1000 * kMs;
  int64_t spinStep = 0;
  int clockReads = 0;
  std::vector<int64_t> sleeps;
  size_t closeAtSleep = 0;  // the sleep (counted from 1) during which a close is asked for; 0 none
};
Fake g_fake;

int64_t fakeNow() {
  ++g_fake.clockReads;
  const int64_t now = g_fake.now;
  g_fake.now += g_fake.spinStep;
  return now;
}
void fakeSleepUntil(int64_t when) {
  g_fake.sleeps.push_back(when);
  if (g_fake.sleeps.size() == g_fake.closeAtSleep) _sSystem::requestClose();
  if (when > g_fake.now) g_fake.now = when;
}
const sFramePacer::Clock kFakeClock = {fakeNow, fakeSleepUntil};

bool fakeSwapInterval(int interval) {
  g_fake.swapIntervals.push_back(interval);
  return !g_fake.refuseSwapInterval;
}
bool fakeWaitVideoSync(int divisor, int remainder) {
  g_fake.videoSyncWaits.emplace_back(divisor, remainder);
  return !g_fake.refuseVideoSync;
}
void fakeSwap() { ++g_fake.swaps; }

const _sScenePacingDriver kFakePacing = {fakeSwapInterval, fakeWaitVideoSync, fakeSwap, &kFakeClock};

class ScenePacing : public ::testing::Test {
protected:
  void SetUp() override {
    g_fake = Fake();
    _sSystem::resetForTest();
    _sScene::resetForTest();
    _sScene::setPacingDriver(&kFakePacing);
    _sSystem::ulFlags = _sSystem::kFLAG_GRAPHICS_UP;
    _sSystem::ulIntervalCount = 1;
    unsetenv("__GL_SYNC_TO_VBLANK");
  }
  void TearDown() override {
    unsetenv("__GL_SYNC_TO_VBLANK");
    zirn::g_glh_helper_glx.is_swap_control = false;
    zirn::g_glh_helper_glx.is_video_sync = false;
    _sScene::resetForTest();
    _sSystem::resetForTest();
  }
  static void offer(bool swapControl, bool videoSync) {
    zirn::g_glh_helper_glx.is_swap_control = swapControl;
    zirn::g_glh_helper_glx.is_video_sync = videoSync;
  }
  static void frames(int n, int64_t work = 0) {
    for (int i = 0; i < n; ++i) {
      g_fake.now += work;
      _sScene::waitFrame();
    }
  }
  // The steps between successive sleeps, in milliseconds.
  static std::vector<int64_t> stepsMs() {
    std::vector<int64_t> steps;
    for (size_t i = 1; i < g_fake.sleeps.size(); ++i) steps.push_back((g_fake.sleeps[i] - g_fake.sleeps[i - 1]) / kMs);
    return steps;
  }
};

}  // namespace

TEST_F(ScenePacing, WithTheDriversSyncAskedForTheSwapIntervalIsSetOncePerChange) {
  setenv("__GL_SYNC_TO_VBLANK", "1", 1);
  offer(true, true);
  _sSystem::ulIntervalCount = 2;
  _sScene::choosePacing();
  EXPECT_FALSE(zirn::g_bUseUserVideoSyncControl);
  frames(5);
  EXPECT_EQ(g_fake.swapIntervals, (std::vector<int>{2}));
  _sSystem::ulIntervalCount = 3;
  frames(3);
  EXPECT_EQ(g_fake.swapIntervals, (std::vector<int>{2, 3}));
  EXPECT_TRUE(g_fake.videoSyncWaits.empty());
  EXPECT_TRUE(g_fake.sleeps.empty());  // the driver paces, not the timer
  EXPECT_EQ(g_fake.swaps, 8);
  EXPECT_EQ(_sSystem::ulCount, 8u);
}

TEST_F(ScenePacing, IntervalZeroAsksTheDriverForOneEveryFrame) {
  setenv("__GL_SYNC_TO_VBLANK", "1", 1);
  offer(true, false);
  _sSystem::ulIntervalCount = 0;
  _sScene::choosePacing();
  frames(4);
  EXPECT_EQ(g_fake.swapIntervals, (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_TRUE(g_fake.sleeps.empty());
}

TEST_F(ScenePacing, WithoutTheVariableTheEngineWaitsForTheVideoSyncAndNeverSetsTheInterval) {
  offer(true, true);
  _sSystem::ulIntervalCount = 2;
  _sScene::choosePacing();
  EXPECT_TRUE(zirn::g_bUseUserVideoSyncControl);
  frames(3);
  EXPECT_EQ(g_fake.videoSyncWaits, (std::vector<std::pair<int, int>>{{2, 0}, {2, 0}, {2, 0}}));
  EXPECT_TRUE(g_fake.swapIntervals.empty());
  EXPECT_TRUE(g_fake.sleeps.empty());

  // Interval 0 (divisor 0) waits for nothing at all.
  _sSystem::ulIntervalCount = 0;
  frames(2);
  EXPECT_EQ(g_fake.videoSyncWaits.size(), 3u);
  EXPECT_TRUE(g_fake.sleeps.empty());
}

TEST_F(ScenePacing, ARefusedSyncCallFallsBackToTheTimer) {
  offer(false, true);
  g_fake.refuseVideoSync = true;
  _sScene::choosePacing();
  frames(4);
  EXPECT_EQ(g_fake.videoSyncWaits.size(), 1u);  // asked once, then the timer
  EXPECT_EQ(g_fake.sleeps.size(), 4u);

  g_fake = Fake();
  setenv("__GL_SYNC_TO_VBLANK", "1", 1);
  offer(true, false);
  g_fake.refuseSwapInterval = true;
  _sScene::choosePacing();
  frames(3);
  EXPECT_EQ(g_fake.swapIntervals.size(), 1u);  // at start-up only
  EXPECT_EQ(g_fake.sleeps.size(), 3u);
}

TEST_F(ScenePacing, TimedPacingKeepsTheSixteenSeventeenSeventeenCadence) {
  offer(false, false);
  _sScene::choosePacing();
  frames(10, 3 * kMs);
  // Frame counts 1 to 10: the steps of frames 2 to 10, each frame 3 ms of work.
  EXPECT_EQ(stepsMs(), (std::vector<int64_t>{17, 16, 17, 17, 16, 17, 17, 16, 17}));
  // Counts 3k, 3k+1, 3k+2 step 16, 17, 17: three frames make 50 ms, without drift.
  EXPECT_EQ(g_fake.sleeps[8] - g_fake.sleeps[2], 100 * kMs);

  g_fake.sleeps.clear();
  _sSystem::ulIntervalCount = 2;
  frames(4);
  EXPECT_EQ(stepsMs(), (std::vector<int64_t>{32, 34, 34}));
}

TEST_F(ScenePacing, NoSleepSpinsNoPacingAndIntervalZeroSkipAndFullScreenStillWaits) {
  offer(false, false);
  _sScene::choosePacing();
  // 0x4000: the wait spins on the clock to the boundary.
  _sSystem::ulFlags |= _sSystem::kFLAG_NO_PACING_SLEEP;
  g_fake.spinStep = kMs / 2;
  const int64_t start = g_fake.now;
  frames(1);
  EXPECT_TRUE(g_fake.sleeps.empty());
  EXPECT_GE(g_fake.now, start + 17 * kMs);
  EXPECT_LT(g_fake.now, start + 18 * kMs);

  // 0x80 and interval 0: not even the clock is read.
  g_fake.spinStep = 0;
  _sSystem::ulFlags = _sSystem::kFLAG_GRAPHICS_UP | _sSystem::kFLAG_NO_FRAME_WAIT;
  g_fake.clockReads = 0;
  frames(3);
  _sSystem::ulFlags = _sSystem::kFLAG_GRAPHICS_UP;
  _sSystem::ulIntervalCount = 0;
  frames(3);
  EXPECT_EQ(g_fake.clockReads, 0);
  EXPECT_TRUE(g_fake.sleeps.empty());
  EXPECT_EQ(g_fake.swaps, 7);

  // Full screen has no driver sync here: the timer paces it as well.
  _sSystem::ulIntervalCount = 1;
  _sSystem::ulFlags = _sSystem::kFLAG_GRAPHICS_UP | _sSystem::kFLAG_FULL_SCREEN;
  frames(2);
  EXPECT_EQ(g_fake.sleeps.size(), 2u);
}

TEST_F(ScenePacing, AStallStartsANewScheduleInsteadOfRushing) {
  offer(false, false);
  _sScene::choosePacing();
  _sSystem::ulCount = 2;  // the next frame counts 3: a 16 ms step
  frames(1);
  const int64_t first = g_fake.sleeps.back();
  frames(1, 200 * kMs);  // late by far more than a step: no wait
  EXPECT_EQ(g_fake.sleeps.size(), 1u);
  const int64_t resumed = g_fake.now;
  frames(1);
  ASSERT_EQ(g_fake.sleeps.size(), 2u);
  EXPECT_EQ(g_fake.sleeps.back(), resumed + 17 * kMs);
  EXPECT_GT(g_fake.sleeps.back(), first);
}

TEST_F(ScenePacing, WaitFrameBeforeTheGraphicsAreUpDoesNothing) {
  offer(false, false);
  _sSystem::ulFlags = 0;
  frames(3);
  EXPECT_EQ(_sSystem::ulCount, 0u);
  EXPECT_EQ(g_fake.swaps, 0);
  EXPECT_EQ(g_fake.clockReads, 0);
  // Up: counted, paced and swapped, with the times measured around the swap.
  _sSystem::ulFlags = _sSystem::kFLAG_GRAPHICS_UP;
  frames(1);
  EXPECT_EQ(_sSystem::ulCount, 1u);
  EXPECT_EQ(g_fake.swaps, 1);
  // waitMain alone paces without counting or swapping.
  waitMain();
  EXPECT_EQ(_sSystem::ulCount, 1u);
  EXPECT_EQ(g_fake.swaps, 1);
  EXPECT_EQ(g_fake.sleeps.size(), 2u);
}

// However long the interval (a settings file's frame interval runs to years), a close asked
// for while a frame waits ends the wait within one check of the stop; the frames after it do
// not wait, and a plain wait of the same length keeps its one sleep.
TEST_F(ScenePacing, ACloseRequestEndsTheFramesWaitHoweverLongTheInterval) {
  offer(false, false);
  _sSystem::ulIntervalCount = 0xFFFFFFFFu;
  _sScene::choosePacing();
  g_fake.closeAtSleep = 3;
  const int64_t start = g_fake.now;
  frames(1);
  ASSERT_EQ(g_fake.sleeps.size(), 3u);
  EXPECT_LE(g_fake.now - start, 3 * sFramePacer::kStopCheckNanoseconds);
  EXPECT_TRUE(_sSystem::isCloseRequested());
  frames(2);
  EXPECT_EQ(g_fake.sleeps.size(), 3u);
  EXPECT_EQ(g_fake.swaps, 3);

  // The start's defaults take the request back.
  const char* const argv[] = {"vantor"};
  _sSystem::startUp(1, argv);
  EXPECT_FALSE(_sSystem::isCloseRequested());
  _sSystem::resetForTest();
  _sSystem::ulFlags = _sSystem::kFLAG_GRAPHICS_UP;
  _sSystem::ulIntervalCount = 2;  // some 33 ms: one sleep
  g_fake.sleeps.clear();
  g_fake.closeAtSleep = 0;
  frames(1);
  EXPECT_EQ(g_fake.sleeps.size(), 1u);
}
