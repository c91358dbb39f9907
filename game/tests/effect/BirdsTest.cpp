// The birds without graphics, on the data tree's crow and kite models (mkscenedb), rand()
// seeded: where a group puts its crows and kites, the crow's spring, its ellipsoid and its
// glide, the kite's frames, turns and leash, the orientation, drawing with a budget and a
// group out of view, and a golden trace of a crow group and a kite group over 600 steps
// (VANTOR_REWRITE_GOLDEN=1 writes the file anew from this run).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/effect/BirdGroup.h"
#include "game/effect/Crow.h"
#include "game/effect/Kite.h"
#include "game/effect/SwitchModel.h"
#include "game/tests/effect/EffectSupport.h"
#include "game/tests/particles/GoldenTrace.h"
#include "game/tests/particles/ParticleFixture.h"
#include "kormelin/System.h"
#include "tools/mkscenedb/EffectDatabases.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

#ifndef BIRDS_GOLDEN_FILE
#error "the build names the golden file"
#endif

namespace {

using Vec = _sSerial::_sVector3d;

uint32_t frameOf(const iBird& b) { return static_cast<uint32_t>(b.pSwitchModel->getShapeHeaderIndex()); }

class Birds : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    crow_ = mkscenedb::makeCrowDatabase();
    kite_ = mkscenedb::makeKiteDatabase();
    std::srand(20260101u);
  }
  void TearDown() override {
    crow_->unlink();
    kite_->unlink();
    for (_sSerial::_sSceneDatabase* db : extra_) db->unlink();
    kormelin::System::terminateSystem();
  }
  // A database of n empty frames.
  _sSerial::_sSceneDatabase* frames(int n) {
    _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase("frames");
    db->createShapeHeader(n);
    extra_.push_back(db);
    return db;
  }
  static Vec zRow(const iBird& b) { return {b.mtxWorld.m[2][0], b.mtxWorld.m[2][1], b.mtxWorld.m[2][2]}; }

  _sSerial::_sSceneDatabase* crow_ = nullptr;
  _sSerial::_sSceneDatabase* kite_ = nullptr;
  std::vector<_sSerial::_sSceneDatabase*> extra_;
};

TEST_F(Birds, TheModelsHoldTheirFrames) {
  EXPECT_EQ(crow_->getShapeHeaderNumber(), 7);
  EXPECT_EQ(kite_->getShapeHeaderNumber(), 19);
  cSwitchModel model;
  model.initialize(kite_);
  EXPECT_EQ(model.getShapeHeaderNumber(), 19);
  EXPECT_EQ(model.getShapeHeader(), kite_->getShapeHeader(0));
  model.setShapeHeaderIndex(18);
  EXPECT_EQ(model.getShapeHeaderIndex(), 18u);
  EXPECT_EQ(model.getShapeHeader(), kite_->getShapeHeader(18)) << "only the header is swapped";
  EXPECT_EQ(model.destroy(), &model);
  EXPECT_EQ(model.getDatabase(), nullptr);
  EXPECT_EQ(model.getShapeHeader(), kite_->getShapeHeader(18)) << "the model stays bound";
}

// Extents below the caps: every anchor is the centre, and the crows start spread over the box.
TEST_F(Birds, CrowsOfASmallBoxAnchorAtItsCentreAndStartAllOverIt) {
  cBirdGroup group;
  const Vec c = {10, 20, 30}, e = {4, 2, 4};
  group.initialize(c, e);
  for (int i = 0; i < 12; ++i) group.addBird(cBirdGroup::TYPE_CROW, crow_);
  ASSERT_EQ(group.vBird.size(), 12u);
  Vec lo = {1e9f, 1e9f, 1e9f}, hi = {-1e9f, -1e9f, -1e9f};
  for (const iBird* b : group.vBird) {
    EXPECT_EQ(b->v3Anchor.x, c.x);
    EXPECT_EQ(b->v3Anchor.y, c.y);
    EXPECT_EQ(b->v3Anchor.z, c.z);
    const Vec p = b->getPosition();
    EXPECT_LE(std::fabs(p.x - c.x), e.x);
    EXPECT_LE(std::fabs(p.y - c.y), e.y);
    EXPECT_LE(std::fabs(p.z - c.z), e.z);
    lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
    hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    const auto* crow = static_cast<const cCrow*>(b);
    for (float k : {crow->v3Spring.x, crow->v3Spring.y, crow->v3Spring.z}) {
      EXPECT_GE(k, 0.0f);
      EXPECT_LE(k, 0.001f);
    }
    EXPECT_EQ(frameOf(*b), 0u);
  }
  EXPECT_GT(hi.x - lo.x, e.x) << "spread across the box";
  EXPECT_GT(hi.z - lo.z, e.z);
  // A big box: anchors within the box shrunk by the caps.
  cBirdGroup wide;
  wide.initialize({0, 0, 0}, {100, 8, 40});
  for (int i = 0; i < 20; ++i) wide.addBird(cBirdGroup::TYPE_CROW, crow_);
  float spread = 0.0f;
  for (const iBird* b : wide.vBird) {
    EXPECT_LE(std::fabs(b->v3Anchor.x), 70.0f);
    EXPECT_LE(std::fabs(b->v3Anchor.y), 3.0f);
    EXPECT_LE(std::fabs(b->v3Anchor.z), 10.0f);
    spread = std::fmax(spread, std::fabs(b->v3Anchor.x));
  }
  EXPECT_GT(spread, 20.0f);
}

