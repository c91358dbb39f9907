// The player car's sound step on the data tree's car cue sheet, heard through the sound kit's
// call log: the collision cues with their hold, the road joint, the rev-limit alert, the
// blow-off latch of a turbo car, the wet send, the tyre voices and the squeal of a standing
// start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "game/app/Actor.h"
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/AppSound.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/KelmCar.h"
#include "game/carsim/KelmCarTables.h"
#include "game/carsim/seam/RivalLights.h"
#include "game/character/Monologue.h"
#include "game/sound/CueSheet.h"
#include "game/sound/EngineSound.h"
#include "game/sound/inc/cuesheet.h"
#include "game/tests/carsim/CarCueFixture.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/sound/SoundFixture.h"

namespace {

constexpr uint32_t kWallAttr = 0x8000;

class KelmCarCues : public carcue_test::CarCueFixture {
protected:
  void SetUp() override {
    CarCueFixture::SetUp();
    if (HasFatalFailure()) return;
    app_.setDefAllVol();
    app_.ulGameMode = cApplication::kGAME_MODE_TIME_ATTACK;
    loadCarCueSheet(24);
    if (HasFatalFailure()) return;
    kit_->reserveHandles(app_.pCueSheetSE, 1, &app_.pAmbientSE);
    kit_->reserveHandles(app_.pCueSheetSE, 1, &app_.pOtherCarSE);
    kit_->reserveHandles(app_.pCueSheetSE, 2, app_.pCoinSE);
    ASSERT_EQ(kit_->reserveHandles(app_.pCueSheetSE, cApplication::kCarSECount, app_.pCarSE),
              cApplication::kCarSECount);
    stepAudio(1);
    car_.ppCarState = &slot_;
    car_.bRacing = true;
    car_.slCarID = 0x000;
    CAR_WORK& w = *car_.pWork;
    w.slCarIndex = 0;
    w.slGear = w.slPrevGear = 3;
    w.slTopGear = 5;
    state_.speed = 10.0f;  // below the speed of the area and scrape loops
    media::clearCallLog();
  }
  void TearDown() override {
    delete car_.pEngineSound;
    car_.pEngineSound = nullptr;
    CarCueFixture::TearDown();
  }

  // One sound step; the cues it started by name, in order.
  std::vector<std::string> frame() {
    media::clearCallLog();
    car_.stepSound();
    ++car_.slFrame;
    std::vector<std::string> names;
    for (const media::KitCall& c : calls("criAuPly_PlayCue")) names.push_back(cueName(c.i[0]));
    return names;
  }
  // The cues started on one numbered player slot in the last frame.
  std::vector<std::string> playedOn(int32_t slot) const {
    std::vector<std::string> names;
    const caPlayAudio* h = app_.pCarSE[slot];
    for (const media::KitCall& c : calls("criAuPly_PlayCue")) {
      if (h->player != nullptr && c.object == h->player) names.push_back(cueName(c.i[0]));
    }
    return names;
  }
  void touchCorners(std::initializer_list<int> corners, bool guardRail) {
    for (int i = 0; i < 4; ++i) {
      cCrsColliResult& r = state_.collision[5 + i];
      const bool on = std::find(corners.begin(), corners.end(), i) != corners.end();
      r.bHit = on;
      r.ulAttribute = on ? kWallAttr : 0u;
      r.bSideMark = on && guardRail;
    }
  }
  void tyres(uint32_t attribute, std::initializer_list<int> which = {0, 1, 2, 3}) {
    for (int i = 0; i < 4; ++i) {
      cCrsColliResult& r = state_.collision[1 + i];
      const bool on = std::find(which.begin(), which.end(), i) != which.end();
      r.bHit = on;
      r.ulAttribute = on ? attribute : 0u;
    }
  }
  void giveEngineSound() {
    car_.pEngineSound = new EngineSound(manager(), 0, false, false, false, 0, false);
    stepAudio(1);
    car_.pEngineSound->start();
  }

