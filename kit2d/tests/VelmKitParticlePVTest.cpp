// Module 103 in trunks: batches and their limits, the pre-warm, removal and reuse, the scale
// line, colour keys over the age, cells, flight angles, world and leaf placement, the emitter's
// shapes and its camera-relative centre, the particle store's limit, and refused blocks.
#include <cmath>
#include <set>

#include "kit2d/tests/VelmKitParticleSupport.h"

namespace {

using namespace velmparticle_test;

// With these defaults a short run makes one batch, in its first frame, and no particle reaches the
// end of its life: both the interval and the life are 1000 against runs of at most 75 steps. Tests
// that need emission or removal pass a shorter interval or life.
ParticleBillboardPVParam cloud(int32_t capacity = 64, int32_t per = 1, float interval = 1000.0f) {
  ParticleBillboardPVParam p;
  p.common.capacity = capacity;
  p.perEmission = per;
  p.interval = interval;
  p.common.life = 1000.0f;
  return p;
}

float length(const KfVector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

class VelmKitParticlePV : public VelmParticleFramework {
protected:
  // The trunk; its leaf and module are made by the first frame.
  void begin(const ParticleBillboardPVParam& p) { trunk_ = start(oneModule(module(103, particleBillboardPVBlock(p)))); }
  // Looks the module up from the current trunk at each call, so it is used after a first frame has
  // run. Once a test has reset and begun again, a pointer taken earlier belongs to the previous
  // run and has to be fetched anew.
  _velmParticleBillboardPV* mod() { return moduleOf<_velmParticleBillboardPV>(trunk_); }
  // Begins a trunk and steps it through n full frames, draw included. The default of one frame is
  // the least that gives a module to return.
  _velmParticleBillboardPV* run(const ParticleBillboardPVParam& p, int n = 1, float step = 1.0f) {
    begin(p);
    frames(trunk_, n, step);
    return mod();
  }
  // A frame without its draw. A particle born in it still has age 0 and its birth position, while
  // a full frame of step 1 has already moved it, so tests of emission positions and pre-warm ages
  // use this and not frame().
  void execOnly(float step = 1.0f) {
    beginFrame();
    trunk_->ServerExec(step);
    trunk_->ServerPostExec();
  }
  VelkTrunk* trunk_ = nullptr;
};

TEST_F(VelmKitParticlePV, BatchesComeEveryIntervalAndAtMostOncePerFrame) {
  // Batches of 2 at interval 4 and step 1 fall on frames 1, 5 and 9, so the count made goes 2, 4,
  // 6 over the nine frames.
  begin(cloud(64, 2, 4.0f));
  std::vector<uint32_t> made;
  for (int f = 0; f < 9; ++f) {
    frame(trunk_);
    made.push_back(mod()->_madeNum);
  }
  EXPECT_EQ(made, (std::vector<uint32_t>{2, 2, 2, 2, 4, 4, 4, 4, 6})) << "the first frame emits at once";
  reset();
  begin(cloud(64, 2, 4.0f));
  // Three steps of 10 span seven whole intervals of 4, yet only three batches of 2 are made: the
  // time left over is not caught up within a frame.
  frames(trunk_, 3, 10.0f);
  EXPECT_EQ(mod()->_madeNum, 6u) << "a step above the interval still makes one batch a frame";
}

TEST_F(VelmKitParticlePV, TheCountLimitEndsAfterTheBatchThatReachesItAndExactlyInThePreWarm) {
  ParticleBillboardPVParam p = cloud(64, 4, 1.0f);
  // Kind 1 limits the number of particles made. Frame batches are not cut short: 4, 8, then 12
  // passes the limit of 10 and emission stops there.
  p.common.limitKind = 1;
  p.common.limitValue = 10.0f;
  _velmParticleBillboardPV* m = run(p, 8);
  EXPECT_EQ(m->_madeNum, 12u);
  reset();
  // The count limit of 10 still holds. Ten pre-warm passes at interval 1 would give 40 particles,
  // but the pre-warm cuts its third batch to 2 (4 + 4 + 2), and the frames after it add none.
  p.prewarm = 10.0f;
  m = run(p, 8);
  EXPECT_EQ(m->_madeNum, 10u);
  reset();
  // The time limit counts the module's elapsed time; the pre-warm does not look at it.
  p.common.limitKind = 2;
  p.common.limitValue = 3.0f;
  p.prewarm = 2.0f;
  m = run(p, 8);
  EXPECT_EQ(m->_madeNum, 8u + 4u * 2u) << "two pre-warm batches, then frames 1 and 2";
  // Eight frames of step 1 give 8: the pre-warm's 2 is not added, and the clock runs on after the
  // time limit has ended the emission.
  EXPECT_FLOAT_EQ(m->_elapsed, 8.0f);
}

TEST_F(VelmKitParticlePV, APreWarmAgesItsBatchesByTheInterval) {
  ParticleBillboardPVParam p = cloud(64, 1, 4.0f);
  // A pre-warm of 12 at interval 4 makes three passes, and each later pass ages the earlier
  // batches by 4 more.
  p.prewarm = 12.0f;
  p.common.velocity[1][0] = p.common.velocity[1][1] = 1.0f;
  begin(p);
  execOnly();
  // The active list runs from newest to oldest, so index 3 is the first pre-warm batch and index 0
  // the one made by the frame itself.
  const auto active = activeOf(mod());
  ASSERT_EQ(active.size(), 4u) << "three passes, then the first frame's batch";
  EXPECT_EQ(active[3]->age, 12.0f);
  EXPECT_EQ(active[2]->age, 8.0f);
  EXPECT_EQ(active[1]->age, 4.0f);
  EXPECT_EQ(active[0]->age, 0.0f);
  // The pre-warm moves particles as well as ageing them: 12 units of age at a velocity of 1 give a
  // height of 12.
  EXPECT_FLOAT_EQ(active[3]->position.y, 12.0f);
}

TEST_F(VelmKitParticlePV, AMarkedParticleIsDrawnOnceInColourZeroAndMadeAgainTwoExecsLater) {
  // One slot and an interval of 0 mean that emission waits only for the slot, so the count made
  // shows exactly when the record becomes free again.
  ParticleBillboardPVParam p = cloud(1, 1, 0.0f);
  p.common.life = 3.0f;
  _velmParticleBillboardPV* m = run(p, 2);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(vertices(packets()[0])[0].colour, 0u);
  // The third step brings the age to the life of 3. The particle is only marked here and stays in
  // the active list, so this frame still queues its six vertices.
  frame(trunk_);
  ASSERT_EQ(activeOf(m).size(), 1u);
  EXPECT_EQ(activeOf(m)[0]->remove, 1);
  const std::vector<Vertex> v = vertices(packets()[0]);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0].colour, 0u);
  // This exec takes the marked record off the active list but does not refill the slot, so the
  // count stays at 1. The next exec makes the second particle.
  execOnly();
  EXPECT_TRUE(activeOf(m).empty());
  EXPECT_EQ(m->_madeNum, 1u);
  execOnly();
  EXPECT_EQ(activeOf(m).size(), 1u);
  EXPECT_EQ(m->_madeNum, 2u);
}