// Kites get anchors on an ellipse round the centre, a leash of the smaller horizontal cap, and an
// orbit point just short of where they start.
TEST_F(Birds, KitesCircleAnchorsOnAnEllipseRoundTheCentre) {
  cBirdGroup group;
  const Vec c = {0, 50, 0}, e = {60, 10, 40};
  group.initialize(c, e);
  for (int i = 0; i < 16; ++i) group.addBird(cBirdGroup::TYPE_KITE, kite_);
  ASSERT_EQ(group.vBird.size(), 16u);
  for (const iBird* b : group.vBird) {
    const auto* kite = static_cast<const cKite*>(b);
    // Half-axes (e.x - 2 cap.x) r and (e.z - 2 cap.z) r with r in [0.75, 1].
    const float ax = (e.x - 30.0f), az = (e.z - 30.0f);
    const float q = (kite->v3Anchor.x / ax) * (kite->v3Anchor.x / ax) + (kite->v3Anchor.z / az) * (kite->v3Anchor.z / az);
    EXPECT_GE(q, 0.75f * 0.75f - 1e-4f);
    EXPECT_LE(q, 1.0f + 1e-4f);
    EXPECT_EQ(kite->fLeashSq, 225.0f);
    EXPECT_TRUE(kite->bTurnNow);
    const Vec p = b->getPosition();
    const Vec o = {p.x - kite->v3Anchor.x, p.y - kite->v3Anchor.y, p.z - kite->v3Anchor.z};
    const Vec r = {kite->v3Orbit.x - kite->v3Anchor.x, kite->v3Orbit.y - kite->v3Anchor.y,
                   kite->v3Orbit.z - kite->v3Anchor.z};
    const float j = std::fabs(o.x) > 1e-3f ? r.x / o.x : r.z / o.z;
    EXPECT_GE(j, 0.98f - 1e-4f);
    EXPECT_LE(j, 0.999f + 1e-4f);
    EXPECT_NEAR(kite->fOrbitRadius, std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), 1e-3f);
    // The orbit step is a small turn about y.
    const float a = std::atan2(kite->mtxOrbitStep.m[0][2], kite->mtxOrbitStep.m[0][0]);
    EXPECT_GE(std::fabs(a), 0.002f - 1e-6f);
    EXPECT_LE(std::fabs(a), 0.0025f + 1e-6f);
    EXPECT_EQ(kite->mtxOrbitStep.m[1][1], 1.0f);
  }
}

TEST_F(Birds, AnotherTypeAddsNothing) {
  cBirdGroup group;
  group.initialize({0, 0, 0}, {10, 10, 10});
  group.addBird(static_cast<cBirdGroup::TYPE_ID>(2), crow_);
  EXPECT_TRUE(group.vBird.empty());
}

// A crow that leaves the ellipsoid of the box is put back onto its surface on the line to the
// centre; one inside stays where its step took it.
TEST_F(Birds, ACrowIsPutBackOntoTheEllipsoid) {
  cCrow crow;
  crow.initialize(crow_);
  const Vec c = {5, 5, 5}, e = {10, 2, 4};
  crow.setPosition({5 + 20, 5 + 4, 5});
  crow.update(c, e);
  const Vec p = crow.getPosition();
  const Vec d = {p.x - c.x, p.y - c.y, p.z - c.z};
  EXPECT_NEAR(d.x * d.x / (e.x * e.x) + d.y * d.y / (e.y * e.y) + d.z * d.z / (e.z * e.z), 1.0f, 1e-4f);
  EXPECT_NEAR(d.y / d.x, 4.0f / 20.0f, 1e-5f) << "along the line to the centre";
  cCrow inside;
  inside.initialize(crow_);
  inside.setPosition({6, 5.5f, 4});
  inside.v3Velocity = {1, 0, 0};
  inside.update(c, e);
  EXPECT_FLOAT_EQ(inside.getPosition().x, 6.1f);
  EXPECT_FLOAT_EQ(inside.getPosition().y, 5.5f);
}

