// The thread library: locks, events, the monitor, thread objects and the worker pool.
// Waits that must end are bounded so that a fault fails a test instead of hanging it, and
// time-outs are checked only against loose lower bounds.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/CriticalSection.h"
#include "platform/Event.h"
#include "platform/LinuxThreads.h"
#include "platform/LockObject.h"
#include "platform/Thread.h"
#include "platform/ThreadPool.h"

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time cannot disturb it, and cuts to whole
// milliseconds: 29.9 ms counts as 29. That is one reason why the lower bounds in the tests sit a
// little under the time waited.
long msSince(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Polls pred every millisecond for at most ten seconds.
template <typename Pred>
bool eventually(Pred pred) {
  // The predicate runs before the clock is looked at, so a condition that already holds costs no
  // sleep. It runs again in each round, which lets tests put a repeated action, such as a notify,
  // inside it. tavlo::sleep takes microseconds, hence 1000.
  const auto start = Clock::now();
  while (!pred()) {
    if (msSince(start) > 10000) return false;
    tavlo::sleep(1000);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Locks

TEST(PlatformLockObjectTest, RecursiveForOwnerExclusiveForOthers) {
  tavlo::platform::LockObject lock;
  lock.lock();
  EXPECT_TRUE(lock.tryLock());  // the owner nests
  // Starts as true so that the false expected below can only have come from the other thread. Each
  // thread is joined at once, so a plain bool is enough.
  bool otherGot = true;
  std::thread([&] { otherGot = lock.tryLock(); }).join();
  EXPECT_FALSE(otherGot);
  // lock and tryLock made two entries, so this first unlock leaves one and the lock stays closed
  // to others.
  lock.unlock();
  std::thread([&] { otherGot = lock.tryLock(); }).join();
  EXPECT_FALSE(otherGot) << "still held once";
  lock.unlock();
  std::thread([&] {
    otherGot = lock.tryLock();
    // The lock belongs to the thread that took it, so the same thread has to give it back before
    // it ends.
    if (otherGot) lock.unlock();
  }).join();
  EXPECT_TRUE(otherGot);
}

// Enters the section on another thread and reports when it got in.
class Contender {
public:
  explicit Contender(tavlo::CriticalSection& section)
      : thread_([this, &section] {
          section.enter();
          entered_.set();
          // Keeps the section until the destructor sets release_, so a test can tell that it got
          // in without racing against its leaving.
          release_.wait(-1);
          section.leave();
        }) {}
  // The join also waits for the enter, so the section must be free, or about to be freed by
  // another thread, when a Contender is destroyed. If the destroying thread still held it, this
  // would never return.
  ~Contender() {
    release_.set();
    thread_.join();
  }
  bool enteredWithin(long ms) { return entered_.wait(ms); }

private:
  tavlo::Event entered_{false};
  tavlo::Event release_{false};
  // Declared last on purpose: members are constructed in order of declaration, and the thread may
  // use both events as soon as it starts.
  std::thread thread_;
};

TEST(CriticalSectionTest, EnteredTwiceIsFreeForOthersOnlyAfterSecondLeave) {
  tavlo::CriticalSection section;
  section.enter();
  section.enter();
  Contender other(section);
  section.leave();
  EXPECT_TRUE(section.isLockedByThisThread());
  // Two enters less one leave is one entry, so the other thread must still be shut out. The 30 ms
  // is a short look for a wrong entry, while the 10000 further down is only a bound on an entry
  // that has to come.
  EXPECT_FALSE(other.enteredWithin(30));
  section.leave();
  EXPECT_FALSE(section.isLockedByThisThread());
  EXPECT_TRUE(other.enteredWithin(10000));
}

TEST(CriticalSectionTest, OnlyTheOwnerSeesItLocked) {
  tavlo::CriticalSection section;
  EXPECT_FALSE(section.isLockedByThisThread());
  section.enter();
  EXPECT_TRUE(section.isLockedByThisThread());
  bool otherSees = true;
  std::thread([&] { otherSees = section.isLockedByThisThread(); }).join();
  EXPECT_FALSE(otherSees);
  section.leave();
}

TEST(CriticalSectionTest, LeaveByThreadThatDoesNotHoldItIsIgnored) {
  tavlo::CriticalSection section;
  section.enter();
  std::thread([&] { section.leave(); }).join();
  EXPECT_TRUE(section.isLockedByThisThread());
  // The owner's view alone would not show a section that had been opened to others, so a second
  // thread tries to get in as well.
  Contender other(section);
  EXPECT_FALSE(other.enteredWithin(30));
  section.leave();
  EXPECT_TRUE(other.enteredWithin(10000));
}

TEST(CriticalSectionTest, ReleaseAllGivesUpEveryEntryAndReenterTakesThemBack) {
  tavlo::CriticalSection section;
  // With nothing held there is nothing to give up, and the count returned is 0.
  EXPECT_EQ(section.releaseAll(), 0);
  for (int i = 0; i < 3; ++i) section.enter();
  // The returned count is what reenter needs later to restore the same depth, here 3.
  EXPECT_EQ(section.releaseAll(), 3);
  EXPECT_FALSE(section.isLockedByThisThread());
  {
    // The inner scope ends the contender, which leaves the section in doing so. Without it,
    // reenter would wait for a thread that is released only at the end of the test.
    Contender other(section);
    EXPECT_TRUE(other.enteredWithin(10000));
  }
  section.reenter(3);
  EXPECT_TRUE(section.isLockedByThisThread());
  for (int i = 0; i < 3; ++i) section.leave();
  EXPECT_FALSE(section.isLockedByThisThread());
}

TEST(CriticalLockTest, LeavesEveryEntryWhenDestroyed) {
  tavlo::CriticalSection section;
  {
    // The constructor already enters once. The count then goes 1, 2 after enter, 1 after leave and
    // 2 after the last enter, so the destructor has two entries to give back.
    tavlo::CriticalLock lock(&section);
    lock.enter();
    EXPECT_TRUE(section.isLockedByThisThread());
    lock.leave();
    EXPECT_TRUE(section.isLockedByThisThread()) << "one entry left";
    lock.enter();
  }
  EXPECT_FALSE(section.isLockedByThisThread());
  Contender other(section);
  EXPECT_TRUE(other.enteredWithin(10000));
}

TEST(CriticalLockTest, LeaveOnLockThatHoldsNothingDoesNothing) {
  tavlo::CriticalSection section;
  section.enter();  // an entry of the caller's own, outside the lock
  {
    tavlo::CriticalLock lock(&section);
    // Gives back the entry made by the constructor. From here on the lock holds nothing, and
    // neither the next two calls nor its destructor may touch the entry made outside.
    lock.leave();
    lock.leave();  // holds nothing: must not take the caller's entry
    lock.leave();
    EXPECT_TRUE(section.isLockedByThisThread());
  }
  EXPECT_TRUE(section.isLockedByThisThread());
  section.leave();
  EXPECT_FALSE(section.isLockedByThisThread());
}

// ---------------------------------------------------------------------------------------------
// Events

TEST(EventTest, LatchedEventStaysSignalledUntilReset) {
  tavlo::Event event(false);
  EXPECT_FALSE(event.isSignal());
  event.set();
  EXPECT_TRUE(event.isSignal());
  // Repeated waits show that a successful wait does not use up the signal. A time of 0 only looks,
  // and -1 waits without limit.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(event.wait(0));
  EXPECT_TRUE(event.wait(-1));
  EXPECT_TRUE(event.wait(1000));
  event.reset();
  EXPECT_FALSE(event.isSignal());
  EXPECT_FALSE(event.wait(0));
}

TEST(EventTest, WaitOnUnsetEventTimesOut) {
  tavlo::Event event(false);
  auto start = Clock::now();
  EXPECT_FALSE(event.wait(0));
  start = Clock::now();
  EXPECT_FALSE(event.wait(30));
  // Asks for 25 of the 30 ms, which leaves room for rounding and for the clock's coarseness.
  EXPECT_GE(msSince(start), 25);
}

TEST(EventTest, SetWakesThreadThatWaitsForEver) {
  tavlo::Event event(false);
  std::atomic<int> result{-1};
  std::thread waiter([&] { result = event.wait(-1) ? 1 : 0; });
  // Gives the waiter 5 ms to get into its wait. If it is slower the test still holds, because the
  // latched signal is there when it arrives.
  tavlo::sleep(5000);
  event.set();
  waiter.join();
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(event.isSignal()) << "waiting does not clear the signal";
}

TEST(EventTest, SetWakesEveryWaiterOfLatchedEvent) {
  tavlo::Event event(false);
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  // The waits are bounded, so a waiter that is missed adds 0 and the count falls short of 3
  // instead of the join hanging.
  for (int i = 0; i < 3; ++i) waiters.emplace_back([&] { woken += event.wait(10000) ? 1 : 0; });
  tavlo::sleep(5000);
  event.set();
  for (auto& t : waiters) t.join();
  EXPECT_EQ(woken, 3);
}

TEST(EventTest, PulseEventWakesWaiterWithoutLatching) {
  // Constructed with true, the event pulses: a set with nobody waiting leaves no trace, so both
  // checks below find it unsignalled.
  tavlo::Event event(true);
  event.set();
  EXPECT_FALSE(event.isSignal());
  EXPECT_FALSE(event.wait(0));

  std::atomic<bool> done{false};
  std::atomic<int> result{-1};
  std::thread waiter([&] {
    result = event.wait(-1) ? 1 : 0;
    // Stored after result, so the polling loop stops pulsing only when the wait has really
    // returned.
    done = true;
  });
  // A pulse reaches only a thread that already waits, so keep pulsing until it has.
  EXPECT_TRUE(eventually([&] {
    event.set();
    return done.load();
  }));
  waiter.join();
  EXPECT_EQ(result, 1);
}

// A start time in seconds and nanoseconds, a wait in milliseconds, and the deadline that must come
// out.
struct DeadlineCase {
  time_t sec;
  long nsec;
  long ms;
  time_t wantSec;
  long wantNsec;
};

class EventDeadlineTest : public ::testing::TestWithParam<DeadlineCase> {};

TEST_P(EventDeadlineTest, CarriesNanosecondsIntoSeconds) {
  const DeadlineCase& c = GetParam();
  const timespec deadline = tavlo::Event::deadlineAfter(timespec{c.sec, c.nsec}, c.ms);
  EXPECT_EQ(deadline.tv_sec, c.wantSec);
  EXPECT_EQ(deadline.tv_nsec, c.wantNsec);
  // A timed wait refuses a nanosecond field of a full second or more, so a sum of exactly
  // 1000000000 has to be carried as well.
  EXPECT_LT(deadline.tv_nsec, 1000000000L);
}

// In the first row 999 ms are 999000000 ns; added to 999999000 they make 1998999000, which is one
// second carried and 998999000 left. The third row meets the limit exactly: 1500 ms is 1 s and
// 500000000 ns, the nanoseconds add up to 1000000000, and 5 s becomes 7 s and 0 ns. The 86400000
// ms row is a whole day, 86400 s, and must leave the nanoseconds alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventDeadlineTest,
    ::testing::Values(DeadlineCase{100, 999999000, 999, 101, 998999000},  // last microsecond of a second
                      DeadlineCase{5, 0, 0, 5, 0}, DeadlineCase{5, 500000000, 1500, 7, 0},
                      DeadlineCase{0, 999999999, 1, 1, 999999}, DeadlineCase{7, 1000, 86400000, 86407, 1000},
                      DeadlineCase{3, 250000000, 750, 4, 0}));

// ---------------------------------------------------------------------------------------------
// Monitor

// A thread that waits once in a monitor, announcing under the monitor's section that it is
// about to wait: whoever then holds the section knows the waiter record is queued.
class MonitorWaiter {
public:
  MonitorWaiter(tavlo::LockObject& monitor, long ms, int entries = 1)
      : monitor_(monitor), thread_([this, ms, entries] {
          // Enters as often as the test asks, so that a wait can also be tried from a nested hold.
          for (int i = 0; i < entries; ++i) monitor_.getSection().enter();
          id_ = tavlo::THREAD_ID{pthread_self(), true};
          // Set while the section is held. Another thread can see it only once the wait has given
          // the section up, and that is what enterWhenWaiting builds on.
          ready_ = true;
          result_ = monitor_.wait(ms) ? 1 : 0;
          // Has to be read before the leaves below, because it tells whether the wait came back
          // holding the section.
          stillHeld_ = monitor_.getSection().isLockedByThisThread();
          for (int i = 0; i < entries; ++i) monitor_.getSection().leave();
          // Comes last, so that result and stillHeld are already stored when doneWithin returns
          // true.
          done_.set();
        }) {}
  // Joins without a limit: a waiter built with -1 must have been woken before it goes out of
  // scope, and the section must not be held by the thread that destroys it.
  ~MonitorWaiter() { thread_.join(); }

  // Returns with the section held and the waiter inside its wait.
  void enterWhenWaiting() {
    for (;;) {
      monitor_.getSection().enter();
      if (ready_) return;
      // The waiter had not announced itself yet, so the section is given back and the sleep lets
      // it get in.
      monitor_.getSection().leave();
      tavlo::sleep(500);
    }
  }
  bool doneWithin(long ms) { return done_.wait(ms); }
  int result() const { return result_; }
  bool stillHeld() const { return stillHeld_; }
  tavlo::THREAD_ID id() const { return id_; }

private:
  tavlo::LockObject& monitor_;
  tavlo::THREAD_ID id_{};
  bool ready_ = false;  // written and read under the monitor's section
  std::atomic<int> result_{-1};
  std::atomic<bool> stillHeld_{false};
  tavlo::Event done_{false};
  // Declared last, since the body uses the events and flags above from its first moment.
  std::thread thread_;
};

TEST(LockObjectTest, WaitWithoutNotifyTimesOut) {
  tavlo::LockObject monitor;
  // The wait is made with the section held, as a monitor requires, and must hold it again even
  // when it ends by time-out.
  monitor.getSection().enter();
  const auto start = Clock::now();
  EXPECT_FALSE(monitor.wait(30));
  EXPECT_GE(msSince(start), 25);
  EXPECT_TRUE(monitor.getSection().isLockedByThisThread()) << "the wait takes the section back";
  monitor.getSection().leave();
}

TEST(LockObjectTest, NotifyWakesWaiterWhichGetsSectionBack) {
  tavlo::LockObject monitor;
  MonitorWaiter waiter(monitor, -1);
  waiter.enterWhenWaiting();
  monitor.notify();
  // The woken thread needs the section back before its wait can return, so it gets no further
  // until this leave.
  monitor.getSection().leave();
  ASSERT_TRUE(waiter.doneWithin(10000));
  EXPECT_EQ(waiter.result(), 1);
  EXPECT_TRUE(waiter.stillHeld());
}

TEST(LockObjectTest, NotifyWithoutWaitersIsHarmless) {
  tavlo::LockObject monitor;
  // Nobody waits yet, so both calls must be lost: the wait of 0 below would otherwise return true.
  monitor.notify();
  monitor.notifyAll();
  monitor.getSection().enter();
  EXPECT_FALSE(monitor.wait(0)) << "an earlier notify is not kept for a later waiter";
  monitor.getSection().leave();
}

TEST(LockObjectTest, TwoNotifiesWakeTwoWaiters) {
  tavlo::LockObject monitor;
  MonitorWaiter first(monitor, 10000);
  MonitorWaiter second(monitor, 10000);
  first.enterWhenWaiting();
  monitor.getSection().leave();
  second.enterWhenWaiting();
  // Both notifies are sent under a single hold of the section, so the first waiter cannot run and
  // leave the queue in between. The second call therefore has to pass over a waiter that has
  // already been notified.
  monitor.notify();
  monitor.notify();
  monitor.getSection().leave();
  ASSERT_TRUE(first.doneWithin(20000));
  ASSERT_TRUE(second.doneWithin(20000));
  EXPECT_EQ(first.result(), 1);
  EXPECT_EQ(second.result(), 1) << "the second notify went to the first waiter again";
}

TEST(LockObjectTest, NotifyAllWakesEveryWaiter) {
  tavlo::LockObject monitor;
  std::vector<std::unique_ptr<MonitorWaiter>> waiters;
  for (int i = 0; i < 3; ++i) waiters.push_back(std::make_unique<MonitorWaiter>(monitor, -1));
  // Each round proves that one more waiter is inside its wait, so all three are queued when
  // notifyAll is called.
  for (auto& w : waiters) {
    w->enterWhenWaiting();
    monitor.getSection().leave();
  }
  monitor.getSection().enter();
  monitor.notifyAll();
  monitor.getSection().leave();
  for (auto& w : waiters) {
    ASSERT_TRUE(w->doneWithin(10000));
    EXPECT_EQ(w->result(), 1);
  }
}

TEST(LockObjectTest, NotifyByThreadIdWakesOnlyThatThread) {
  tavlo::LockObject monitor;
  MonitorWaiter target(monitor, -1);
  MonitorWaiter bystander(monitor, -1);
  target.enterWhenWaiting();
  monitor.getSection().leave();
  bystander.enterWhenWaiting();
  monitor.notifyWaitItemsByThreadID(target.id());
  // The same thread id but marked invalid: it must match no waiter, and the bystander must sleep
  // on.
  monitor.notifyWaitItemsByThreadID(tavlo::THREAD_ID{target.id().id, false});  // not a started thread
  monitor.getSection().leave();
  ASSERT_TRUE(target.doneWithin(10000));
  EXPECT_EQ(target.result(), 1);
  EXPECT_FALSE(bystander.doneWithin(30));
  // The bystander waits without limit and its destructor joins it, so it has to be released before
  // the test ends.
  monitor.notifyAll();
  ASSERT_TRUE(bystander.doneWithin(10000));
}

TEST(LockObjectTest, DeletedWaitItemWakesItsThreadAndLeavesTheQueue) {
  tavlo::LockObject monitor;
  MonitorWaiter target(monitor, -1);
  MonitorWaiter bystander(monitor, -1);
  target.enterWhenWaiting();
  monitor.getSection().leave();
  bystander.enterWhenWaiting();
  monitor.deleteWaitItemsByThreadID(target.id());
  monitor.getSection().leave();
  // Only that the target comes back is checked. What its wait returns after a deletion is left
  // open here.
  ASSERT_TRUE(target.doneWithin(10000));
  // The queue must still be intact for the remaining waiter (and free of the deleted record,
  // which its own thread has freed).
  monitor.notify();
  ASSERT_TRUE(bystander.doneWithin(10000));
  EXPECT_EQ(bystander.result(), 1);
}

TEST(LockObjectTest, WaitGivesUpNestedSectionSoOthersCanNotify) {
  tavlo::LockObject monitor;
  // The waiter enters twice before it waits, so the wait has to give up both entries and take both
  // back, as its body then leaves twice.
  MonitorWaiter waiter(monitor, 10000, 2);
  waiter.enterWhenWaiting();  // blocks for the whole wait if the waiter kept one entry
  monitor.notify();
  monitor.getSection().leave();
  ASSERT_TRUE(waiter.doneWithin(20000));
  EXPECT_EQ(waiter.result(), 1);
  EXPECT_TRUE(waiter.stillHeld());
}

// ---------------------------------------------------------------------------------------------
// Threads

// Each thread class stops in its own destructor: its body, and the thread's last call of the
// virtual invalidate, use the derived object.
class StackProbe : public tavlo::Thread {
public:
  ~StackProbe() override { stop(); }
  // A plain field: the thread writes it, and the test reads it only after stop has joined the
  // thread.
  size_t stackSize = 0;

protected:
  void procThread() override {
    pthread_attr_t attr;
    // Asks for the attributes of the running thread itself, so it sees the stack really in use. If
    // that fails, stackSize stays 0 and the lower bound in expectStackOf fails the test.
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
    pthread_attr_getstacksize(&attr, &stackSize);
    pthread_attr_destroy(&attr);
  }
};

struct StackCase {
  uint32_t requested;
  uint32_t expected;
};

class ThreadStackTest : public ::testing::TestWithParam<StackCase> {};

// The C library hands a new thread a cached stack of an ended one when that is at least the
// size asked for and at most four times it, so the real stack is checked against that range:
// a size that was not passed on (the 8 MiB default instead of 1 MiB, or 4096 refused as too
// small) falls outside it.
// ThreadSanitizer raises every thread's stack to a minimum of its own, so under it only the
// lower bound holds.
#if defined(__SANITIZE_THREAD__)
constexpr bool kStacksMayGrow = true;
#else
constexpr bool kStacksMayGrow = false;
#endif
void expectStackOf(size_t real, size_t expected) {
  EXPECT_GE(real, expected);
  if (!kStacksMayGrow) {
    // For 1048576 expected, up to 4194304 passes and the 8 MiB default does not; for 16384, up to
    // 65536 passes.
    EXPECT_LE(real, 4 * expected);
  }
}

TEST_P(ThreadStackTest, GetsTheStackSizeItAskedFor) {
  StackProbe probe;
  probe.setStackSize(GetParam().requested);
  ASSERT_TRUE(probe.create());
  ASSERT_TRUE(probe.stop());
  expectStackOf(probe.stackSize, GetParam().expected);
  // The size reported must be the one after adjustment, exactly, while the real stack is only held
  // to a range.
  EXPECT_EQ(probe.getStackSize(), GetParam().expected);
}

// A request of 0 means the default of 1048576, requests below 16384 are raised to it, and larger
// ones are kept.
INSTANTIATE_TEST_SUITE_P(Sizes, ThreadStackTest,
                         ::testing::Values(StackCase{0, 1048576}, StackCase{4096, 16384}, StackCase{1, 16384},
                                           StackCase{16384, 16384}, StackCase{65536, 65536}));

// A body that waits for the test to let it finish.
class GateThread : public tavlo::Thread {
public:
  ~GateThread() override { stop(); }
  tavlo::Event gate{false};
  std::atomic<int> runs{0};
  std::atomic<bool> idMatches{false};

protected:
  void procThread() override {
    ++runs;
    const tavlo::THREAD_ID id = getID();
    // Compares the id and the handle with the thread's own view, so both must already be in place
    // when the body runs, even if create has not returned yet.
    idMatches = id.bValid && pthread_equal(id.id, pthread_self()) && pthread_equal(getHandle(), pthread_self());
    gate.wait(10000);
  }
};

TEST(ThreadTest, CreateReturnsRunningAndBodyEndFinishesAndInvalidates) {
  GateThread thread;
  EXPECT_FALSE(thread.isExecute());
  EXPECT_FALSE(thread.getID().bValid);
  ASSERT_TRUE(thread.create());
  // The closed gate holds the body for up to ten seconds, so these checks look at a thread that
  // cannot have finished.
  EXPECT_TRUE(thread.isExecute());
  EXPECT_FALSE(thread.isFinished());
  EXPECT_TRUE(thread.isValid());
  EXPECT_TRUE(thread.getID().bValid);

  thread.gate.set();
  // Finished and invalidated are polled separately, as one may be seen a moment before the other.
  EXPECT_TRUE(eventually([&] { return thread.isFinished(); }));
  EXPECT_TRUE(eventually([&] { return !thread.isValid(); })) << "the body's end invalidates";
  EXPECT_TRUE(thread.idMatches);
  // The body has ended but the thread is not joined yet, so there is still something to stop. The
  // second stop finds nothing and returns false.
  EXPECT_TRUE(thread.stop());
  EXPECT_FALSE(thread.getID().bValid);
  EXPECT_FALSE(thread.stop()) << "nothing left to stop";
}

TEST(ThreadTest, CreateAgainRunsTheObjectOnceMore) {
  GateThread thread;
  // Opened in advance so that the first run passes straight through. It is closed again before the
  // second start, which keeps that run going while its state is checked.
  thread.gate.set();
  ASSERT_TRUE(thread.create());
  ASSERT_TRUE(eventually([&] { return thread.isFinished(); }));
  ASSERT_TRUE(eventually([&] { return !thread.isValid(); }));
  thread.gate.reset();
  ASSERT_TRUE(thread.create());
  EXPECT_TRUE(thread.isValid()) << "a new start clears the old invalidation";
  EXPECT_FALSE(thread.isFinished());
  thread.gate.set();
  ASSERT_TRUE(eventually([&] { return thread.isFinished(); }));
  EXPECT_EQ(thread.runs, 2);
}

TEST(ThreadTest, StopOfNeverCreatedThreadReturnsFalse) {
  tavlo::Thread thread;
  EXPECT_FALSE(thread.stop());
  EXPECT_FALSE(thread.isValid()) << "stop invalidates even so";
}

class SelfStopper : public tavlo::Thread {
public:
  ~SelfStopper() override { stop(); }
  std::atomic<int> stopResult{-1};
  std::atomic<int> createResult{-1};
  std::atomic<bool> validAfter{true};

protected:
  void procThread() override {
    // A thread cannot join itself, so stop must return false here, yet it still has to mark the
    // thread invalid.
    stopResult = stop() ? 1 : 0;
    validAfter = isValid();
    createResult = create() ? 1 : 0;
  }
};

TEST(ThreadTest, StopOnItselfReturnsFalseWithoutJoining) {
  SelfStopper thread;
  ASSERT_TRUE(thread.create());
  ASSERT_TRUE(eventually([&] { return thread.isFinished(); }));
  EXPECT_EQ(thread.stopResult, 0);
  EXPECT_FALSE(thread.validAfter) << "it still asked itself to end";
  EXPECT_EQ(thread.createResult, 0) << "a running thread cannot restart itself";
  // The refused stop inside the body must have left the thread joinable for others.
  EXPECT_TRUE(thread.stop()) << "another thread still joins it";
}

class Sleeper : public tavlo::Thread {
public:
  explicit Sleeper(long ms) : ms_(ms) {}
  ~Sleeper() override { stop(); }
  std::atomic<int> result{-1};
  std::atomic<long> elapsed{-1};
  // Points to a flag outside the object, so a test can read it after the object has been deleted.
  std::atomic<bool>* ended = nullptr;

protected:
  void procThread() override {
    const auto start = Clock::now();
    result = sleep(ms_) ? 1 : 0;
    elapsed = msSince(start);
    if (ended != nullptr) *ended = true;
  }

private:
  long ms_;
};

TEST(ThreadTest, SleepReturnsTrueAtOnceWhenInvalidated) {
  // The unit differs from the call below: the thread sleeps for 5000 ms, while tavlo::sleep(5000)
  // lasts 5 ms and lets it get started. An elapsed time under 4000 ms therefore means it was
  // woken.
  Sleeper thread(5000);
  ASSERT_TRUE(thread.create());
  tavlo::sleep(5000);
  thread.invalidate();
  ASSERT_TRUE(eventually([&] { return thread.isFinished(); }));
  EXPECT_EQ(thread.result, 1);
  EXPECT_LT(thread.elapsed, 4000);
  EXPECT_TRUE(thread.stop());
}

TEST(ThreadTest, SleepReturnsFalseWhenTheTimePasses) {
  Sleeper thread(20);
  ASSERT_TRUE(thread.create());
  ASSERT_TRUE(eventually([&] { return thread.isFinished(); }));
  EXPECT_EQ(thread.result, 0);
  EXPECT_GE(thread.elapsed, 15);
}

TEST(ThreadTest, StopWakesSleepingThreadAndJoinsIt) {
  std::atomic<bool> ended{false};
  // With -1 just the invalidation can end the sleep. It may arrive before the body starts to
  // sleep, and the sleep must notice it in that case too.
  Sleeper thread(-1);
  thread.ended = &ended;
  ASSERT_TRUE(thread.create());
  EXPECT_TRUE(thread.stop());
  EXPECT_TRUE(ended) << "stop returned before the thread ended";
  EXPECT_EQ(thread.result, 1);
}

TEST(ThreadTest, DestroyingRunningThreadJoinsIt) {
  std::atomic<bool> ended{false};
  auto* thread = new Sleeper(-1);
  thread->ended = &ended;
  ASSERT_TRUE(thread->create());
  // The destructor of Sleeper calls stop, so the delete may return only after the body has set the
  // flag.
  delete thread;
  EXPECT_TRUE(ended);
}

std::atomic<int> gFunctionRuns{0};
void countingFunction() { ++gFunctionRuns; }

class CountingThread : public tavlo::Thread {
public:
  ~CountingThread() override { stop(); }
  std::atomic<int> bodyRuns{0};

protected:
  void procThread() override { ++bodyRuns; }
};

TEST(ThreadTest, FunctionRunsInsteadOfBodyForOneStart) {
  // The counter is global because the started function takes no argument, so it is set back in
  // case the test runs more than once in a process.
  gFunctionRuns = 0;
  CountingThread thread;
  // One thread started three times, in this order; the runs counted so far after each.
  const struct {
    const char* what;
    std::function<bool()> start;
    int functionRuns;
    int bodyRuns;
  } starts[] = {
      {"create with a function", [&] { return thread.create(countingFunction); }, 1, 0},
      {"create without one runs the body", [&] { return thread.create(); }, 1, 1},
      {"create after setFunction",
       [&] {
         thread.setFunction(countingFunction);
         return thread.create();
       },
       2, 1},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    ASSERT_TRUE(start.start());
    // The thread is not stopped between the rows, so each later create starts from an object whose
    // last run has ended but was never stopped by the test.
    ASSERT_TRUE(eventually([&] { return thread.isFinished(); }));
    EXPECT_EQ(gFunctionRuns, start.functionRuns);
    EXPECT_EQ(thread.bodyRuns, start.bodyRuns);
  }
}

// Has the signature of pthread_create and returns the error that call gives when the system lacks
// the resources for another thread.
int refuseStart(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

TEST(ThreadTest, CreateReturnsFalseWhenTheSystemRefuses) {
  CountingThread thread;
  const auto previous = tavlo::platform::setThreadStarter(refuseStart);
  // An EXPECT and not an ASSERT, so that a failure still reaches the next line. The starter is
  // shared, and leaving the refusing one in place would break later tests.
  EXPECT_FALSE(thread.create());
  tavlo::platform::setThreadStarter(previous);
  EXPECT_FALSE(thread.isExecute());
  EXPECT_FALSE(thread.getID().bValid);
  EXPECT_FALSE(thread.stop());
  // A refused start must not spoil the object: it starts normally once the real starter is back.
  ASSERT_TRUE(thread.create());
  EXPECT_TRUE(thread.stop());
  EXPECT_EQ(thread.bodyRuns, 1);
}

class MonitorThread : public tavlo::Thread {
public:
  ~MonitorThread() override { stop(); }
  std::atomic<int> result{-1};
  // Set before create, so the new thread sees it without further locking.
  long ms = -1;

protected:
  void procThread() override { result = wait(ms) ? 1 : 0; }
};

TEST(ThreadTest, OwnMonitorWaitEndsOnNotifyOrTimeOut) {
  const struct {
    const char* what;
    long ms;                        // the wait's time-out
    void (*nudge)(MonitorThread&);  // sent until the thread has finished, or none
    int result;                     // 1: woken, 0: timed out
  } cases[] = {
      {"notify", -1, [](MonitorThread& t) { t.notify(); }, 1},
      {"notifyAll", -1, [](MonitorThread& t) { t.notifyAll(); }, 1},
      {"time-out", 20, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MonitorThread thread;
    thread.ms = c.ms;
    ASSERT_TRUE(thread.create());
    // A notify before the wait is lost, so notify until it lands.
    ASSERT_TRUE(eventually([&] {
      // Runs on each poll, and a nudge sent after the wait has ended does no harm. The time-out
      // row has none, so its wait must end by itself.
      if (c.nudge != nullptr) c.nudge(thread);
      return thread.isFinished();
    }));
    EXPECT_EQ(thread.result, c.result);
  }
}

TEST(ThreadTest, InvalidateWakesWaitOnOwnMonitor) {
  MonitorThread thread;
  ASSERT_TRUE(thread.create());
  thread.invalidate();  // before or during the wait: either way it ends
  ASSERT_TRUE(eventually([&] { return thread.isFinished(); }));
  EXPECT_EQ(thread.result, 1);
}

TEST(ThreadTest, FreeSleepWaitsAtLeastTheMicroseconds) {
  const auto start = Clock::now();
  tavlo::sleep(20000);
  // 20000 microseconds are 20 ms, checked with a little slack. The zero and negative sleeps below
  // only have to return.
  EXPECT_GE(msSince(start), 18);
  tavlo::sleep(0);
  tavlo::sleep(-5);
}

// ---------------------------------------------------------------------------------------------
// Pool

// A job record with what its callback saw.
struct Probe {
  tavlo::ThreadPool::Job job{};
  std::atomic<int> runs{0};
  std::atomic<bool> onOwnWorker{false};
};

void countJob(void* argument, tavlo::WorkerThread* worker) {
  auto* probe = static_cast<Probe*>(argument);
  // The worker passed in must be the one whose thread runs the callback, not just any worker of
  // the pool.
  probe->onOwnWorker = worker != nullptr && pthread_equal(worker->getID().id, pthread_self());
  ++probe->runs;
}

// The job carries the address of the probe, so the probe must stay where it is until the job has
// run or been dropped. That is why the tests size their vectors before they queue anything.
void queueProbe(tavlo::ThreadPool& pool, Probe& probe) {
  probe.job.callback = countJob;
  probe.job.argument = &probe;
  ASSERT_TRUE(pool.addJob(&probe.job));
}

// A job that holds its worker until the test opens the gate, or until the pool cancels it or
// stops the worker.
struct Blocker {
  // Chooses which signal the job waits for: the test's own gate, the worker's cancel event, or the
  // worker being invalidated. Each wait is limited to ten seconds, after which ended becomes 0 and
  // not 1.
  enum Until { kGate, kCancel, kInvalidate };
  tavlo::ThreadPool::Job job{};
  Until until = kGate;
  tavlo::Event started{false};
  tavlo::Event gate{false};
  std::atomic<int> ended{-1};  // what ended the wait: 1 when its reason came

  static void run(void* argument, tavlo::WorkerThread* worker) {
    auto* self = static_cast<Blocker*>(argument);
    self->started.set();
    bool reason = false;
    switch (self->until) {
      case kGate:
        reason = self->gate.wait(10000);
        break;
      case kCancel:
        reason = worker->getCancelEvent().wait(10000);
        break;
      case kInvalidate:
        reason = worker->sleep(10000);
        break;
    }
    self->ended = reason ? 1 : 0;
  }
  void queue(tavlo::ThreadPool& pool) {
    job.callback = run;
    job.argument = this;
    pool.addJob(&job);
    // Returns only when the job is running, so the caller can count on one worker being occupied.
    // A worker has to be free for that, or the wait runs out.
    ASSERT_TRUE(started.wait(10000));
  }
};

TEST(ThreadPoolTest, RunsEveryJobExactlyOnceUnderLoadFromSeveralProducers) {
  constexpr int kProducers = 4;
  constexpr int kJobsEach = 500;
  tavlo::ThreadPool pool;
  ASSERT_TRUE(pool.initialize(4, 0));
  EXPECT_EQ(pool.getNumThreads(), 4);
  std::vector<Probe> probes(kProducers * kJobsEach);
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    // p is captured by value because the loop goes on changing it. Each producer then fills its
    // own range: p = 2 with i = 3 uses probe 1003, so no two threads share one.
    producers.emplace_back([&, p] {
      for (int i = 0; i < kJobsEach; ++i) queueProbe(pool, probes[p * kJobsEach + i]);
    });
  }
  for (auto& t : producers) t.join();
  ASSERT_TRUE(pool.waitIdle(60000));
  int wrong = 0, offWorker = 0;
  for (const Probe& probe : probes) {
    // Counts jobs that were lost as well as jobs that ran twice.
    wrong += probe.runs != 1;
    offWorker += !probe.onOwnWorker;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(offWorker, 0);
  EXPECT_EQ(pool.getNumQueued(), 0);
  EXPECT_EQ(pool.getNumRunning(), 0);
}

struct Ordered {
  tavlo::ThreadPool::Job job{};
  int index = 0;
  std::vector<int>* order = nullptr;
  static void run(void* argument, tavlo::WorkerThread*) {
    auto* self = static_cast<Ordered*>(argument);
    tavlo::sleep(200);  // give waitIdle a chance to return too early
    // Appends without a lock, which holds only because the pool in this test has a single worker.
    self->order->push_back(self->index);
  }
};

TEST(ThreadPoolTest, OneWorkerRunsJobsInTheOrderAddedAndWaitIdleFollowsTheLast) {
  tavlo::ThreadPool pool;
  ASSERT_TRUE(pool.initialize(1, 0));
  Blocker blocker;
  blocker.queue(pool);
  std::vector<int> order;
  std::vector<Ordered> jobs(10);
  for (int i = 0; i < 10; ++i) {
    jobs[i].index = i;
    jobs[i].order = &order;
    jobs[i].job = {Ordered::run, &jobs[i], nullptr};
    pool.addJob(&jobs[i].job);
  }
  // The blocker keeps the only worker busy, so all ten are still queued. The running blocker
  // itself is not counted.
  EXPECT_EQ(pool.getNumQueued(), 10);
  blocker.gate.set();
  // The vector may be read here only if waitIdle returns after the last job has ended, not merely
  // after it was taken from the queue.
  ASSERT_TRUE(pool.waitIdle(-1));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(ThreadPoolTest, WaitIdleHonoursItsTimeOut) {
  tavlo::ThreadPool pool;
  EXPECT_TRUE(pool.waitIdle(0)) << "a new pool is idle";
  ASSERT_TRUE(pool.initialize(2, 0));
  EXPECT_TRUE(pool.waitIdle(0));
  Blocker blocker;
  blocker.queue(pool);
  // The queue is empty by now, so a running job alone must keep the pool from being idle.
  EXPECT_FALSE(pool.waitIdle(0));
  const auto start = Clock::now();
  EXPECT_FALSE(pool.waitIdle(30));
  EXPECT_GE(msSince(start), 25);
  EXPECT_EQ(pool.getNumRunning(), 1);
  blocker.gate.set();
  EXPECT_TRUE(pool.waitIdle(-1));
  EXPECT_EQ(pool.getNumRunning(), 0);
}

TEST(ThreadPoolTest, TerminateStopsRunningJobsWorkerAndLeavesQueuedJobsUnrun) {
  tavlo::ThreadPool pool;
  ASSERT_TRUE(pool.initialize(1, 0));
  Blocker blocker;
  blocker.until = Blocker::kInvalidate;
  blocker.queue(pool);
  std::vector<Probe> probes(5);
  for (Probe& probe : probes) queueProbe(pool, probe);
  pool.terminate();
  // The job waits in the worker's sleep, which returns true only on invalidation, so terminate
  // must have invalidated the worker before waiting for it.
  EXPECT_EQ(blocker.ended, 1) << "the running job saw its worker stop";
  for (const Probe& probe : probes) EXPECT_EQ(probe.runs, 0);
  EXPECT_EQ(pool.getNumThreads(), 0);
  EXPECT_EQ(pool.getWorker(0), nullptr);
  // Terminate ends the workers but does not empty the queue: the five jobs stay counted and unrun.
  EXPECT_EQ(pool.getNumQueued(), 5);
  pool.terminate();  // nothing left: a second call is harmless
}

TEST(ThreadPoolTest, CancelDropsQueuedJobsAndSignalsTheRunningOne) {
  tavlo::ThreadPool pool;
  ASSERT_TRUE(pool.initialize(1, 0));
  Blocker blocker;
  blocker.until = Blocker::kCancel;
  blocker.queue(pool);
  std::vector<Probe> dropped(3);
  for (Probe& probe : dropped) queueProbe(pool, probe);
  pool.cancel();
  // The queue is empty as soon as cancel returns, while the running job may need a moment more,
  // which the waitIdle covers.
  EXPECT_EQ(pool.getNumQueued(), 0);
  ASSERT_TRUE(pool.waitIdle(-1));
  EXPECT_EQ(blocker.ended, 1);
  for (const Probe& probe : dropped) EXPECT_EQ(probe.runs, 0);

  // A job queued after the cancel is not cancelled by it.
  std::atomic<int> sawCancel{-1};
  struct Late {
    tavlo::ThreadPool::Job job;
    std::atomic<int>* saw;
  } late{
      {[](void* a, tavlo::WorkerThread* w) { *static_cast<Late*>(a)->saw = w->isCancelled() ? 1 : 0; }, &late, nullptr},
      &sawCancel};
  pool.addJob(&late.job);
  ASSERT_TRUE(pool.waitIdle(-1));
  EXPECT_EQ(sawCancel, 0);
}

TEST(ThreadPoolTest, CancelOnIdlePoolKeepsItIdleAndIdleWorkersUncancelled) {
  tavlo::ThreadPool pool;
  ASSERT_TRUE(pool.initialize(2, 0));
  pool.cancel();
  EXPECT_TRUE(pool.waitIdle(0));
  // If the cancel had been remembered by the idle workers or the pool, this later job would be
  // dropped and its count would stay 0.
  Probe probe;
  queueProbe(pool, probe);
  ASSERT_TRUE(pool.waitIdle(-1));
  EXPECT_EQ(probe.runs, 1);
}

TEST(ThreadPoolTest, PoolWithoutWorkersRunsNothingAndCancelMakesItIdle) {
  // Zero and a negative count are both accepted and give a pool without workers.
  for (long count : {0L, -3L}) {
    tavlo::ThreadPool pool;
    ASSERT_TRUE(pool.initialize(count, 0));
    EXPECT_EQ(pool.getNumThreads(), 0);
    std::vector<Probe> probes(2);
    for (Probe& probe : probes) queueProbe(pool, probe);
    // Queued jobs alone keep the pool from being idle, and with nobody to run them the wait must
    // time out.
    EXPECT_FALSE(pool.waitIdle(30));
    EXPECT_EQ(pool.getNumQueued(), 2);
    pool.cancel();
    EXPECT_TRUE(pool.waitIdle(0));
    for (const Probe& probe : probes) EXPECT_EQ(probe.runs, 0);
  }
}

TEST(ThreadPoolTest, InitializeOnRunningPoolReplacesItsWorkers) {
  tavlo::ThreadPool pool;
  ASSERT_TRUE(pool.initialize(2, 0));
  // Only shows that the first set of workers existed. The pointer is not used again, because the
  // second initialize replaces that set.
  tavlo::WorkerThread* old = pool.getWorker(0);
  ASSERT_NE(old, nullptr);
  ASSERT_TRUE(pool.initialize(3, 0));
  EXPECT_EQ(pool.getNumThreads(), 3);
  // With three workers the valid indices are 0 to 2, and one past the end gives null.
  EXPECT_EQ(pool.getWorker(3), nullptr);
  std::vector<Probe> probes(20);
  for (Probe& probe : probes) queueProbe(pool, probe);
  ASSERT_TRUE(pool.waitIdle(-1));
  for (const Probe& probe : probes) EXPECT_EQ(probe.runs, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pool.getWorker(i)->getPool(), &pool);
}

std::atomic<int> gStartsLeft{0};
int startSomeThenRefuse(pthread_t* thread, const pthread_attr_t* attr, void* (*entry)(void*), void* argument) {
  // The old value is compared before it is lowered: with 2 to begin with, calls see 2 and 1 and
  // start a thread, and the third sees 0 and is refused.
  if (gStartsLeft-- <= 0) return EAGAIN;
  return pthread_create(thread, attr, entry, argument);
}

TEST(ThreadPoolTest, FailedWorkerStartStopsTheOthersAndLeavesPoolUsable) {
  tavlo::ThreadPool pool;
  gStartsLeft = 2;
  const auto previous = tavlo::platform::setThreadStarter(startSomeThenRefuse);
  // Asks for four workers and fails at the third, so two running ones have to be stopped again.
  // Being an EXPECT, it lets the starter be restored even if it fails.
  EXPECT_FALSE(pool.initialize(4, 0));
  tavlo::platform::setThreadStarter(previous);
  EXPECT_EQ(pool.getNumThreads(), 0);
  EXPECT_EQ(pool.getWorker(0), nullptr);

  ASSERT_TRUE(pool.initialize(2, 0));
  Probe probe;
  queueProbe(pool, probe);
  ASSERT_TRUE(pool.waitIdle(-1));
  EXPECT_EQ(probe.runs, 1);
}

struct StackJob {
  tavlo::ThreadPool::Job job{};
  size_t stackSize = 0;
  static void run(void* argument, tavlo::WorkerThread*) {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
    // Written on the worker and read by the test after waitIdle has returned.
    pthread_attr_getstacksize(&attr, &static_cast<StackJob*>(argument)->stackSize);
    pthread_attr_destroy(&attr);
  }
};

TEST(ThreadPoolTest, WorkersGetTheStackSizeOfInitialize) {
  // The same rule as for a single thread: 0 gives the default of 1048576, 65536 is kept and 4096
  // is raised to 16384.
  for (auto [asked, expected] : {std::pair<unsigned long, size_t>{0, 1048576}, {65536, 65536}, {4096, 16384}}) {
    tavlo::ThreadPool pool;
    ASSERT_TRUE(pool.initialize(1, asked));
    StackJob job;
    job.job = {StackJob::run, &job, nullptr};
    pool.addJob(&job.job);
    ASSERT_TRUE(pool.waitIdle(-1));
    expectStackOf(job.stackSize, expected);
    EXPECT_EQ(pool.getWorker(0)->getStackSize(), expected) << asked;
  }
}

TEST(ThreadPoolTest, JobWithoutCallbackStillCountsAndNullJobIsRefused) {
  tavlo::ThreadPool pool;
  ASSERT_TRUE(pool.initialize(1, 0));
  EXPECT_FALSE(pool.addJob(nullptr));
  tavlo::ThreadPool::Job empty{nullptr, nullptr, nullptr};
  // The worker has to take this job and count it as done although there is nothing to call;
  // otherwise the waitIdle below would never return. The probe behind it shows that the worker
  // carries on.
  ASSERT_TRUE(pool.addJob(&empty));
  Probe probe;
  queueProbe(pool, probe);
  ASSERT_TRUE(pool.waitIdle(-1));
  EXPECT_EQ(probe.runs, 1);
}

TEST(ThreadPoolTest, OwnersShutdownOrderEndsWithRunningAndQueuedJobs) {
  // Held by pointer so that the pool can be deleted at a chosen moment, while the job records are
  // still alive.
  auto* pool = new tavlo::ThreadPool;
  ASSERT_TRUE(pool->initialize(2, 0));
  Blocker first, second;
  // Both workers are held until the cancel, so none of the four probes can start before it drops
  // them.
  first.until = second.until = Blocker::kCancel;
  first.queue(*pool);
  second.queue(*pool);
  std::vector<Probe> queued(4);
  for (Probe& probe : queued) queueProbe(*pool, probe);
  pool->cancel();
  ASSERT_TRUE(pool->waitIdle(-1));
  delete pool;
  EXPECT_EQ(first.ended, 1);
  EXPECT_EQ(second.ended, 1);
  for (const Probe& probe : queued) EXPECT_EQ(probe.runs, 0);
}

}  // namespace
