// The ranking screen test through the sequence manager under a recording parent, on the 2D
// layer fixture's data tree, with ranking downloads the test holds and releases: a parent
// signal ends it with its value once the downloads are idle (another sender's does nothing),
// the board finishing ends it with 0 (also once they are idle), the leave key ends it at once with the downloads still
// held, and the 2D scene manager's clear colour and switch come back as they were.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <memory>
#include <vector>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/Interface.h"
#include "game/app/AppModules.h"
#include "game/app/Sequence.h"
#include "game/app/Timer.h"
#include "game/attract/TARankingPlayer.h"
#include "game/devtests/DevToolTable.h"
#include "game/devtests/SeqTestRanking.h"
#include "game/input/Ui.h"
#include "game/screens2d/VostTARanking.h"
#include "game/tests/attract/AttractFakes.h"
#include "game/tests/screens2d/VostScreenFixture.h"

namespace {

using attract_test::FakeRankingDB;
using attract_test::Links;

class Parent : public cSequence {
public:
  // Keeps the end value of each child in order of arrival, which lastResult() reads from the back.
  void childTerminationHandler(long, long result) override { results.push_back(static_cast<int32_t>(result)); }
  std::vector<int32_t> results;
};

class TestRanking : public vostlayer_test::VostLayerFixture {
protected:
  void SetUp() override {
    VostLayerFixture::SetUp();
    // A fixed frame time and a zero offset start every test from the same clock values.
    cTimer::_nFrameTime = 100000;
    cTimer::_nBaseOffset = 0;
    // The lamp masks are static; cleared here so that the lamps seen later come from the ranking
    // test.
    cUi::lightPatternMask[0] = cUi::lightPatternMask[1] = 0;
    // Publishes a member of the fixture as the global instance, so TearDown() has to withdraw it
    // before the fixture is destroyed.
    tInterfaceSupport<cUi>::pInstance = &ui_;
    _sInterface::resetForTest();
    _sInterface::execute();
    cTARankingPlayer::_idxCourse = 0;
    links_ = std::make_unique<Links>();
    manager_ = std::make_unique<cSequenceManager>(&modules_);
    parent_ = new Parent();
    parentSlot_ = manager_->regist(parent_, -1, false);
    manager_->routine(false);
  }
  void TearDown() override {
    db_.hold = false;
    // Reset by hand because db_, links_ and ui_ are declared after manager_ and would otherwise be
    // destroyed before it. Here the manager goes while they all still exist.
    manager_.reset();
    links_.reset();
    _sInterface::resetForTest();
    tInterfaceSupport<cUi>::pInstance = nullptr;
    VostLayerFixture::TearDown();
  }
  seqTestRanking* startTest() {
    const sDevTool* tool = devtool::byMode(28);
    EXPECT_NE(tool, nullptr);
    // The cast is unchecked and relies on the table's entry for mode 28 creating a seqTestRanking.
    auto* test = static_cast<seqTestRanking*>(tool->pfnCreate());
    slot_ = manager_->regist(test, parentSlot_, false);
    step(0);
    EXPECT_STREQ(test->strName, "Ranking");
    // Loading takes a varying number of frames, so frames of 16 ms are run until the phase is
    // reached instead of a fixed count.
    EXPECT_TRUE(renderer_test::pollUntil([&] { return test->slPhase == seqTestRanking::kPHASE_RUN; }, [&] { step(16); }));
    return test;
  }
  void step(int32_t ms) {
    renderer_test::LoadingServices::frame();
    frame(ms);
    // Input is processed after the clock has moved and before the sequences run, so a key pressed
    // before step() is in place for that same frame.
    _sInterface::execute();
    manager_->routine(false);
  }
  bool alive() const {
    const cSequence* s = manager_->getSequence(slot_);
    // A sequence that is exiting but still registered already counts as not alive.
    return s != nullptr && s->slState == cSequence::kSTATE_RUNNING;
  }
  int32_t lastResult() {
    // One more pass without advancing the time lets the manager report the end to the parent. The
    // result -99 stands for no report and matches no value the tests expect.
    step(0);
    return parent_->results.empty() ? -99 : parent_->results.back();
  }
  // Mind the order: relaySignal() takes the sender first, while this helper takes it second.
  void signal(long value, long sender) { manager_->relaySignal(sender, parentSlot_, value, nullptr); }

