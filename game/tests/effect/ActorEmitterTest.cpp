// The per-car emitter on the data tree's circuit (EffectWorld), scripted car states against the
// real executor run inline, whose seeds are read back: the speed thresholds of debris, smoke
// bonus, dust and stones; the wet course's spray, without tyre marks or dust; the frames of
// dust; wall sparks of new and continuing contacts; tyre marks of lifted wheels; disabled
// smoke; the after-fire and shimmer; the road colours; the aura; the body box from the car
// table; and the car-to-car sparks of the manager.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/effect/ActorEmitter.h"
#include "game/effect/BlackMark.h"
#include "game/effect/CarAura.h"
#include "game/effect/EffectResource.h"
#include "game/effect/VostAfterFire.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/SmokeParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/particles/WaysideParticles.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/RenderNode.h"
#include "game/tests/effect/EffectWorld.h"

namespace {

using effect_test::Vec;
using Config = LibParticle::cConfig;
using Emitter = cEffectManager::cActorEmitter;

class ActorEmitter : public effect_test::EffectWorld {
protected:
  void SetUp() override {
    EffectWorld::SetUp();
    if (HasFatalFailure()) return;
    config_ = particlewriter::makeDefaults();
    executor_.initialize(1024, nullptr, 256, nullptr, 1024, nullptr, 16, nullptr, 0, nullptr, 64, nullptr, 16, nullptr, 0,
                         nullptr, 2, false);
    marks_.initialize(nullptr);
    std::srand(99u);
  }
  void TearDown() override {
    emitter_.destroy();
    marks_.destroy();
    executor_.destroy();
    for (iRenderNode* n : nodes_) delete n;
    if (config_ != nullptr) config_->unlink();
    EffectWorld::TearDown();
  }
  // The emitter of car k under the conditions; the scene is made first and left as it is.
  void make(uint32_t conditions, uint32_t k = 0) {
    recondition(conditions);
    buildScene(2);
    const auto* r = static_cast<const cEffectResource*>(held_);
    emitter_.initialize(&scene_.vCar[k], course_.get(), config_, &executor_, &marks_, 4 * k,
                        r->getUVTable(cEffectResource::UV_TABLE_WAYSIDE), r->getUVTable(cEffectResource::UV_TABLE_PARTICLE),
                        r->getUVTable(cEffectResource::UV_TABLE_GLARE));
  }
  void fresh() { executor_.clear(); }
  // Car 0's wheels and their road points moved on along z by dz and across by dx.
  void slideOn(float dz, float dx) {
    for (int w = 0; w < 4; ++w) {
      states_[0].tireMatrix[w].m[2][3] += dz;
      states_[0].tireMatrix[w].m[0][3] += dx;
      states_[0].collision[1 + w].v3Position.z += dz;
      states_[0].collision[1 + w].v3Position.x += dx;
    }
  }
  uint32_t smoke() const { return executor_.getSmoke()->getSeedNumber(); }
  uint32_t wayside() const { return executor_.getWayside()->getSeedNumber(); }
  uint32_t sparks() const { return executor_.getSpark()->getSeedNumber(); }
  const cSmokeParticles::sSeed& smokeSeed(uint32_t i) const { return executor_.getSmoke()->getSeeds()[i]; }
  const cSparkParticles::sSeed& sparkSeed(uint32_t i) const { return executor_.getSpark()->getSeeds()[i]; }
  // A range without spread.
  static void fix(LibParticle::sRangeF32* r, float v) {
    r->fRef = v;
    r->fRange = 0.0f;
  }
  iRenderNode* node(const Vec& at) {
    auto* n = new cRenderNullNode();
    _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
    m.m[0][3] = at.x;
    m.m[1][3] = at.y;
    m.m[2][3] = at.z;
    n->update(&m);
    nodes_.push_back(n);
    return n;
  }

