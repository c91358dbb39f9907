// Module 101 in trunks: the pool and its limits, the pre-warm, births on the box faces, sizes,
// pattern cells, colour keys, the scale curve, the stored step, flight angles, the facings
// (the direction turn included), and the blocks and data it refuses or mends.
#include <cmath>
#include <set>

#include "kit2d/tests/VelmKitParticleSupport.h"

namespace {

using namespace velmparticle_test;
using Particle = _velmParticleBillboardEx::_stParticle;

// One burst of `per` particles at the first frame and none for 1000 frames, living long.
ParticleBillboardExParam burst(int32_t capacity, int32_t per) {
  ParticleBillboardExParam p;
  p.capacity = capacity;
  p.perEmission = per;
  p.interval = 1000.0f;
  p.life = 1000.0f;
  return p;
}

// The quads of a packet of joined four-vertex strips.
size_t quads(const scenePacket* p) { return (p->usVertexNumber + 2) / 6; }

class VelmKitParticleEx : public VelmParticleFramework {
protected:
  // The trunk; its leaf and module are made by the first frame.
  void begin(const ParticleBillboardExParam& p) { trunk_ = start(oneModule(module(101, particleBillboardExBlock(p)))); }
  _velmParticleBillboardEx* run(const ParticleBillboardExParam& p, int n = 1) {
    begin(p);
    frames(trunk_, n);
    return moduleOf<_velmParticleBillboardEx>(trunk_);
  }
  // The exec side of one frame only (what the emission made, before any step).
  void execOnly(float step = 1.0f) {
    beginFrame();
    trunk_->ServerExec(step);
    trunk_->ServerPostExec();
  }
  VelkTrunk* trunk_ = nullptr;
};

TEST_F(VelmKitParticleEx, APoolOfFourShowsFourOfTenPerEmission) {
  _velmParticleBillboardEx* m = run(burst(4, 10));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(activeOf(m).size(), 4u);
  EXPECT_EQ(m->_emittedNum, 4u);
  ASSERT_EQ(packets().size(), 1u);
  EXPECT_EQ(quads(packets()[0]), 4u);
  frames(trunk_, 3);
  EXPECT_EQ(activeOf(m).size(), 4u) << "none more until some are deleted";
}

TEST_F(VelmKitParticleEx, TheCountLimitTruncatesDuringFramesAndComparesExactlyInThePreWarm) {
  ParticleBillboardExParam p;
  p.capacity = 10;
  p.interval = 1.0f;
  p.limitKind = 1;
  p.limitValue = 2.9f;
  p.life = 1000.0f;
  _velmParticleBillboardEx* m = run(p, 10);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_emittedNum, 2u);
  reset();
  p.prewarm = 10.0f;
  m = run(p, 10);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_emittedNum, 3u);
  EXPECT_EQ(activeOf(m).size(), 3u);
  reset();
  // The time limit ends emission once the emission time reaches it.
  p.prewarm = 0.0f;
  p.limitKind = 2;
  p.limitValue = 4.0f;
  m = run(p, 10);
  EXPECT_EQ(m->_emittedNum, 3u) << "frames 1, 2 and 3 emit; from 4 on the time is up";
}

TEST_F(VelmKitParticleEx, APreWarmOfThirtyInStepsOfTenRunsThreePasses) {
  ParticleBillboardExParam p = burst(10, 1);
  p.interval = 10.0f;
  p.prewarm = 30.0f;
  begin(p);
  execOnly();
  _velmParticleBillboardEx* m = moduleOf<_velmParticleBillboardEx>(trunk_);
  ASSERT_NE(m, nullptr);
  const auto active = activeOf(m);
  ASSERT_EQ(active.size(), 4u) << "three passes, then the first frame's burst";
  // Oldest last: 30, 20 and 10 frames of colour time, the new one 0.
  EXPECT_EQ(active[3]->colourTime, 30.0f);
  EXPECT_EQ(active[2]->colourTime, 20.0f);
  EXPECT_EQ(active[1]->colourTime, 10.0f);
  EXPECT_EQ(active[0]->colourTime, 0.0f);
}

TEST_F(VelmKitParticleEx, APreWarmPastItsIntervalsPrecisionStillEnds) {
  // Time advanced by 0.001 stops growing near 16,000 frames, far short of the pre-warm time.
  ParticleBillboardExParam p = burst(1, 0);
  p.interval = 0.001f;
  p.prewarm = 1e6f;
  _velmParticleBillboardEx* m = run(p);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_flags & kVelkFlagError, 0u);
}

