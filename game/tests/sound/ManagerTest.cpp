// The sound manager: start-up and shut-down order, pools, lending, partition slots, the one
// owner of the kit, the sound thread and the attenuation curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "game/sound/CueSheet.h"
#include "game/sound/Manager.h"
#include "game/tests/sound/SoundFixture.h"
#include "platform/media/ADXM.h"
#include "platform/tests/TraceSetting.h"

namespace soundtest {
namespace {

using ManagerTest = SoundFixture;

// The sound thread logs its steps at times that depend on scheduling, so their number and places
// differ between runs. Without them the remaining names can be compared as an exact sequence.
std::vector<std::string> withoutSteps(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names) {
    if (n != "ADXM_ExecMain") out.push_back(n);
  }
  return out;
}

TEST_F(ManagerTest, StartsAndShutsTheKitDownInOrderAfterJoiningTheThread) {
  makeManager(52, 3, 2);
  EXPECT_TRUE(manager_->isOwner());
  // Destroyed before the log is read, so that the names cover the shut-down as well.
  manager_.reset();
  const std::vector<std::string> names = media::callNames();
  const std::vector<std::string> ahx = {"ADXCS_CalcWorkCprm", "ADXCS_Create", "ADXCS_AttachAhx",
                                        "ADXCS_SetFadeOutTime"};
  // The counts given to makeManager show up here: three ADXT_Create calls for the streams, then
  // the block of four AHX calls twice. Shut-down destroys the handles before it finishes the
  // libraries, and the heap goes last because criAu was initialised with it.
  std::vector<std::string> expected = {
      "ADXLINUX_SetupFileSystem", "criHeap_Initialize", "criHeap_Create", "ADXLINUX_SetupSound",
      "criAu_SetupInitializeParameter_KESTRAVON", "ADXT_Init", "ADXM_SetCbErr", "criAu_SetDebugCallback",
      "criAu_Initialize", "criAu_SetupErrCallback", "criAu_SetupWarningCallback", "criAu_SetupVoiceCancelCallback",
      "criAu_SetEffectParameter_KESTRAVON", "mwPlyInitSfdFx", "ADXCS_Init", "ADXT_Create", "ADXT_Create",
      "ADXT_Create"};
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), ahx.begin(), ahx.end());
  for (const char* n : {"ADXT_Destroy", "ADXT_Destroy", "ADXT_Destroy", "ADXCS_Destroy", "ADXCS_Destroy",
                        "mwPlyFinishSfdFx", "ADXT_Finish", "ADXLINUX_ShutdownSound", "criAu_Finalize",
                        "ADXM_ShutdownFramework", "ADXLINUX_ShutdownFileSystem", "criHeap_Destroy",
                        "criHeap_Finalize"}) {
    expected.emplace_back(n);
  }
  EXPECT_EQ(withoutSteps(names), expected);
  // The sound thread's steps all come before the first kit object is destroyed.
  const auto firstDestroy = std::find(names.begin(), names.end(), "ADXT_Destroy");
  const auto lastStep = std::find(names.rbegin(), names.rend(), "ADXM_ExecMain");
  ASSERT_NE(firstDestroy, names.end());
  // The thread may have been stopped before its first step, in which case there is nothing to
  // compare. base() of a reverse iterator points one past the element found, so the 1 added on the
  // right makes this a plain comparison of the two positions.
  if (lastStep != names.rend()) {
    EXPECT_LT(lastStep.base() - names.begin(), firstDestroy - names.begin() + 1);
  }

  const std::vector<media::KitCall> init = calls("criAu_SetupInitializeParameter_KESTRAVON");
  ASSERT_EQ(init.size(), 1u);
  EXPECT_NE(init[0].object, nullptr);  // the heap
  EXPECT_EQ(init[0].i[0], 1);
  EXPECT_EQ(init[0].i[1], 52);
  EXPECT_EQ(init[0].i[2], 0x200000);
  EXPECT_DOUBLE_EQ(init[0].f[0], 35651584.0);
  const std::vector<media::KitCall> effect = calls("criAu_SetEffectParameter_KESTRAVON");
  ASSERT_EQ(effect.size(), 1u);
  EXPECT_EQ(effect[0].i[0], 10);
  EXPECT_EQ(effect[0].i[1], 2);
  EXPECT_EQ(effect[0].i[2], 3);
  EXPECT_DOUBLE_EQ(effect[0].f[0], 4.0);
  EXPECT_FALSE(media::isAudioInitialized());
}

