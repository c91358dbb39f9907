// The particle task executor: its task table and signalling as one table of scripted cases over
// a pool without workers (so a started job stays queued), and on a pool with workers: the
// tasks run on a worker and hand their data back through the finished flags, a job still
// queued behind a busy worker is cancelled, a running one terminated.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/particles/TaskExecutor.h"
#include "game/util/JobThread.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the tasks did, in order: each appends its letter.
struct Log {
  std::string text;
};
void taskA(void* log) { static_cast<Log*>(log)->text += 'a'; }
void taskB(void* log) { static_cast<Log*>(log)->text += 'b'; }

// A pool of n workers published as the game's pool for the harness's life.
class Pool {
public:
  explicit Pool(int32_t workers) : pool_(std::make_unique<cJobThread>()) {
    pool_->initialize(workers);
    tSingletonSupport<cJobThread>::_pInstance = pool_.get();
  }
  ~Pool() {
    pool_.reset();
    tSingletonSupport<cJobThread>::_pInstance = nullptr;
  }
  cJobThread* get() const { return pool_.get(); }

private:
  std::unique_ptr<cJobThread> pool_;
};

struct Harness {
  Pool pool{0};  // no worker: a started job stays queued
  cTaskExecutor executor;
  Log log;
  Harness() { executor.initialize("particle"); }
  ~Harness() { executor.destroy(); }
};

// What the steps of a case saw, in order: a flag as T or F, anything else as it prints.
class Trace {
public:
  Trace& operator<<(bool b) {
    out_.put(b ? 'T' : 'F');
    return *this;
  }
  template <class T>
  Trace& operator<<(const T& v) {
    out_ << v;
    return *this;
  }
  std::string str() const { return out_.str(); }

private:
  std::ostringstream out_;
};

struct Case {
  const char* name;
  std::function<void(Harness&, Trace&)> run;
  const char* expected;
};

const Case kCases[] = {
    {"an existing id keeps its function",
     [](Harness& h, Trace& r) {
       r << h.executor.addTask(0, taskA, &h.log) << h.executor.addTask(0, taskB, &h.log);
       r << h.executor.signalTask(0) << h.executor.update() << h.log.text;
     },
     "TFTTa"},
    {"a task never signalled never runs",
     [](Harness& h, Trace& r) {
       h.executor.addTask(0, taskA, &h.log);
       r << h.executor.update() << h.executor.execute() << h.log.text << h.executor.isTaskFinished(0);
     },
     "T0F"},
    {"signalled twice runs once",
     [](Harness& h, Trace& r) {
       h.executor.addTask(0, taskA, &h.log);
       r << h.executor.signalTask(0) << h.executor.signalTask(0);
       r << h.executor.getTaskState(0) << h.executor.isTaskFinished(0);
       r << h.executor.execute() << h.executor.execute();
       r << h.log.text << h.executor.getTaskState(0) << h.executor.isTaskFinished(0);
     },
     "TF2F10a0T"},
    {"a signal clears the finished flag until the run",
     [](Harness& h, Trace& r) {
       h.executor.addTask(0, taskA, &h.log);
       h.executor.signalTask(0);
       h.executor.update();
       r << h.executor.isTaskFinished(0) << h.executor.signalTask(0) << h.executor.isTaskFinished(0);
     },
     "TTF"},
    {"an absent id",
     [](Harness& h, Trace& r) {
       r << h.executor.getTaskState(7) << h.executor.isTaskFinished(7) << h.executor.signalTask(7)
         << h.executor.removeTask(7);
     },
     "3FFF"},
    {"ascending id order within one walk",
     [](Harness& h, Trace& r) {
       h.executor.addTask(1, taskB, &h.log);
       h.executor.addTask(0, taskA, &h.log);
       h.executor.signalTask(1);
       h.executor.signalTask(0);
       r << h.executor.execute() << h.log.text;
     },
     "2ab"},
    {"adding and removing refused while queued",
     [](Harness& h, Trace& r) {
       h.executor.addTask(0, taskA, &h.log);
       r << h.executor.start() << h.executor.isStarted() << h.executor.isExecuting() << h.executor.start();
       r << h.executor.addTask(1, taskB, &h.log) << h.executor.removeTask(0);
       r << h.executor.getTaskState(1) << h.executor.getTaskState(0);
       r << h.executor.stop() << h.executor.removeTask(0);
     },
     "TTFFFF30TT"},
    {"update refused while queued, accepted after stop",
     [](Harness& h, Trace& r) {
       h.executor.addTask(0, taskA, &h.log);
       h.executor.signalTask(0);
       h.executor.start();
       r << h.executor.update() << h.log.text << "|";
       r << h.executor.stop() << (h.executor.job.getState() == cJobDesc::kSTATE_CANCELLED);
       r << h.executor.isStarted() << h.executor.update() << h.log.text;
     },
     "F|TTFTa"},
    {"execute runs while started",
     [](Harness& h, Trace& r) {
       h.executor.addTask(0, taskA, &h.log);
       h.executor.signalTask(0);
       h.executor.start();
       r << h.executor.execute() << h.log.text << h.executor.isStarted();
     },
     "1aT"},
    {"a job marked running that no worker holds is refused",
     [](Harness& h, Trace& r) {
       h.executor.addTask(0, taskA, &h.log);
       h.executor.job.setState(cJobDesc::kSTATE_RUNNING);
       r << h.executor.stop() << h.executor.isExecuting();
       // destroy erases the tasks without waiting.
       h.executor.destroy();
       r << h.executor.getTaskState(0);
       h.executor.job.setState(cJobDesc::kSTATE_IDLE);
     },
     "FT3"},
    {"initialize makes the job and the table anew",
     [](Harness& h, Trace& r) {
       h.executor.addTask(0, taskA, &h.log);
       h.executor.job.slCode = 9;
       h.executor.initialize("again");
       const cJobDesc& j = h.executor.job;
       r << h.executor.getTaskState(0) << (j.pJobFunc == &cTaskExecutor::_onUpdate) << (j.pArg == &h.executor)
         << j.slCode << j.bFlag << j.slResult << (j.getState() == cJobDesc::kSTATE_IDLE);
     },
     "3TT-1F0T"},
};

