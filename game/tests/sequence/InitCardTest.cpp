// The card unit's start-up step driven frame by frame with a scripted unit: which cleaning
// reminder comes (printer before stocker, none under "-t"), the answers of a running cleaning,
// the messages and their hold times, and the countdowns reset only by a cleaning that finished.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "game/app/Application.h"
#include "game/playerdata/CardIF.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/boot/SeqInitCard.h"
#include "game/tests/sequence/FlowFixture.h"
#include "game/util/System.h"

namespace flow_test {
namespace {

// A unit whose start-up is over; its cleanings answer from a script (0 busy, 1 done, < 0 failed).
class ScriptedUnit : public cCardIF {
public:
  bool initPolling(long) override { return true; }
  bool isCardIFAlive() override { return true; }
  // A refused start is counted too, so a test can tell a unit that was asked and said no from one
  // that was not asked at all.
  bool setCleanPrinter() override {
    ++printerStarts;
    return startAccepted;
  }
  bool setCleanStocker() override {
    ++stockerStarts;
    return startAccepted;
  }
  // Each poll uses up one answer, and an empty script reads as busy. With {0, 0, 1} two polls find
  // the cleaning running and the third finds it done; a script without a non-zero answer leaves it
  // running for good.
  int waitCleaning() override {
    if (answers.empty()) return 0;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<int> answers;
  bool startAccepted = true;
  int printerStarts = 0;
  int stockerStarts = 0;
};

// The start-up step runs against the scripted unit and a bookkeeping record held in memory. Tests
// choose which cleaning is due by zeroing that record or resetting a countdown, then tick the step
// through FlowFixture's frames.
class InitCard : public FlowFixture {
protected:
  void SetUp() override {
    FlowFixture::SetUp();
    // A fatal assertion in the base set-up only returns from that function, so it has to be
    // checked for here before its objects are used.
    if (HasFatalFailure()) return;
    cSystem::_pInstance = &system_;
    // A zeroed record: both countdowns are at 0, so both cleanings are due.
    books_.assign(2044, 0);
    // The bookkeeping works directly on this vector's memory. Tests that zero it again must keep
    // its size, so that the storage does not move under the pointer given here.
    book().initialize(books_.data(), static_cast<uint32_t>(books_.size()));
    savedCard_ = tInterfaceSupport<cCardIF>::pInstance;
    tInterfaceSupport<cCardIF>::pInstance = &unit_;
    manager_->createMessageDialog();
  }
  void TearDown() override {
    tInterfaceSupport<cCardIF>::pInstance = savedCard_;
    // The tree goes first, while the bookkeeping and the system its sequences may use still stand.
    // The base tear-down resets the same pointer again, which does nothing once it is null.
    seqs_.reset();
    book().detach();
    cSystem::_pInstance = nullptr;
    FlowFixture::TearDown();
  }
  cBookKeeping& book() { return system_.Backup.getBookKeeping(); }
  cVostMessageDialog* dialog() { return manager_->getMessageDialog(); }
  // A title alone is not enough: the dialog must also be started. Messages are told apart by their
  // first Japanese title.
  bool showing(const sDialogMsg& m) {
    const cVostMessageDialog* d = dialog();
    return d != nullptr && d->isStart() && std::strcmp(d->getTitle(), m.japanese[0]) == 0;
  }
  // Registers a new step and gives it one frame. seq_ and slot_ are overwritten, so a test that
  // starts several must let each one end first.
  seqInitCard* start() {
    seq_ = new seqInitCard;
    slot_ = add(seq_);
    step();
    return seq_;
  }
  // The manager drops an ended sequence, so seq_ may be dereferenced only while its slot still
  // holds that pointer.
  bool running() const { return alive(slot_, seq_); }
  // Frames until the sequence is in the phase (at most n); whether it is.
  bool until(int32_t phase, int n = 100) {
    // The phase is looked at before each frame, so one already reached costs no game time. The
    // check after the loop covers a phase reached by the last frame.
    for (int i = 0; i < n && running(); ++i) {
      if (seq_->slPhase == phase) return true;
      step();
    }
    return running() && seq_->slPhase == phase;
  }
  // Frames until the sequence has ended; the frames it took (-1 if it did not within n).
  int framesToEnd(int n = 400) {
    for (int i = 0; i < n; ++i) {
      if (!running()) return i;
      step();
    }
    return -1;
  }

