// The card entry's fixture: the 2D layer of the screen tests, the card-unit stand-in serving a
// private mailbox on a thread of its own with the unit-backed card interface on top, the job
// pool, a game session with its player, a sequence manager that ticks the tree once per frame
// before the layer's frame, a network status and a player database whose answers the test
// sets, and the sound kit stand-in whose calls the test reads.
#pragma once

#include <gtest/gtest.h>

#include <sys/shm.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cabinet/ArcadeManager.h"
#include "cabinet/CabinetSettings.h"
#include "cabinet/cardunit/CardUnitService.h"
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Sequence.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDB.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/playerdata/CardRecord.h"
#include "game/playerdata/RealCardIF.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/entry/SeqUserEntry.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/tests/sequence/SequenceSound.h"
#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"

namespace entry_test {

// A player database whose requests end at once with the result the test scripted for them (a
// list per request kind, the last entry repeated; 0 when none).
class ScriptedPlayerDB : public cPlayerDB {
public:
  ScriptedPlayerDB() { _pInstance = this; }
  ~ScriptedPlayerDB() override { _pInstance = nullptr; }

  std::map<std::string, std::vector<int32_t>> script;
  std::map<std::string, int> calls;
  // get: the record the fetch answers with (flags word and, when set, name of the player).
  uint32_t getFlags = 0;
  std::string getName;
  // get runs this long on the pool, not looking at its stop request (0: done at once).
  int32_t getRunsMs = 0;
  // Slow gets that have run to their end on the pool.
  std::atomic<int> getsFinished{0};

  int32_t answer(const char* kind, cJobDesc* job) {
    const int n = calls[kind]++;
    const auto it = script.find(kind);
    int32_t r = 0;
    if (it != script.end() && !it->second.empty()) r = it->second[std::min<size_t>(n, it->second.size() - 1)];
    job->slResult = r;
    job->setState(cJobDesc::kSTATE_DONE);
    return 0;
  }
  static int32_t slowGet(cJobDesc* job) {
    auto* db = static_cast<ScriptedPlayerDB*>(job->pArg);
    std::this_thread::sleep_for(std::chrono::milliseconds(db->getRunsMs));
    job->slResult = 4;
    ++db->getsFinished;
    return 0;
  }
  int32_t get(cJobDesc* job, cPlayerData* data) override {
    if (getRunsMs > 0 && cJobThread::_pInstance != nullptr) {
      ++calls["get"];
      job->pJobFunc = slowGet;
      job->pArg = this;
      cJobThread::_pInstance->addJob(job);
      return 0;
    }
    if (data != nullptr) data->drvFlags = getFlags;
    if (data != nullptr && !getName.empty()) copyTextField(data->driverName, cPlayerData::kNameSize, getName.c_str());
    return answer("get", job);
  }
  int32_t getEnemy(cJobDesc* job, cPlayerData*, int32_t) override { return answer("getEnemy", job); }
  int32_t update(cJobDesc* job, cPlayerData*) override { return answer("update", job); }
  // create: the user id the server gives the new record.
  int32_t createdUserId = 90001;
  int32_t create(cJobDesc* job, cPlayerData* data) override {
    if (data != nullptr) data->userID = createdUserId;
    return answer("create", job);
  }
  int32_t checkTARanking(cJobDesc* job, cPlayerData*, cRecordData*, uint32_t) override { return answer("ta", job); }
  int32_t checkLocalTARanking(cJobDesc* job, cPlayerData*, cRecordData*, uint32_t) override { return answer("ta", job); }
  int32_t updateCarBestRecord(cJobDesc* job) override { return answer("best", job); }
  uint8_t updateTenBestRecord(cJobDesc* job) override { return static_cast<uint8_t>(answer("best", job)); }
  int32_t updateTenBestRecord(cJobDesc* job, bool, cPlayerData*) override { return answer("best", job); }
  int32_t updateLocalCarBestRecord(cJobDesc* job) override { return answer("best", job); }
  int32_t updateLocalTenBestRecord(cJobDesc* job) override { return answer("best", job); }
  int32_t inherit(cJobDesc* job, uint32_t*, uint32_t*) override { return answer("inherit", job); }
  int32_t reissue(cJobDesc* job, uint32_t) override { return answer("reissue", job); }
  int32_t reissueCheck(cJobDesc* job, uint32_t, cPlayerData*) override { return answer("reissueCheck", job); }
  int32_t garageUpdate(cJobDesc* job, cPlayerData*) override { return answer("garage", job); }
  int32_t getRecover(cJobDesc* job, uint32_t, cPlayerData*) override { return answer("recover", job); }
  int32_t getConfig(cJobDesc* job, int32_t*, int32_t*) override { return answer("config", job); }
  int32_t reportSLS(cJobDesc* job) override { return answer("sls", job); }
  int32_t mergeTA(cJobDesc* job) override { return answer("mergeTA", job); }
  int32_t upBinaryImage(cJobDesc* job, uint8_t*, int32_t*) override { return answer("image", job); }
  int32_t checkUserVersionUP(cJobDesc* job, cPlayerData*) override { return answer("verup", job); }
  int32_t updateUserVersion(cJobDesc* job, cPlayerData*) override { return answer("verup", job); }
};

inline void put32(std::vector<uint8_t>& r, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) r.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

class EntryFixture : public vostlayer_test::VostScreenFixture {
protected:
  static constexpr int32_t kFrameMs = 50;
  // How long in real time the card unit and the pool are given for an answer in hand before a
  // test gives up on them.
  static constexpr std::chrono::milliseconds kUnitBound{60000};

