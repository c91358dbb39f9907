// The output test over the simulated node's general outputs, and the force-feedback test with
// the application's driver: against the simulated wheel board on a pseudo-terminal, and with a
// counting driver for the replacement's ownership.
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "cabinet/wheel/WheelBoardSimulator.h"
#include "game/app/Application.h"
#include "game/input/Feedback.h"
#include "game/input/FeedbackSCI.h"
#include "game/testmode/MenuForceFeedback.h"
#include "game/testmode/MenuOutputTest.h"
#include "game/testmode/tcl/TclLinkItem.h"
#include "game/tests/testmode/PagesFixture.h"
#include "game/util/Backup_eeprom.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace testmode_test;

namespace {

class OutputPage : public PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (!HasFatalFailure()) openMain(&link_);
  }
  std::vector<uint8_t> lamps() {
    const uint8_t* out = node().generalOutput();
    return {out[0], out[1]};
  }
  TCL_MENU_OUTPUT_TEST_ORVO page_;
  TCL_LINK_ITEM link_{"OUTPUT TEST", &page_};
};

}  // namespace

TEST_F(OutputPage, RightLightsBit6OfTheSecondByteInTheNextExchangeAndExitTurnsAllOff) {
  node().generalOutput();
  const uint32_t writesBefore = node().generalOutputWrites();
  press(cUi::kBTN_TEST);  // enters: every output forced off, five exchanges
  ASSERT_EQ(root_.GetTopMenu(), &page_);
  EXPECT_GE(node().generalOutputWrites(), writesBefore + 5);
  EXPECT_EQ(page_.GetCursor(), 8) << "on EXIT";
  EXPECT_EQ(line("  START BUTTON"), "  START BUTTON         OFF");
  // Up to RIGHT BUTTON (past LEFT BUTTON), decide.
  for (int i = 0; i < 2; ++i) press(cUi::kBTN_UP2);
  EXPECT_EQ(line("->"), "->RIGHT BUTTON         OFF");
  frame(cUi::kBTN_TEST);
  EXPECT_EQ(page_.GetOutputs()[1], 0x40);
  EXPECT_EQ(lamps(), (std::vector<uint8_t>{0, 0})) << "sent with the next exchange";
  frame();
  frame();
  EXPECT_EQ(lamps(), (std::vector<uint8_t>{0x00, 0x40}));
  EXPECT_EQ(line("->"), "->RIGHT BUTTON         ON ");
  // START too, then leave by EXIT: all off.
  for (int i = 0; i < 4; ++i) press(cUi::kBTN_UP2);
  press(cUi::kBTN_TEST);
  frame();
  EXPECT_EQ(lamps(), (std::vector<uint8_t>{0x80, 0x40}));
  for (int i = 0; i < 6; ++i) press(cUi::kBTN_SERVICE);
  EXPECT_EQ(line("->"), "->EXIT");
  press(cUi::kBTN_TEST);
  EXPECT_EQ(root_.GetTopMenu(), &main_);
  EXPECT_EQ(lamps(), (std::vector<uint8_t>{0, 0}));
  // Back in: every line OFF again.
  press(cUi::kBTN_TEST);
  ASSERT_EQ(root_.GetTopMenu(), &page_);
  int offs = 0;
  for (const RecordingDraw::Text& t : screen()) offs += t.text.size() > 3 && t.text.substr(t.text.size() - 3) == "OFF";
  EXPECT_EQ(offs, 6);
}

TEST_F(OutputPage, WithoutANodeNothingIsSentButTheLinesStillToggle) {
  _sInterfaceJvsManager::terminate();
  ASSERT_EQ(_sInterfaceJvsManager::_nDetectNodes, 0);
  press(cUi::kBTN_TEST);
  press(cUi::kBTN_UP2);
  press(cUi::kBTN_TEST);
  EXPECT_EQ(line("->"), "->LEFT BUTTON          ON ");
  EXPECT_EQ(page_.GetOutputs()[1], 0x80);
  setAllOutputOff();  // nothing to send to: no crash, no exchange
}

namespace {

// A driver that counts what it is asked and how many of its kind live.
class CountingFeedback : public cFeedback {
public:
  static inline int made = 0;
  static inline int deleted = 0;
  static inline int initialised = 0;
  static inline int terminated = 0;
  static inline long readyAt = 0;
  CountingFeedback() { ++made; }
  ~CountingFeedback() override { ++deleted; }
  void initialize() override { ++initialised; }
  void terminate() override { ++terminated; }
  bool initPolling(long elapsed) override { return elapsed >= readyAt; }
  static cFeedback* make() { return new CountingFeedback; }
};

cUi* noUi() { return nullptr; }
cFeedback* serialFeedback() { return new cFeedbackSCI; }

class FeedbackPage : public PagesFixture {
protected:
  void SetUp() override {
    PagesFixture::SetUp();
    if (!HasFatalFailure()) openMain(&link_);
  }
  void TearDown() override {
    cFeedbackSCI::setDevicePath(nullptr);
    PagesFixture::TearDown();
  }
  // Enters the page and waits out the board's start-up (with the game clock).
  void enterReady(int startUpMs) {
    press(cUi::kBTN_TEST);
    ASSERT_EQ(root_.GetTopMenu(), &page_);
    frame(0, 0, startUpMs);
    frame();
    ASSERT_TRUE(TCL_MENU_FORCE_FEEDBACK_ORVO::isReady());
    frame();
  }
  // The cursor onto the entry whose caption starts with the text (marker and all).
  void cursorTo(const std::string& marked) {
    for (int i = 0; i < 20 && line("->").compare(0, marked.size(), marked) != 0; ++i) press(cUi::kBTN_SERVICE);
    ASSERT_EQ(line("->").compare(0, marked.size(), marked), 0) << marked;
  }

