// The card entry fixture with what the renewal, recovery, upgrade, carry-over and interim-card
// flows also need: the cabinet system with its bookkeeping and card backup in memory, a credit
// handler whose coins and price the test sets, cards written with any play count, the stocker
// filled or emptied, and a phase entered directly with a card in the reader.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "cabinet/CardUnitMailbox.h"
#include "cabinet/cardunit/CardFile.h"
#include "game/sequence/SeqCommon.h"
#include "game/tests/sequence/EntryFixture.h"
#include "game/util/BookKeeping.h"
#include "game/util/CardBackup.h"
#include "game/util/Credit.h"
#include "game/util/System.h"

namespace entry_test {

// A credit handler: free play or a price in coins, the coins the player has put in so far.
class FakeCredit : public cCredit {
public:
  bool freePlay = true;
  int32_t price = 2;
  int32_t coins = 0;
  int32_t shown = 0;
  bool isFreePlay() const override { return freePlay; }
  int32_t getCoins() const override { return coins; }
  // withCurrent: the coins still needed now; otherwise the price.
  int32_t getCoinCost(bool withCurrent, int32_t) const override { return withCurrent ? price - coins : price; }
  bool isEnough() override { return coins >= price; }
  void displayCreditInfo(uint32_t, bool) override { ++shown; }
};

class EntryFlowFixture : public EntryFixture {
protected:
  void SetUp() override {
    // The stocker is filled and emptied: a folder of this test's own.
    static std::atomic<int> next{0};
    folder_ = "cardunit-flow-" + std::to_string(::getpid()) + "-" + std::to_string(next.fetch_add(1));
    EntryFixture::SetUp();
    seqUserEntry::_pMinutesTillCloseTime = [] { return 31; };
    system_ = std::make_unique<cSystem>();
    cSystem::_pInstance = system_.get();
    book_.assign(cBookKeeping::kRecordSize + 16, 0);
    system_->Backup.getBookKeeping().initialize(book_.data(), static_cast<uint32_t>(book_.size()));
    cards_.assign(cCardBackup::kUsedSize + 16, 0);
    system_->Backup.getCardBackup().initialize(cards_.data(), static_cast<uint32_t>(cards_.size()));
    credit_ = new FakeCredit();
    system_->pCredit = credit_;
  }
  void TearDown() override {
    EntryFixture::TearDown();
    system_->Backup.getBookKeeping().detach();
    system_->Backup.getCardBackup().detach();
    system_.reset();
    cSystem::_pInstance = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  cBookKeeping& book() { return system_->Backup.getBookKeeping(); }
  cCardBackup& cardBackup() { return system_->Backup.getCardBackup(); }

  // A current card (makeCard) whose plays are all used.
  uint32_t makeUsedUpCard(uint32_t uid, uint32_t userId = 4711, uint32_t drvFlags = 0) {
    makeCard(uid, 0, arcade::cardunit::kCARD_DATA, userId, drvFlags);
    arcade::cardunit::CardFile c;
    EXPECT_TRUE(c.load(service_->cardPath(uid)));
    c.counters[3] = arcade::cardunit::CardFile::kPlaysBase;
    EXPECT_TRUE(c.save(service_->cardPath(uid)));
    return uid;
  }
  // A card file put in the unit's card folder as it stands.
  uint32_t putCard(const arcade::cardunit::CardFile& c) {
    EXPECT_TRUE(c.save(service_->cardPath(c.uid)));
    return c.uid;
  }
  void emptyStocker() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(fs::path(service_->stockerPath(0)).parent_path(), ec)) fs::remove(f.path(), ec);
  }
  // The stocker's next card: an issued one instead of a blank.
  void stockIssuedCard(uint32_t uid) {
    emptyStocker();
    arcade::cardunit::CardFile c = arcade::cardunit::CardFile::makeNew(uid);
    c.state = arcade::cardunit::kCARD_DATA;
    c.data.assign(cCardIF::kRecordSize, 0);
    EXPECT_TRUE(c.save(service_->stockerPath(uid)));
  }
  // Frames until the card job is idle or done (the worker given real time).
  void settleCardJob(int limit = 400) {
    for (int i = 0; i < limit && seqcommon::isJobBusy(cardJob_); ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // The entry started and the card read (the check itself never runs: the read is awaited
  // between frames), then the phase entered directly.
  seqUserEntry* enterWithCard(uint32_t uid, int32_t phase) {
    readCard(uid);
    return enter(phase);
  }
  void readCard(uint32_t uid) {
    start();
    insert(uid);
    EXPECT_TRUE(runUntilPhase(5));
    EXPECT_TRUE(awaitCardJob());
  }
  seqUserEntry* enter(int32_t phase) {
    entry()->setEntryPhase(phase);
    phases_.clear();
    step();
    return entry();
  }
  // Frames with no input for ms of game time.
  void idle(int32_t ms) {
    for (int32_t t = 0; t < ms && entry() != nullptr; t += kFrameMs) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Frames until the entry's sub-step is at least `sub` in its current phase.
  bool runUntilStep(int32_t sub, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      seqUserEntry* e = entry();
      if (e == nullptr) return false;
      if (e->slStep >= sub) return true;
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // START and VIEW CHANGE together, START and the TEST switch.
  void pressStartAndView() { step(cUi::kBTN_VIEW, cUi::kBTN_START); }
  void pressStartAndTest() {
    ui_.ucSystemSw = cUi::kSYSTEM_TEST;
    step(0, cUi::kBTN_START);
    ui_.ucSystemSw = 0;
  }
  // The unit's parameter of the last write command it was given (the write mode as the
  // unit-backed card interface passes it on), 0 when none.
  uint32_t lastWriteParameter() const {
    uint32_t p = 0;
    for (const auto& s : service_->seen())
      if (s.command == arcade::cardunit::kCMD_WRITE) p = s.parameter;
    return p;
  }
  int seenCommands(uint8_t command) const {
    int n = 0;
    for (const auto& s : service_->seen()) n += s.command == command ? 1 : 0;
    return n;
  }

  std::unique_ptr<cSystem> system_;
  std::vector<uint8_t> book_;
  std::vector<uint8_t> cards_;
  FakeCredit* credit_ = nullptr;  // owned by the system
};

}  // namespace entry_test