TEST_F(VelmKitParticleEx, BoxSurfaceBirthsLieOnTheSixFaces) {
  ParticleBillboardExParam p = burst(300, 300);
  p.shape = 3;
  p.origin[0] = 5.0f;
  p.box[0] = 10.0f;
  p.box[1] = 20.0f;
  p.box[2] = 30.0f;
  begin(p);
  execOnly();
  _velmParticleBillboardEx* m = moduleOf<_velmParticleBillboardEx>(trunk_);
  std::set<int> faces;
  for (const Particle* q : activeOf(m)) {
    const float rel[3] = {q->position[0] - 5.0f, q->position[1], q->position[2]};
    int on = -1;
    for (int axis = 0; axis < 3; ++axis) {
      const float half = p.box[axis] / 2;
      EXPECT_LE(std::fabs(rel[axis]), half + 1e-4f);
      if (std::fabs(std::fabs(rel[axis]) - half) < 1e-4f) on = axis * 2 + (rel[axis] < 0 ? 1 : 0);
    }
    EXPECT_NE(on, -1) << "every particle lies on a face";
    faces.insert(on);
  }
  EXPECT_EQ(faces.size(), 6u);
}

TEST_F(VelmKitParticleEx, KeepAspectScalesTheHeightWithTheWidth) {
  ParticleBillboardExParam p = burst(50, 50);
  p.width[0] = 2.0f;
  p.width[1] = 4.0f;
  p.height[0] = 3.0f;
  p.height[1] = 100.0f;  // not drawn with keep-aspect
  p.keepAspect = 1;
  begin(p);
  execOnly();
  float widest = 0.0f;
  float tallest = 0.0f;
  for (const Particle* q : activeOf(moduleOf<_velmParticleBillboardEx>(trunk_))) {
    const float w = 2.0f * q->corners[2][0];
    const float h = 2.0f * q->corners[0][1];
    EXPECT_FLOAT_EQ(h, w / 2.0f * 3.0f);
    if (w > widest) {
      widest = w;
      tallest = h;
    }
  }
  EXPECT_GT(widest, 3.9f);
  EXPECT_NEAR(tallest, 6.0f, 0.2f) << "a width near 4 gives a height near 6";
}

TEST_F(VelmKitParticleEx, PatternCellsWrapThroughTheGridsEndAndHoldOrLoop) {
  for (const uint32_t loop : {0u, 1u}) {
    SCOPED_TRACE(loop);
    ParticleBillboardExParam p = burst(1, 1);
    p.pattern.on = 1;
    p.pattern.grid = 4;
    p.pattern.first = 14;
    p.pattern.last = 1;
    p.pattern.frameTime = 2.0f;
    p.pattern.loop = loop;
    begin(p);
    std::vector<int32_t> cells;
    std::vector<float> u0;
    for (int f = 0; f < 12; ++f) {
      frame(trunk_);
      const auto active = activeOf(moduleOf<_velmParticleBillboardEx>(trunk_));
      ASSERT_EQ(active.size(), 1u);
      if (cells.empty() || cells.back() != active[0]->cell) {
        cells.push_back(active[0]->cell);
        u0.push_back(vertices(packets()[0])[0].u);
      }
    }
    const std::vector<int32_t> expected =
        loop != 0 ? std::vector<int32_t>{14, 15, 0, 1, 14, 15, 0} : std::vector<int32_t>{14, 15, 0, 1};
    EXPECT_EQ(cells, expected);
    // Cell 14 is column 2 of the 4 x 4 grid, cell 15 column 3, cell 0 column 0.
    EXPECT_FLOAT_EQ(u0[0], 0.5f);
    EXPECT_FLOAT_EQ(u0[1], 0.75f);
    EXPECT_FLOAT_EQ(u0[2], 0.0f);
    reset();
  }
}

TEST_F(VelmKitParticleEx, RandomStartCellsCoverTheRangeThroughTheGridsEnd) {
  ParticleBillboardExParam p = burst(200, 200);
  p.pattern.on = 1;
  p.pattern.grid = 4;
  p.pattern.first = 14;
  p.pattern.last = 1;
  p.pattern.randomStart = 1;
  p.pattern.frameTime = 8.0f;
  begin(p);
  execOnly();
  std::set<int32_t> cells;
  for (const Particle* q : activeOf(moduleOf<_velmParticleBillboardEx>(trunk_))) {
    cells.insert(q->cell);
    EXPECT_GE(q->patternTimer, 0.0f);
    EXPECT_LE(q->patternTimer, 8.0f);
  }
  EXPECT_EQ(cells, (std::set<int32_t>{14, 15, 0, 1}));
}

