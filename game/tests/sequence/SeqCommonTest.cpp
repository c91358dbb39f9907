// The sequences' shared helpers: cue and song volumes by sound class and mode, lamps, the
// recovery combinations, the network test, deadlines across the clock's wrap, and the stopping
// of a job that a worker holds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "game/app/Application.h"
#include "game/app/Timer.h"
#include "game/input/Ui.h"
#include "game/sequence/SeqCommon.h"
#include "game/tests/fakes/EventFakes.h"
#include "game/tests/sequence/SequenceSound.h"
#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"

namespace sequence_test {
namespace {

// Supplies the overrides cUi needs and reports no input. The combination tests write the button
// words straight into its public fields.
class SilentUi : public cUi {
public:
  void execute() override {}

protected:
  void getKey(uint32_t& buttons, uint8_t& accel, uint8_t& brake, int8_t& steer) override {
    buttons = 0;
    accel = brake = 0;
    steer = 0;
  }
};

// One case: the mode, the sound class, the bytes for rows 0, 1 and 2 of the volume table, and the
// volume the cue must be played at.
struct Volume {
  uint32_t gameMode;
  seqcommon::SE_CLASS cls;
  uint8_t attract, game, story;
  float expected;
};

// Installs the recording sound and points the application's sheets and players at members of the
// fixture. No test passes app_ to the seqcommon functions, which have to find the application
// themselves.
class SeqCommonSound : public ::testing::TestWithParam<Volume> {
protected:
  void SetUp() override {
    iAppSound::install(&sound_);
    app_.pCueSheetSE = reinterpret_cast<caCueSheetAudio*>(&sound_);
    app_.pCueSheetADX = reinterpret_cast<caCueSheetADX*>(&sound_);
    // The players are addresses of plain ints. They serve only as identities to compare in the
    // recorded calls and must not be used as real players.
    app_.pMusicADX = reinterpret_cast<caPlayADX*>(&music_);
    app_.pADXPair[0] = reinterpret_cast<caPlayADX*>(&second_);
    app_.pADXPair[1] = reinterpret_cast<caPlayADX*>(&third_);
  }
  void TearDown() override {
    // The pointers lead into this fixture, so they are cleared before its members go away.
    app_.pCueSheetSE = nullptr;
    app_.pCueSheetADX = nullptr;
    app_.pMusicADX = nullptr;
    app_.pADXPair[0] = app_.pADXPair[1] = nullptr;
    iAppSound::install(nullptr);
  }
  SequenceSound sound_;
  cApplication app_;
  int music_ = 0, second_ = 0, third_ = 0;
};

TEST_P(SeqCommonSound, CueVolumeIsTheModeVolumeOfItsClassOver255Clamped) {
  const Volume& v = GetParam();
  app_.ulGameMode = v.gameMode;
  // The three rows hold different bytes, so the recorded volume shows which row was read.
  app_.ucVolume[0][v.cls] = v.attract;
  app_.ucVolume[1][v.cls] = v.game;
  app_.ucVolume[2][v.cls] = v.story;
  seqcommon::playCue("kettei_norm", v.cls);
  ASSERT_EQ(sound_.calls.size(), 1u);
  EXPECT_EQ(sound_.calls[0].cue, "kettei_norm");
  EXPECT_FLOAT_EQ(sound_.calls[0].volume, v.expected);
}

// Modes 0x02010000 and 0x02040000 read the game row: 204 gives 204/255 = 0.8. Mode 0x02030000
// reads the story row: 51 gives 0.2. The attract byte, 10, would give about 0.04 and is expected
// in no case.
INSTANTIATE_TEST_SUITE_P(
    Classes, SeqCommonSound,
    ::testing::Values(Volume{0x02010000, seqcommon::kSE_MENU, 10, 204, 51, 204.0f / 255.0f},
                      Volume{0x02030000, seqcommon::kSE_MENU, 10, 204, 51, 51.0f / 255.0f},     // story
                      Volume{0x02010000, seqcommon::kSE_ERROR, 10, 255, 51, 1.0f},              // the error class
                      Volume{0x02010000, seqcommon::kSE_START, 10, 0, 51, 0.001f},              // 0 kept at 0.001
                      Volume{0x02040000, seqcommon::kSE_FINISH, 10, 128, 51, 128.0f / 255.0f}));

// The fixture takes parameters but this is a plain TEST_F, so GetParam() must not be called here.
TEST_F(SeqCommonSound, SongsGoToTheirPlayerAtTheVolumeTableEntryOfTheCappedByte) {
  // The recorded volume is 1000 plus the byte after capping to 0..255: 155 gives 1155, 400 is cut
  // to 255 and gives 1255, and -5 is raised to 0 and gives 1000.
  EXPECT_TRUE(seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:SELECT01", 155));
  EXPECT_TRUE(seqcommon::playSong(seqcommon::kSONG_SECOND, "jingle", 400, true));
  EXPECT_TRUE(seqcommon::playSong(seqcommon::kSONG_THIRD, "third", -5));
  ASSERT_EQ(sound_.calls.size(), 3u);
  EXPECT_EQ(sound_.calls[0].player, &music_);
  EXPECT_EQ(sound_.calls[0].outVolume, 1155);
  EXPECT_FALSE(sound_.calls[0].loop);
  EXPECT_EQ(sound_.calls[1].player, &second_);
  EXPECT_EQ(sound_.calls[1].outVolume, 1255);
  EXPECT_TRUE(sound_.calls[1].loop);
  EXPECT_EQ(sound_.calls[2].player, &third_);
  EXPECT_EQ(sound_.calls[2].outVolume, 1000);
  // With its player gone the song is refused by the return value, although the cue sheet is still
  // there.
  app_.pADXPair[1] = nullptr;
  EXPECT_FALSE(seqcommon::playSong(seqcommon::kSONG_THIRD, "third", 10));
}

TEST(SeqCommon, NothingPlaysWithoutACueSheet) {
  SequenceSound sound;
  iAppSound::install(&sound);
  // The sheets of this application are left unset while a sound is installed, so an empty call
  // list shows that the helpers stopped before reaching it.
  cApplication app;
  seqcommon::playCue("miss", seqcommon::kSE_ERROR);
  EXPECT_FALSE(seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:SELECT01", 10));
  EXPECT_TRUE(sound.calls.empty());
  iAppSound::install(nullptr);
}

// pressed holds the buttons that went down just now, held those that are down, and system the
// cabinet switches. START is 0x1 and VIEW is 0x2, while in the system byte TEST is 0x1.
struct Combo {
  uint32_t pressed, held;
  uint8_t system;
  bool startView, startTest;
};

class SeqCommonCombo : public ::testing::TestWithParam<Combo> {};

TEST_P(SeqCommonCombo, RecoveryCombinations) {
  const Combo& c = GetParam();
  SilentUi ui;
  ui.ulTrg = c.pressed;
  ui.ulSts = c.held;
  ui.ucSystemSw = c.system;
  EXPECT_EQ(seqcommon::isStartAndView(ui), c.startView);
  EXPECT_EQ(seqcommon::isStartAndTest(ui), c.startTest);
}

// START with VIEW needs both held and at least one of them newly pressed, so holding them does not
// trigger again: pressed 0x2 with held 0x3 is true, pressed 0 with held 0x3 is false. START with
// TEST looks at the held word and needs no new press.
INSTANTIATE_TEST_SUITE_P(Words, SeqCommonCombo,
                         ::testing::Values(Combo{0x2, 0x1 | 0x2, 0, true, false},   // START held, VIEW pressed
                                           Combo{0x1, 0x1 | 0x2, 0, true, false},   // VIEW held, START pressed
                                           Combo{0x1 | 0x2, 0x1 | 0x2, 0, true, false},
                                           Combo{0x0, 0x1 | 0x2, 0, false, false},  // both held, none pressed
                                           Combo{0x2, 0x2, 0, false, false},        // VIEW alone
                                           Combo{0x0, 0x1, 0x1, false, true},       // START held, TEST on
                                           Combo{0x1, 0x0, 0x1, false, false},      // START pressed, not held
                                           Combo{0x0, 0x1, 0x2, false, false}));    // SERVICE is not TEST

TEST(SeqCommon, LampsSetTheFirstWordAndOffClearsBoth) {
  // The second word is filled first, to show that setLamps leaves it alone and that lampsOff
  // clears it.
  cUi::lightPatternMask[1] = 0x3;
  seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
  EXPECT_EQ(cUi::lightPatternMask[0], 0xC0u);
  EXPECT_EQ(cUi::lightPatternMask[1], 0x3u);
  seqcommon::lampsOff();
  EXPECT_EQ(cUi::lightPatternMask[0], 0u);
  EXPECT_EQ(cUi::lightPatternMask[1], 0u);
}

TEST(SeqCommon, NetworkIsUsableOnlyWithAllFiveConditions) {
  event_fakes::FakeNetworkStatus status;
  // With no status installed the answer must be false, not a read through a null pointer.
  iNetworkStatus::install(nullptr);
  EXPECT_FALSE(seqcommon::isNetworkUsable());
  iNetworkStatus::install(&status);
  status.match = status.event = false;  // not among the five
  EXPECT_TRUE(seqcommon::isNetworkUsable());
  // Four of the five conditions are flags that must be true, so they are walked through pointers
  // to members. The fifth, error, must be false and is tested after the loop.
  bool event_fakes::FakeNetworkStatus::*conditions[] = {&event_fakes::FakeNetworkStatus::link, &event_fakes::FakeNetworkStatus::store,
                                           &event_fakes::FakeNetworkStatus::authorized, &event_fakes::FakeNetworkStatus::db};
  for (auto c : conditions) {
    status.*c = false;
    EXPECT_FALSE(seqcommon::isNetworkUsable());
    // Put back before the next round, so that each false answer comes from one condition alone.
    status.*c = true;
  }
  status.error = true;  // the start-up state not settled
  EXPECT_FALSE(seqcommon::isNetworkUsable());
  iNetworkStatus::install(nullptr);
}

TEST(SeqCommon, DeadlinesHoldAcrossTheClockWrap) {
  EXPECT_TRUE(seqcommon::isTimeReached(1000, 1000));
  EXPECT_FALSE(seqcommon::isTimeReached(999, 1000));
  // The time is 11 ms past the deadline when the difference is taken modulo 2^32. A plain
  // comparison of the signed values would say that it has not come yet.
  EXPECT_TRUE(seqcommon::isTimeReached(INT32_MIN + 5, INT32_MAX - 5));  // past the wrap
  EXPECT_FALSE(seqcommon::isTimeReached(INT32_MAX - 5, INT32_MIN + 5));
  cTimer clock;
  // Puts the frame time 0x7FFFFFF0 past the base offset, so a deadline 100 ahead lies at
  // 0x80000054, beyond the signed range. The sum is made in uint32_t because signed overflow is
  // undefined.
  cTimer::_nFrameTime = static_cast<int32_t>(static_cast<uint32_t>(cTimer::_nBaseOffset) + 0x7FFFFFF0u);
  const int32_t deadline = seqcommon::deadlineIn(100);
  EXPECT_FALSE(seqcommon::isTimeReached(deadline));
  // Exactly the 100 asked for, so the deadline counts as reached on the tick itself.
  cTimer::_nFrameTime = static_cast<int32_t>(static_cast<uint32_t>(cTimer::_nFrameTime) + 100u);
  EXPECT_TRUE(seqcommon::isTimeReached(deadline));
}

// A job that ignores the stop request for a while, as a slow server request does.
std::atomic<int> g_slowRuns{0};
// Runs for at least 60 ms and never looks at its descriptor for a stop. The count goes up only at
// the end, so it tells a finished run from one that never started.
int32_t slowJob(cJobDesc* job) {
  for (int i = 0; i < 30; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  job->slResult = 7;
  ++g_slowRuns;
  return 0;
}
std::atomic<bool> g_blockerRelease{false};
// Keeps its worker busy until the test sets the flag.
int32_t blockingJob(cJobDesc*) {
  while (!g_blockerRelease) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return 0;
}

TEST(SeqCommonJobs, StopJobWaitsForARunningJobAndCancelsAQueuedOne) {
  cJobThread pool;
  // A single worker, so a job added behind the blocker has to stay queued.
  pool.initialize(1);
  tSingletonSupport<cJobThread>::_pInstance = &pool;
  cJobDesc blocker;
  blocker.pJobFunc = blockingJob;
  // Set before the job is added, since a flag still true would let the blocker end at once.
  g_blockerRelease = false;
  pool.addJob(&blocker);
  while (blocker.getState() != cJobDesc::kSTATE_RUNNING) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  cJobDesc queued;
  queued.pJobFunc = slowJob;
  pool.addJob(&queued);
  // The worker is still blocked here, so this call returns only if it cancels the queued job.
  // Waiting for that job to run would hang.
  seqcommon::stopJob(queued);
  EXPECT_EQ(queued.getState(), static_cast<uint32_t>(cJobDesc::kSTATE_CANCELLED));
  // Released first, because stopJob waits for a running job and this one ends only on the flag.
  g_blockerRelease = true;
  seqcommon::stopJob(blocker);
  EXPECT_FALSE(seqcommon::isJobBusy(blocker));

  cJobDesc running;
  running.pJobFunc = slowJob;
  g_slowRuns = 0;
  // The loop below waits until a worker has taken the job, otherwise releaseJob could cancel it in
  // the queue and the count would stay 0.
  pool.addJob(&running);
  while (running.getState() == cJobDesc::kSTATE_QUEUED) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The descriptor is on this test's stack, so the call may return only when the worker has
  // finished with it.
  seqcommon::releaseJob(running, 0, 1);
  EXPECT_FALSE(seqcommon::isJobBusy(running));
  EXPECT_EQ(g_slowRuns.load(), 1) << "the job ran to its end before the descriptor was free";
  // slowJob left 7 in slResult, so the 0 expected below comes from the reset.
  seqcommon::resetJob(running);
  EXPECT_EQ(running.getState(), static_cast<uint32_t>(cJobDesc::kSTATE_IDLE));
  EXPECT_EQ(running.slResult, 0);
  // The pool is a local variable, so the shared pointer is cleared before it is destroyed.
  tSingletonSupport<cJobThread>::_pInstance = nullptr;
}

}  // namespace
}  // namespace sequence_test