TEST_F(VelmKitParticlePV, ADrawWithoutAnExecMovesNothingButDrawsAgain) {
  ParticleBillboardPVParam p = cloud(1, 1);
  p.common.velocity[0][0] = p.common.velocity[0][1] = 1.0f;
  run(p);
  const VelmParticlePV* q = activeOf(mod())[0];
  EXPECT_FLOAT_EQ(q->position.x, 1.0f);
  // The frame above moved the particle by its velocity of 1. Drawing again with no exec between
  // must leave it there, or a repeated draw would speed up the motion.
  beginFrame();
  trunk_->ServerDraw();
  EXPECT_FLOAT_EQ(q->position.x, 1.0f);
  EXPECT_EQ(packets().size(), 1u);
}

TEST_F(VelmKitParticlePV, TwoScaleKeysDrawALineThatRunsOnForTheFirstKeysDuration) {
  ParticleBillboardPVParam p = cloud(1, 1);
  p.common.scaleAnimation = 1;
  ParticleScaleKey k0, k1;
  // The first key's time lengthens the total but not the slope: the scale goes from key 0 to key 1
  // over key 1's 10 units, then continues at the same rate for these 5.
  k0.time = 5.0f;
  k0.x = 1.0f;
  k0.y = 1.0f;
  k1.time = 10.0f;
  k1.x = 3.0f;
  k1.y = 0.5f;
  p.common.scaleKeys = {k0, k1};
  begin(p);
  std::vector<float> widths;
  for (int f = 0; f < 18; ++f) {
    frame(trunk_);
    const std::vector<Vertex> v = vertices(packets()[0]);
    // The extremes start far outside the scene so that the first vertex sets both; their
    // difference is the drawn width, 8 at scale 1.
    float left = 1e9f, right = -1e9f;
    for (const Vertex& q : v) {
      left = std::min(left, q.x);
      right = std::max(right, q.x);
    }
    widths.push_back(right - left);
  }
  // The total is 5 + 10. The x scale at age t is 1 + 2 * t / 10, which gives 3 at age 10 (index 9)
  // and 4 at age 15 (index 14).
  EXPECT_EQ(mod()->_scale.total, 15.0f);
  EXPECT_NEAR(widths[9], 8.0f * 3.0f, 1e-3f) << "key 1's scale after its duration";
  EXPECT_NEAR(widths[14], 8.0f * 4.0f, 1e-3f) << "the line runs on to the total";
  EXPECT_NEAR(widths[15], 8.0f * 4.0f, 1e-3f) << "then holds at the total without the loop";
}

