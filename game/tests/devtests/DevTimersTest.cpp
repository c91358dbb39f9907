// The developer tests' clocks in debug text: the game clock beside a sequence timer that the
// End key pauses and resumes (two presses leave it as if no time had passed between them), both
// printed as ten digits; a test that got no timer slot shows 0 and its pause key does nothing;
// the viewer camera joins the camera channel as its active camera and goes with the test.
#include <memory>
#include <string>
#include <vector>

#include "engine/system/Fix.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/ViewerCamera.h"
#include "game/devtests/SeqLocatorTest.h"
#include "game/devtests/SeqMomentumTest.h"
#include "game/devtests/SeqTimer.h"
#include "engine/node/zirn_tree.h"
#include "game/tests/devtests/DevTestFixture.h"

namespace {

using devtests_test::DevFixture;

// The overlay's lines of the frame, as ASCII.
std::vector<std::string> overlay() {
  // Each character is narrowed to its low byte, which is enough for the plain ASCII text these
  // tests compare. The length comes from the line record, so no terminator is relied on.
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

class DevTimers : public DevFixture {
protected:
  void SetUp() override {
    DevFixture::SetUp();
    // The camera interface must be in place before a test adds its sequence, because the
    // sequence's camera joins this main channel.
    cameras_ = std::make_unique<cCameraInterface>();
    channel_ = cameras_->attach(10);
    cameras_->slMainChannel = channel_;
    cCameraInterface::_pInstance = cameras_.get();
    // The overlay's switch is static and outlives the fixture, so its earlier state is kept here
    // for TearDown to put back.
    enabled_ = _sFix::isEnabled();
    _sFix::setEnable(true);
    _sFix::setEncoding(_sFix::kFIX_ENCODING_UTF8);
  }
  void TearDown() override {
    // The base class goes first: it ends the sequences still in the tree, and their cameras must
    // leave a channel that still exists.
    DevFixture::TearDown();
    cCameraInterface::_pInstance = nullptr;
    cameras_.reset();
    _sFix::clear();
    _sFix::setEnable(enabled_);
  }
  // One frame; the overlay's lines it queued.
  std::vector<std::string> drawn(uint32_t ms = 16) {
    // Lines left by earlier steps, such as those inside tap(), are dropped so that only this
    // frame's text is returned.
    _sFix::clear();
    step(0, 0, ms);
    return overlay();
  }
  static int32_t value(const std::vector<std::string>& lines, const char* label) {
    for (const std::string& l : lines) {
      // The label must include its " : ", since stoi has to start at the digits. It reads leading
      // zeros as decimal and stops at "[ms]", so 0000000300[ms] gives 300. A label that is not
      // found gives -1.
      if (l.rfind(label, 0) == 0) return std::stoi(l.substr(std::string(label).size()));
    }
    return -1;
  }

  std::unique_ptr<cCameraInterface> cameras_;
  int32_t channel_ = -1;
  bool enabled_ = false;
};

TEST_F(DevTimers, TwoPausePressesLeaveTheTimeAsIfNonePassed) {
  struct Case {
    const char* what;
    cSequence* (*make)();
  } cases[] = {{"momentum", [] { return static_cast<cSequence*>(new seqMomentumTest); }},
               {"locator", [] { return static_cast<cSequence*>(new seqLocatorTest); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh clock, tree and camera channel. Ending on SetUp leaves the last
    // TearDown to gtest.
    TearDown();
    SetUp();
    const int32_t handle = add(c.make());
    cCameraChannel* channel = cameras_->getChannel(channel_);
    const int32_t before = channel->slActive;
    std::vector<std::string> lines = drawn(100);
    ASSERT_GE(lines.size(), 2u);
    // Only the length is compared, 11 + 10 + 4 characters, because the game clock's value does not
    // matter here.
    EXPECT_EQ(lines[0].size(), std::string("SysTimer : 0000000000[ms]").size()) << lines[0];
    EXPECT_EQ(lines[1].rfind("SeqTimer : 00000", 0), 0u) << "ten digits with leading zeros: " << lines[1];
    EXPECT_NE(channel->slActive, before);
    EXPECT_NE(dynamic_cast<cViewerCamera*>(channel->getCamera(channel->slActive)), nullptr);
    EXPECT_EQ(channel->slPrevious, before);
    lines = drawn(200);
    const int32_t running = value(lines, "SeqTimer : ");
    EXPECT_EQ(running, 200);
    tap(XK_End, 100);  // paused at 300
    lines = drawn(500);
    EXPECT_EQ(value(lines, "SeqTimer : "), 300) << "frozen";
    EXPECT_EQ(value(lines, "SysTimer : "), cTimer::getGameTime()) << "the game clock runs on";
    // The pause lasts 500 + 400 ms; the next 50 ms bring the frozen 300 to 350.
    tap(XK_End, 400);  // resumed
    lines = drawn(50);
    EXPECT_EQ(value(lines, "SeqTimer : "), 350) << "the 900 ms paused are not counted";
    tap(XK_BackSpace);
    for (int i = 0; i < 3; ++i) step();
    EXPECT_EQ(manager_.getSequence(handle), nullptr);
    EXPECT_EQ(channel->slActive, before) << "the test's camera went with it";
    EXPECT_EQ(timer_->getTimerCount(), 1) << "only the clock's own timer is left";
  }
}

TEST_F(DevTimers, WithoutATimerSlotTheTestShowsZeroAndThePauseKeyDoesNothing) {
  // Takes every free timer slot, so the sequence added next cannot get one.
  while (timer_->createTimer() >= 0) {
  }
  add(new seqMomentumTest);
  drawn(100);
  tap(XK_End);
  const std::vector<std::string> lines = drawn(100);
  EXPECT_EQ(value(lines, "SeqTimer : "), 0);
  EXPECT_GT(value(lines, "SysTimer : "), 0);
}

TEST_F(DevTimers, ThePromptBlinksWithTheGameTime) {
  add(new seqMomentumTest);
  int shown = 0, hidden = 0;
  for (int i = 0; i < 64; ++i) {
    const std::vector<std::string> lines = drawn(64);
    bool prompt = false;
    for (const std::string& l : lines) prompt = prompt || l == "Press BackSpace to return";
    const int32_t t = cTimer::getGameTime();
    // The prompt is hidden while the time modulo 2048 is below 512. The 64 frames of 64 ms cover
    // two such periods, each with 8 hidden and 24 shown frames, whatever the starting time.
    EXPECT_EQ(prompt, ((t >> 8) & 6) != 0) << t;
    (prompt ? shown : hidden) += 1;
  }
  EXPECT_EQ(shown, 48);
  EXPECT_EQ(hidden, 16);
}

TEST_F(DevTimers, TheMomentumTestAlsoLeavesOnTheGameInputsEscape) {
  const int32_t handle = add(new seqMomentumTest);
  step();
  // This goes through the scripted input word, not the port 1 keys that BackSpace uses.
  step(0x8);
  for (int i = 0; i < 3; ++i) step();
  EXPECT_EQ(manager_.getSequence(handle), nullptr);
}

TEST_F(DevTimers, TheLocatorTestNamesItselfAndKeepsAnEmptyTree) {
  auto* test = new seqLocatorTest;
  add(test);
  const std::vector<std::string> lines = drawn();
  // The two clock lines come first, so the name is the third line.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "SeqLocatorTest");
  ASSERT_NE(test->getTree(), nullptr);
  EXPECT_EQ(test->getTree()->pRoot, nullptr);
}

}  // namespace