  void SetUp() override {
    VostScreenFixture::SetUp();
    static std::atomic<int> next{0};
    key_ = 0x4C000000 | ((static_cast<int>(::getpid()) & 0x3FFFF) << 6) | (next.fetch_add(1) & 0x3F);
    const int stale = ::shmget(key_, 0, 0);
    if (stale >= 0) ::shmctl(stale, IPC_RMID, nullptr);
    settings_.cardUnitKey = key_;
    arcade::_sArcadeManager::setSettings(settings_);
    pool_ = std::make_unique<cJobThread>();
    pool_->initialize(2);
    cJobThread::_pInstance = pool_.get();
    service_ = std::make_unique<arcade::cardunit::CardUnitService>(key_, folder_);
    std::string error;
    ASSERT_TRUE(service_->open(&error)) << error;
    service_->start();
    card_ = makeCardInterface();
    cCardIF::publish(card_.get());
    card_->initialize();
    iAppSound::install(&sound_);
    app_.pCueSheetSE = reinterpret_cast<caCueSheetAudio*>(&sound_);
    app_.pCueSheetADX = reinterpret_cast<caCueSheetADX*>(&sound_);
    app_.pMusicADX = reinterpret_cast<caPlayADX*>(&music_);
    app_.ulGameMode = cApplication::kGAME_MODE_ENTRY;
    network_.event = false;  // the event updater has nothing due
    iNetworkStatus::install(&network_);
    session_ = std::make_unique<cGameSession>();
    session_->initialize();
  }

  void TearDown() override {
    seqs_.reset();
    // A card job the entry left queued or running is stopped while the unit still answers:
    // started after the card interface has gone, it would use the closed client.
    seqcommon::stopJob(cardJob_);
    session_.reset();
    iNetworkStatus::install(nullptr);
    app_.pCueSheetSE = nullptr;
    app_.pCueSheetADX = nullptr;
    app_.pMusicADX = nullptr;
    iAppSound::install(nullptr);
    if (card_ != nullptr) {
      card_->terminate();
      cCardIF::publish(nullptr);
      card_.reset();
    }
    pool_.reset();
    cJobThread::_pInstance = nullptr;
    if (service_ != nullptr) {
      service_->stop();
      service_->close();
      service_.reset();
    }
    arcade::_sArcadeManager::terminate();
    seqUserEntry::_pMinutesTillCloseTime = nullptr;
    VostScreenFixture::TearDown();
  }

  // The unit-backed card interface the fixture publishes (a test's own may answer differently).
  virtual std::unique_ptr<cRealCardIF> makeCardInterface() { return std::make_unique<cRealCardIF>(); }

  // A card of the current version for uid, with the card flags word; its file in the unit.
  uint32_t makeCard(uint32_t uid, uint32_t flags = 0, uint16_t state = arcade::cardunit::kCARD_DATA,
                    uint32_t userId = 4711, uint32_t drvFlags = 0) {
    std::vector<uint8_t> record(cCardIF::kRecordSize, 0);
    record[0x000] = 0x10;
    record[0x001] = 0x52;
    put32(record, 0x004, userId);
    record[0x008] = 20;
    std::memcpy(&record[0x0A0], "UNIT", 4);
    std::memcpy(&record[0x010], "STORE", 5);
    record[0x002] = 0x11;
    if (drvFlags != 0) cCardRecord(record.data(), cCardRecord::kSize).set(kCF_BASIC_DRV_FLAGS, drvFlags);
    cCardIF::CalcAllCRC(record.data());
    arcade::cardunit::CardFile c = arcade::cardunit::CardFile::makeNew(uid);
    c.state = state;
    c.data = state == arcade::cardunit::kCARD_NEW ? std::vector<uint8_t>{} : record;
    c.flag = flags;
    c.stamp = 777;
    c.generation = 3;
    EXPECT_TRUE(c.save(service_->cardPath(uid)));
    return uid;
  }

