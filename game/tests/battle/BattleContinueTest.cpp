// The battle continue steps, frame by frame under a sequence manager on the 2D layer: a credit
// service whose coins the test inserts, the closing time, the operator's switches and limits,
// the store network, the scripted player database behind the record update (its answers
// scripted per try, or a slow job on the pool), and for the event play the current event's fee
// and the player's points. Each case gives its set-up and presses; the result, the bookkeeping
// and the session marks are checked.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/app/EventInfo.h"
#include "game/battle/ContinueYNSelector.h"
#include "game/battle/SeqNetContinue.h"
#include "game/battle/SeqVSContinue.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/tests/battle/BattleFixture.h"
#include "game/tests/sequence/EntryFixture.h"
#include "game/util/JobThread.h"

namespace {

using battle_test::BattleFixture;

// The hooks installed in SetUp() are lambdas without captures, so what they return has to live at
// file level. SetUp() resets both values, because a case may change them.
int32_t g_minutes = 31;
bool g_storeReady = true;

// The scripted database whose record update can also run long on the pool, not looking at its
// stop request.
class SlowUpdateDB : public entry_test::ScriptedPlayerDB {
public:
  // 0 leaves the update to the scripted answers; a positive value takes effect only with a pool
  // started by startPool().
  int32_t updateRunsMs = 0;
  // Counted up on the pool's thread and read on the test's, hence atomic.
  std::atomic<int> updatesFinished{0};
  // A static function, as the job holds a plain function and one argument; the database itself
  // travels in pArg. The result is stored before the count goes up, so a count of 1 means the
  // job's result is already there.
  static int32_t slowUpdate(cJobDesc* job) {
    auto* db = static_cast<SlowUpdateDB*>(job->pArg);
    std::this_thread::sleep_for(std::chrono::milliseconds(db->updateRunsMs));
    job->slResult = 0;
    ++db->updatesFinished;
    return 0;
  }
  int32_t update(cJobDesc* job, cPlayerData* data) override {
    if (updateRunsMs > 0 && cJobThread::_pInstance != nullptr) {
      // The base class's update() is bypassed on this path, so the call has to be counted here for
      // the tests that read calls["update"].
      ++calls["update"];
      // Function and argument must be in place before addJob(), since a worker may take the job at
      // once. The 0 returned below only says that the job was handed over, not that the record is
      // written.
      job->pJobFunc = slowUpdate;
      job->pArg = this;
      cJobThread::_pInstance->addJob(job);
      return 0;
    }
    return ScriptedPlayerDB::update(job, data);
  }
};

class BattleContinue : public BattleFixture {
public:
  void SetUp() override {
    BattleFixture::SetUp();
    // A fatal failure in the base's SetUp() returns only from that function; going on would use
    // members it may not have made.
    if (HasFatalFailure()) return;
    g_minutes = 31;
    g_storeReady = true;
    seqBattleContinue::_pMinutesTillCloseTime = [] { return g_minutes; };
    seqVSContinue::_pStoreNetworkReady = [] { return g_storeReady; };
    // The defaults the case table builds on: the continue allowed, win limits of 3, 500 points and
    // a lost race. race(0) in a case makes the player the winner instead.
    system_.Config.bUseContinue = true;
    system_.Config.nInShopWinLimit = 3;
    system_.Config.nOstravWinLimit = 3;
    settings().NetStrWinLimitBonus = 3000;
    player().drvPoint = 500;
    race(1);
  }
  void TearDown() override {
    // The sequences go first, because one of them may still own a job that runs on the pool. The
    // hooks are cleared so that no later test calls into this one's values.
    seqs_.reset();
    if (pool_ != nullptr) {
      pool_.reset();
      cJobThread::_pInstance = nullptr;
    }
    seqBattleContinue::_pMinutesTillCloseTime = nullptr;
    seqVSContinue::_pStoreNetworkReady = nullptr;
    BattleFixture::TearDown();
  }
  // An event that cannot be refused for its date or hour: no last day, and open from minute 0 to
  // 1440. That leaves the fee against the points to decide, so 99 points against a fee of 100 fall
  // one short.
  void eventPlay(int32_t fee, int32_t points) {
    session_->ulEventPlayWord |= 1u << 5;
    events_->current.ulEventID = 0x10;
    events_->current.slEntryPoints = fee;
    events_->current.usLastDay = cEventInfo::kNoDate;
    events_->slOpenMinute = 0;
    events_->slCloseMinute = 24 * 60;
    player().drvPoint = points;
  }
  // Must be called before the sequence asks for the update, or SlowUpdateDB falls back to the
  // scripted answers.
  void startPool() {
    pool_ = std::make_unique<cJobThread>();
    pool_->initialize(1);
    cJobThread::_pInstance = pool_.get();
  }
  // Runs with presses by frame number and a coin at that frame; the result.
  int32_t runCase(const std::map<int, uint32_t>& presses, int coinAt = -1) {
    // Frames are numbered from this call and not from start(), so frames a test has already run
    // are not included. The limit of 3000 frames is 60 s of game time.
    for (int f = 0; f < 3000 && current() != nullptr; ++f) {
      // Exactly the price of one credit, put in before the frame runs, so that this very frame can
      // see it.
      if (f == coinAt) credit_.coins = credit_.price;
      const auto it = presses.find(f);
      // A press lasts a single frame; frames without an entry run with no buttons.
      frame1(it != presses.end() ? it->second : 0);
    }
    EXPECT_EQ(current(), nullptr) << "the step never ended";
    elapsed_ = sinceStart();
    return result_;
  }