TEST_F(VelmKitParticlePV, LoopedColourKeysTakeTheirTotalOffTheAge) {
  ParticleBillboardPVParam p = cloud(1, 1);
  ParticleColourKey k0, k1, k2;
  k0.time = 0.0f;
  k0.r = k0.g = k0.b = 0.0f;  // black
  k1.time = 30.0f;            // to white
  k2.time = 30.0f;
  k2.r = 0.0f;  // to cyan
  p.common.colourKeys = {k0, k1, k2};
  p.common.colourLoop = 1;
  _velmParticleBillboardPV* m = run(p, 75);
  ASSERT_NE(m, nullptr);
  // The durations add up to 0 + 30 + 30. After 75 steps the loop takes 60 off the age itself, not
  // just off the colour lookup, which leaves 15.
  EXPECT_EQ(m->_colourTotal, 60.0f);
  EXPECT_FLOAT_EQ(activeOf(m)[0]->age, 15.0f);
  // Fifteen frames into the first segment: halfway from black to white.
  EXPECT_EQ(vertices(packets()[0])[0].colour, 0xFF7F7F7Fu);
}

TEST_F(VelmKitParticlePV, KeyColoursKeepTheirLowEightBitsAndTheLeafColourClamps) {
  ParticleBillboardPVParam p = cloud(1, 1);
  ParticleColourKey bright;
  bright.r = 1.5f;  // 382: 126 in eight bits
  bright.g = 0.5f;
  bright.b = -0.2f;  // -51: 205 in eight bits
  p.common.colourKeys = {bright};
  run(p);
  // The bytes are alpha, red, green, blue. Green is 0.5 * 255 = 127.5, cut to 7F; red and blue
  // wrap to 7E and CD instead of clamping.
  EXPECT_EQ(vertices(packets()[0])[0].colour, 0xFF7E7FCDu);
  reset();
  p.common.colourSource = 1;
  begin(p);
  // Set after begin(), which makes the trunk, and before the frame that reads it. Red 2 clamps to
  // FF and blue -1 to 00, where key colours would wrap.
  trunk_->_status.color = XolColorReal{2.0f, 0.5f, -1.0f, 1.0f};
  frame(trunk_);
  EXPECT_EQ(vertices(packets()[0])[0].colour, 0xFFFF7F00u);
}

