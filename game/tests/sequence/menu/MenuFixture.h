// The menu and card-sale sequences' fixture: the card entry's world (2D layer, card-unit
// stand-in, job pool, session, scripted player database, sound log) with a cabinet system
// whose credit manager the test scripts, and helpers that run any one sequence under the
// sequence manager frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "files/FileManager.h"
#include "game/tests/sequence/EntryFixture.h"
#include "game/util/BookKeeping.h"
#include "game/util/Credit.h"
#include "game/util/System.h"

namespace menu_test {

// A credit manager whose coins, price and free-play switch the test sets.
class ScriptedCredit : public cCredit {
public:
  int32_t coinCount = 0;
  int32_t price = 2;
  bool freePlay = false;
  bool isEnough() override { return coinCount >= price; }
  bool isFreePlay() const override { return freePlay; }
  int32_t getCoinCost(bool withCurrent, int32_t) const override { return withCurrent ? price - coinCount : price; }
  int32_t getCoins() const override { return coinCount; }
  void displayCreditInfo(uint32_t, bool) override {}
};

// The sound log with the streamed players' pauses, stops and every volume set on each.
class MenuSound : public sequence_test::SequenceSound {
public:
  void pause(caPlayADX* player, bool on) override { pauses.push_back({player, on}); }
  void stop(caPlayADX* player) override { stops.push_back(player); }
  void setOutVolume(caPlayADX* player, int32_t v) override {
    volumes[player].push_back(v);
    SequenceSound::setOutVolume(player, v);
  }
  std::vector<std::pair<const void*, bool>> pauses;
  std::vector<const void*> stops;
  std::map<const void*, std::vector<int32_t>> volumes;
};

class MenuFixture : public entry_test::EntryFixture {
protected:
  MenuFixture() {
    static std::atomic<int> next{0};
    folder_ = "cardunit-menu-" + std::to_string(::getpid()) + "-" + std::to_string(next.fetch_add(1));
  }
  void SetUp() override {
    EntryFixture::SetUp();
    if (HasFatalFailure()) return;
    book_.assign(cBackup::kRegionSize[cBackup::kREGION_BOOKKEEPING], 0);
    system_.Backup.getBookKeeping().initialize(book_.data(), static_cast<uint32_t>(book_.size()));
    credit_ = new ScriptedCredit();
    system_.pCredit = credit_;
    cSystem::_pInstance = &system_;
    iOnlineValues::install(&online_);
    iAppSound::install(&sound_);
    app_.pADXPair[0] = reinterpret_cast<caPlayADX*>(&second_);
    app_.pADXPair[1] = reinterpret_cast<caPlayADX*>(&third_);
    // What the card entry before these sequences leaves: the top bar and the message dialog.
    manager_->makeVostTopBar();
    manager_->createMessageDialog();
    // The unit settled, as the start-up leaves it.
    card_->reqInitialize(&cardJob_);
    ASSERT_TRUE(waitJob(cardJob_));
    ASSERT_EQ(card_->_status.load(), cCardIF::kSTATUS_DONE);
  }

