// The end of a play driven frame by frame after a real card entry on the card-unit stand-in:
// the online and offline paths, the server record's retries, the card write's failures, the
// print rule, the eject with the plays left, and the game over.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "cabinet/CardUnitMailbox.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/aftergame/SeqUserExit.h"
#include "game/tests/sequence/EntryFixture.h"
#include "game/util/System.h"
#include "game/vostmodules/VostFitText.h"
#include "tools/mkvelostra/VostEntryScreens.h"
#include "game/vostmodules/velm_fit_draw2.h"

namespace entry_test {
namespace {

class UserExit : public EntryFixture {
protected:
  void SetUp() override {
    EntryFixture::SetUp();
    if (HasFatalFailure()) return;
    cSystem::_pInstance = &system_;
    books_.assign(2044, 0);
    system_.Backup.getBookKeeping().initialize(books_.data(), static_cast<uint32_t>(books_.size()));
    system_.Backup.getBookKeeping().setDefaultData();
    app_.pADXPair[0] = reinterpret_cast<caPlayADX*>(&second_);
  }
  void TearDown() override {
    app_.pADXPair[0] = nullptr;
    EntryFixture::TearDown();
    cSystem::_pInstance = nullptr;
  }

  // A card with `left` plays left entered through the card entry; the play's card job done.
  void enter(uint32_t uid, int32_t left) {
    service_->takeCardOut();
    makeCard(uid);
    arcade::cardunit::CardFile c;
    ASSERT_TRUE(service_->readCard(uid, &c));
    c.counters[3] = static_cast<uint16_t>(65370 + left);
    ASSERT_TRUE(c.save(service_->cardPath(uid)));
    start();
    insert(uid);
    ASSERT_EQ(runUntilEnd(), seqUserEntry::kRESULT_CARD);
    session_->pPlayerDataManager->printFlags = 0;
    service_->clearSeen();
  }
  // The user exit registered under the manager.
  seqUserExit* startExit() {
    exit_ = new seqUserExit(&cardJob_);
    exitSlot_ = seqs_->regist(exit_, -1, true);
    return exit_;
  }
  seqUserExit* exitSeq() const { return dynamic_cast<seqUserExit*>(seqs_->getSequence(exitSlot_)); }
  // Frames (the workers given real time) while the exit runs and pred is false; the phases seen.
  template <class Pred>
  // Steps until the predicate holds: at most `limit` steps when one is given, else for at most
  // 30 s (the card unit's service and the server jobs run on threads of their own, which a
  // loaded machine may hold back for many steps).
  bool runExitUntil(Pred pred, int limit = 0, uint32_t pressed = 0, uint32_t held = 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int i = 0; limit > 0 ? i < limit : std::chrono::steady_clock::now() < until; ++i) {
      seqUserExit* e = exitSeq();
      if (e == nullptr) return false;
      if (pred(*e)) return true;
      step(pressed, held);
      if ((e = exitSeq()) != nullptr && e->slPhase >= 0 && (seen_.empty() || seen_.back() != e->slPhase)) {
        seen_.push_back(e->slPhase);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
  }
  bool runExitToEnd() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      seqUserExit* e = exitSeq();
      if (e == nullptr || e != exit_) return true;
      if (e->slPhase >= 0 && (seen_.empty() || seen_.back() != e->slPhase)) seen_.push_back(e->slPhase);
      step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
  }
  bool sawCommand(uint8_t command) const {
    for (const auto& s : service_->seen()) {
      if (s.command == command) return true;
    }
    return false;
  }