TEST_F(VelmKitParticleEx, ColourKeysWithTheLoopHoldTheLastKeyForKeyZerosTime) {
  ParticleBillboardExParam p = burst(1, 1);
  ParticleColourKey red, green, blue;
  red.time = 5.0f;
  red.g = red.b = 0.0f;
  green.time = 10.0f;
  green.r = green.b = 0.0f;
  blue.time = 10.0f;
  blue.r = blue.g = 0.0f;
  p.colourKeys = {red, green, blue};
  p.colourLoop = 1;
  begin(p);
  std::vector<uint32_t> colours;  // by colour time 1, 2, ...
  for (int f = 0; f < 26; ++f) {
    frame(trunk_);
    colours.push_back(vertices(packets()[0])[0].colour);
  }
  EXPECT_EQ(moduleOf<_velmParticleBillboardEx>(trunk_)->_colourTotal, 25.0f);
  EXPECT_EQ(colours[15 - 1], 0xFF007F7Fu) << "halfway between keys 1 and 2 at 15";
  for (int t = 20; t < 25; ++t) EXPECT_EQ(colours[t - 1], 0xFF0000FFu) << t;
  EXPECT_EQ(colours[25 - 1], 0xFFFF0000u) << "at 25 the curve starts again at key 0";
  EXPECT_EQ(colours[26 - 1], 0xFFE51900u);
}

TEST_F(VelmKitParticleEx, AColourTimeFarPastASmallTotalStillWraps) {
  // The pre-warm ages the particle 100,000 frames without wrapping; a total of 0.002 lies
  // below that time's precision, where taking it off changes nothing.
  ParticleBillboardExParam p = burst(1, 1);
  p.interval = 1.0f;
  p.prewarm = 1e5f;
  p.life = 1e9f;
  ParticleColourKey a, b;
  a.time = 0.001f;
  b.time = 0.001f;
  p.colourKeys = {a, b};
  p.colourLoop = 1;
  _velmParticleBillboardEx* m = run(p);
  ASSERT_NE(m, nullptr);
  const auto active = activeOf(m);
  ASSERT_EQ(active.size(), 1u);
  EXPECT_LT(active[0]->colourTime, 0.002f);
  EXPECT_GE(active[0]->colourTime, 0.0f);
}

TEST_F(VelmKitParticleEx, ASecondDrawInAFrameMovesNothingAndAFrameWithoutADrawNeither) {
  ParticleBillboardExParam p = burst(1, 1);
  p.velocity[0][0] = p.velocity[0][1] = 2.0f;
  run(p);
  const std::vector<Vertex> first = vertices(packets()[0]);
  trunk_->ServerDraw();
  const auto drawn = packets();
  ASSERT_EQ(drawn.size(), 2u);
  const std::vector<Vertex> second = vertices(drawn[1]);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].x, second[i].x);
  const Particle* q = activeOf(moduleOf<_velmParticleBillboardEx>(trunk_))[0];
  const float x = q->position[0];
  EXPECT_FLOAT_EQ(x, 2.0f);
  execOnly();
  execOnly();
  EXPECT_EQ(q->position[0], x) << "the step is in the draw";
  frame(trunk_);
  EXPECT_FLOAT_EQ(q->position[0], 4.0f);
}

TEST_F(VelmKitParticleEx, FlightAnglesFollowTheScreenDirectionOfTheVelocity) {
  struct Case {
    float vx, vy;
    int32_t angle;
  };
  const Case cases[] = {{0.0f, 1.0f, 0}, {0.0f, -1.0f, 32768}, {1.0f, 0.0f, 16384}, {-1.0f, 0.0f, 16384}};
  for (const int32_t mode : {2, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(mode * 100 + static_cast<int>(c.vx * 10 + c.vy));
      ParticleBillboardExParam p = burst(1, 1);
      p.rotationMode = mode;
      p.velocity[0][0] = p.velocity[0][1] = c.vx;
      p.velocity[1][0] = p.velocity[1][1] = c.vy;
      run(p, 2);
      const auto active = activeOf(moduleOf<_velmParticleBillboardEx>(trunk_));
      ASSERT_EQ(active.size(), 1u);
      EXPECT_EQ(active[0]->angle, c.angle);
      reset();
    }
  }
}

