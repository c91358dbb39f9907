// The story's continue step frame by frame under a sequence manager on the 2D layer, with a
// credit service whose coins the test inserts, the closing time and the operator's CONTINUE
// switch: each case gives its query mode, set-up and presses; the result, whether a continue
// was taken (bookkeeping and play counter), the time the step took and the phases it ran are
// checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Sequence.h"
#include "game/app/seam/OnlineService.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostErrorDialog.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostTopBar.h"
#include "game/screens2d/VostManager.h"
#include "game/story/SeqStoryContinue.h"
#include "game/story/StoryProgress.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/tests/fakes/StoryFakes.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/tests/sequence/SequenceSound.h"
#include "game/util/BookKeeping.h"
#include "game/util/Credit.h"
#include "game/util/System.h"

namespace {

// Runs seqStoryContinue in 50 ms frames against a credit whose coins and price the tests set, and
// checks how the step ends. start() registers the step with a new sequence manager, and frame1()
// moves the clock, presses buttons, notes the step's state and runs the manager. The step is over
// when step() returns null, so the tests read the result from the copies frame1() keeps. A table
// covers the query modes and outcomes; the tests after it look at the preview time, the coin
// dialog and the guide's band. SetUp installs the global services the step needs, and TearDown
// takes them away.
class CoinCredit : public cCredit {
public:
  int32_t price = 1;
  int32_t coins = 0;
  void setFree(bool on) { bFreePlay = on; }
  bool isEnough() override { return bFreePlay || coins >= price; }
  // The coins still missing, not the price: a price of 2 with no coin gives 2, and coins beyond
  // the price give 0 rather than a negative cost.
  int32_t getCoinCost(bool, int32_t) const override { return bFreePlay ? 0 : std::max(0, price - coins); }
  int32_t getCoins() const override { return coins; }
};
// Kept outside the fixture because the lambdas that read and change it capture nothing. It keeps
// its value between tests, hence the reset in SetUp.
int32_t g_minutes = 31;

// The members are public because the set-up functions in kCases change them from outside the
// class.
class StoryContinue : public vostlayer_test::VostScreenFixture {
public:
  static constexpr int32_t kFrameMs = 50;
  void SetUp() override {
    VostScreenFixture::SetUp();
    if (HasFatalFailure()) return;
    iAppSound::install(&sound_);
    // The cast converts nothing: both pointers hold the address of a SequenceSound, so they must
    // not be used as real cue sheets.
    app_.pCueSheetSE = reinterpret_cast<caCueSheetAudio*>(&sound_);
    app_.pCueSheetADX = reinterpret_cast<caCueSheetADX*>(&sound_);
    // The bookkeeping is given a pointer to these bytes, so book_ must not be resized until
    // TearDown detaches it.
    book_.assign(cBookKeeping::kRecordSize + 16, 0);
    system_.Backup.getBookKeeping().initialize(book_.data(), static_cast<uint32_t>(book_.size()));
    system_.pCredit = &credit_;
    cSystem::_pInstance = &system_;
    iNetworkStatus::install(&network_);
    world_ = std::make_unique<story_fakes::StoryWorld>();
    first_ = &world_->rivals.add(story::kFirstRivalKey, 0);
    session_ = std::make_unique<cGameSession>();
    session_->initialize();
    manager_->makeVostTopBar();
    manager_->makeVostGuide();
    manager_->createMessageDialog();
    g_minutes = 31;
    seqStoryContinue::_pMinutesTillCloseTime = [] { return g_minutes; };
  }
  void TearDown() override {
    // The sequence manager goes first, because a step still registered in it may use the session,
    // the world and the services removed below.
    seqs_.reset();
    seqStoryContinue::_pMinutesTillCloseTime = nullptr;
    session_.reset();
    world_.reset();
    iNetworkStatus::install(nullptr);
    system_.pCredit = nullptr;
    system_.Backup.getBookKeeping().detach();
    cSystem::_pInstance = nullptr;
    app_.pCueSheetSE = nullptr;
    app_.pCueSheetADX = nullptr;
    iAppSound::install(nullptr);
    VostScreenFixture::TearDown();
  }
  void start(seqStoryContinue::QUERY_MODE mode) {
    seqs_ = std::make_unique<cSequenceManager>(&modules_);
    cSequenceManager::_pInstance = seqs_.get();
    slot_ = seqs_->regist(new seqStoryContinue(mode), -1, true);
    // Taken before the first frame, so the elapsed time includes the step's own start-up.
    startMs_ = cTimer::_nFrameTime;
  }
  seqStoryContinue* step() const {
    // Null before start() and once the slot no longer holds the step; the loops below use this as
    // their end condition.
    return seqs_ != nullptr ? dynamic_cast<seqStoryContinue*>(seqs_->getSequence(slot_)) : nullptr;
  }
  void frame1(uint32_t pressed = 0) {
    advance(kFrameMs);
    ui_.ulTrg = pressed;
    // Read before the manager runs, since the step may be gone afterwards. The copies therefore
    // show what the previous frame left, and a phase entered and left within one routine() call is
    // not recorded.
    if (seqStoryContinue* s = step()) {
      result_ = s->slResult;
      taken_ = s->bTaken;
      if (std::find(phases_.begin(), phases_.end(), s->slPhase) == phases_.end()) phases_.push_back(s->slPhase);
    }
    seqs_->routine(false);
    // A press lasts for one routine() call; without this it would still be set when the later
    // updates of this frame run.
    ui_.ulTrg = 0;
    manager_->ServerPostExec();
    manager_->update();
  }
  bool visited(int32_t phase) const { return std::find(phases_.begin(), phases_.end(), phase) != phases_.end(); }

