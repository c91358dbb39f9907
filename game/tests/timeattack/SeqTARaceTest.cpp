// The time-attack run over the race core's fixture: a straight course of three sections, a
// scripted car that drives it to the goal, a carded player, the cabinet's ranking tables laid
// out in the backup and a scripted player database that answers the two ranking queries. The
// golden trace is the run's phases with the race time each began at; the other cases show the
// record, the rankings and their failures, the give-up input and the incoming challenger.
#include <gtest/gtest.h>

#include "game/tests/timeattack/TARunFixture.h"

namespace {

using namespace ta_test;

TEST_F(TARace, AFinishedRunGoesThroughEveryPhaseAtItsTime) {
  startRun();
  runToEnd();
  ASSERT_TRUE(killed());
  // The race clock starts in phase 0; phase 1 has no intro to wait for here, the start is
  // 3000 ms after it, the goal when the car gets there, then 6000 ms of the end (counted from
  // its first tick), the report's 3000 ms, the hand-over, the fade.
  ASSERT_EQ(trace_.size(), 7u);
  EXPECT_EQ(trace_[0], (Phase{seqTARace::kPHASE_BEFORE_START, 0}));
  EXPECT_EQ(trace_[1], (Phase{seqTARace::kPHASE_STANDING, kFrame}));
  EXPECT_EQ(trace_[2], (Phase{seqTARace::kPHASE_RACE, kFrame + seqTARace::kStandingMs}));
  EXPECT_EQ(trace_[3].phase, seqTARace::kPHASE_END_RACE);
  const int32_t goal = trace_[3].raceTime;
  EXPECT_EQ(trace_[4], (Phase{seqTARace::kPHASE_REPORT_TIME, goal + seqTARace::kEndMs + 2 * kFrame}));
  EXPECT_EQ(trace_[5], (Phase{seqTARace::kPHASE_RESULT, trace_[4].raceTime + seqTARace::kReportMs + kFrame}));
  EXPECT_EQ(trace_[6], (Phase{seqTARace::kPHASE_FINALIZE, trace_[5].raceTime + kFrame}));
  // The run's record: the car, the three sections summed, the flags.
  const cRecordData& r = session_.pRace->record;
  EXPECT_EQ(r.ssCarID, static_cast<int16_t>(kCar));
  const int32_t* t = session_.pRace->apSectionTime[0].get();
  EXPECT_GT(t[0], 0);
  EXPECT_EQ(r.ulTotalTime, static_cast<uint32_t>(t[0] + t[1] + t[2]));
  EXPECT_EQ(r.ulSectionTime[0], static_cast<uint32_t>(t[0]));
  EXPECT_EQ(r.ulSectionTime[1], static_cast<uint32_t>(t[1]));
  EXPECT_EQ(r.ulSectionTime[2], 0u) << "only the first n - 1 sections are split times";
  EXPECT_EQ(r.ucFlags, seqTARace::kRECORD_TIME_ATTACK);
}

TEST_F(TARace, ANewBestFillsTheCarSlotQueriesBothServersAndGivesTheNationwideRank) {
  server_.onlineRank = 4;
  startRun();
  runToEnd();
  EXPECT_EQ(seq_->slResult, 4);
  EXPECT_EQ(seq_->ucRecordUpdated, 1);
  EXPECT_TRUE(session_.pRace->bRecordUpdated);
  EXPECT_TRUE(session_.pRace->bRecordUpdatedEarlier);
  EXPECT_EQ(server_.onlineQueries, 1);
  EXPECT_EQ(server_.storeQueries, 1);
  EXPECT_EQ(session_.pRace->record.usStoreRank, 2) << "the store's answer is the rank that stays";
  const sTimeAttackRecord& slot = player().garage.records[0][0];
  EXPECT_EQ(slot.carID, kCar);
  EXPECT_EQ(slot.time, session_.pRace->record.ulTotalTime);
  EXPECT_NE(session_.ulAwardWord & seqTARace::kAWARD_TOP100, 0u);
  EXPECT_NE(session_.ulAwardWord & (1u << 8), 0u) << "the store's rank of course 0";
  EXPECT_EQ(netErrors(), 0u);
  // The cabinet's own tables hold the run at the top.
  const cRanker* top = system_.Backup.getTenBestRecord(seqTARace::kMODE_STORE, 0, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->ulValue, kPlayerId);
  EXPECT_EQ(top->ulTotal, session_.pRace->record.ulTotalTime);
}

TEST_F(TARace, TheNationwideRankNinetyNineEarnsTheAwardAndAHundredDoesNot) {
  for (const uint16_t rank : {uint16_t{99}, uint16_t{100}}) {
    SCOPED_TRACE(rank);
    server_.onlineRank = rank;
    session_.ulAwardWord = 0;
    startRun();
    runToEnd();
    EXPECT_EQ(seq_->slResult, rank);
    EXPECT_EQ((session_.ulAwardWord & seqTARace::kAWARD_TOP100) != 0, rank == 99);
    seq_->onExit(nullptr);
    session_.destroyRace();
    player().taRecords[0].reset();
    player().garage.records[0][0].reset();
    seq_ = std::make_unique<seqTARace>();
  }
}

TEST_F(TARace, AFailedQueryCountsOneNetworkErrorAndMarksThePlayOffline) {
  server_.onlineResult = 13;
  startRun();
  runToEnd();
  EXPECT_EQ(seq_->slResult, 0);
  EXPECT_EQ(netErrors(), 1u);
  EXPECT_NE(session_.statusWord() & cGameSession::kSTATUS_OFFLINE, 0u);
  EXPECT_EQ(session_.ulAwardWord & seqTARace::kAWARD_TOP100, 0u);
}

TEST_F(TARace, AQueryThatGivesNoRankEndsWithZeroAndNoError) {
  server_.onlineResult = 0;
  startRun();
  runToEnd();
  EXPECT_EQ(seq_->slResult, 0);
  EXPECT_EQ(netErrors(), 0u);
  EXPECT_EQ(session_.statusWord() & cGameSession::kSTATUS_OFFLINE, 0u);
}

TEST_F(TARace, WithoutACardOrAtTimeUpThereIsNoRecordAndNoQuery) {
  for (const bool card : {false, true}) {
    SCOPED_TRACE(card);
    if (!card) session_.ulFlags &= ~cGameSession::kSTATUS_CARD;
    if (card) session_.ulFlags |= cGameSession::kSTATUS_CARD;
    // With a card the car stands still until the time runs out.
    startRun(card ? 0.0f : 0.5f);
    runToEnd(40000);
    ASSERT_TRUE(killed());
    EXPECT_EQ(seq_->slResult, 0);
    EXPECT_EQ(seq_->ucRecordUpdated, 0);
    EXPECT_EQ(server_.onlineQueries + server_.storeQueries, 0);
    EXPECT_EQ(player().garage.records[0][0].carID, 0xFFFF);
    seq_->onExit(nullptr);
    session_.destroyRace();
    seq_ = std::make_unique<seqTARace>();
  }
}

TEST_F(TARace, GiveUpEndsTheRunBelowNinetyNinePercentOnly) {
  for (const float progress : {0.98f, 0.99f}) {
    SCOPED_TRACE(progress);
    startRun(0.0f);
    runToPhase(seqTARace::kPHASE_RACE);
    for (int i = 0; i < 5; ++i) step();
    cRace& race = *session_.pRace;
    ASSERT_EQ(race.slState, cRace::kRACE_STATE_RACING);
    race.aProgress[0].fRaceRate = progress;
    // The course fake recomputes the rate from the trip each frame: the give-up reads it first.
    seq_->tickRace();
    input_.ulTrg = cUi::kBTN_START;
    input_.ulSts = cUi::kBTN_VIEW;
    race.aProgress[0].fRaceRate = progress;
    seq_->tickRace();
    input_.ulTrg = input_.ulSts = 0;
    EXPECT_EQ(race.slTimeLeft == -1, progress < 0.99f);
    seq_->onExit(nullptr);
    session_.destroyRace();
    seq_ = std::make_unique<seqTARace>();
  }
}

TEST_F(TARace, GiveUpNeedsTheConfigurationBitAndIsOffInAOneChanceEvent) {
  struct Case {
    bool configBit;
    unsigned long flags;
    bool givesUp;
  } cases[] = {{true, 0, true}, {false, 0, false}, {true, 0x9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    uint8_t& config = session_.pGameConfig->ucData[2];
    config = c.configBit ? static_cast<uint8_t>(config | seqTARace::kCONFIG_GIVE_UP)
                         : static_cast<uint8_t>(config & ~seqTARace::kCONFIG_GIVE_UP);
    makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, race_test::straightCourse(), {&player_}, 0.0f, c.flags);
    seq_->onCreate(nullptr);
    runToPhase(seqTARace::kPHASE_RACE);
    step();
    cRace& race = *session_.pRace;
    race.aProgress[0].fRaceRate = 0.5f;
    input_.ulTrg = cUi::kBTN_START;
    input_.ulSts = cUi::kBTN_VIEW;
    seq_->tickRace();
    input_.ulTrg = input_.ulSts = 0;
    EXPECT_EQ(race.slTimeLeft == -1, c.givesUp);
    seq_->onExit(nullptr);
    session_.destroyRace();
    seq_ = std::make_unique<seqTARace>();
  }
}

TEST_F(TARace, AnIncomingChallengerEndsTheRunWithMinusOneAfterFourSeconds) {
  // Entered from the in-store battle root: the run looks for challengers.
  makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, race_test::straightCourse(), {&player_}, 0.0f, 1);
  seq_->onCreate(nullptr);
  runToPhase(seqTARace::kPHASE_RACE);
  step();
  auto* match = new race_fakes::FakeMatch(&matchLog_);
  match->progress = iMatchInterface::kPROGRESS_INCOMING;
  session_.pMatchInterface = match;
  runToPhase(seqTARace::kPHASE_INCOMING, 10);
  ASSERT_EQ(seq_->slPhase, seqTARace::kPHASE_INCOMING);
  EXPECT_EQ(session_.pRace->slAbortReason, cRace::kABORT_REASON_INCOMING);
  const int32_t start = raceTime();
  runToPhase(seqTARace::kPHASE_FINALIZE, 400);
  EXPECT_GT(raceTime() - start, seqTARace::kIncomingMs);
  EXPECT_LE(raceTime() - start, seqTARace::kIncomingMs + 2 * kFrame);
  EXPECT_EQ(seq_->slResult, -1);
  EXPECT_EQ(server_.onlineQueries + server_.storeQueries, 0);
}

