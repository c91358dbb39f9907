// The root sequence and the error display, driven frame by frame under a sequence manager on
// the 2D layer: the test switch's hold and its blocking buttons, the shutdown request, the
// error code, the test flag, the swap collection's pacing, the LED pattern and the order of
// the root's children.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "cabinet/ArcadeManager.h"
#include "cabinet/CabinetSettings.h"
#include "cabinet/jvs/InterfaceJvsManager.h"
#include "engine/system/Fix.h"
#include "game/input/Ui.h"
#include "game/network/OstravWrapper.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/sequence/boot/SeqErrorDisp.h"
#include "game/sequence/boot/SeqGame.h"
#include "game/sequence/boot/SeqInitialize.h"
#include "game/sequence/boot/SeqInitNetwork.h"
#include "game/util/System.h"
#include "game/sequence/boot/SeqStartup.h"
#include "game/sequence/seam/FlowSequences.h"
#include "game/tests/sequence/FlowFixture.h"
#include "game/testmode/SeqTestmode.h"

namespace flow_test {
namespace {

std::vector<std::string> overlay() {
  std::vector<std::string> out;
  for (int32_t i = 0; i < _sFix::getLineCount(); ++i) {
    const _sFix::Line* line = _sFix::getLine(i);
    const unsigned short* text = _sFix::getLineText(*line);
    std::string s;
    for (uint32_t k = 0; k < line->length; ++k) s += static_cast<char>(text[k]);
    out.push_back(s);
  }
  return out;
}
bool shows(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// The attract loop's results the test scripts, one per attract cycle (the last repeated).
std::vector<int32_t>& attractResults() {
  static std::vector<int32_t> r;
  return r;
}
int& attractCycles() {
  static int n = 0;
  return n;
}
int32_t g_chainTicks = 1;

class BootFlow : public FlowFixture {
protected:
  void SetUp() override {
    FlowFixture::SetUp();
    ::mkdir("boot", 0700);
    ::unlink("boot/torvboot/test");
    settings_.testModeRoot = "boot";
    arcade::_sArcadeManager::setSettings(settings_);
    attractResults() = {0};
    attractCycles() = 0;
    g_chainTicks = 1;
    seqStartup::_pMakeInitialize = [] { return static_cast<cSequence*>(new seqScripted("Initialize", 1, g_chainTicks)); };
    static const flow_sequences::sMakers makers = [] {
      flow_sequences::sMakers m;
      m.advertise = [] {
        const std::vector<int32_t>& r = attractResults();
        const int32_t result = r[std::min<size_t>(static_cast<size_t>(attractCycles()), r.size() - 1)];
        ++attractCycles();
        return static_cast<cSequence*>(new seqScripted("Advertise", result, result == 0 ? 1000000 : 2));
      };
      return m;
    }();
    flow_sequences::install(&makers);
    enabled_ = _sFix::isEnabled();
    _sFix::setEnable(true);
    _sFix::setEncoding(_sFix::kFIX_ENCODING_UTF8);
    _sFix::clear();
  }
  void TearDown() override {
    seqs_.reset();
    seqStartup::_pMakeInitialize = nullptr;
    flow_sequences::install(nullptr);
    cOstravWrapper::_pInstance = nullptr;
    _sFix::clear();
    _sFix::setEnable(enabled_);
    arcade::_sArcadeManager::terminate();
    FlowFixture::TearDown();
  }
  seqStartup* boot() {
    startup_ = new seqStartup;
    slot_ = add(startup_);
    step();
    return startup_;
  }
  bool rootAlive() const { return alive(slot_, startup_); }
  static bool markerWritten() {
    struct stat st{};
    return ::stat("boot/torvboot/test", &st) == 0;
  }

  arcade::CabinetSettings settings_;
  bool enabled_ = false;
  seqStartup* startup_ = nullptr;
  int32_t slot_ = -1;
};

// The test switch hands over once held more than 60 ms, unless a blocking button is held: START
// always, and during the start-up chain also VIEW CHANGE and DOWN.
TEST_F(BootFlow, TheTestSwitchHandsOverAfterSixtyMillisecondsUnlessBlocked) {
  struct Case {
    const char* what;
    int32_t holdMs;
    uint32_t held;
    bool inChain;
    bool handsOver;
  };
  const Case cases[] = {
      {"60 ms", 60, 0, false, false},
      {"61 ms", 61, 0, false, true},
      {"61 ms with START", 61, cUi::kBTN_START, false, false},
      {"61 ms with VIEW in the attract loop", 61, cUi::kBTN_VIEW, false, true},
      {"61 ms with VIEW in the chain", 61, cUi::kBTN_VIEW, true, false},
      {"61 ms with DOWN in the chain", 61, cUi::kBTN_DOWN2, true, false},
      {"61 ms in the chain", 61, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    g_chainTicks = c.inChain ? 1000000 : 1;
    boot();
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(has("Advertise"), !c.inChain);
    feedback_.calls.clear();
    cUi::lightPatternMask[0] = 0x83;
    step(0, c.held, kFrameMs, cUi::kSYSTEM_TEST);   // armed
    step(0, c.held, c.holdMs, cUi::kSYSTEM_TEST);   // held for the time
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(!rootAlive(), c.handsOver);
    EXPECT_EQ(markerWritten(), c.handsOver);
    if (c.handsOver) {
      EXPECT_GE(feedback_.count("off"), 1) << "the servo goes off";
      EXPECT_EQ(cUi::lightPatternMask[0], 0u) << "the lamps go off";
      EXPECT_TRUE(names().empty()) << "the whole tree ends";
    } else {
      EXPECT_EQ(feedback_.count("off"), 0);
    }
  }
}

// The kill by the test switch writes both lines; the network service's shutdown request ends
// the tree with result 2 and writes only "Please Wait...".
TEST_F(BootFlow, TheShutdownRequestEndsTheTreeWithOnlyPleaseWait) {
  cOstravWrapper wrapper;
  cOstravWrapper::_pInstance = &wrapper;
  boot();
  for (int i = 0; i < 3; ++i) step();
  wrapper._bShutdownAccepted = true;
  _sFix::clear();
  step();
  std::vector<std::string> lines = overlay();
  for (int i = 0; i < 2 && rootAlive(); ++i) {
    _sFix::clear();
    step();
    const std::vector<std::string> more = overlay();
    lines.insert(lines.end(), more.begin(), more.end());
  }
  EXPECT_FALSE(rootAlive());
  EXPECT_TRUE(markerWritten());
  EXPECT_TRUE(shows(lines, "Please Wait...")) << "the exit's second line";
  EXPECT_FALSE(shows(lines, "Entering Testmode")) << "only the test switch's kill shows it";
}

TEST_F(BootFlow, TheTestSwitchKillShowsEnteringTestmode) {
  boot();
  step(0, 0, kFrameMs, cUi::kSYSTEM_TEST);
  std::vector<std::string> lines;
  for (int i = 0; i < 4 && rootAlive(); ++i) {
    _sFix::clear();
    step(0, 0, kFrameMs, cUi::kSYSTEM_TEST);
    const std::vector<std::string> more = overlay();
    lines.insert(lines.end(), more.begin(), more.end());
  }
  EXPECT_FALSE(rootAlive());
  EXPECT_TRUE(shows(lines, "Entering Testmode"));
  EXPECT_TRUE(shows(lines, "Please Wait..."));
}

// An error code ends every other sequence at once and shows the error display, which keeps
// coins from giving credit; the test switch still hands over from it.
TEST_F(BootFlow, AnErrorCodeEndsTheSubtreeAndShowsTheErrorDisplay) {
  boot();
  for (int i = 0; i < 3; ++i) step();
  ASSERT_TRUE(has("Advertise"));
  app_.slErrorCode = cApplication::kERROR_ETHERNET_DOWN;
  step();
  step();
  EXPECT_FALSE(has("Advertise")) << "the attract loop is gone without a notice";
  EXPECT_EQ(count<seqErrorDisp>(), 1);
  EXPECT_EQ(startup_->slPhase, seqStartup::kPHASE_ERROR);
  EXPECT_EQ(app_.ulGameMode, cApplication::kGAME_MODE_ERROR);
  EXPECT_FALSE(_sInterfaceJvsManager::_bUseCredit) << "coins give no credit";
  ASSERT_NE(manager_->getMessageDialog(), nullptr);
  EXPECT_STREQ(manager_->getMessageDialog()->getTitle(), "Error 520 ");
  step(0, 0, kFrameMs, cUi::kSYSTEM_TEST);
  step(0, 0, 61, cUi::kSYSTEM_TEST);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_FALSE(rootAlive()) << "the root's watch hands over from the error display";
  _sInterfaceJvsManager::setUseCredit(true);
}

// Each error code shows its own message; an unknown code the unknown-error message.
TEST(ErrorDisp, EachCodeHasItsMessage) {
  struct Case {
    int32_t code;
    const char* title;
    const char* line;
  };
  for (const Case& c : {Case{11, "Error 11 ", "JVS I/O board is not connected to main board. "},
                        Case{12, "Error 12 ", "JVS I/O board does not fulfill the game spec. "},
                        Case{520, "Error 520 ", "Network Cable Disconnected. "}, Case{7, "Error ", "Unknown Error. "},
                        Case{0, "Error ", "Unknown Error. "}}) {
    SCOPED_TRACE(c.code);
    const sDialogMsg& m = seqErrorDisp::messageFor(c.code);
    EXPECT_EQ(m.kind, 3);
    EXPECT_TRUE(m.grayout);
    EXPECT_STREQ(m.japanese[0], c.title);
    EXPECT_STREQ(m.japanese[1], c.line);
    EXPECT_STREQ(m.chinese[0], c.title);
    EXPECT_STREQ(m.chinese[1], c.line);
  }
}

// Under the test flag the tree starts in the test mode; the error code and the test switch are
// not acted on by the root.
TEST_F(BootFlow, TheTestFlagStartsTheTestModeAndIgnoresErrors) {
  app_.bTestFlag = true;
  boot();
  EXPECT_EQ(startup_->slPhase, seqStartup::kPHASE_TESTMODE);
  EXPECT_EQ(count<seqTestmode>(), 1);
  app_.slErrorCode = cApplication::kERROR_JVS_NO_NODE;
  step(0, 0, kFrameMs, cUi::kSYSTEM_TEST);
  step(0, 0, 100, cUi::kSYSTEM_TEST);
  step();
  EXPECT_EQ(count<seqErrorDisp>(), 0);
  EXPECT_TRUE(rootAlive());
  EXPECT_EQ(startup_->slPhase, seqStartup::kPHASE_TESTMODE);
  app_.bTestFlag = false;
  app_.slErrorCode = 0;
}

// The swap collection: first a second after creation, then at most once per frame with the
// deadline advanced 10 ms from its previous value, so a long pause is caught up frame by frame.
TEST_F(BootFlow, TheSwapCollectionRunsOncePerFrameUntilCaughtUp) {
  boot();
  const int32_t first = startup_->slSwapCollectDeadline;
  step(0, 0, 500);
  EXPECT_EQ(startup_->slSwapCollectDeadline, first) << "not before the first second";
  step(0, 0, 5000);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(startup_->slSwapCollectDeadline, first + 10 * i) << "one call in frame " << i;
    EXPECT_EQ(startup_->slSwapCollectResult, -1) << "no swap library here";
    step(0, 0, 1);
  }
}

TEST(StartupLeds, ThePatternFollowsTheFrameTime) {
  struct Case {
    uint32_t us;
    uint8_t pattern;
  };
  for (const Case& c : {Case{0, 3}, Case{17241, 3}, Case{17242, 2}, Case{20000, 2}, Case{20001, 1}, Case{35714, 1},
                        Case{35715, 0}, Case{1000000, 0}}) {
    EXPECT_EQ(seqStartup::ledPattern(c.us), c.pattern) << c.us;
  }
}

// The children: the chain, then the attract loop; a game start runs the play's root with the
// servo on, any other result another attract cycle with the servo on, the play's end the
// attract loop again with the servo off.
TEST_F(BootFlow, TheChildrenFollowTheAttractLoopsResults) {
  attractResults() = {3, 1, 0};
  g_chainTicks = 3;
  boot();
  step();
  EXPECT_TRUE(has("Initialize"));
  EXPECT_FALSE(has("Advertise"));
  for (int i = 0; i < 5 && !has("Advertise"); ++i) step();
  ASSERT_TRUE(has("Advertise"));
  EXPECT_EQ(feedback_.count("off"), 1) << "the chain's end switches the servo off";
  EXPECT_EQ(feedback_.count("on"), 0);
  for (int i = 0; i < 10 && count<seqGame>() == 0; ++i) step();
  EXPECT_EQ(attractCycles(), 2) << "result 3 started another cycle";
  EXPECT_EQ(feedback_.count("on"), 2) << "after the other cycle and for the game";
  ASSERT_EQ(count<seqGame>(), 1);
  EXPECT_EQ(startup_->slPhase, seqStartup::kPHASE_GAME);
  step();
  EXPECT_EQ(app_.ulGameMode & 0xFFFF0000u, 0x02010000u) << "the entry's play state";
}

// The start-up chain's steps in order on a cabinet without the server box: system, model
// cache (2000 ms after it completed), wheel, card unit, pair link; the "Initializing" dialog
// stands over them.
TEST_F(BootFlow, TheChainRunsItsStepsInOrder) {
  seqStartup::_pMakeInitialize = nullptr;
  auto* chain = new seqInitialize;
  add(chain);
  std::vector<std::string> seen;
  for (int i = 0; i < 120; ++i) {
    step(0, 0, 100);
    for (const std::string& n : names()) {
      if (std::find(seen.begin(), seen.end(), n) == seen.end()) seen.push_back(n);
    }
    if (has("InitPairLink")) break;
  }
  const std::vector<std::string> order = {"Initialize", "InitModel", "InitWheel", "InitCard", "InitPairLink"};
  std::vector<std::string> got;
  for (const std::string& n : seen) {
    if (std::find(order.begin(), order.end(), n) != order.end()) got.push_back(n);
  }
  EXPECT_EQ(got, order);
  EXPECT_EQ(app_.ulGameMode, seqInitialize::kPlayState);
  EXPECT_GE(feedback_.lastElapsed, 0) << "the wheel's start-up was stepped";
}

// A server-box cabinet without the Ethernet carrier: error 500 for 5 s, then the chain goes
// on off the network.
TEST_F(BootFlow, NoCarrierShowsError500AndGoesOnOffline) {
  cSystem system;
  cSystem::_pInstance = &system;
  system.Config.bUseServerBox = true;
  manager_->createMessageDialog();
  auto* network = new seqInitNetwork;
  const int32_t slot = add(network);
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(network->slPhase, seqInitNetwork::kPHASE_NETWORK_ERROR);
  EXPECT_EQ(network->slErrorCode, 500);
  ASSERT_NE(network->pErrorDialog, nullptr);
  step(0, 0, 4000);
  EXPECT_TRUE(alive(slot, network)) << "shown for 5 s";
  for (int i = 0; i < 6; ++i) step(0, 0, 400);
  EXPECT_FALSE(alive(slot, network));
  EXPECT_TRUE(monitor_->bStoreUnconfirmed.load()) << "no store LAN: the status stays in its initial state";
  manager_->disposeMessageDialog();
  cSystem::_pInstance = nullptr;
}

}  // namespace
}  // namespace flow_test