  cCarState state_;
  cCarState* slot_ = &state_;
  cKelmCar car_{kCAR_DRIVE_MODE_PLAYER, nullptr};
};

using Names = std::vector<std::string>;

TEST_F(KelmCarCues, AWallOrGuardRailTouchPlaysOneCueBySide) {
  struct Case {
    const char* what;
    std::initializer_list<int> corners;
    bool guardRail;
    float push;  // |x| + |z| of the wall push
    Names cues;
  };
  const Case cases[] = {
      {"guard rail, both front corners", {0, 1}, true, 0.0f, {"collision_guard_light_c"}},
      {"guard rail, both front corners, hard", {0, 1}, true, 0.2f, {"collision_guard_strong_c"}},
      {"guard rail, both rear corners", {2, 3}, true, 0.0f, {"collision_guard_light_c"}},
      {"guard rail, the left corners only", {0, 2}, true, 0.0f, {"collision_guard_light_l"}},
      {"guard rail, front left and rear right", {0, 3}, true, 0.1f, {"collision_guard_light_l", "collision_guard_light_r"}},
      {"wall, both front corners", {0, 1}, false, 0.0f, {"collision_wall_light_c"}},
      {"wall, front right, hard", {1}, false, 0.18f, {"collision_wall_strong_r"}},
      {"no wall attribute", {}, false, 0.0f, {}},
  };
  for (const Case& c : cases) {
    car_.ulRoadCuesPrev = 0;
    car_.slCollisionHold = 0;
    car_.pWork->fWallPushX = c.push * 0.5f;
    car_.pWork->fWallPushZ = -c.push * 0.5f;
    touchCorners(c.corners, c.guardRail);
    EXPECT_EQ(frame(), c.cues) << c.what;
    EXPECT_EQ(frame(), Names{}) << c.what << ": held, no new cue";
  }
  // A corner whose result has no wall bit is no contact.
  touchCorners({}, false);
  car_.ulRoadCuesPrev = 0;
  car_.slCollisionHold = 0;
  state_.collision[5].bHit = true;
  state_.collision[5].ulAttribute = 0x7FFF;
  EXPECT_EQ(frame(), Names{});
}

TEST_F(KelmCarCues, ASecondTouchWithinFourFramesPlaysNothing) {
  // Touch, leave, touch again: the hold of four frames swallows every touch until it has
  // counted down.
  std::vector<int> heard;
  for (int f = 0; f < 12; ++f) {
    const bool touching = f % 2 == 0;  // a new rising edge every second frame
    touchCorners(touching ? std::initializer_list<int>{0} : std::initializer_list<int>{}, true);
    const Names cues = frame();
    if (!cues.empty()) {
      EXPECT_EQ(cues, Names{"collision_guard_light_l"}) << f;
      heard.push_back(f);
    }
  }
  EXPECT_EQ(heard, (std::vector<int>{0, 6}));
  // The car hitting the other car comes first, and never after the goal.
  car_.slCollisionHold = 0;
  car_.ulRoadCuesPrev = 0;
  touchCorners({0, 1}, false);
  car_.pWork->bCarHit = 1;
  EXPECT_EQ(frame(), Names{"collision_car_strong_c"});
  car_.slCollisionHold = 0;
  car_.ulRoadCuesPrev = 0;
  touchCorners({}, false);
  car_.bFinished = true;
  EXPECT_EQ(frame(), Names{});
}

TEST_F(KelmCarCues, ARoadJointPlaysOnceOnEntry) {
  std::vector<int> heard;
  for (int f = 0; f < 20; ++f) {
    const bool onJoint = f < 8 || f >= 12;
    tyres(onJoint ? 0x1Bu : 0x01u, {0, 1});  // low nibble 11 is a joint
    const Names cues = frame();
    EXPECT_EQ(car_.pWork->bRumble, onJoint ? 1 : 0) << f;
    if (std::find(cues.begin(), cues.end(), "road_connection") != cues.end()) heard.push_back(f);
  }
  EXPECT_EQ(heard, (std::vector<int>{0, 12}));
  // The fourth course keeps its rumble flag clear, the cue sounds all the same.
  tyres(0x01u);
  frame();
  car_.pWork->slCourseNumber = 4;
  tyres(0x0Bu);
  EXPECT_EQ(frame(), Names{"road_connection"});
  EXPECT_EQ(car_.pWork->bRumble, 0);
}

TEST_F(KelmCarCues, TheRoadCuesOfDrainsPuddlesAndLandings) {
  struct Case {
    const char* what;
    int32_t course;
    uint32_t attribute;
    std::initializer_list<int> tyres;
    Names cues;
  };
  const Case cases[] = {
      {"an open drain on the left", 0, 0x2E, {0}, {"mizootoshi_l"}},
      {"a drain cap on the right", 0, 0x30, {3}, {"roadside_drain_cap_stomp_r"}},
      {"a drain on the left", 0, 0x21, {2}, {"roadside_drain_stomp_l"}},
      {"the third course's open drain", 3, 0x20, {1}, {"mizootoshi_r"}},
      {"no plain drain on the third course", 3, 0x21, {1}, {}},
      {"puddles on both sides", 0, 0x08, {0, 1}, {"puddle_stomp_norm_l", "puddle_stomp_norm_r"}},
  };
  for (const Case& c : cases) {
    tyres(0);
    frame();
    car_.pWork->slCourseNumber = c.course;
    tyres(c.attribute, c.tyres);
    EXPECT_EQ(frame(), c.cues) << c.what;
    EXPECT_EQ(frame(), Names{}) << c.what << ": still on it";
  }
  tyres(0);
  car_.bLanded = false;
  frame();
  car_.bLanded = true;
  EXPECT_EQ(frame(), Names{"car_landing"});
}

TEST_F(KelmCarCues, TheRevAlertAfterFortyFramesInFirstGearOnTheSecondAbove) {
  struct Case {
    const char* what;
    int32_t carId;
    int32_t gear;
    int heardAt;  // -1: never
    const char* cue;
  };
  const Case cases[] = {
      {"first gear", 0x300, 1, 40, "revalert_dunmere"},
      {"second gear", 0x300, 2, 1, "revalert_dunmere"},
      {"a shared alert", 0x305, 4, 1, "revalert_dunmere_sport"},
      {"no alert for the family", 0x000, 1, -1, nullptr},
  };
  for (const Case& c : cases) {
    car_.slCarID = c.carId;
    CAR_WORK& w = *car_.pWork;
    w.slGear = w.slPrevGear = c.gear;
    w.bLimiter = 1;
    int heard = -1;
    for (int f = 0; f < 60; ++f) {
      frame();
      const Names on = playedOn(cKelmCar::kSlotRevAlert);
      if (!on.empty()) {
        EXPECT_EQ(heard, -1) << c.what << ": once";
        EXPECT_EQ(on, Names{c.cue}) << c.what;
        heard = f;
      }
    }
    EXPECT_EQ(heard, c.heardAt) << c.what;
    EXPECT_EQ(car_.slRevAlertFrames, 60) << c.what;
    // Off the limiter the alert's player goes and the count starts again.
    const CriAuPlayer alert = app_.pCarSE[cKelmCar::kSlotRevAlert]->player;
    w.bLimiter = 0;
    frame();
    EXPECT_EQ(car_.slRevAlertFrames, 0) << c.what;
    EXPECT_EQ(callsOn("criAuPly_Destroy", alert).size(), alert != nullptr ? 1u : 0u) << c.what;
  }
}

TEST_F(KelmCarCues, ATurboCarsLiftAfterASteadyThrottleBlowsOffOnce) {
  CAR_WORK& w = *car_.pWork;
  w.ucTurbo = 1;
  w.fWheelRpm = 6000.0f;  // above the turbo threshold of 4000
  car_.slCarID = 0x101;
  const auto countBlowOffs = [&](int frames, float accel) {
    int n = 0;
    for (int f = 0; f < frames; ++f) {
      w.fAccel = accel;
      const Names cues = frame();
      n += static_cast<int>(std::count(cues.begin(), cues.end(), "blowoff_brannock"));
    }
    return n;
  };
  // Twenty steady frames are not enough.
  EXPECT_EQ(countBlowOffs(21, 1.0f), 0);
  EXPECT_EQ(w.slSteadyFrames, 20);
  EXPECT_EQ(countBlowOffs(1, 0.0f), 0) << "a lift after 20 steady frames";
  EXPECT_EQ(car_.ulCueLatch & 1u, 0u);
  // A gear change restarts the count.
  EXPECT_EQ(countBlowOffs(15, 1.0f), 0);
  w.slGear = 4;
  EXPECT_EQ(countBlowOffs(10, 1.0f), 0);
  EXPECT_EQ(w.slSteadyFrames, 9);
  EXPECT_EQ(countBlowOffs(15, 1.0f), 0);
  EXPECT_EQ(countBlowOffs(1, 0.0f), 1) << "a lift after 24 steady frames";
  EXPECT_EQ(car_.ulCueLatch & 1u, 1u);
  // The latch stays set: the cue does not sound again on later lifts.
  EXPECT_EQ(countBlowOffs(30, 1.0f) + countBlowOffs(5, 0.0f) + countBlowOffs(30, 1.0f) + countBlowOffs(1, 0.0f), 0);
  EXPECT_EQ(car_.ulCueLatch & 1u, 1u);
  EXPECT_NE(car_.ulCarCues & 0x40u, 0u);

  // Without a turbo, or below the threshold, nothing latches.
  for (const auto& [turbo, rpm] : {std::pair<uint8_t, float>{2, 6000.0f}, {1, 3900.0f}}) {
    cKelmCar other(kCAR_DRIVE_MODE_PLAYER, nullptr);
    other.ppCarState = &slot_;
    other.pWork->ucTurbo = turbo;
    other.pWork->fWheelRpm = rpm;
    for (int f = 0; f < 40; ++f) {
      other.pWork->fAccel = f < 30 ? 1.0f : 0.0f;
      other.stepSound();
    }
    EXPECT_EQ(other.ulCueLatch & 1u, 0u) << int(turbo) << " " << rpm;
  }
}

TEST_F(KelmCarCues, TheWetSendFadesInAndOutOverSixteenFrames) {
  giveEngineSound();
  const CriAuPlayer engine = car_.pEngineSound->getEngineVoice()->player;
  ASSERT_NE(engine, nullptr);
  // A car cue player that has sounded takes the send too.
  caPlayAudio* area = app_.pCarSE[cKelmCar::kSlotArea];
  kit_->play(app_.pCueSheetSE, area, "col_glass_area_lp");
  ASSERT_NE(area->player, nullptr);
  std::vector<double> engineWet, cueWet;
  for (int f = 0; f < 40; ++f) {
    tyres(f < 20 ? 0x16u : 0x01u, {2});  // low nibble 6: wet
    frame();
    const auto e = callsOn("criAuPly_SetWetSendLevel", engine);
    const auto a = callsOn("criAuPly_SetWetSendLevel", area->player);
    ASSERT_EQ(e.size(), 1u) << f;
    ASSERT_EQ(a.size(), 1u) << f;
    engineWet.push_back(e[0].f[0]);
    cueWet.push_back(a[0].f[0]);
    EXPECT_EQ(car_.bWetSend, f < 20 ? 1 : 0) << f;
  }
  for (int f = 0; f < 40; ++f) {
    const int step = f < 20 ? std::min(f + 1, 16) : std::max(16 - (f - 19), 0);
    EXPECT_FLOAT_EQ(engineWet[f], step / 16.0) << f;
    EXPECT_EQ(cueWet[f], f < 20 ? 1.0 : 0.0) << f;
  }
  EXPECT_EQ(car_.slWetLevel, 0);
}

TEST_F(KelmCarCues, TheTyreVoicesStartPannedFollowTheSlipAndStop) {
  CAR_WORK& w = *car_.pWork;
  w.fSpeedRatio = 0.5f;
  w.fDriftRate = 0.1f;
  w.fSlipRatio = 0.3f;  // c = int(0.26 x 196) = 50
  frame();
  caPlayAudio* out = app_.pCarSE[cKelmCar::kSlotTyresOut];
  caPlayAudio* in = app_.pCarSE[cKelmCar::kSlotTyresIn];
  ASSERT_EQ(car_.pTyreOutVoice, out);
  ASSERT_EQ(car_.pTyreInVoice, in);
  media::PlayerState outState, inState;
  ASSERT_TRUE(media::playerState(out->player, &outState));
  ASSERT_TRUE(media::playerState(in->player, &inState));
  EXPECT_EQ(outState.pan, 22.0f);
  EXPECT_EQ(inState.pan, -22.0f);
  EXPECT_EQ(outState.pitch, -1200.0f);
  const float volume = 190.0f * 50.0f / 255.0f / 255.0f;
  EXPECT_FLOAT_EQ(outState.volume, volume);
  EXPECT_EQ(car_.slTyreOutLevel, 50);
  // The same slip sets nothing; more slip sets the volume; none stops both.
  frame();
  EXPECT_TRUE(calls("criAuPly_SetVolume").empty());
  w.fSlipRatio = 0.5f;
  frame();
  EXPECT_EQ(callsOn("criAuPly_SetVolume", out->player).size(), 1u);
  const CriAuPlayer outPlayer = out->player;
  w.fSlipRatio = 0.0f;
  frame();
  EXPECT_EQ(callsOn("criAuPly_Destroy", outPlayer).size(), 1u);
  EXPECT_EQ(car_.pTyreOutVoice, nullptr);
  EXPECT_EQ(car_.pTyreInVoice, nullptr);
  // A slide the other way pans the other way.
  w.fDriftRate = -0.1f;
  w.fSlipRatio = 0.3f;
  frame();
  ASSERT_TRUE(media::playerState(app_.pCarSE[cKelmCar::kSlotTyresOut]->player, &outState));
  EXPECT_EQ(outState.pan, -22.0f);
}

TEST_F(KelmCarCues, ShiftCuesDrawFromTheSharedGenerator) {
  // A car whose spec asks for shift cues draws one number per shift.
  CAR_WORK& w = *car_.pWork;
  w.ulSpecFlags = 1u << 15;
  _sRandom::initRandMT(1234);
  uint32_t sequence[3];
  for (uint32_t& v : sequence) v = _sRandom::getRandMT_U32();
  _sRandom::initRandMT(1234);
  state_.slShiftDir = 1;
  EXPECT_EQ(frame(), Names{"shift_type_b"});
  state_.slShiftDir = 0;
  frame();
  state_.slShiftDir = -1;
  EXPECT_EQ(frame(), Names{"shift_type_a"});
  EXPECT_EQ(_sRandom::getRandMT_U32(), sequence[2]) << "one draw for each of the two shifts";
  // Without the spec's bit a shift is silent and draws nothing.
  w.ulSpecFlags = 0;
  _sRandom::initRandMT(1234);
  state_.slShiftDir = 1;
  EXPECT_EQ(frame(), Names{});
  EXPECT_EQ(_sRandom::getRandMT_U32(), sequence[0]);
  // Lights are heard switching on and off; the afterfire outranks the misfire.
  state_.slShiftDir = 0;
  frame();
  state_.flags = 0x1;
  EXPECT_EQ(frame(), Names{"retractable_light"});
  state_.flags = 0x0;
  EXPECT_EQ(frame(), Names{"retractable_light"});
  state_.flags = 0x42;
  EXPECT_EQ(frame(), Names{"afterfire"});
}

TEST_F(KelmCarCues, AStandingStartSquealsAtOnceThenSettles) {
  giveEngineSound();
  CAR_WORK& w = *car_.pWork;
  w.slGear = w.slPrevGear = 1;
  w.fRevBoost = 1200.0f;
  w.slCarIndex = 2;  // the standing-start pitch of this car is 500
  frame();
  // Sent at once at level 200, volume 700, then the smoothed values (14, 17, 35).
  const CriAuPlayer left = car_.pEngineSound->getSquealVoice(false)->player;
  const auto volumes = callsOn("criAuPly_SetVolume", left);
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_FLOAT_EQ(volumes[0].f[0], 65.0f * 700.0f / 65025.0f);
  EXPECT_FLOAT_EQ(volumes[1].f[0], 65.0f * 17.0f / 65025.0f);
  EXPECT_FLOAT_EQ(car_.fSkidLeft[0], 0.07f * 200.0f);
  EXPECT_FLOAT_EQ(car_.fSkidLeft[1], 0.07f * 255.0f);
  EXPECT_FLOAT_EQ(car_.fSkidLeft[2], 0.07f * 500.0f);
  // Off the race the six values are cleared.
  car_.bRacing = false;
  frame();
  EXPECT_EQ(car_.fSkidLeft[0], 0.0f);
  EXPECT_EQ(car_.fSkidRight[2], 0.0f);
}

}  // namespace