TEST_F(TARace, AReportThatGivesUpOnAHangingQueryLeavesNoJobBusyAtTheEnd) {
  server_.onlineHangs = true;
  session_.ucDatabaseState = 0;
  startRun();
  runToEnd();
  ASSERT_TRUE(killed());
  EXPECT_EQ(netErrors(), 1u);
  EXPECT_EQ(seq_->slResult, 0);
  seq_->onExit(nullptr);
  EXPECT_FALSE(seqcommon::isJobBusy(seq_->onlineJob));
  EXPECT_FALSE(seqcommon::isJobBusy(seq_->storeJob));
}

TEST_F(TARace, TheMenuMusicIsSilentOneSecondAfterTheIntroBegins) {
  EXPECT_EQ(seqTARace::fadeVolume(200, 1000, 0), 200);
  EXPECT_EQ(seqTARace::fadeVolume(200, 1000, 500), 100);
  EXPECT_EQ(seqTARace::fadeVolume(200, 1000, 1000), 0);
  EXPECT_EQ(seqTARace::fadeVolume(200, 1000, 1500), 0);
  EXPECT_EQ(seqTARace::fadeVolume(900, 1000, 0), 255);
}

TEST(TARaceTargets, TheFirstEventTargetFollowsTheEventBest) {
  struct Case {
    uint32_t border1, border2, best;
    int32_t first;
  } cases[] = {
      {0, 50, 10, 2},      // no first border
      {100, 50, 0, 0},     // no event best
      {100, 50, 100, 0},   // not below the first border
      {100, 50, 60, 1},    // between the borders
      {100, 50, 50, 1},    // at the second border
      {100, 50, 49, 2},    // below both
  };
  for (const Case& c : cases) {
    EXPECT_EQ(seqTARace::firstEventTarget(c.border1, c.border2, c.best), c.first) << c.border1 << " " << c.best;
  }
}

