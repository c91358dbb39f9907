// The continue step after a time attack, frame by frame under a sequence manager on the 2D
// layer: a credit service whose coins the test inserts, the closing time, the operator's
// CONTINUE switch, and for the event variant the current event's flags, fee and entry window
// with the player's points. Each case gives its set-up and its presses; the result, whether a
// continue was bought (bookkeeping and play counter), the time the step took and the cues
// heard are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/GameSession.h"
#include "game/app/Sequence.h"
#include "game/app/seam/OnlineService.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostContinueDialog.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/tests/sequence/SequenceSound.h"
#include "game/timeattack/SeqTAContinue.h"
#include "game/util/BookKeeping.h"
#include "game/util/Credit.h"
#include "game/util/System.h"

namespace {

// A credit service of a fixed continue price in coins, with the coins the test inserts.
class CoinCredit : public cCredit {
public:
  // Coins asked for one continue. At 0 isEnough holds with no coin inserted, since 0 >= 0, so such
  // a continue counts as covered without free play.
  int32_t price = 1;
  int32_t coins = 0;
  void setFree(bool on) { bFreePlay = on; }
  bool isEnough() override { return bFreePlay || coins >= price; }
  // What is still missing, never below 0: a price of 2 with one coin in leaves 1, and coins beyond
  // the price still leave 0. Both arguments are ignored, so the price is the same whatever is
  // being bought.
  int32_t getCoinCost(bool, int32_t) const override { return bFreePlay ? 0 : std::max(0, price - coins); }
  int32_t getCoins() const override { return coins; }
};

// Minutes left until closing, as the step is told them. It stands outside the fixture because the
// lambda that reads it captures nothing; SetUp puts it back to 31, so a case that lowers it does
// not affect the next.
int32_t g_minutes = 31;

// Runs one seqTAContinue under a real sequence manager, with the services around it replaced by
// members of the fixture. The globals and service pointers only borrow those members, so TearDown
// has to clear them. The members are public because the set-up functions in the case table are
// plain lambdas that call eventPlay and change credit_, session_ and system_ from outside.
class TAContinue : public vostlayer_test::VostScreenFixture {
public:
  // Converts frame counts into time throughout: 20 frames are one second, so 60 frames are 3 s.
  static constexpr int32_t kFrameMs = 50;

  void SetUp() override {
    VostScreenFixture::SetUp();
    // A failed ASSERT in the base set-up only returns from that function, so without this check
    // the lines below would go on with a 2D layer that may not have been made.
    if (HasFatalFailure()) return;
    iAppSound::install(&sound_);
    app_.pCueSheetSE = reinterpret_cast<caCueSheetAudio*>(&sound_);
    app_.pCueSheetADX = reinterpret_cast<caCueSheetADX*>(&sound_);
    // The bookkeeping is given this buffer rather than one of its own, so it is detached in
    // TearDown before the vector is destroyed.
    book_.assign(cBookKeeping::kRecordSize + 16, 0);
    system_.Backup.getBookKeeping().initialize(book_.data(), static_cast<uint32_t>(book_.size()));
    system_.pCredit = &credit_;
    cSystem::_pInstance = &system_;
    iNetworkStatus::install(&network_);
    session_ = std::make_unique<cGameSession>();
    session_->initialize();
    events_ = std::make_unique<cEventManager>();
    cEventManager::_pInstance = events_.get();
    manager_->makeVostTopBar();
    manager_->makeVostGuide();
    manager_->createMessageDialog();
    g_minutes = 31;
    seqTAContinue::_pMinutesTillCloseTime = [] { return g_minutes; };
  }
  void TearDown() override {
    // The sequence manager goes first, while the session, event manager and sound that its step
    // works with still exist.
    seqs_.reset();
    seqTAContinue::_pMinutesTillCloseTime = nullptr;
    cEventManager::_pInstance = nullptr;
    events_.reset();
    session_.reset();
    iNetworkStatus::install(nullptr);
    // credit_ is declared after system_ and is therefore destroyed before it; clearing the pointer
    // keeps system_ from holding a dead address.
    system_.pCredit = nullptr;
    system_.Backup.getBookKeeping().detach();
    cSystem::_pInstance = nullptr;
    app_.pCueSheetSE = nullptr;
    app_.pCueSheetADX = nullptr;
    iAppSound::install(nullptr);
    VostScreenFixture::TearDown();
  }

