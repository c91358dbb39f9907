// The time-attack run's fixture over the race core's: a straight course of three sections, a
// scripted car that drives it to the goal, a carded player with one garage car, the cabinet's
// ranking tables laid out in the backup, and a scripted player database that answers the two
// ranking queries.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/app/GameDB.h"
#include "game/app/RecordData.h"
#include "game/app/seam/MatchInterface.h"
#include "game/effect/TimeRecord.h"
#include "game/playerdata/Player.h"
#include "game/sequence/SeqCommon.h"
#include "game/tests/app/RaceFixture.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/tests/fakes/PlayerDataFakes.h"
#include "game/timeattack/SeqTARace.h"
#include "game/util/Backup.h"
#include "game/util/BookKeeping.h"
#include "game/util/Ranker.h"

namespace ta_test {

using race_test::RaceFixture;
using playerdata_fakes::FakePlayerDB;
using event_fakes::FakeNetworkStatus;

// The ranking server: each query is answered at once with its result; a ranked answer writes
// the rank into the record. A query left hanging keeps its job queued.
class RankingServer : public FakePlayerDB {
public:
  int32_t onlineResult = 12;
  uint16_t onlineRank = 4;
  int32_t storeResult = 12;
  uint16_t storeRank = 2;
  bool onlineHangs = false;
  int onlineQueries = 0;
  int storeQueries = 0;

  int32_t checkTARanking(cJobDesc* job, cPlayerData*, cRecordData* record, uint32_t) override {
    ++onlineQueries;
    if (onlineHangs) {
      job->setState(cJobDesc::kSTATE_QUEUED);
      return 0;
    }
    if (onlineResult == 12) record->usOnlineRank = onlineRank;
    job->slResult = onlineResult;
    job->setState(cJobDesc::kSTATE_DONE);
    return 0;
  }
  int32_t checkLocalTARanking(cJobDesc* job, cPlayerData*, cRecordData* record, uint32_t) override {
    ++storeQueries;
    if (storeResult == 12) record->usStoreRank = storeRank;
    job->slResult = storeResult;
    job->setState(cJobDesc::kSTATE_DONE);
    return 0;
  }
};

// The course table of the backup's layout: one course.
class Courses : public iCourseTable {
public:
  int32_t getCourseCount() const override { return 1; }
  const char* getCourseName(int32_t c) const override { return c == 0 ? "Harrow" : nullptr; }
  int32_t getCourseType(int32_t) const override { return 1; }
  int32_t getCheckpointCount(int32_t) const override { return 4; }
  int32_t getLapCount(int32_t) const override { return 0; }
};

struct Phase {
  int32_t phase;
  int32_t raceTime;
  bool operator==(const Phase& o) const { return phase == o.phase && raceTime == o.raceTime; }
};
inline std::ostream& operator<<(std::ostream& out, const Phase& p) { return out << "{" << p.phase << ", " << p.raceTime << "}"; }

class TARace : public RaceFixture {
protected:
  static constexpr uint16_t kCar = 0x0102;
  static constexpr uint32_t kPlayerId = 777;

  void SetUp() override {
    RaceFixture::SetUp();
    if (HasFatalFailure()) return;
    session_.initialize();
    savedCourses_ = iCourseTable::get();
    iCourseTable::install(&courses_);
    system_.Backup.initialize();
    system_.Backup.layOutTables();
    ASSERT_TRUE(system_.Backup.isLaidOut());
    system_.Backup.setDefaultData();
    cPlayerDB::_pInstance = &server_;
    cPlayerData& p = player();
    p.userID = static_cast<int32_t>(kPlayerId);
    p.garage.count = 1;
    p.garage.current = 0;
    p.garage.cars[0].nCarID = kCar;
    session_.ulFlags |= cGameSession::kSTATUS_CARD;
    session_.ucDatabaseState = 1;
    session_.pGameConfig->ucData[2] |= seqTARace::kCONFIG_GIVE_UP;
    iNetworkStatus::install(&network_);
    seq_ = std::make_unique<seqTARace>();
  }
  void TearDown() override {
    seq_.reset();
    session_.detachMatchInterface();  // while matchLog_ still exists: the fake notes its deletion
    iNetworkStatus::install(nullptr);
    cPlayerDB::_pInstance = nullptr;
    iCourseTable::install(savedCourses_);
    RaceFixture::TearDown();
  }
  cPlayerData& player() { return session_.pPlayer->playerData; }

  // The race on the straight course with the scripted car, and the run's sequence on it.
  void startRun(float step = 0.5f) {
    makeRace(cGameSession::kSESSION_MODE_TIME_ATTACK, race_test::straightCourse(), {&player_}, step);
    seq_->onCreate(nullptr);
  }
  // One frame of the run; the phase changes go into the trace.
  void step(uint32_t pressed = 0, uint32_t held = 0) {
    input_.ulTrg = pressed;
    input_.ulSts = held;
    cTimer::_nPauseTime += kFrame;
    systemClock += kFrame;
    const int32_t before = seq_->slPhase;
    seq_->onTick(nullptr);
    seq_->onUpdate(nullptr);
    seq_->onDraw(nullptr);
    if (seq_->slPhase != before) trace_.push_back({seq_->slPhase, raceTime()});
    input_.ulTrg = input_.ulSts = 0;
  }
  // Frames until the sequence is dead or n frames have run.
  void runToEnd(int n = 3000) {
    for (int i = 0; i < n && !killed(); ++i) step();
  }
  void runToPhase(int32_t phase, int n = 3000) {
    for (int i = 0; i < n && seq_->slPhase != phase && !killed(); ++i) step();
  }
  bool killed() const { return seq_->bPending && seq_->slPendingState == cSequence::kSTATE_EXITING; }
  int32_t raceTime() const {
    const cRace* r = session_.pRace;
    return r == nullptr ? 0 : static_cast<int32_t>(cTimer::_nPauseTime - static_cast<uint32_t>(r->slStartBase));
  }
  uint32_t netErrors() { return system_.Backup.getBookKeeping().getNetError(seqTARace::kNetErrorClass); }

  Courses courses_;
  iCourseTable* savedCourses_ = nullptr;
  RankingServer server_;
  FakeNetworkStatus network_;
  std::vector<std::string> matchLog_;  // the session deletes the match in TearDown
  std::unique_ptr<seqTARace> seq_;
  std::vector<Phase> trace_;
};

}  // namespace ta_test
