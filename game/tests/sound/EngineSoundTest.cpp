// The engine sound of the player's car: table rows, starting and stopping voices, and every
// value the per-frame updates send to the kit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/sound/CueSheet.h"
#include "game/sound/EngineSound.h"
#include "game/tests/fakes/SoundFakes.h"
#include "game/tests/sound/SoundFixture.h"
#include "platform/media/tests/SoundAnalysis.h"
#include "tools/mksound/SoundSynth.h"

namespace soundtest {
namespace {

// Runs in the temporary folder: the banks are read from ./data/SOUND/.
class EngineSoundTest : public SoundFixture {
protected:
  // The original directory has to be saved before the change, since TearDown goes back to it
  // before the base class cleans up.
  void SetUp() override {
    SoundFixture::SetUp();
    ASSERT_NE(getcwd(cwd_, sizeof cwd_), nullptr);
    ASSERT_EQ(chdir(temp_->path().c_str()), 0);
  }
  void TearDown() override {
    EXPECT_EQ(chdir(cwd_), 0);
    SoundFixture::TearDown();
  }
  // A sound with its voices started and the kit's players past their first step.
  std::unique_ptr<EngineSound> started(int id, bool engineOnly, int induction) {
    // Takes the standard muffler; the arguments left open are the engine id, whether the engine is
    // the sole voice, and the induction type (0 none, 1 turbo, 2 supercharger in these tests).
    auto s = std::make_unique<EngineSound>(manager(), id, false, false, engineOnly, induction, false);
    s->start();
    stepAudio(1);
    media::clearCallLog();
    return s;
  }
  // The calls on one player since the last clear, in a short form.
  static std::vector<std::string> sent(caPlayAudio* voice) {
    std::vector<std::string> out;
    char text[64];
    for (const media::KitCall& c : media::callLog()) {
      // A null voice matches no call and gives an empty list.
      if (voice == nullptr || c.object != voice->player) continue;
      if (std::strcmp(c.name, "criAuPly_SetVolume") == 0) {
        // The codes are V volume, P part volume, C control, T pitch and N pan; a digit before the
        // equals sign is the part number. Values are compared as rounded text, so 84 / 255 reads
        // as 0.3294.
        std::snprintf(text, sizeof text, "V%.4f", c.f[0]);
      } else if (std::strcmp(c.name, "criAuPly_SetVolumeIcsPart") == 0) {
        std::snprintf(text, sizeof text, "P%d=%.4f", static_cast<int>(c.i[0]), c.f[0]);
      } else if (std::strcmp(c.name, "criAuPly_SetControlIcs") == 0) {
        std::snprintf(text, sizeof text, "C%d", static_cast<int>(c.i[0]));
      } else if (std::strcmp(c.name, "criAuPly_SetPitchIcsPart") == 0) {
        std::snprintf(text, sizeof text, "T%d=%.0f", static_cast<int>(c.i[0]), c.f[0]);
      } else if (std::strcmp(c.name, "criAuPly_SetPitch") == 0) {
        std::snprintf(text, sizeof text, "T=%.0f", c.f[0]);
      } else if (std::strcmp(c.name, "criAuPly_SetPan3dAngleOffsetIcsPart") == 0) {
        std::snprintf(text, sizeof text, "N%d=%.1f", static_cast<int>(c.i[0]), c.f[0]);
      } else if (std::strcmp(c.name, "criAuPly_SetPan3dAngleOffset") == 0) {
        std::snprintf(text, sizeof text, "N=%.1f", c.f[0]);
      } else {
        // Other calls, such as the send levels, are left out; tests that need them read the log
        // through calls or callsOn.
        continue;
      }
      out.emplace_back(text);
    }
    return out;
  }

