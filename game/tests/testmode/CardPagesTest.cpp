// The card unit's test page and the card restoration against the card-unit stand-in: scripted
// answers, cards in its folder, the card backup of the cabinet fixture and the job pool.
#include "cabinet/CardUnitMailbox.h"
#include "cabinet/cardunit/CardUnitService.h"
#include "game/playerdata/AccessCode.h"
#include "game/playerdata/BrisaLib.h"
#include "game/playerdata/RealCardIF.h"
#include "game/testmode/MenuCardRestoration.h"
#include "game/testmode/MenuCardTest.h"
#include "game/testmode/tcl/TclIntegerItem.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/tests/playerdata/CardUnitFixture.h"
#include "game/tests/testmode/PagesFixture.h"
#include "game/util/JobThread.h"
#include "game/util/System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace testmode_test;
using arcade::cardunit::CardFile;
using arcade::cardunit::CardUnitService;

namespace {

std::atomic<uint32_t> g_seconds{1000};
uint32_t fakeSeconds() { return g_seconds.load(); }

class CardPages : public PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (HasFatalFailure()) return;
    settings_.cardUnitKey = card_test::privateKey();
    arcade::_sArcadeManager::setSettings(settings_);
    pool_ = std::make_unique<cJobThread>();
    pool_->initialize(2);
    cJobThread::_pInstance = pool_.get();
    service_ = std::make_unique<CardUnitService>(settings_.cardUnitKey, temp_.file("cardunit"));
    std::string error;
    ASSERT_TRUE(service_->open(&error)) << error;
    service_->start();
    card_ = std::make_unique<cRealCardIF>();
    cCardIF::publish(card_.get());
    card_->initialize();
    ASSERT_NE(_pSbrisa, nullptr);
    g_seconds = 1000;
    TCL_MENU_CARD_RESTORATION_ORVO::setSecondClock(fakeSeconds);
  }
  void TearDown() override {
    TCL_MENU_CARD_RESTORATION_ORVO::setSecondClock(nullptr);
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
    }
    PagesFixture::TearDown();
  }

  // A card in the stand-in's folder: a record from the seed with its version and card id.
  uint32_t makeCard(uint16_t state, uint16_t version, uint32_t id, uint16_t playsLeft = 20, uint16_t counter2 = 0) {
    static uint32_t next = 0x77000000;
    CardFile c = CardFile::makeNew(++next);
    c.state = state;
    c.data = card_test::makeRecord(static_cast<uint16_t>(next));
    c.data[0] = static_cast<uint8_t>(version);
    c.data[1] = static_cast<uint8_t>(version >> 8);
    for (int i = 0; i < 4; ++i) c.data[4 + i] = static_cast<uint8_t>(id >> (8 * i));
    c.counters[2] = counter2;
    c.counters[3] = static_cast<uint16_t>(CardFile::kPlaysBase + playsLeft);
    EXPECT_TRUE(c.save(service_->cardPath(c.uid)));
    return c.uid;
  }

  // Frames (the unit's thread answering meanwhile) until the condition holds; false after
  // about ten seconds.
  bool until(const std::function<bool()>& condition) {
    for (int i = 0; i < 10000; ++i) {
      if (condition()) return true;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
  }
  std::vector<uint8_t> commands() const {
    std::vector<uint8_t> out;
    for (const auto& s : service_->seen()) out.push_back(s.command);
    return out;
  }
  void startTest(const std::string& caption) {
    moveTo(caption);
    press(cUi::kBTN_TEST);
  }
  bool idle() const { return g_enmCurrentWork == kCARD_WORK_NONE; }

  std::unique_ptr<cJobThread> pool_;
  std::unique_ptr<CardUnitService> service_;
  std::unique_ptr<cRealCardIF> card_;
};

struct ReadCase {
  const char* name;
  uint16_t state;
  uint16_t version;
  uint32_t id;
  uint16_t playsLeft;
  int scriptedLoad;  // a return code the load answers, -1 none
  const char* result;
  const char* lastStatus;
  std::vector<uint8_t> commands;
};