  cSystem system_;
  std::vector<uint8_t> books_;
  int second_ = 0;
  seqUserExit* exit_ = nullptr;
  int32_t exitSlot_ = -1;
  std::vector<int32_t> seen_;
};

TEST_F(UserExit, OnlinePlayIsStoredWrittenEjectedAndEndsAfterTheGameOver) {
  enter(0x52000001, 5);
  startExit();
  ASSERT_TRUE(runExitToEnd());
  EXPECT_EQ(seen_, (std::vector<int32_t>{0, 1, 3, 6, 9, 10, 12, 14, 15}));
  EXPECT_EQ(db_.calls["update"], 1);
  EXPECT_NE(session_->statusWord() & seqUserExit::kSTATUS_USER_EXIT, 0u);
  EXPECT_TRUE(sawCommand(arcade::cardunit::kCMD_WRITE) || sawCommand(arcade::cardunit::kCMD_REWRITE));
  EXPECT_TRUE(sawCommand(arcade::cardunit::kCMD_EJECT));
  EXPECT_FALSE(sawCommand(arcade::cardunit::kCMD_PRINT_WHOLE) || sawCommand(arcade::cardunit::kCMD_PRINT_AREA))
      << "five plays left and nothing changed: no print";
  EXPECT_EQ(card_->_flag & seqUserExit::kCARD_FLAG_UNSENT, 0u);
  EXPECT_EQ(sound_.count("SONG:GAME_OVER"), 1);
  EXPECT_GE(sound_.count(seqUserExit::kBellCue), 1);
  EXPECT_EQ(system_.Backup.getBookKeeping().getNetError(seqUserExit::kNetErrorClass), 0);
}

TEST_F(UserExit, OfflineNoticeForFiveSecondsMarksTheCardAndTakesTheStickerBack) {
  enter(0x52000002, 20);
  network_.link = false;
  cCarSpec* car = session_->pPlayer->getCurrentCar();
  ASSERT_NE(car, nullptr);
  session_->backupEventAwardStickerInfo();
  const uint8_t before = car->EvStickerID[0];
  car->EvStickerID[0] = 17;  // placed during the play
  startExit();
  ASSERT_TRUE(runExitUntil([](const seqUserExit& e) { return e.slPhase == seqUserExit::kPHASE_OFFLINE; }));
  int frames = 0;
  ASSERT_TRUE(runExitUntil([&](const seqUserExit& e) {
    ++frames;
    return e.slPhase != seqUserExit::kPHASE_OFFLINE;
  }));
  EXPECT_GE(frames * kFrameMs, seqUserExit::kOfflineNoticeMs);
  EXPECT_LE(frames * kFrameMs, seqUserExit::kOfflineNoticeMs + 1500);
  EXPECT_NE(card_->_flag & seqUserExit::kCARD_FLAG_UNSENT, 0u);
  ASSERT_TRUE(runExitToEnd());
  EXPECT_EQ(db_.calls["update"], 0);
  EXPECT_EQ(car->EvStickerID[0], before) << "the sticker is taken back";
  for (int32_t p : {3}) EXPECT_EQ(std::count(seen_.begin(), seen_.end(), p), 0);
}

// From the server update (or the offline notice) to the eject, the screen under the dialogs
// says that the card is being written and must stay in the unit, online and offline alike; the
// line closes with the screen as the card comes out.
class UserExitNotice : public UserExit, public ::testing::WithParamInterface<bool> {};

TEST_P(UserExitNotice, TheCardWriteSaysNotToTakeTheCardOut) {
  const bool online = GetParam();
  enter(online ? 0x52000020 : 0x52000021, 20);
  network_.link = online;
  startExit();
  ASSERT_TRUE(runExitUntil([](const seqUserExit& e) { return e.slPhase == seqUserExit::kPHASE_WRITE; }));
  const cVostEffect* net = exitSeq()->pNetMessage;
  ASSERT_NE(net, nullptr);
  EXPECT_TRUE(net->bVisible);
  const auto* line = dynamic_cast<const _velmFiTDraw2*>(net->getMom(seqUserExit::kNetMessageLineKey));
  ASSERT_NE(line, nullptr) << "the screen's line";
  unsigned short expected[kVostFitTextUnits] = {};
  vostToUCS2(_sFontDef::kENCODING_UTF8, expected, seqUserExit::kCardWritingLine.japanese, kVostFitTextUnits);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(line->line.usText)),
            std::u16string(reinterpret_cast<const char16_t*>(expected)));
  ASSERT_TRUE(runExitUntil([](const seqUserExit& e) { return e.slPhase == seqUserExit::kPHASE_EJECT; }));
  step();
  EXPECT_NE(net->getMom(mkvelostra::screenListMarker(0, 0, 9)), nullptr) << "the screen closes as the card comes out";
  ASSERT_TRUE(runExitToEnd());
}

INSTANTIATE_TEST_SUITE_P(Paths, UserExitNotice, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "online" : "offline"); });