TEST_F(ManagerTest, InitialisationRecordByTheVoiceFlag) {
  struct Case {
    bool voices;
    int memory;
    uint32_t count, word3, size;
  };
  // The size is cut to a multiple of 4096: 35651584 + 123 gives 35651584 again. Without voices the
  // count, the third word and the size are all 0, even though memory was passed in.
  for (const Case& c : {Case{true, 35651584 + 123, 52, 0x200000, 35651584}, Case{false, 35651584, 0, 0, 0}}) {
    // Destroyed at the end of each pass, which leaves the kit free for the next case's manager.
    caManager m(52, 1 << 20, c.memory, 0, 0, nullptr, c.voices);
    const CriAuInitializeParameter_KESTRAVON& p = m.getInitializeParameter();
    EXPECT_EQ(p.heap, caManager::criHeap);
    EXPECT_EQ(p.word1, 1u);
    EXPECT_EQ(p.voiceCount, c.count);
    EXPECT_EQ(p.word3, c.word3);
    EXPECT_EQ(p.soundMemorySize, c.size);  // low 12 bits cleared
    EXPECT_EQ(p.word5, 0u);
  }
}

// The stream handles' ids (the kit's joints and renderer) are a developer's trace: a line a
// handle with the traces on, none on an operator's console.
TEST_F(ManagerTest, TheStreamHandlesIdsAreTracedOnlyWithTheTracesOn) {
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "traces on" : "traces off");
    vantortest::TraceSetting setting(on);
    testing::internal::CaptureStderr();
    makeManager(4, 3, 0);
    // Capture ends before the manager is destroyed, so that just the output of the start-up is
    // counted.
    const std::string console = testing::internal::GetCapturedStderr();
    manager_.reset();
    int lines = 0;
    for (size_t at = console.find("SJO="); at != std::string::npos; at = console.find("SJO=", at + 1)) {
      // The test for position 0 comes first, so the character before the text is not read when
      // there is none.
      EXPECT_TRUE(at == 0 || console[at - 1] == '\n') << "a line of its own: " << console;
      ++lines;
    }
    EXPECT_EQ(lines, on ? 3 : 0) << console;
  }
}

TEST_F(ManagerTest, CountsOfZeroGiveNoPools) {
  // With counts of 0 no pool exists, and the alloc functions must return null without looking into
  // one.
  makeManager(0, 0, 0);
  EXPECT_EQ(manager_->getAudioHandles(), nullptr);
  EXPECT_EQ(manager_->getADXHandles(), nullptr);
  EXPECT_EQ(manager_->getAHXHandles(), nullptr);
  EXPECT_EQ(manager_->allocHandle(nullptr), nullptr);
  EXPECT_EQ(manager_->allocHandleADX(nullptr), nullptr);
  EXPECT_EQ(manager_->allocHandleAHX(nullptr), nullptr);
  EXPECT_TRUE(calls("ADXT_Create").empty());
}

TEST_F(ManagerTest, TheFiftyThirdHandleIsNullUntilASheetGivesItsHandlesBack) {
  caManager& m = manager();
  auto first = std::make_unique<caCueSheetAudio>(&m);
  // One sheet takes all 52 handles, so the next request finds none. The sheet is held by pointer
  // so that it can be destroyed in the middle of the test, which is what returns its handles.
  EXPECT_EQ(first->load(data("SOUND/kvz/se.kbo").c_str(), 52), 52);
  caCueSheetAudio second(&m);
  EXPECT_EQ(m.allocHandle(&second), nullptr);
  first.reset();
  for (int i = 0; i < 52; ++i) {
    caPlayAudio* h = m.allocHandle(&second);
    ASSERT_NE(h, nullptr) << i;
    EXPECT_EQ(h->owner, &second);
    // The owner pointer marks a handle as lent; null makes it free again.
    h->owner = nullptr;  // straight back, so the next one is lent again
  }
}

