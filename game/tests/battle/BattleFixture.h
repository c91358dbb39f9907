// What the battle outcome tests share: the 2D layer with the data tree's screens, the sound
// kit stand-in, the cabinet system with its configuration, bookkeeping and a credit service
// whose coins the test inserts, the game session with its player, the game settings, a race of
// two actors whose end the test sets, the delayed callbacks, and a sequence manager that runs
// one sequence frame by frame with the pressed word the test gives.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/app/Actor.h"
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/EventManager.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Sequence.h"
#include "game/app/seam/OnlineService.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/tests/sequence/SequenceSound.h"
#include "game/util/BookKeeping.h"
#include "game/util/Credit.h"
#include "game/util/DelayCallbackManager.h"
#include "game/util/System.h"

namespace battle_test {

// A credit service of a fixed continue price in coins, with the coins the test inserts.
class CoinCredit : public cCredit {
public:
  int32_t price = 1;
  int32_t coins = 0;
  void setFree(bool on) { bFreePlay = on; }
  bool isEnough() override { return bFreePlay || coins >= price; }
  int32_t getCoinCost(bool, int32_t) const override { return bFreePlay ? 0 : std::max(0, price - coins); }
  int32_t getCoins() const override { return coins; }
};

// The settings record the tests fill by hand.
class SettingsDB : public cGameDB {
public:
  SettingsDB() {
    pSetting = new cGameSetting{};
    _pInstance = this;
  }
  ~SettingsDB() override { _pInstance = nullptr; }
  void prepare() override {}
};

// An actor's driver: a name and nothing else.
class Driver : public cCharacter {
public:
  Driver() : cCharacter(kKIND_PLAYER) {}
  int32_t getCharaID() const override { return 1; }
  cCarSpec* getCurrentCar() override { return nullptr; }
  const char* getName() const override { return "driver"; }
  const char* getTeamName() const override { return "team"; }
};

class BattleFixture : public vostlayer_test::VostScreenFixture {
public:
  static constexpr int32_t kFrameMs = 20;

  void SetUp() override {
    VostScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    iAppSound::install(&sound_);
    app_.pCueSheetSE = reinterpret_cast<caCueSheetAudio*>(&sound_);
    app_.pCueSheetADX = reinterpret_cast<caCueSheetADX*>(&sound_);
    app_.pMusicADX = reinterpret_cast<caPlayADX*>(&players_[0]);
    app_.pADXPair[0] = reinterpret_cast<caPlayADX*>(&players_[1]);
    app_.pADXPair[1] = reinterpret_cast<caPlayADX*>(&players_[2]);
    book_.assign(cBookKeeping::kRecordSize + 16, 0);
    system_.Backup.getBookKeeping().initialize(book_.data(), static_cast<uint32_t>(book_.size()));
    system_.pCredit = &credit_;
    cSystem::_pInstance = &system_;
    iNetworkStatus::install(&network_);
    session_ = std::make_unique<cGameSession>();
    session_->initialize();
    events_ = std::make_unique<cEventManager>();
    cEventManager::_pInstance = events_.get();
    delay_ = std::make_unique<cDelayCallbackManager>();
    cDelayCallbackManager::_pInstance = delay_.get();
    manager_->makeVostTopBar();
    manager_->makeVostGuide();
    manager_->createMessageDialog();
  }
  void TearDown() override {
    seqs_.reset();
    cDelayCallbackManager::_pInstance = nullptr;
    delay_.reset();
    cEventManager::_pInstance = nullptr;
    events_.reset();
    session_.reset();
    iNetworkStatus::install(nullptr);
    system_.pCredit = nullptr;
    system_.Backup.getBookKeeping().detach();
    cSystem::_pInstance = nullptr;
    app_.pCueSheetSE = nullptr;
    app_.pCueSheetADX = nullptr;
    app_.pMusicADX = app_.pADXPair[0] = app_.pADXPair[1] = nullptr;
    iAppSound::install(nullptr);
    VostScreenFixture::TearDown();
  }

  cPlayerData& player() { return session_->pPlayer->playerData; }
  cGameSetting& settings() { return *db_.pSetting; }