namespace {

TEST_F(KelmCarCues, StoryCountersCountASpellOfContactOnce) {
  car_.slSessionMode = cGameSession::kSESSION_MODE_STORY;
  // The frame's tick runs the sound step: the timer, 30 at construction, counts down.
  car_.tick(16);
  EXPECT_EQ(car_.slWallHitTimer, 29);
  for (int f = 0; f < 28; ++f) frame();
  touchCorners({3}, false);
  frame();
  EXPECT_EQ(car_.slWallHitCount, 0) << "not before 30 frames have passed";
  touchCorners({}, false);
  for (int f = 0; f < 29; ++f) frame();
  // A rear corner on a wall counts one hit.
  touchCorners({3}, false);
  frame();
  EXPECT_EQ(car_.slWallHitCount, 1);
  EXPECT_EQ(car_.getWallHitCount(), 1);
  // Scraping on keeps the timer up; 30 frames after the last contact a new one counts.
  for (int f = 0; f < 10; ++f) frame();
  EXPECT_EQ(car_.slWallHitCount, 1);
  touchCorners({}, false);
  for (int f = 0; f < 28; ++f) frame();
  touchCorners({0}, true);
  frame();
  EXPECT_EQ(car_.slWallHitCount, 1) << "29 frames after the last contact";
  touchCorners({}, false);
  for (int f = 0; f < 29; ++f) frame();
  touchCorners({0}, true);
  frame();
  EXPECT_EQ(car_.slWallHitCount, 2) << "30 frames after";
  // Hits against the other car count apart.
  car_.pWork->bCarHit = 1;
  frame();
  EXPECT_EQ(car_.getCollidedRivalCount(), 1);

  // The event bits: a jump, slippery ground, a gutter, and at night without lights the
  // player's overtaking.
  car_.geoOwn.ucState |= CAR_GEO::kSTATE_JUMP;
  car_.pWork->bSlippery = 1;
  car_.pWork->bGutter = 1;
  car_.ulStoryEvents |= cKelmCar::kSTORY_NIGHT | 0x80000000u;
  state_.flags = 0;
  frame();
  EXPECT_EQ(car_.getConditionFlags(), 0x1u | 0x2u | 0x4u);
  EXPECT_NE(car_.ulStoryEvents & 0x10u, 0u);
  EXPECT_EQ(car_.ulStoryEvents & 0xC0000000u, 0u) << "the monologue's bits last one frame";
  EXPECT_EQ(car_.geoOwn.ucState & 0x38u, 0x38u);
  car_.pWork->bSlippery = 0;
  car_.pWork->bGutter = 0;
  state_.flags = 0x1;  // lights on
  frame();
  EXPECT_EQ(car_.geoOwn.ucState & 0x38u, 0u);

  // Outside story mode nothing is counted.
  car_.slSessionMode = cGameSession::kSESSION_MODE_TIME_ATTACK;
  for (int f = 0; f < 40; ++f) frame();
  car_.pWork->bCarHit = 0;
  frame();
  car_.pWork->bCarHit = 1;
  frame();
  EXPECT_EQ(car_.slRivalHitCount, 1);
}

// A computer rival's program as the player's car sees it: its kind and its lights-off flag.
class LightsRival : public race_fakes::FakeProgram, public iRivalLights {
public:
  LightsRival() { slKind = cCarProgram::kKIND_RIVAL; }
  bool isLightsOff() const override { return lightsOff; }
  bool lightsOff = false;
};

// Each story event bit of the player's word is set by its own event, in a race against a
// computer rival whose lead changes the rival's spoken lines mark in the same word.
TEST_F(KelmCarCues, EachStoryEventBitIsSetByItsOwnEvent) {
  cGameSession session;
  cRace race(0);
  session.pRace = &race;
  race.slLocalSlot = 0;
  race.apActor[0] = new cActor(nullptr, nullptr);
  race.apActor[0]->pCarProgram = &car_;  // the fixture's car; taken back below
  auto* rival = new LightsRival();
  race.apActor[1] = new cActor(nullptr, rival);
  car_.slActorIndex = 0;
  car_.slSessionMode = cGameSession::kSESSION_MODE_STORY;
  cMonologue lines;
  lines.initialize();
  ASSERT_EQ(lines.pRace, &race);
  enum Lead { kNone, kBehind, kAhead };
  struct Case {
    const char* what;
    bool night, lightsUp, rivalLightsOff;
    Lead lead;
    bool jump, slippery, gutter;
    uint32_t bits;  // of bits 0 to 4
  };
  const Case cases[] = {
      {"a jump", false, true, false, kNone, true, false, false, 0x01},
      {"slippery ground", false, true, false, kNone, false, true, false, 0x02},
      {"ahead at night without lights", true, false, false, kAhead, false, false, false, 0x04},
      {"ahead at night with lights", true, true, false, kAhead, false, false, false, 0},
      {"ahead by day without lights", false, false, false, kAhead, false, false, false, 0},
      {"night without lights, no lead change", true, false, true, kNone, false, false, false, 0},
      {"overtaken by a rival without lights", false, true, true, kBehind, false, false, false, 0x08},
      {"overtaken by a rival with lights", false, true, false, kBehind, false, false, false, 0},
      {"a tyre in the gutter", false, true, false, kNone, false, false, true, 0x10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    car_.ulStoryEvents = c.night ? iCarProgram::kSTORY_NIGHT : 0u;
    state_.flags = c.lightsUp ? 0x1u : 0u;
    rival->lightsOff = c.rivalLightsOff;
    car_.geoOwn.ucState = c.jump ? CAR_GEO::kSTATE_JUMP : uint8_t{0};
    car_.pWork->bSlippery = c.slippery ? 1 : 0;
    car_.pWork->bGutter = c.gutter ? 1 : 0;
    if (c.lead != kNone) lines.notifyOvertakeStatus(c.lead == kBehind ? 1 : 2);
    frame();
    EXPECT_EQ(car_.ulStoryEvents & 0x1Fu, c.bits);
    EXPECT_EQ(car_.ulStoryEvents & iCarProgram::kNOTICE_MASK, 0u) << "the marks are consumed";
    EXPECT_EQ(car_.getConditionFlags(), c.bits & 0xFu);
  }
  lines.terminate();
  race.apActor[0]->pCarProgram = nullptr;
  session.pRace = nullptr;
}

}  // namespace
