// Module 100 in trunks: the system it builds from its block against one built from a
// descriptor filled by the block's table, the emitters, the wind keys (seeds, passes, rates,
// curves, the time each frame consumes), the blocks it refuses and the memory it cannot have.
#include <cstring>

#include "kit2d/render/kf_particle_billboard.h"
#include "kit2d/tests/VelmKitParticleSupport.h"

namespace {

using namespace velmparticle_test;

// A block that sets every field the descriptor takes to a value of its own.
ParticleBillboardParam everyField() {
  // The block holds more than the descriptor can take. The second middle colour, rotation pattern,
  // vertical ratio, birth-end fade, velocity factor and time offset reach the reference system
  // through separate calls in the first test. A field added here therefore has to be added to
  // descriptorOf or to those calls, or the two systems will differ.
  ParticleBillboardParam p;
  p.timeOffset = 3.0f;
  p.count = 12;
  p.emissionSpan = 20.0f;
  p.birthEnd = 0.0f;
  p.life = 30.0f;
  p.lifeRange = 5.0f;
  p.evenBirths = 1;
  p.birthEndFade = 0;
  p.birthShape = 0;
  p.circleRadius = 15.0f;
  p.box[0] = 4.0f;
  p.box[1] = 5.0f;
  p.box[2] = 6.0f;
  p.radial = 1;
  p.velocity[0] = 0.1f;
  p.velocity[1] = 0.7f;
  p.velocity[2] = -0.2f;
  p.velocityRange[0] = 0.05f;
  p.velocityRange[1] = 0.1f;
  p.velocityRange[2] = 0.15f;
  p.radialSpeed = 1.0f;
  p.radialSpeedRange = 0.2f;
  p.radialElevation = 30.0f;
  p.radialElevationRange = 10.0f;
  p.acceleration[1] = -0.02f;
  p.velocityFactor = 0.5f;
  p.drag = 0.01f;
  p.revolutionFade = 1;
  p.revolutionSpeed = 2.0f;
  p.revolutionSpeedRange = 1.0f;
  p.velocityInWorld = 1;
  p.patternGrid = 1;
  p.patternFrames = 16;
  p.patternInterval = 3.0f;
  p.size = 5.0f;
  p.sizeRange = 1.0f;
  p.sizeGrowth = 0.1f;
  p.verticalRatio = 0.5f;
  p.spinRange = 90.0f;
  p.spinSpeed = 3.0f;
  p.rotationStep = 2;
  p.rotationInterval = 10.0f;
  // Red, green, blue and a fully transparent yellow: a colour that lands in the wrong key changes
  // the vertices and shows up in the byte comparison.
  const float c0[4] = {1.0f, 0.0f, 0.0f, 1.0f}, c1[4] = {0.0f, 1.0f, 0.0f, 1.0f}, c2[4] = {0.0f, 0.0f, 1.0f, 1.0f},
              c3[4] = {1.0f, 1.0f, 0.0f, 0.0f};
  std::memcpy(p.startColour, c0, sizeof c0);
  std::memcpy(p.middleColour, c1, sizeof c1);
  p.secondMiddle = 1;
  std::memcpy(p.secondMiddleColour, c2, sizeof c2);
  std::memcpy(p.endColour, c3, sizeof c3);
  p.fadeIn = 5.0f;
  p.fadeOut = 8.0f;
  return p;
}

// The same system described field by field as the descriptor's own table lists them.
KfParticleBillboardDesc descriptorOf(const ParticleBillboardParam& p) {
  KfParticleBillboardDesc d;
  // Clearing the structure first keeps descriptor fields that are not filled below at zero rather
  // than at whatever the stack held.
  std::memset(&d, 0, sizeof d);
  d.count = static_cast<int32_t>(p.count);
  d.emissionPeriod = p.emissionSpan;
  d.endEmission = p.birthEnd;
  d.lifetime = p.life;
  d.lifetimeRange = p.lifeRange;
  d.birthType = p.birthShape;
  d.birthRadius = p.circleRadius;
  for (int i = 0; i < 3; ++i) {
    d.birthBox[i] = p.box[i];
    d.v0[i] = p.velocity[i];
    d.v0Range[i] = p.velocityRange[i];
    d.acceleration[i] = p.acceleration[i];
  }
  d.radial = static_cast<int32_t>(p.radial);
  d.radialSpeed = p.radialSpeed;
  d.radialSpeedRange = p.radialSpeedRange;
  d.radialElevation = p.radialElevation;
  d.radialElevationRange = p.radialElevationRange;
  d.drag = p.drag;
  d.converge = static_cast<int32_t>(p.revolutionFade);
  d.axisSpin = p.revolutionSpeed;
  d.axisSpinRange = p.revolutionSpeedRange;
  d.velocityInWorld = static_cast<int32_t>(p.velocityInWorld);
  d.accelerationInWorld = static_cast<int32_t>(p.accelerationInWorld);
  d.patternTable = p.patternGrid;
  d.patternCount = p.patternFrames;
  d.patternInterval = p.patternInterval;
  d.startSize = p.size;
  d.startSizeRange = p.sizeRange;
  d.sizeGrowth = p.sizeGrowth;
  d.startAngleRange = p.spinRange;
  d.spriteSpin = p.spinSpeed;
  // Only three of the four colours are copied. The second middle one is given to the system after
  // its initialisation, by KfParticleBillboard_SetColorMiddle2.
  std::memcpy(d.color0, p.startColour, sizeof d.color0);
  std::memcpy(d.color1, p.middleColour, sizeof d.color1);
  std::memcpy(d.color3, p.endColour, sizeof d.color3);
  d.fadeIn = p.fadeIn;
  d.fadeOut = p.fadeOut;
  return d;
}

// Wind key of fixed values: target x, duration, curve.
ParticleWindKey key(float x, float duration, int32_t curve = 0, uint32_t rate = 0, int32_t source = 2) {
  ParticleWindKey k;
  k.source = source;
  k.rate = rate;
  // Both ends of the range get the same value, so the target and the duration are fixed whatever
  // random number the source yields, and the tests can compute the wind exactly.
  k.target[0][0] = k.target[0][1] = x;
  k.duration[0] = k.duration[1] = duration;
  k.curve = curve;
  return k;
}

// Four particles under wind mode 1, the mode that uses the keys. An empty list is let through on
// purpose: it makes the block that the module refuses at construction.
ParticleBillboardParam windy(std::vector<ParticleWindKey> keys, uint32_t loop = 0) {
  ParticleBillboardParam p;
  p.count = 4;
  p.windMode = 1;
  p.windLoop = loop;
  p.windKeys = std::move(keys);
  return p;
}

class VelmKitParticleBillboard : public VelmParticleFramework {
protected:
  // Builds the trunk and already runs its first frame, so a test sees the module as that frame
  // left it. With a start above 0 the window is still shut at this point and no particle system
  // exists yet. Tests go on stepping through trunk_.
  _velmParticleBillboard* run(const ParticleBillboardParam& p, float start = 0.0f, uint32_t flags = 0,
                              float end = -1.0f) {
    trunk_ = start_(oneModule(module(100, particleBillboardBlock(p), start, end, flags)));
    frame(trunk_);
    return moduleOf<_velmParticleBillboard>(trunk_);
  }
  // In run() the parameter named start hides the fixture's start(), so the call has to go through
  // this second name.
  VelkTrunk* start_(const VldaWriter& w) { return start(w); }
  VelkTrunk* trunk_ = nullptr;
};

TEST_F(VelmKitParticleBillboard, TheSystemBuiltFromTheBlockMatchesOneBuiltFromItsDescriptor) {
  const ParticleBillboardParam p = everyField();
  // The window opens at frame 1: the leaf's own draws are done by then, and the generator is
  // seeded afresh for both systems.
  _velmParticleBillboard* m = run(p, 1.0f);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_pSystem, nullptr) << "nothing is built before the window opens";
  // The module builds its system in the next frame, so the seed set here is the one its particles
  // are drawn from. The reference is seeded with the same 77 just before its own initialisation.
  _sRandom::initRandMT(77);
  frames(trunk_, 60);
  ASSERT_NE(m->_pSystem, nullptr);
  EXPECT_EQ(m->_flags & kVelkFlagError, 0u);

