// The interim card sale on the card-unit stand-in with a player database that answers the
// settings request: payment (or none in free play), the offline and stopped notices, a refused
// registration, card errors by their kind, and the exit while the settings request still runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "cabinet/CardUnitMailbox.h"
#include "game/sequence/SeqCommon.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/sequence/VostCardEject.h"
#include "game/sequence/menu/SeqIssueInterimCard.h"
#include "game/tests/sequence/menu/MenuFixture.h"
#include "game/util/Config.h"

namespace menu_test {
namespace {

using arcade::cardunit::kCMD_DRAWOUT;
using arcade::cardunit::kCMD_EJECT;
using arcade::cardunit::kCMD_INTERIM;

// The scripted database whose settings answer says whether interim cards may be sold (fourth
// value 1, fifth -1), optionally after running a while on the pool.
class SettingsDB : public entry_test::ScriptedPlayerDB {
public:
  // Handed out as the fourth settings value. 1 lets the sale go on and 0 brings the stopped
  // notice.
  int32_t enabled = 1;
  // Any value above 0 moves the request to the job pool. It is also the time in milliseconds that
  // the request runs on after being released.
  int32_t runsMs = 0;
  // Atomic, like the other two flags, because the pool's thread and the test's thread both use it.
  std::atomic<bool> slowFinished{false};
  // While set, the request keeps running (bounded), so that a loaded machine cannot finish it
  // before the test has looked.
  std::atomic<bool> held{false};
  std::atomic<bool> started{false};
  // Static because the job takes a plain function; the database comes back through pArg, so it
  // must outlive the job.
  static int32_t slowConfig(cJobDesc* job) {
    auto* db = static_cast<SettingsDB*>(job->pArg);
    db->started = true;
    // At most 5000 sleeps of at least 1 ms, so a test that never clears held is delayed by some
    // seconds instead of hanging.
    for (int i = 0; i < 5000 && db->held; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(db->runsMs));
    job->slResult = 0;
    // Set after the result has been stored, so whoever sees the flag can rely on a finished
    // answer.
    db->slowFinished = true;
    return 0;
  }
  int32_t getConfig(cJobDesc* job, int32_t* values, int32_t* kept) override {
    // The values are filled in before either way of answering, so even the slow request has its
    // data in place from the start.
    values[3] = enabled;
    values[4] = -1;
    (void)kept;
    if (runsMs > 0 && cJobThread::_pInstance != nullptr) {
      // This branch does not go through answer(), so the call is counted here.
      ++calls["config"];
      job->pJobFunc = slowConfig;
      job->pArg = this;
      // Function and argument are set before the job is queued, since a pool thread may pick it up
      // at once.
      cJobThread::_pInstance->addJob(job);
      return 0;
    }
    return answer("config", job);
  }
};

class InterimCard : public MenuFixture {
protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // A fatal failure in the base SetUp() does not stop this one, so it has to return by itself
    // before using a half-built fixture.
    if (HasFatalFailure()) return;
    settings_db_ = std::make_unique<SettingsDB>();
    service_->addStock(1);
  }
  void TearDown() override {
    // The sequences go first. One that is still waiting for its settings request finishes that
    // wait on exit, and the request reads the database through pArg, so the database may be
    // released only afterwards.
    seqs_.reset();
    settings_db_.reset();
    MenuFixture::TearDown();
  }
  seqIssueInterimCard* seq() const { return as<seqIssueInterimCard>(); }
  void begin() { run(new seqIssueInterimCard()); }
  // Past the information screen (START once the server check is over).
  void pastInformation() {
    ASSERT_TRUE(untilPhase(seqIssueInterimCard::kPHASE_INFORMATION));
    // START counts only once the server check is over, and 3.1 s leaves time for it.
    wait(3100);
    frame(cUi::kBTN_START);
  }
  std::unique_ptr<SettingsDB> settings_db_;
};

TEST_F(InterimCard, FreePlaySkipsThePaymentAndIssuesPrintsAndEjects) {
  credit_->freePlay = true;
  begin();
  pastInformation();
  ASSERT_TRUE(untilPhase(seqIssueInterimCard::kPHASE_DRAW_OUT));
  // Checked at the draw out, by which time a payment phase would already have been passed.
  EXPECT_FALSE(seen(seqIssueInterimCard::kPHASE_PAYMENT));
  EXPECT_EQ(untilEnd(), 0);
  EXPECT_TRUE(seen(seqIssueInterimCard::kPHASE_REGISTER));
  EXPECT_TRUE(seen(seqIssueInterimCard::kPHASE_EJECT));
  EXPECT_EQ(settings_db_->calls["reissue"], 1);
  EXPECT_EQ(book().getCardIssued(), 1u);
  EXPECT_EQ(commands(kCMD_INTERIM).size(), 1u);
  EXPECT_GE(commands(kCMD_EJECT).size(), 1u);
  // The sale leaves a mark in the system's configuration as well as in the bookkeeping.
  EXPECT_EQ(system_.Config.ucInterimIssue, 1);
}

TEST_F(InterimCard, PaymentTakesTheCoinsAndEachCoinRestartsTheCountdown) {
  begin();
  pastInformation();
  ASSERT_TRUE(untilPhase(seqIssueInterimCard::kPHASE_PAYMENT));
  EXPECT_EQ(credit_->nCreditMode, seqIssueInterimCard::kCardMode);
  // The press after 1 s changes nothing. Another 1.5 s later, at 2.5 s, VIEW takes one second off.
  wait(1000);
  const int32_t early = manager_->getTopBar()->getLeftTime();
  frame(cUi::kBTN_START);
  EXPECT_EQ(manager_->getTopBar()->getLeftTime(), early) << "no shortening in the first two seconds";
  wait(1500);
  const int32_t later = manager_->getTopBar()->getLeftTime();
  frame(cUi::kBTN_VIEW);
  EXPECT_EQ(manager_->getTopBar()->getLeftTime(), later - 1);
  // About 10.5 s have then passed and one second was taken off, so some 3.5 of the fifteen are
  // left. A reading of at least kPaymentSeconds - 1 after the coin can come only from a restart.
  wait(8000);
  credit_->coinCount = 1;
  frame();
  EXPECT_GE(manager_->getTopBar()->getLeftTime(), seqIssueInterimCard::kPaymentSeconds - 1);
  // The second coin completes the payment, and the card mode checked above must be gone again.
  credit_->coinCount = 2;
  ASSERT_TRUE(untilPhase(seqIssueInterimCard::kPHASE_DRAW_OUT));
  EXPECT_EQ(credit_->nCreditMode, kCREDIT_MODE_NONE);
}

TEST_F(InterimCard, NoPaymentInFifteenSecondsCancelsWithoutDrawingACard) {
  begin();
  pastInformation();
  ASSERT_TRUE(untilPhase(seqIssueInterimCard::kPHASE_PAYMENT));
  // A cancelled sale returns 0, just like a finished one, so the checks below tell the two apart
  // by phase, commands, counts and sound.
  EXPECT_EQ(untilEnd(), 0);
  EXPECT_TRUE(seen(seqIssueInterimCard::kPHASE_CANCELLED));
  EXPECT_EQ(commands(kCMD_DRAWOUT).size(), 0u);
  EXPECT_EQ(book().getCardIssued(), 0u);
  EXPECT_EQ(service_->stockCount(), 1);
  EXPECT_EQ(sound_.count("cancel"), 1);
}

struct NoticeCase {
  const char* name;
  bool online;
  // Stays 1 in the offline case, so that the missing link alone is the cause there.
  int32_t enabled;
  int32_t phase;
};

class InterimCardNotices : public InterimCard, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(InterimCardNotices, EndWithoutChargeOrCard) {
  const NoticeCase& c = GetParam();
  network_.link = c.online;
  settings_db_->enabled = c.enabled;
  // With free play on, the payment phase would be skipped anyway and its absence would prove
  // nothing.
  credit_->freePlay = false;
  begin();
  // No button is pressed in this test: both notices must close by themselves.
  EXPECT_EQ(untilEnd(), 0) << c.name;
  EXPECT_TRUE(seen(c.phase)) << c.name;
  EXPECT_FALSE(seen(seqIssueInterimCard::kPHASE_PAYMENT));
  EXPECT_EQ(commands(kCMD_DRAWOUT).size(), 0u);
  EXPECT_EQ(credit_->nCreditMode, kCREDIT_MODE_NONE);
}

INSTANTIATE_TEST_SUITE_P(Ways, InterimCardNotices,
                         ::testing::Values(NoticeCase{"offline", false, 1, seqIssueInterimCard::kPHASE_OFFLINE},
                                           NoticeCase{"issuing stopped", true, 0, seqIssueInterimCard::kPHASE_STOPPED}));

TEST_F(InterimCard, ARefusedRegistrationEjectsTheDrawnCard) {
  credit_->freePlay = true;
  // The registration comes after the draw out, so the refusal finds a card already out of the
  // stocker, and that card has to be given out.
  settings_db_->script["reissue"] = {3};
  begin();
  pastInformation();
  ASSERT_TRUE(untilPhase(seqIssueInterimCard::kPHASE_NETWORK_ERROR));
  settleFrames(100);
  EXPECT_TRUE(framesUntil([&] { return !commands(kCMD_EJECT).empty(); })) << "the drawn card is given out";
  EXPECT_EQ(commands(kCMD_INTERIM).size(), 0u) << "never made an interim card";
  ASSERT_NE(seq(), nullptr) << "waits for the operator";
  // The sale waits here until the operator's two buttons arrive together in one frame.
  frame(cUi::kBTN_VIEW, cUi::kBTN_START);
  EXPECT_EQ(untilEnd(), 0);
  EXPECT_EQ(book().getCardIssued(), 1u) << "the drawn card is counted";
}

// One row joins what the unit answers to the draw out (ret), the number the player sees (code),
// and the kind that decides how it goes on. A jam, for example, answers 129, shows 403 and waits
// in the re-eject phase.
struct CardErrorCase {
  const char* name;
  uint8_t ret;
  int32_t code;
  int32_t kind;
  int32_t phase;  // where the error leaves the sale
};

class InterimCardErrors : public InterimCard, public ::testing::WithParamInterface<CardErrorCase> {};

TEST_P(InterimCardErrors, AFailedDrawOutShowsTheCodeAndFollowsItsKind) {
  const CardErrorCase& c = GetParam();
  credit_->freePlay = true;
  service_->scriptAnswer(c.ret, 0, kCMD_DRAWOUT);
  begin();
  pastInformation();
  ASSERT_TRUE(untilPhase(seqIssueInterimCard::kPHASE_CARD_ERROR)) << c.name;
  // One more frame after the phase change, so that the kind and the dialog have been filled in.
  frame();
  EXPECT_EQ(seq()->slErrorKind, c.kind) << c.name;
  EXPECT_EQ(seq()->pErrorDialog->slCode, c.code) << c.name;
  EXPECT_EQ(sound_.count("miss"), 1);
  EXPECT_EQ(book().getCardIssued(), 1u) << "counted when the draw out began";
  // The returned card is the one kind here that ends the sale without an operator, so the button
  // checks below do not apply to it.
  if (c.phase == seqIssueInterimCard::kPHASE_END) {
    EXPECT_EQ(untilEnd(), 0) << c.name;
    EXPECT_EQ(book().getCardError(5), 1) << "a card not ours is counted";
    return;
  }
  ASSERT_TRUE(untilPhase(c.phase)) << c.name;
  wait(1000);
  ASSERT_NE(seq(), nullptr);
  EXPECT_EQ(seq()->slPhase, c.phase) << "stays until the operator acts";
  // Counted before the buttons, since the comparison is about ejects caused by the press and
  // earlier ones must not matter.
  const size_t ejects = commands(kCMD_EJECT).size();
  frame(cUi::kBTN_VIEW, cUi::kBTN_START);
  settleFrames(100);
  // The eject count must stay the same after a staff call and grow for a jam or a shutter error.
  if (c.kind == kCARD_ERROR_CALL_STAFF) {
    EXPECT_EQ(commands(kCMD_EJECT).size(), ejects) << "a permanent error takes no buttons";
  } else {
    EXPECT_TRUE(framesUntil([&] { return commands(kCMD_EJECT).size() > ejects; })) << "the recovery buttons eject";
  }
  ASSERT_NE(seq(), nullptr) << "without a phase to resume the error stays";
  EXPECT_EQ(seq()->slPhase, c.phase);
}

INSTANTIATE_TEST_SUITE_P(Kinds, InterimCardErrors,
                         ::testing::Values(CardErrorCase{"jam", 129, 403, kCARD_ERROR_JAM, seqIssueInterimCard::kPHASE_RE_EJECT},
                                           CardErrorCase{"shutter", 131, 404, kCARD_ERROR_SHUTTER, seqIssueInterimCard::kPHASE_RESUME},
                                           CardErrorCase{"returned", 144, 406, kCARD_ERROR_RETURN, seqIssueInterimCard::kPHASE_END},
                                           CardErrorCase{"call staff", 128, 420, kCARD_ERROR_CALL_STAFF, seqIssueInterimCard::kPHASE_HELD}));

TEST_F(InterimCard, ExitWhileTheSettingsRequestRunsLeavesNoJobOnTheDescriptor) {
  // 1 is enough to send the request to the pool; held decides how long it really runs.
  settings_db_->runsMs = 1;
  settings_db_->held = true;
  begin();
  ASSERT_TRUE(untilPhase(seqIssueInterimCard::kPHASE_ENABLED));
  frame();
  // The descriptor must be in use when the sequence is killed, or the exit would have nothing to
  // wait for.
  ASSERT_TRUE(seqcommon::isJobBusy(seq()->dbJob));
  EXPECT_FALSE(settings_db_->slowFinished);
  // Running, not only queued (a queued request is simply taken back).
  ASSERT_TRUE(pollUntil([&] { return settings_db_->started.load(); }));
  // The request ends 100 ms into the exit: an exit that did not wait would be over by then.
  std::thread release([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    settings_db_->held = false;
  });
  seqs_->killSequence(seqSlot_);
  // EXPECT rather than ASSERT from here to the join: returning early would destroy a thread that
  // was not joined, which ends the whole program.
  EXPECT_EQ(current(), nullptr);
  EXPECT_TRUE(settings_db_->slowFinished) << "the exit waited for the request before its descriptor went";
  // The thread uses this fixture, so it must be finished before the test returns.
  release.join();
}

TEST_F(InterimCard, ACardLeftInTheUnitIsEjectedFirst) {
  const uint32_t uid = makeCard(0x54000001);
  ASSERT_TRUE(service_->insertCard(uid));
  ASSERT_TRUE(pollUntil([&] { return card_->isInserted(); }));
  begin();
  // The take-out phase must come before the settings are asked for, so the slot is cleared before
  // the sale starts.
  ASSERT_TRUE(untilPhase(seqIssueInterimCard::kPHASE_TAKE_OUT));
  ASSERT_TRUE(untilPhase(seqIssueInterimCard::kPHASE_ENABLED));
  EXPECT_GE(commands(kCMD_EJECT).size(), 1u);
}

}  // namespace
}  // namespace menu_test
