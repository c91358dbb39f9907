// The attract loop's passes through the sequence manager on the 2D layer fixture (its overlay
// windows are real), with stand-in children that log what the pass made of them, record the
// signals relayed to them and end with the results a test scripts; the credit handler, the
// buttons, the network, the store monitor's live cast and the application's ghost are the
// test's.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/EventInfo.h"
#include "game/app/EventManager.h"
#include "game/app/Sequence.h"
#include "game/app/Timer.h"
#include "game/app/seam/OnlineService.h"
#include "game/attract/AttractMakers.h"
#include "game/attract/SeqAdvertise.h"
#include "game/input/Ui.h"
#include "game/network/StoreMonitor.h"
#include "game/screens2d/VostAdvPack.h"
#include "game/screens2d/VostPack.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/screens2d/VostScreenFixture.h"
#include "game/util/Credit.h"
#include "game/util/System.h"

namespace attract_test {
namespace {

// What the pass made, in order ("logo A110_logo_criware_m_R8 4000", "movie", "replay 2",
// "explanation 3", ...), the signals its current child got, and the results the next children
// end with (at their first tick; a child without one waits for end()).
struct Log {
  std::vector<std::string> made;
  std::vector<long> signals;
  std::deque<int32_t> results;
  // Not owned: the child sets it when made and clears it when destroyed.
  cSequence* current = nullptr;
};
// One log for the whole program, because the makers are plain function pointers and cannot carry a
// fixture with them. SetUp replaces its contents so that nothing leaks from one test into the
// next.
Log& log() {
  static Log l;
  return l;
}

class Child : public cSequence {
public:
  // The result is taken at creation, so results go to children in the order they are made,
  // whenever each one gets its first tick.
  explicit Child(std::string what) {
    log().made.push_back(std::move(what));
    log().current = this;
    if (!log().results.empty()) {
      scripted = log().results.front();
      log().results.pop_front();
    }
  }
  ~Child() override {
    // The next child may already have been made by now, and its entry must not be wiped by the
    // older one going away.
    if (log().current == this) log().current = nullptr;
  }
  void onTick(void*) override {
    // 0 is a real result, so the mark for a child without a script is -1.
    if (scripted >= 0) end(scripted);
  }
  // Only notes the signal and does not end the child, so a test can send input and still find the
  // same child waiting.
  bool parentSignalHandler(long, long signal, void*) override {
    log().signals.push_back(signal);
    return true;
  }
  // The result is stored before the kill, so it is in place when the pass looks at how its child
  // ended.
  void end(int32_t result) {
    slResult = result;
    kill();
  }
  int32_t scripted = -1;
};

std::string baseName(const char* path) {
  const std::string p = path;
  const size_t slash = p.find_last_of('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// The entries are matched by position to the fields of sChildMakers, so their order matters. The
// casts are needed because a lambda converts to a function pointer only when its return type is
// exactly that of the pointer, and a Child pointer is a different type.
const seqAdvertise::sChildMakers kLoggingMakers = {
    [] { return static_cast<cSequence*>(new Child("maker logo")); },
    [](const char* path, uint32_t mask, uint32_t ms, float) {
      // Path, time and mask all go into the text, so one string comparison checks the three: a
      // path ending in A012_rating_l with 5000 ms and mask 3 becomes "logo A012_rating_l 5000 mask
      // 3".
      return static_cast<cSequence*>(
          new Child("logo " + baseName(path) + " " + std::to_string(ms) + " mask " + std::to_string(mask)));
    },
    [] { return static_cast<cSequence*>(new Child("movie")); },
    [](int32_t type) { return static_cast<cSequence*>(new Child("replay " + std::to_string(type))); },
    [](int32_t type, uint32_t mask) {
      // A mask other than all ones adds a question mark, which makes the comparison with the
      // expected list fail.
      return static_cast<cSequence*>(new Child("explanation " + std::to_string(type) + (mask == 0xFFFFFFFFu ? "" : " ?")));
    },
    [] { return static_cast<cSequence*>(new Child("title")); },
    [] { return static_cast<cSequence*>(new Child("event ranking")); },
    [] { return static_cast<cSequence*>(new Child("ta ranking")); },
    [] { return static_cast<cSequence*>(new Child("live race")); },
};

class Credit : public cCredit {
public:
  // Calls are counted even when the answer is no, so a test can tell "not asked" from "asked and
  // refused". A yes uses up the credit, and once the credit mode is none the answer stays no.
  bool isEnough() override {
    ++enoughAsked;
    if (nCreditMode == kCREDIT_MODE_NONE || !enough) return false;
    enough = false;  // paid
    return true;
  }
  bool isFreePlay() const override { return freePlay; }
  int32_t getCoinCost(bool, int32_t) const override { return freePlay ? 0 : 1; }
  // Under free play the count is -1 whatever coins holds, so raising coins cannot look like a coin
  // dropping in.
  int32_t getCoins() const override { return freePlay ? -1 : coins; }
  // One entry per draw, so an empty list means the line was not drawn at all, as opposed to drawn
  // without its prompt.
  void displayCreditInfo(uint32_t, bool prompt) override { drawn.push_back(prompt ? 1 : 0); }
  bool freePlay = false;
  bool enough = false;
  int32_t coins = 0;
  int32_t enoughAsked = 0;
  std::vector<int> drawn;
};

// Publishes itself on construction and does no network work. A test sets the live race flag on it
// directly.
class StoreMonitor : public cStoreMonitor {
public:
  StoreMonitor() : cStoreMonitor(nullptr) { _pInstance = this; }
  bool initialize() override { return true; }
  void terminate() override {}
  void destroy() override {}
  const sHostStatus* getOwnHost() const override { return &own; }
  const sHostStatus* getPairHost() const override { return &pair; }
  void processDatagram(const cHostEntry&, const uint8_t*, size_t) override {}

protected:
  bool runsServer() const override { return false; }
  bool pairDestination(uint32_t*, uint16_t*) const override { return false; }
};

// Drives a real pass through a real sequence manager, one 16 ms frame per step. A test fills the
// log's results, calls startPass, then either runs the pass to its end or ends the waiting child
// by hand, and compares what was made or signalled.
class AttractLoop : public vostlayer_test::VostScreenFixture {
protected:
  void SetUp() override {
    VostScreenFixture::SetUp();
    cVostPackManager::initialize();
    log() = Log();
    seqAdvertise::s_makers = kLoggingMakers;
    // These two are statics of the pass that carry over from one pass to the next, so each test
    // has to start from known values: counter 0 leads to the movie, and false lets the service
    // logo appear.
    seqAdvertise::s_enExplanationID = 0;
    seqAdvertise::g_showOstravLogo = false;
    system_ = std::make_unique<cSystem>();
    credit_ = new Credit;
    system_->pCredit = credit_;
    system_->Config.bStoreLiveCastEnable = false;
    system_->Config.nRegion = 0;
    cSystem::_pInstance = system_.get();
    app_ = std::make_unique<cApplication>();
    app_->ghost = &ghost_;
    cEventManager::_pInstance = &events_;
    // With no event held, the pass goes to the time attack ranking without the event ranking
    // before it.
    events_.last.ulEventID = cEventInfoBase::kNoEvent;
    cTimer::_nFrameTime = 500000;
    cTimer::_nBaseOffset = 0;
    newManager();
  }
  void TearDown() override {
    // The tree goes first, while the application, the system and the event manager that its
    // sequences may use still exist.
    manager_.reset();
    cSequenceManager::_pInstance = nullptr;
    iNetworkStatus::install(nullptr);
    cEventManager::_pInstance = nullptr;
    app_.reset();
    system_.reset();
    // The makers are static too, and would otherwise still build logging children for tests that
    // run later in the same program.
    seqAdvertise::s_makers = seqAdvertise::kDefaultMakers;
    cVostPackManager::destroy();
    VostScreenFixture::TearDown();
  }
  // A fresh tree, published as the game's (the pass registers its children there).
  void newManager() {
    // The assignment drops the former tree together with a pass still waiting in it, which is how
    // the looped tests move on to their next case.
    manager_ = std::make_unique<cSequenceManager>(&modules_);
    cSequenceManager::_pInstance = manager_.get();
  }
  seqAdvertise* startPass() {
    pass_ = new seqAdvertise();
    slot_ = manager_->regist(pass_, -1, false);
    EXPECT_GE(slot_, 0);
    // A value none of the scripted passes ends with, so a result that was not picked up cannot
    // pass for a real one.
    passResult_ = -99;
    // Two frames are enough for the pass to start and make its maker logo, so a test may call
    // endChild straight afterwards.
    step();
    step();
    return pass_;
  }
  // The slot is compared first, and the pass is looked into only when it still sits there; a pass
  // that has ended may already be gone.
  bool passAlive() const { return manager_->getSequence(slot_) == pass_ && pass_->slState == cSequence::kSTATE_RUNNING; }
  // One frame of 16 ms with these buttons pressed.
  void step(uint32_t pressed = 0) {
    // Buttons and clock are set before the routine runs, so the pass sees both in the same frame.
    renderer_test::LoadingServices::frame();
    ui_.ulTrg = pressed;
    frame(16);
    manager_->routine(false);
    // Copied while the pass still holds its slot, since its result can no longer be read from it
    // afterwards.
    if (manager_->getSequence(slot_) == pass_) passResult_ = pass_->slResult;
    // A press lasts one frame; left set, it would count as a new press in the next.
    ui_.ulTrg = 0;
  }
  // Frames until the pass has ended (at most n); its result.
  int32_t runPass(int n = 200) {
    // The extra frames let the tree finish clearing up after the end. If the pass is still running
    // after n frames, the value returned is just its latest result, so callers compare it with the
    // one they expect.
    for (int i = 0; i < n && passAlive(); ++i) step();
    for (int i = 0; i < 3; ++i) step();
    return passResult_;
  }
  // Frames until the pass has made n children (at most 40).
  void untilMade(size_t n) {
    // Gives up silently after 40 frames, so callers check the number made themselves. The further
    // step gives the newest child a frame of its own.
    for (int i = 0; i < 40 && log().made.size() < n; ++i) step();
    step();
  }
  // Ends the waiting child with the result, then lets the pass react.
  void endChild(int32_t result) {
    ASSERT_NE(log().current, nullptr);
    // The cast holds because the logging makers create nothing but Child objects.
    static_cast<Child*>(log().current)->end(result);
    step();
    step();
  }

  cAppModules modules_;
  std::unique_ptr<cSystem> system_;
  Credit* credit_ = nullptr;  // the system's
  std::unique_ptr<cApplication> app_;
  race_fakes::FakeGhost ghost_;
  cEventManager events_;
  std::unique_ptr<cSequenceManager> manager_;
  seqAdvertise* pass_ = nullptr;
  int32_t slot_ = -1;
  int32_t passResult_ = -99;
};

using Strings = std::vector<std::string>;

TEST_F(AttractLoop, TheFirstPassShowsTheServiceLogoAndLaterPassesDoNot) {
  const Strings first = {"maker logo",
                         "logo A015_ostravLogo_l 4250 mask 3",
                         "logo A110_logo_criware_m_R8 4000 mask 3",
                         "logo A120_font_copyrights_m_R8A 4000 mask 3",
                         "logo A130_traffic_rule_m_R8A 4000 mask 3",
                         "movie",
                         "title",
                         "ta ranking"};
  // One result of 0 for each expected child, so each ends by itself and the pass runs through to
  // its own end.
  log().results.assign(first.size(), 0);
  startPass();
  EXPECT_STREQ(pass_->strName, "Advertise");
  EXPECT_EQ(app_->ulCabinetStatus, seqAdvertise::kPlayState);
  ASSERT_NE(pass_->getVersion(), nullptr);
  EXPECT_STREQ(pass_->getVersion()->getText(), "EXP2.0");
  EXPECT_EQ(runPass(), 0);
  EXPECT_EQ(log().made, first);
  EXPECT_TRUE(seqAdvertise::g_showOstravLogo);
  EXPECT_EQ(seqAdvertise::s_enExplanationID, 1);

  log() = Log();
  // Ten is more than the eight children of this pass; the spare results stay unused.
  log().results.assign(10, 0);
  startPass();
  EXPECT_EQ(runPass(), 0);
  EXPECT_EQ(log().made, (Strings{"maker logo", "logo A110_logo_criware_m_R8 4000 mask 3",
                                 "logo A120_font_copyrights_m_R8A 4000 mask 3", "logo A130_traffic_rule_m_R8A 4000 mask 3",
                                 "replay 2", "explanation 0", "title", "ta ranking"}));
  EXPECT_EQ(seqAdvertise::s_enExplanationID, 2);
}

// The counter carries over between passes, and one pass shows one entry of the rotation. Offline,
// the sixth pass starts at counter 5, which is turned back to 1 and shows explanation 0; the pass
// then raises it to 2, so the seventh shows explanation 1.
TEST_F(AttractLoop, PassesRotateMovieAndReplaysWithTheirExplanations) {
  struct Case {
    bool network;
    Strings shown;  // what follows the traffic rule, pass by pass
  };
  const Case cases[] = {
      {true, {"movie", "replay 2 explanation 0", "replay 2 explanation 1", "replay 2 explanation 3", "movie",
              "replay 2 explanation 4", "movie"}},
      // Without the network the event page becomes the licence page and the counter goes back.
      {false, {"movie", "replay 2 explanation 0", "replay 2 explanation 1", "replay 2 explanation 3", "movie",
               "replay 2 explanation 0", "replay 2 explanation 1"}},
  };
  for (const Case& c : cases) {
    seqAdvertise::s_enExplanationID = 0;
    // Skips the service logo, so that four children come first and the movie or replay is at index
    // 4, with its explanation at 5.
    seqAdvertise::g_showOstravLogo = true;
    vostlayer_test::heardCues().clear();
    std::unique_ptr<event_fakes::FakeNetworkStatus> status;
    for (const std::string& want : c.shown) {
      log() = Log();
      log().results.assign(10, 0);
      startPass();
      // The network counts from the pass's first tick on (its news and event requests stay
      // offline).
      if (c.network && status == nullptr) {
        status = std::make_unique<event_fakes::FakeNetworkStatus>();
        iNetworkStatus::install(status.get());
      }
      EXPECT_EQ(runPass(), 0);
      ASSERT_GE(log().made.size(), 6u);
      std::string got = log().made[4];
      if (got != "movie") got += " " + log().made[5];
      EXPECT_EQ(got, want) << (c.network ? "online" : "offline");
    }
    // Uninstalled before the status object goes out of scope at the end of this case.
    iNetworkStatus::install(nullptr);
  }
}

TEST_F(AttractLoop, TheLastRacesReplayComesFirstAndLeavesTheCounter) {
  ghost_.state = iGhostResource::kSTATE_READY;
  seqAdvertise::g_showOstravLogo = true;
  // At this value an ordinary pass would show replay 2 with explanation 3. With a ghost ready it
  // shows replay 0 without an explanation, and the counter is still 3 afterwards.
  seqAdvertise::s_enExplanationID = 3;
  log().results.assign(10, 0);
  startPass();
  EXPECT_EQ(runPass(), 0);
  EXPECT_EQ(log().made, (Strings{"maker logo", "logo A110_logo_criware_m_R8 4000 mask 3",
                                 "logo A120_font_copyrights_m_R8A 4000 mask 3", "logo A130_traffic_rule_m_R8A 4000 mask 3",
                                 "replay 0", "title", "ta ranking"}));
  EXPECT_EQ(seqAdvertise::s_enExplanationID, 3);
}

TEST_F(AttractLoop, AChildsResultDecidesTheNextScreenOrTheEndOfThePass) {
  struct Case {
    int32_t result;      // of the middleware logo
    bool event;          // the event result holds an event
    Strings next;        // made after the middleware logo
    int32_t passResult;  // -1: still running
  };
  // Results 1 and 3 both end the pass with 1, and 2 ends it with 2. Results 4, 5 and 6 jump ahead
  // to the title, the live race and the rankings, leaving out the screens between.
  const Case cases[] = {
      {1, false, {}, 1},
      {3, false, {}, 1},
      {2, false, {}, 2},
      {4, false, {"title"}, -1},
      {6, false, {"ta ranking"}, -1},
      {6, true, {"event ranking"}, -1},
      {5, false, {"live race"}, -1},
  };
  for (const Case& c : cases) {
    seqAdvertise::g_showOstravLogo = true;
    events_.last.ulEventID = c.event ? 5 : cEventInfoBase::kNoEvent;
    log() = Log();
    log().results = {0};  // the maker logo ends; the middleware logo waits
    startPass();
    untilMade(2);
    ASSERT_EQ(log().made.size(), 2u);
    endChild(c.result);
    // The first two are the maker logo and the middleware logo, which are the same in each case.
    const Strings next(log().made.begin() + 2, log().made.end());
    EXPECT_EQ(next, c.next) << "result " << c.result;
    if (c.passResult >= 0) {
      EXPECT_EQ(runPass(5), c.passResult) << "result " << c.result;
    } else {
      EXPECT_TRUE(passAlive());
      if (c.event) {
        endChild(0);
        EXPECT_EQ(log().made.back(), "ta ranking") << "after the event ranking";
      }
    }
    newManager();
  }
}

TEST_F(AttractLoop, CoinsStartAndViewChangeBecomeSignalsOfTheChild) {
  struct Case {
    const char* what;
    bool freePlay;
    int32_t phaseChildren;  // children ended before the one that gets the input (0: maker logo)
    int32_t coins;
    bool enough;
    uint32_t pressed;
    std::vector<long> signals;
  };
  // Signal 1 is the start, 4 a coin and 6 the view change. When a coin arrives along with enough
  // credits, the child gets the start alone and not the coin signal as well.
  const Case cases[] = {
      {"a coin in the maker logo", false, 0, 1, false, 0, {4}},
      {"enough credits", false, 0, 1, true, 0, {1}},
      {"free play ignores coins", true, 0, 3, false, 0, {}},
      {"free play start", true, 0, 0, false, cUi::kBTN_START, {1}},
      {"view change in the maker logo is not relayed", false, 0, 0, false, cUi::kBTN_VIEW, {}},
      {"view change in the movie", false, 4, 0, false, cUi::kBTN_VIEW, {6}},
      {"the service logo asks for no credits: the coin only", false, 1, 1, true, 0, {4}},
  };
  for (const Case& c : cases) {
    // Only the case with one ended child wants the service logo, which then is the second child.
    // With four ended and no service logo, the input reaches the movie.
    seqAdvertise::g_showOstravLogo = c.phaseChildren != 1;
    seqAdvertise::s_enExplanationID = 0;
    credit_->freePlay = c.freePlay;
    // Coins must be 0 while the pass starts; the rise to the case's number further down is what it
    // takes for a new coin.
    credit_->coins = 0;
    credit_->enough = false;
    log() = Log();
    log().results.assign(static_cast<size_t>(c.phaseChildren), 0);
    startPass();
    untilMade(static_cast<size_t>(c.phaseChildren) + 1);
    ASSERT_EQ(log().made.size(), static_cast<size_t>(c.phaseChildren) + 1) << c.what;
    credit_->coins = c.coins;
    credit_->enough = c.enough;
    // Earlier frames have already asked for credits, so the count is compared across the one input
    // frame instead of with 0.
    const int32_t asked = credit_->enoughAsked;
    step(c.pressed);
    EXPECT_EQ(log().signals, c.signals) << c.what;
    if (c.phaseChildren == 1) {
      EXPECT_EQ(credit_->enoughAsked, asked) << c.what << ": no credit test in phase 1";
    }
    if (c.enough && c.phaseChildren != 1) {
      EXPECT_EQ(credit_->nCreditMode, kCREDIT_MODE_NONE) << c.what;
    }
    // Nothing more on the next frame: a coin is counted once.
    if (!c.enough) {
      log().signals.clear();
      step();
      EXPECT_TRUE(log().signals.empty()) << c.what;
    }
    newManager();
  }
}

// No results are scripted, so the maker logo waits through the whole test and receives whatever is
// signalled.
TEST_F(AttractLoop, TheLiveCastIsSignalledOncePerPass) {
  StoreMonitor store;
  system_->Config.bStoreLiveCastEnable = true;
  store.bLiveRaceInfo = true;
  startPass();
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(log().signals, (std::vector<long>{5}));
  EXPECT_TRUE(pass_->isLiveSignalSent());
  newManager();
  log() = Log();
  // The live race flag stays set, so the setting is the one thing that keeps the signal away in
  // this second half.
  system_->Config.bStoreLiveCastEnable = false;
  startPass();
  for (int i = 0; i < 5; ++i) step();
  EXPECT_TRUE(log().signals.empty()) << "switched off in the settings";
}

TEST_F(AttractLoop, TheCreditLineIsDrawnWithItsPromptButNotOverTheRatingLogo) {
  system_->Config.nRegion = 1;  // the USA: the rating logo follows the title
  seqAdvertise::g_showOstravLogo = true;
  // Six results cover the maker logo, three further logos, the movie and the title. The rating
  // logo is the seventh child, finds none left and stays up.
  log().results = {0, 0, 0, 0, 0, 0};  // up to the title
  startPass();
  for (int i = 0; i < 12; ++i) step();
  ASSERT_EQ(log().made.back(), "logo A012_rating_l 5000 mask 3");
  credit_->drawn.clear();
  step();
  EXPECT_TRUE(credit_->drawn.empty()) << "nothing over the rating logo";
  endChild(0);
  ASSERT_EQ(log().made.back(), "ta ranking");
  credit_->drawn.clear();
  step();
  EXPECT_EQ(credit_->drawn, (std::vector<int>{1}));
}

TEST_F(AttractLoop, ExitClearsTheLampsFreesTheClockAndTheOverlays) {
  // Lights the start lamp, so that the check for cleared lamps at the end has something to detect.
  credit_->freePlay = true;
  // Taken before the pass starts: the pass holds one stopwatch while it runs and must give it
  // back, or the slots would run out over many passes.
  const int32_t timers = cTimer::getInstance()->getTimerCount();
  startPass();
  EXPECT_NE(cUi::lightPatternMask[1] & 0x80u, 0u) << "free play blinks the start lamp";
  EXPECT_EQ(cTimer::getInstance()->getTimerCount(), timers + 1);
  ASSERT_NE(cVostPackManager::getAdvPack(), nullptr);
  endChild(1);
  EXPECT_EQ(runPass(5), 1);
  EXPECT_EQ(cUi::lightPatternMask[0] | cUi::lightPatternMask[1], 0u);
  EXPECT_EQ(cTimer::getInstance()->getTimerCount(), timers);
  EXPECT_EQ(cVostPackManager::getAdvPack(), nullptr) << "the attract pack ended";
}

TEST(AttractLoopTypes, TheExplanationOfEachCounterValue) {
  struct Case {
    int32_t counter;
    bool network;
    int32_t type;
    int32_t counterAfter;
  };
  // The counter is passed by reference and may be rewritten. At 5 the network decides: with it the
  // type is 4 and the counter stays, without it the type is 0 and the counter becomes 1.
  const Case cases[] = {{1, true, 0, 1}, {2, true, 1, 2}, {3, true, 3, 3}, {5, true, 4, 5}, {5, false, 0, 1}};
  for (const Case& c : cases) {
    int32_t counter = c.counter;
    EXPECT_EQ(seqAdvertise::explanationType(counter, c.network), c.type) << c.counter;
    EXPECT_EQ(counter, c.counterAfter) << c.counter;
  }
}

TEST(AttractLoopTypes, TheStartUpMakesThePassByItsMaker) {
  std::unique_ptr<cSequence> pass(attract_makers::seqAdvertise());
  ASSERT_NE(dynamic_cast<seqAdvertise*>(pass.get()), nullptr);
}

}  // namespace
}  // namespace attract_test
