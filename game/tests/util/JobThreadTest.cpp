// The job thread pool with an instrumented job: the state word through a job's life, cancelling
// and terminating in every state, queue order, eight workers, and the pool's stop sequence with
// a job that ignores it.
#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"
#include "game/util/WorkerThread.h"

namespace {

using Clock = std::chrono::steady_clock;

// What an instrumented job sees and does. The job waits at its gate until released; a polite job
// stops as soon as its state asks it to, a stubborn one ignores that.
struct Probe {
  std::atomic<uint32_t> stateAtStart{0};
  std::atomic<bool> started{false};
  std::atomic<bool> release{false};
  std::atomic<int> calls{0};
  std::atomic<bool> stubborn{false};  // set by the test while the job runs
  int id = 0;
  std::mutex* orderMutex = nullptr;
  std::vector<int>* order = nullptr;
};

void sleepMs(long ms) {
  timespec pause{0, ms * 1000000};
  nanosleep(&pause, nullptr);
}

int32_t instrumentedJob(cJobDesc* job) {
  Probe* probe = static_cast<Probe*>(job->pArg);
  probe->stateAtStart = job->getState();
  probe->calls++;
  if (probe->order != nullptr) {
    std::lock_guard<std::mutex> hold(*probe->orderMutex);
    probe->order->push_back(probe->id);
  }
  probe->started = true;
  while (!probe->release) {
    if (!probe->stubborn && job->isStopRequested()) {
      job->slResult = -1;
      return 0;
    }
    sleepMs(1);  // a cancellation point
  }
  job->slResult = 42 + static_cast<int32_t>(job->ulParam);
  return 0;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (Clock::now() > end) return false;
    sleepMs(1);
  }
  return true;
}

class JobThreadTest : public ::testing::Test {
protected:
  void start(int32_t workers) {
    pool = std::make_unique<cJobThread>();
    pool->initialize(workers);
    tSingletonSupport<cJobThread>::_pInstance = pool.get();
  }
  void TearDown() override {
    for (auto& probe : probes) probe->release = true;
    pool.reset();
    tSingletonSupport<cJobThread>::_pInstance = nullptr;
  }

  // A new descriptor and probe, set up for the instrumented job.
  cJobDesc* job(int id = 0) {
    jobs.push_back(std::make_unique<cJobDesc>());
    probes.push_back(std::make_unique<Probe>());
    cJobDesc* d = jobs.back().get();
    Probe* p = probes.back().get();
    p->id = id;
    p->order = &order;
    p->orderMutex = &orderMutex;
    d->pJobFunc = &instrumentedJob;
    d->pArg = p;
    return d;
  }
  static Probe* probeOf(cJobDesc* d) { return static_cast<Probe*>(d->pArg); }
  // A job the pool has started and that now waits at its gate.
  cJobDesc* running(int id = 0) {
    cJobDesc* d = job(id);
    pool->addJob(d);
    EXPECT_TRUE(waitFor([&] { return probeOf(d)->started.load(); }));
    return d;
  }

  std::unique_ptr<cJobThread> pool;
  std::vector<std::unique_ptr<cJobDesc>> jobs;
  std::vector<std::unique_ptr<Probe>> probes;
  std::mutex orderMutex;
  std::vector<int> order;
};

TEST_F(JobThreadTest, StateRunsFromIdleThroughQueuedAndRunningToDone) {
  start(1);
  cJobDesc* d = job();
  d->ulParam = 5;
  EXPECT_EQ(d->getState(), cJobDesc::kSTATE_IDLE);
  EXPECT_EQ(d->slCode, -1);
  ASSERT_TRUE(pool->addJob(d));
  ASSERT_TRUE(waitFor([&] { return probeOf(d)->started.load(); }));
  EXPECT_EQ(probeOf(d)->stateAtStart.load(), cJobDesc::kSTATE_RUNNING);  // running before the function runs
  EXPECT_EQ(d->getState(), cJobDesc::kSTATE_RUNNING);
  EXPECT_EQ(pool->getWorker(0)->pCurrentJob.load(), d);
  probeOf(d)->release = true;
  ASSERT_TRUE(waitFor([&] { return d->getState() == cJobDesc::kSTATE_DONE; }));
  EXPECT_EQ(d->slResult, 47);  // written before done, seen after it
  EXPECT_EQ(probeOf(d)->calls.load(), 1);
  EXPECT_TRUE(d->isFinished());
  // Reused after a reset.
  Probe* probe = probeOf(d);
  d->reset();
  EXPECT_EQ(d->getState(), cJobDesc::kSTATE_IDLE);
  EXPECT_EQ(d->pJobFunc, nullptr);
  EXPECT_EQ(d->slResult, 0);
  d->pJobFunc = &instrumentedJob;
  d->pArg = probe;
  probe->started = false;
  pool->addJob(d);
  ASSERT_TRUE(waitFor([&] { return d->getState() == cJobDesc::kSTATE_DONE; }));
  EXPECT_EQ(probeOf(d)->calls.load(), 2);
}