  sequence_test::SequenceSound sound_;
  cApplication app_;
  cSystem system_;
  CoinCredit credit_;
  std::vector<uint8_t> book_;
  event_fakes::FakeNetworkStatus network_;
  std::unique_ptr<story_fakes::StoryWorld> world_;
  cRivalData* first_ = nullptr;
  std::unique_ptr<cGameSession> session_;
  cAppModules modules_;
  std::unique_ptr<cSequenceManager> seqs_;
  int32_t slot_ = -1;
  int32_t startMs_ = 0;
  // No row of kCases expects 99, so this value left at the end means frame1() never saw a step.
  int32_t result_ = 99;
  bool taken_ = false;
  std::vector<int32_t> phases_;
};

constexpr uint32_t kStart = cUi::kBTN_START;
constexpr uint32_t kRight = cUi::kBTN_STEP_RIGHT;
constexpr uint32_t kLeft = cUi::kBTN_STEP_LEFT;
using Q = seqStoryContinue::QUERY_MODE;
using P = seqStoryContinue::PHASE;

struct Case {
  const char* name;
  Q mode;
  std::function<void(StoryContinue&)> setUp;
  std::map<int, uint32_t> presses;  // by frame once the choice is offered
  int coinAtFrame;                  // frames after the choice; -1 none
  int32_t result;
  bool taken;
  int32_t minMs, maxMs;  // from the start
  std::vector<int32_t> phases;
};

class StoryContinueCases : public StoryContinue, public ::testing::WithParamInterface<Case> {};

TEST_P(StoryContinueCases, ResultContinueAndTime) {
  const Case& c = GetParam();
  // Runs before the step exists, so coins, switches and the closing time are in place when it is
  // created. A null function keeps the defaults of SetUp.
  if (c.setUp) c.setUp(*this);
  const int32_t playsBefore = session_->playCounter();
  start(c.mode);
  // Stays -1 until a frame begins in the choice, then counts on through the later phases too. In
  // the row paid with a coin, start is pressed at 2 and the coin comes at 20, 18 frames or 900 ms
  // later.
  int inChoice = -1;
  // 1200 frames are 60 s of game time, well beyond the longest limit in the table, 14500 ms.
  for (int f = 0; f < 1200 && step() != nullptr; ++f) {
    if (step()->slPhase == P::kPHASE_CHOICE && inChoice < 0) inChoice = 0;
    uint32_t press = 0;
    if (inChoice >= 0) {
      const auto it = c.presses.find(inChoice);
      if (it != c.presses.end()) press = it->second;
      if (inChoice == c.coinAtFrame) credit_.coins = credit_.price;
      ++inChoice;
    }
    frame1(press);
  }
  ASSERT_EQ(step(), nullptr) << c.name << ": the step never ended";
  const int32_t elapsed = cTimer::_nFrameTime - startMs_;
  EXPECT_EQ(result_, c.result) << c.name;
  EXPECT_EQ(taken_, c.taken) << c.name;
  // A continue has to show in three places that agree: the step's flag, the bookkeeping and a play
  // counter raised by one.
  EXPECT_EQ(system_.Backup.getBookKeeping().isContinued(), c.taken) << c.name;
  EXPECT_EQ(session_->playCounter(), playsBefore + (c.taken ? 1 : 0)) << c.name;
  EXPECT_GE(elapsed, c.minMs) << c.name;
  EXPECT_LE(elapsed, c.maxMs) << c.name;
  // Only checks that the listed phases were seen; their order and additional phases do not matter.
  for (int32_t p : c.phases) EXPECT_TRUE(visited(p)) << c.name << ": phase " << p;
  EXPECT_EQ(credit_.nCreditMode, kCREDIT_MODE_NONE) << c.name;
  // The selector pointer is static and the credit belongs to the fixture, so both outlast the step
  // and show whether it tidied up after itself.
  EXPECT_EQ(seqStoryContinue::s_pSelector, nullptr) << c.name;
}

// A row gives name, mode, set-up, presses, coin frame, result, continue taken, shortest and
// longest time, and phases. The time limits build on each other: a preview of about 1400 ms and 3
// s more make the 4400 of the win without continue, and the 3000 of the closing notice makes 7400
// for closing soon after a win. An empty phase list leaves the phases unchecked.
const Case kCases[] = {
    {"lost, the countdown expires into the third choice (no advice kind: no advice wait)", Q::kQUERY_LOST, nullptr, {}, -1, 6,
     false, 10000, 12000,
     {P::kPHASE_ADVICE, P::kPHASE_CHOICE}},
    {"lost on free play: a rematch without coins", Q::kQUERY_LOST, [](StoryContinue& t) { t.credit_.setFree(true); },
     {{2, kStart}}, -1, 1, true, 300, 1500, {P::kPHASE_WAIT_END}},
    {"lost on free play: leaving is a continue too", Q::kQUERY_LOST, [](StoryContinue& t) { t.credit_.setFree(true); },
     {{2, kRight}, {3, kStart}}, -1, 2, true, 300, 1500, {}},
    {"won: the next rival paid with a coin", Q::kQUERY_WON, nullptr, {{2, kStart}}, 20, 4, true, 1900, 3500,
     {P::kPHASE_NEXT_RIVAL, P::kPHASE_PAYMENT}},
    {"won: another course, no coin: the payment expires and ends the game", Q::kQUERY_WON, nullptr,
     {{2, kRight}, {3, kStart}}, -1, 6, false, 11500, 14500, {P::kPHASE_PAYMENT}},
    {"the third choice needs no coin", Q::kQUERY_CONQUERED, nullptr, {{2, kRight}, {3, kRight}, {4, kRight}, {5, kStart}}, -1,
     6, false, 1400, 2500, {P::kPHASE_WAIT_END}},
    {"the wheel stops at the first choice", Q::kQUERY_ROUND_COMPLETE, [](StoryContinue& t) { t.credit_.setFree(true); },
     {{2, kLeft}, {3, kStart}}, -1, 4, true, 1400, 2500, {}},
    {"closing soon after a loss: the notice, then -1", Q::kQUERY_LOST, [](StoryContinue&) { g_minutes = 20; }, {}, -1, -1,
     false, 3000, 5000, {P::kPHASE_CLOSING}},
    {"closing soon after a win: the preview 3 s longer, the notice, then 6", Q::kQUERY_WON,
     [](StoryContinue&) { g_minutes = 5; }, {}, -1, 6, false, 7400, 9500, {P::kPHASE_NEXT_RIVAL, P::kPHASE_CLOSING}},
    {"no continue after a loss: -2 at once", Q::kQUERY_LOST,
     [](StoryContinue& t) { t.system_.Config.bUseContinue = false; }, {}, -1, -2, false, 0, 200, {}},
    {"no continue after a win: the preview 3 s longer, then 6", Q::kQUERY_WON,
     [](StoryContinue& t) { t.system_.Config.bUseContinue = false; }, {}, -1, 6, false, 4400, 5000, {P::kPHASE_NEXT_RIVAL}},
};

// GoogleTest accepts no spaces or punctuation in these names, so the index is used, from Case0 on;
// the readable name appears in the failure messages.
INSTANTIATE_TEST_SUITE_P(Table, StoryContinueCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(StoryContinue, ACompletedRoundPreviewsTheFirstRivalForItsStandardTime) {
  credit_.setFree(true);
  // Cleared first, so the check below can pass only if the step itself sets the first rival.
  session_->rivalKey() = -1;
  start(Q::kQUERY_ROUND_COMPLETE);
  int frames = 0;
  while (step() != nullptr && step()->slPhase != P::kPHASE_CHOICE && frames < 200) {
    frame1();
    ++frames;
  }
  EXPECT_EQ(session_->rivalKey(), static_cast<int32_t>(first_->ulRivalID)) << "the story starts over with its first rival";
  // In steps of 50 ms the first count that reaches 1416 is 29 frames, 1450 ms; the upper limit of
  // 1616 allows up to 32.
  EXPECT_GE(frames * kFrameMs, 1416);
  EXPECT_LE(frames * kFrameMs, 1416 + 4 * kFrameMs);
}

// A way on after a lost and after a won race, without the credits for it: the payment shows
// the coin dialog (made hidden; shown, it runs) with the coins still needed, under the top
// bar's 10-second countdown.
TEST_F(StoryContinue, ThePaymentShowsTheCoinDialogWithTheCoinsStillNeeded) {
  for (const Q mode : {Q::kQUERY_LOST, Q::kQUERY_WON}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // Differs from the default price of 1, so the 2 expected in the dialog must come from the
    // credit.
    credit_.price = 2;
    start(mode);
    for (int f = 0; f < 200 && step() != nullptr && step()->slPhase != P::kPHASE_CHOICE; ++f) frame1();
    ASSERT_NE(step(), nullptr);
    // One frame without a press lets the choice run before the start button is sent.
    frame1();
    frame1(kStart);
    for (int f = 0; f < 40 && step() != nullptr && step()->slPhase != P::kPHASE_PAYMENT; ++f) frame1();
    ASSERT_NE(step(), nullptr);
    ASSERT_EQ(step()->slPhase, P::kPHASE_PAYMENT);
    frame1();
    const cVostEffect* e = step()->pCoinDialog != nullptr ? step()->pCoinDialog->getEffect() : nullptr;
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->bVisible && e->bUpdating) << "the coin dialog is not on the screen";
    EXPECT_EQ(step()->pCoinDialog->slValue, 2) << "the coins still needed";
    // The countdown may already have begun to run by now, so 9 is accepted as well as 10.
    EXPECT_GE(manager_->getTopBar()->getLeftTime(), 9);
    // 300 frames are 15 s, enough for the 10-second countdown to expire with no coin inserted.
    for (int f = 0; f < 300 && step() != nullptr; ++f) frame1();
    EXPECT_EQ(step(), nullptr);
    EXPECT_EQ(result_, seqStoryContinue::kRESULT_END) << "the countdown ran out";
    // Drops the finished manager before the next mode; start() would otherwise build the new one
    // while this one still exists.
    seqs_.reset();
  }
}

// The guide's band under the question shows the points the player's card holds, not the 0 the
// guide opens on: after a loss and after a win alike.
TEST_F(StoryContinue, TheChoiceBandShowsThePlayersPoints) {
  for (const Q mode : {Q::kQUERY_LOST, Q::kQUERY_WON}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // On free play the start press below needs no coin, so the step can end without waiting for a
    // payment.
    credit_.setFree(true);
    session_->pPlayer->playerData.drvPoint = 214;
    start(mode);
    for (int f = 0; f < 200 && step() != nullptr && step()->slPhase != P::kPHASE_CHOICE; ++f) frame1();
    ASSERT_NE(step(), nullptr);
    frame1();
    const cVostEffect* e = manager_->getGuide()->getGuideEffect();
    // The text is a row of 16-bit characters ended by 0, and narrowing them to char keeps digits
    // intact. Without an effect the pointer is null, the band stays empty and the comparison fails
    // instead of the test crashing.
    const unsigned short* t = e != nullptr ? e->getFitText2(4) : nullptr;
    std::string band;
    while (t != nullptr && *t != 0) band.push_back(static_cast<char>(*t++));
    EXPECT_EQ(band, "214");
    frame1(kStart);
    // Lets the step finish, within 5 s at most, before its manager is dropped for the next mode.
    for (int f = 0; f < 100 && step() != nullptr; ++f) frame1();
    seqs_.reset();
  }
}

}  // namespace