  // Declared before the pool, so it is destroyed after it and the pointer a job keeps in pArg
  // stays valid.
  SlowUpdateDB pdb_;
  std::unique_ptr<cJobThread> pool_;
};

constexpr uint32_t kStart = cUi::kBTN_START;
constexpr uint32_t kLeft = cUi::kBTN_STEP_LEFT;
constexpr uint32_t kRight = cUi::kBTN_STEP_RIGHT;

struct Case {
  const char* name;
  bool network;
  // Passed on as the constructor's first argument. The two steps read it differently: a winner's
  // case uses 1 in store but 0 on the network.
  long kind;
  bool winLimit;
  // Run after SetUp() and before the sequence is made, so it can override the defaults; nullptr
  // keeps them.
  std::function<void(BattleContinue&)> setUp;
  std::map<int, uint32_t> presses;
  // -1 means no coin, as no frame has that number.
  int coinAt;
  int32_t result;
  bool continued;  // a continued play in the bookkeeping
  int32_t minMs, maxMs;
  // Each must be heard at least once; other sounds do not fail the case.
  std::vector<std::string> cues;
};

class BattleContinueCases : public BattleContinue, public ::testing::WithParamInterface<Case> {};

TEST_P(BattleContinueCases, ResultBookkeepingAndTime) {
  const Case& c = GetParam();
  if (c.setUp) c.setUp(*this);
  if (c.network) {
    start(new seqNetContinue(c.kind, c.winLimit));
  } else {
    start(new seqVSContinue(c.kind, c.winLimit));
  }
  EXPECT_EQ(runCase(c.presses, c.coinAt), c.result);
  EXPECT_EQ(system_.Backup.getBookKeeping().isContinued(), c.continued);
  EXPECT_GE(elapsed_, c.minMs);
  EXPECT_LE(elapsed_, c.maxMs);
  for (const std::string& cue : c.cues) EXPECT_GE(heard(cue), 1) << cue;
  EXPECT_EQ(credit_.nCreditMode, kCREDIT_MODE_NONE) << "no credit mode left behind";
}

// At 20 ms a frame, START at frame 60 comes at 1200 ms, past the second in which the store's step
// ignores input, while frame 10 (200 ms) is dropped and the countdown answers no. On the network
// each update try takes about 2000 ms, hence 6000 + 3000 for three failures and 4000 + 10000 when
// the second try succeeds. A script's last answer repeats, so {7} fails every try.
const Case kCases[] = {
    {"VS: the countdown answers no with the cursor on yes", false, 0, false, nullptr, {}, -1, 0, false, 10000 + 500,
     12000, {"kettei_norm", "time_aleat_light"}},
    {"VS: free play continues without the coin dialog", false, 0, false, [](BattleContinue& t) { t.credit_.setFree(true); },
     {{60, kStart}}, -1, 1, true, 1000, 1500, {"kettei_norm"}},
    {"VS: input is ignored for a second", false, 0, false, [](BattleContinue& t) { t.credit_.setFree(true); },
     {{10, kStart}}, -1, 0, false, 10000, 12000, {}},
    {"VS: yes and a coin", false, 0, false, nullptr, {{60, kStart}}, 80, 1, true, 1000, 2000, {}},
    {"VS: yes but no coin", false, 0, false, nullptr, {{60, kStart}}, -1, 0, false, 11000, 22500, {}},
    {"VS: no", false, 0, false, nullptr, {{60, kRight}, {61, kStart}}, -1, 0, false, 1000, 2000, {"cursol_move"}},
    {"VS: the winner stays", false, 1, false, [](BattleContinue& t) { t.race(0); }, {}, -1, 2, false, 0, 200, {}},
    {"VS: with a limit of 1 the winner is asked", false, 1, false,
     [](BattleContinue& t) {
       t.race(0);
       t.system_.Config.nInShopWinLimit = 1;
       t.credit_.setFree(true);
     },
     {{60, kStart}}, -1, 1, true, 1000, 1500, {}},
    {"VS: closing in 20 minutes", false, 0, false, [](BattleContinue&) { g_minutes = 20; }, {}, -1, -1, false, 3000, 5000,
     {}},
    {"VS: 21 minutes still ask", false, 0, false,
     [](BattleContinue& t) {
       // The partner of the row above: 20 minutes before closing refuses, 21 still asks.
       g_minutes = 21;
       t.credit_.setFree(true);
     },
     {{60, kStart}}, -1, 1, true, 1000, 1500, {}},
    {"VS: continue switched off", false, 0, false, [](BattleContinue& t) { t.system_.Config.bUseContinue = false; }, {}, -1,
     -2, false, 0, 200, {}},
    {"VS: the store network not ready", false, 0, false, [](BattleContinue&) { g_storeReady = false; }, {}, -1, -2, false, 0,
     200, {}},
    {"VS: the straight-win limit screen", false, 1, true, nullptr, {}, -1, 0, false, 13000, 14000, {"kettei_norm"}},
    {"Net: a lost battle is asked after the record update", true, 0, false, [](BattleContinue& t) { t.credit_.setFree(true); },
     {{150, kStart}}, -1, 1, true, 3000, 5000, {}},
    {"Net: the winner stays after the record update", true, 0, false, [](BattleContinue& t) { t.race(0); }, {}, -1, 2, false,
     2000, 4000, {}},
    {"Net: with a limit of 1 the winner is asked", true, 0, false,
     [](BattleContinue& t) {
       t.race(0);
       t.system_.Config.nOstravWinLimit = 1;
     },
     {}, -1, 0, false, 12000, 15000, {"cancel"}},
    {"Net: the record update fails three times", true, 0, false,
     [](BattleContinue& t) { t.pdb_.script["update"] = {7}; }, {}, -1, 3, false, 6000 + 3000, 11000, {"miss"}},
    {"Net: the second try succeeds", true, 0, false, [](BattleContinue& t) { t.pdb_.script["update"] = {7, 0}; }, {}, -1, 0,
     false, 4000 + 10000, 17000, {}},
    {"Net: after a lost matching without network", true, 1, false, [](BattleContinue& t) { t.network_.match = false; }, {},
     -1, 3, false, 3000, 4500, {"miss"}},
    {"Net: event points below the fee", true, 2, false, [](BattleContinue& t) { t.eventPlay(100, 99); }, {}, -1, 4, false,
     2000, 3500, {}},
    {"Net: an event play at its limit ends at once", true, 0, true, [](BattleContinue& t) { t.eventPlay(100, 500); }, {}, -1,
     0, false, 0, 200, {}},
    {"Net: the limit screen skips on START", true, 0, true, nullptr, {{200, kStart}, {201, kStart}}, -1, 0, false, 4000,
     8000, {}},
    {"Net: the countdown answers no with cancel", true, 1, false, nullptr, {}, -1, 0, false, 10000, 12000, {"cancel"}},
    {"Net: closing time", true, 1, false, [](BattleContinue&) { g_minutes = 5; }, {}, -1, -1, false, 3000, 5000, {}},
};

// Test names may hold only letters, digits and underscores, so the rows' own texts cannot serve.
// The index counts from 0, and a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, BattleContinueCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(BattleContinue, LeftOnYesAndRightOnNoChangeNothing) {
  credit_.setFree(true);
  start(new seqVSContinue(0, false));
  // 60 frames are 1200 ms, enough to get past the second of ignored input; a press before that
  // would make the check for silence below pass for the wrong reason.
  for (int i = 0; i < 60; ++i) frame1();
  frame1(kLeft);
  EXPECT_EQ(heard("cursol_move"), 0);
  frame1(kRight);
  EXPECT_EQ(heard("cursol_move"), 1);
  // The title shows which answer the cursor is on, so this proves the move itself and not just its
  // sound.
  EXPECT_EQ(std::string(manager_->getMessageDialog()->getTitle()), rscDialogMessagesUTF8::continueNo.japanese[0]);
  frame1(kRight);
  EXPECT_EQ(heard("cursol_move"), 1);
  frame1(kStart);
  EXPECT_EQ(runCase({}), 0);
}