  const KfParticleBillboardDesc d = descriptorOf(p);
  // The system lives in memory that the caller provides, whose size depends on the descriptor. The
  // vector must outlive ref, which merely points into it.
  std::vector<unsigned char> block(KfParticleBillboardCalcSize(&d));
  auto* ref = reinterpret_cast<KfParticleBillboard*>(block.data());
  _sRandom::initRandMT(77);
  KfParticleBillboardInit(ref, &d, 1);
  // These settings are made after the initialisation and before the first step, so that all 60
  // steps run with them, as they do in the module.
  KfParticleBillboard_SetColorMiddle2(ref, p.secondMiddleColour);
  KfParticleBillboard_SetRotationPatternAnimation(ref, p.rotationStep, p.rotationInterval);
  KfParticleBillboard_SetScaleRatioY(ref, p.verticalRatio);
  KfParticleBillboard_BirthEndFadeOFF(ref);
  QetMatrix identity;
  QetMatrixInit(&identity);
  for (int f = 0; f < 60; ++f) {
    KfParticleBillboard_SetAccelerationPlusV0(ref, p.velocityFactor);
    // The time is given as an absolute value and not as a step. With the offset of 3, the
    // reference runs from 3 to 62, matching the module's 60 frames from module time 0.
    KfParticleBillboardCalculateOrbit(ref, static_cast<float>(f) + p.timeOffset, &identity);
  }
  // Without a live particle the comparison below would cover no bytes and pass. The equal counts
  // checked next also keep memcmp inside the vertices that both systems have filled.
  ASSERT_GT(ref->liveCount, 0);
  ASSERT_EQ(m->_pSystem->liveCount, ref->liveCount);
  EXPECT_EQ(std::memcmp(m->_pSystem->vertices, ref->vertices, sizeof(XolParticleVertex) * ref->liveCount), 0)
      << "the same quads after 60 frames";
  EXPECT_EQ(m->_pSystem->scaleRatioY, 0.5f);
  EXPECT_EQ(m->_pSystem->endFade, 0);
  EXPECT_EQ(m->_pSystem->fourKeyColor, ref->fourKeyColor);
}

