// Frame pacing without vertical sync (a clock driven by hand), and the reading of the
// screen's GLX extension string.
#include <gtest/gtest.h>

#include <vector>

#include "engine/window/FramePacer.h"
#include "engine/window/GlxSync.h"

namespace {

int64_t g_now = 0;
std::vector<int64_t> g_sleeps;  // the times slept until
int64_t g_spinStep = 0;         // how far each look at the clock moves it while spinning

int64_t manualNow() {
  const int64_t now = g_now;
  g_now += g_spinStep;
  return now;
}
void manualSleepUntil(int64_t when) {
  g_sleeps.push_back(when);
  if (when > g_now) g_now = when;
}
const sFramePacer::Clock kManualClock = {manualNow, manualSleepUntil};

class FramePacerTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_now = 1000000000;
    g_sleeps.clear();
    g_spinStep = 0;
  }
  // One frame that works for `work` nanoseconds and then waits.
  void frame(sFramePacer& pacer, int64_t work, uint32_t interval = 1, bool sleep = true) {
    g_now += work;
    pacer.wait(interval, sleep);
  }
};

}  // namespace

TEST_F(FramePacerTest, BoundariesFollowA60HzScheduleWithoutDrift) {
  sFramePacer pacer(&kManualClock);
  const int64_t start = g_now;
  for (int i = 0; i < 600; ++i) frame(pacer, 5000000);  // 5 ms of work per frame
  ASSERT_EQ(g_sleeps.size(), 600u);
  EXPECT_EQ(g_sleeps[0], start + 5000000 + 16666666);  // the first boundary: one interval after the first wait
  // Three frames make 50 ms; 600 frames exactly 10 s, however the work varies.
  EXPECT_EQ(g_sleeps[3] - g_sleeps[0], 50000000);
  EXPECT_EQ(g_sleeps[599] - g_sleeps[0], sFramePacer::refreshTime(600) - sFramePacer::refreshTime(1));
}

TEST_F(FramePacerTest, IntervalTwoIsThirtyFrames) {
  sFramePacer pacer(&kManualClock);
  frame(pacer, 0, 2);
  frame(pacer, 1000000, 2);
  ASSERT_EQ(g_sleeps.size(), 2u);
  EXPECT_EQ(g_sleeps[1] - g_sleeps[0], 33333333);
}

TEST_F(FramePacerTest, LateFrameKeepsTheScheduleAndALongStallStartsANewOne) {
  sFramePacer pacer(&kManualClock);
  frame(pacer, 0);
  const int64_t first = g_sleeps.back();
  frame(pacer, 20000000);  // late by about 3 ms: no wait
  EXPECT_EQ(g_sleeps.size(), 1u);
  frame(pacer, 0);  // back on the old schedule
  ASSERT_EQ(g_sleeps.size(), 2u);
  EXPECT_EQ(g_sleeps.back(), first - sFramePacer::refreshTime(1) + sFramePacer::refreshTime(3));

  frame(pacer, 100000000);  // a 100 ms stall: no rush of frames to catch up
  const int64_t stallEnd = g_now;
  EXPECT_EQ(g_sleeps.size(), 2u);
  frame(pacer, 0);
  ASSERT_EQ(g_sleeps.size(), 3u);
  EXPECT_EQ(g_sleeps.back(), stallEnd + 16666666);
}

TEST_F(FramePacerTest, IntervalZeroDoesNotWait) {
  sFramePacer pacer(&kManualClock);
  for (int i = 0; i < 5; ++i) frame(pacer, 1000, 0);
  EXPECT_TRUE(g_sleeps.empty());
}

TEST_F(FramePacerTest, WithoutSleepItSpinsToTheBoundary) {
  sFramePacer pacer(&kManualClock);
  g_spinStep = 1000000;  // every look at the clock: 1 ms later
  const int64_t start = g_now;
  pacer.wait(1, false);
  EXPECT_TRUE(g_sleeps.empty());
  EXPECT_GE(g_now, start + 16666666);
  EXPECT_LT(g_now, start + 16666666 + 2000000);
}

TEST_F(FramePacerTest, RealClockHoldsTheInterval) {
  // A fresh pacer takes its base when it is first asked, so its first boundary lies a whole
  // interval after anything read before the call, and a sleep never returns early. Later
  // boundaries may come sooner than an interval apart when the thread is held off past one
  // (the pacer catches up instead of drifting), so only the first is timed on the real clock.
  for (int i = 0; i < 3; ++i) {
    sFramePacer pacer;
    const int64_t start = sFramePacer::monotonicNow();
    pacer.wait(1, true);
    EXPECT_GE(sFramePacer::monotonicNow() - start, sFramePacer::refreshTime(1)) << i;
  }
}

TEST(GlxSync, ExtensionsAreWholeWordsOfTheScreenString) {
  struct Case {
    const char* list;
    bool ext, sgi, mesa, video;
  };
  const Case cases[] = {
      {"", false, false, false, false},
      {"GLX_ARB_multisample GLX_SGIX_fbconfig", false, false, false, false},
      {"GLX_EXT_swap_control", true, false, false, false},
      {"GLX_EXT_swap_control_tear GLX_SGI_video_sync", false, false, false, true},  // _tear is another word
      {"GLX_ARB_x GLX_SGI_swap_control GLX_MESA_swap_control", false, true, true, false},
      {"XGLX_EXT_swap_control", false, false, false, false},
  };
  for (const Case& c : cases) {
    const sGlxSyncSupport s = sGlx_parseSyncSupport(c.list);
    EXPECT_EQ(s.swapControlEXT, c.ext) << c.list;
    EXPECT_EQ(s.swapControlSGI, c.sgi) << c.list;
    EXPECT_EQ(s.swapControlMESA, c.mesa) << c.list;
    EXPECT_EQ(s.videoSyncSGI, c.video) << c.list;
  }
  EXPECT_FALSE(sGlx_hasExtension(nullptr, "GLX_EXT_swap_control"));
  EXPECT_FALSE(sGlx_hasExtension("GLX_EXT_swap_control", ""));
  EXPECT_FALSE(sGlx_parseSyncSupport(nullptr).hasSwapControl());
}