TEST_F(UserExit, ServerFailingTwiceThenAcceptedCountsTwoNetworkErrors) {
  enter(0x52000003, 5);
  db_.script["update"] = {5, 5, 0};
  startExit();
  ASSERT_TRUE(runExitToEnd());
  EXPECT_EQ(db_.calls["update"], 3);
  EXPECT_EQ(system_.Backup.getBookKeeping().getNetError(seqUserExit::kNetErrorClass), 2);
  EXPECT_EQ(std::count(seen_.begin(), seen_.end(), seqUserExit::kPHASE_OFFLINE), 0) << "the success path";
  // Three failures: the offline path.
  EXPECT_EQ(seen_[3], seqUserExit::kPHASE_WRITE);
}

TEST_F(UserExit, ThreeServerFailuresGoOfflineAndStillWriteTheCard) {
  enter(0x52000004, 5);
  db_.script["update"] = {5};
  startExit();
  ASSERT_TRUE(runExitToEnd());
  EXPECT_EQ(db_.calls["update"], 3);
  EXPECT_EQ(seen_, (std::vector<int32_t>{0, 1, 3, 4, 6, 9, 10, 12, 14, 15}));
  EXPECT_NE(card_->_flag & seqUserExit::kCARD_FLAG_UNSENT, 0u);
}

struct WriteCase {
  uint8_t ret;    // the unit's answer to the write
  bool final;     // a call-the-staff error never leaves its screen
};

class UserExitWrite : public UserExit, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(UserExitWrite, AFailedWriteIsCountedAndShownByItsKind) {
  const WriteCase& c = GetParam();
  enter(0x52000010 + c.ret, 5);
  service_->scriptAnswer(c.ret, 0, arcade::cardunit::kCMD_WRITE);
  startExit();
  ASSERT_TRUE(runExitUntil([](const seqUserExit& e) { return e.slPhase == seqUserExit::kPHASE_WRITE_ERROR; }))
      << ::testing::PrintToString(seen_);
  EXPECT_EQ(system_.Backup.getBookKeeping().getCardError(seqUserExit::kCardErrorClass), 1);
  if (c.final) {
    for (int i = 0; i < 200; ++i) step(cUi::kBTN_START);
    EXPECT_EQ(exitSeq()->slPhase, seqUserExit::kPHASE_WRITE_ERROR);
    EXPECT_EQ(exitSeq()->slErrorKind, 0);
    EXPECT_FALSE(sawCommand(arcade::cardunit::kCMD_EJECT));
    return;
  }
  EXPECT_NE(exitSeq()->slErrorKind, 0);
  // The generic write failure for 3 s, then the play goes on.
  ASSERT_TRUE(runExitUntil([](const seqUserExit& e) { return e.slPhase == seqUserExit::kPHASE_PENALTY; }))
      << ::testing::PrintToString(seen_);
  ASSERT_TRUE(runExitToEnd());
  EXPECT_TRUE(sawCommand(arcade::cardunit::kCMD_EJECT));
}

INSTANTIATE_TEST_SUITE_P(Kinds, UserExitWrite, ::testing::Values(WriteCase{129, false}, WriteCase{149, true}));

TEST(UserExitRules, PrintRuleAndWriteMode) {
  struct Case {
    bool requested;
    uint32_t flags, held, changed;
    int32_t left;
    bool print;
  };
  const Case cases[] = {
      {true, 0, 0, 0, 10, true},           {false, 1u << 16, 0, 0, 10, true}, {false, 0, 0x6000, 0, 10, true},
      {false, 0, 0x2000, 0, 10, false},    {false, 0, 0, 2, 10, true},        {false, 0, 0, 1, 10, false},
      {false, 0, 0, 0, 3, true},           {false, 0, 0, 0, 0, true},         {false, 0, 0, 0, 4, false},
      {false, 0, 0, 0, -1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(seqUserExit::needsPrint(c.requested, c.flags, c.held, c.changed, c.left), c.print)
        << c.requested << " " << c.flags << " " << c.held << " " << c.changed << " " << c.left;
  }
  EXPECT_EQ(seqUserExit::writeMode(1, true), 4u);
  EXPECT_EQ(seqUserExit::writeMode(0, true), 0u);
  EXPECT_EQ(seqUserExit::writeMode(11, false), 0u);
  EXPECT_EQ(seqUserExit::writeMode(12, false), 4u);
  EXPECT_EQ(seqUserExit::awardBits(16, 0x8001, 3), seqUserExit::kAWARD_TOP_CLASS | seqUserExit::kAWARD_TEAM_STATUS |
                                                      seqUserExit::kAWARD_TEAM_FLAG | seqUserExit::kAWARD_TEAM);
  EXPECT_EQ(seqUserExit::awardBits(15, 0x0041, -1), seqUserExit::kAWARD_TEAM_STATUS);
  EXPECT_EQ(seqUserExit::awardBits(15, 0x0002, -1), 0u);
}

// The card exit's write takes the play off the card: the eject shows what is left after it
// (a count only from 9 down, the last-play mark at none), and the print rule goes by it.
struct LeftCase {
  int32_t entered;  // plays left when the card came in
  int32_t shown;
  bool print;
};

void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.entered << " plays in, " << c.shown << " shown"; }