  // An event play: the session's race flags with the event bit, the current event open now.
  void eventPlay(uint16_t flags, int32_t fee, int32_t points, bool open = true) {
    session_->ulModeWord = (8u << 8) | cGameSession::kSESSION_MODE_TIME_ATTACK;
    events_->current.ulEventID = 0x10;
    events_->current.usFlags = flags;
    events_->current.slEntryPoints = fee;
    events_->current.usLastDay = cEventInfo::kNoDate;
    // Open means minute 0 to 1440, the whole day; closed means 1440 to 1440, a window with no
    // length at the day's end. Neither depends on the time of day at which the test runs.
    events_->slOpenMinute = open ? 0 : 24 * 60;
    events_->slCloseMinute = open ? 24 * 60 : 24 * 60;
    session_->pPlayer->playerData.drvPoint = points;
  }

  void start() {
    seqs_ = std::make_unique<cSequenceManager>(&modules_);
    cSequenceManager::_pInstance = seqs_.get();
    slot_ = seqs_->regist(new seqTAContinue(), -1, true);
    startMs_ = cTimer::_nFrameTime;
  }
  // Null once the slot no longer holds the step, which is how the tests recognise its end. The
  // pointer has to be fetched again after a frame, because that frame may have ended the step.
  seqTAContinue* step() const {
    return seqs_ != nullptr ? dynamic_cast<seqTAContinue*>(seqs_->getSequence(slot_)) : nullptr;
  }
  // One frame with that pressed word.
  void frame1(uint32_t pressed = 0) {
    advance(kFrameMs);
    ui_.ulTrg = pressed;
    // The step's state is copied before the manager runs, since the step may be gone afterwards.
    // result_ and paid_ therefore keep the values from the last frame that began with the step
    // alive, and a phase entered and left within one frame is not recorded in phases_.
    if (seqTAContinue* s = step()) {
      result_ = s->slResult;
      paid_ = s->bPaid;
      if (std::find(phases_.begin(), phases_.end(), s->slPhase) == phases_.end()) phases_.push_back(s->slPhase);
    }
    seqs_->routine(false);
    // A press lasts one frame; left set, it would count again in the next.
    ui_.ulTrg = 0;
    manager_->ServerPostExec();
    manager_->update();
  }
  // Frames until the step has ended (false after the limit); its time in ms.
  bool runToEnd(int limit = 800) {
    // 800 frames are 40 s, far beyond the 10-second countdowns, so reaching the limit means the
    // step is stuck.
    for (int i = 0; i < limit; ++i) {
      if (step() == nullptr) {
        elapsed_ = cTimer::_nFrameTime - startMs_;
        return true;
      }
      frame1();
    }
    return false;
  }
  bool heard(const char* cue) const {
    return std::any_of(sound_.calls.begin(), sound_.calls.end(), [&](const auto& c) { return c.cue == cue; });
  }
  bool visited(int32_t phase) const { return std::find(phases_.begin(), phases_.end(), phase) != phases_.end(); }