TEST_F(VelmKitParticleEx, UprightQuadsSeenFromStraightAboveCollapseToLines) {
  lookFrom(0.0f, 300.0f, 0.0f, 0.0f, 0.0f, 0.0f, {0.0f, 0.0f, -1.0f});
  ParticleBillboardExParam p = burst(1, 1);
  p.facing = 1;
  p.width[0] = p.width[1] = 10.0f;
  run(p);
  const std::vector<Vertex> v = vertices(packets()[0]);
  ASSERT_EQ(v.size(), 4u);
  float top = -1e9f, bottom = 1e9f;
  for (const Vertex& q : v) {
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
    top = std::max(top, q.y);
    bottom = std::min(bottom, q.y);
  }
  EXPECT_NEAR(top - bottom, 8.0f, 1e-4f) << "the height stays";
  reset();
  // From the front the same quad is 10 wide.
  lookFrom(0.0f, 0.0f, 300.0f);
  run(p);
  float left = 1e9f, right = -1e9f;
  for (const Vertex& q : vertices(packets()[0])) {
    left = std::min(left, q.x);
    right = std::max(right, q.x);
  }
  EXPECT_NEAR(right - left, 10.0f, 1e-4f);
}

TEST_F(VelmKitParticleEx, CameraFacingQuadsTurnWithTheCamera) {
  // Seen from +X the quad's plane is the YZ plane.
  lookFrom(300.0f, 0.0f, 0.0f);
  ParticleBillboardExParam p = burst(1, 1);
  p.width[0] = p.width[1] = 10.0f;
  run(p, 2);
  float zs[2] = {1e9f, -1e9f};
  for (const Vertex& q : vertices(packets()[0])) {
    EXPECT_NEAR(q.x, 0.0f, 1e-4f);
    zs[0] = std::min(zs[0], q.z);
    zs[1] = std::max(zs[1], q.z);
  }
  EXPECT_NEAR(zs[1] - zs[0], 10.0f, 1e-4f);
  reset();
  // Without a camera the billboard is the identity: the quad stays in the XY plane.
  dropCamera();
  run(p, 2);
  for (const Vertex& q : vertices(packets()[0])) EXPECT_NEAR(q.z, 0.0f, 1e-4f);
}

TEST_F(VelmKitParticleEx, WithoutACameraUprightQuadsAndFlightAnglesUseTheWorldsAxes) {
  dropCamera();
  ParticleBillboardExParam p = burst(1, 1);
  p.facing = 1;
  p.rotationMode = 3;
  p.width[0] = p.width[1] = 10.0f;
  p.velocity[1][0] = p.velocity[1][1] = 1.0f;  // straight up
  run(p, 2);
  const auto active = activeOf(moduleOf<_velmParticleBillboardEx>(trunk_));
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0]->angle, 0) << "up on a screen whose up is world Y";
  float left = 1e9f, right = -1e9f;
  for (const Vertex& q : vertices(packets()[0])) {
    EXPECT_NEAR(q.z, 0.0f, 1e-4f);
    left = std::min(left, q.x);
    right = std::max(right, q.x);
  }
  EXPECT_NEAR(right - left, 10.0f, 1e-4f) << "the upright quad spans world X";
}

TEST_F(VelmKitParticleEx, FixedDirectionsTurnZOntoTheDrawnDirectionEvenAlongZ) {
  struct Case {
    float d[3];
  };
  for (const Case c : {Case{{0.0f, 0.0f, 1.0f}}, Case{{0.0f, 0.0f, -1.0f}}, Case{{0.6f, 0.0f, 0.8f}},
                       Case{{0.0f, 1.0f, 0.0f}}}) {
    SCOPED_TRACE(c.d[0] * 100 + c.d[1] * 10 + c.d[2]);
    ParticleBillboardExParam p = burst(1, 1);
    p.facing = 2;
    for (int i = 0; i < 3; ++i) p.direction[i][0] = p.direction[i][1] = c.d[i];
    run(p);
    _velmParticleBillboardEx* m = moduleOf<_velmParticleBillboardEx>(trunk_);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->_pDirection, nullptr);
    const QetMatrix& r = m->_pDirection[0];
    // The third column is where +Z goes.
    EXPECT_NEAR(r.m[2], c.d[0], 1e-5f);
    EXPECT_NEAR(r.m[6], c.d[1], 1e-5f);
    EXPECT_NEAR(r.m[10], c.d[2], 1e-5f);
    // A proper rotation: unit columns, determinant 1.
    const float det = r.m[0] * (r.m[5] * r.m[10] - r.m[6] * r.m[9]) - r.m[1] * (r.m[4] * r.m[10] - r.m[6] * r.m[8]) +
                      r.m[2] * (r.m[4] * r.m[9] - r.m[5] * r.m[8]);
    EXPECT_NEAR(det, 1.0f, 1e-5f);
    reset();
  }
}