class UserExitLeft : public UserExit, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(UserExitLeft, FewPlaysLeftPrintTheCardAndTheEjectShowsTheCount) {
  const LeftCase& c = GetParam();
  enter(0x52000020 + static_cast<uint32_t>(c.entered), c.entered);
  startExit();
  ASSERT_TRUE(runExitUntil([](const seqUserExit& e) { return e.slPhase == seqUserExit::kPHASE_EJECT; }));
  EXPECT_EQ(exitSeq()->slLeftCount, c.shown);
  EXPECT_EQ(exitSeq()->bPrinting, c.print) << c.shown;
  EXPECT_EQ(sawCommand(arcade::cardunit::kCMD_PRINT_WHOLE) || sawCommand(arcade::cardunit::kCMD_PRINT_AREA), c.print);
  step();
  ASSERT_NE(exitSeq()->pCardEject, nullptr);
  EXPECT_EQ(exitSeq()->pCardEject->slCount, c.shown);
  ASSERT_TRUE(runExitToEnd());
  EXPECT_TRUE(sawCommand(arcade::cardunit::kCMD_EJECT));
  arcade::cardunit::CardFile card;
  ASSERT_TRUE(service_->readCard(0x52000020 + static_cast<uint32_t>(c.entered), &card));
  EXPECT_EQ(card.counters[3], 65370 + c.shown) << "the card keeps what the eject showed";
}

INSTANTIATE_TEST_SUITE_P(Counts, UserExitLeft,
                         ::testing::Values(LeftCase{4, 3, true}, LeftCase{2, 1, true}, LeftCase{1, 0, true},
                                           LeftCase{5, 4, false}, LeftCase{10, 9, false}));

TEST_F(UserExit, AnEjectFailureWaitsForStartAndViewThenEjectsAgain) {
  enter(0x52000030, 5);
  service_->scriptAnswer(129, 0, arcade::cardunit::kCMD_EJECT);
  startExit();
  ASSERT_TRUE(runExitUntil([](const seqUserExit& e) { return e.slPhase == seqUserExit::kPHASE_EJECT_ERROR; }));
  for (int i = 0; i < 40; ++i) step();
  EXPECT_EQ(exitSeq()->slPhase, seqUserExit::kPHASE_EJECT_ERROR);
  EXPECT_EQ(cUi::lightPatternMask[0], seqcommon::kLAMP_START_VIEW);
  step(cUi::kBTN_VIEW, cUi::kBTN_START);
  EXPECT_EQ(cUi::lightPatternMask[0], 0u);
  ASSERT_TRUE(runExitToEnd());
  int ejects = 0;
  for (const auto& s : service_->seen()) ejects += s.command == arcade::cardunit::kCMD_EJECT ? 1 : 0;
  EXPECT_EQ(ejects, 2);
}

// The eject's bell: the first with the eject's start, then one each 1130 ms while the unit
// still has the card (its answer held here, the frames going on).
TEST_F(UserExit, TheEjectBellRingsAtTheStartAndEachBellPeriodWhileTheCardComesOut) {
  enter(0x52000040, 5);
  startExit();
  // The frame before the eject's first: the unit's answers held from here on.
  ASSERT_TRUE(runExitUntil([](const seqUserExit& e) { return e.slNextPhase == seqUserExit::kPHASE_EJECT; }));
  ASSERT_NE(exitSeq()->slPhase, seqUserExit::kPHASE_EJECT);
  ASSERT_EQ(sound_.count(seqUserExit::kBellCue), 0);
  service_->holdAnswers(true);
  step();
  ASSERT_EQ(exitSeq()->slPhase, seqUserExit::kPHASE_EJECT);
  EXPECT_EQ(sound_.count(seqUserExit::kBellCue), 1) << "the first bell on the eject's first frame";
  // 2260 ms later (the eject's first frame was 0 ms): the bells at 0, 1130 and 2260 ms.
  const int frames = 2 * seqUserExit::kBellMs / kFrameMs;
  for (int i = 0; i < frames; ++i) step();
  EXPECT_EQ(sound_.count(seqUserExit::kBellCue), 2) << "one bell each 1130 ms, not each frame";
  step();
  EXPECT_EQ(sound_.count(seqUserExit::kBellCue), 3);
  EXPECT_EQ(exitSeq()->slPhase, seqUserExit::kPHASE_EJECT);
  service_->holdAnswers(false);
  ASSERT_TRUE(runExitToEnd());
  EXPECT_EQ(sound_.count(seqUserExit::kBellCue), 3) << "no bell once the card is out";
}