TEST_F(VelmKitParticleBillboard, AVerticalRatioOfExactlyOneLeavesTheDefaultAndAnyOtherIsApplied) {
  struct Case {
    float ratio;
    uint32_t fade;
    uint32_t middle2;
  };
  // The 0.999 shows that the ratio is compared with 1 exactly and not within a tolerance. The two
  // switches take different combinations, so neither can stand in for the other.
  for (const Case c : {Case{1.0f, 1, 0}, Case{0.999f, 0, 1}, Case{2.0f, 1, 1}}) {
    SCOPED_TRACE(c.ratio);
    ParticleBillboardParam p;
    p.verticalRatio = c.ratio;
    p.birthEndFade = c.fade;
    p.secondMiddle = c.middle2;
    _velmParticleBillboard* m = run(p);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->_pSystem, nullptr);
    EXPECT_EQ(m->_pSystem->scaleRatioY, c.ratio);
    EXPECT_EQ(m->_pSystem->endFade, static_cast<int32_t>(c.fade));
    EXPECT_EQ(m->_pSystem->fourKeyColor != 0, c.middle2 != 0);
    reset();
  }
}

TEST_F(VelmKitParticleBillboard, ThreeEmittersDrawTheSameParticlesThreeTimesUnderTheirMatrices) {
  ParticleBillboardParam p;
  p.count = 1;
  // With no emission span, the place of birth at the origin and a long life, the single particle
  // is alive in both frames and differs between the packets only by the emitter's matrix.
  p.emissionSpan = 0.0f;
  p.birthShape = 2;  // at the origin
  p.size = 4.0f;
  p.life = 100.0f;
  ParticleEmitter a, b, c;
  b.translate[0] = 50.0f;
  c.translate[0] = -30.0f;
  c.translate[1] = 20.0f;
  p.emitters = {a, b, c};
  run(p);
  frame(trunk_);
  const std::vector<const scenePacket*> drawn = packets();
  ASSERT_EQ(drawn.size(), 3u) << "one packet per emitter";
  float centre[3][2];
  for (int i = 0; i < 3; ++i) {
    const std::vector<Vertex> v = vertices(drawn[i]);
    ASSERT_EQ(v.size(), 6u) << "one particle, six vertices";
    centre[i][0] = centre[i][1] = 0.0f;
    for (const Vertex& q : v) {
      // The six vertices are two triangles that share a diagonal, so two opposite corners count
      // twice. Opposite corners balance each other, and the mean is still the centre of the quad.
      centre[i][0] += q.x / 6.0f;
      centre[i][1] += q.y / 6.0f;
    }
  }
  // Centres are compared with that of the first emitter, whose matrix is left at its default, so
  // the particle's own position drops out and only the translation remains.
  EXPECT_NEAR(centre[1][0] - centre[0][0], 50.0f, 1e-3f);
  EXPECT_NEAR(centre[1][1] - centre[0][1], 0.0f, 1e-3f);
  EXPECT_NEAR(centre[2][0] - centre[0][0], -30.0f, 1e-3f);
  EXPECT_NEAR(centre[2][1] - centre[0][1], 20.0f, 1e-3f);
}

