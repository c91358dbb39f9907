// The particle system: block size, births spread over the emission period, the end of
// emission, the motion laws (free, with drag, spun and converging, moved by the emitter and by
// wind), pattern cells, colour keys, size and rotation, the setters, the draw through the
// render layer (recorded texture and blend code, clipping to the shared buffer) and a golden
// hash of a seeded system over 300 steps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "kit2d/render/kf_particle_billboard.h"
#include "kit2d/render/xol_object3d.h"
#include "kit2d/tests/KitRenderSupport.h"
#include "kit2d/tests/ParticleSupport.h"

namespace {

using kitrender_test::KitRenderFramework;
using particle_test::desc;

// A system in its own block, made from a descriptor.
class System {
public:
  explicit System(const KfParticleBillboardDesc& d, uint32_t flags = 1) {
    block_.resize(KfParticleBillboardCalcSize(&d) / sizeof(uint64_t) + 1);
    KfParticleBillboardInit(get(), &d, flags);
  }
  KfParticleBillboard* get() { return reinterpret_cast<KfParticleBillboard*>(block_.data()); }
  KfParticleBillboard* operator->() { return get(); }
  const XolParticleVertex& vertex(int i) { return get()->vertices[i]; }
  int step(float t, const QetMatrix* emitter = nullptr) {
    KfParticleBillboardCalculateOrbit(get(), t, emitter);
    return get()->liveCount;
  }

private:
  std::vector<uint64_t> block_;
};

class ParticleBillboardTest : public KitRenderFramework {
protected:
  void SetUp() override {
    KitRenderFramework::SetUp();
    _sRandom::initRandMT(4321);
  }
};

uint32_t argb(const XolParticleVertex& v) { return v.colour.ulColor; }

}  // namespace

TEST_F(ParticleBillboardTest, TheBlockIsTheHeaderAndOneHundredFortyEightBytesAParticle) {
  EXPECT_EQ(KfParticleBillboardCalcSize(nullptr), 0u);
  KfParticleBillboardDesc d = desc(10);
  EXPECT_EQ(KfParticleBillboardCalcSize(&d), sizeof(KfParticleBillboard) + 10 * (100 + 48));
  d.count = -5;
  EXPECT_EQ(KfParticleBillboardCalcSize(&d), sizeof(KfParticleBillboard)) << "a negative count is none";
  d.count = INT32_MAX;
  EXPECT_EQ(KfParticleBillboardCalcSize(&d), 0u) << "beyond 32 bits";
  System s(desc(4));
  EXPECT_EQ(s->count, 4);
  EXPECT_EQ(reinterpret_cast<unsigned char*>(s->particles), reinterpret_cast<unsigned char*>(s.get()) +
                                                                  sizeof(KfParticleBillboard));
  EXPECT_EQ(reinterpret_cast<unsigned char*>(s->vertices), reinterpret_cast<unsigned char*>(s->particles) + 400);
  EXPECT_EQ(s->endFade, 1);
  EXPECT_EQ(s->scaleRatioY, 1.0f);
  EXPECT_EQ(s->baseColor[3], 1.0f);
  EXPECT_EQ(s->color[2][0], s->color[1][0]);
  KfParticleBillboardInit(nullptr, &d, 0);
  KfParticleBillboardInit(s.get(), nullptr, 0);
  EXPECT_EQ(s->count, 4);
}

TEST_F(ParticleBillboardTest, EvenBirthsAreSpreadOverThePeriod) {
  KfParticleBillboardDesc d = desc(3);
  d.emissionPeriod = 30.0f;
  System s(d, 1);
  EXPECT_EQ(s->particles[0].birthOffset, 0.0f);
  EXPECT_EQ(s->particles[1].birthOffset, 10.0f);
  EXPECT_EQ(s->particles[2].birthOffset, 20.0f);
  EXPECT_EQ(s.step(5.0f), 1);
  EXPECT_EQ(s.step(25.0f), 3);
  // Random births lie inside the period.
  System r(d, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(r->particles[i].birthOffset, 0.0f);
    EXPECT_LE(r->particles[i].birthOffset, 30.0f);
  }
}