  // The entry registered under the manager.
  seqUserEntry* start() {
    seqs_ = std::make_unique<cSequenceManager>(&modules_);
    entry_ = new seqUserEntry(&cardJob_);
    slot_ = seqs_->regist(entry_, -1, true);
    return entry_;
  }
  // The entry, or null once the manager removed it.
  seqUserEntry* entry() const {
    return seqs_ != nullptr ? dynamic_cast<seqUserEntry*>(seqs_->getSequence(slot_)) : nullptr;
  }
  // Whether the card unit's work is still to come back to the entry: a command posted to the
  // unit and not yet answered (the transfer's card write is posted by the entry itself and
  // polled frame by frame, with no job around it), or the play's card job, handed to the card
  // interface, queued on the pool or between its commands. Not while the unit waits on the
  // outside (a load for a card, an answer the test holds or leaves out), nor for a state the
  // test set by hand: the frames have to go on then.
  bool isCardUnitAtWork() const {
    if (service_ == nullptr) return false;
    if (service_->isAnswering()) return true;
    return seqcommon::isJobBusy(cardJob_) && card_ != nullptr && cardJob_.pArg == static_cast<cCardIF*>(card_.get()) &&
           !service_->isWaitingOnOutside();
  }
  // Waits in real time, with the game clock standing, until the card unit has no answer in
  // hand: each frame then finds the card job, or the command the entry polls, where the
  // program's flow puts it, however slowly a loaded machine runs the unit's and the pool's
  // threads (a card write's file syncs can take seconds there). Bounded in wall-clock time,
  // and generously, since those threads may go unscheduled for seconds.
  void settleCardUnit() const {
    const auto until = std::chrono::steady_clock::now() + kUnitBound;
    while (isCardUnitAtWork() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // One frame: the card unit's work done, the clock moved, the tree ticked, the layer's frame;
  // the pressed word for it.
  void step(uint32_t pressed = 0, uint32_t held = 0, int32_t ms = kFrameMs) {
    settleCardUnit();
    advance(ms);
    ui_.ulTrg = pressed;
    ui_.ulSts = held | pressed;
    if (seqUserEntry* e = entry()) {
      if (e->slState == cSequence::kSTATE_RUNNING || e->slState == cSequence::kSTATE_NEW) {
        lastResult_ = e->slResult;
        if (std::find(phases_.begin(), phases_.end(), e->slPhase) == phases_.end()) phases_.push_back(e->slPhase);
      }
    }
    seqs_->routine(false);
    if (seqUserEntry* e = entry()) {
      lastResult_ = e->slResult;
      if (std::find(phases_.begin(), phases_.end(), e->slPhase) == phases_.end()) phases_.push_back(e->slPhase);
    }
    ui_.ulTrg = 0;
    ui_.ulSts = 0;
    manager_->ServerPostExec();
    manager_->update();
    for (auto& m : managers_) m->beginPacketList();
    _sPrimitive::reset();
    manager_->begin();
    manager_->draw();
    manager_->end();
  }
  // Frames until the phase is current (false after `limit` frames), the worker's jobs given
  // their real time.
  bool runUntilPhase(int32_t phase, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      seqUserEntry* e = entry();
      if (e == nullptr) return false;
      if (e->slPhase == phase) return true;
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Frames until the entry has ended; its result (-1 when it did not end).
  int32_t runUntilEnd(int limit = 600, uint32_t pressed = 0) {
    for (int i = 0; i < limit; ++i) {
      seqUserEntry* e = entry();
      if (e == nullptr) return lastResult_;
      step(pressed);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
  }
  bool visited(int32_t phase) const { return std::find(phases_.begin(), phases_.end(), phase) != phases_.end(); }
  // The card job idle or done, waited for in real time with no frame (the game clock stands):
  // however slow the unit's answer, no countdown of the entry runs meanwhile. False when the
  // unit has not answered within the bound.
  bool awaitCardJob(std::chrono::milliseconds bound = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (seqcommon::isJobBusy(cardJob_)) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Runs to the insert wait, inserts the card and lets the unit take it in.
  void insert(uint32_t uid, bool wrongSide = false) {
    ASSERT_TRUE(runUntilPhase(4));
    ASSERT_TRUE(service_->insertCard(uid, wrongSide));
    ASSERT_TRUE(awaitCardJob());
  }
  cVostMessageDialog* dialog() const { return manager_->getMessageDialog(); }

  arcade::CabinetSettings settings_;
  int key_ = 0;
  // The stand-in's folder of cards and stocker (a fixture whose tests use the stocker takes one
  // of its own).
  std::string folder_ = "cardunit";
  std::unique_ptr<cJobThread> pool_;
  std::unique_ptr<arcade::cardunit::CardUnitService> service_;
  std::unique_ptr<cRealCardIF> card_;
  sequence_test::SequenceSound sound_;
  cApplication app_;
  int music_ = 0;
  event_fakes::FakeNetworkStatus network_;
  std::unique_ptr<cGameSession> session_;
  ScriptedPlayerDB db_;
  cAppModules modules_;
  std::unique_ptr<cSequenceManager> seqs_;
  cJobDesc cardJob_;
  seqUserEntry* entry_ = nullptr;
  int32_t slot_ = -1;
  int32_t lastResult_ = -1;
  std::vector<int32_t> phases_;
};

}  // namespace entry_test