TEST_F(VelmKitParticleBillboard, ATextureIndexPastTheLeafsTexturesDrawsNothingButStepsOn) {
  ParticleBillboardParam p;
  p.textureIndex = 1;  // the sheet holds one texture
  _velmParticleBillboard* m = run(p);
  ASSERT_NE(m, nullptr);
  frames(trunk_, 20);
  EXPECT_TRUE(packets().empty());
  ASSERT_NE(m->_pSystem, nullptr);
  EXPECT_GT(m->_pSystem->liveCount, 0) << "the system is still stepped";
  reset();
  p.textureIndex = 0;
  run(p);
  frames(trunk_, 20);
  // The same block with a valid index draws one packet, which shows that the empty frames above
  // came from the index alone.
  EXPECT_EQ(packets().size(), 1u);
}

TEST_F(VelmKitParticleBillboard, WindModeTwoIsNoWindAtAll) {
  std::vector<std::vector<Vertex>> drawn;
  for (int32_t mode : {0, 2}) {
    ParticleBillboardParam p;
    p.count = 8;
    p.velocity[1] = 0.5f;
    p.velocityRange[0] = 0.3f;
    p.windMode = mode;
    p.windKeys = {key(3.0f, 10.0f)};  // ignored by both modes
    // Seeding inside the loop gives both modes the same random births, so a difference in the
    // bytes could only come from the wind.
    seedRandom(11);
    run(p);
    frames(trunk_, 40);
    drawn.push_back(allVertices());
    reset();
  }
  // Two empty lists would compare as equal, so the test first makes sure that something was drawn.
  ASSERT_FALSE(drawn[0].empty());
  ASSERT_EQ(drawn[0].size(), drawn[1].size());
  EXPECT_EQ(std::memcmp(drawn[0].data(), drawn[1].data(), drawn[0].size() * sizeof(Vertex)), 0);
}