TEST_F(ParticleBillboardTest, NoCycleStartsAtOrAfterTheEndOfEmission) {
  KfParticleBillboardDesc d = desc(1);
  d.endEmission = 60.0f;
  System s(d);
  EXPECT_EQ(s.step(59.0f), 1);
  EXPECT_EQ(s->particles[0].cycle, 1);
  EXPECT_EQ(s.step(61.0f), 0);
  KfParticleBillboard_ChengeEndBirth(s.get(), 0.0f);
  EXPECT_EQ(s.step(61.0f), 1);
  EXPECT_EQ(s->particles[0].cycle, 2);
}

TEST_F(ParticleBillboardTest, ALifetimeOfZeroOrLessIsNeverShown) {
  for (float lifetime : {0.0f, -3.0f, NAN}) {
    KfParticleBillboardDesc d = desc(2);
    d.lifetime = lifetime;
    System s(d);
    for (float t : {0.0f, 1.0f, 100.0f}) EXPECT_EQ(s.step(t), 0) << lifetime;
  }
}

TEST_F(ParticleBillboardTest, MotionWithoutAndWithDrag) {
  KfParticleBillboardDesc d = desc(1);
  d.v0[1] = 10.0f;
  d.acceleration[1] = -2.0f;
  System s(d);
  ASSERT_EQ(s.step(2.0f), 1);
  EXPECT_FLOAT_EQ(s.vertex(0).y, 16.0f);
  EXPECT_EQ(s.vertex(0).x, 0.0f);

  KfParticleBillboardDesc dragged = desc(1);
  dragged.v0[0] = 1.0f;
  dragged.drag = 0.5f;
  System t(dragged);
  ASSERT_EQ(t.step(2.0f), 1);
  const float x = KfPaticleBillboardExp(-1.0f);
  EXPECT_FLOAT_EQ(t.vertex(0).x, (1.0f - x) / 0.5f);
  EXPECT_NEAR(x, std::exp(-1.0f), 1e-3f);
  EXPECT_FLOAT_EQ(KfPaticleBillboardExp(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(KfPaticleBillboardExp(1.0f), 1.0f / KfPaticleBillboardExp(-1.0f));
}

TEST_F(ParticleBillboardTest, TheEmitterMovesBirthsAndTurnsWhatIsNotInTheWorld) {
  KfParticleBillboardDesc d = desc(1);
  d.v0[0] = 1.0f;
  d.acceleration[0] = 0.0f;
  QetMatrix m;
  QetMatrixInit(&m);
  QetMatrixTranslateXYZ(&m, 100.0f, 0.0f, 0.0f);
  QetMatrixRotateZ(&m, 16384);  // a quarter turn: x becomes y
  System s(d);
  ASSERT_EQ(s.step(2.0f, &m), 1);
  EXPECT_NEAR(s.vertex(0).x, 100.0f, 1e-4f);
  EXPECT_NEAR(s.vertex(0).y, 2.0f, 1e-4f);
  EXPECT_NEAR(s->particles[0].spinAxis[0], -1.0f, 1e-6f) << "the axis is turned";
  d.velocityInWorld = 1;
  System w(d);
  ASSERT_EQ(w.step(2.0f, &m), 1);
  EXPECT_NEAR(w.vertex(0).x, 102.0f, 1e-4f);
  // A continuing particle keeps its birth: the emitter moving later does not move it.
  QetMatrixTranslateXYZ(&m, 50.0f, 0.0f, 0.0f);
  ASSERT_EQ(w.step(3.0f, &m), 1);
  EXPECT_NEAR(w.vertex(0).x, 103.0f, 1e-4f);
}

TEST_F(ParticleBillboardTest, WindMovesContinuingParticlesOncePerCall) {
  System s(desc(1));
  const float wind[3] = {1.0f, 0.0f, -2.0f};
  KfParticleBillboardCalculateOrbit_WithWind(s.get(), 1.0f, wind, nullptr);  // born: not moved
  EXPECT_EQ(s.vertex(0).x, 0.0f);
  KfParticleBillboardCalculateOrbit_WithWind(s.get(), 2.0f, wind, nullptr);
  KfParticleBillboardCalculateOrbit_WithWind(s.get(), 3.0f, wind, nullptr);
  EXPECT_EQ(s.vertex(0).x, 2.0f);
  EXPECT_EQ(s.vertex(0).z, -4.0f);
  const XolParticleVertex before = s.vertex(0);
  s->liveCount = 7;
  KfParticleBillboardCalculateOrbit_WithWind(s.get(), 4.0f, nullptr, nullptr);
  EXPECT_EQ(s->liveCount, 7) << "a null wind does nothing at all";
  EXPECT_EQ(s.vertex(0).x, before.x);
  EXPECT_EQ(s->particles[0].birthPosition[0], 2.0f);
}

TEST_F(ParticleBillboardTest, ConvergingPathsShrinkTowardsTheAxis) {
  KfParticleBillboardDesc d = desc(1);
  d.v0[0] = 2.0f;
  d.v0[1] = 1.0f;
  d.converge = 1;
  System s(d);
  ASSERT_EQ(s.step(15.0f), 1);
  // Half the life left: the part off the axis is halved, the part along it stays.
  EXPECT_NEAR(s.vertex(0).x, 15.0f, 1e-4f);
  EXPECT_NEAR(s.vertex(0).y, 15.0f, 1e-4f);
  // A spin of 6 degrees a frame turns the path about y: after 15 frames, 90 degrees.
  KfParticleBillboardDesc spun = desc(1);
  spun.v0[0] = 2.0f;
  spun.axisSpin = 6.0f;
  System t(spun);
  ASSERT_EQ(t.step(15.0f), 1);
  EXPECT_NEAR(t.vertex(0).x, 0.0f, 0.05f);
  EXPECT_NEAR(t.vertex(0).z, -30.0f, 0.01f);
}

TEST_F(ParticleBillboardTest, RingsAndRadialVelocities) {
  KfParticleBillboardDesc d = desc(8);
  d.birthType = 0;
  d.birthRadius = 10.0f;
  d.radial = 1;
  d.radialSpeed = 3.0f;
  d.radialElevation = 90.0f;  // straight up
  System s(d);
  EXPECT_EQ(KfParticleBillboard_CheckRadially(s.get()), 1);
  EXPECT_EQ(KfParticleBillboard_CheckRadially(nullptr), 0);
  float speed, range, elevation, elevationRange;
  KfParticleBillboard_GetV0_radially(s.get(), &speed, &range, &elevation, &elevationRange);
  EXPECT_EQ(elevation, static_cast<float>(QetTruncToInt32(90.0f * kQetDegreeToAngle))) << "whole angle units";
  ASSERT_EQ(s.step(1.0f), 8);
  for (int i = 0; i < 8; ++i) {
    const KfParticleBillboardSub& p = s->particles[i];
    const float r = std::hypot(p.birthPosition[0], p.birthPosition[2]);
    EXPECT_NEAR(r, p.ringRadius, 1e-3f);
    EXPECT_LE(p.ringRadius, 10.0f);
    EXPECT_EQ(p.birthPosition[1], 0.0f);
    EXPECT_NEAR(p.velocity[1], 3.0f, 1e-3f);
  }
  KfParticleBillboard_ChengeBirthRadius(s.get(), 0.0f);
  EXPECT_EQ(s->particles[3].ringRadius, 0.0f);
  // A box: births inside the extents around the origin.
  KfParticleBillboardDesc b = desc(16);
  b.birthType = 1;
  b.birthBox[0] = 4.0f;
  b.birthBox[1] = 2.0f;
  System box(b);
  ASSERT_EQ(box.step(0.0f), 16);
  for (int i = 0; i < 16; ++i) {
    EXPECT_LE(std::fabs(box->particles[i].birthPosition[0]), 2.0f);
    EXPECT_LE(std::fabs(box->particles[i].birthPosition[1]), 1.0f);
    EXPECT_EQ(box->particles[i].birthPosition[2], 0.0f);
  }
}

// Elevations and ranges too large for 32 bits truncate to -2^31: the elevation of each birth
// wraps round (no negation of -2^31 on the way) and every radial velocity keeps its speed.
TEST_F(ParticleBillboardTest, RadialElevationsBeyondThirtyTwoBitsWrapRound) {
  for (const float range : {1e30f, -1e30f, 2.0e7f}) {
    SCOPED_TRACE(range);
    KfParticleBillboardDesc d = desc(8);
    d.birthType = 0;
    d.birthRadius = 10.0f;
    d.radial = 1;
    d.radialSpeed = 3.0f;
    d.radialElevation = 1e30f;
    d.radialElevationRange = range;
    System s(d);
    float speed, speedRange, elevation, elevationRange;
    KfParticleBillboard_GetV0_radially(s.get(), &speed, &speedRange, &elevation, &elevationRange);
    ASSERT_EQ(elevation, -2147483648.0f) << "the elevation truncated to -2^31 units";
    ASSERT_EQ(elevationRange, -2147483648.0f) << "and so did the range";
    ASSERT_EQ(s.step(1.0f), 8);
    for (int i = 0; i < 8; ++i) {
      const float* v = s->particles[i].velocity;
      ASSERT_TRUE(std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2])) << i;
      EXPECT_NEAR(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]), 3.0f, 1e-3f) << i;
    }
  }
}