  char cwd_[4096];
  FakeLevels levels_;
  InstalledLevels installed_{&levels_};
};

TEST_F(EngineSoundTest, EngineIdsAreLimitedToTheTable) {
  struct Case {
    int id;
    bool engineOnly, muffler;
    const EngineSound::EngineInfo* row;
  };
  // Ids are clamped to rows 0 to 13: -3 gives row 0 and 20 gives row 13. The muffler and
  // engine-only flags pick one of four tables. Rows are compared by address, so a row with equal
  // contents in another table would not pass.
  for (const Case& c : {Case{-3, false, false, &EngineSound::eiv_normal[0]},
                        Case{20, false, false, &EngineSound::eiv_normal[13]},
                        Case{20, false, true, &EngineSound::eiv_muf[13]},
                        Case{-1, true, false, &EngineSound::eiv_rival_normal[0]},
                        Case{13, true, true, &EngineSound::eiv_rival_muf[13]}}) {
    EngineSound s(manager(), c.id, c.muffler, false, c.engineOnly, 0, false);
    EXPECT_EQ(s.getEngineInfo(), c.row) << c.id;
    EXPECT_EQ(s.getEngineSheet()->getHandleCount(), c.engineOnly ? 2 : 1);
  }
  // Different rival rows may share one bank and still differ in their parameters, as muffler rows
  // 7 and 13 share a path.
  EXPECT_STREQ(EngineSound::eiv_rival_normal[1].path, EngineSound::eiv_rival_normal[0].path);
  EXPECT_STREQ(EngineSound::eiv_rival_muf[13].path, EngineSound::eiv_rival_muf[7].path);
  EXPECT_FLOAT_EQ(EngineSound::eiv_rival_muf[13].param[0], 0.99f);
  EXPECT_FLOAT_EQ(EngineSound::eiv_rival_normal[13].param[0], 0.75f);
  EXPECT_STREQ(EngineSound::eiv_muf[4].path, "./data/SOUND/kvz/eng_i6_turbo_muf.kbo");
}

// The five voices are the engine, the two squeals, the induction and the road noise. Silence is
// sent as 0.0010 and not as 0, and the engine voice also gets its three part volumes at that
// level.
TEST_F(EngineSoundTest, AFullSoundStartsFiveSilentVoices) {
  EngineSound s(manager(), 2, false, true, false, 1, false);
  media::clearCallLog();
  s.start();
  ASSERT_NE(s.getEngineVoice(), nullptr);
  EXPECT_EQ(sent(s.getEngineVoice()),
            (std::vector<std::string>{"C0", "V0.0010", "P0=0.0010", "P1=0.0010", "P2=0.0010"}));
  for (caPlayAudio* v : {s.getSquealVoice(false), s.getSquealVoice(true), s.getInductionVoice(),
                         s.getRoadNoiseVoice()}) {
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(sent(v), (std::vector<std::string>{"C0", "V0.0010"}));
  }
  const auto plays = callsOn("criAuPly_PlayCue", s.getSquealVoice(true)->player);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].i[0], 1);  // the right squeal is cue 1
  // Send levels (0, 1) on all but the road noise.
  EXPECT_EQ(calls("criAuPly_SetWetSendLevel").size(), 4u);  // the spare slot is empty
  EXPECT_TRUE(callsOn("criAuPly_SetWetSendLevel", s.getRoadNoiseVoice()->player).empty());
  // Started voices are not started again.
  media::clearCallLog();
  s.start();
  EXPECT_TRUE(calls("criAuPly_PlayCue").empty());
}

TEST_F(EngineSoundTest, AnEngineOnlySoundStartsOneVoiceAndIgnoresTheOthers) {
  // Induction type 1 is asked for on purpose: the engine-only flag must win over it. The updates
  // below then meet voices that are null and have to return without a call to the kit.
  auto s = started(3, true, 1);
  EXPECT_NE(s->getEngineVoice(), nullptr);
  EXPECT_EQ(s->getSquealVoice(false), nullptr);
  EXPECT_EQ(s->getInductionVoice(), nullptr);
  EXPECT_EQ(s->getRoadNoiseVoice(), nullptr);
  s->turbo(1000);
  s->skid_l(500, 255, 100, 3.0f);
  s->skid_r(500, 255, 100, 3.0f);
  s->roadnoise(500, 255);
  EXPECT_TRUE(media::callLog().empty());
}

// A step of 0 gives no direction, so the state flips between 4 and 0 on successive calls,
// beginning with 4.
TEST_F(EngineSoundTest, StepZeroAlternatesTheAccelState) {
  auto s = started(0, false, 0);
  std::vector<int32_t> states;
  for (int i = 0; i < 6; ++i) {
    s->accel_player(0, 500, 0.5f, 0.5f, 0.5f);
    states.push_back(s->getAccelState());
  }
  EXPECT_EQ(states, (std::vector<int32_t>{4, 0, 4, 0, 4, 0}));
}