// The status row keeps the text of the last step that posted a command: the eject.
constexpr const char* kOk = "OK EJECTED. REMOVE THE CARD";
constexpr const char* kNg = "NG EJECTED. REMOVE THE CARD";

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class CardReadPaths : public CardPages, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(CardReadPaths, ClassifiesAndEjects) {
  const ReadCase& c = GetParam();
  const uint32_t uid = makeCard(c.state, c.version, c.id, c.playsLeft);
  if (c.scriptedLoad >= 0) service_->scriptAnswer(static_cast<uint8_t>(c.scriptedLoad), 0, 128);
  ASSERT_TRUE(service_->insertCard(uid));
  service_->clearSeen();
  TCL_MENU_CARD_TEST_ORVO page;
  open(page);
  startTest("CHECK CARD READ");
  ASSERT_TRUE(until([&] { return idle(); }));
  EXPECT_EQ(line("UNIT RESULT"), std::string("UNIT RESULT : ") + c.result) << c.name;
  EXPECT_EQ(line("UNIT STATUS"), std::string("UNIT STATUS : ") + c.lastStatus) << c.name;
  EXPECT_EQ(commands(), c.commands) << c.name;
  EXPECT_EQ(page.GetItem(page.GetCursor())->TCL_ITEM::GetCaption(), std::string("CHECK CARD READ"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CardReadPaths,
    ::testing::Values(
        ReadCase{"good", arcade::cardunit::kCARD_DATA, 0x0100, 0x1234, 20, -1,
                 "NORMAL (CAN BE UNUSABLE DUE TO NETWORK PROBLEM)", kOk, {128, 130, 132, 138}},
        ReadCase{"new", arcade::cardunit::kCARD_NEW, 0x0100, 0x1234, 20, -1, "NEW CARD", kOk, {128, 130, 138}},
        ReadCase{"reissued", arcade::cardunit::kCARD_INTERIM, 0x0100, 0x1234, 20, -1, "REISSUED CARD", kOk,
                 {128, 130, 138}},
        ReadCase{"load error 7", arcade::cardunit::kCARD_DATA, 0x0100, 0x1234, 20, 7,
                 "[ERROR:400] UNKNOWN ERROR ", kNg, {128, 138}},
        ReadCase{"predecessor", arcade::cardunit::kCARD_DATA, 0x4109, 0x1234, 20, -1, "VANTOR 4 CARD", kNg,
                 {128, 130, 132, 138}},
        ReadCase{"offline with plays", arcade::cardunit::kCARD_DATA, 0x0100, 0xFFFFFFFFu, 20, -1, "OFFLINE CARD",
                 kOk, {128, 130, 132, 138}},
        ReadCase{"offline without plays", arcade::cardunit::kCARD_DATA, 0x0100, 0xFFFFFFFFu, 0, -1, "DEADLINE CARD",
                 kOk, {128, 130, 132, 138}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST_F(CardPages, PredecessorAndLoadErrorEjectThroughTheNgStep) {
  const uint32_t uid = makeCard(arcade::cardunit::kCARD_DATA, 0x4109, 0x99, 20);
  ASSERT_TRUE(service_->insertCard(uid));
  TCL_MENU_CARD_TEST_ORVO page;
  open(page);
  startTest("CHECK CARD READ");
  std::vector<std::string> statuses;
  ASSERT_TRUE(until([&] {
    statuses.push_back(line("UNIT STATUS"));
    return idle();
  }));
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "UNIT STATUS : NG EJECTED. REMOVE THE CARD"), statuses.end());
  EXPECT_EQ(std::find(statuses.begin(), statuses.end(), "UNIT STATUS : OK EJECTED. REMOVE THE CARD"), statuses.end());
}

TEST_F(CardPages, WriteCheckKeepsItsRecordOnAnErrorAndDropsItOnSuccess) {
  cCardBackup& backup = system_->Backup.getCardBackup();
  sCardResidentsArray residents{};
  const uint32_t failing = makeCard(arcade::cardunit::kCARD_DATA, 0x0100, 0x4321, 20);
  ASSERT_TRUE(service_->insertCard(failing));
  service_->scriptAnswer(0x90, 0, 133);
  TCL_MENU_CARD_TEST_ORVO page;
  open(page);
  startTest("CHECK CARD WRITE");
  ASSERT_TRUE(until([&] { return idle(); }));
  EXPECT_EQ(line("UNIT STATUS"), "UNIT STATUS : NG EJECTED. REMOVE THE CARD");
  EXPECT_EQ(line("UNIT RESULT").rfind("UNIT RESULT : [ERROR:", 0), 0u) << line("UNIT RESULT");
  ASSERT_EQ(backup.getQueryResidentsAsSaveFailure(&residents), 1);
  EXPECT_EQ(residents.aulCardId[0], failing);
  EXPECT_EQ(residents.aucRenew[0], 0);
  uint32_t id = 0, value = 0, length = 0;
  ASSERT_TRUE(backup.isResidentAsSaveFailure(residents.aucSlot[0], &id, &value, &length));
  EXPECT_EQ(value, 0x4321u);
  EXPECT_EQ(length, 1334u);

  const uint32_t good = makeCard(arcade::cardunit::kCARD_DATA, 0x0100, 0x5555, 20);
  ASSERT_TRUE(until([&] { return service_->slot() == CardUnitService::kSLOT_EMPTY; }));
  ASSERT_TRUE(service_->insertCard(good));
  service_->clearSeen();
  startTest("CHECK CARD WRITE");
  ASSERT_TRUE(until([&] { return idle(); }));
  EXPECT_EQ(commands(), (std::vector<uint8_t>{128, 130, 132, 142, 133, 138}));
  EXPECT_EQ(line("UNIT RESULT"), "UNIT RESULT : NORMAL (CAN BE UNUSABLE DUE TO NETWORK PROBLEM)");
  // The failed card's record stays; the good one's is gone.
  ASSERT_EQ(backup.getQueryResidentsAsSaveFailure(&residents), 1);
  EXPECT_EQ(residents.aulCardId[0], failing);
}

TEST_F(CardPages, StockerEmptyShowsItsErrorAndRequestsOfOneTickStartOnlyTheFirst) {
  TCL_MENU_CARD_TEST_ORVO page;
  open(page);
  startTest("CHECK STOCKER");
  ASSERT_TRUE(until([&] { return idle(); }));
  EXPECT_EQ(line("UNIT RESULT"), "UNIT RESULT : [ERROR:426] CARD EMPTY ");
  EXPECT_EQ(commands(), (std::vector<uint8_t>{25}));

  // CHECK CARD READ and CLEAN ROLLER decided in the same tick: only the read runs.
  service_->clearSeen();
  const uint32_t uid = makeCard(arcade::cardunit::kCARD_DATA, 0x0100, 0x42, 20);
  ASSERT_TRUE(service_->insertCard(uid));
  static_cast<TCL_INTEGER_ITEM*>(page.GetItem(3))->IncrementValue();
  static_cast<TCL_INTEGER_ITEM*>(page.GetItem(7))->IncrementValue();
  frame();
  EXPECT_EQ(g_enmCurrentWork, kCARD_WORK_CHECK_READ);
  ASSERT_TRUE(until([&] { return idle(); }));
  const std::vector<uint8_t> seen = commands();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 139), 0);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 128);
}