TEST_F(VelmKitParticleBillboard, KitTableSeedsRepeatForTheSameLeafAndModuleTime) {
  ParticleWindKey k;
  k.source = 0;
  k.target[0][0] = -1.0f;
  k.target[0][1] = 1.0f;
  k.target[1][0] = 0.0f;
  k.target[1][1] = 4.0f;
  k.target[2][0] = 10.0f;
  k.target[2][1] = 20.0f;
  k.duration[0] = 30.0f;
  k.duration[1] = 60.0f;
  k.exponent[0] = 1.0f;
  k.exponent[1] = 5.0f;
  const ParticleBillboardParam p = windy({k});
  KfVector first{};
  for (int run = 0; run < 2; ++run) {
    // The engine generator's state plays no part.
    _sRandom::initRandMT(run == 0 ? 1 : 999);
    // The loop's counter is also named run, so the method has to be called through this.
    _velmParticleBillboard* m = this->run(p);
    ASSERT_NE(m, nullptr);
    // Seeds: module time 0 plus leaf number 0, entered at construction.
    const auto expect = [](float lo, float hi, uint32_t seed) { return lo + (hi - lo) * _velkGetEasyRndFloat(seed); };
    // The draws take consecutive seeds in a fixed order: duration, target x, y, z, then exponent.
    // With module time 0 and leaf 0 these are 0 to 4. Another order would give every value a
    // different number from the table.
    EXPECT_EQ(m->_duration, expect(30.0f, 60.0f, 0));
    EXPECT_EQ(m->_target.x, expect(-1.0f, 1.0f, 1));
    EXPECT_EQ(m->_target.y, expect(0.0f, 4.0f, 2));
    EXPECT_EQ(m->_target.z, expect(10.0f, 20.0f, 3));
    EXPECT_EQ(m->_exponent, expect(1.0f, 5.0f, 4));
    if (run == 0) first = m->_target;
    EXPECT_EQ(m->_target.x, first.x);
    reset();
  }
  // Another module time (the window starts later, so the counter is negative at
  // construction) seeds other values.
  _velmParticleBillboard* later = run(p, 7.0f);
  ASSERT_NE(later, nullptr);
  // The seed is unsigned, so -7 wraps to 4294967289. The duration takes that one, and the target's
  // x takes the next, 4294967290.
  const uint32_t seed = static_cast<uint32_t>(-7);
  EXPECT_EQ(later->_target.x, -1.0f + 2.0f * _velkGetEasyRndFloat(seed + 1));
  EXPECT_NE(later->_target.x, first.x);
}

TEST_F(VelmKitParticleBillboard, KitTableSeedsDifferFromLeafToLeaf) {
  ParticleWindKey k = key(0.0f, 10.0f, 0, 0, 0);
  k.target[0][0] = -1.0f;
  k.target[0][1] = 1.0f;
  LeafControl two = sheetLeaf({module(100, particleBillboardBlock(windy({k})))});
  two.makeMin = 2.0f;  // one emission of two leaves: leaf numbers 0 and 1
  trunk_ = start(trunkOf({branchOf({two})}));
  frame(trunk_);
  std::vector<float> targets;
  for (_velkLeaf* l = leafOf(trunk_); l != nullptr; l = l->status.pNext) {
    const auto* m = dynamic_cast<const _velmParticleBillboard*>(l->status.pMomentum);
    ASSERT_NE(m, nullptr);
    // At module time 0 the seed is the leaf's number, and the 1 skips the draw of the duration.
    // Leaf 0 therefore takes its x from seed 1 and leaf 1 from seed 2.
    EXPECT_EQ(m->_target.x, -1.0f + 2.0f * _velkGetEasyRndFloat(l->status.madeIndex + 1u));
    targets.push_back(m->_target.x);
  }
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_NE(targets[0], targets[1]);
}

TEST_F(VelmKitParticleBillboard, KeysOfNoDurationWithTheLoopFlagFinishAfterOnePass) {
  // Keys without a duration use up none of the frame's time, so a looping walk over them could not
  // end by itself. After one full pass the module marks the wind as finished and leaves the index
  // back at the first key.
  _velmParticleBillboard* m = run(windy({key(1.0f, 0.0f), key(2.0f, 0.0f), key(3.0f, 0.0f)}, 1));
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->_flags & _velmParticleBillboard::kWindFinished, 0u) << "one pass found no key with time";
  EXPECT_EQ(m->_keyIndex, 0u);
  frames(trunk_, 5);
  EXPECT_NE(m->_flags & _velmParticleBillboard::kWindFinished, 0u);
  EXPECT_EQ(m->_value.x, m->_target.x) << "V keeps the last target";
}