// cancelJob and terminateJob on a descriptor in each state.
struct StateCase {
  const char* name;
  int state;  // a cJobDesc state, or 0 for null, or 1 for running held by no worker
  bool cancelled;
  uint32_t afterCancel;
  bool terminated;
  uint32_t afterTerminate;
};

constexpr uint32_t kSame = 0;  // the state it was in

const StateCase kStateCases[] = {
    {"null", 0, false, kSame, false, kSame},
    {"idle", cJobDesc::kSTATE_IDLE, true, kSame, true, kSame},
    {"queued", cJobDesc::kSTATE_QUEUED, true, cJobDesc::kSTATE_CANCELLED, true, kSame},
    {"running", cJobDesc::kSTATE_RUNNING, false, kSame, true, cJobDesc::kSTATE_TERMINATE_REQUESTED},
    {"running, no worker", 1, false, kSame, false, kSame},
    {"terminate requested", cJobDesc::kSTATE_TERMINATE_REQUESTED, false, kSame, true, kSame},
    {"cancelled", cJobDesc::kSTATE_CANCELLED, true, kSame, true, kSame},
    {"done", cJobDesc::kSTATE_DONE, false, kSame, true, kSame},
};

TEST_F(JobThreadTest, CancelAndTerminateInEveryState) {
  start(1);
  for (const StateCase& c : kStateCases) {
    for (bool terminate : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (terminate ? ": terminateJob" : ": cancelJob"));
      cJobDesc* d = nullptr;
      cJobDesc* blocker = nullptr;
      switch (c.state) {
        case 0:
          break;
        case 1:
          d = job();
          d->setState(cJobDesc::kSTATE_RUNNING);
          break;
        case cJobDesc::kSTATE_QUEUED:
          blocker = running();
          d = job();
          pool->addJob(d);
          break;
        case cJobDesc::kSTATE_RUNNING:
        case cJobDesc::kSTATE_TERMINATE_REQUESTED:
          d = running();
          probeOf(d)->stubborn = true;  // stays running until released
          if (c.state == cJobDesc::kSTATE_TERMINATE_REQUESTED) {
            ASSERT_TRUE(pool->terminateJob(d));
          }
          break;
        case cJobDesc::kSTATE_DONE:
          d = running();
          probeOf(d)->release = true;
          ASSERT_TRUE(waitFor([&] { return d->getState() == cJobDesc::kSTATE_DONE; }));
          break;
        default:
          d = job();
          d->setState(static_cast<uint32_t>(c.state));
      }
      const uint32_t before = d != nullptr ? d->getState() : 0;
      const bool result = terminate ? pool->terminateJob(d) : pool->cancelJob(d);
      EXPECT_EQ(result, terminate ? c.terminated : c.cancelled);
      if (d != nullptr) {
        const uint32_t expected = terminate ? c.afterTerminate : c.afterCancel;
        EXPECT_EQ(d->getState(), expected == kSame ? before : expected);
      }
      // Let everything finish before the next case.
      for (auto& probe : probes) probe->release = true;
      if (blocker != nullptr) {
        ASSERT_TRUE(waitFor([&] { return blocker->getState() == cJobDesc::kSTATE_DONE; }));
      }
      if (d != nullptr && (c.state == cJobDesc::kSTATE_RUNNING || c.state == cJobDesc::kSTATE_TERMINATE_REQUESTED)) {
        // A job asked to terminate still ends in done when its function returns.
        ASSERT_TRUE(waitFor([&] { return d->getState() == cJobDesc::kSTATE_DONE; }));
      }
      if (d != nullptr && c.state == cJobDesc::kSTATE_QUEUED && !terminate) {
        sleepMs(10);
        EXPECT_EQ(probeOf(d)->calls.load(), 0);  // a cancelled job never runs
      }
      if (d != nullptr && c.state == cJobDesc::kSTATE_QUEUED && terminate) {
        ASSERT_TRUE(waitFor([&] { return d->getState() == cJobDesc::kSTATE_DONE; }));
      }
    }
  }
}

TEST_F(JobThreadTest, ACancelledQueuedJobKeepsTheOthersInOrder) {
  start(1);
  cJobDesc* blocker = running(0);
  std::vector<cJobDesc*> queued;
  for (int id = 1; id <= 5; ++id) {
    queued.push_back(job(id));
    probeOf(queued.back())->release = true;
    pool->addJob(queued.back());
  }
  EXPECT_EQ(pool->getQueuedCount(), 5);
  EXPECT_TRUE(pool->cancelJob(queued[2]));
  EXPECT_EQ(queued[2]->getState(), cJobDesc::kSTATE_CANCELLED);
  EXPECT_EQ(pool->getQueuedCount(), 4);
  probeOf(blocker)->release = true;
  ASSERT_TRUE(waitFor([&] { return queued[4]->getState() == cJobDesc::kSTATE_DONE; }));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 4, 5}));
  EXPECT_EQ(probeOf(queued[2])->calls.load(), 0);
  EXPECT_EQ(queued[2]->getState(), cJobDesc::kSTATE_CANCELLED);
}

