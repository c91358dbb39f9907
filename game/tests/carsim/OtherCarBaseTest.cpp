// The other-car base: body corners from the car table, speed and tyre smoke from the pose
// change (a placement jump keeps both), the brake-disc glow by speed and brake, the road and
// wall queries kept per slot in the car state, and the exhaust cue of the flag word with its
// volume floor and pan on the application's other-car player.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/seam/AppSound.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/OtherCarBase.h"
#include "game/course/CourseCollision.h"
#include "game/course/RoadCollision.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/sound/CueSheet.h"
#include "game/sound/EngineSoundOtherCar.h"
#include "game/sound/Manager.h"
#include "game/sound/inc/cuesheet.h"
#include "game/tests/carsim/CarCueFixture.h"
#include "game/tests/carsim/GridRoad.h"
#include "game/tests/course/RoadMeshes.h"
#include "game/tests/sound/SoundFixture.h"
#include "platform/tests/TempDir.h"

namespace {

using _sSerial::_sVector3d;

// A program of the base alone, as a stream car would use it.
class BaseCar : public cOtherCarBase {
public:
  void init(unsigned long) override {}
};

// One car (maker 0, model 3) with soft parameters 0.1, 0.2, ... so every corner value tells
// which parameter it came from.
class OneCarDB : public cCarDB {
public:
  OneCarDB() {
    nMakerCount = 1;
    carCounts = {4};
    carLists.resize(1);
    carLists[0] = std::make_unique<cCarData[]>(4);
    for (int32_t c = 0; c < 4; ++c) {
      cCarData& d = carLists[0][c];
      d.pDefaultSpec = std::make_unique<cCarSpec>();
      d.pDefaultSpec->nCarID = static_cast<uint32_t>(c);
      d.pSoftParam = std::make_unique<float[]>(cCarData::kSoftParamCount);
      for (int32_t k = 0; k < cCarData::kSoftParamCount; ++k) {
        d.pSoftParam[static_cast<size_t>(k)] = c == 3 ? 0.1f * static_cast<float>(k + 1) : 9.0f;
      }
    }
    nCarTotal = 4;
    publish();
  }
  ~OneCarDB() override { unpublish(); }
  int32_t prepare() override { return 0; }
};

class OtherCarBaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    state_.init();
    car_.ppCarState = &slot_;
  }
  // The car at z along its forward axis (unit rotation), wheels 1.2 m either side.
  void placeAt(float z, float wheelShift = 0.0f) {
    state_.matrix = _sSerial::_sMatrix34::unit;
    state_.matrix.m[2][3] = z;
    const float wx[4] = {0.8f, -0.8f, 0.8f, -0.8f};
    const float wz[4] = {1.3f, 1.3f, -1.3f, -1.3f};
    for (int i = 0; i < 4; ++i) {
      state_.tireMatrix[i] = _sSerial::_sMatrix34::unit;
      state_.tireMatrix[i].m[0][3] = wx[i] + wheelShift;
      state_.tireMatrix[i].m[2][3] = z + wz[i];
    }
  }

  cCarState state_;
  cCarState* slot_ = &state_;
  BaseCar car_;
};

TEST_F(OtherCarBaseTest, CornersComeFromTheCarTableAndTheWheelsFromTheCarState) {
  OneCarDB db;
  cCarSpec spec;
  spec.nCarID = 3;
  car_.pCarSpec = &spec;
  placeAt(5.0f);
  car_.v3PrevPosition = {1.0f, 1.0f, 1.0f};
  car_.initCollyAndEffect();
  // q4 0.5, q5 0.6, q6 0.7, q7 0.8, q9 1.0, q12 1.3.
  const float y = -(1.0f + 1.3f);
  const _sVector3d expected[4] = {{0.5f, y, 0.7f}, {-0.5f, y, 0.7f}, {0.6f, y, -0.8f}, {-0.6f, y, -0.8f}};
  for (int c = 0; c < 4; ++c) {
    EXPECT_FLOAT_EQ(car_.v3BodyCorner[c].x, expected[c].x) << c;
    EXPECT_FLOAT_EQ(car_.v3BodyCorner[c].y, expected[c].y) << c;
    EXPECT_FLOAT_EQ(car_.v3BodyCorner[c].z, expected[c].z) << c;
    EXPECT_FLOAT_EQ(car_.v3PrevWheel[c].z, state_.tireMatrix[c].m[2][3]) << c;
  }
  EXPECT_FLOAT_EQ(car_.v3PrevPosition.z, 0.0f);

  // Without a car state the previous wheels are cleared.
  car_.ppCarState = nullptr;
  car_.initCollyAndEffect();
  EXPECT_FLOAT_EQ(car_.v3PrevWheel[2].z, 0.0f);
}