TEST_F(CardPages, TheUnitGoneFreezesTheOperationAndItGoesOnWhenTheUnitIsBack) {
  TCL_MENU_CARD_TEST_ORVO page;
  open(page);
  service_->holdMailbox(true);
  startTest("CLEAN ROLLER");
  frame();
  EXPECT_FALSE(idle());
  // The stand-in stops and the unit reads dead: EXIT can be chosen, nothing is stepped.
  service_->stop();
  std::atomic_ref<uint8_t>(service_->mailbox()[arcade::cardunit::kUnitStatus]).store(0);
  frame();
  frame();
  EXPECT_EQ(line("UNIT STATUS"), "UNIT STATUS : UNIT NOT FOUND");
  EXPECT_EQ(page.GetItem(page.GetItemCount() - 1 - 14)->GetDisabled(), 0) << "EXIT";
  EXPECT_NE(page.GetItem(2)->GetDisabled(), 0) << "RESET UNIT while the unit is dead";
  service_->holdMailbox(false);
  service_->start();
  const bool done = until([&] { return idle(); });
  ASSERT_TRUE(done) << pollCard.step << " busy " << pollCard.busy << " control "
                    << int(service_->mailbox()[arcade::cardunit::kControl]) << " status "
                    << int(service_->mailbox()[arcade::cardunit::kUnitStatus]) << " " << line("UNIT STATUS");
  EXPECT_EQ(line("UNIT STATUS"), "UNIT STATUS : CLEANING UNIT ROLLER");
  EXPECT_EQ(commands().back(), 139);
}

TEST_F(CardPages, ACommandTheUnitNeverEndsEndsTheOperationAfterThirtySeconds) {
  TCL_MENU_CARD_TEST_ORVO page;
  open(page);
  TCL_ITEM* exitItem = nullptr;
  for (int i = 0; i < page.GetItemCount(); ++i) {
    if (std::string(page.GetItem(i)->TCL_ITEM::GetCaption()) == "EXIT") exitItem = page.GetItem(i);
  }
  ASSERT_NE(exitItem, nullptr);
  service_->answerNothing();
  startTest("CLEAN ROLLER");
  ASSERT_TRUE(until([&] { return !service_->seen().empty(); }));
  EXPECT_NE(exitItem->GetDisabled(), 0);
  // The frames spent waiting for the unit to take the command count already.
  for (int i = pollCard.pendingTicks; i < TCL_MENU_CARD_TEST_ORVO::kPendingLimitTicks - 10; ++i) frame();
  EXPECT_FALSE(idle()) << "still waiting";
  for (int i = 0; i < 20 && !idle(); ++i) frame();
  EXPECT_TRUE(idle());
  EXPECT_EQ(line("UNIT STATUS"), "UNIT STATUS : ERROR");
  EXPECT_EQ(exitItem->GetDisabled(), 0);
}