// A unit that has the card out before the game looks again: the eject's job has ended by the
// time reqEject returns, as on a fast unit whose thread runs before the game's next frame.
class QuickEjectCardIF : public cRealCardIF {
public:
  void reqEject(cJobDesc* job) override {
    cRealCardIF::reqEject(job);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (job != nullptr && seqcommon::isJobBusy(*job) && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
};

class UserExitQuickEject : public UserExit {
protected:
  std::unique_ptr<cRealCardIF> makeCardInterface() override { return std::make_unique<QuickEjectCardIF>(); }
};

TEST_F(UserExitQuickEject, ACardOutAtOnceStillHadItsBell) {
  enter(0x52000041, 5);
  startExit();
  // The eject's first frame: the card is out by its end.
  ASSERT_TRUE(runExitUntil([](const seqUserExit& e) { return e.slPhase == seqUserExit::kPHASE_EJECT; }));
  EXPECT_TRUE(sawCommand(arcade::cardunit::kCMD_EJECT));
  EXPECT_FALSE(seqcommon::isJobBusy(cardJob_));
  EXPECT_EQ(sound_.count(seqUserExit::kBellCue), 1) << "the bell with the eject's start";
  ASSERT_TRUE(runExitToEnd());
  EXPECT_EQ(seen_, (std::vector<int32_t>{0, 1, 3, 6, 9, 10, 12, 14, 15}));
  EXPECT_EQ(sound_.count(seqUserExit::kBellCue), 1);
}

TEST_F(UserExit, NoCardGoesToTheGameOverAtOnceAndStartEndsItEarly) {
  seqs_ = std::make_unique<cSequenceManager>(&modules_);
  session_->slCardKind = cGameSession::kCARD_NONE;
  startExit();
  ASSERT_TRUE(runExitUntil([](const seqUserExit& e) { return e.slPhase == seqUserExit::kPHASE_GAME_OVER; }, 10));
  EXPECT_EQ(seen_.front(), seqUserExit::kPHASE_INITIALIZE);
  EXPECT_EQ(sound_.count("SONG:GAME_OVER"), 1);
  // The game-over and network message screens stand on their resources.
  ASSERT_NE(exitSeq()->pGameOver, nullptr);
  EXPECT_NE(exitSeq()->pGameOver->getStatus(), nullptr);
  EXPECT_TRUE(exitSeq()->pGameOver->bVisible);
  ASSERT_NE(exitSeq()->pNetMessage, nullptr);
  EXPECT_NE(exitSeq()->pNetMessage->getStatus(), nullptr);
  step(cUi::kBTN_START);
  step();
  EXPECT_EQ(exitSeq()->slPhase, seqUserExit::kPHASE_CLOSE) << "START ends the game over before its 4 s";
  // Six ticks of the close (the first was that step), the sixth ends it.
  for (int i = 0; i < 4; ++i) {
    step();
    ASSERT_NE(exitSeq(), nullptr) << i;
    EXPECT_FALSE(exitSeq()->bPending) << i;
  }
  step();
  EXPECT_TRUE(exitSeq() == nullptr || exitSeq()->bPending || exitSeq()->slState != cSequence::kSTATE_RUNNING);
  EXPECT_EQ(system_.Backup.getBookKeeping().getCardError(seqUserExit::kCardErrorClass), 0);
  EXPECT_FALSE(sawCommand(arcade::cardunit::kCMD_WRITE));
  EXPECT_FALSE(sawCommand(arcade::cardunit::kCMD_EJECT));
}

}  // namespace
}  // namespace entry_test