TEST_F(ParticleBillboardTest, PatternCellsByRateOrOverTheLife) {
  struct Case {
    int32_t table;
    uint32_t count;
    float interval, lifetime, u;
    uint32_t clamped;
    KfParticleBillboardCell cell;
  };
  const Case cases[] = {
      {1, 40, 2.0f, 40.0f, 33.0f, 16, {0.0f, 0.0f, 0.25f, 0.25f}},      // 16 mod 16 = 0
      {1, 16, -1.0f, 32.0f, 31.0f, 16, {0.75f, 0.75f, 1.0f, 1.0f}},     // 15
      {2, 32, 1.0f, 100.0f, 9.5f, 32, {0.125f, 0.25f, 0.25f, 0.5f}},    // 9: row 1, column 1
      {1, 0, 3.0f, 30.0f, 10.0f, 0, {0.0f, 0.0f, 0.25f, 0.25f}},        // no cells: one
      {7, 5, 1.0f, 30.0f, 3.0f, 1, {0.0f, 0.0f, 1.0f, 1.0f}},           // no such table: the whole texture
      {0, 1, 0.0f, 30.0f, 3.0f, 1, {0.0f, 0.0f, 1.0f, 1.0f}},           // interval 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "table " << c.table << " u " << c.u);
    KfParticleBillboardDesc d = desc(1);
    d.patternTable = c.table;
    d.patternCount = c.count;
    d.patternInterval = c.interval;
    d.lifetime = c.lifetime;
    System s(d);
    EXPECT_EQ(s->patternCount, c.clamped);
    ASSERT_EQ(s.step(c.u), 1);
    EXPECT_EQ(s.vertex(0).u0, c.cell.u0);
    EXPECT_EQ(s.vertex(0).v0, c.cell.v0);
    EXPECT_EQ(s.vertex(0).u1, c.cell.u1);
    EXPECT_EQ(s.vertex(0).v1, c.cell.v1);
  }
}