// ---- Restoration ----

class Restoration : public CardPages {
protected:
  // A save-failure record of a card in the stand-in's folder.
  uint32_t record(bool renew, uint16_t counter2 = 0) {
    const uint32_t uid = makeCard(arcade::cardunit::kCARD_DATA, 0x0100, 0x1000 + counter2, 20, counter2);
    std::vector<uint8_t> image = card_test::makeRecord(7);
    const char name[] = "RESTORED NAME";
    std::memcpy(image.data() + 160, name, sizeof name);
    system_->Backup.getCardBackup().checkInAsSaveFailure(uid, uid, renew, 0x10, 0x20, 0xC123, image.data(),
                                                         static_cast<uint32_t>(image.size()));
    return uid;
  }
  std::string code(uint32_t uid) {
    char raw[kACKEY_CODE_LENGTH + 1] = {};
    ACKEY_EncodeAccessCode(uid, ACKEY_DefaultPrefix, ACKEY_DefaultPermutation, raw);
    std::string grouped;
    for (int i = 0; i < kACKEY_CODE_LENGTH; ++i) {
      if (i > 0 && i % 4 == 0) grouped += '-';
      grouped += raw[i];
    }
    return grouped;
  }
  int residents() {
    sCardResidentsArray r{};
    return system_->Backup.getCardBackup().getQueryResidentsAsSaveFailure(&r);
  }
  void restore() {
    moveTo("RESTORE");
    press(cUi::kBTN_TEST);
  }
  bool running() const { return TCL_MENU_CARD_RESTORATION_ORVO::currentWork() != 0; }
};

TEST_F(Restoration, WithoutRecordsTheSelectionReadsNoDataAndOnlyExitTakesTheCursor) {
  TCL_MENU_CARD_RESTORATION_ORVO page;
  open(page);
  frame();
  EXPECT_NE(line("  SELECT ACCESS CODE : [NO DATA]"), "");
  EXPECT_EQ(line("->"), "->EXIT");
  EXPECT_EQ(page.GetCursorAvailableItemCount(), 1);
  // A record that appears meanwhile shows at the next entry.
  root_.DeleteMenu();
  frame();
  record(false);
  open(page);
  EXPECT_EQ(page.GetCursorAvailableItemCount(), 3);
}

TEST_F(Restoration, SelectCyclesTheRecordsAndShowsTheirAccessCodes) {
  const uint32_t a = record(false), b = record(true), c = record(false);
  TCL_MENU_CARD_RESTORATION_ORVO page;
  open(page);
  EXPECT_NE(line("  SELECT ACCESS CODE : " + code(a) + " ( 1/ 3)"), "");
  moveTo(page.getAccessCodeCaption());
  press(cUi::kBTN_TEST);
  EXPECT_NE(line("->SELECT ACCESS CODE : " + code(b) + " ( 2/ 3) [*]"), "") << page.getAccessCodeCaption();
  press(cUi::kBTN_TEST);
  EXPECT_NE(line("->SELECT ACCESS CODE : " + code(c) + " ( 3/ 3)"), "");
  press(cUi::kBTN_TEST);
  EXPECT_NE(line("->SELECT ACCESS CODE : " + code(a) + " ( 1/ 3)"), "");
}