  Config* config_ = nullptr;
  cParticleExecutor executor_;
  cBlackMark marks_;
  Emitter emitter_;
  std::vector<iRenderNode*> nodes_;
};

// Speed 10 emits no leaves or grass and adds no smoke bonus; just above, eight leaves a wheel
// and the dirt bonus.
TEST_F(ActorEmitter, SpeedTenIsTheDebrisAndBonusThreshold) {
  make(0);
  struct Case {
    float speed;
    uint32_t leaves;
    float bonus;
  };
  for (const Case& c : {Case{10.0f, 0, 0.0f}, Case{10.5f, 32, 0.5f}}) {
    SCOPED_TRACE(c.speed);
    fresh();
    drive(0, c.speed, {0, 0, 0.1f}, 2);  // dirt (surface class 2) under every wheel
    emitter_.onUpdate(2, 0);
    EXPECT_EQ(wayside(), c.leaves);
    ASSERT_EQ(smoke(), 5u) << "four tyres and the body on an even frame";
    for (uint32_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(smokeSeed(i).fDensity, c.bonus) << "no skid: the bonus alone";
  }
  fresh();
  emitter_.onUpdate(3, 0);
  EXPECT_EQ(smoke(), 0u) << "smoke on even frames only";
}

// Dust and stones above 40 only, from the wheel of the frame, and none in frames whose bit 4 is
// set.
TEST_F(ActorEmitter, DustAndStonesNeedSpeedAndTheirFrames) {
  make(0);
  struct Case {
    float speed;
    uint32_t frame;
    uint32_t stones;
  };
  const Case cases[] = {{40.0f, 0, 0}, {40.5f, 0, 4}, {50.0f, 15, 4}, {50.0f, 16, 0}, {50.0f, 31, 0}, {50.0f, 32, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.speed << " frame " << c.frame);
    fresh();
    drive(0, c.speed, {0, 0, 0.1f}, 0x20);  // sub-class 2: stony, surface class 0
    emitter_.onUpdate(c.frame, 0);
    EXPECT_EQ(emitter_.getCounts().ulStones, c.stones);
    EXPECT_EQ(wayside(), c.stones) << "no leaves or grass on this surface";
  }
  // On plain road a sliding wheel throws one dust particle.
  fresh();
  drive(0, 50.0f, {0, 0, 0.1f}, 0, 1.0f);
  emitter_.onUpdate(1, 0);
  EXPECT_EQ(emitter_.getCounts().ulDust, 1u);
}

// A wet course: the tyres spray (entry 4, the rear ones 0.65 the size of the front ones, turned
// a quarter), and neither tyre marks nor dust and stones are laid.
TEST_F(ActorEmitter, AWetCourseSpraysAndLaysNoMarksOrDust) {
  LibParticle::sSmokeConfig* spray = config_->getSmoke(Config::SMOKE_SPRAY_TIRE);
  fix(spray->pInitSizeScale, 0.0f);
  fix(spray->pInitSizeBias, 1.0f);
  fix(spray->pInitAngleVariation, 0.0f);
  make(lighter_test::kWet);
  drive(0, 60.0f, {0, 0, 0.5f}, 0x20, 1.0f);
  for (uint32_t n = 0; n < 8; ++n) emitter_.onUpdate(2 * n, 0);
  EXPECT_EQ(emitter_.getCounts().ulStones, 0u);
  EXPECT_EQ(emitter_.getCounts().ulDust, 0u);
  for (uint32_t w = 0; w < 8; ++w) EXPECT_EQ(marks_.getDynamicMark(w).ulCount, 0u) << "no tyre marks";
  fresh();
  emitter_.onUpdate(20, 0);
  ASSERT_EQ(smoke(), 5u);
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(smokeSeed(i).fSize, i < 2 ? 1.0f : 0.65f) << i;
    EXPECT_FLOAT_EQ(smokeSeed(i).fAngle, 3.14159265f / 2.0f) << i;
    EXPECT_EQ(smokeSeed(i).fU0, 0.375f);
    EXPECT_EQ(smokeSeed(i).fV1, 0.25f);
  }
}

// The same slide on a dry course lays marks.
TEST_F(ActorEmitter, ADryCourseLaysMarksWhereTheWheelsSlide) {
  make(0);
  drive(0, 60.0f, {0, 0, 0.5f}, 0x0, 1.0f);
  for (uint32_t n = 0; n < 8; ++n) {
    emitter_.onUpdate(2 * n, 0);
    slideOn(0.6f, 0.05f * static_cast<float>(n * n));
  }
  EXPECT_GT(marks_.getDynamicMark(0).ulCount, 1u);
  EXPECT_GT(marks_.getDynamicMark(3).ulCount, 1u) << "every wheel on its own track";
  EXPECT_EQ(marks_.getDynamicMark(4).ulCount, 0u) << "car 1's tracks untouched";
}

// A wheel lifted more than 0.75 above the road lays its mark points with strength 0.
TEST_F(ActorEmitter, ALiftedWheelLaysNoMark) {
  make(0);
  for (float height : {0.8f, 0.3f}) {
    SCOPED_TRACE(height);
    marks_.clear();
    drive(0, 60.0f, {0, 0, 0.5f}, 0, 1.0f);
    for (int c = 1; c < 5; ++c) states_[0].collision[c].fHeight = height;
    for (uint32_t n = 0; n < 6; ++n) {
      emitter_.onUpdate(2 * n, 0);
      slideOn(0.6f, 0.05f * static_cast<float>(n * n));
    }
    if (height > 0.75f) {
      EXPECT_EQ(marks_.getDynamicMark(0).ulCount, 0u);
    } else {
      EXPECT_GT(marks_.getDynamicMark(0).ulCount, 0u);
    }
  }
}

TEST_F(ActorEmitter, ADisabledSmokeEntryEmitsNone) {
  config_->_bEnableEmitSmoke[Config::SMOKE_ASPHALT_TIRE] = false;
  make(0);
  drive(0, 30.0f, {0, 0, 0.3f}, 0, 1.0f);
  emitter_.onUpdate(2, 0);
  EXPECT_EQ(emitter_.getCounts().ulTireSmoke, 0u);
  EXPECT_EQ(emitter_.getCounts().ulBodySmoke, 1u) << "the body's entry still emits";
}

// Wall sparks of the focus car: a new contact 64 d at once with 2.5 times the spread; a
// continuing one only on odd frames and at most 64 d.
TEST_F(ActorEmitter, WallSparksOfNewAndContinuingContacts) {
  LibParticle::sSparkConfig* wall = config_->getSpark(Config::SPARK_CAR_VS_WALL);
  fix(wall->pInitMovementScale, 0.0f);
  wall->pInitVelocity->v3Ref = {1.0f, 0.0f, 0.0f};
  wall->pInitVelocity->v3Range = {0.0f, 0.0f, 0.0f};
  make(0);
  drive(0, 60.0f, {0, 0, 0.5f}, 0);
  cCrsColliResult& corner = states_[0].collision[5];
  corner.bHit = true;
  corner.ulAttribute = 0x8000u;
  corner.bSideMark = true;
  corner.v3Point = {states_[0].position.x, states_[0].position.y, states_[0].position.z};
  emitter_.onUpdate(4, 0);
  ASSERT_EQ(sparks(), 32u) << "64 x d, d = 60 / 120";
  const float z = states_[0].matrix.m[0][2];
  EXPECT_NEAR(sparkSeed(0).vVelocity.x, 1.25f - 0.07f * z, 1e-5f) << "2.5 d";
  // Continuing: the previous state touched the wall as well.
  prev_[0].collision[5] = corner;
  fresh();
  emitter_.onUpdate(4, 0);
  EXPECT_EQ(sparks(), 0u) << "even frame";
  // Odd frames: (rand() % 64 + 1) x d, from 0 to 32, so over a few frames some are made.
  uint32_t total = 0;
  for (uint32_t n : {5u, 7u, 9u, 11u, 13u, 15u}) {
    fresh();
    emitter_.onUpdate(n, 0);
    EXPECT_LE(sparks(), 32u);
    total += sparks();
    if (sparks() > 0) {
      EXPECT_NEAR(sparkSeed(0).vVelocity.x, 0.5f - 0.07f * z, 1e-5f) << "d itself";
    }
  }
  EXPECT_GT(total, 0u) << "continuing contacts spark on odd frames";
  // The car not in focus makes none.
  scene_.vCar[0].bFocus = false;
  prev_[0].collision[5].bHit = false;
  fresh();
  emitter_.onUpdate(4, 0);
  EXPECT_EQ(sparks(), 0u);
}

// The floor hits the road: 48 sparks when the body dropped by more than 0.3 to below 0.5.
TEST_F(ActorEmitter, TheFloorSparksWhenTheBodyBottomsOut) {
  make(0);
  drive(0, 60.0f, {0, 0, 0.5f}, 0);
  prev_[0].collision[0].fHeight = 0.9f;
  states_[0].collision[0].fHeight = 0.4f;
  emitter_.onUpdate(1, 0);
  EXPECT_EQ(emitter_.getCounts().ulFloorSparks, 48u);
  prev_[0].collision[0].fHeight = 0.6f;
  fresh();
  emitter_.onUpdate(1, 0);
  EXPECT_EQ(emitter_.getCounts().ulFloorSparks, 0u) << "a drop of 0.2";
}

// An after-fire seen from outside bursts every exhaust's flame and feeds the shimmer for 15
// frames, two particles an even frame here (two exhausts).
TEST_F(ActorEmitter, AnAfterFireBurstsAndShimmers) {
  models_[0]->mufflerEffectNodes = {node({0.5f, 0.3f, -2.1f}), node({-0.5f, 0.3f, -2.1f})};
  make(0);
  ASSERT_EQ(emitter_.getAfterFires().size(), 2u);
  EXPECT_FALSE(emitter_.getAfterFires()[0]->bUpdating);
  EXPECT_EQ(emitter_.getAfterFires()[0]->fLife, -1.0f);
  EXPECT_TRUE(emitter_.getAfterFires()[0]->bTimed);
  drive(0, 60.0f, {0, 0, 0.5f}, 0);
  states_[0].flags |= 0x20u;
  scene_.vCar[0].bExterior = false;
  emitter_.onUpdate(2, 0);
  EXPECT_FALSE(emitter_.getAfterFires()[0]->bUpdating) << "not from the car's own in-car view";
  scene_.vCar[0].bExterior = true;
  emitter_.onUpdate(2, 0);
  EXPECT_TRUE(emitter_.getAfterFires()[0]->bUpdating);
  EXPECT_TRUE(emitter_.getAfterFires()[1]->bUpdating);
  EXPECT_EQ(emitter_.getShimmerFrames(), 14u);
  EXPECT_EQ(emitter_.getShimmer().getActiveNumber(), 2u);
  states_[0].flags &= ~0x20u;
  emitter_.onUpdate(3, 0);
  EXPECT_EQ(emitter_.getShimmerFrames(), 14u) << "odd frames emit none";
  EXPECT_EQ(emitter_.getShimmer().getSources()[1].x, -0.5f) << "the sources follow the nodes";
}

// The road colours under the wheels from the course's baked luminance, the body's from its own
// contact or the wheels' average.
TEST_F(ActorEmitter, RoadColoursComeFromTheLuminanceMesh) {
  make(0);
  drive(0, 20.0f, {0, 0, 0.2f}, 0);
  for (int c = 0; c < 5; ++c) states_[0].collision[c].slTriangle = 0;
  states_[0].collision[2].bHit = false;
  emitter_.onUpdate(1, 0);
  EXPECT_EQ(emitter_.getRoadColor(1), lighter_test::kRoadColour);
  EXPECT_EQ(emitter_.getRoadColor(2), Emitter::kUnsetColor) << "no contact";
  EXPECT_EQ(emitter_.getRoadColor(0), lighter_test::kRoadColour);
  states_[0].collision[0].bHit = false;
  emitter_.onUpdate(1, 0);
  // The average of three road colours and one unset word, per channel.
  const uint32_t c = lighter_test::kRoadColour;
  uint32_t want = 0;
  for (uint32_t shift = 0; shift < 32; shift += 8) want |= (((c >> shift & 0xFFu) * 3 + 0xFFu) / 4) << shift;
  EXPECT_EQ(emitter_.getRoadColor(0), want);
}

// The aura shows while the state's aura flag is set, with the colours and size of the car's aura
// entry, at the car's pose.
TEST_F(ActorEmitter, TheAuraFollowsTheAuraFlag) {
  make(0);
  scene_.vCar[0].slAuraID = 3;
  drive(0, 20.0f, {0, 0, 0.2f}, 0);
  emitter_.onUpdate(1, 0);
  ASSERT_NE(emitter_.getAura(), nullptr);
  EXPECT_FALSE(emitter_.getAura()->bUpdating);
  states_[0].bAura = true;
  emitter_.onUpdate(1, 0);
  const LibParticle::sAuraConfig* a = config_->getAura(CAR_AURA_ID_3);
  EXPECT_TRUE(emitter_.getAura()->bUpdating);
  EXPECT_EQ(emitter_.getAura()->fAuraSize, a->fSize);
  EXPECT_EQ(emitter_.getAura()->v4ColorLow.x, a->v4ColorMin.x);
  EXPECT_EQ(emitter_.getAura()->v4ColorHigh.z, a->v4ColorMax.z);
  EXPECT_EQ(emitter_.getAura()->mtxEmitter.m[0][3], states_[0].matrix.m[0][3]);
  states_[0].bAura = false;
  emitter_.onUpdate(1, 0);
  EXPECT_FALSE(emitter_.getAura()->bUpdating);
}

// The body box from the car table's soft parameters (half widths and reaches); a car the table
// does not hold gets a zero box.
TEST_F(ActorEmitter, TheBodyBoxComesFromTheCarTable) {
  make(0);
  EXPECT_EQ(emitter_.getBodyBox()[1].x, 0.0f) << "no spec";
  const cCarData* car = cars_->getCarByID(cars_->carLists[0][0].getCarID());
  ASSERT_NE(car, nullptr);
  cCarSpec spec;
  spec.nCarID = car->getCarID();
  models_[0]->spec = &spec;
  make(0);
  EXPECT_EQ(emitter_.getBodyBox()[1].x, car->pSoftParam[4]);
  EXPECT_EQ(emitter_.getBodyBox()[0].z, car->pSoftParam[6]);
  EXPECT_EQ(emitter_.getBodyBox()[3].z, -car->pSoftParam[7]);
  emitter_.destroy();
  models_[0]->spec = nullptr;
}

}  // namespace