  TCL_MENU_FORCE_FEEDBACK_ORVO page_;
  TCL_LINK_ITEM link_{"FORCE FEEDBACK", &page_};
};

}  // namespace

TEST_F(FeedbackPage, AgainstTheSimulatedWheelBoard) {
  arcade::wheel::WheelBoardSimulator board;
  if (!board.open()) GTEST_SKIP() << "no pseudo-terminals here";
  cFeedbackSCI::setDevicePath(board.devicePath().c_str());
  app_->setInputFactory(noUi, serialFeedback);
  auto received = [&board] {
    board.service();
    return board.takeReceived();
  };
  using Bytes = std::vector<uint8_t>;
  const Bytes servoOn = {128, 0, 1, 1}, servoOff = {128, 0, 0, 0};

  press(cUi::kBTN_TEST);
  ASSERT_EQ(root_.GetTopMenu(), &page_);
  auto* driver = dynamic_cast<cFeedbackSCI*>(cFeedback::pInstance);
  ASSERT_NE(driver, nullptr) << "a fresh serial driver";
  EXPECT_EQ(app_->getFeedback(), driver);
  EXPECT_TRUE(driver->isOpen());
  EXPECT_EQ(line("CHECKING"), "CHECKING");
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(line("CHECKING"), "CHECKING..") << "a dot every 30 frames";
  EXPECT_FALSE(TCL_MENU_FORCE_FEEDBACK_ORVO::isReady());
  EXPECT_EQ(page_.GetCursor(), -1) << "nothing selectable, EXIT included";
  // The start-up through its schedule: ready at 22 s without a fault report.
  for (int t = 0; t < 230 && !TCL_MENU_FORCE_FEEDBACK_ORVO::isReady(); ++t) {
    frame(0, 0, 100);
    board.service();
  }
  ASSERT_TRUE(TCL_MENU_FORCE_FEEDBACK_ORVO::isReady());
  frame();
  EXPECT_EQ(line("->"), "->EXIT");
  received();

  // Strength 4 (the default): RIGHT pushes with 2 x 4 + 16.
  EXPECT_EQ(line("FORCE ="), "FORCE =  4");
  cursorTo("->RIGHT");
  const Bytes moved = received();
  ASSERT_GE(moved.size(), 4u);
  EXPECT_EQ(Bytes(moved.end() - 4, moved.end()), servoOff) << "the cursor moved";
  press(cUi::kBTN_TEST);
  Bytes expected = servoOn;
  const Bytes right24 = {0x84, 0x00, 0x68, 0x6C};  // direction -1, power 24
  expected.insert(expected.end(), right24.begin(), right24.end());
  EXPECT_EQ(received(), expected);
  EXPECT_EQ(board.observed().torque, -24);
  press(cUi::kBTN_TEST);
  EXPECT_EQ(received(), servoOff);

  // Strength 5, then CENTER follows the wheel every tick: at +100 power min(25, 26) in
  // direction +1, at +127 the limit 26, at -3 power 0 in direction -1.
  cursorTo("->UP");
  press(cUi::kBTN_TEST);
  EXPECT_EQ(line("FORCE ="), "FORCE =  5");
  cursorTo("->CENTER");
  received();
  ui_.scSteer = 100;
  press(cUi::kBTN_TEST);
  board.service();
  EXPECT_TRUE(board.observed().servoOn);
  EXPECT_EQ(board.observed().torque, 25);
  EXPECT_EQ(line("->CENTER"), "->CENTER   ON");
  ui_.scSteer = 127;
  frame();
  board.service();
  EXPECT_EQ(board.observed().torque, 26);
  ui_.scSteer = -3;
  frame();
  board.service();
  EXPECT_EQ(board.observed().torque, 0);
  const Bytes last = received();
  ASSERT_GE(last.size(), 4u);
  EXPECT_EQ(Bytes(last.end() - 4, last.end()), (Bytes{0x84, 0x01, 0x00, 0x05})) << "power 0: v = 128";
  // A cursor move stops it.
  received();
  press(cUi::kBTN_SERVICE);
  const Bytes afterMove = received();
  ASSERT_GE(afterMove.size(), 4u);
  EXPECT_EQ(Bytes(afterMove.begin(), afterMove.begin() + 4), servoOff);
  EXPECT_FALSE(board.observed().servoOn);
  EXPECT_EQ(line("  CENTER"), "  CENTER   OFF");

  // Leaving: the servo off and the stopwatch given back.
  cursorTo("->EXIT");
  press(cUi::kBTN_TEST);
  EXPECT_EQ(root_.GetTopMenu(), &main_);
  EXPECT_EQ(TCL_MENU_FORCE_FEEDBACK_ORVO::getTimerHandle(), -1);
  EXPECT_EQ(timer_->getTimerCount(), 1) << "only the clock's own";
  // The driver stays installed; the application deletes it at its end (ASan sees it once).
  EXPECT_EQ(cFeedback::pInstance, driver);
}