// The spring toward the anchor, one step of 0.1.
TEST_F(Birds, TheCrowsSpringPullsItTowardItsAnchor) {
  cCrow crow;
  crow.initialize(crow_);
  crow.v3Anchor = {10, 0, 0};
  crow.v3Spring = {0.5f, 0, 0};
  crow.update({0, 0, 0}, {100, 100, 100});
  EXPECT_FLOAT_EQ(crow.v3Accel.x, 5.0f);
  EXPECT_FLOAT_EQ(crow.v3Velocity.x, 5.0f);
  EXPECT_FLOAT_EQ(crow.getPosition().x, 0.5f);
  crow.update({0, 0, 0}, {100, 100, 100});
  EXPECT_FLOAT_EQ(crow.v3Velocity.x, 5.0f + 0.5f * 9.5f);
}

// On frame 5 a crow glides while it does not climb or slow down; otherwise the frames run on
// and wrap at the model's frame count.
TEST_F(Birds, ACrowGlidesOnFrameFiveOrFlapsOn) {
  struct Case {
    const char* name;
    Vec spring, anchor, velocity;
    int frames;  // 0: the crow model
    uint32_t want;
  };
  const Case cases[] = {
      {"descending steadily", {0, 0, 0}, {0, 0, 0}, {0, -1, 1}, 0, 5},
      {"descending faster", {0, 0.1f, 0}, {0, -100, 0}, {0, -1, 0}, 0, 5},
      {"pulled upward", {0, 0.1f, 0}, {0, 100, 0}, {1, 0, 0}, 0, 6},
      {"slowing down", {0.1f, 0, 0}, {-100, 0, 0}, {20, 0, 0}, 0, 6},
      {"pulled upward, six frames", {0, 0.1f, 0}, {0, 100, 0}, {1, 0, 0}, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cCrow crow;
    crow.initialize(c.frames == 0 ? crow_ : frames(c.frames));
    crow.v3Spring = c.spring;
    crow.v3Anchor = c.anchor;
    crow.v3Velocity = c.velocity;
    crow.pSwitchModel->setShapeHeaderIndex(5);
    crow.update({0, 0, 0}, {1000, 1000, 1000});
    EXPECT_EQ(frameOf(crow), c.want);
  }
  cCrow crow;
  crow.initialize(crow_);
  crow.pSwitchModel->setShapeHeaderIndex(6);
  crow.v3Velocity = {1, 1, 0};
  crow.update({0, 0, 0}, {1000, 1000, 1000});
  EXPECT_EQ(frameOf(crow), 0u) << "the seventh frame wraps";
}

// A kite runs its frames up to 18 and keeps it; with fewer than 19 frames it cycles.
TEST_F(Birds, AKiteRunsItsFramesToEighteenAndSoars) {
  cKite kite;
  kite.initialize(kite_);
  kite.fLeashSq = 1e6f;
  std::vector<uint32_t> seen;
  for (int i = 0; i < 24; ++i) {
    kite.update({0, 0, 0}, {0, 0, 0});
    seen.push_back(frameOf(kite));
  }
  for (uint32_t i = 0; i < 18; ++i) EXPECT_EQ(seen[i], i + 1);
  for (size_t i = 18; i < seen.size(); ++i) EXPECT_EQ(seen[i], 18u);
  cKite small;
  small.initialize(crow_);
  small.fLeashSq = 1e6f;
  for (int i = 0; i < 30; ++i) {
    small.update({0, 0, 0}, {0, 0, 0});
    ASSERT_EQ(frameOf(small), static_cast<uint32_t>((i + 1) % 7)) << i;
  }
}

// The kite turns only by less than about 41.4 degrees a step, unless it was told to turn now;
// flying straight up keeps any bird's orientation.
TEST_F(Birds, TurnsAreGentleAndStraightUpKeepsTheOrientation) {
  struct Case {
    const char* name;
    Vec velocity;
    bool turnNow;
    bool turned;
  };
  const Case cases[] = {
      {"30 degrees", {0.5f, 0, 0.8660254f}, false, true},
      {"45 degrees", {0.70710677f, 0, 0.70710677f}, false, false},
      {"a right angle", {1, 0, 0}, false, false},
      {"a right angle, told to turn", {1, 0, 0}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cKite kite;
    kite.initialize(kite_);
    kite.fLeashSq = 1e6f;
    kite.bTurnNow = c.turnNow;
    kite.v3Velocity = c.velocity;
    kite.update({0, 0, 0}, {0, 0, 0});
    const Vec z = zRow(kite);
    if (c.turned) {
      EXPECT_NEAR(z.x, c.velocity.x, 1e-5f);
      EXPECT_NEAR(z.z, c.velocity.z, 1e-5f);
      // X = f x up, Y = X x f.
      EXPECT_NEAR(kite.mtxWorld.m[0][0], -c.velocity.z, 1e-5f);
      EXPECT_NEAR(kite.mtxWorld.m[0][2], c.velocity.x, 1e-5f);
      EXPECT_NEAR(kite.mtxWorld.m[1][1], 1.0f, 1e-5f);
      EXPECT_FALSE(kite.bTurnNow);
    } else {
      EXPECT_EQ(z.x, 0.0f);
      EXPECT_EQ(z.z, 1.0f) << "the identity's third row";
    }
  }
  cCrow up;
  up.initialize(crow_);
  up.mtxWorld.m[2][0] = 0.6f;
  up.mtxWorld.m[2][2] = 0.8f;
  up.v3Velocity = {0, 2, 0};
  up.update({0, 0, 0}, {100, 100, 100});
  EXPECT_EQ(up.mtxWorld.m[2][0], 0.6f);
  EXPECT_EQ(up.mtxWorld.m[2][2], 0.8f);
  EXPECT_GT(up.getPosition().y, 0.0f) << "it still moves";
}

// The orbit point turns about the anchor by the step; the horizontal pull is toward it and the
// vertical one toward the anchor's height; the leash holds the kite near the orbit point.
TEST_F(Birds, TheKiteFollowsItsTurningOrbitOnALeash) {
  cKite kite;
  kite.initialize(kite_);
  kite.v3Anchor = {0, 10, 0};
  kite.setOrbit({5, 10, 0});
  EXPECT_FLOAT_EQ(kite.fOrbitRadius, 5.0f);
  EXPECT_TRUE(kite.bTurnNow);
  kite.setVelocity(0.1f);
  kite.v3Spring = {0, 0, 0};
  kite.fLeashSq = 4.0f;
  kite.setPosition({20, 10, 0});
  kite.update({0, 0, 0}, {0, 0, 0});
  EXPECT_NEAR(kite.v3Orbit.x, 5.0f * std::cos(0.1f), 1e-5f);
  EXPECT_NEAR(kite.v3Orbit.z, -5.0f * std::sin(0.1f), 1e-5f);
  const Vec p = kite.getPosition();
  const float dx = p.x - kite.v3Orbit.x, dz = p.z - kite.v3Orbit.z;
  EXPECT_NEAR(dx * dx + dz * dz, 4.0f, 1e-3f) << "on the leash";
  kite.v3Spring = {0.01f, 0.02f, 0.01f};
  kite.v3Velocity = {0, 0, 0};
  kite.setPosition({0, -5, 0});
  const Vec before = kite.getPosition();
  kite.update({0, 0, 0}, {0, 0, 0});
  EXPECT_NEAR(kite.v3Accel.y, (10.0f - before.y) * 0.02f, 1e-5f) << "toward the anchor's height";
  EXPECT_NEAR(kite.v3Accel.x, (kite.v3Orbit.x - before.x) * 0.01f, 1e-5f) << "toward the orbit point";
}

// Drawing: at most the budget of birds inside the frustum, the number queued returned; a group
// out of view queues nothing and stops until a draw finds it in view again.
TEST_F(Birds, GroupsDrawWithinTheBudgetAndFreezeOutOfView) {
  _sCamera camera = particle_test::makeCamera({0, 0, 0}, {0, 0, -10}, 1.0f, 4.0f / 3.0f, 0.5f, 300.0f);
  cArith::cFrustum frustum;
  frustum.set(&camera);
  _sSceneManager manager;
  manager.initialize(10);
  effect_test::beginFrame(manager);
  cBirdGroup group;
  group.initialize({0, 0, -50}, {4, 2, 4});
  for (int i = 0; i < 10; ++i) group.addBird(cBirdGroup::TYPE_CROW, crow_);
  EXPECT_EQ(group.draw(&manager, frustum, 3), 3u);
  EXPECT_EQ(effect_test::models(&manager), 3u);
  EXPECT_EQ(group.draw(&manager, frustum, 0), 0u) << "no budget";
  EXPECT_EQ(group.draw(&manager, frustum, 32), 10u);
  EXPECT_TRUE(group.bVisible);

  cBirdGroup away;
  away.initialize({0, 0, 80}, {4, 2, 4});
  for (int i = 0; i < 4; ++i) away.addBird(cBirdGroup::TYPE_CROW, crow_);
  for (iBird* b : away.vBird) static_cast<cCrow*>(b)->v3Velocity = {1, 0, 0};
  EXPECT_EQ(away.draw(&manager, frustum, 32), 0u);
  EXPECT_FALSE(away.bVisible);
  const Vec frozen = away.vBird[0]->getPosition();
  away.update();
  EXPECT_EQ(away.vBird[0]->getPosition().x, frozen.x) << "not updated out of view";
  _sCamera back = particle_test::makeCamera({0, 0, 0}, {0, 0, 10}, 1.0f, 4.0f / 3.0f, 0.5f, 300.0f);
  frustum.set(&back);
  EXPECT_EQ(away.draw(&manager, frustum, 32), 4u);
  away.update();
  EXPECT_NE(away.vBird[0]->getPosition().x, frozen.x) << "moving again";
  manager.terminate();
  _sScene::pCurrentSceneManager = nullptr;
}

// The hash of a group's birds: world matrices, frames and the crow's motion.
uint64_t hashOf(const cBirdGroup& group, uint64_t h) {
  auto mix = [&h](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  };
  for (const iBird* b : group.vBird) {
    mix(&b->mtxWorld, sizeof b->mtxWorld);
    const uint32_t frame = frameOf(*b);
    mix(&frame, sizeof frame);
    const auto* crow = static_cast<const cCrow*>(b);
    mix(&crow->v3Velocity, sizeof crow->v3Velocity);
    mix(&crow->v3Accel, sizeof crow->v3Accel);
  }
  return h;
}

std::vector<uint64_t> birdTrace(_sSerial::_sSceneDatabase* crow, _sSerial::_sSceneDatabase* kite, int steps,
                                uint32_t* glides, uint32_t* soaring) {
  std::srand(1234u);
  cBirdGroup crows, kites;
  crows.initialize({0, 20, 0}, {20, 4, 20});
  kites.initialize({30, 35, -10}, {45, 6, 35});
  for (int i = 0; i < 6; ++i) crows.addBird(cBirdGroup::TYPE_CROW, crow);
  for (int i = 0; i < 3; ++i) kites.addBird(cBirdGroup::TYPE_KITE, kite);
  std::vector<uint64_t> out;
  for (int s = 0; s < steps; ++s) {
    crows.update();
    kites.update();
    for (const iBird* b : crows.vBird) *glides += frameOf(*b) == 5 ? 1u : 0u;
    for (const iBird* b : kites.vBird) *soaring += frameOf(*b) == 18 ? 1u : 0u;
    out.push_back(hashOf(kites, hashOf(crows, 1469598103934665603ull)));
  }
  return out;
}

TEST_F(Birds, GoldenTraceOfACrowGroupAndAKiteGroup) {
  constexpr int kSteps = 600;
  uint32_t glides = 0, soaring = 0, g2 = 0, s2 = 0;
  const std::vector<uint64_t> first = birdTrace(crow_, kite_, kSteps, &glides, &soaring);
  const std::vector<uint64_t> second = birdTrace(crow_, kite_, kSteps, &g2, &s2);
  ASSERT_EQ(first, second) << "two runs agree";
  EXPECT_GT(glides, 0u) << "the crows glide now and then";
  EXPECT_GT(soaring, 0u) << "the kites reach their soaring frame";
  if (particle_test::rewriteGolden()) {
    particle_test::writeGolden(BIRDS_GOLDEN_FILE, "the birds' golden trace (game/tests/effect/BirdsTest.cpp)", first);
    GTEST_SKIP() << "wrote " << BIRDS_GOLDEN_FILE;
  }
  const std::vector<uint64_t> golden = particle_test::readGolden(BIRDS_GOLDEN_FILE);
  ASSERT_EQ(golden.size(), first.size()) << BIRDS_GOLDEN_FILE << " (VANTOR_REWRITE_GOLDEN=1 writes it)";
  for (int s = 0; s < kSteps; ++s) ASSERT_EQ(first[s], golden[s]) << "step " << s;
}

}  // namespace