TEST_F(EngineSoundTest, PartVolumesFollowTheStateAndTheControlEveryThirdFrame) {
  // Engine 0, standard muffler, engine level 255: H = L = 0.7 x 255; P3..P5 = 0.95, 0.85, 0.55.
  auto s = started(0, false, 0);
  struct Row {
    int step, rpm;
    float c, d, e;
    std::vector<std::string> expected;
  };
  // One sound runs through all the rows, so each expected list depends on the state, the counters
  // and the last values left by the rows before it. Adding or moving a row can change the ones
  // after it. For P0 in the first row, 0.7 x 255 x 0.95 x 0.5 = 84.8 is cut to 84, and 84 / 255 =
  // 0.3294. The pitch of 300 further down is 0.75 x 400.
  const std::vector<Row> rows = {
      {+1, 500, 0.5f, 0.6f, 0.9f, {"V1.0000", "P0=0.3294", "P1=0.3569", "P2=0.1725", "C500"}},
      {+1, 600, 0.5f, 0.6f, 0.9f, {"V1.0000", "P0=0.3294", "P1=0.3569", "P2=0.1137"}},
      {0, 600, 0.5f, 0.6f, 0.9f, {"V1.0000", "P0=0.3294", "P1=0.3569", "P2=0.0010"}},
      {+1, 700, 0.5f, 0.6f, 0.9f, {"V1.0000", "P0=0.3294", "P1=0.3569"}},
      {+1, 700, 0.5f, 0.6f, 0.9f, {"V1.0000", "P0=0.3294", "P1=0.3569"}},
      {+1, 800, 1.0f, 0.6f, 0.75f, {"V1.0000", "P0=0.6627", "C800", "P1=0.3569", "T0=300", "T1=300", "T2=300"}},
      {-2, 2000, 0.5f, 1.0f, 0.0f, {"V1.0000", "P0=0.3294", "P1=0.5922", "P2=0.1922"}},
      {0, 2000, 0.5f, 1.0f, 0.0f, {"V1.0000", "P0=0.3294", "P1=0.5922", "P2=0.0010"}},
      {+1, 1000, 0.5f, 1.0f, 0.0f, {"V1.0000", "P0=0.3294", "P1=0.5922"}},
      {+1, 1000, 0.5f, 1.0f, 0.0f, {"V1.0000", "P0=0.3294", "P1=0.5922"}},
      // Same state on the third frame, the control unchanged and no rev pitch: volume only.
      {+1, 1000, 0.5f, 1.0f, 0.0f, {"V1.0000", "P0=0.3294", "P1=0.5922"}},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    // Cleared for each row, so that the list holds the calls of one update.
    media::clearCallLog();
    s->accel_player(rows[i].step, rows[i].rpm, rows[i].c, rows[i].d, rows[i].e);
    EXPECT_EQ(sent(s->getEngineVoice()), rows[i].expected) << "row " << i;
  }
}

TEST_F(EngineSoundTest, TheTurboLevelClimbsAndSinksAsDescribed) {
  levels_.engine = 255;
  auto s = started(0, false, 1);
  std::vector<int32_t> up;
  std::vector<std::string> sentUp;
  for (int i = 0; i < 10; ++i) {
    s->turbo(1000);
    up.push_back(s->getTurboLevel());
  }
  // The level moves by half of what is left to 300, at most 100 a call: 0 to 100, 200, 250, 275,
  // then 12 (half of 25, cut) to 287. Integer halving stops at 299, because half of 1 is 0.
  EXPECT_EQ(up, (std::vector<int32_t>{100, 200, 250, 275, 287, 293, 296, 298, 299, 299}));
  // The control goes out on calls 1, 5 and 9, which is why just the levels 100, 287 and 299
  // appear. The volume did not change and is sent once.
  EXPECT_EQ(sent(s->getInductionVoice()), (std::vector<std::string>{"V0.2500", "C100", "C287", "C299"}));
  std::vector<int32_t> down;
  for (int i = 0; i < 16; ++i) {
    s->turbo(400);
    down.push_back(s->getTurboLevel());
  }
  // Falling works the same way with steps of at most 30: 299 to 269 and so on, then 59 to 30, 15
  // and 8. It stays at 1 for the reason it stayed at 299.
  EXPECT_EQ(down, (std::vector<int32_t>{269, 239, 209, 179, 149, 119, 89, 59, 30, 15, 8, 4, 2, 1, 1, 1}));
}