TEST_F(VelmKitParticleBillboard, KeysShorterThanTheStepsPrecisionEndTheFramesWalk) {
  // A loop of keys that each take nothing off a step of 1 would walk for ever.
  _velmParticleBillboard* m = run(windy({key(1.0f, 1e-30f), key(2.0f, 1e-30f)}, 1));
  ASSERT_NE(m, nullptr);
  frames(trunk_, 4);
  EXPECT_EQ(m->_flags & _velmParticleBillboard::kWindFinished, 0u);
  // Where the walk breaks off is left open, so either key's target is accepted.
  EXPECT_TRUE(m->_wind.x == 1.0f || m->_wind.x == 2.0f) << m->_wind.x;
}

TEST_F(VelmKitParticleBillboard, TheFirstFrameConsumesNoWindTimeAndTheLineRunsWithTheSteps) {
  _velmParticleBillboard* m = run(windy({key(10.0f, 10.0f, 0)}));
  ASSERT_NE(m, nullptr);
  // A frame takes off the step of the frame before it. With a target of 10 over 10 frames the
  // value goes 0, 1, 2, 2.5 while the steps given after the first frame are 1, 0.5 and 1.
  EXPECT_EQ(m->_remaining, 10.0f) << "the first frame consumes the step before it: none";
  EXPECT_EQ(m->_value.x, 0.0f);
  frame(trunk_, 1.0f);
  EXPECT_EQ(m->_remaining, 9.0f);
  EXPECT_FLOAT_EQ(m->_value.x, 1.0f);
  frame(trunk_, 0.5f);
  EXPECT_FLOAT_EQ(m->_value.x, 2.0f) << "this frame consumed the step of 1 before it";
  frame(trunk_, 1.0f);
  EXPECT_FLOAT_EQ(m->_value.x, 2.5f);
  EXPECT_FLOAT_EQ(m->_wind.x, 2.5f) << "without the rate flag the value is the wind";
}

TEST_F(VelmKitParticleBillboard, RateKeysGrowTheWindByStepTimesValueAndTheNextKeyStartsFromIt) {
  // A rate of 0.5 per frame for two frames (curve 3 jumps to the target), then a plain key.
  _velmParticleBillboard* m = run(windy({key(0.5f, 2.0f, 3, 1), key(4.0f, 10.0f, 0)}));
  ASSERT_NE(m, nullptr);
  // Growth uses the current step, while the key's time uses the one before. The first frame thus
  // adds 1 x 0.5 to the wind although no time has been taken off the key yet.
  EXPECT_FLOAT_EQ(m->_wind.x, 0.5f);
  frame(trunk_, 0.5f);
  EXPECT_FLOAT_EQ(m->_wind.x, 0.75f) << "W += step x V";
  frame(trunk_, 1.0f);
  // The pending half frame is consumed: the rate key still runs.
  EXPECT_FLOAT_EQ(m->_wind.x, 1.25f);
  EXPECT_EQ(m->_keyIndex, 0u);
  frame(trunk_, 1.0f);
  ASSERT_EQ(m->_keyIndex, 1u);
  EXPECT_FLOAT_EQ(m->_start.x, 1.25f) << "the plain key starts from the grown wind";
  // The rate key lasts 2 frames and the time consumed by now is 0 + 1 + 0.5 + 1 = 2.5. The spare
  // 0.5 passes to the plain key in the same frame: 1.25 + 0.5 x 2.75 / 10 = 1.3875.
  EXPECT_FLOAT_EQ(m->_wind.x, 1.25f + 0.5f * (4.0f - 1.25f) / 10.0f);
}

