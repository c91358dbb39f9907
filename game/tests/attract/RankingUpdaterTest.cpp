// The ranking updater and the rank-table refresh on a game clock moved by hand: which kinds
// start on which links, the order of the downloads, refusals, a second start while busy, the
// deadline (network error 4, backup written, kind dropped, session offline), a server that is
// not available (result 13), and terminate waiting for a running job (also under
// ThreadSanitizer).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/Sequence.h"
#include "game/app/Timer.h"
#include "game/attract/AttractMakers.h"
#include "game/attract/RankingUpdater.h"
#include "game/attract/SeqUpdateRankTable.h"
#include "game/tests/attract/AttractFakes.h"
#include "game/tests/util/CabinetFixture.h"

namespace attract_test {
namespace {

using U = cRankingUpdater;
using Strings = std::vector<std::string>;

// Runs the updater's jobs against a fake database that records each download by name and can be
// told to hold it, refuse it or ignore a stop. Deadlines are measured on the game clock while the
// downloads run on a worker in real time, so the helpers keep the two apart. A test sets the
// links, then the fake's switches, then starts a set of kinds and ticks until the updater idles.
// The refresh fixture further down reuses this setup, but there a sequence with its own updater
// does the ticking.
class RankingUpdater : public cabinet_services_test::CabinetServicesFixture {
protected:
  void SetUp() override {
    CabinetServicesFixture::SetUp();
    system_ = &startSystem();
    system_->Backup.create();
    clock_ = std::make_unique<cTimer>();
    // A start made before the clock moves, with a limit of 15000, is due at 1000 + 15000 = 16000.
    cTimer::_nFrameTime = 1000;
    cTimer::_nBaseOffset = 0;
    links_ = std::make_unique<Links>();
  }
  void TearDown() override {
    db_.hold = false;
    // The updater is a member and outlives TearDown, so it is ended here, while the links, the
    // clock and the system still exist.
    updater_.terminate();
    links_.reset();
    clock_.reset();
    CabinetServicesFixture::TearDown();
  }
  static void advance(int32_t ms) { cTimer::_nFrameTime += ms; }
  // Ticks until idle, letting each download finish first; the calls made.
  Strings runToIdle() {
    // Twenty rounds of 16 ms move the clock by 320 ms at most, far below the 15000 ms limits, so
    // no download turns late here. The job is settled before the tick so that each tick finds a
    // finished download to act on.
    for (int i = 0; i < 20 && !updater_.isJobIdling(); ++i) {
      EXPECT_TRUE(FakeRankingDB::settle(updater_.getJob()));
      advance(16);
      updater_.tick();
    }
    EXPECT_TRUE(updater_.isJobIdling());
    return db_.calls;
  }
  // Ticks as the frames would (bounded in real time) until the updater idles.
  bool tickUntilIdle() {
    // The clock stands still in this loop, so a deadline cannot be what ends the job. The sleeps
    // give the worker at least two real seconds in all before the loop gives up.
    for (int i = 0; i < 20000 && !updater_.isJobIdling(); ++i) {
      updater_.tick();
      if (!updater_.isJobIdling()) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return updater_.isJobIdling();
  }
  int32_t lateErrors() { return system_->Backup.getBookKeeping().getNetError(U::kNetErrorLate); }

  cSystem* system_ = nullptr;
  std::unique_ptr<cTimer> clock_;
  std::unique_ptr<Links> links_;
  FakeRankingDB db_;
  // Declared after db_, so it is destroyed before it.
  U updater_;
};

TEST_F(RankingUpdater, KindsStartByTheirLinksInOrder) {
  struct Case {
    const char* what;
    bool store, network;
    uint32_t kinds;
    bool started;
    Strings calls;
  };
  // The kinds are bits: 0x03 covers the two network downloads and 0x0C the two store ones. 0x0F
  // with only the store link therefore shrinks to the 0x0C part, and 0x03 has nothing left to
  // start. 0x10 starts nothing by itself; it only qualifies the ten-best bit 0x01.
  const Case cases[] = {
      {"no link", false, false, 0x0F, false, {}},
      {"0x10 alone", true, true, 0x10, false, {}},
      {"store only", true, false, 0x0F, true, {"store ten-best", "store car-best"}},
      {"store only, network kinds", true, false, 0x03, false, {}},
      {"network kinds", true, true, 0x03, true, {"ten-best", "car-best"}},
      {"all", true, true, 0x0F, true, {"ten-best", "car-best", "store ten-best", "store car-best"}},
      {"current event", true, true, 0x11, true, {"ten-best"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    links_->set(c.store, c.network);
    // The rows share one updater and one fake, so both are put back before each start.
    db_.calls.clear();
    updater_.initialize();
    EXPECT_EQ(updater_.startJob(c.kinds, 15000), c.started);
    if (!c.started) {
      EXPECT_TRUE(updater_.isJobIdling());
      EXPECT_TRUE(db_.calls.empty());
      continue;
    }
    EXPECT_EQ(runToIdle(), c.calls);
    EXPECT_EQ(updater_.getCurrent(), 0u);
    EXPECT_EQ(updater_.getDeadline(), 0);
  }
}

TEST_F(RankingUpdater, ASecondStartWhileBusyIsRefused) {
  links_->set(true, true);
  db_.hold = true;
  ASSERT_TRUE(updater_.startJob(0x0F, 15000));
  EXPECT_FALSE(updater_.startJob(0x0F, 15000));
  EXPECT_EQ(updater_.getCurrent(), 0x01u);
  // Still the deadline of the first start; the refused one has not touched it.
  EXPECT_EQ(updater_.getDeadline(), 1000 + 15000);
  db_.hold = false;
  // Four calls, not eight: the refused start has queued nothing for later.
  EXPECT_EQ(runToIdle().size(), 4u);
  EXPECT_TRUE(updater_.startJob(0x04, 15000)) << "idle again: it starts";
  runToIdle();
}

TEST_F(RankingUpdater, ALateDownloadCountsOnceDropsItsKindAndMarksThePlayOffline) {
  links_->set(true, true);
  // The updater is not handed this object, yet its flags change below: a play in progress is found
  // without being passed in.
  cGameSession session;
  db_.hold = true;
  ASSERT_TRUE(updater_.startJob(0x03, 15000));
  // The clock reaches 16000, exactly the deadline, and the tick leaves the job alone. One more
  // millisecond makes it late, so the limit itself is still in time.
  advance(15000);
  updater_.tick();
  EXPECT_EQ(updater_.getState(), U::kSTATE_RUNNING) << "at the deadline, not yet late";
  EXPECT_EQ(lateErrors(), 0);
  advance(1);
  updater_.tick();
  EXPECT_EQ(lateErrors(), 1);
  EXPECT_EQ(updater_.getState(), U::kSTATE_STOP_REQUESTED);
  // 0x03 without the ten-best bit 0x01 leaves 0x02. That kind is still abandoned afterwards: the
  // calls at the end hold no car-best.
  EXPECT_EQ(updater_.getKinds(), 0x02u) << "the late kind dropped";
  EXPECT_NE(session.ulFlags & U::kSessionOffline, 0u);
  EXPECT_FALSE(links_->monitor->abServerAlive[iNetStatHost::kSERVER_DB]);
  // The job runs on: it is stopped and the rest abandoned.
  updater_.tick();
  EXPECT_EQ(updater_.getState(), U::kSTATE_WAITING);
  ASSERT_TRUE(FakeRankingDB::settle(updater_.getJob()));
  updater_.tick();
  EXPECT_TRUE(updater_.isJobIdling());
  EXPECT_EQ(db_.calls, (Strings{"ten-best"}));
  EXPECT_EQ(lateErrors(), 1) << "counted once";
}

TEST_F(RankingUpdater, AnUnavailableServerMovesOnAndMarksNetworkKindsOnly) {
  links_->set(true, true);
  cGameSession session;
  // A refused download is still recorded in calls, so the lists below show that the updater tried
  // the next kind after each refusal.
  db_.refuse = true;
  ASSERT_TRUE(updater_.startJob(0x0C, 15000));
  EXPECT_EQ(runToIdle(), (Strings{"store ten-best", "store car-best"}));
  EXPECT_EQ(session.ulFlags & U::kSessionOffline, 0u) << "a store download marks nothing";
  EXPECT_TRUE(links_->monitor->abServerAlive[iNetStatHost::kSERVER_DB]);
  db_.calls.clear();
  ASSERT_TRUE(updater_.startJob(0x03, 15000));
  EXPECT_EQ(runToIdle(), (Strings{"ten-best", "car-best"}));
  EXPECT_NE(session.ulFlags & U::kSessionOffline, 0u);
  EXPECT_FALSE(links_->monitor->abServerAlive[iNetStatHost::kSERVER_DB]);
  // A refusal is not a late download, so the backup's count stays at zero even though the network
  // kinds marked the play offline.
  EXPECT_EQ(lateErrors(), 0);
}

TEST_F(RankingUpdater, TheCurrentEventTenBestTakesThePlayersDataOnlyWithAPlay) {
  links_->set(true, true);
  cEventManager events;
  cEventManager::_pInstance = &events;
  // Two conditions decide the download with the player's data: bit 0x08 in the event's flags and a
  // play in progress. 0x09 without a session fails the second, and 0x01 with a session fails the
  // first.
  events.current.usFlags = 0x09;
  ASSERT_TRUE(updater_.startJob(0x11, 15000));
  EXPECT_EQ(runToIdle(), (Strings{"ten-best"})) << "no play: the plain download";
  db_.calls.clear();
  cGameSession session;
  session.initialize();
  ASSERT_TRUE(updater_.startJob(0x11, 15000));
  EXPECT_EQ(runToIdle(), (Strings{"ten-best with player"}));
  db_.calls.clear();
  events.current.usFlags = 0x01;
  ASSERT_TRUE(updater_.startJob(0x11, 15000));
  EXPECT_EQ(runToIdle(), (Strings{"ten-best"}));
  // The instance points at a local of this test, so it must be cleared before that local goes out
  // of scope.
  cEventManager::_pInstance = nullptr;
}

TEST_F(RankingUpdater, StopJobEndsIdleOnceTheJobHasLeft) {
  links_->set(true, true);
  db_.hold = true;
  ASSERT_TRUE(updater_.startJob(0x0F, 15000));
  updater_.stopJob();
  updater_.tick();
  EXPECT_FALSE(updater_.isJobIdling());
  EXPECT_TRUE(tickUntilIdle());
  // 0x0F asked for four downloads; the stop leaves the other three unstarted, and the first ended
  // although hold was never released.
  EXPECT_EQ(db_.calls.size(), 1u);
}

// A worker may take the job off the queue just after the cancel looked there and mark it
// running just after the stop request looked at it: the request is lost, and the updater must
// ask again while it waits, or it waits for the whole download.
TEST_F(RankingUpdater, AStopRequestLostBetweenPickAndStartIsAskedAgain) {
  links_->set(true, true);
  db_.hold = true;
  // A deaf fake does not react to the first stop request, which keeps the job in the requested
  // state long enough to be rewritten below.
  db_.deaf = true;
  ASSERT_TRUE(updater_.startJob(0x0F, 15000));
  while (!db_.entered) std::this_thread::yield();
  updater_.stopJob();
  updater_.tick();
  // The job as the lost window leaves it: running, nothing asked of it.
  ASSERT_EQ(updater_.getJob().getState(), cJobDesc::kSTATE_TERMINATE_REQUESTED);
  // Puts the job back to running by hand, which stands for the worker overwriting the request.
  // Hold is still on, so only a repeated request can end the download.
  const_cast<cJobDesc&>(updater_.getJob()).setState(cJobDesc::kSTATE_RUNNING);
  db_.deaf = false;
  EXPECT_TRUE(tickUntilIdle()) << "the job was never asked to stop again";
  EXPECT_EQ(updater_.getJob().slResult, 4) << "it ended on the stop, not on its own";
}

TEST_F(RankingUpdater, TerminateWaitsForTheRunningJob) {
  links_->set(true, true);
  db_.hold = true;
  ASSERT_TRUE(updater_.startJob(0x01, 15000));
  while (!db_.entered) std::this_thread::yield();
  // The loop above has made sure the download is under way, so this covers a running job and not
  // one still in the queue. Hold stays on, and result 4 is the one a stopped job leaves.
  updater_.terminate();
  EXPECT_TRUE(updater_.getJob().isFinished()) << "the worker has let go";
  EXPECT_EQ(updater_.getJob().slResult, 4);
}

// ---- The refresh sequence ----

class RankTableRefresh : public RankingUpdater {
protected:
  void SetUp() override {
    RankingUpdater::SetUp();
    manager_ = std::make_unique<cSequenceManager>();
  }
  void TearDown() override {
    // The manager goes first, so its sequences are gone before the links and the clock they run
    // on.
    manager_.reset();
    RankingUpdater::TearDown();
  }
  std::unique_ptr<cSequenceManager> manager_;
};

TEST_F(RankTableRefresh, OfflineMarksThePlayAndEnds) {
  // With the store link alone the updater itself would accept the store kinds, but the sequence
  // downloads nothing unless the network is up.
  links_->set(true, false);
  cGameSession session;
  auto* seq = new seqUpdateRankTable(false);
  ASSERT_GE(manager_->regist(seq, -1, false), 0);
  manager_->routine(false);
  EXPECT_STREQ(seq->strName, "UpdateRankTable");
  EXPECT_NE(session.ulFlags & U::kSessionOffline, 0u);
  manager_->routine(false);
  manager_->routine(false);
  EXPECT_EQ(manager_->getSequence(0), nullptr) << "ended";
  EXPECT_TRUE(db_.calls.empty());
}

TEST_F(RankTableRefresh, OnlineDownloadsItsKindsAgainst20Seconds) {
  struct Case {
    bool currentEvent;
    Strings calls;
  };
  for (const Case& c : {Case{false, {"ten-best", "car-best", "store ten-best", "store car-best"}}, Case{true, {"ten-best"}}}) {
    links_->set(true, true);
    db_.calls.clear();
    db_.hold = true;
    // Made as the start-up's flow makes it.
    auto* seq = dynamic_cast<seqUpdateRankTable*>(attract_makers::seqUpdateRankTable(c.currentEvent));
    ASSERT_NE(seq, nullptr);
    const int32_t slot = manager_->regist(seq, -1, false);
    ASSERT_GE(slot, 0);
    manager_->routine(false);
    manager_->routine(false);
    // The clock has not moved since the sequence was registered, so this holds whichever of the
    // two frames started the job.
    EXPECT_EQ(seq->getUpdater().getDeadline(), cTimer::getGameTime() + 20000);
    db_.hold = false;
    // Forty frames of 16 ms add 640 ms, well inside the 20000 ms limit. The slot is checked before
    // seq is used, because the sequence is gone once its slot is empty.
    for (int i = 0; i < 40 && manager_->getSequence(slot) != nullptr; ++i) {
      FakeRankingDB::settle(seq->getUpdater().getJob());
      advance(16);
      manager_->routine(false);
    }
    EXPECT_EQ(manager_->getSequence(slot), nullptr);
    EXPECT_EQ(db_.calls, c.calls);
  }
}

}  // namespace
}  // namespace attract_test