TEST_F(VelmKitParticleEx, UnknownFacingAndVelocityModesReadAsTheSafeOnes) {
  std::vector<std::vector<Vertex>> drawn;
  for (const int32_t facing : {0, 7}) {
    ParticleBillboardExParam p = burst(8, 8);
    p.facing = facing;
    p.velocity[0][0] = -1.0f;
    p.velocity[0][1] = 1.0f;
    lookFrom(100.0f, 50.0f, 200.0f);
    seedRandom(3);
    run(p, 3);
    drawn.push_back(allVertices());
    reset();
  }
  ASSERT_FALSE(drawn[0].empty());
  ASSERT_EQ(drawn[0].size(), drawn[1].size());
  EXPECT_EQ(std::memcmp(drawn[0].data(), drawn[1].data(), drawn[0].size() * sizeof(Vertex)), 0)
      << "facing mode 7 draws as facing mode 0";
  ParticleBillboardExParam p = burst(4, 4);
  p.velocityMode = 5;
  p.velocity[0][0] = p.velocity[0][1] = 3.0f;
  run(p, 3);
  for (const Particle* q : activeOf(moduleOf<_velmParticleBillboardEx>(trunk_))) {
    EXPECT_EQ(q->velocity[0], 0.0f);
    EXPECT_EQ(q->position[0], 0.0f) << "a particle without a velocity stays";
  }
}

TEST_F(VelmKitParticleEx, ADrawTexturePastTheLeafsTexturesDrawsNothingButTheParticlesLive) {
  ParticleBillboardExParam p = burst(1, 1);
  p.pattern.surfaceIndex = 1;
  p.velocity[1][0] = p.velocity[1][1] = 1.0f;
  p.life = 3.0f;
  _velmParticleBillboardEx* m = run(p, 2);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(packets().empty());
  const auto active = activeOf(m);
  ASSERT_EQ(active.size(), 1u);
  EXPECT_FLOAT_EQ(active[0]->position[1], 2.0f) << "stepped by both frames";
  frames(trunk_, 2);
  EXPECT_TRUE(activeOf(m).empty()) << "its life ran out all the same";
}

TEST_F(VelmKitParticleEx, AParticleWhoseLifeEndsIsDrawnOnceInColourZeroAndComesBackTwoExecsLater) {
  ParticleBillboardExParam p = burst(1, 1);
  p.interval = 0.0f;  // every frame tries
  p.life = 3.0f;
  _velmParticleBillboardEx* m = run(p, 2);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(vertices(packets()[0])[0].colour, 0u);
  frame(trunk_);
  ASSERT_EQ(activeOf(m).size(), 1u);
  EXPECT_NE(activeOf(m)[0]->deleteFlag, 0);
  EXPECT_EQ(vertices(packets()[0])[0].colour, 0u) << "drawn once with colour 0";
  execOnly();
  EXPECT_TRUE(activeOf(m).empty()) << "gone at the next exec (its emission found no idle record)";
  EXPECT_EQ(m->_emittedNum, 1u);
  execOnly();
  EXPECT_EQ(activeOf(m).size(), 1u);
  EXPECT_EQ(m->_emittedNum, 2u);
}

TEST_F(VelmKitParticleEx, TheEmittedCountAndTimeSurviveARestart) {
  ParticleBillboardExParam p;
  p.capacity = 10;
  p.interval = 1.0f;
  p.limitKind = 1;
  p.limitValue = 3.0f;
  p.life = 1000.0f;
  _velmParticleBillboardEx* m = run(p, 5);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_emittedNum, 3u);
  trunk_->setFrame(0.0f);
  frames(trunk_, 5);
  EXPECT_EQ(moduleOf<_velmParticleBillboardEx>(trunk_), m);
  EXPECT_TRUE(activeOf(m).empty()) << "the pool is new, and the limit was reached for good";
  EXPECT_EQ(m->_emittedNum, 3u);
}