TEST_F(VelmKitParticleBillboard, CurvesShapeTheWayToTheTarget) {
  struct Case {
    int32_t curve;
    uint32_t easeIn;
    float exponent;
    float expected;  // the value at p = 0.25
  };
  // The engine's angles are whole units, so the quarter of 90 degrees is cut to such a unit before
  // it becomes radians. The expected sine and cosine need the same cut to agree closely.
  const float a = static_cast<float>(QetTruncToInt32(0.25f * 90.0f * kQetDegreeToAngle)) * kQetAngleToRadian;
  const Case cases[] = {
      {0, 0, 1.0f, 2.5f},
      {1, 0, 1.0f, 10.0f * std::sin(a)},
      {1, 1, 1.0f, 10.0f * (1.0f - std::cos(a))},
      {2, 0, 2.0f, 10.0f * (1.0f - 0.75f * 0.75f)},
      {2, 1, 2.0f, 10.0f * 0.25f * 0.25f},
      {7, 0, 1.0f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.curve * 10 + static_cast<int>(c.easeIn));
    // The key lasts 4 frames and the second frame consumes the first one's step of 1, which puts
    // the value at p = 1 / 4. For exponent 2 that gives 10 x (1 - 0.5625) = 4.375 easing out and
    // 0.625 easing in.
    ParticleWindKey k = key(10.0f, 4.0f, c.curve);
    k.easeIn = c.easeIn;
    k.exponent[0] = k.exponent[1] = c.exponent;
    _velmParticleBillboard* m = run(windy({k}));
    ASSERT_NE(m, nullptr);
    frame(trunk_);
    EXPECT_NEAR(m->_value.x, c.expected, 1e-5f);
    reset();
  }
}

TEST_F(VelmKitParticleBillboard, AReAimingKeyDrawsNewTargetsEveryFrameButKeepsItsTime) {
  ParticleWindKey k = key(0.0f, 20.0f, 0, 0, 3);
  k.target[0][0] = -5.0f;
  k.target[0][1] = 5.0f;
  _velmParticleBillboard* m = run(windy({k}));
  ASSERT_NE(m, nullptr);
  std::vector<float> targets;
  for (int i = 0; i < 4; ++i) {
    frame(trunk_);
    targets.push_back(m->_target.x);
    EXPECT_EQ(m->_duration, 20.0f);
    EXPECT_FLOAT_EQ(m->_remaining, 20.0f - static_cast<float>(i + 1));
    // In the first round no earlier target has been recorded, so the start is compared with
    // itself. From the second round on it must be the target of the frame before, which makes the
    // wind turn towards each new target from the old one.
    EXPECT_EQ(m->_start.x, targets.size() > 1 ? targets[targets.size() - 2] : m->_start.x) << "S = the old target";
  }
  EXPECT_NE(targets[0], targets[1]);
  EXPECT_NE(targets[1], targets[2]);
}

TEST_F(VelmKitParticleBillboard, TheWindIsSetUpOnceAndARestartRebuildsOnlyTheSystem) {
  _velmParticleBillboard* m = run(windy({key(0.5f, 100.0f, 3, 1)}));
  ASSERT_NE(m, nullptr);
  frames(trunk_, 5);
  const float grown = m->_wind.x;
  // Six frames have run, one in run() and five here, and each added 1 x 0.5.
  EXPECT_FLOAT_EQ(grown, 3.0f);
  // A mark on the system the restart must build anew.
  m->_pSystem->scaleRatioY = 123.0f;
  trunk_->setFrame(0.0f);
  EXPECT_EQ(moduleOf<_velmParticleBillboard>(trunk_), m) << "the module lives on";
  EXPECT_NE(m->_pSystem, nullptr);
  EXPECT_EQ(m->_pSystem->scaleRatioY, 1.0f) << "the system is built anew";
  EXPECT_EQ(m->_wind.x, grown) << "the wind is not reset (and steps of 0 add nothing)";
  frames(trunk_, 30);
  EXPECT_FALSE(packets().empty()) << "the module still draws after the state reset";
}