TEST_F(VelmKitParticlePV, CellsWrapThroughTheGridsEnd) {
  for (const uint32_t loop : {0u, 1u}) {
    SCOPED_TRACE(loop);
    ParticleBillboardPVParam p = cloud(1, 1);
    p.common.pattern.on = 1;
    // A grid of 4 has 16 cells, numbered 0 to 15. The last cell lies below the first, so the run
    // passes the end: 14, 15, 0, 1.
    p.common.pattern.grid = 4;
    p.common.pattern.first = 14;
    p.common.pattern.last = 1;
    p.common.pattern.frameTime = 1.5f;
    p.common.pattern.loop = loop;
    begin(p);
    std::vector<int32_t> cells;
    for (int f = 0; f < 9; ++f) {
      frame(trunk_);
      const int32_t c = activeOf(mod())[0]->cell;
      // A cell is recorded only when it changes, so the expected lists fix the order of the cells
      // and not how many frames each is held.
      if (cells.empty() || cells.back() != c) cells.push_back(c);
    }
    EXPECT_EQ(cells, loop != 0 ? (std::vector<int32_t>{14, 15, 0, 1, 14}) : (std::vector<int32_t>{14, 15, 0, 1}));
    reset();
  }
}

TEST_F(VelmKitParticlePV, FlightAnglesOnTheScreen) {
  struct Case {
    int32_t mode;
    float vx, vy;
    int32_t angle;
  };
  // The diagonal: |c| = 0.7071 in the table's band above 0.6, right and up on the screen.
  const Case cases[] = {{2, 1.0f, 0.0f, 16384}, {2, -1.0f, 0.0f, 16384}, {2, 0.0f, 1.0f, 0},
                        {2, 0.0f, -1.0f, 32768}, {1, 1.0f, 0.0f, 16384}, {1, 0.0f, -1.0f, 32768},
                        {1, 0.0f, 1.0f, 0},      {2, 1.0f, 1.0f, 24240}};
  for (const Case& c : cases) {
    // A number that tells the cases apart in a failure: mode 2 with velocity (1, 0) gives 2010,
    // mode 1 with (0, -1) gives 999.
    SCOPED_TRACE(c.mode * 1000 + static_cast<int>(c.vx * 10 + c.vy));
    ParticleBillboardPVParam p = cloud(1, 1);
    p.common.alignMode = c.mode;
    p.common.velocity[0][0] = p.common.velocity[0][1] = c.vx;
    p.common.velocity[1][0] = p.common.velocity[1][1] = c.vy;
    run(p, 2);
    EXPECT_EQ(activeOf(mod())[0]->angle, c.angle);
    reset();
  }
}

TEST_F(VelmKitParticlePV, WorldParticlesStayWhileLeafParticlesFollowTheLeaf) {
  for (const uint32_t world : {1u, 0u}) {
    SCOPED_TRACE(world);
    ParticleBillboardPVParam p = cloud(4, 1);
    p.world = world;
    begin(p);
    // Entry 3 of the matrix is the x translation. It is set before the first frame because that
    // frame emits the only particle, at x = 30; the move to 90 then separates the two placements.
    trunk_->_status.matrix.m[3] = 30.0f;
    frame(trunk_);
    trunk_->_status.matrix.m[3] = 90.0f;
    frame(trunk_);
    float x = 0.0f;
    const std::vector<Vertex> v = vertices(packets()[0]);
    // The mean of the vertices is the particle's centre, which does not depend on its width.
    for (const Vertex& q : v) x += q.x / static_cast<float>(v.size());
    EXPECT_NEAR(x, world == 1 ? 30.0f : 90.0f, 1e-3f);
    reset();
  }
}