TEST(ParticleTaskExecutor, TableOfScriptedCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Harness h;
    Trace trace;
    c.run(h, trace);
    EXPECT_EQ(trace.str(), c.expected);
  }
}

TEST(ParticleTaskExecutor, FreshExecutorHasAnIdleJobWithoutFunction) {
  cTaskExecutor executor;
  EXPECT_EQ(executor.job.pJobFunc, nullptr);
  EXPECT_EQ(executor.job.pArg, nullptr);
  EXPECT_EQ(executor.job.getState(), cJobDesc::kSTATE_IDLE);
  EXPECT_EQ(executor.job.slCode, -1);
  EXPECT_FALSE(executor.job.bFlag);
  EXPECT_TRUE(executor.tasks.empty());
  // Without a pool nothing starts, and a job that never started needs no stop.
  EXPECT_FALSE(executor.start());
  EXPECT_TRUE(executor.stop());
}

// Spins (without sleeping) until the condition holds or five seconds have passed.
bool spinUntil(const std::function<bool()>& condition) {
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

struct Worked {
  std::atomic<int> runs{0};
  std::thread::id thread;
  std::string order;  // written by the tasks only, read after their finished flags
};
void workA(void* p) {
  auto* w = static_cast<Worked*>(p);
  w->thread = std::this_thread::get_id();
  w->order += 'a';
  w->runs++;
}
void workB(void* p) {
  auto* w = static_cast<Worked*>(p);
  w->order += 'b';
  w->runs++;
}

TEST(ParticleTaskExecutor, TasksRunOnOnePoolWorkerUntilStopped) {
  Pool pool(2);
  cTaskExecutor executor;
  executor.initialize("particle");
  Worked worked;
  ASSERT_TRUE(executor.addTask(1, workB, &worked));
  ASSERT_TRUE(executor.addTask(0, workA, &worked));
  ASSERT_TRUE(executor.start());
  ASSERT_TRUE(spinUntil([&] { return executor.isExecuting(); }));
  EXPECT_FALSE(executor.update());
  EXPECT_FALSE(executor.addTask(2, workA, &worked));
  for (int round = 0; round < 20; ++round) {
    // Signalled while the worker may be inside a walk: a task it has passed waits for the next.
    ASSERT_TRUE(executor.signalTask(0));
    ASSERT_TRUE(executor.signalTask(1));
    ASSERT_TRUE(spinUntil([&] { return executor.isTaskFinished(0) && executor.isTaskFinished(1); })) << round;
  }
  EXPECT_EQ(worked.runs.load(), 40);
  EXPECT_NE(worked.thread, std::this_thread::get_id());
  EXPECT_EQ(worked.order.size(), 40u);
  EXPECT_EQ(std::count(worked.order.begin(), worked.order.end(), 'a'), 20);
  ASSERT_TRUE(executor.stop());
  EXPECT_EQ(executor.job.getState(), cJobDesc::kSTATE_DONE);
  EXPECT_FALSE(executor.isStarted());
  // Stopped, the owner runs them itself; the job starts again.
  ASSERT_TRUE(executor.signalTask(0));
  EXPECT_TRUE(executor.update());
  EXPECT_EQ(worked.thread, std::this_thread::get_id());
  ASSERT_TRUE(executor.start());
  executor.destroy();
  EXPECT_FALSE(executor.isStarted());
  EXPECT_EQ(executor.getTaskState(0), cTaskExecutor::kTASK_STATE_ABSENT);
}

TEST(ParticleTaskExecutor, StopCancelsAJobStillQueuedBehindABusyWorker) {
  Pool pool(1);
  std::atomic<bool> release{false};
  cTaskExecutor blocker;  // holds the only worker
  blocker.initialize("blocker");
  struct Gate {
    std::atomic<bool>* release;
    std::atomic<bool> entered{false};
  } gate{&release};
  blocker.addTask(
      0,
      [](void* g) {
        auto* gate = static_cast<Gate*>(g);
        gate->entered = true;
        while (!gate->release->load()) std::this_thread::yield();
      },
      &gate);
  blocker.signalTask(0);
  ASSERT_TRUE(blocker.start());
  ASSERT_TRUE(spinUntil([&] { return gate.entered.load(); }));
  cTaskExecutor executor;
  executor.initialize("particle");
  Worked worked;
  executor.addTask(0, workA, &worked);
  executor.signalTask(0);
  ASSERT_TRUE(executor.start());
  EXPECT_EQ(executor.job.getState(), cJobDesc::kSTATE_QUEUED);
  EXPECT_TRUE(executor.stop());
  EXPECT_EQ(executor.job.getState(), cJobDesc::kSTATE_CANCELLED);
  EXPECT_EQ(pool.get()->getQueuedCount(), 0);
  release = true;
  EXPECT_TRUE(blocker.stop());
  EXPECT_EQ(worked.runs.load(), 0);
}

}  // namespace