// ---- the in-store ten best ----------------------------------------------------------------------

class TenBest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = iCourseTable::get();
    iCourseTable::install(&courses_);
    savedCars_ = iCarTable::get();
    backup_.initialize();
    backup_.layOutTables();
    ASSERT_TRUE(backup_.isLaidOut());
    // Entries 0..9 at 10, 20, ... 100 s of players 1..10.
    for (int32_t i = 0; i < 10; ++i) put(i, static_cast<uint32_t>(i + 1), static_cast<uint32_t>((i + 1) * 10000));
  }
  void TearDown() override { iCourseTable::install(saved_); }
  void put(int32_t i, uint32_t player, uint32_t total) {
    cRanker* r = backup_.getTenBestRecord(seqTARace::kMODE_STORE, 0, i);
    r->set("P", 0x0102, 1, 0, player, 0, 0, 0, 0, total);
  }
  std::vector<uint32_t> players() {
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < 10; ++i) out.push_back(backup_.getTenBestRecord(seqTARace::kMODE_STORE, 0, i)->ulValue);
    return out;
  }
  int32_t insert(uint32_t player, uint32_t total) {
    record_.ulTotalTime = total;
    return seqTARace::insertTenBest(backup_, 0, &data_, player, record_, 1234);
  }

  Courses courses_;
  iCourseTable* saved_ = nullptr;
  iCarTable* savedCars_ = nullptr;
  cBackup backup_;
  cPlayerData data_;
  cRecordData record_;
};