  sequence_test::SequenceSound sound_;
  cApplication app_;
  cSystem system_;
  CoinCredit credit_;
  std::vector<uint8_t> book_;
  event_fakes::FakeNetworkStatus network_;
  std::unique_ptr<cGameSession> session_;
  std::unique_ptr<cEventManager> events_;
  cAppModules modules_;
  std::unique_ptr<cSequenceManager> seqs_;
  int32_t slot_ = -1;
  int32_t startMs_ = 0;
  int32_t elapsed_ = 0;
  // A value no case expects, so a step that never ran cannot pass for one that ended with 0.
  int32_t result_ = 99;
  bool paid_ = false;
  std::vector<int32_t> phases_;
};

// One row of the table. Frame numbers start at 0 for the first frame after the start, and both
// time limits are inclusive.
struct Case {
  const char* name;
  // May be null. It runs after SetUp and before the step is created, so its changes are in place
  // from the first frame.
  std::function<void(TAContinue&)> setUp;
  // Presses by frame number (frames after the start).
  std::map<int, uint32_t> presses;
  // On this frame the coins are set to the full price at once, so a row cannot describe a part
  // payment; the tests with a price of 2 do that.
  int coinAtFrame;  // -1: no coin
  int32_t result;
  bool paid;
  int32_t minMs, maxMs;
  // Other phases may have run too, and an empty list checks nothing.
  std::vector<int32_t> phases;  // phases that must have run
};

constexpr uint32_t kStart = cUi::kBTN_START;
constexpr uint32_t kLeft = cUi::kBTN_STEP_LEFT;
constexpr uint32_t kRight = cUi::kBTN_STEP_RIGHT;

class TAContinueCases : public TAContinue, public ::testing::WithParamInterface<Case> {};

TEST_P(TAContinueCases, ResultPaymentAndTime) {
  const Case& c = GetParam();
  if (c.setUp) c.setUp(*this);
  // The counter is compared with its value before the start, so only the plays added by the step
  // matter.
  const int32_t playsBefore = session_->playCounter();
  start();
  for (int f = 0; f < 800 && step() != nullptr; ++f) {
    // The coins go in before the frame runs. A coin at frame 30 is there at 31 x 50 = 1550 ms, so
    // a lower limit of 1500 ms shows that the step waited for it.
    if (f == c.coinAtFrame) credit_.coins = credit_.price;
    const auto it = c.presses.find(f);
    frame1(it != c.presses.end() ? it->second : 0);
  }
  ASSERT_EQ(step(), nullptr) << "the step never ended";
  elapsed_ = cTimer::_nFrameTime - startMs_;
  EXPECT_EQ(result_, c.result);
  EXPECT_EQ(paid_, c.paid);
  EXPECT_EQ(system_.Backup.getBookKeeping().isContinued(), c.paid) << "the bookkeeping counts only a bought continue";
  EXPECT_EQ(session_->playCounter(), playsBefore + (c.paid ? 1 : 0));
  EXPECT_GE(elapsed_, c.minMs);
  EXPECT_LE(elapsed_, c.maxMs);
  for (int32_t p : c.phases) EXPECT_TRUE(visited(p)) << "phase " << p;
  EXPECT_EQ(credit_.nCreditMode, kCREDIT_MODE_NONE) << "no credit mode left behind";
  // Both selectors are static pointers that outlive the step; one left set would reach the next
  // test.
  EXPECT_EQ(seqTAContinue::s_pContinueModeSelector, nullptr);
  EXPECT_EQ(seqTAContinue::s_pEventRetrySelector, nullptr);
}

using P = seqTAContinue::PHASE;
// The presses show the order of the choice's items: Start at once gives retry (1), one step right
// gives course select (2), two steps right give the end (0). Rows that run out the countdown allow
// 10000 to 12500 ms, the 10 seconds plus the waits around them.
const Case kCases[] = {
    {"free play: retry goes straight to the exit wait",
     [](TAContinue& t) { t.credit_.setFree(true); }, {{2, kStart}}, -1, 1, true, 500, 1200, {P::kPHASE_CHOICE, P::kPHASE_EXIT}},
    {"price 0 counts as covered", [](TAContinue& t) { t.credit_.price = 0; }, {{2, kStart}}, -1, 1, true, 500, 1200, {P::kPHASE_EXIT}},
    {"course select paid with a coin", nullptr, {{2, kRight}, {3, kStart}}, 30, 2, true, 1500, 3000,
     {P::kPHASE_SHORT_WAIT, P::kPHASE_COINS}},
    {"retry but no coin: the wait runs out", nullptr, {{2, kStart}}, -1, 0, false, 10000, 12500, {P::kPHASE_COINS}},
    {"end chosen", nullptr, {{2, kRight}, {3, kRight}, {4, kStart}}, -1, 0, false, 300, 1200, {P::kPHASE_EXIT}},
    {"the wheel does not wrap: left on retry stays, right past the end stays",
     [](TAContinue& t) { t.credit_.setFree(true); }, {{2, kLeft}, {3, kStart}}, -1, 1, true, 500, 1200, {}},
    {"the countdown runs out into the end", nullptr, {}, -1, 0, false, 10000, 12500, {P::kPHASE_CHOICE}},
    {"closing time near: message, then -1", [](TAContinue&) { g_minutes = 20; }, {}, -1, -1, false, 3000, 5000,
     {P::kPHASE_CLOSING}},
    {"21 minutes still offer the choice", [](TAContinue& t) {
       // The first value that still gets the question: 20 minutes, in the row above, ends the step
       // with -1.
       g_minutes = 21;
       t.credit_.setFree(true);
     }, {{2, kStart}}, -1, 1, true, 500, 1200, {P::kPHASE_CHOICE}},
    {"CONTINUE switched off", [](TAContinue& t) { t.system_.Config.bUseContinue = false; }, {}, -1, 0, false, 500, 700,
     {P::kPHASE_EXIT}},
    {"event: too few points", [](TAContinue& t) { t.eventPlay(0, 100, 99); }, {}, -1, 3, false, 2000, 4000,
     {P::kPHASE_EVENT_REFUSED}},
    {"event: one chance", [](TAContinue& t) { t.eventPlay(0x9, 0, 500); }, {}, -1, 3, false, 2000, 4000,
     {P::kPHASE_EVENT_REFUSED}},
    {"event: network error", [](TAContinue& t) {
       // No fee, points in hand and an open window, so the offline bit is the only reason left to
       // refuse.
       t.eventPlay(0, 0, 500);
       t.session_->statusWord() |= cGameSession::kSTATUS_OFFLINE;
     }, {}, -1, 3, false, 2000, 4000, {P::kPHASE_EVENT_REFUSED}},
    {"event: closed", [](TAContinue& t) { t.eventPlay(0, 0, 500, false); }, {}, -1, 3, false, 2000, 4000,
     {P::kPHASE_EVENT_REFUSED}},
    {"event: exactly the fee, yes on free play", [](TAContinue& t) {
       // Points equal to the fee are enough; 99 against 100 is refused in the row for too few
       // points.
       t.eventPlay(0, 100, 100);
       t.credit_.setFree(true);
     }, {{2, kStart}}, -1, 1, true, 1000, 1700, {P::kPHASE_EVENT_RETRY}},
    {"event: yes and a coin", [](TAContinue& t) { t.eventPlay(0, 100, 300); }, {{2, kStart}}, 20, 1, true, 1500, 2500,
     {P::kPHASE_EVENT_COINS}},
    {"event: no", [](TAContinue& t) { t.eventPlay(0, 100, 300); }, {{2, kRight}, {3, kStart}}, -1, 0, false, 400, 1200,
     {P::kPHASE_EVENT_RETRY}},
    {"event: the countdown runs out into no", [](TAContinue& t) { t.eventPlay(0, 100, 300); }, {}, -1, 0, false, 10000,
     12500, {P::kPHASE_EVENT_RETRY}},
};

// Tests are named by row index because gtest names take only letters, digits and underscores,
// while the row names hold spaces and colons. A row inserted in the middle renumbers those after
// it.
INSTANTIATE_TEST_SUITE_P(Table, TAContinueCases, ::testing::ValuesIn(kCases), [](const auto& info) {
  return "Case" + std::to_string(info.index);
});

TEST_F(TAContinue, ACoinRestartsTheCoinWaitCountdown) {
  // With a price of 2 the first coin does not cover the continue, so the wait goes on after it.
  credit_.price = 2;
  start();
  for (int f = 0; f < 3; ++f) frame1(f == 2 ? kStart : 0);
  // Short wait, then the coin wait; one coin after 8 s of it.
  for (int f = 0; f < 160 && step() != nullptr; ++f) frame1();
  ASSERT_NE(step(), nullptr);
  EXPECT_EQ(step()->slPhase, seqTAContinue::kPHASE_COINS);
  credit_.coins = 1;
  // 160 + 100 frames are 13 s since the press, past the first 10-second countdown, but only 5 s
  // since the coin.
  for (int f = 0; f < 100 && step() != nullptr; ++f) frame1();
  ASSERT_NE(step(), nullptr) << "13 s after the choice the restarted countdown still runs";
  EXPECT_EQ(step()->slPhase, seqTAContinue::kPHASE_COINS);
  credit_.coins = 2;
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(result_, 1);
  EXPECT_TRUE(paid_);
}

// Retry without the coins for it: the wait for them shows the coin dialog (the effect made
// hidden is shown and runs) with the coins still needed, under the top bar's 10-second
// countdown; a coin brings the count down and the countdown back to 10; the coins that cover
// the price start the race again.
TEST_F(TAContinue, TheCoinWaitShowsTheCoinDialogWithTheCoinsStillNeeded) {
  credit_.price = 2;
  start();
  for (int f = 0; f < 3; ++f) frame1(f == 2 ? kStart : 0);
  for (int f = 0; f < 40 && step() != nullptr && step()->slPhase != seqTAContinue::kPHASE_COINS; ++f) frame1();
  ASSERT_NE(step(), nullptr);
  ASSERT_EQ(step()->slPhase, seqTAContinue::kPHASE_COINS);
  // The loop stops as soon as the phase has changed; this frame is the first to begin in it.
  frame1();
  // Each link is checked for null, so a missing step, dialog or effect fails the expectation
  // instead of crashing the test.
  const auto shown = [this] {
    const seqTAContinue* s = step();
    const cVostEffect* e = s != nullptr && s->pCoinDialog != nullptr ? s->pCoinDialog->getEffect() : nullptr;
    return e != nullptr && e->bVisible && e->bUpdating;
  };
  EXPECT_TRUE(shown()) << "the coin dialog is not on the screen";
  EXPECT_EQ(step()->pCoinDialog->slValue, 2) << "the coins still needed";
  EXPECT_GE(manager_->getTopBar()->getLeftTime(), 9);
  for (int f = 0; f < 60; ++f) frame1();  // 3 s of the wait
  // 10 s less the 3 s just run leaves at most 7, so a later reading of 9 or more can only come
  // from a restart.
  EXPECT_LE(manager_->getTopBar()->getLeftTime(), 7);
  credit_.coins = 1;
  frame1();
  frame1();
  ASSERT_NE(step(), nullptr);
  EXPECT_TRUE(shown());
  EXPECT_EQ(step()->pCoinDialog->slValue, 1);
  EXPECT_GE(manager_->getTopBar()->getLeftTime(), 9) << "the coin restarted the countdown";
  credit_.coins = 2;
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(result_, seqTAContinue::kRESULT_RETRY);
  EXPECT_TRUE(paid_);
}

TEST_F(TAContinue, TheEventFeeIsTakenOnceAndTheWheelStopsAtTheEnds) {
  eventPlay(0, 100, 100);
  credit_.setFree(true);
  start();
  frame1();
  frame1(kLeft);  // already on yes
  ASSERT_NE(seqTAContinue::s_pEventRetrySelector, nullptr);
  EXPECT_EQ(seqTAContinue::s_pEventRetrySelector->getCursor(), 0);
  frame1(kRight);
  EXPECT_EQ(seqTAContinue::s_pEventRetrySelector->getCursor(), 1);
  // Wrapped in std::string so that the texts are compared, not the pointers.
  EXPECT_EQ(std::string(manager_->getMessageDialog()->getTitle()),
            rscDialogMessagesUTF8::continueNo.japanese[0]);
  frame1(kRight);
  EXPECT_EQ(seqTAContinue::s_pEventRetrySelector->getCursor(), 1);
  frame1(kLeft);
  EXPECT_EQ(seqTAContinue::s_pEventRetrySelector->getCursor(), 0);
  frame1(kStart);
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(result_, 1);
  // 100 points less one fee of 100, although the cursor came back to yes twice before Start.
  EXPECT_EQ(session_->pPlayer->playerData.drvPoint, 0);
  EXPECT_TRUE(heard("time_extend_counter"));
}

TEST_F(TAContinue, TheChoiceExpiresOnTheEndItem) {
  credit_.setFree(true);
  start();
  frame1();
  frame1(kRight);
  ASSERT_NE(seqTAContinue::s_pContinueModeSelector, nullptr);
  EXPECT_EQ(seqTAContinue::s_pContinueModeSelector->getCursor(), 1);
  // 260 frames are 13 s, enough for the 10-second countdown; the loop ends as soon as the choice
  // is left, while its selector can still be read.
  for (int f = 0; f < 260 && step() != nullptr && step()->slPhase == seqTAContinue::kPHASE_CHOICE; ++f) frame1();
  ASSERT_NE(seqTAContinue::s_pContinueModeSelector, nullptr);
  // Expiry moves the cursor from course select to the last item, so the result is the end and not
  // the item the player had reached.
  EXPECT_EQ(seqTAContinue::s_pContinueModeSelector->getCursor(), 2);
  EXPECT_TRUE(heard("time_aleat_light"));
  EXPECT_TRUE(heard("cursol_move"));
  ASSERT_TRUE(runToEnd());
  EXPECT_EQ(result_, 0);
  EXPECT_FALSE(paid_) << "free play does not buy an ending";
}

// The guide's band under the question shows the points the player's card holds, not the 0 the
// guide opens on, both while the choice is asked and after it was decided.
TEST_F(TAContinue, TheChoiceBandShowsThePlayersPoints) {
  credit_.setFree(true);
  // Above 999, so that the thousands separator is checked as well.
  session_->pPlayer->playerData.drvPoint = 12114;
  const auto band = [this] {
    const cVostEffect* e = manager_->getGuide()->getGuideEffect();
    // The text is made of 16-bit units ending in 0; digits and commas fit in a char, so the
    // narrowing below loses nothing. With no effect or text the band is empty and the comparison
    // fails.
    const unsigned short* t = e != nullptr ? e->getFitText2(4) : nullptr;
    std::string s;
    while (t != nullptr && *t != 0) s.push_back(static_cast<char>(*t++));
    return s;
  };
  start();
  frame1();
  ASSERT_NE(step(), nullptr);
  EXPECT_EQ(step()->slPhase, seqTAContinue::kPHASE_CHOICE);
  EXPECT_EQ(band(), "12,114");
  frame1(kRight);
  frame1(kStart);
  EXPECT_EQ(band(), "12,114") << "the band after the decision";
  ASSERT_TRUE(runToEnd());
}

// Needs no fixture: the step is built on its own and makeName called directly, without a sequence
// manager.
TEST(TAContinueName, Name) {
  seqTAContinue s;
  s.makeName();
  EXPECT_STREQ(s.strName, "TAContinue");
}

}  // namespace