TEST_F(Restoration, ARewriteRestoresTheCardPrintsItAndErasesTheRecord) {
  const uint32_t uid = record(false);
  ASSERT_TRUE(service_->insertCard(uid));
  TCL_MENU_CARD_RESTORATION_ORVO page;
  open(page);
  service_->clearSeen();
  restore();
  std::vector<std::string> results;
  ASSERT_TRUE(until([&] {
    results.push_back(line("RESULT"));
    return !running();
  }));
  EXPECT_NE(std::find(results.begin(), results.end(), "RESULT : FINISHED NORMALLY"), results.end());
  EXPECT_EQ(line("RESULT"), "RESULT : ----");
  EXPECT_EQ(line("STATUS"), "STATUS : ----");
  EXPECT_EQ(residents(), 0);
  const std::vector<uint8_t> seen = commands();
  EXPECT_NE(std::find(seen.begin(), seen.end(), 134), seen.end()) << "rewrite";
  EXPECT_NE(std::find(seen.begin(), seen.end(), 138), seen.end()) << "eject";
  EXPECT_TRUE(std::find(seen.begin(), seen.end(), 21) != seen.end() ||
              std::find(seen.begin(), seen.end(), 22) != seen.end())
      << "the face printed anew";
  // The card holds the image with the generation's bits 14 and 15 set to 1 and 0.
  // The rewrite carries the record's stamp and its flag word (with the rewrite bit).
  bool rewritten = false;
  for (const CardUnitService::Seen& seen : service_->seen()) {
    if (seen.command != 134) continue;
    rewritten = true;
    EXPECT_EQ(seen.stamp, 0x20u);
    EXPECT_EQ(seen.flag, 0x12u);
  }
  EXPECT_TRUE(rewritten);
  frame();
  EXPECT_NE(line("  SELECT ACCESS CODE : [NO DATA]"), "");
  EXPECT_NE(page.GetItem(3)->GetDisabled(), 0) << "RESTORE";
}

TEST_F(Restoration, ARenewalCountsCounterTwoEvenWithoutARewrite) {
  const uint32_t uid = record(true, 3);
  ASSERT_TRUE(service_->insertCard(uid));
  TCL_MENU_CARD_RESTORATION_ORVO page;
  open(page);
  service_->clearSeen();
  restore();
  ASSERT_TRUE(until([&] { return !running(); }));
  CardFile card;
  ASSERT_TRUE(service_->readCard(uid, &card));
  EXPECT_EQ(card.counters[2], 4);
  const std::vector<uint8_t> seen = commands();
  EXPECT_EQ(std::find(seen.begin(), seen.end(), 134), seen.end());
  EXPECT_EQ(residents(), 0);
}

TEST_F(Restoration, AnotherCardIsRefusedAndNoCardIsCancelledAfterTenSeconds) {
  record(false);
  const uint32_t stranger = makeCard(arcade::cardunit::kCARD_DATA, 0x0100, 0x9, 20);
  ASSERT_TRUE(service_->insertCard(stranger));
  TCL_MENU_CARD_RESTORATION_ORVO page;
  open(page);
  restore();
  std::vector<std::string> results;
  ASSERT_TRUE(until([&] {
    results.push_back(line("RESULT"));
    return !running();
  }));
  EXPECT_NE(std::find(results.begin(), results.end(), "RESULT : DIFFERENT ACCESS CODE"), results.end());
  EXPECT_EQ(residents(), 1);

  results.clear();
  ASSERT_TRUE(until([&] { return service_->slot() == CardUnitService::kSLOT_EMPTY; }));
  restore();
  ASSERT_TRUE(until([&] { return line("STATUS") == "STATUS : INSERT THE CARD REQUIRES RESTORING"; }))
      << line("STATUS") << " / " << line("RESULT") << " running " << running() << " " << line("->");
  g_seconds += 9;
  frame();
  EXPECT_TRUE(running());
  g_seconds += 1;
  ASSERT_TRUE(until([&] {
    results.push_back(line("RESULT"));
    return !running();
  })) << page.getRestoreStep() << " " << line("STATUS") << " " << results.back() << " job " << std::hex
      << jobDescCard.getState();
  EXPECT_NE(std::find(results.begin(), results.end(), "RESULT : CANCELLED"), results.end());
  EXPECT_EQ(residents(), 1);
}

TEST_F(Restoration, AnEjectFailingFiveTimesGivesUpWithErrorAndTheMenuIsUsableAgain) {
  record(false);
  const uint32_t stranger = makeCard(arcade::cardunit::kCARD_DATA, 0x0100, 0x9, 20);
  ASSERT_TRUE(service_->insertCard(stranger));
  for (int i = 0; i < 5; ++i) service_->scriptAnswer(0x81, 0, 138);
  TCL_MENU_CARD_RESTORATION_ORVO page;
  open(page);
  service_->clearSeen();
  restore();
  // Each failed eject is tried again 4 seconds later. The clock moves only while no card job
  // runs: the unit answers in real time, and a second a frame would run out its waits first.
  ASSERT_TRUE(until([&] {
    if (jobDescCard.isFinished()) g_seconds += 1;
    return !running();
  }));
  const std::vector<uint8_t> seen = commands();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 138), 5);
  EXPECT_EQ(line("RESULT"), "RESULT : ERROR");
  EXPECT_EQ(residents(), 1) << "the record stays";
  frame();
  EXPECT_GT(page.GetCursorAvailableItemCount(), 1) << "selection, RESTORE and EXIT usable";
}

}  // namespace