TEST_F(OtherCarBaseTest, HalfAMetreAFrameShows108AndAJumpKeepsSpeedAndSmoke) {
  placeAt(0.0f);
  car_.initCollyAndEffect();
  car_.tickCollyAndEffect();
  // 0.5 m forward, the wheels slid 0.1 m sideways: smoke (0.1^2 x 50) x 0.52.
  placeAt(0.5f, 0.1f);
  car_.tickCollyAndEffect();
  EXPECT_NEAR(state_.speed, 108.0f, 1e-3f);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(state_.tireSmoke[i], 0.5f * 0.52f, 1e-4f) << i;
  // Backwards is negative speed.
  placeAt(0.25f, 0.1f);
  car_.tickCollyAndEffect();
  EXPECT_NEAR(state_.speed, -54.0f, 1e-3f);
  EXPECT_NEAR(state_.tireSmoke[0], 0.0f, 1e-6f);
  // Placed 2 m on, the wheels jumping sideways: both stay.
  state_.tireSmoke[1] = 0.3f;
  placeAt(2.25f, 0.6f);
  car_.tickCollyAndEffect();
  EXPECT_NEAR(state_.speed, -54.0f, 1e-3f);
  EXPECT_FLOAT_EQ(state_.tireSmoke[1], 0.3f);
  // The jump became the previous pose: the next small move is motion again.
  placeAt(2.75f, 0.6f);
  car_.tickCollyAndEffect();
  EXPECT_NEAR(state_.speed, 108.0f, 1e-3f);
}

TEST_F(OtherCarBaseTest, BrakeGlowRisesBySpeedTimesBrakeAndCoolsBelow20) {
  struct Case {
    float kmh;
    int frames;
    float start, glow;
  };
  const Case cases[] = {
      {60.0f, 30, 0.0f, 1.0f},                  // u = 1: 1/30 a frame
      {60.0f, 15, 0.0f, 0.5f},
      {30.0f, 12, 0.0f, 12.0f * 0.25f / 30.0f},  // u = 0.25
      {100.0f, 10, 0.0f, 10.0f / 30.0f},        // u above 1: 1/30
      {100.0f, 40, 0.0f, 1.0f},                 // limited to 1
      {20.0f, 10, 0.5f, 0.5f - 10 * 0.015f},    // u = 0: cools
      {20.0f, 50, 0.5f, 0.0f},                  // not below 0
  };
  for (const Case& c : cases) {
    const float step = c.kmh / cOtherCarBase::kFrameToKmh;
    placeAt(0.0f);
    car_.initCollyAndEffect();
    car_.tickCollyAndEffect();
    for (float& g : state_.brakeHeat) g = c.start;
    state_.brake = 1.0f;
    for (int f = 1; f <= c.frames; ++f) {
      placeAt(step * static_cast<float>(f));
      car_.tickCollyAndEffect();
    }
    EXPECT_NEAR(state_.speed, c.kmh, 1e-2f) << c.kmh;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(state_.brakeHeat[i], c.glow, 2e-4f) << c.kmh << " " << c.frames;
  }
}

TEST_F(OtherCarBaseTest, TheRoadAndWallResultsStayPerSlot) {
  vantortest::TempDir dir{"vantor-othercar-"};
  ASSERT_TRUE(dir.made());
  // A 10 m square of road at height 0 whose right half (x >= 5) is a wall.
  coursewriter::RoadMesh m;
  roadmeshes::grid(
      m, 10, 10, 1.0f, [](float, float) { return 0.0f; },
      [](int column, int) { return static_cast<uint16_t>(column >= 5 ? 0x8000 : 0x10); });
  cCourseCollision road;
  ASSERT_TRUE(gridroad::load(road, dir, m));
  car_.pRoad = &road;

  // The car at (2, 0.5, 3); wheel 0 off the square.
  placeAt(3.0f);
  state_.matrix.m[0][3] = 2.0f;
  state_.matrix.m[1][3] = 0.5f;
  for (int i = 0; i < 4; ++i) {
    state_.tireMatrix[i].m[0][3] += 2.0f;
    state_.tireMatrix[i].m[1][3] = 0.3f;
  }
  state_.tireMatrix[0].m[0][3] = -4.0f;
  car_.initCollyAndEffect();
  car_.tickCollyAndEffect();
  const cCrsColliResult& body = state_.collision[cOtherCarBase::kSlotBody];
  EXPECT_TRUE(body.bHit);
  EXPECT_NEAR(body.fHeight, 0.5f, 1e-4f);
  EXPECT_FALSE(state_.collision[cOtherCarBase::kSlotWheel + 0].bHit);
  EXPECT_TRUE(state_.collision[cOtherCarBase::kSlotWheel + 1].bHit);
  EXPECT_NEAR(state_.collision[cOtherCarBase::kSlotWheel + 1].fHeight, 0.3f, 1e-4f);
  EXPECT_FLOAT_EQ(car_.v3PrevPosition.x, 2.0f);
  EXPECT_FLOAT_EQ(car_.v3PrevWheel[0].x, -4.0f);
  for (int c = 0; c < 4; ++c) EXPECT_FALSE(state_.collision[cOtherCarBase::kSlotCorner + c].bHit) << c;

  // Moved to x 4.5: corner 2 reaches 1 m to the right into the wall, the others stay on the road.
  state_.matrix.m[0][3] = 4.5f;
  car_.v3BodyCorner[2] = {1.0f, 0.0f, 0.0f};
  car_.tickCollyAndEffect();
  for (int c = 0; c < 4; ++c) {
    const cCrsColliResult& r = state_.collision[cOtherCarBase::kSlotCorner + c];
    EXPECT_EQ(r.bHit && (r.ulAttribute & 0x8000u) != 0, c == 2) << c;
  }
  cClearCurrentRoad();
}