TEST_F(EngineSoundTest, ASuperchargerFollowsItsInputEveryFourthCall) {
  auto s = started(0, false, 2);
  // The calls that reach the kit are the first (300) and the fifth (0); 400, 500 and 600 fall
  // between them and are dropped. An input of 0 silences the voice and sends no control.
  for (int x : {300, 400, 500, 600, 0, 0, 0, 0}) s->turbo(x);
  EXPECT_EQ(sent(s->getInductionVoice()), (std::vector<std::string>{"V0.2500", "C300", "V0.0010"}));
}

TEST_F(EngineSoundTest, SquealsRefreshOnTheirOwnCallsOfFour) {
  levels_.squeal = 255;
  auto s = started(0, false, 0);
  // These four calls move the left squeal's counter on while the right one's stays at its start,
  // so the second loop shows that the two sides count separately. A control of 0 keeps the volume
  // at the floor even with level 255.
  for (int i = 0; i < 4; ++i) s->skid_l(0, 255, 100, 0.0f);
  EXPECT_EQ(sent(s->getSquealVoice(false)), (std::vector<std::string>(4, "V0.0010")));
  media::clearCallLog();
  for (int control : {500, 501, 502, 503}) {
    s->skid_l(control, 255, 100, 0.0f);
    // Level 51 of 255 gives the volume 0.2000. The pan of 5.0 differs from the starting value and
    // is sent as N=5.0, while the left side's pan of 0 produces no such call.
    s->skid_r(control, 51, 100, 5.0f);
  }
  // Left: refresh on its third call (phase 2), parts from the cue (2).
  EXPECT_EQ(sent(s->getSquealVoice(false)),
            (std::vector<std::string>{"V1.0000", "V1.0000", "V1.0000", "C502", "N0=-25.0", "N1=-25.0", "T=100",
                                      "V1.0000"}));
  // Right: refresh on its first call, pan followed at once.
  EXPECT_EQ(sent(s->getSquealVoice(true)),
            (std::vector<std::string>{"V0.2000", "C500", "N0=25.0", "N1=25.0", "T=100", "N=5.0", "V0.2000",
                                      "V0.2000", "V0.2000"}));
}

TEST_F(EngineSoundTest, RoadNoiseAndSendLevels) {
  auto s = started(0, false, 1);
  struct Case {
    int control, level;
    std::vector<std::string> expected;
  };
  // A control outside the range becomes 1000 at either end, so -1 and 1200 send the same value.
  // Level 0 sends the floor of 0.0010, not 0.
  for (const Case& c : {Case{-1, 255, {"V1.0000", "C1000"}}, Case{1200, 0, {"V0.0010", "C1000"}},
                        Case{500, 51, {"V0.2000", "C500"}}}) {
    media::clearCallLog();
    s->roadnoise(c.control, c.level);
    EXPECT_EQ(sent(s->getRoadNoiseVoice()), c.expected) << c.control;
  }
  media::clearCallLog();
  // The wet level reaches the first two sends as given and leaves the third at 0. The dry level
  // does not pass through unchanged: 0.45 arrives as 0.725, halfway between 0.45 and 1.
  s->setWetDryLevel(0.5f, 0.45f);
  const auto wet = calls("criAuPly_SetWetSendLevel");
  const auto dry = calls("criAuPly_SetDrySendLevel");
  ASSERT_EQ(wet.size(), 4u);  // engine, both squeals, turbo: no spare voice, not the road noise
  ASSERT_EQ(dry.size(), 4u);
  for (size_t i = 0; i < wet.size(); ++i) {
    EXPECT_EQ(wet[i].i[0], 4);
    EXPECT_NEAR(wet[i].f[0], 0.5, 1e-6);
    EXPECT_NEAR(wet[i].f[1], 0.5, 1e-6);
    EXPECT_EQ(wet[i].f[2], 0.0);
    EXPECT_NEAR(dry[i].f[0], 0.725, 1e-6);
    EXPECT_EQ(dry[i].f[3], 0.0);
  }
}

TEST_F(EngineSoundTest, StopDestroysThePlayersAndDestructionGivesTheHandlesBack) {
  caManager& m = manager();
  {
    auto s = started(5, false, 1);
    // Kept to look at the voice after the stop. The object belongs to the manager's pool and
    // outlives its player: stop clears the player and the getter, and the next start takes up the
    // same object.
    caPlayAudio* engine = s->getEngineVoice();
    s->stop();
    EXPECT_EQ(s->getEngineVoice(), nullptr);
    EXPECT_EQ(engine->player, nullptr);
    EXPECT_EQ(calls("criAuPly_Destroy").size(), 5u);
    s->start();
    EXPECT_EQ(s->getEngineVoice(), engine);
  }
  caCueSheetAudio holder(&m);
  // Borrows every handle to count them. A handle that the destroyed sound had kept would make the
  // count less than 52. The loop may go one past 52, so a pool that is too large ends at 53 and
  // fails instead of running on.
  int lent = 0;
  while (lent <= 52 && m.allocHandle(&holder) != nullptr) ++lent;
  EXPECT_EQ(lent, 52);
}