TEST_F(VelmKitParticleBillboard, BlocksItRefuses) {
  // Wind keys wanted and none given: refused at construction.
  _velmParticleBillboard* m = run(windy({}));
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->_flags & kVelkFlagError, 0u);
  EXPECT_EQ(m->_pSystem, nullptr);
  reset();
  // No emitter: the start fails, the error and deleted flags set.
  ParticleBillboardParam none;
  // This block passes construction and fails only when the module starts, so the ended flag is
  // expected along with the error flag.
  none.emitters.clear();
  m = run(none);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->_flags & kVelkFlagError, 0u);
  EXPECT_NE(m->_flags & kVelkFlagEnded, 0u);
  frames(trunk_, 2);
  EXPECT_TRUE(packets().empty());
  reset();
  // A block that the image's end cuts: invalid.
  trunk_ = start_(oneModule(cutByEnd(module(100, particleBillboardBlock(ParticleBillboardParam{})))));
  frame(trunk_);
  m = moduleOf<_velmParticleBillboard>(trunk_);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->_flags & kVelkFlagError, 0u);
  EXPECT_EQ(m->_pSystem, nullptr);
  reset();
  // A count past what the descriptor holds is a size that does not fit.
  ParticleBillboardParam huge;
  // This is 2 to the 31st, one more than the descriptor's signed 32-bit count can hold; a plain
  // cast would turn it negative. The block must be refused before any memory is taken, so the
  // matrices are absent too.
  huge.count = 0x80000000u;
  m = run(huge);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->_flags & kVelkFlagError, 0u);
  EXPECT_EQ(m->_pSystem, nullptr);
  EXPECT_EQ(m->_pEmitterMatrix, nullptr);
}

TEST_F(VelmKitParticleBillboard, MemoryThatCannotBeHadFailsTheStartWithTheErrorAndDeletedFlags) {
  ParticleBillboardParam p;
  p.count = 1000;
  // Room for the matrices but not for the system.
  velmSetAllocationLimit(1000);
  _velmParticleBillboard* m = run(p);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->_flags & kVelkFlagError, 0u);
  EXPECT_NE(m->_flags & kVelkFlagEnded, 0u);
  EXPECT_EQ(m->_pSystem, nullptr);
  EXPECT_EQ(m->_pEmitterMatrix, nullptr) << "what was had is released";
  frames(trunk_, 3);
  EXPECT_TRUE(packets().empty());
  // The limit is not part of the trunk, so it has to be lifted by hand before the next start. The
  // same block then succeeds, which shows that the memory alone made it fail.
  velmSetAllocationLimit(UINT64_MAX);
  reset();
  m = run(p);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_flags & kVelkFlagError, 0u);
  EXPECT_NE(m->_pSystem, nullptr);
}

TEST_F(VelmKitParticleBillboard, AfterItsWindowAKeptRunningModuleFreesItsSystemOnce) {
  ParticleBillboardParam p;
  _velmParticleBillboard* m = run(p, 0.0f, kVelkMomRecordKeepRunning, 3.0f);
  ASSERT_NE(m, nullptr);
  frames(trunk_, 2);
  EXPECT_NE(m->_pSystem, nullptr);
  // The window ends at 3, so after three frames in all the system still exists, and three more
  // carry the module past the end.
  frames(trunk_, 3);
  EXPECT_EQ(m->_pSystem, nullptr);
  EXPECT_EQ(m->_pEmitterMatrix, nullptr);
  EXPECT_NE(m->_flags & kVelkFlagEnded, 0u);
  reset();
  // Without the bit the system lives until the module goes.
  m = run(p, 0.0f, 0, 3.0f);
  ASSERT_NE(m, nullptr);
  frames(trunk_, 5);
  // This run also covers six frames and differs only in the missing flag, so keeping the system
  // past the end is due to that flag alone.
  EXPECT_NE(m->_pSystem, nullptr);
}

TEST_F(VelmKitParticleBillboard, TheFollowedLeafColourBecomesTheBaseColour) {
  for (const uint32_t follow : {1u, 0u}) {
    ParticleBillboardParam p;
    p.followLeafColour = follow;
    _velmParticleBillboard* m = run(p);
    ASSERT_NE(m, nullptr);
    // Every leaf starts its frame at the trunk's colour.
    trunk_->_status.color = XolColorReal{0.25f, 0.5f, 0.75f, 0.5f};
    frame(trunk_);
    float base[4];
    KfParticleBillboard_GetBaseColor(m->_pSystem, base);
    // Without the follow switch the base colour stays at 1 in the channels checked, although the
    // leaf carries the trunk's colour in both rounds.
    EXPECT_EQ(base[0], follow != 0 ? 0.25f : 1.0f);
    EXPECT_EQ(base[2], follow != 0 ? 0.75f : 1.0f);
    EXPECT_EQ(base[3], follow != 0 ? 0.5f : 1.0f);
    reset();
  }
}

}  // namespace