TEST_F(VelmKitParticlePV, EmitterShapesAndTheRadialVelocity) {
  struct Case {
    int32_t shape;
    const char* what;
  };
  for (const Case c : {Case{0, "sphere volume"}, Case{1, "sphere surface"}, Case{2, "box volume"},
                       Case{3, "box surface"}}) {
    SCOPED_TRACE(c.what);
    ParticleBillboardPVParam p = cloud(200, 200);
    // All 200 particles come in one batch, enough for the box surface case to find particles on
    // each of its six faces.
    p.shape = c.shape;
    p.centre[1] = 10.0f;
    p.radius = 5.0f;
    p.box[0] = 4.0f;
    p.box[1] = 6.0f;
    p.box[2] = 8.0f;
    p.common.velocityMode = 1;
    p.common.speed[0] = p.common.speed[1] = 2.0f;
    begin(p);
    execOnly();
    std::set<int> faces;
    for (const VelmParticlePV* q : activeOf(mod())) {
      const KfVector d = {q->position.x, q->position.y - 10.0f, q->position.z, 0.0f};
      EXPECT_NEAR(length(q->velocity), 2.0f, 1e-4f);
      switch (c.shape) {
        case 0:
          EXPECT_LE(length(d), 5.0f + 1e-4f);
          break;
        case 1:
          EXPECT_NEAR(length(d), 5.0f, 1e-4f);
          break;
        default: {
          // The box values are full edge lengths, so 4, 6 and 8 reach 2, 3 and 4 from the centre.
          const float half[3] = {2.0f, 3.0f, 4.0f};
          const float r[3] = {d.x, d.y, d.z};
          for (int a = 0; a < 3; ++a) {
            EXPECT_LE(std::fabs(r[a]), half[a] + 1e-4f);
            // Gives each face its own number: 0 and 1 for +x and -x, 2 and 3 for y, 4 and 5 for z.
            // Only the surface case checks the set afterwards.
            if (std::fabs(std::fabs(r[a]) - half[a]) < 1e-4f) faces.insert(a * 2 + (r[a] < 0 ? 1 : 0));
          }
          break;
        }
      }
      // Radial: the velocity points away from the centre.
      if (length(d) > 1e-3f) {
        EXPECT_GT(velmDot(d, q->velocity), 0.0f);
      }
    }
    if (c.shape == 3) {
      EXPECT_EQ(faces.size(), 6u);
    }
    reset();
  }
}

TEST_F(VelmKitParticlePV, TheCameraRelativeCentreStandsInFrontOfTheCamera) {
  ParticleBillboardPVParam p = cloud(1, 1);
  p.camera = 1;
  p.centre[0] = 10.0f;   // to the right
  p.centre[1] = 20.0f;   // up
  p.centre[2] = -100.0f;  // 100 in front
  lookFrom(0.0f, 0.0f, 300.0f);
  begin(p);
  execOnly();
  const VelmParticlePV* q = activeOf(mod())[0];
  EXPECT_NEAR(q->position.x, 10.0f, 1e-4f);
  EXPECT_NEAR(q->position.y, 20.0f, 1e-4f);
  // The camera stands at z = 300 and 100 in front of it is z = 200; the centre is placed from the
  // camera and not from the leaf.
  EXPECT_NEAR(q->position.z, 200.0f, 1e-4f);
  reset();
  dropCamera();
  begin(p);
  execOnly();
  q = activeOf(mod())[0];
  EXPECT_EQ(q->position.z, -100.0f) << "without a camera the centre is the authored one";
}

TEST_F(VelmKitParticlePV, APoolLargerThanTheParticleStoreDrawsWhatTheStoreHolds) {
  _velmParticleBillboardPV* m = run(cloud(5000, 5000));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(activeOf(m).size(), 5000u);
  const auto drawn = packets();
  ASSERT_EQ(drawn.size(), 1u);
  // Each drawn particle takes one store entry but counts as six vertices in the packet. The
  // division rounds down, so a partial entry at the end of the store is not used.
  const uint32_t fits = XolEnv::kStoreBytes / sizeof(XolParticleVertex);
  EXPECT_EQ(drawn[0]->usVertexNumber, 6u * fits);
  frame(trunk_);
  EXPECT_EQ(packets()[0]->usVertexNumber, 6u * fits) << "and again the next frame";
}

TEST_F(VelmKitParticlePV, CapacityZeroRunsAndNeverDraws) {
  _velmParticleBillboardPV* m = run(cloud(0, 4, 1.0f), 10);
  ASSERT_NE(m, nullptr);
  // An empty pool is a valid block: the module keeps running without the error flag, and each
  // emission finds no record to use.
  EXPECT_EQ(m->_flags & kVelkFlagError, 0u);
  EXPECT_TRUE(packets().empty());
  EXPECT_EQ(m->_madeNum, 0u);
}

