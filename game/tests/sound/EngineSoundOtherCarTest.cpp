// The other cars' engine sound over a fake race: a straight course path, two actors and a
// seeded random source.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "game/carsim/SetGear.h"
#include "game/sound/CueSheet.h"
#include "game/sound/EngineSoundOtherCar.h"
#include "game/tests/fakes/SoundFakes.h"
#include "game/tests/sound/SoundFixture.h"
#include "game/util/PathUtil.h"

namespace soundtest {
namespace {

// A point path through the given points.
std::vector<uint8_t> pathFile(const std::vector<_sSerial::_sVector3d>& points) {
  // The header is 32 bytes: the tag, the byte size of the point data, the point count, then 16
  // bytes of zero padding. Every point takes 16 bytes after it, so 100 points store a size of 1600
  // and give a file of 1632 bytes. Both counts come from the same vector and cannot disagree.
  std::vector<uint8_t> bytes = {'P', 'a', 't', 'h', 'P', 0, 0, 0};
  const auto put32 = [&](uint32_t v) {
    // Least significant byte first, whatever the byte order of the machine running the test.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put32(static_cast<uint32_t>(points.size() * 16));
  put32(static_cast<uint32_t>(points.size()));
  bytes.resize(32, 0);
  for (const auto& p : points) {
    // The fourth float is filler that brings a point to the 16 bytes counted in the header.
    for (float f : {p.x, p.y, p.z, 0.0f}) {
      uint32_t w;
      std::memcpy(&w, &f, 4);
      put32(w);
    }
  }
  return bytes;
}

class OtherCarTest : public SoundFixture {
protected:
  // The working directory is saved before it is changed, because TearDown returns to it. The sound
  // is built last, and the step and the cleared log after it keep the calls of its start out of
  // what the tests read.
  void SetUp() override {
    SoundFixture::SetUp();
    ASSERT_NE(getcwd(cwd_, sizeof cwd_), nullptr);
    ASSERT_EQ(chdir(temp_->path().c_str()), 0);
    std::vector<_sSerial::_sVector3d> points;
    // Points lie 10 units apart along z, so a path index is z / 10: index 50 is z = 500.
    for (int i = 0; i < 100; ++i) points.push_back({0.0f, 0.0f, 10.0f * static_cast<float>(i)});
    const std::vector<uint8_t> bytes = pathFile(points);
    ASSERT_TRUE(path_.loadFromMemory(bytes.data(), bytes.size()));
    race_.path = &path_;
    race_.actors[0] = &player_;
    race_.actors[1] = &other_;
    // The other car at path index 50 (z = 500), the player 10 behind.
    other_.pathIndex = 50.0f;
    other_.placeAt({0.0f, 0.0f, 500.0f});
    player_.placeAt({0.0f, 0.0f, 490.0f});
    // A fixed seed makes the random draws repeat, which the exact counts and the hash further down
    // rely on.
    _sRandom::initRandMT(12345);
    sound_ = std::make_unique<cEngineSoundOtherCar>(manager(), 4, false);
    sound_->start();
    stepAudio(1);
    media::clearCallLog();
  }
  // The sound was built on the fixture's manager, so it is destroyed before the base class tears
  // down.
  void TearDown() override {
    sound_.reset();
    EXPECT_EQ(chdir(cwd_), 0);
    SoundFixture::TearDown();
  }
  void frame() { sound_->execute(&race_, &other_.current); }
  std::vector<int64_t> controls() const {
    std::vector<int64_t> out;
    for (const media::KitCall& c : callsOn("criAuPly_SetControlIcs", sound_->getEngineVoice()->player)) {
      out.push_back(c.i[0]);
    }
    return out;
  }

  char cwd_[4096];
  FakeLevels levels_;
  // Takes the address of levels_, so it must stay declared after it: members are constructed in
  // declaration order.
  InstalledLevels installed_{&levels_};
  cPathUtil path_;
  FakeActor player_, other_;
  FakeRace race_;
  std::unique_ptr<cEngineSoundOtherCar> sound_;
};

TEST(OtherCarGears, FactorsComeFromTheGearTable) {
  const float expected[5] = {0.26f, 0.55f, 0.70f, 0.85f, 1.0f};
  for (int g = 1; g <= 5; ++g) EXPECT_FLOAT_EQ(cEngineSoundOtherCar::gearFactor(g), expected[g - 1]);
  EXPECT_FLOAT_EQ(SetGear[0][0][0], 0.77f);
  EXPECT_FLOAT_EQ(SetGear[7][1][8], 445.8f);
  EXPECT_FLOAT_EQ(SetGear[3][1][21], 10.0f);
}

// With 0.26 as the factor of gear 1, the pseudo rpm is 400 + 0.4 / 0.26 = 401.54 from the first
// frame on, while the control sent to the kit needs time to settle. That is why just the last 40
// values are checked; the size assertion also keeps sent.size() - 40 from wrapping below zero.
TEST_F(OtherCarTest, AStandingCarSettlesBetween393And396) {
  for (int i = 0; i < 1500; ++i) {
    frame();
    EXPECT_NEAR(sound_->getPseudoRpm(), 400.0f + 0.4f / 0.26f, 1e-3f);
  }
  const std::vector<int64_t> sent = controls();
  ASSERT_GT(sent.size(), 50u);
  for (size_t i = sent.size() - 40; i < sent.size(); ++i) {
    EXPECT_GE(sent[i], 393);
    EXPECT_LE(sent[i], 396);
  }
  EXPECT_EQ(sound_->getHistory(sound_->getHistoryIndex() + 7).slControl, 393);
}

TEST_F(OtherCarTest, AtSpeed150ThePseudoRpmCyclesFrom1000To700) {
  other_.current.speed = 150.0f;
  int drops = 0;
  float last = 0.0f;
  for (int i = 0; i < 4100; ++i) {
    frame();
    EXPECT_EQ(sound_->getPseudoGear(), 5);
    const float rpm = sound_->getPseudoRpm();
    // A fall in rpm marks the end of a climb, and it must land on 700 exactly. Starting last at 0
    // keeps the first frame from counting as a drop.
    if (rpm < last) {
      ++drops;
      EXPECT_FLOAT_EQ(rpm, 700.0f);
    }
    EXPECT_LE(rpm, 1000.0f);
    last = rpm;
  }
  EXPECT_EQ(drops, 3);
  for (int64_t c : controls()) EXPECT_LE(c, 1000);
}

TEST_F(OtherCarTest, DownshiftsWaitForFivePercentBelowTheLimit) {
  struct Case {
    float ratio;
    int32_t gear;
  };
  for (const Case& c : {Case{0.42f, 3}, Case{0.40f, 2}}) {
    // Each case starts again from gear 3, so the result does not depend on the case before. The
    // speeds are 0.42 x 180 = 75.6, which holds the gear, and 0.40 x 180 = 72, which drops it to
    // 2.
    sound_->setPseudoGear(3);
    other_.current.speed = c.ratio * 180.0f;
    frame();
    EXPECT_EQ(sound_->getPseudoGear(), c.gear) << c.ratio;
  }
}

TEST_F(OtherCarTest, TheGainFallsWithDistance) {
  struct Case {
    float d, gain;
  };
  // The gain is read after a single frame, so it has to follow the distance at once, without
  // smoothing. Zero is expected at both ends: at 77 units and also when the two cars share one
  // position.
  for (const Case& c : {Case{38.5f, 0.75f}, Case{10.0f, 0.8f}, Case{77.0f, 0.0f}, Case{0.0f, 0.0f}}) {
    player_.placeAt({0.0f, 0.0f, 500.0f - c.d});
    frame();
    EXPECT_NEAR(sound_->fGain, c.gain, 1e-5f) << c.d;
  }
}

TEST_F(OtherCarTest, ThePanMovesTowardsTheSideByTwoPercent) {
  other_.placeAt({1.5f, 0.0f, 500.0f});  // s = 1.5: the right of the path's direction
  float expected = 0.0f;
  for (int i = 0; i < 400; ++i) {
    frame();
    // Pan is the side value times 30. Each frame covers 2 % of what is left to the target -0.95:
    // the first gives -0.57, the second -1.1286. After 400 frames about 0.009 of the 28.5 remains,
    // just inside the 0.01 allowed below.
    expected = (expected / 30.0f + (-0.95f - expected / 30.0f) * 0.02f) * 30.0f;
    ASSERT_NEAR(sound_->getPan(), expected, 1e-3f) << i;
  }
  EXPECT_NEAR(sound_->getPan(), -28.5f, 0.01f);
  const auto pans = callsOn("criAuPly_SetPan3dAngleOffset", sound_->getEngineVoice()->player);
  ASSERT_EQ(pans.size(), 400u);
  EXPECT_NEAR(pans.back().f[0], expected, 1e-3);
}

TEST_F(OtherCarTest, ACarApproachingRaisesNoPitchAndALeavingOneLowersIt) {
  // The other car pulls away at 0.5 units a frame: r = 1.5 / 1.0 > 1 is limited to 1, no shift.
  for (int i = 0; i < 5; ++i) {
    // The old position goes into the ring before the car moves, so the difference between ring and
    // current is this frame's movement.
    other_.ring[static_cast<size_t>(other_.ringIndex)].position = other_.current.position;
    other_.current.position.z += 0.5f;
    frame();
  }
  EXPECT_EQ(sound_->slPartPitch, 0);
  // The player closes in at 0.9 a frame: r = (1.5 - 0.9) / 1.5 < 1, a positive shift.
  other_.placeAt({0.0f, 0.0f, 500.0f});
  for (int i = 0; i < 12; ++i) {
    player_.ring[0].position = player_.current.position;
    player_.current.position.z += 0.9f;
    frame();
  }
  EXPECT_GT(sound_->slPartPitch, 0);
  EXPECT_LE(sound_->slPartPitch, 600);
}

TEST_F(OtherCarTest, WithoutTheOtherActorNothingReachesTheKit) {
  race_.actors[1] = nullptr;
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(sound_->fGain, 0.0f);
  EXPECT_TRUE(media::callLog().empty());
  // The other actor is put back first, so that the player is the one missing actor in the second
  // half.
  race_.actors[1] = &other_;
  race_.actors[0] = nullptr;
  frame();
  EXPECT_TRUE(media::callLog().empty());
}

TEST_F(OtherCarTest, APathWithoutDirectionGivesSideZero) {
  // These points differ in height alone, so the path has no length in the ground plane and
  // normalising its direction would divide by zero. The NaN check catches that; the single point
  // below has no following point to take a direction from.
  const std::vector<uint8_t> flat = pathFile({{1.0f, 0.0f, 1.0f}, {1.0f, 5.0f, 1.0f}, {1.0f, 5.0f, 1.0f}});
  cPathUtil still;
  ASSERT_TRUE(still.loadFromMemory(flat.data(), flat.size()));
  race_.path = &still;
  other_.pathIndex = 0.0f;
  frame();
  EXPECT_FALSE(std::isnan(sound_->getPan()));
  EXPECT_NEAR(sound_->getPan(), 0.25f * 0.02f * 30.0f, 1e-5f);  // s = 0: target +0.25
  const std::vector<uint8_t> single = pathFile({{0.0f, 0.0f, 0.0f}});
  cPathUtil one;
  ASSERT_TRUE(one.loadFromMemory(single.data(), single.size()));
  race_.path = &one;
  frame();
  EXPECT_FALSE(std::isnan(sound_->getPan()));
}

TEST_F(OtherCarTest, GoldenTraceOfAScriptedRace) {
  // Both cars drive along the path at changing speeds, the other weaving across it; the kit's
  // controls, volumes, part pitches and pans are folded into one hash.
  race_.courseId = 0x10000000u;  // reverse
  // One hash stands for the whole trace. Folding multiplies after each xor, so the order of the
  // calls counts as well as their values.
  uint64_t hash = 1469598103934665603ull;
  const auto fold = [&hash](int64_t v) {
    hash ^= static_cast<uint64_t>(v);
    hash *= 1099511628211ull;
  };
  for (int i = 0; i < 600; ++i) {
    other_.current.speed = 100.0f + 80.0f * std::sin(static_cast<float>(i) * 0.01f);
    // The index runs from -4 to 3 to cover negative values; adding 8 before the remainder maps it
    // to a valid slot, -4 to 4 and 3 to 3.
    other_.ringIndex = (i % 8) - 4;
    other_.ring[static_cast<size_t>((other_.ringIndex + 8) % 8)].position = other_.current.position;
    other_.current.position = {3.0f * std::sin(static_cast<float>(i) * 0.05f), 0.0f, 500.0f - 0.4f * static_cast<float>(i)};
    other_.pathIndex = other_.current.position.z / 10.0f;
    player_.ring[0].position = player_.current.position;
    // The player moves 0.05 less per frame than the other car, so the gap shrinks from 30 units to
    // 0.05 by the last frame and the trace passes through many distances.
    player_.current.position = {0.0f, 0.0f, 470.0f - 0.35f * static_cast<float>(i)};
    frame();
  }
  for (const media::KitCall& c : media::callLog()) {
    fold(c.i[0]);
    // Rounded to thousandths, which hides most tiny floating-point differences. The names of the
    // calls are not folded, just their first integer and first float.
    fold(static_cast<int64_t>(std::lround(c.f[0] * 1000.0)));
  }
  EXPECT_EQ(hash, 13625436947565116917ull);
}

}  // namespace
}  // namespace soundtest