TEST_F(ManagerTest, PartitionSlotsRunOutAfter256) {
  caManager& m = manager();
  caCueSheetADX holder(&m);
  // Slots are handed out in rising order from 0 to 255, and a full table answers -1 and not a
  // valid id.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(m.allocPartitionID(&holder), i);
  EXPECT_EQ(m.allocPartitionID(&holder), -1);
  EXPECT_EQ(m.getPartitionOwner(255), &holder);
}

TEST_F(ManagerTest, ASecondManagerStartsAndStopsNothing) {
  caManager& m = manager();
  media::clearCallLog();
  {
    caManager second(8, 1 << 20, 1 << 20, 1, 1, nullptr, true);
    EXPECT_FALSE(second.isOwner());
    EXPECT_EQ(second.allocHandle(nullptr), nullptr);
  }
  // Read after the inner scope, so it covers the second manager's destruction too. The first
  // manager's thread goes on stepping the kit meanwhile, so those steps are filtered out.
  EXPECT_TRUE(withoutSteps(media::callNames()).empty());
  EXPECT_TRUE(isExistManager);
  EXPECT_TRUE(m.isOwner());
  EXPECT_NE(caManager::criHeap, nullptr);
  // After the owner is gone a new manager starts the kit again.
  manager_.reset();
  makeManager(4, 1, 1);
  EXPECT_TRUE(manager_->isOwner());
}

TEST_F(ManagerTest, TheSoundThreadStepsTheKit) {
  const uint32_t before = media::execMainCount();
  manager();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls for three steps and gives up after ten seconds, so a slow machine gets time and a thread
  // that does not run fails the test without hanging it.
  while (media::execMainCount() < before + 3 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(media::execMainCount(), before + 3);
  manager_.reset();
  // Read after the manager has joined its thread. The 30 ms wait gives a thread that was still
  // running time to raise the count and fail the comparison.
  const uint32_t stopped = media::execMainCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(media::execMainCount(), stopped);
}

TEST_F(ManagerTest, FrameStepRunsOneAudioStep) {
  caManager& m = manager();
  // Drops the start-up calls, so the count of 1 belongs to exec alone.
  media::clearCallLog();
  m.exec();
  EXPECT_EQ(calls("criAu_ExecuteMain").size(), 1u);
  EXPECT_GE(m.getExecTime(), 0);
}

TEST(SoundAttenuation, ApplicationCurve) {
  caUtil u;
  u.setGlobalAttenuationCurve(false, 1.0f, 0.02f, 0.001f);
  struct Case {
    float x2, y2, expected;
  };
  // Beyond the near distance of 1 the volume is 1 / (1 + 0.02 x (d - 1)). At 51 that is 1 / 2, at
  // 26 it is 1 / 1.5, and at 49951 it is 1 / 1000, the 0.001 limit itself. Two units farther the
  // result is below the limit and becomes 0.
  for (const Case& c : {Case{0.0f, 0.0f, 1.0f}, Case{0.6f, 0.8f, 1.0f}, Case{51.0f, 0.0f, 0.5f},
                        Case{0.0f, 26.0f, 1.0f / 1.5f}, Case{49951.0f, 0.0f, 0.001f}, Case{49953.0f, 0.0f, 0.0f}}) {
    // Starts at a value the curve cannot give, so a result that was not written fails the check.
    float v = -1.0f;
    u.getAttenuationVolume1D(v, 0.0f, 0.0f, c.x2, c.y2);
    EXPECT_NEAR(v, c.expected, 1e-5f) << c.x2 << "," << c.y2;
  }
  float inside = 0.0f;
  // The points are 0.5 apart, within near, although both lie about 5 from the origin: the distance
  // is taken between the two points.
  u.getAttenuationVolume1D(inside, 3.0f, 4.0f, 3.5f, 4.0f);
  EXPECT_EQ(inside, 1.0f);  // exactly
  // The squared switch measures beyond near in squared distance: q - near^2.
  u.setGlobalAttenuationCurve(true, 1.0f, 0.02f, 0.001f);
  float v = 0.0f;
  // The squared distance is 51, so 51 - 1 = 50 gives 0.5 again. The plain curve would give about
  // 0.89 at this distance of 7.14.
  u.getAttenuationVolume1D(v, 0.0f, 0.0f, std::sqrt(51.0f), 0.0f);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace soundtest
