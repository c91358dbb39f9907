// The job-thread sample against a real pool of one worker: three jobs queued and the last taken
// back by cancelling, a running job taken back by its termination (it returns within one of
// its sleeps), the limits of the descriptor table, a descriptor still running after its
// termination request never queued twice, and every queued job cancelled on exit.
#include <chrono>
#include <thread>

#include "game/devtests/SeqSample.h"
#include "game/tests/devtests/DevTestFixture.h"
#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"
#include "game/util/RingQueueBuffer.h"

namespace {

using devtests_test::DevFixture;

class JobSampleTest : public DevFixture {
protected:
  void SetUp() override {
    DevFixture::SetUp();
    seqSample::ulSleepUs = 50000;
    seqSample::jobCnt = 0;
    pool_.initialize(1);
    cJobThread::_pInstance = &pool_;
    sample_ = new seqSample;
    handle_ = add(sample_);
    step();
  }
  void TearDown() override {
    DevFixture::TearDown();
    // Whatever a worker still runs ends before the pool goes.
    for (int32_t i = 0; i < seqSample::kDescCount; ++i) waitFinished(i);
    cJobThread::_pInstance = nullptr;
    seqSample::jobCnt = 0;
    seqSample::ulSleepUs = 1000000;
  }
  static cJobDesc& desc(int32_t i) { return seqSample::desc()[i]; }
  static bool waitState(int32_t i, uint32_t state) {
    for (int k = 0; k < 2000 && desc(i).getState() != state; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return desc(i).getState() == state;
  }
  static void waitFinished(int32_t i) {
    for (int k = 0; k < 3000 && !desc(i).isFinished(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  cJobThread pool_;
  seqSample* sample_ = nullptr;
  int32_t handle_ = -1;
};

TEST_F(JobSampleTest, ThreeQueuedAndTheLastTakenBackByCancelling) {
  EXPECT_EQ(sample_->getRing()->getSlotCount(), 128);
  EXPECT_EQ(sample_->getRing()->getSlotSize(), 8);
  for (int i = 0; i < 3; ++i) tap(XK_v);
  EXPECT_EQ(seqSample::jobCnt, 3);
  EXPECT_EQ(desc(2).ulParam, 2u);
  ASSERT_TRUE(waitState(0, cJobDesc::kSTATE_RUNNING));
  ASSERT_EQ(desc(2).getState(), cJobDesc::kSTATE_QUEUED) << "one worker: the third still waits";
  tap(XK_Delete);
  EXPECT_EQ(seqSample::jobCnt, 2);
  EXPECT_EQ(desc(2).getState(), cJobDesc::kSTATE_CANCELLED);
  tap(XK_c);
  EXPECT_EQ(seqSample::jobCnt, 1) << "the second was still queued";
  // Leaving cancels what is queued.
  tap(XK_v);
  tap(XK_v);
  ASSERT_EQ(seqSample::jobCnt, 3);
  tap(XK_BackSpace);
  step();
  EXPECT_EQ(pool_.getQueuedCount(), 0);
  EXPECT_EQ(desc(2).getState(), cJobDesc::kSTATE_CANCELLED);
}

TEST_F(JobSampleTest, ARunningJobTakenBackReturnsWithinOneSleep) {
  tap(XK_v);
  ASSERT_TRUE(waitState(0, cJobDesc::kSTATE_RUNNING));
  tap(XK_c);
  EXPECT_EQ(seqSample::jobCnt, 1) << "cancelling fails once a worker runs it";
  const auto start = std::chrono::steady_clock::now();
  tap(XK_Delete);
  EXPECT_EQ(seqSample::jobCnt, 0);
  ASSERT_TRUE(waitState(0, cJobDesc::kSTATE_DONE));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(4 * 50)) << "within about one sleep, not after all five";
}

TEST_F(JobSampleTest, TheTableLimitsAndADescriptorStillRunningAreLeftAlone) {
  // Taking back at 0 does nothing.
  tap(XK_c);
  tap(XK_Delete);
  EXPECT_EQ(seqSample::jobCnt, 0);
  // A descriptor whose termination was asked for runs on until its next check: it is not
  // queued a second time meanwhile.
  tap(XK_v);
  ASSERT_TRUE(waitState(0, cJobDesc::kSTATE_RUNNING));
  tap(XK_Delete);
  if (!desc(0).isFinished()) {
    tap(XK_v);
    EXPECT_EQ(seqSample::jobCnt, 0);
  }
  waitFinished(0);
  tap(XK_v);
  EXPECT_EQ(seqSample::jobCnt, 1);
  tap(XK_Delete);
  waitFinished(0);
  // At 1000 queueing does nothing.
  seqSample::jobCnt = seqSample::kDescCount;
  tap(XK_v);
  EXPECT_EQ(seqSample::jobCnt, seqSample::kDescCount);
  seqSample::jobCnt = 0;
}

TEST_F(JobSampleTest, ThePauseKeyStopsTheTimer) {
  step(0, 0, 100);
  tap(XK_End, 100);
  const sTimerData* t = timer_->getTimer(sample_->getTimerHandle());
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->bStopped);
  step(0, 0, 500);
  EXPECT_EQ(t->elapsed, 200);
  tap(XK_End, 100);
  step(0, 0, 50);
  EXPECT_FALSE(t->bStopped);
  EXPECT_EQ(t->elapsed, 250);
}

}  // namespace