TEST_F(JobThreadTest, NineJobsOnEightWorkers) {
  start(8);
  std::vector<cJobDesc*> all;
  for (int id = 0; id < 9; ++id) {
    all.push_back(job(id));
    pool->addJob(all.back());
  }
  auto startedCount = [&] {
    int n = 0;
    for (cJobDesc* d : all) n += probeOf(d)->started ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(waitFor([&] { return startedCount() == 8; }));
  sleepMs(20);
  EXPECT_EQ(startedCount(), 8);
  EXPECT_EQ(all[8]->getState(), cJobDesc::kSTATE_QUEUED);  // the ninth waits
  EXPECT_FALSE(probeOf(all[8])->started.load());
  probeOf(all[3])->release = true;
  ASSERT_TRUE(waitFor([&] { return probeOf(all[8])->started.load(); }));
  for (cJobDesc* d : all) probeOf(d)->release = true;
  ASSERT_TRUE(waitFor([&] {
    for (cJobDesc* d : all) {
      if (d->getState() != cJobDesc::kSTATE_DONE) return false;
    }
    return true;
  }));
}

TEST_F(JobThreadTest, CancelQueuedJobsSparesTheRunningJob) {
  start(1);
  cJobDesc* runningJob = running();
  std::vector<cJobDesc*> queued;
  for (int i = 0; i < 3; ++i) {
    queued.push_back(job(i + 1));
    pool->addJob(queued.back());
  }
  pool->cancelQueuedJobs();
  for (cJobDesc* d : queued) EXPECT_EQ(d->getState(), cJobDesc::kSTATE_CANCELLED);
  EXPECT_EQ(runningJob->getState(), cJobDesc::kSTATE_RUNNING);
  EXPECT_EQ(pool->getQueuedCount(), 0);
  probeOf(runningJob)->release = true;
  ASSERT_TRUE(waitFor([&] { return runningJob->getState() == cJobDesc::kSTATE_DONE; }));
  for (cJobDesc* d : queued) EXPECT_EQ(probeOf(d)->calls.load(), 0);
}

long long destroyTimed(std::unique_ptr<cJobThread>& pool) {
  const auto begin = Clock::now();
  pool.reset();
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count();
}

TEST_F(JobThreadTest, DestroyingThePoolCutsOffAJobThatIgnoresIt) {
  start(1);
  cJobDesc* stuck = running(0);
  probeOf(stuck)->stubborn = true;
  std::vector<cJobDesc*> queued;
  for (int id = 1; id <= 3; ++id) {
    queued.push_back(job(id));
    pool->addJob(queued.back());
  }
  const long long took = destroyTimed(pool);
  // Asked to stop, given 100 ms, then cancelled at its next cancellation point.
  EXPECT_GE(took, 100);
  EXPECT_LT(took, 100 + 1000);  // the margin is for a loaded machine; the job itself never ends
  EXPECT_EQ(stuck->getState(), cJobDesc::kSTATE_TERMINATE_REQUESTED);  // cut off, never done
  for (cJobDesc* d : queued) {
    EXPECT_EQ(d->getState(), cJobDesc::kSTATE_CANCELLED);
    EXPECT_EQ(probeOf(d)->calls.load(), 0);
  }
}

TEST_F(JobThreadTest, DestroyingThePoolStopsPoliteJobsAndIdleWorkers) {
  start(8);
  cJobDesc* stuck = running(0);
  probeOf(stuck)->stubborn = true;
  cJobDesc* polite = running(1);
  // Six idle workers end at the broadcast; each of the two busy ones costs 100 ms.
  const long long took = destroyTimed(pool);
  EXPECT_GE(took, 200);
  EXPECT_LT(took, 200 + 1000);
  EXPECT_EQ(stuck->getState(), cJobDesc::kSTATE_TERMINATE_REQUESTED);
  EXPECT_EQ(polite->getState(), cJobDesc::kSTATE_DONE);
  EXPECT_EQ(polite->slResult, -1);  // it saw the request and stopped
}

TEST_F(JobThreadTest, PoolsCanBeMadeOneAfterAnother) {
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    start(2);
    EXPECT_TRUE(cWorkerThread::_bAlive.load());
    EXPECT_EQ(cWorkerThread::_pBossThread, pool.get());
    cJobDesc* d = job(round);
    probeOf(d)->release = true;
    pool->addJob(d);
    ASSERT_TRUE(waitFor([&] { return d->getState() == cJobDesc::kSTATE_DONE; }));
    pool.reset();
    EXPECT_FALSE(cWorkerThread::_bAlive.load());
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