  cSystem system_;
  std::vector<uint8_t> books_;
  ScriptedUnit unit_;
  cCardIF* savedCard_ = nullptr;
  seqInitCard* seq_ = nullptr;
  int32_t slot_ = -1;
};

TEST_F(InitCard, ThePrinterComesFirstAndAFinishedCleaningResetsItsCountdownAfterTheHold) {
  unit_.answers = {0, 0, 1};
  start();
  ASSERT_TRUE(until(seqInitCard::kPHASE_PRINTER));
  EXPECT_TRUE(book().doesNeedStockerCleaning()) << "both due: the printer first";
  ASSERT_TRUE(until(seqInitCard::kPHASE_END));
  EXPECT_EQ(unit_.printerStarts, 1);
  EXPECT_EQ(unit_.stockerStarts, 0);
  EXPECT_FALSE(book().doesNeedRollerCleaning());
  EXPECT_TRUE(book().doesNeedStockerCleaning()) << "one reminder per start-up";
  EXPECT_EQ(seq_->slResult, 1);
}

TEST_F(InitCard, TheDoneMessageIsHeldForItsTimeBeforeTheStepEnds) {
  struct Case {
    const char* what;
    bool printer;
    int32_t holdMs;
    const sDialogMsg* done;
  } cases[] = {
      {"printer", true, seqInitCard::kPrinterDoneMs, &rscDialogMessagesUTF8::finish},
      {"stocker", false, seqInitCard::kStockerDoneMs, &rscDialogMessagesUTF8::finish_clean},
  };
  for (const Case& c : cases) {
    // Zeros make both cleanings due again. The printer would win, so the stocker case first
    // refills the roller countdown.
    books_.assign(books_.size(), 0);
    if (!c.printer) book().resetRollerCleaned();
    unit_.answers = {1};
    start();
    if (!c.printer) {
      ASSERT_TRUE(until(seqInitCard::kPHASE_STOCKER)) << c.what;
      // One long frame with no buttons gets past the time in which the reminder ignores input; the
      // next frame holds START and TEST together.
      step(0, 0, seqInitCard::kStockerInputAfterMs);
      step(0, cUi::kBTN_START, kFrameMs, cUi::kSYSTEM_TEST);
    }
    // Runs until the done message is up.
    for (int i = 0; i < 50 && running() && !showing(*c.done); ++i) step();
    ASSERT_TRUE(showing(*c.done)) << c.what;
    // The countdown is expected to be reset as soon as the done message is up, not when its hold
    // ends.
    EXPECT_FALSE(c.printer ? book().doesNeedRollerCleaning() : book().doesNeedStockerCleaning()) << c.what;
    const int32_t phase = seq_->slPhase;
    // The clock jumps to 100 ms (two 50 ms frames) short of the hold, where the phase must stand,
    // and then over those 100 ms, where the end must be requested. The margin absorbs the frames
    // already spent since the message came up.
    step(0, 0, c.holdMs - 2 * kFrameMs);
    EXPECT_EQ(seq_->slNextPhase, phase) << c.what << ": still held";
    EXPECT_TRUE(showing(*c.done)) << c.what;
    step(0, 0, 2 * kFrameMs);
    EXPECT_EQ(seq_->slNextPhase, seqInitCard::kPHASE_END) << c.what << ": over after the hold";
    EXPECT_GE(framesToEnd(5), 0) << c.what;
    seqs_->routine(false);
  }
}

TEST_F(InitCard, AFailedCleaningShowsTheUnitsErrorForASecondAndKeepsTheCountdown) {
  unit_.answers = {0, -1};
  // Set before the start so that it is in place when the second poll answers -1. The title shows
  // it padded to three digits, 7 as 007.
  unit_._error_code = 7;
  start();
  ASSERT_TRUE(until(seqInitCard::kPHASE_ERROR));
  EXPECT_STREQ(seq_->szErrorTitle, "エラーが発生しました(007) ");
  ASSERT_NE(dialog(), nullptr);
  EXPECT_STREQ(dialog()->getTitle(), "エラーが発生しました(007) ");
  step(0, 0, seqInitCard::kErrorMs - 2 * kFrameMs);
  EXPECT_EQ(seq_->slNextPhase, seqInitCard::kPHASE_ERROR) << "shown for a second";
  step(0, 0, 2 * kFrameMs);
  EXPECT_EQ(seq_->slNextPhase, seqInitCard::kPHASE_END);
  EXPECT_EQ(seq_->slResult, 1) << "the start-up goes on";
  EXPECT_GE(framesToEnd(5), 0);
  EXPECT_TRUE(book().doesNeedRollerCleaning()) << "the reminder comes again";
}

TEST_F(InitCard, TheStockerReminderWaitsHalfASecondAndViewChangeCancelsIt) {
  book().resetRollerCleaned();
  start();
  ASSERT_TRUE(until(seqInitCard::kPHASE_STOCKER));
  step();
  EXPECT_TRUE(showing(rscDialogMessagesUTF8::clean_stocker));
  // Only about two 50 ms frames have passed since the reminder's phase began, so this press falls
  // inside the half second and must be ignored.
  step(cUi::kBTN_VIEW);
  EXPECT_TRUE(running()) << "input is taken only after half a second";
  step(0, 0, seqInitCard::kStockerInputAfterMs);
  step(cUi::kBTN_VIEW);
  EXPECT_EQ(cUi::lightPatternMask[0], 0u) << "lamps off";
  ASSERT_TRUE(running());
  EXPECT_EQ(seq_->slNextPhase, seqInitCard::kPHASE_END);
  EXPECT_EQ(seq_->slResult, 1) << "the start-up goes on";
  // The dialog is looked at only after the sequence has gone, when the start-up's message should
  // be back.
  EXPECT_GE(framesToEnd(5), 0);
  EXPECT_FALSE(showing(rscDialogMessagesUTF8::clean_stocker)) << "the view button closes it";
  EXPECT_TRUE(showing(rscDialogMessagesUTF8::Initializing)) << "the start-up's own message again";
  EXPECT_EQ(unit_.stockerStarts, 0);
  EXPECT_TRUE(book().doesNeedStockerCleaning()) << "cancelled: still due";
}

TEST_F(InitCard, TheStockerReminderComesOnlyWhenItsCountdownIsDue) {
  struct Case {
    const char* what;
    int stockerIssues;  // cards issued since the stocker was cleaned
    bool shown;
  } cases[] = {
      {"just cleaned", 0, false},
      {"one card before due", 199, false},
      {"due", 200, true},
  };
  for (const Case& c : cases) {
    books_.assign(books_.size(), 0);
    book().resetRollerCleaned();
    book().resetStockerCleaned();
    // Each issued card brings the stocker's countdown one nearer to due: 199 leave it short, the
    // 200th reaches it. The printer must not become due on the way, or its cleaning would start
    // first and break the count of 0 below.
    for (int i = 0; i < c.stockerIssues; ++i) book().incCardIssued();
    start();
    bool shown = false;
    for (int i = 0; i < 20 && running(); ++i) {
      // Remembered across frames, since a reminder that came and went would be missed by a single
      // look at the end.
      shown = shown || showing(rscDialogMessagesUTF8::clean_stocker);
      step();
    }
    EXPECT_EQ(shown, c.shown) << c.what;
    EXPECT_EQ(running(), c.shown) << c.what << ": the reminder waits for the operator, nothing else does";
    // Only the due case is still waiting here. It is cancelled so that its sequence ends before
    // the next case replaces seq_.
    if (running()) {
      step(0, 0, seqInitCard::kStockerInputAfterMs);
      step(cUi::kBTN_VIEW);
      EXPECT_GE(framesToEnd(5), 0) << c.what;
    }
    EXPECT_EQ(unit_.stockerStarts + unit_.printerStarts, 0) << c.what;
    seqs_->routine(false);
  }
}

TEST_F(InitCard, StartHeldWithTestRunsTheStockerCleaningAndResetsItsCountdown) {
  book().resetRollerCleaned();
  unit_.answers = {0, 1};
  start();
  ASSERT_TRUE(until(seqInitCard::kPHASE_STOCKER));
  step(0, 0, seqInitCard::kStockerInputAfterMs);
  // The input words are cleared after each frame, so START in one frame and TEST in the next never
  // count as held together.
  step(0, cUi::kBTN_START);
  step(0, 0, kFrameMs, cUi::kSYSTEM_TEST);
  EXPECT_EQ(unit_.stockerStarts, 0) << "START and TEST are wanted together";
  step(0, cUi::kBTN_START, kFrameMs, cUi::kSYSTEM_TEST);
  EXPECT_EQ(unit_.stockerStarts, 1);
  EXPECT_TRUE(showing(rscDialogMessagesUTF8::cleaning));
  // 400 frames give 20 seconds of game time for both polls and the done message's hold.
  ASSERT_TRUE(until(seqInitCard::kPHASE_END, 400));
  EXPECT_EQ(seq_->slResult, 1);
  EXPECT_GE(framesToEnd(5), 0);
  EXPECT_FALSE(book().doesNeedStockerCleaning());
  // The countdown is full again: 199 more issued cards keep it from being due, the 200th makes it.
  for (int i = 0; i < 199; ++i) book().incCardIssued();
  EXPECT_FALSE(book().doesNeedStockerCleaning());
  book().incCardIssued();
  EXPECT_TRUE(book().doesNeedStockerCleaning());
}

TEST_F(InitCard, NoReminderUnderTheTestOptionOrWhenTheUnitRefusesTheStart) {
  {
    // The record is still all zeros, so both cleanings are due and only the flag can keep the unit
    // from being asked.
    app_.bTestFlag = true;
    start();
    EXPECT_GE(framesToEnd(10), 0);
    app_.bTestFlag = false;
    EXPECT_EQ(unit_.printerStarts + unit_.stockerStarts, 0);
    EXPECT_TRUE(book().doesNeedRollerCleaning());
  }
  {
    unit_.startAccepted = false;
    start();
    EXPECT_GE(framesToEnd(10), 0);
    // Asked once and not again: the step ends within ten frames instead of retrying.
    EXPECT_EQ(unit_.printerStarts, 1);
    EXPECT_TRUE(book().doesNeedRollerCleaning()) << "a cleaning that could not start keeps its countdown";
  }
}

}  // namespace
}  // namespace flow_test