  // How long a wait on the workers (the card unit, the job pool, a scripted database) may
  // take: bounded in wall-clock time, not in passes, and generous, since a loaded machine or a
  // sanitizer build may leave those threads unscheduled for seconds.
  static constexpr std::chrono::seconds kWorkerBound{60};
  // Polls until done() holds (bounded by kWorkerBound); whether it does.
  template <class Done>
  static bool pollUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + kWorkerBound;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return done();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Waits (bounded) for a card job; whether it ended.
  bool waitJob(cJobDesc& job) {
    return pollUntil([&] { return job.getState() == cJobDesc::kSTATE_DONE; });
  }
  // The card inserted, taken in and its basic data read into the session's manager, as the
  // card entry leaves it; the play's card job ends done.
  void loadCard(uint32_t uid) {
    ASSERT_TRUE(service_->insertCard(uid));
    ASSERT_TRUE(pollUntil([&] { return card_->isInserted(); }));
    cardJob_.reset();
    card_->reqLoad(&cardJob_);
    ASSERT_TRUE(waitJob(cardJob_));
    cardJob_.reset();
    session_->pPlayerDataManager->readBasicCardData(&cardJob_, true);
    ASSERT_TRUE(waitJob(cardJob_));
    ASSERT_NE(card_->_status.load(), cCardIF::kSTATUS_FAILED) << card_->_error_code;
  }
  // A blank card drawn from the stocker, as the new-card sale leaves it.
  void drawBlankCard() {
    service_->addStock(1);
    cardJob_.reset();
    card_->reqDrawout(&cardJob_);
    ASSERT_TRUE(waitJob(cardJob_));
    ASSERT_EQ(card_->_card_state.load(), cCardIF::kCARD_NEW);
  }
  // The card commands the unit saw, of that code.
  std::vector<arcade::cardunit::CardUnitService::Seen> commands(uint8_t code) const {
    std::vector<arcade::cardunit::CardUnitService::Seen> out;
    for (const auto& s : service_->seen())
      if (s.command == code) out.push_back(s);
    return out;
  }
  void TearDown() override {
    seqs_.reset();
    app_.pADXPair[0] = app_.pADXPair[1] = nullptr;
    iOnlineValues::install(nullptr);
    // The system goes last: a card job still running reads it until the entry fixture's
    // teardown has stopped the card interface and the pool.
    EntryFixture::TearDown();
    cSystem::_pInstance = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // The sequence registered under a new manager.
  template <class T>
  T* run(T* sequence) {
    seqs_ = std::make_unique<cSequenceManager>(&modules_);
    seqSlot_ = seqs_->regist(sequence, -1, true);
    phases_.clear();
    return sequence;
  }
  cSequence* current() const { return seqs_ != nullptr ? seqs_->getSequence(seqSlot_) : nullptr; }
  template <class T>
  T* as() const {
    return dynamic_cast<T*>(current());
  }
  void note() {
    if (cSequence* s = current()) {
      seqResult_ = s->slResult;
      if (std::find(phases_.begin(), phases_.end(), s->slPhase) == phases_.end()) phases_.push_back(s->slPhase);
    }
  }
  // One frame with the pressed (and held) word.
  void frame(uint32_t pressed = 0, uint32_t held = 0, int32_t ms = kFrameMs) {
    note();
    // The file manager's frame step completes the reads the storages ask for.
    if (gorlan::FileManager::_pInstance != nullptr) gorlan::FileManager::_pInstance->execute();
    step(pressed, held, ms);
    note();
  }
  // Frames (with a millisecond of real time each, for the workers) until the phase is current.
  // A limit bounds the frames, for a phase that must come within that much game time;
  // without one the bound is kWorkerBound of wall-clock time, for a phase that waits on the
  // workers however many frames they take.
  bool untilPhase(int32_t phase, int limit = 0) {
    const auto deadline = std::chrono::steady_clock::now() + kWorkerBound;
    for (int i = 0; limit > 0 ? i < limit : std::chrono::steady_clock::now() < deadline; ++i) {
      cSequence* s = current();
      if (s == nullptr) return false;
      if (s->slPhase == phase) return true;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Frames until the sequence has gone; its result (-1 when it did not end). The limit as
  // for untilPhase.
  int32_t untilEnd(int limit = 0) {
    const auto deadline = std::chrono::steady_clock::now() + kWorkerBound;
    for (int i = 0; limit > 0 ? i < limit : std::chrono::steady_clock::now() < deadline; ++i) {
      if (current() == nullptr) return seqResult_;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
  }
  // Frames for ms of game time.
  void wait(int32_t ms) {
    for (int32_t t = 0; t < ms; t += kFrameMs) frame();
  }
  // Frames with a millisecond of real time each until done() holds (bounded by
  // kWorkerBound); whether it does.
  template <class Done>
  bool framesUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + kWorkerBound;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return done();
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Frames with a millisecond of real time each, for the workers' card jobs to go on.
  void settleFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool seen(int32_t phase) const { return std::find(phases_.begin(), phases_.end(), phase) != phases_.end(); }
  cBookKeeping& book() { return system_.Backup.getBookKeeping(); }
  cPlayerData& player() { return session_->pPlayer->playerData; }

  // Shadows the entry fixture's log: the menus' tests read this one.
  MenuSound sound_;
  int second_ = 0;
  int third_ = 0;
  std::vector<uint8_t> book_;
  cSystem system_;
  ScriptedCredit* credit_ = nullptr;  // owned by the system
  event_fakes::FakeOnlineValues online_;
  int32_t seqSlot_ = -1;
  int32_t seqResult_ = -1;
};

}  // namespace menu_test