TEST_F(TenBest, AnEqualTimeGoesAfterTheOneAlreadyListed) {
  EXPECT_EQ(insert(99, 30000), 3);
  EXPECT_EQ(players(), (std::vector<uint32_t>{1, 2, 3, 99, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(backup_.getTenBestUpdateTime(seqTARace::kMODE_STORE, 0), 1234u);
}

TEST_F(TenBest, APlayerAlreadyListedIsListedOnceAfterABetterRun) {
  EXPECT_EQ(insert(6, 25000), 2);
  // Player 6 left index 5; those after moved up with entry 9 kept twice, then the insert pushed
  // the last one out.
  EXPECT_EQ(players(), (std::vector<uint32_t>{1, 2, 6, 3, 4, 5, 7, 8, 9, 10}));
}

TEST_F(TenBest, ATimeNotBetterThanTheLastEntryChangesNothing) {
  const uint32_t before = backup_.getTenBestUpdateTime(seqTARace::kMODE_STORE, 0);
  EXPECT_EQ(insert(99, 100000), -1);
  EXPECT_EQ(players(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(backup_.getTenBestUpdateTime(seqTARace::kMODE_STORE, 0), before);
}

TEST_F(TenBest, AnEntryAtTheLastPlaceIsNotLookedFor) {
  EXPECT_EQ(insert(10, 5000), 0);
  EXPECT_EQ(players(), (std::vector<uint32_t>{10, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
