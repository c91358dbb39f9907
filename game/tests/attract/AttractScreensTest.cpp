// The attract's single screens run through the sequence manager under a recording parent, on
// the 2D layer fixture's data tree and a game clock moved by hand: the logo's time and mask,
// the maker logo's phases, download and kind rotation, the title, and the explanation pages.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/AppModules.h"
#include "game/app/Sequence.h"
#include "game/app/Timer.h"
#include "game/app/Application.h"
#include "game/attract/AttractMakers.h"
#include "game/attract/SeqAdvExplanation.h"
#include "game/attract/SeqAdvMovie.h"
#include "game/sound/PlaySFD.h"
#include "tools/mksound/SoundDataMaker.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/attract/SeqEventRanking.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/screens2d/messages/VostMessages.h"
#include "game/attract/SeqGameTitle.h"
#include "game/attract/SeqLogo.h"
#include "game/attract/SeqTARanking.h"
#include "game/attract/TARankingPlayer.h"
#include "game/attract/SeqTorvLogo.h"
#include "game/input/Ui.h"
#include "game/screens2d/VostPath.h"
#include "game/tests/attract/AttractFakes.h"
#include "game/tests/carmodel/CarModelFakes.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/screens2d/VostTARanking.h"

namespace attract_test {
namespace {

// A parent that keeps its children's results.
class Parent : public cSequence {
public:
  // The result arrives as a long and is narrowed to 32 bits. Results are kept in the order they
  // are reported, so the back of the list belongs to the child that ended last.
  void childTerminationHandler(long, long result) override { results.push_back(static_cast<int32_t>(result)); }
  std::vector<int32_t> results;
};

// Drives one child at a time: start() registers it under the parent and remembers its slot, step()
// moves the clock and runs a frame, and alive() and runOut() look at the remembered slot. A second
// start() replaces that slot, so a test lets the earlier child end first.
class AttractScreens : public vostlayer_test::VostLayerFixture {
protected:
  void SetUp() override {
    VostLayerFixture::SetUp();
    // The clock starts well above zero, so tests compare differences of game time rather than
    // absolute values. The timer and lamp words are static and would otherwise carry over from the
    // test before.
    cTimer::_nFrameTime = 100000;
    cTimer::_nBaseOffset = 0;
    cUi::lightPatternMask[0] = cUi::lightPatternMask[1] = 0;
    manager_ = std::make_unique<cSequenceManager>(&modules_);
    // The fixture keeps only a plain pointer and has no delete for the parent. The frame run below
    // lets the parent start before a child is registered under its slot.
    parent_ = new Parent();
    parentSlot_ = manager_->regist(parent_, -1, false);
    ASSERT_GE(parentSlot_, 0);
    manager_->routine(false);
  }
  void TearDown() override {
    // The manager goes first, while the 2D layer that the sequences draw on still stands: the
    // reverse of the order in SetUp.
    manager_.reset();
    VostLayerFixture::TearDown();
  }
  // A child of the parent, created by the next frame.
  template <class S>
  S* start(S* s) {
    // The zero-length frame below creates the child without moving the clock, so a game time read
    // right after start() is the child's own starting time.
    slot_ = manager_->regist(s, parentSlot_, false);
    EXPECT_GE(slot_, 0);
    step(0);
    return s;
  }
  // One frame `ms` after the last: the tree, then the 2D layer.
  void step(int32_t ms) {
    // The loading services run first, then the clock and the layer, then the sequences, so a
    // sequence already sees the new time in the step that moved it.
    renderer_test::LoadingServices::frame();
    frame(ms);
    manager_->routine(false);
  }
  // False both when the slot is empty and when it still holds a sequence that has left the running
  // state. A child can therefore count as ended before its result has reached the parent.
  bool alive() const { return manager_->getSequence(slot_) != nullptr && manager_->getSequence(slot_)->slState == cSequence::kSTATE_RUNNING; }
  // A default argument cannot name a member, so -2 stands in for the parent's slot. Any other
  // value is passed on as the sender, which lets a test signal from a foreign slot.
  void signal(long code, long sender = -2) { manager_->relaySignal(sender == -2 ? parentSlot_ : sender, parentSlot_, code, nullptr); }
  // Frames of `ms` until the child has ended (at most n); the game time it ended at.
  int32_t runOut(int32_t ms, int n = 2000) {
    // The end is only known to the length of a step: with 50 ms frames the returned time can be up
    // to 50 ms past the real limit. If the child outlives all n frames the loop just stops, so
    // callers check the time or the result.
    for (int i = 0; i < n && alive(); ++i) step(ms);
    const int32_t ended = cTimer::getGameTime();
    step(0);  // the sweep that tells the parent
    return ended;
  }
  // The result of the child that ended last (after the sweep that reports it).
  int32_t lastResult() {
    // Runs one more zero-length frame, so calling this is not a pure read. The value -99 means
    // that no child has reported yet, which keeps that case apart from the ordinary result 0.
    step(0);
    return parent_->results.empty() ? -99 : parent_->results.back();
  }