TEST_F(EngineSoundTest, AnEmptyPoolGivesNoVoicesAndSilentUpdates) {
  // With no handles to lend, start gets no voices, and each update has to accept a null voice. The
  // log is cleared after the start because the manager's own calls are in it.
  makeManager(0, 0, 0);
  EngineSound s(*manager_, 0, false, false, false, 1, false);
  s.start();
  EXPECT_EQ(s.getEngineVoice(), nullptr);
  media::clearCallLog();
  s.accel_player(1, 500, 1, 1, 1);
  s.accel_rival(0, 500);
  s.turbo(900);
  s.skid_l(10, 10, 10, 1);
  s.roadnoise(10, 10);
  s.dispdebuginfo();
  EXPECT_TRUE(media::callLog().empty());
}

// The engine heard: driven through a scripted ramp of engine speeds, the note of the data tree's
// engine (its firing frequency, raised by the rev pitch) follows the speed within 2 %, rising
// at every step.
TEST_F(EngineSoundTest, TheEngineNoteFollowsTheSpeed) {
  // The output is chosen while the kit starts, so the setting is on just around the call that
  // creates the manager. The assertion on the output's name confirms that the choice holds after
  // the setting is off again.
  media::setMemoryOutput(true);
  manager();
  media::setMemoryOutput(false);
  ASSERT_EQ(media::outputName(), "memory");
  // The clock is read and the captured samples are thrown away together, so a clock value minus
  // origin is a position in the buffer taken later.
  const int64_t origin = media::audioClock();
  media::takeMemoryOutput();
  auto s = std::make_unique<EngineSound>(manager(), 0, false, false, false, 0, false);  // eng_i4_na
  s->start();
  constexpr int kHold = 40;  // frames at each speed
  std::vector<int32_t> controls;
  std::vector<int64_t> ends;
  // Nine speeds of 40 frames each. The last argument, 0.5, holds the rev pitch at 200 cents all
  // the way, so the speed alone changes the note.
  for (int32_t control = 150; control <= 950; control += 100) {
    for (int f = 0; f < kHold; ++f) {
      s->accel_player(1, control, 0.9f, 0.9f, 0.5f);
      stepAudio(1);
    }
    controls.push_back(control);
    ends.push_back(media::audioClock() - origin);
  }
  // Renders what is due up to the current clock before the buffer is taken; the size check in the
  // loop fails if the end of a speed is not covered.
  media::renderDue();
  const std::vector<int16_t> out = media::takeMemoryOutput();
  media::PlayerState state;
  ASSERT_TRUE(media::playerState(s->getEngineVoice()->player, &state));
  EXPECT_FLOAT_EQ(state.partPitch[0], 200.0f) << "the rev pitch 0.5 x 400";
  double previous = 0.0;
  for (size_t i = 0; i < controls.size(); ++i) {
    // Positions count sample frames and the buffer holds two interleaved channels, hence the
    // factor 2.
    ASSERT_LE(static_cast<size_t>(ends[i]) * 2, out.size());
    // The last 12 frames at the speed: its control has reached the kit.
    const std::vector<double> left = soundcheck::channel(out, 0, static_cast<size_t>(ends[i]) - 12 * 768, 12 * 768);
    // Revolutions per second times two firings per revolution, raised by 200 cents, a factor of
    // about 1.122. At 3000 rpm that would be 50 x 2 x 1.122 = 112.2 Hz.
    const double expected = mksound::engineRpm(static_cast<float>(controls[i])) / 60.0 * 2.0 * std::exp2(200.0 / 1200.0);
    const double heard = soundcheck::peakHz(left, 30.0, 1000.0);
    EXPECT_NEAR(heard, expected, 0.02 * expected) << "control " << controls[i];
    // The 2 % band checks each note alone; this also demands a strict rise from one speed to the
    // next.
    EXPECT_GT(heard, previous) << "control " << controls[i];
    previous = heard;
  }
  s.reset();
}

}  // namespace
}  // namespace soundtest