TEST_F(VelmKitParticleEx, ScaleCurvesRunTheirLineOrSplineAndDurationsOfZeroStayFloats) {
  // Two keys: key 0 at 10 frames, key 1 10 frames later; the line from key 0 runs 20 frames.
  ParticleBillboardExParam p = burst(1, 1);
  p.scaleCurve = 1;
  ParticleScaleKey k0, k1;
  k0.time = 10.0f;
  k0.x = 1.0f;
  k0.y = 2.0f;
  k1.time = 10.0f;
  k1.x = 3.0f;
  k1.y = 2.0f;
  p.scaleKeys = {k0, k1};
  p.width[0] = p.width[1] = 2.0f;
  _velmParticleBillboardEx* m = run(p, 10);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_scale.total, 20.0f);
  float left = 1e9f, right = -1e9f;
  for (const Vertex& q : vertices(packets()[0])) {
    left = std::min(left, q.x);
    right = std::max(right, q.x);
  }
  EXPECT_NEAR(right - left, 2.0f * 3.0f, 1e-4f) << "the line passes key 1's value at frame 10";
  reset();
  // Three keys: the spline.
  ParticleScaleKey k2;
  k2.time = 10.0f;
  k2.x = k2.y = 1.0f;
  p.scaleKeys = {k0, k1, k2};
  m = run(p, 1);
  ASSERT_NE(m->_scale.spline, nullptr);
  EXPECT_EQ(m->_scale.total, 30.0f);
  reset();
  // A second key of duration 0: infinite slopes, and nothing worse.
  k1.time = 0.0f;
  p.scaleKeys = {k0, k1};
  m = run(p, 3);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_flags & kVelkFlagError, 0u);
  EXPECT_TRUE(std::isinf(m->_scale.slope[0]));
  EXPECT_EQ(packets().size(), 1u);
}

TEST_F(VelmKitParticleEx, BlocksItRefuses) {
  struct Case {
    const char* what;
    ParticleBillboardExParam p;
  };
  std::vector<Case> cases;
  ParticleBillboardExParam base = burst(4, 1);
  Case c{"capacity 0", base};
  c.p.capacity = 0;
  cases.push_back(c);
  c = Case{"no colour key", base};
  c.p.colourKeys.clear();
  cases.push_back(c);
  c = Case{"a negative colour key time", base};
  c.p.colourKeys = {ParticleColourKey{}, ParticleColourKey{}};
  c.p.colourKeys[1].time = -1.0f;
  cases.push_back(c);
  c = Case{"a scale curve of one key", base};
  c.p.scaleCurve = 1;
  c.p.scaleKeys = {ParticleScaleKey{}};
  cases.push_back(c);
  c = Case{"a last cell past the grid", base};
  c.p.pattern.on = 1;
  c.p.pattern.grid = 2;
  c.p.pattern.last = 4;
  cases.push_back(c);
  c = Case{"a texture number past the leaf's textures", base};
  c.p.pattern.on = 1;
  c.p.pattern.resourceIndex = 1;
  cases.push_back(c);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    _velmParticleBillboardEx* m = run(k.p, 2);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->_flags & kVelkFlagError, 0u);
    EXPECT_TRUE(activeOf(m).empty());
    EXPECT_TRUE(packets().empty());
    reset();
  }
  // A block that the image's end cuts.
  trunk_ = start(oneModule(cutByEnd(module(101, particleBillboardExBlock(base)))));
  frame(trunk_);
  _velmParticleBillboardEx* m = moduleOf<_velmParticleBillboardEx>(trunk_);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->_flags & kVelkFlagError, 0u);
  reset();
  // A pool that cannot be had.
  velmSetAllocationLimit(64);
  m = run(base);
  EXPECT_NE(m->_flags & kVelkFlagError, 0u);
}

TEST_F(VelmKitParticleEx, WorldParticlesStayWhereTheyWereBornWhileLeafParticlesFollow) {
  ParticleBillboardExParam p = burst(1, 1);
  for (const uint32_t world : {1u, 0u}) {
    SCOPED_TRACE(world);
    p.world = world;
    begin(p);
    trunk_->_status.matrix.m[3] = 40.0f;  // the trunk's coordinate: every leaf's parent
    frame(trunk_);
    const Particle* q = activeOf(moduleOf<_velmParticleBillboardEx>(trunk_))[0];
    EXPECT_EQ(q->position[0], world == 1 ? 40.0f : 0.0f);
    trunk_->_status.matrix.m[3] = 100.0f;
    frame(trunk_);
    float x = 0.0f;
    for (const Vertex& v : vertices(packets()[0])) x += v.x / 4.0f;
    EXPECT_NEAR(x, world == 1 ? 40.0f : 100.0f, 1e-3f);
    reset();
  }
}

}  // namespace