  cAppModules modules_;
  std::unique_ptr<cSequenceManager> manager_;
  Parent* parent_ = nullptr;
  int32_t parentSlot_ = -1;
  int32_t slot_ = -1;
};

// The limit is strict: two steps of 2000 ms reach exactly 4000 and the logo still runs, and one
// more millisecond, 4001, ends it. Running out of time gives the result 0.
TEST_F(AttractScreens, ALogoEndsOnTheFirstTickAboveItsTime) {
  auto* logo = start(new seqLogo(VOST_GAMEPATH("A110_logo_criware_m_R8"), 3, 4000, 1.0f));
  EXPECT_STREQ(logo->strName, "seqLogo");
  EXPECT_NE(logo->getScreen(), nullptr) << "the data tree holds the logo";
  step(2000);
  step(2000);
  EXPECT_TRUE(alive()) << "at exactly 4000 ms";
  step(1);
  step(0);
  EXPECT_FALSE(alive());
  EXPECT_EQ(lastResult(), 0);
}

// With mask 3, codes 1 and 4 end the logo at once, while 5 and 6 do not. Code 5 is still
// remembered, so the logo runs its full time and then reports 5, whereas 6 is dropped and the
// result is 0. With mask 0xF, 5 and 6 end it too. A signal from slot 77 has no effect.
TEST_F(AttractScreens, ALogosMaskDecidesWhichSignalsEndIt) {
  struct Case {
    uint32_t mask;
    long code;
    long sender;  // -2: the parent
    bool endsAtOnce;
    int32_t result;
  };
  const Case cases[] = {
      {3, 4, -2, true, 4},  {3, 1, -2, true, 1},  {3, 5, -2, false, 5}, {3, 6, -2, false, 0},
      {0xF, 6, -2, true, 6}, {0xF, 5, -2, true, 5}, {3, 4, 77, false, 0}, {3, 1, 77, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " code " << c.code << " sender " << c.sender);
    // Made as the start-up's flow makes it.
    start(attract_makers::seqLogo(VOST_GAMEPATH("A130_traffic_rule_m_R8A"), c.mask, 4000, 1.0f));
    EXPECT_EQ((cUi::lightPatternMask[1] & 0x40) != 0, (c.mask & 8) != 0) << "the view-change lamp with bit 3";
    step(100);
    signal(c.code, c.sender);
    step(16);
    step(0);
    EXPECT_EQ(alive(), !c.endsAtOnce);
    // For a case that has already ended this only runs the sweep. The others go on in 500 ms
    // frames until the 4000 ms are over, so the result is read after the child's end in both kinds
    // of case and the next one starts with no logo running.
    runOut(500);
    EXPECT_EQ(lastResult(), c.result);
    EXPECT_EQ(cUi::lightPatternMask[1] & 0x40, 0u);
  }
}

// The path leads to no logo, so there is no screen, but the time limit works as it does for a
// loaded one: still alive at exactly 1000 ms, ended after it, result 0. The flow that waits for
// the logo does not get stuck.
TEST_F(AttractScreens, ALogoThatDoesNotLoadStillRunsItsTime) {
  auto* logo = start(new seqLogo("./data/VELOSTRA/JP/no_such_logo", 3, 1000, 1.0f));
  EXPECT_EQ(logo->getScreen(), nullptr);
  step(1000);
  EXPECT_TRUE(alive());
  runOut(16);
  EXPECT_EQ(lastResult(), 0);
}

class MakerLogo : public AttractScreens {
protected:
  void SetUp() override {
    AttractScreens::SetUp();
    links_ = std::make_unique<Links>();
    // The flag is static and moves on with each showing, so it is put back to the first kind here.
    // Without this the expected kind would depend on the tests run before.
    seqTorvLogo::_rankingUpdateFlag = 1;
  }
  void TearDown() override {
    // A hold left on by a test is lifted before the sequences are destroyed, and the links go only
    // after them.
    db_.hold = false;
    AttractScreens::TearDown();
    links_.reset();
  }
  std::unique_ptr<Links> links_;
  FakeRankingDB db_;
};

// The kind is a single bit that moves up by one per showing and wraps after 8 back to 1. It moves
// on even here, where no download starts. The length lies between 6250 and 6550 ms; the 300 ms of
// room cover the 50 ms frames and the changes of phase.
TEST_F(MakerLogo, WithoutNetworkItLastsALittleOverSixSecondsAndTheKindsRotate) {
  links_->set(false, false);
  const uint32_t kinds[] = {1, 2, 4, 8, 1};
  for (uint32_t k : kinds) {
    EXPECT_EQ(seqTorvLogo::_rankingUpdateFlag, k);
    auto* logo = start(new seqTorvLogo());
    EXPECT_STREQ(logo->strName, "TorvLogo");
    const int32_t begun = cTimer::getGameTime();
    const int32_t ended = runOut(50);
    EXPECT_GT(ended - begun, 3000 + 3250);
    EXPECT_LT(ended - begun, 3000 + 3250 + 300);
    EXPECT_EQ(lastResult(), 0);
  }
  EXPECT_TRUE(db_.calls.empty()) << "every start refused";
}

TEST_F(MakerLogo, ItHoldsForTheDownloadAndAStartEndsItOnceTheJobIsIdle) {
  links_->set(true, true);
  db_.hold = true;
  auto* logo = start(new seqTorvLogo());
  // A hundred frames of 50 ms make 5000 ms, enough to get to the hold phase, where the logo stays
  // as long as the fake database keeps the job open.
  for (int i = 0; i < 100; ++i) step(50);
  EXPECT_EQ(logo->slPhase, seqTorvLogo::kPHASE_HOLD) << "frozen while the download runs";
  EXPECT_EQ(db_.calls, (std::vector<std::string>{"ten-best"}));
  signal(1);
  signal(5);  // after the start: the start stays the result
  step(16);
  EXPECT_TRUE(alive()) << "waits for the stopped job";
  // Each round settles the job first and then runs a frame, so the logo can find it idle in that
  // frame. The count of 20 keeps the test from hanging if it does not end.
  for (int i = 0; i < 20 && alive(); ++i) {
    FakeRankingDB::settle(logo->getUpdater().getJob());
    step(16);
  }
  EXPECT_FALSE(alive());
  EXPECT_EQ(lastResult(), 1);
  // A showing cut short by a start still moves the kind on, from 1 to 2.
  EXPECT_EQ(seqTorvLogo::_rankingUpdateFlag, 2u);
}

// Code 5 is kept as the result but does not end the logo, which still lasts more than 6250 ms.
// Code 4 sent after it neither ends the logo nor replaces the 5.
TEST_F(MakerLogo, ALiveCastAloneNeverShortensIt) {
  links_->set(true, true);
  start(new seqTorvLogo());
  const int32_t begun = cTimer::getGameTime();
  signal(5);
  signal(4);  // a coin is ignored
  const int32_t ended = runOut(50);
  EXPECT_GT(ended - begun, 6250);
  EXPECT_EQ(lastResult(), 5);
  EXPECT_EQ(db_.calls, (std::vector<std::string>{"ten-best"}));
}

// Code 4 is dropped, code 5 is only remembered and comes back as the result when the time is up,
// and code 6 ends the title without waiting. The title is still up after 8000 ms, so neither of
// the first two signals shortened it. The lamp bit 0x40 is on during the showing and off after it.
TEST_F(AttractScreens, TheTitleIgnoresACoinAndKeepsALiveCast) {
  auto* title = start(new seqGameTitle());
  EXPECT_STREQ(title->strName, "GameTitle");
  ASSERT_NE(title->getScreen(), nullptr);
  EXPECT_TRUE(title->getScreen()->bPinned);
  EXPECT_NE(cUi::lightPatternMask[1] & 0x40, 0u);
  signal(4);
  signal(5);
  step(4000);
  step(4000);
  EXPECT_TRUE(alive());
  runOut(16);
  EXPECT_EQ(lastResult(), 5);
  EXPECT_EQ(cUi::lightPatternMask[1] & 0x40, 0u);
  start(new seqGameTitle());
  signal(6);
  step(0);
  step(0);
  EXPECT_FALSE(alive());
  EXPECT_EQ(lastResult(), 6);
}

// The frames after the signal have no length, so it is the signal and not a page's time that ends
// the show. The result is the code itself.
TEST_F(AttractScreens, AnExplanationWithEveryBitEndsOnEachSignal) {
  for (long code : {1L, 4L, 5L, 6L}) {
    start(new seqAdvExplanation(cVostAdvExplanation::kTYPE_LICENSE, 0xFFFFFFFFu));
    step(16);
    signal(code);
    step(0);
    step(0);
    EXPECT_FALSE(alive());
    EXPECT_EQ(lastResult(), code);
  }
}

TEST_F(AttractScreens, ExplanationPagesFollowTheirTableFromTheEndOfTheLoad) {
  struct Case {
    cVostAdvExplanation::EXPLANATION_TYPE type;
    // Milliseconds per page, in order. The closing page of 1500 ms is not in the list and is
    // checked separately.
    std::vector<int32_t> times;
  };
  const Case cases[] = {
      {cVostAdvExplanation::kTYPE_LICENSE, {5000, 500, 5200, 500, 4000, 5000}},
      {cVostAdvExplanation::kTYPE_KOUDO, {7600, 300, 6300, 5000, 500}},
      {cVostAdvExplanation::kTYPE_EVENT, {6000, 4000, 500, 4500, 500, 2800, 4000, 50, 5000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto* show = start(new seqAdvExplanation(c.type, 0xFFFFFFFFu));
    EXPECT_STREQ(show->strName, "AdvExplanation");
    // Loading takes an unknown number of 16 ms frames, so the reference time is read only after
    // the pages phase is reached.
    ASSERT_TRUE(renderer_test::pollUntil([&] { return show->slPhase == seqAdvExplanation::kPHASE_PAGES; }, [&] { step(16); }));
    ASSERT_NE(show->getScreen(), nullptr);
    const int32_t first = cTimer::getGameTime();
    EXPECT_EQ(show->getDeadline(), first + c.times[0]) << "page 0's time starts after the load";
    int32_t due = first;
    for (size_t p = 0; p < c.times.size(); ++p) {
      // The deadlines add up from the first page's start, so lateness does not build up. For the
      // licence pages they fall at 5000, 5500, 10700, 11200, 15200 and 20200 ms, and the closing
      // page ends at 21700.
      due += c.times[p];
      EXPECT_EQ(show->getDeadline(), due) << "page " << p;
      // Stops one millisecond short of the deadline, where the page must not have turned; the next
      // millisecond turns it. A page ends on reaching its time, unlike the logo, which has to pass
      // it.
      step(due - cTimer::getGameTime() - 1);
      EXPECT_EQ(show->getDeadline(), due) << "not yet";
      step(1);
    }
    EXPECT_EQ(show->getDeadline(), due + 1500) << "the closing page";
    step(1499);
    EXPECT_TRUE(alive());
    step(1);
    step(0);
    step(0);
    EXPECT_FALSE(alive());
    EXPECT_EQ(lastResult(), 0);
  }
}

// ---- The time-attack board ----

class RankingBoard : public MakerLogo {
protected:
  void SetUp() override {
    MakerLogo::SetUp();
    // The board reads its buttons through this instance, so a test scripts them by writing
    // ui_.ulSts. TearDown clears the pointer only after the sequences are gone.
    tInterfaceSupport<cUi>::pInstance = &ui_;
    // The index is static and moves on with each showing, so every test here starts from the first
    // condition.
    cTARankingPlayer::_idxCourse = 0;
  }
  void TearDown() override {
    MakerLogo::TearDown();
    tInterfaceSupport<cUi>::pInstance = nullptr;
  }
  seqTARanking* startBoard() {
    auto* board = start(new seqTARanking());
    EXPECT_STREQ(board->strName, "Ranking");
    EXPECT_TRUE(renderer_test::pollUntil([&] { return board->slPhase == seqTARanking::kPHASE_SHOW; }, [&] { step(16); }));
    return board;
  }
  // The pages shown until the board ends: (scope, type) as the player turns to them.
  std::vector<std::pair<int32_t, int32_t>> pages(seqTARanking* board) {
    std::vector<std::pair<int32_t, int32_t>> seen;
    // The bound is 4000 frames of 50 ms, or 200 seconds of game time. alive() is checked before
    // the board is touched in each round, because the pointer is only meant to be used while the
    // child runs. Settling the job each time keeps a download from holding up the pages.
    for (int i = 0; i < 4000 && alive(); ++i) {
      FakeRankingDB::settle(board->getUpdater().getJob());
      std::pair<int32_t, int32_t> now{board->getPlayer().getScope(), board->getPlayer().getType()};
      // Only a change of the pair is recorded, so a page that stays up for many frames appears
      // once.
      if (seen.empty() || seen.back() != now) seen.push_back(now);
      step(50);
    }
    return seen;
  }
  vostlayer_test::ScriptedUi ui_;
};

// With the network the board shows both scopes, each with types 0 to 3; without it only scope 1 is
// left, which halves the pages. Each complete showing moves the condition on by one, whatever the
// network state, so the index reads 1 and then 2.
TEST_F(RankingBoard, AFullShowingIsEightPagesWithTheNetworkAndFourWithout) {
  using P = std::vector<std::pair<int32_t, int32_t>>;
  links_->set(true, true);
  auto* board = startBoard();
  EXPECT_EQ(cUi::lightPatternMask[0], seqTARanking::kLamps);
  EXPECT_EQ(pages(board), (P{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}}));
  EXPECT_EQ(lastResult(), 0);
  EXPECT_EQ(cTARankingPlayer::_idxCourse, 1) << "the next showing starts at the next condition";
  EXPECT_EQ(cUi::lightPatternMask[0], 0u);
  EXPECT_EQ(db_.calls.size(), 4u) << "all four kinds refreshed";
  links_->set(true, false);
  board = startBoard();
  EXPECT_EQ(pages(board), (P{{1, 0}, {1, 1}, {1, 2}, {1, 3}}));
  EXPECT_EQ(cTARankingPlayer::_idxCourse, 2);
}

// A start overrides the coin that came before it, and a later code 6 cannot replace the start. The
// test leaves the job unsettled, so the board has to stop the held download itself before it can
// end.
TEST_F(RankingBoard, AStartReplacesAPendingCoinAndEndsOnceTheDownloadStopped) {
  links_->set(true, true);
  db_.hold = true;
  auto* board = startBoard();
  step(50);
  signal(4);
  signal(1);
  signal(6);  // after the start: changes nothing
  EXPECT_TRUE(renderer_test::pollUntil([&] { return !alive(); }, [&] { step(50); }));
  EXPECT_TRUE(board->getUpdater().getJob().isFinished()) << "the held download was stopped";
  EXPECT_TRUE(board->getUpdater().isJobIdling());
  EXPECT_EQ(lastResult(), 1);
}

TEST_F(RankingBoard, LeftAndRightMoveTheConditionOnlyInModeOneAndHoldThePage15Seconds) {
  links_->set(true, false);
  auto* board = startBoard();
  cTARankingPlayer& player = board->getPlayer();
  for (int i = 0; i < 100 && player.getBoard()->getMode() != 1; ++i) step(50);
  ASSERT_EQ(player.getBoard()->getMode(), 1);
  // The button is held for a single frame and then released. That one frame is enough to move the
  // page's deadline to 15000 ms from now; the course index itself changes some frames later, hence
  // the loop.
  ui_.ulSts = cTARankingPlayer::kHeldLeft;
  step(16);
  ui_.ulSts = 0;
  EXPECT_EQ(board->getPageDeadline(), cTimer::getGameTime() + 15000);
  for (int i = 0; i < 100 && cTARankingPlayer::_idxCourse == 0; ++i) step(50);
  EXPECT_EQ(cTARankingPlayer::_idxCourse, 1);
  EXPECT_EQ(player.getType(), 0) << "a course sweep keeps the page type";
  // Outside mode 1 the buttons do nothing.
  for (int i = 0; i < 100 && player.getBoard()->getMode() == 1; ++i) step(50);
  const int32_t before = cTARankingPlayer::_idxCourse;
  if (player.getBoard()->getMode() != 1) {
    ui_.ulSts = cTARankingPlayer::kHeldRight;
    step(16);
    ui_.ulSts = 0;
    EXPECT_FALSE(player.isChanged());
    EXPECT_EQ(cTARankingPlayer::_idxCourse, before);
  }
  ui_.ulSts = 0;
}

// The 32 entries come in groups of four per course: the plain number, then with 0x01000000, with
// 0x10000000, and with both. Courses 6 and 5 stand in swapped order, so group 5 begins with 6,
// 0x01000006.
TEST_F(RankingBoard, TheConditionTableAndItsWrap) {
  const uint32_t* t = cTARankingPlayer::_courseNumberTbl;
  const uint32_t order[] = {0, 1, 2, 3, 4, 6, 5, 7};
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(t[4 * c + 0], order[c]);
    EXPECT_EQ(t[4 * c + 1], order[c] | 0x01000000u);
    EXPECT_EQ(t[4 * c + 2], order[c] | 0x10000000u);
    EXPECT_EQ(t[4 * c + 3], order[c] | 0x11000000u);
  }
  links_->set(false, false);
  // Index 31 is the last entry, so the next step wraps to 0. The board is ended by a start here,
  // which shows that a showing cut short moves the index too.
  cTARankingPlayer::_idxCourse = 31;
  auto* board = startBoard();
  signal(1);
  runOut(50);
  (void)board;
  EXPECT_EQ(cTARankingPlayer::_idxCourse, 0);
}

TEST_F(RankingBoard, OnlyTheFirst31ValidCarsAreListed) {
  std::vector<carmodel_test::FixtureCar> cars;
  // Ids 0 to 32 are made, and without car 2 there are 32 valid ones, one more than the list takes.
  // From index 2 on, entry n holds car n + 1, so the last entry, 30, holds car 31.
  for (uint16_t i = 0; i < 33; ++i) cars.push_back({i, 1, i == 2 ? 1u : 0u});  // car 2 not selectable
  auto db = carmodel_test::makeFixtureCarDB(cars);
  links_->set(false, false);
  auto* board = startBoard();
  const uint16_t* listed = board->getPlayer().getCars();
  EXPECT_EQ(listed[0], 0);
  EXPECT_EQ(listed[1], 1);
  EXPECT_EQ(listed[2], 3) << "the car that is not valid is skipped";
  EXPECT_EQ(listed[30], 31);
  signal(1);
  runOut(50);
  // The table is withdrawn only after the board has ended, since the board's list is built from
  // it.
  db->unpublish();
}

// ---- The event ranking ----

using E = seqEventRanking;

TEST(EventRankingRows, TiesShareARankAndTimesBecomeDisplayNumbers) {
  struct Case {
    int32_t ms;
    int32_t number;
  };
  // Minutes are moved in front of five digits of seconds and milliseconds: 83456 ms is 1:23.456
  // and becomes 123456. Times from ten minutes up are held at 9:59.999, that is 959999, and 0
  // stays 0.
  for (const Case& c : {Case{83456, 123456}, Case{1, 1}, Case{59999, 59999}, Case{60000, 100000}, Case{599999, 959999},
                        Case{600000, 959999}, Case{3600000, 959999}, Case{0, 0}}) {
    EXPECT_EQ(E::displayNumber(c.ms), c.number) << c.ms;
  }
  cEventResult result;
  result.ulEventID = 7;
  result.usFlags = 0x20;
  const uint32_t times[] = {70000, 71000, 71000, 72000, 72000, 72000, 73000};
  for (int i = 0; i < 7; ++i) {
    std::snprintf(result.ranker[i].strName, sizeof result.ranker[i].strName, "DRIVER%d", i);
    result.ranker[i].ulValue = times[i];
    result.ranker[i].ucValue1 = static_cast<uint8_t>(i + 1);
    result.ranker[i].ucValue2 = static_cast<uint8_t>(i == 6 ? 200 : i * 7);  // 200: beyond the table
    result.ranker[i].ssValue = static_cast<int16_t>(0x0101);
  }
  // An unterminated name from the server stays inside its field.
  std::memset(result.ranker[1].strName, 'N', sizeof result.ranker[1].strName);
  E::sRowTexts texts[E::kRankers];
  cVostAdvEventResult::sRankerData rows[E::kRankers];
  E::buildRows(result, texts, rows, nullptr);
  // Equal times share the rank of the first of them, and the next different time takes its own
  // position: the two 71000 rows are both 2, the three 72000 rows are 4, and 73000 is 7. Empty
  // rows do not tie with each other but count on as 8, 9 and 10.
  const int32_t shown[] = {1, 2, 2, 4, 4, 4, 7, 8, 9, 10};
  for (int i = 0; i < E::kRankers; ++i) EXPECT_EQ(rows[i].slRank, shown[i]) << "row " << i;
  EXPECT_EQ(std::strlen(rows[1].pDriverName), sizeof result.ranker[1].strName - 1);
  EXPECT_EQ(rows[0].slTime, 110000);
  EXPECT_EQ(rows[0].slClass, 1);
  EXPECT_EQ(rows[6].slBlock, E::areaGroup(53)) << "a code above 53 counts as 53";
  EXPECT_EQ(E::areaGroup(53), 8);
  EXPECT_EQ(E::areaGroup(0), cPrefNameDB::_saPrefInfoArray[0].slRegionNo - 7);
  EXPECT_STREQ(rows[0].pCarName, "") << "no car database: an empty car name";
  EXPECT_STREQ(rows[7].pDriverName, " ") << "an empty ranker";
  EXPECT_EQ(rows[7].slBlock, E::areaGroup(0)) << "empty rows take rank 1's group";
  EXPECT_EQ(rows[7].slTime, 0);
  // Codes above 46 are abroad.
  char home[cVostAdvEventResult::kHomeSize];
  E::homeAreaText(47, home);
  EXPECT_EQ(std::strncmp(home, "$c[FFFF80FF]", 12), 0);
  E::homeAreaText(3, home);
  EXPECT_STREQ(home, cPrefNameDB::_saPrefInfoArray[3].pszPrefName);
}

// Kind 0x10 puts every row into group 1 whatever the home area; the other kinds use the group of
// rank 1's area, here 12. Only with kind 0x30 do the empty rows show rank 1's home name; otherwise
// they show one blank. Row 5 stands for the empty rows, as only rank 1 is filled in.
TEST(EventRankingRows, TheKindDecidesTheGroupsAndTheEmptyRowsHome) {
  struct Case {
    uint16_t kind;
    int32_t group;  // of rank 1 (home area 12)
    bool emptyHome;
  };
  for (const Case& c : {Case{0x00, E::areaGroup(12), false}, Case{0x10, 1, false}, Case{0x20, E::areaGroup(12), false},
                        Case{0x30, E::areaGroup(12), true}}) {
    cEventResult result;
    result.usFlags = c.kind;
    std::strcpy(result.ranker[0].strName, "FIRST");
    result.ranker[0].ucValue2 = 12;
    result.ranker[0].ulValue = 60000;
    E::sRowTexts texts[E::kRankers];
    cVostAdvEventResult::sRankerData rows[E::kRankers];
    E::buildRows(result, texts, rows, nullptr);
    EXPECT_EQ(rows[0].slBlock, c.group) << c.kind;
    EXPECT_EQ(rows[5].slBlock, c.group) << c.kind;
    if (c.emptyHome) {
      EXPECT_STREQ(rows[5].strHome, cPrefNameDB::_saPrefInfoArray[12].pszPrefName);
    } else {
      EXPECT_STREQ(rows[5].strHome, " ");
    }
  }
}

// The low part of the word is the course index. The top hex digit picks the direction, 0 for the
// first name and 1 for the second, and the next two digits pick weather and time of day. A digit F
// leaves its part out, and F in the direction leaves only the course name, even though the other
// two digits are 0.
TEST(EventRankingRows, TheInformationLineByTheConditionsFields) {
  vostlayer_test::CourseTable courses(3);
  std::strcpy(const_cast<cCourseData*>(courses.getCourse(2))->szName, "PASS");
  std::strcpy(const_cast<cCourseData*>(courses.getCourse(2))->szDirName[0], "UP");
  std::strcpy(const_cast<cCourseData*>(courses.getCourse(2))->szDirName[1], "DOWN");
  char line[E::kInfoSize];
  E::infoLine(0xF0000002u, false, line, sizeof line);
  EXPECT_STREQ(line, "PASS");
  E::infoLine(0x1FF00002u, false, line, sizeof line);
  EXPECT_STREQ(line, "PASS DOWN");
  E::infoLine(0x00000002u, false, line, sizeof line);
  EXPECT_EQ(std::string(line), std::string("PASS UP ") + rscMessagesUTF8::nsCommon::sunny.pick(false) + " " +
                                   rscMessagesUTF8::nsCommon::noon.pick(false));
  E::infoLine(0x01100002u, true, line, sizeof line);
  EXPECT_EQ(std::string(line), std::string("PASS UP ") + rscMessagesUTF8::nsCommon::rainy.pick(true) + " " +
                                   rscMessagesUTF8::nsCommon::night.pick(true));
  E::infoLine(0x00000009u, false, line, sizeof line);
  EXPECT_STREQ(line, "") << "a course the table does not hold";
}

class EventRanking : public MakerLogo {
protected:
  void SetUp() override {
    MakerLogo::SetUp();
    // The ranking takes its event from this manager, so a test sets up an event by writing
    // events_.last before it starts the sequence.
    cEventManager::_pInstance = &events_;
  }
  void TearDown() override {
    cEventManager::_pInstance = nullptr;
    MakerLogo::TearDown();
  }
  cEventManager events_;
};

// Each round has exactly one reason to refuse: first no network although event 5 is there, then a
// network but no event. In both the phase stays at none and the result is 0.
TEST_F(EventRanking, WithoutNetworkOrEventItEndsAtOnce) {
  for (bool network : {false, true}) {
    links_->set(true, network);
    events_.last.ulEventID = network ? cEventInfoBase::kNoEvent : 5;
    auto* ranking = start(new seqEventRanking());
    EXPECT_STREQ(ranking->strName, "Ranking");
    EXPECT_EQ(ranking->slPhase, seqEventRanking::kPHASE_NONE);
    step(0);
    EXPECT_FALSE(alive());
    EXPECT_EQ(lastResult(), 0);
  }
}

TEST_F(EventRanking, ACoinThenAStartDuringLoadingEndWithTheStartAfterTheLoad) {
  links_->set(true, true);
  events_.last.ulEventID = 5;
  events_.last.usFlags = 0x30;
  std::strcpy(events_.last.ranker[0].strName, "FIRST");
  events_.last.ranker[0].ulValue = 65000;
  auto* ranking = start(new seqEventRanking());
  ASSERT_EQ(ranking->slPhase, seqEventRanking::kPHASE_LOAD);
  signal(4);
  signal(1);
  step(0);
  // The load runs in real time, so after one frame it may or may not be over. Having ended is
  // accepted only if the storage has finished loading.
  EXPECT_TRUE(alive() || ranking->pStorage->isCompletedLoad());
  EXPECT_TRUE(renderer_test::pollUntil([&] { return !alive(); }, [&] { step(16); }));
  EXPECT_EQ(lastResult(), 1);
}

TEST_F(EventRanking, ThePanelsTurnOnTheirTimerAndTheKindPicksTheMap) {
  struct Case {
    uint16_t kind;
    bool map;
    bool local;
  };
  for (const Case& c : {Case{0x00, false, false}, Case{0x10, true, false}, Case{0x20, true, false}, Case{0x30, true, true}}) {
    SCOPED_TRACE(c.kind);
    links_->set(true, true);
    events_.last.ulEventID = 5;
    events_.last.usFlags = c.kind;
    auto* ranking = start(new seqEventRanking());
    ASSERT_TRUE(renderer_test::pollUntil([&] { return ranking->slPhase == seqEventRanking::kPHASE_PANELS; }, [&] { step(16); }));
    step(1);
    ASSERT_NE(ranking->pScreen, nullptr);
    EXPECT_EQ(ranking->pScreen->bLocal, c.local);
    EXPECT_EQ(ranking->apMap[0] != nullptr, c.map);
    if (c.map) {
      // Kind 0x10 uses the first map and 0x20 and 0x30 the second; kind 0 has none, which is why
      // the path is looked at only when a map is expected.
      const char* want = c.kind == 0x10 ? seqEventRanking::kMap0 : seqEventRanking::kMap1;
      EXPECT_NE(std::string(ranking->apMap[0]->szPath).find(want), std::string::npos);
    }
    const int32_t begun = cTimer::getGameTime();
    const int32_t ended = runOut(50);
    // The panels last 8000 ms and then three times 5000, 23000 in all. The upper limit allows 300
    // ms for the 50 ms frames.
    EXPECT_GT(ended - begun, 8000 + 3 * 5000);
    EXPECT_LT(ended - begun, 8000 + 3 * 5000 + 300);
    EXPECT_EQ(lastResult(), 0);
  }
}

TEST_F(EventRanking, ACoinDuringThePanelsEndsItOnTheNextTick) {
  links_->set(true, true);
  events_.last.ulEventID = 5;
  auto* ranking = start(new seqEventRanking());
  ASSERT_TRUE(renderer_test::pollUntil([&] { return ranking->slPhase == seqEventRanking::kPHASE_PANELS; }, [&] { step(16); }));
  step(100);
  signal(4);
  step(16);
  // The signal is only marked as pending in this frame; the sequence ends in the one after, so
  // ending takes two frames from the signal.
  EXPECT_TRUE(ranking->bPending) << "it ends on its next tick";
  step(0);
  EXPECT_FALSE(alive());
  EXPECT_EQ(lastResult(), 4);
}

}  // namespace
}  // namespace attract_test

