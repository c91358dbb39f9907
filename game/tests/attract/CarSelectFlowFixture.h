// What the car select and garage sequences' tests share: the 2D layer fixture with the data
// tree's screens, the top bar, guide and menu backgrounds and the message dialog made, a small
// car table, the game session with its local player (and garage), a card-unit stand-in, the
// credit service of a cabinet that is never started, the bookkeeping on an image of its own,
// the logging sound kit, recording car models, and the sequence manager under a parent that
// keeps its children's results. Frames are scripted: each one sets the pressed word, moves the
// game clock and runs the tree and the 2D layer once.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/system/System.h"
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Sequence.h"
#include "game/playerdata/Player.h"
#include "game/tests/carmodel/CarModelFakes.h"
#include "game/tests/fakes/PlayerDataFakes.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/tests/sequence/SequenceSound.h"
#include "game/util/Credit.h"
#include "game/util/JobThread.h"
#include "game/util/System.h"

namespace attract_test {

// A credit service whose coins and costs the test sets; isEnough pays when the coins cover
// the cost of the current mode.
class ScriptedCredit : public cCredit {
public:
  bool isEnough() override {
    if (coins < cost) return false;
    coins -= cost;
    ++paid;
    return true;
  }
  bool isFreePlay() const override { return freePlay; }
  int32_t getCoinCost(bool withCurrent, int32_t) const override { return withCurrent ? std::max(0, cost - coins) : cost; }
  int32_t getCoins() const override { return coins; }
  void displayCreditInfo(uint32_t, bool) override { ++displays; }
  bool freePlay = false;
  int32_t cost = 2;
  int32_t coins = 0;
  int32_t paid = 0;
  int32_t displays = 0;
};

class FlowParent : public cSequence {
public:
  void childTerminationHandler(long, long result) override { results.push_back(static_cast<int32_t>(result)); }
  std::vector<int32_t> results;
};

class CarSelectFlowFixture : public vostlayer_test::VostScreenFixture {
public:
  // The local player and its garage (the scripts' set-ups write them).
  cPlayer& player() { return *session_->pPlayer; }
  cGarage& garage() { return player().playerData.garage; }

protected:
  void SetUp() override {
    VostScreenFixture::SetUp();
    manager_->makeVostTopBar();
    manager_->makeVostGuide();
    manager_->makeVostBackGround();
    manager_->makeVostBackGroundBlend();
    manager_->makeVostBackGroundWipe();
    manager_->createMessageDialog();
    // The car caches schedule by the frame count of a request: a running program's.
    savedCount_ = _sSystem::ulCount;
    _sSystem::ulCount = 100;
    cTimer::_nFrameTime = 100000;
    cTimer::_nBaseOffset = 0;
    cUi::lightPatternMask[0] = cUi::lightPatternMask[1] = 0;
    iAppSound::install(&sound_);
    app_ = std::make_unique<cApplication>();
    app_->pCueSheetSE = reinterpret_cast<caCueSheetAudio*>(&sound_);
    app_->pCueSheetADX = reinterpret_cast<caCueSheetADX*>(&sound_);
    app_->pADXPair[0] = reinterpret_cast<caPlayADX*>(&second_);
    app_->ulGameMode = 0x02010000;
    app_->ucVolume[1][4] = 204;
    models_ = std::make_unique<carmodel_test::ModelCreators>(&world_);
    session_ = std::make_unique<cGameSession>();
    session_->pPlayer = new cPlayer();  // the session deletes it
    player().playerData.garage.init();
    system_ = new cSystem;
    cSystem::_pInstance = system_;
    system_->pCredit = &credit_;
    cCardIF::publish(&card_);
    // The scene databases of the storages are read on the job pool.
    pool_ = std::make_unique<cJobThread>();
    pool_->initialize(2);
    cJobThread::_pInstance = pool_.get();
    sequences_ = std::make_unique<cSequenceManager>(&modules_);
    parent_ = new FlowParent();
    parentSlot_ = sequences_->regist(parent_, -1, false);
    sequences_->routine(false);
  }
  void TearDown() override {
    sequences_.reset();
    pool_.reset();
    cJobThread::_pInstance = nullptr;
    cCardIF::publish(nullptr);
    cSystem::_pInstance = nullptr;
    system_->pCredit = nullptr;
    delete system_;
    session_.reset();
    if (db_ != nullptr) db_->unpublish();
    db_.reset();
    models_.reset();
    app_.reset();
    iAppSound::install(nullptr);
    cUi::lightPatternMask[0] = cUi::lightPatternMask[1] = 0;
    _sSystem::ulCount = savedCount_;
    VostScreenFixture::TearDown();
  }

  void useCars(const std::vector<carmodel_test::FixtureCar>& cars) {
    if (db_ != nullptr) db_->unpublish();
    db_ = carmodel_test::makeFixtureCarDB(cars);
  }
  void withCard(int32_t cardId) {
    session_->slCardKind = cGameSession::kCARD_READ;
    card_.insert(1, cardId, 3);
  }

  template <class S>
  S* start(S* s) {
    slot_ = sequences_->regist(s, parentSlot_, false);
    EXPECT_GE(slot_, 0);
    frame(0, 0);
    return s;
  }
  // One frame `ms` after the last with the pressed word.
  void frame(int32_t ms, uint32_t keys) {
    renderer_test::LoadingServices::frame();
    ui_.ulTrg = keys;
    VostLayerFixture::frame(ms);
    sequences_->routine(false);
    ui_.ulTrg = 0;
  }
  // While the sequence still loads, its scene databases are read on the pool's workers: a frame
  // gives them a moment of real time (a loaded machine may not run them between two frames).
  static void letWorkersRun() { std::this_thread::sleep_for(std::chrono::microseconds(200)); }
  bool alive() const {
    const cSequence* s = sequences_->getSequence(slot_);
    return s != nullptr && s->slState == cSequence::kSTATE_RUNNING;
  }
  // Frames of `ms` without input until the child has ended (at most n); then the sweep.
  void runOut(int32_t ms, int n = 4000) {
    for (int i = 0; i < n && alive(); ++i) {
      if (i < 100) letWorkersRun();  // the loads of a sequence started just before
      frame(ms, 0);
    }
    frame(0, 0);
    frame(0, 0);
  }
  int32_t lastResult() const { return parent_->results.empty() ? -99 : parent_->results.back(); }
  int count(const std::string& cue) const {
    int n = 0;
    for (const auto& c : sound_.calls) n += c.cue == cue ? 1 : 0;
    return n;
  }

  sequence_test::SequenceSound sound_;
  std::unique_ptr<cApplication> app_;
  int second_ = 0;
  carmodel_test::ModelWorld world_;
  std::unique_ptr<carmodel_test::ModelCreators> models_;
  std::unique_ptr<carmodel_test::FixtureCarDB> db_;
  std::unique_ptr<cGameSession> session_;
  cSystem* system_ = nullptr;
  ScriptedCredit credit_;
  playerdata_fakes::FakeCardIF card_;
  cAppModules modules_;
  std::unique_ptr<cJobThread> pool_;
  std::unique_ptr<cSequenceManager> sequences_;
  FlowParent* parent_ = nullptr;
  int32_t parentSlot_ = -1;
  int32_t slot_ = -1;
  uint32_t savedCount_ = 0;
};

}  // namespace attract_test