TEST_F(VelmKitParticlePV, OtherVelocityModesKeepTheRecordsVelocity) {
  ParticleBillboardPVParam p = cloud(1, 1, 0.0f);
  p.common.velocityMode = 0;
  p.common.velocity[0][0] = p.common.velocity[0][1] = 1.0f;
  p.common.life = 2.0f;
  // With a life of 2 the first particle is marked in frame 2, removed in frame 3 and made again in
  // frame 4, so the run ends with a fresh particle of mode 0.
  _velmParticleBillboardPV* m = run(p, 4);
  ASSERT_NE(m, nullptr);
  // The record comes back from the idle list: a mode without a velocity leaves it as it was.
  m->_params.velocityMode = 9;
  // Frame 5 marks that particle, frame 6 removes it and frame 7 makes it again under mode 9, so
  // the velocity read below is the one left in the record.
  frames(trunk_, 3);
  const auto active = activeOf(m);
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0]->velocity.x, 1.0f);
}

TEST_F(VelmKitParticlePV, BlocksItRefuses) {
  struct Case {
    const char* what;
    ParticleBillboardPVParam p;
  };
  std::vector<Case> cases;
  // A block the module accepts. Each case copies it and spoils one thing, so a refusal can come
  // only from that change.
  const ParticleBillboardPVParam base = cloud(4, 1);
  Case c{"no colour key with key colours", base};
  c.p.common.colourKeys.clear();
  cases.push_back(c);
  c = Case{"a negative colour duration", base};
  c.p.common.colourKeys = {ParticleColourKey{}, ParticleColourKey{}};
  c.p.common.colourKeys[1].time = -2.0f;
  cases.push_back(c);
  c = Case{"scale animation with one key", base};
  c.p.common.scaleAnimation = 1;
  c.p.common.scaleKeys = {ParticleScaleKey{}};
  cases.push_back(c);
  c = Case{"scale animation (flag 2) with one key, at the start", base};
  c.p.common.scaleAnimation = 2;
  c.p.common.scaleKeys = {ParticleScaleKey{}};
  cases.push_back(c);
  c = Case{"a start cell past the grid", base};
  c.p.common.pattern.on = 1;
  c.p.common.pattern.grid = 2;
  // A grid of 2 has cells 0 to 3, so 4 is the first value out of range.
  c.p.common.pattern.first = 4;
  cases.push_back(c);
  c = Case{"a resource index past the leaf's resources", base};
  c.p.common.pattern.on = 1;
  c.p.common.pattern.resourceIndex = 1;
  cases.push_back(c);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A refused block still leaves a module in place. It carries the error flag and queues
    // nothing, and the second frame shows that this lasts.
    _velmParticleBillboardPV* m = run(k.p, 2);
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m->_flags & kVelkFlagError, 0u);
    EXPECT_TRUE(packets().empty());
    reset();
  }
  // The leaf colour needs no keys.
  ParticleBillboardPVParam leafColour = base;
  leafColour.common.colourKeys.clear();
  leafColour.common.colourSource = 1;
  _velmParticleBillboardPV* m = run(leafColour, 2);
  EXPECT_EQ(m->_flags & kVelkFlagError, 0u);
  EXPECT_EQ(packets().size(), 1u);
  reset();
  // Started by hand because begin() writes a whole block, and this case needs one that is cut off
  // by its end.
  trunk_ = start(oneModule(cutByEnd(module(103, particleBillboardPVBlock(base)))));
  frame(trunk_);
  m = mod();
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->_flags & kVelkFlagError, 0u);
  reset();
  // Set before the run because the module is made in its first frame. The block itself is the
  // accepted one, so the error here comes from the allocation limit.
  velmSetAllocationLimit(16);
  m = run(base);
  EXPECT_NE(m->_flags & kVelkFlagError, 0u);
}

}  // namespace