TEST_F(BattleContinue, TheLimitScreenWritesTheBonusAtOnceAndNamesTheLimit) {
  system_.Config.nInShopWinLimit = 5;
  start(new seqVSContinue(1, true));
  frame1();
  frame1();
  // 500 points and the bonus of 3000, there after two frames. The same figure at the end shows
  // that closing the screen does not add the bonus again.
  EXPECT_EQ(player().drvPoint, 3500);
  EXPECT_EQ(runCase({}), 0);
  EXPECT_EQ(player().drvPoint, 3500);
}

TEST_F(BattleContinue, AFailedRecordUpdateCountsNetworkErrorsAndMarksTheSession) {
  pdb_.script["update"] = {9};
  start(new seqNetContinue(0, false));
  EXPECT_EQ(runCase({}), seqBattleContinue::kRESULT_NET_IMPOSSIBLE);
  EXPECT_EQ(pdb_.calls["update"], 3);
  // Each of the three failed tries is counted, not just the final outcome.
  EXPECT_EQ(system_.Backup.getBookKeeping().getNetError(5), 3);
  EXPECT_NE(session_->statusWord() & seqNetContinue::kSTATUS_NOT_WRITTEN, 0u);
  // A later event continue in the same play is refused for it.
  eventPlay(0, 100);
  // With a fee of 0 and 100 points in hand, the points cannot be what refuses the play; the mark
  // left in the session is.
  start(new seqNetContinue(2, false));
  EXPECT_EQ(runCase({}), seqBattleContinue::kRESULT_EVENT_CANNOT);
}