TEST_F(FeedbackPage, StrengthWrapsTheLinesFollowAndOnlyAChangeIsStored) {
  app_->setInputFactory(noUi, CountingFeedback::make);
  CountingFeedback::readyAt = 0;
  enterReady(0);
  EXPECT_EQ(line("FORCE TEST"), "FORCE TEST (FORCE =  4)");
  cursorTo("->UP");
  for (int i = 0; i < 6; ++i) press(cUi::kBTN_TEST);
  EXPECT_EQ(TCL_MENU_FORCE_FEEDBACK_ORVO::getStrength(), 10);
  EXPECT_EQ(line("FORCE ="), "FORCE = 10");
  press(cUi::kBTN_TEST);
  EXPECT_EQ(TCL_MENU_FORCE_FEEDBACK_ORVO::getStrength(), 0) << "UP at 10 gives 0";
  EXPECT_EQ(line("FORCE ="), "FORCE =  0");
  EXPECT_EQ(line("FORCE TEST"), "FORCE TEST (FORCE =  0)");
  press(cUi::kBTN_SERVICE);
  press(cUi::kBTN_TEST);
  EXPECT_EQ(TCL_MENU_FORCE_FEEDBACK_ORVO::getStrength(), 10) << "DOWN at 0 gives 10";
  press(cUi::kBTN_TEST);
  press(cUi::kBTN_TEST);
  EXPECT_EQ(TCL_MENU_FORCE_FEEDBACK_ORVO::getStrength(), 8);
  cursorTo("->EXIT");
  resetEepromWrites();
  press(cUi::kBTN_TEST);
  EXPECT_EQ(record()[orvo::cBackup_eeprom::kOFS_FORCE_FEEDBACK], 8);
  EXPECT_GT(eepromWrites(), 0);
  // Again without a change: nothing written.
  enterReady(0);
  EXPECT_EQ(TCL_MENU_FORCE_FEEDBACK_ORVO::getStrength(), 8) << "loaded from the record";
  cursorTo("->EXIT");
  resetEepromWrites();
  press(cUi::kBTN_TEST);
  EXPECT_EQ(eepromWrites(), 0);
}

TEST_F(FeedbackPage, EachEntryReplacesTheApplicationsDriverDeletingTheOldOneOnce) {
  app_->setInputFactory(noUi, CountingFeedback::make);
  CountingFeedback::made = CountingFeedback::deleted = CountingFeedback::initialised = 0;
  CountingFeedback::terminated = 0;
  CountingFeedback::readyAt = 1000;
  for (int visit = 1; visit <= 3; ++visit) {
    SCOPED_TRACE(visit);
    enterReady(1000);
    EXPECT_EQ(CountingFeedback::made, visit);
    EXPECT_EQ(CountingFeedback::deleted, visit - 1);
    EXPECT_EQ(CountingFeedback::terminated, visit - 1);
    EXPECT_EQ(CountingFeedback::initialised, visit);
    EXPECT_EQ(cFeedback::pInstance, app_->getFeedback());
    cursorTo("->EXIT");
    press(cUi::kBTN_TEST);
    ASSERT_EQ(root_.GetTopMenu(), &main_);
  }
  app_.reset();  // the owner's end deletes the live one
  EXPECT_EQ(CountingFeedback::deleted, 3);
  EXPECT_EQ(cFeedback::pInstance, nullptr);
}

TEST_F(FeedbackPage, WithoutAFreeStopwatchTheGameClockPacesTheStartUp) {
  app_->setInputFactory(noUi, CountingFeedback::make);
  CountingFeedback::readyAt = 3000;
  std::vector<int32_t> taken;
  for (int32_t h; (h = timer_->createTimer()) >= 0;) taken.push_back(h);
  press(cUi::kBTN_TEST);
  EXPECT_EQ(TCL_MENU_FORCE_FEEDBACK_ORVO::getTimerHandle(), -1);
  frame(0, 0, 2000);
  EXPECT_FALSE(TCL_MENU_FORCE_FEEDBACK_ORVO::isReady());
  frame(0, 0, 1000);
  EXPECT_TRUE(TCL_MENU_FORCE_FEEDBACK_ORVO::isReady()) << "so the page can still be left";
  cursorTo("->EXIT");
  press(cUi::kBTN_TEST);
  EXPECT_EQ(root_.GetTopMenu(), &main_);
  for (int32_t h : taken) timer_->deleteTimer(h);
}