TEST_F(ParticleBillboardTest, ColourKeysAcrossTheLife) {
  System s(particle_test::colourKeys());
  struct Case {
    float u;
    uint32_t argb;
  };
  for (const Case c : {Case{5.0f, 0xFF7F7F00u}, Case{20.0f, 0xFF00FF00u}, Case{35.0f, 0x7F007F7Fu}}) {
    ASSERT_EQ(s.step(c.u), 1);
    EXPECT_EQ(argb(s.vertex(0)), c.argb) << c.u;
  }
  // Four keys: the middle segment runs from key 1 to key 2.
  const float k2[4] = {0, 0, 0, 1};
  KfParticleBillboard_SetColorMiddle2(s.get(), k2);
  EXPECT_EQ(s->fourKeyColor, 1);
  ASSERT_EQ(s.step(20.0f), 1);
  EXPECT_EQ(argb(s.vertex(0)), 0xFF007F00u);
  // The base colour multiplies.
  const float half[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  KfParticleBillboard_SetBaseColor(s.get(), half);
  ASSERT_EQ(s.step(30.0f), 1);
  EXPECT_EQ(argb(s.vertex(0)), 0x7F000000u);
}

TEST_F(ParticleBillboardTest, SizeGrowsToZeroAndRotationCountsInUnits) {
  KfParticleBillboardDesc d = desc(1);
  d.sizeGrowth = -1.0f;
  d.startSize = 2.0f;
  d.spriteSpin = 1.0f;  // a degree a frame
  System s(d);
  ASSERT_EQ(s.step(1.0f), 1);
  EXPECT_EQ(s.vertex(0).width, 1.0f);
  KfParticleBillboard_SetScaleRatioY(s.get(), 3.0f);
  ASSERT_EQ(s.step(1.0f), 1);
  EXPECT_EQ(s.vertex(0).height, 3.0f);
  ASSERT_EQ(s.step(3.0f), 1);
  EXPECT_EQ(s.vertex(0).width, 0.0f);
  EXPECT_EQ(s.vertex(0).height, 0.0f);
  EXPECT_EQ(s.vertex(0).rotation, 546) << "3 degrees, truncated";
  EXPECT_EQ(s.vertex(0).last, 0);
  KfParticleBillboard_SetRotationPatternAnimation(s.get(), 2, 2.0f);  // 90 degrees every 2 frames
  ASSERT_EQ(s.step(5.0f), 1);
  EXPECT_EQ(s.vertex(0).rotation, 2 * 16384 + 910);
  KfParticleBillboard_SetRotationPatternAnimation(s.get(), 9, 2.0f);
  EXPECT_EQ(s->rotationPatternStep, 0);
}

TEST_F(ParticleBillboardTest, SettersKeepTheirValuesAndPassOverNull) {
  System s(desc(2));
  const float v[4] = {1, 2, 3, 4};
  float out[4] = {};
  KfParticleBillboard_ChengeBirthBox(s.get(), v);
  KfParticleBillboard_GetBirthBox(s.get(), out);
  EXPECT_EQ(out[2], 3.0f);
  KfParticleBillboard_ChengeAcceleration(s.get(), v);
  KfParticleBillboard_GetAcceleration(s.get(), out);
  EXPECT_EQ(out[3], 4.0f);
  KfParticleBillboard_ChengeV0_direct(s.get(), nullptr, v);
  float v0[4] = {9, 9, 9, 9};
  KfParticleBillboard_GetV0_direct(s.get(), v0, out);
  EXPECT_EQ(v0[0], 0.0f);
  EXPECT_EQ(out[1], 2.0f);
  KfParticleBillboard_ChengeV0_radially(s.get(), 1, 2, 3, 4);
  float a, b, c, e;
  KfParticleBillboard_GetV0_radially(s.get(), &a, &b, &c, &e);
  EXPECT_EQ(c, 3.0f) << "stored as given, in angle units";
  KfParticleBillboard_BirthEndFadeOFF(s.get());
  EXPECT_EQ(s->endFade, 0);
  KfParticleBillboard_SetAccelerationPlusV0(s.get(), 0.5f);
  EXPECT_EQ(s->accelerationPlusV0, 0.5f);
  EXPECT_EQ(KfParticleBillboard_GetBirthType(nullptr), 3);
  EXPECT_EQ(KfParticleBillboard_GetBirthType(s.get()), 2);
  EXPECT_EQ(KfParticleBillboard_GetEndBirth(nullptr), 0.0f);
  EXPECT_EQ(KfParticleBillboard_GetBirthRadius(nullptr), 0.0f);
  KfParticleBillboard_SetBaseColor(nullptr, v);
  KfParticleBillboard_SetBaseColor(s.get(), nullptr);
  KfParticleBillboard_GetBaseColor(s.get(), out);
  EXPECT_EQ(out[0], 1.0f);
  KfParticleBillboard_ChengeBirthRadius(nullptr, 1.0f);
  KfParticleBillboardCalculateOrbit(nullptr, 1.0f, nullptr);
  XolParticleBillboardDraw(nullptr);
  _DrawParticleNow(nullptr);
  // The velocity factor feeds the acceleration at each birth.
  KfParticleBillboardDesc d = desc(1);
  d.v0[0] = 2.0f;
  System k(d);
  KfParticleBillboard_SetAccelerationPlusV0(k.get(), 1.0f);
  ASSERT_EQ(k.step(2.0f), 1);
  EXPECT_FLOAT_EQ(k.vertex(0).x, 2.0f * 2.0f + 0.5f * 2.0f * 4.0f);
}

TEST_F(ParticleBillboardTest, DrawRecordsTextureAndBlendEvenWithNothingAlive) {
  auto* texture = new XolTexture(nullptr, false);
  env_->SetTexture(texture, 0);
  env_->_pAttribute->blendCode = kXolBlendAdd;
  System s(desc(3));
  XolParticleBillboardDraw(s.get());
  EXPECT_EQ(s->texture, texture);
  EXPECT_EQ(s->blendCode, static_cast<int32_t>(kXolBlendAdd));
  EXPECT_TRUE(primitives(defaultManager_).empty());
  ASSERT_EQ(s.step(1.0f), 3);
  env_->_pAttribute->blendCode = kXolBlendAlpha;
  XolParticleBillboardDraw(s.get());
  EXPECT_EQ(env_->_pAttribute->blendCode, kXolBlendAlpha) << "restored";
  auto packets = primitives(defaultManager_);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0]->usVertexNumber, 18u);
  EXPECT_EQ(packets[0]->pAttribute->uBlendMode, _sAttribute::kBLENDMODE_ALPHA);
  EXPECT_EQ(XolPrimitive::uCurrentPrimitiveType, 19u);
  // Drawn again with what the last draw recorded: the additive code of before is gone.
  env_->_pAttribute->blendCode = kXolBlendAdd;
  _DrawParticleNow(s.get());
  packets = primitives(defaultManager_);
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[1]->pAttribute->uBlendMode, _sAttribute::kBLENDMODE_ALPHA);
  EXPECT_EQ(env_->_pAttribute->blendCode, kXolBlendAdd);
  delete texture;
}