  cAppModules modules_;
  std::unique_ptr<cSequenceManager> manager_;
  Parent* parent_ = nullptr;
  int32_t parentSlot_ = -1;
  int32_t slot_ = -1;
  std::unique_ptr<Links> links_;
  FakeRankingDB db_;
  vostlayer_test::ScriptedUi ui_;
};

TEST_F(TestRanking, AParentSignalEndsItWithItsValueOnceTheDownloadsAreIdle) {
  links_->set(true, true);
  // Set before the start, so that the downloads are held from their first request.
  db_.hold = true;
  seqTestRanking* test = startTest();
  EXPECT_EQ(cUi::lightPatternMask[0], seqTestRanking::kLamps);
  // One bit for each kind: 0xF is binary 1111.
  EXPECT_EQ(test->getUpdater().getKinds(), 0xFu) << "all four downloads";
  step(50);
  signal(7, 55);  // not the parent: nothing
  step(16);
  EXPECT_FALSE(test->isStopRequested());
  signal(5, parentSlot_);
  step(16);
  // The signal only records the request and its value 5; the sequence goes on until the job has
  // settled, which the loop below brings about within at most 200 frames.
  EXPECT_TRUE(test->isStopRequested());
  EXPECT_EQ(test->getStopResult(), 5);
  for (int i = 0; i < 200 && alive(); ++i) {
    FakeRankingDB::settle(test->getUpdater().getJob());
    step(16);
  }
  EXPECT_FALSE(alive());
  EXPECT_EQ(lastResult(), 5);
  EXPECT_EQ(cUi::lightPatternMask[0], 0u);
}

TEST_F(TestRanking, TheBoardFinishingEndsItWithZeroOnceTheDownloadsAreIdle) {
  links_->set(true, true);
  db_.hold = true;
  seqTestRanking* test = startTest();
  auto settled = [&] {
    // The board pointer is tested before getMode() is called on it, since there may be no board
    // yet.
    return test->getBoard().getState() == cTARankingPlayer::kSTATE_SHOWING && test->getBoard().getBoard() != nullptr &&
           test->getBoard().getBoard()->getMode() == 1;
  };
  for (int i = 0; i < 400 && !settled(); ++i) step(16);
  ASSERT_TRUE(settled());
  // The board's owner turns its pages; its last page ends it as end() does.
  test->getBoard().end();
  bool finished = false;
  // At most 2000 * 50 ms = 100 s of game time, left as soon as the board reports its end.
  for (int i = 0; i < 2000 && !finished; ++i) {
    step(50);
    finished = test->getBoard().getState() == seqTestRanking::kBOARD_SHOWN;
  }
  ASSERT_TRUE(finished);
  // The ranking test gets one further frame to act on the finished board.
  step(16);
  EXPECT_TRUE(test->isStopRequested());
  EXPECT_EQ(test->getStopResult(), 0);
  EXPECT_TRUE(alive()) << "the held download is still stopping";
  for (int i = 0; i < 200 && alive(); ++i) {
    FakeRankingDB::settle(test->getUpdater().getJob());
    step(16);
  }
  EXPECT_FALSE(alive());
  EXPECT_EQ(lastResult(), 0);
}

TEST_F(TestRanking, TheLeaveKeyEndsItAtOnceAndTheSceneManagersColourComesBack) {
  _sSceneManager* m = _sSceneManager::get(seqTestRanking::kManager2D);
  ASSERT_NE(m, nullptr);
  // Differs from black, so a colour that was not restored cannot pass unnoticed.
  const _sSerial::_sColor8 colour{0x11223344u};
  // Both settings are tried, because the test turns the switch on: false shows that it is put
  // back, true that it is not simply turned off.
  for (bool clear : {false, true}) {
    SCOPED_TRACE(clear);
    m->setBackgroundColor(colour);
    m->setEnableClearColor(clear);
    links_->set(true, true);
    db_.hold = true;
    seqTestRanking* test = startTest();
    EXPECT_EQ(m->getBackgroundColor(), _sSerial::_sColor8::black);
    EXPECT_TRUE(m->isEnableClearColor());
    // Refers into the running test, so it must not be used after the leave key has ended it.
    const cJobDesc& job = test->getUpdater().getJob();
    EXPECT_FALSE(job.isFinished()) << "a download is held";
    // The key code is built from the low byte of the key symbol: 0xff1b gives 0x1b = 27, plus 8 =
    // 35. X key codes start at 8. The release has to use the same code.
    _sInterface::onKeyPress((XK_Escape & 0xff) + 8, XK_Escape);
    step(16);
    _sInterface::onKeyRelease((XK_Escape & 0xff) + 8, XK_Escape);
    step(0);
    EXPECT_FALSE(alive()) << "without waiting for the download";
    EXPECT_EQ(m->getBackgroundColor(), colour);
    EXPECT_EQ(m->isEnableClearColor(), clear);
    // Lets the held download go before the next round sets the hold again for a new test.
    db_.hold = false;
    step(0);
  }
}

}  // namespace