  // A finished race of two: the player's actor ranked, ended by that reason.
  cRace& race(int32_t rank, cRace::ABORT_REASON reason = cRace::kABORT_REASON_GOAL) {
    delete session_->pRace;
    session_->pRace = new cRace(0);
    cRace& r = *session_->pRace;
    r.apActor[0] = new cActor(&driver_, nullptr);
    r.apActor[1] = new cActor(&driver_, nullptr);
    r.slActorCount = 2;
    r.slLocalSlot = 0;
    r.apActor[0]->slRank = rank;
    r.apActor[1]->slRank = 1 - rank;
    r.apActor[0]->slCondition = cActor::kCONDITION_GOAL;
    r.slAbortReason = reason;
    return r;
  }

  template <class S>
  S* start(S* sequence) {
    seqs_ = std::make_unique<cSequenceManager>(&modules_);
    cSequenceManager::_pInstance = seqs_.get();
    slot_ = seqs_->regist(sequence, -1, true);
    startMs_ = cTimer::_nFrameTime;
    return sequence;
  }
  template <class S>
  S* running() const {
    return seqs_ != nullptr ? dynamic_cast<S*>(seqs_->getSequence(slot_)) : nullptr;
  }
  cSequence* current() const { return seqs_ != nullptr ? seqs_->getSequence(slot_) : nullptr; }

  // One frame with that pressed word.
  void frame1(uint32_t pressed = 0, int32_t ms = kFrameMs) {
    advance(ms);
    ui_.ulTrg = pressed;
    if (cSequence* s = current()) {
      result_ = s->slResult;
      phases_.push_back(s->slPhase);
    }
    if (gorlan::FileManager::_pInstance != nullptr) gorlan::FileManager::_pInstance->execute();
    const size_t before = sound_.calls.size();
    delay_->update();
    seqs_->routine(false);
    // The current 2D pack steps its loads in its update, as the frame loop runs it.
    if (cVostPackManager::g_pVostPackManager != nullptr) {
      if (cVostPack* pack = cVostPackManager::getCurrent()) pack->onUpdate();
    }
    for (size_t i = before; i < sound_.calls.size(); ++i) timed_.emplace_back(sinceStart(), sound_.calls[i].cue);
    ui_.ulTrg = 0;
    manager_->ServerPostExec();
    manager_->update();
  }
  // Frames until the sequence has ended (false after the limit); the time it took in ms.
  bool runToEnd(int limit = 3000, uint32_t pressedEachFrame = 0) {
    for (int i = 0; i < limit; ++i) {
      if (current() == nullptr) {
        elapsed_ = cTimer::_nFrameTime - startMs_;
        return true;
      }
      frame1(pressedEachFrame);
    }
    return false;
  }
  // Frames while the sequence is in that phase (at most limit).
  void runWhile(int32_t phase, int limit = 3000) {
    for (int i = 0; i < limit && current() != nullptr && current()->slPhase == phase; ++i) frame1();
  }
  int32_t sinceStart() const { return cTimer::_nFrameTime - startMs_; }
  bool visited(int32_t phase) const { return std::find(phases_.begin(), phases_.end(), phase) != phases_.end(); }
  int heard(const std::string& cue) const { return sound_.count(cue); }
  // The player a song was started on: 0 music, 1 second, 2 third, -1 never started.
  int songPlayer(const std::string& cue) const {
    for (const auto& c : sound_.calls) {
      if (!c.song || c.cue != cue) continue;
      for (int i = 0; i < 3; ++i) {
        if (c.player == &players_[i]) return i;
      }
    }
    return -1;
  }
  // The time of the first call of that cue since the start (-1 when none).
  int32_t firstTimeOf(const std::string& cue) const {
    for (const auto& [t, c] : timed_) {
      if (c == cue) return t;
    }
    return -1;
  }

  sequence_test::SequenceSound sound_;
  cApplication app_;
  int players_[3] = {};
  cSystem system_;
  CoinCredit credit_;
  std::vector<uint8_t> book_;
  event_fakes::FakeNetworkStatus network_;
  SettingsDB db_;
  Driver driver_;
  std::unique_ptr<cGameSession> session_;
  std::unique_ptr<cEventManager> events_;
  std::unique_ptr<cDelayCallbackManager> delay_;
  cAppModules modules_;
  std::unique_ptr<cSequenceManager> seqs_;
  int32_t slot_ = -1;
  int32_t startMs_ = 0;
  int32_t elapsed_ = 0;
  int32_t result_ = 99;
  std::vector<int32_t> phases_;
  std::vector<std::pair<int32_t, std::string>> timed_;
};

}  // namespace battle_test