TEST_F(ParticleBillboardTest, MoreLiveParticlesThanTheSharedBufferAreClipped) {
  ASSERT_EQ(XolEnv::_particleVtxBufSize, 512u);
  System s(desc(600));
  ASSERT_EQ(s.step(1.0f), 600);
  XolParticleBillboardDraw(s.get());
  const auto packets = primitives(defaultManager_);
  ASSERT_EQ(packets.size(), 1u);
  EXPECT_EQ(packets[0]->usVertexNumber, 512u * 6u);
}

TEST_F(ParticleBillboardTest, ASeededSystemStepsToAGoldenHash) {
  const KfParticleBillboardDesc d = particle_test::golden();
  _sRandom::initRandMT(20240607);
  System s(d, 0);
  QetMatrix emitter;
  QetMatrixInit(&emitter);
  uint32_t hash = 2166136261u;
  const float wind[3] = {0.01f, 0.0f, 0.0f};
  for (int frame = 0; frame < 300; ++frame) {
    QetMatrixRotateY(&emitter, 200);
    if (frame % 2 == 0) {
      KfParticleBillboardCalculateOrbit(s.get(), static_cast<float>(frame), &emitter);
    } else {
      KfParticleBillboardCalculateOrbit_WithWind(s.get(), static_cast<float>(frame), wind, &emitter);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(s->vertices);
    for (size_t i = 0; i < sizeof(XolParticleVertex) * static_cast<size_t>(s->liveCount); ++i) {
      hash = (hash ^ bytes[i]) * 16777619u;
    }
    hash = (hash ^ static_cast<uint32_t>(s->liveCount)) * 16777619u;
  }
  EXPECT_EQ(s->liveCount, 0) << "emission ended";
  EXPECT_EQ(hash, 911807475u) << hash;
}