// The cue step on the data tree's effect sheet.
class OtherCarCues : public carcue_test::CarCueFixture {
protected:
  // An engine sound whose pan the test sets.
  class PannedSound : public cEngineSoundOtherCar {
  public:
    using cEngineSoundOtherCar::cEngineSoundOtherCar;
    void setPan(float pan) { fPan = pan; }
  };

  void SetUp() override {
    CarCueFixture::SetUp();
    if (HasFatalFailure()) return;
    loadCarCueSheet(4);
    if (HasFatalFailure()) return;
    ASSERT_EQ(kit_->reserveHandles(app_.pCueSheetSE, 1, &app_.pOtherCarSE), 1);
    stepAudio(1);
    state_.init();
    car_.ppCarState = &slot_;
  }
  void TearDown() override {
    delete car_.pEngineSound;
    car_.pEngineSound = nullptr;
    CarCueFixture::TearDown();
  }
  struct Heard {
    std::vector<std::string> cues;
    std::vector<double> volumes, pans;
  };
  Heard frame() {
    media::clearCallLog();
    car_.tickSE();
    Heard h;
    for (const media::KitCall& c : calls("criAuPly_PlayCue")) {
      EXPECT_EQ(c.object, app_.pOtherCarSE->player);
      h.cues.push_back(cueName(c.i[0]));
    }
    for (const media::KitCall& c : callsOn("criAuPly_SetVolume", app_.pOtherCarSE->player)) h.volumes.push_back(c.f[0]);
    for (const media::KitCall& c : callsOn("criAuPly_SetPan3dAngleOffset", app_.pOtherCarSE->player)) {
      h.pans.push_back(c.f[0]);
    }
    return h;
  }

  cCarState state_;
  cCarState* slot_ = &state_;
  BaseCar car_;
};

using Names = std::vector<std::string>;

TEST_F(OtherCarCues, TheFlagWordChoosesOneCueWithItsVolumeAndPan) {
  // Without an engine sound nothing plays.
  state_.flags = cOtherCarBase::kFLAG_AFTERFIRE;
  EXPECT_TRUE(frame().cues.empty());

  auto* sound = new PannedSound(manager(), 0, false);
  car_.pEngineSound = sound;
  struct Case {
    uint32_t flags;
    float gain, pan;
    Names cues;
    double volume, panOffset;
  };
  const Case cases[] = {
      {0x0u, 0.5f, 0.0f, {}, 0, 0},
      {0x1u | 0x4u | 0x20u, 0.5f, 0.0f, {}, 0, 0},
      {0x2u, 0.5f, 15.0f, {"afterfire"}, 0.5, 0.5},
      {0x40u, 0.25f, -30.0f, {"missfiresys_rival"}, 0.25, -1.0},
      {0x42u, 0.8f, 6.0f, {"missfiresys_rival"}, 0.8, 0.2},  // both bits: only the misfire
      {0x2u, 0.0f, 0.0f, {"afterfire"}, 0.001, 0.0},          // silent engine: the floor
      {0x2u, 3.0f, 0.0f, {"afterfire"}, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    state_.flags = c.flags;
    sound->fGain = c.gain;
    sound->setPan(c.pan);
    const Heard h = frame();
    EXPECT_EQ(h.cues, c.cues) << std::hex << c.flags;
    if (c.cues.empty()) continue;
    ASSERT_EQ(h.volumes.size(), 1u) << std::hex << c.flags;
    EXPECT_NEAR(h.volumes[0], c.volume, 1e-6) << std::hex << c.flags;
    ASSERT_EQ(h.pans.size(), 1u);
    EXPECT_NEAR(h.pans[0], c.panOffset, 1e-6) << std::hex << c.flags;
  }
  // The flag held over two frames plays twice: the programs keep it one frame per event.
  state_.flags = 0x2u;
  EXPECT_EQ(frame().cues, Names{"afterfire"});
  EXPECT_EQ(frame().cues, Names{"afterfire"});
}

}  // namespace