TEST_F(BattleContinue, AnEventYesPaysTheFeeAndBillsOnce) {
  eventPlay(100, 300);
  credit_.setFree(true);
  const int32_t plays = session_->playCounter();
  start(new seqNetContinue(1, false));
  // START at frame 3 is accepted here, unlike in the store's step, and the answer is yes: the fee
  // of 100 takes 300 points down to 200.
  EXPECT_EQ(runCase({{3, kStart}}), 1);
  EXPECT_EQ(player().drvPoint, 200);
  EXPECT_GE(heard("time_extend_counter"), 1);
  EXPECT_EQ(session_->playCounter(), plays + 1);
  EXPECT_TRUE(system_.Backup.getBookKeeping().isContinued());
  EXPECT_EQ(session_->statusWord() & seqNetContinue::kSTATUS_NOT_WRITTEN, 0u);
}

TEST_F(BattleContinue, ALinkLostMarkIsClearedInsteadOfBilling) {
  // Both the mark and the billing value are set beforehand, so the zeros checked at the end can
  // only come from the step.
  session_->statusWord() |= seqNetContinue::kSTATUS_LINK_LOST;
  session_->ucBilling = 1;
  credit_.setFree(true);
  start(new seqNetContinue(1, false));
  EXPECT_EQ(runCase({{3, kStart}}), 1);
  EXPECT_EQ(session_->statusWord() & seqNetContinue::kSTATUS_LINK_LOST, 0u);
  EXPECT_EQ(session_->ucBilling, 0);
}

TEST_F(BattleContinue, AForcedEndWaitsForTheRunningUpdateJob) {
  startPool();
  pdb_.updateRunsMs = 150;
  seqNetContinue* s = start(new seqNetContinue(0, false));
  frame1();
  frame1();
  ASSERT_EQ(pdb_.calls["update"], 1);
  // This waits in real time for the worker to pick the job up. No frame runs meanwhile, so the
  // sequence cannot move on by itself.
  for (int i = 0; i < 500 && s->job.getState() != cJobDesc::kSTATE_RUNNING; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(s->job.getState(), cJobDesc::kSTATE_RUNNING);
  // Makes sure the kill below meets a job in progress; had the 150 ms already passed, the test
  // would show nothing.
  ASSERT_EQ(pdb_.updatesFinished.load(), 0) << "the job still runs";
  seqs_->killSequence(slot_);
  for (int i = 0; i < 10 && current() != nullptr; ++i) frame1();
  EXPECT_EQ(current(), nullptr);
  // The job descriptor is a member of the sequence, so a sequence freed earlier would leave the
  // worker writing its result into released memory.
  EXPECT_EQ(pdb_.updatesFinished.load(), 1) << "the sequence left only once the job had ended";
  EXPECT_NE(session_->statusWord() & seqNetContinue::kSTATUS_NOT_WRITTEN, 0u) << "not decided: the record counts as not written";
}

// No fixture is needed: the sequences are only constructed and named, never registered or run.
TEST(BattleContinueNames, Names) {
  seqNetContinue net(0, false);
  net.makeName();
  EXPECT_STREQ(net.strName, "NetContinue");
  seqVSContinue vs(0, false);
  vs.makeName();
  EXPECT_STREQ(vs.strName, "VSContinue");
}

}  // namespace