namespace attract_test {
namespace {

// ---- The attract movie ----

MwsfdYccPlane planesOf(uint8_t* buffer, int32_t yWidth, int32_t yHeight, int32_t cWidth, int32_t cHeight) {
  MwsfdYccPlane p;
  // All three planes point to the same buffer and use their width as the pitch. That is enough
  // because the check is about sizes: the buffer passed in holds a single byte, so its pixels must
  // not be read.
  p.y = {buffer, yWidth, yHeight, yWidth};
  p.cb = {buffer, cWidth, cHeight, cWidth};
  p.cr = {buffer, cWidth, cHeight, cWidth};
  return p;
}

TEST(AttractMoviePlanes, OnlyPlanesThatHoldThePictureAndFitATexture) {
  static uint8_t buffer[1];
  struct Case {
    int32_t yw, yh, cw, ch, max;
    bool ok;
    float sy, sc;
  };
  const Case cases[] = {
      {1360, 768, 680, 384, 4096, true, 1.0f, 1.0f},
      {1408, 768, 704, 384, 4096, true, 1360.0f / 1408.0f, 680.0f / 704.0f},
      {1359, 768, 680, 384, 4096, false, 0, 0},  // narrower than the picture
      {1360, 767, 680, 384, 4096, false, 0, 0},  // fewer lines
      {1360, 768, 679, 384, 4096, false, 0, 0},
      {1360, 768, 680, 383, 4096, false, 0, 0},
      {2048, 768, 680, 384, 2000, false, 0, 0},  // wider than a texture can be
  };
  // The picture is 1360 by 768 with chroma planes of half that size. Wider planes are accepted and
  // the scale gives the part that holds the picture: 1360 of 1408 for luma and 680 of 704 for
  // chroma, both about 0.966.
  for (const Case& c : cases) {
    float sy = -1, sc = -1;
    EXPECT_EQ(seqAdvMovie::checkPlanes(planesOf(buffer, c.yw, c.yh, c.cw, c.ch), c.max, &sy, &sc), c.ok) << c.yw << "x" << c.yh;
    if (c.ok) {
      EXPECT_FLOAT_EQ(sy, c.sy);
      EXPECT_FLOAT_EQ(sc, c.sc);
    }
  }
  MwsfdYccPlane none;
  EXPECT_FALSE(seqAdvMovie::checkPlanes(none, 4096, nullptr, nullptr)) << "no buffer";
}

TEST_F(AttractScreens, AMovieThatCannotPlayEndsOnItsFirstTickWithZero) {
  // The test depends on there being no application, and so no movie player; an instance left by
  // another test would change what it checks.
  ASSERT_EQ(cApplication::pInst, nullptr);
  auto* movie = start(new seqAdvMovie());
  EXPECT_STREQ(movie->strName, "GameAdvertise");
  step(0);
  EXPECT_FALSE(alive());
  EXPECT_EQ(lastResult(), 0);
  EXPECT_EQ(cUi::lightPatternMask[1] & 0x40, 0u);
}

class AttractMovie : public AttractScreens {
protected:
  void SetUp() override {
    AttractScreens::SetUp();
    std::filesystem::create_directories("data/ADVERTISE");
    // The file is written anew for every test, so one that puts another movie in its place does
    // not affect the next.
    ASSERT_TRUE(mksound::writeBytes("data/ADVERTISE/movie50_j.sfd", mksound::attractMovie()));
    app_ = std::make_unique<cApplication>();
    app_->pMovie = new caPlaySFD(nullptr);
  }
  void TearDown() override {
    // The sequences are destroyed before the player they use, and the pointer is cleared before
    // the application goes.
    AttractScreens::TearDown();
    delete app_->pMovie;
    app_->pMovie = nullptr;
    app_.reset();
  }
  std::unique_ptr<cApplication> app_;
};

TEST_F(AttractMovie, AnySignalEndsItWithItsCode) {
  for (long code : {1L, 4L, 5L, 6L}) {
    auto* movie = start(new seqAdvMovie());
    step(16);
    EXPECT_TRUE(movie->bPlaying);
    EXPECT_EQ(movie->slPhase, seqAdvMovie::kPHASE_PLAYING);
    EXPECT_NE(cUi::lightPatternMask[1] & 0x40, 0u);
    EXPECT_FALSE(movie->hasTextures()) << "no renderer: no material, nothing drawn";
    signal(code);
    step(0);
    step(0);
    EXPECT_FALSE(alive());
    EXPECT_EQ(lastResult(), code);
    EXPECT_FALSE(app_->pMovie->isCreated()) << "the player's picture destroyed";
  }
}

// The long movie replaces the fixture's file before the sequence starts. Steps of 1000 ms, at most
// 200 of them, reach well past the limit; the end must come after 110000 ms, and the 2000 ms of
// room are two such steps.
TEST_F(AttractMovie, The110SecondLimitEndsAMovieThatNeverEnds) {
  ASSERT_TRUE(mksound::writeBytes("data/ADVERTISE/movie50_j.sfd", media::makeMovie(1360, 768, 100000, 2997)));
  auto* movie = start(new seqAdvMovie());
  step(0);
  const int32_t begun = cTimer::getGameTime();
  const int32_t ended = runOut(1000, 200);
  EXPECT_GT(ended - begun, 110000);
  EXPECT_LE(ended - begun, 112000);
  EXPECT_EQ(lastResult(), 0);
  (void)movie;
}

}  // namespace
}  // namespace attract_test
