// The course rain without graphics, on the data tree's ripple model (mkscenedb) in a private
// folder, rand() seeded: ripples only under a camera standing still, three respawned a tick two
// path points ahead in turn, the look-ahead clamped to the path, the ripples' growth and fade,
// the rain streak's life and fall, and a course rain without its ripple file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/course/Course.h"
#include "game/effect/CourseRain.h"
#include "game/tests/effect/EffectSupport.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/util/PathUtil.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/coursewriter/CourseWriter.h"
#include "tools/mkscenedb/EffectDatabases.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using Vec = _sSerial::_sVector3d;
using Rain = cCourseRain;

constexpr int kPoints = 60;

class CourseRain : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.made());
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    cwd_ = here;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    kormelin::System::initializeSystem(0, nullptr);
    ASSERT_EQ(::mkdir("data", 0700), 0);
    ASSERT_EQ(::mkdir("data/DEMO", 0700), 0);
    ASSERT_TRUE(mkscenedb::writeDatabase(mkscenedb::makeRippleDatabase(), "data/DEMO/eff_raindrop_ripple_m.zfo"));
    // A straight of 60 points 2 apart along -z.
    std::vector<coursewriter::PathPoint> line;
    for (int i = 0; i < kPoints; ++i) line.push_back({0.0f, 1.0f, -2.0f * static_cast<float>(i), 0.0f});
    const coursewriter::Bytes bytes = coursewriter::pointPath(line);
    course_.pCenterPath = new cPathUtil;
    ASSERT_TRUE(course_.pCenterPath->loadFromMemory(bytes.data(), bytes.size()));
    main_.initialize(10);
    main_.attachCamera(&camera_);
    look({0, 0, 0});
    std::srand(77u);
  }
  void TearDown() override {
    rain_.terminate();
    main_.attachCamera(nullptr);
    main_.terminate();
    _sScene::pCurrentSceneManager = nullptr;
    kormelin::System::terminateSystem();
    ASSERT_EQ(chdir(cwd_.c_str()), 0);
  }
  // The scene camera at eye, looking along -z and a little down.
  void look(const Vec& eye) {
    camera_ = particle_test::makeCamera(eye, {eye.x + 3.0f, eye.y - 1.0f, eye.z - 10.0f});
  }
  static Vec placeOf(const Rain::cRipple& r) { return {r.mtxWorld.m[0][3], r.mtxWorld.m[1][3], r.mtxWorld.m[2][3]}; }

  vantortest::TempDir dir_{"vantor-rain-"};
  std::string cwd_;
  cCourse course_;
  _sSceneManager main_;
  _sCamera camera_;
  Rain rain_;
};

// A camera that moved 0.1 since the last tick hides the ripples; one that moved 0.05 shows them,
// three respawned two path points ahead of the given one.
TEST_F(CourseRain, RipplesShowOnlyWhileTheCameraStandsStill) {
  rain_.initialize(&course_);
  ASSERT_NE(rain_.getRippleDatabase(), nullptr);
  look({5, 2, 0});
  rain_.tick(10);
  EXPECT_FALSE(rain_.isShowingRipples()) << "the first tick comes from the origin";
  look({5.1f, 2, 0});
  rain_.tick(10);
  EXPECT_FALSE(rain_.isShowingRipples());
  effect_test::beginFrame(main_);
  rain_.draw();
  EXPECT_EQ(effect_test::models(&main_), 0u);

  const Vec before[3] = {placeOf(rain_.getRipple(6)), placeOf(rain_.getRipple(7)), placeOf(rain_.getRipple(8))};
  look({5.15f, 2, 0});
  rain_.tick(10);
  ASSERT_TRUE(rain_.isShowingRipples());
  // Tick 2 respawns ripples 6 to 8 round point 12, raised 0.3.
  const Vec p = course_.pCenterPath->getPoint(12);
  for (uint32_t i = 6; i < 9; ++i) {
    const Vec at = placeOf(rain_.getRipple(i));
    EXPECT_LE(std::fabs(at.x - p.x), 5.0f) << i;
    EXPECT_LE(std::fabs(at.z - p.z), 5.0f) << i;
    EXPECT_FLOAT_EQ(at.y, p.y + 0.3f) << i;
    EXPECT_EQ(rain_.getRipple(i).ulFrame, 1u) << "born and updated once";
  }
  EXPECT_FALSE(before[0].x == placeOf(rain_.getRipple(6)).x && before[0].z == placeOf(rain_.getRipple(6)).z);
  effect_test::beginFrame(main_);
  rain_.draw();
  EXPECT_EQ(effect_test::models(&main_), 15u);
}

// The look-ahead grows with the camera's drift and is clamped to the ends of the path.
TEST_F(CourseRain, TheLookAheadIsClampedToThePath) {
  struct Case {
    long point;
    int32_t want;
  };
  const Case cases[] = {{10, 12}, {kPoints + 5, kPoints - 1}, {kPoints - 2, kPoints - 1}, {-7, 0}, {-2, 0}};
  rain_.initialize(&course_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    rain_.tick(c.point);
    ASSERT_TRUE(rain_.isShowingRipples());
    const uint32_t k = (rain_.getTickCount() - 1) % 5;
    const Vec p = course_.pCenterPath->getPoint(c.want);
    for (uint32_t i = 3 * k; i < 3 * k + 3; ++i) {
      EXPECT_LE(std::fabs(placeOf(rain_.getRipple(i)).z - p.z), 5.0f) << i;
    }
  }
}

// Ticks 0 to 4 respawn ripples 0-2, 3-5, 6-8, 9-11 and 12-14; tick 5 ripples 0-2 again.
TEST_F(CourseRain, EachTickRespawnsTheNextThree) {
  rain_.initialize(&course_);
  for (uint32_t t = 0; t < 6; ++t) {
    std::vector<Vec> before;
    for (uint32_t i = 0; i < Rain::kRippleNumber; ++i) before.push_back(placeOf(rain_.getRipple(i)));
    rain_.tick(20);
    const uint32_t group = t % 5;
    for (uint32_t i = 0; i < Rain::kRippleNumber; ++i) {
      const Vec now = placeOf(rain_.getRipple(i));
      const bool moved = now.x != before[i].x || now.y != before[i].y || now.z != before[i].z;
      EXPECT_EQ(moved, i / 3 == group) << "tick " << t << " ripple " << i;
      if (i / 3 == group) {
        EXPECT_EQ(rain_.getRipple(i).ulFrame, 1u);
      }
    }
  }
  EXPECT_EQ(rain_.getTickCount(), 6u);
  // Ripple 14, born at tick 4, ages to its last frame and is held there until tick 9.
  EXPECT_EQ(rain_.getRipple(14).ulFrame, 2u);
  for (uint32_t t = 6; t < 9; ++t) rain_.tick(20);
  EXPECT_EQ(rain_.getRipple(14).ulFrame, 4u);
  rain_.tick(20);
  EXPECT_EQ(rain_.getRipple(14).ulFrame, 1u) << "respawned at tick 9";
}

// A ripple grows over its five ticks, facing the camera round the vertical axis, and is held
// at its last size and opacity.
TEST_F(CourseRain, ARippleGrowsFadesAndIsHeldAtItsLastFrame) {
  const float across[] = {0.10f, 0.14f, 0.18f, 0.22f, 0.26f, 0.26f};
  const float up[] = {0.10f, 0.14f, 0.18f, 0.19f, 0.20f, 0.20f};
  const float opacity[] = {0.5f, 0.6f, 0.6f, 0.6f, 0.3f, 0.3f};
  _sSerial::_sSceneDatabase* db = mkscenedb::makeRippleDatabase();
  Rain::cRipple r{};
  r.model.initialize(db, 0);
  r.model.entryWorldMatrix(&r.mtxWorld);
  r.model.enableForcedAlpha(true);
  r.mtxWorld = _sSerial::_sMatrix34::unit;
  r.mtxWorld.m[0][3] = 4.0f;
  r.ulFrame = 0;
  const _sCamera side = particle_test::makeCamera({0, 5, 0}, {10, 0, 10});
  _sSerial::_sMatrix34 view = side.mtxView;
  for (int f = 0; f < 6; ++f) {
    SCOPED_TRACE(f);
    r.update(view);
    EXPECT_EQ(r.ulFrame, static_cast<uint32_t>(std::min(f + 1, 4)));
    const float c0 = std::sqrt(r.mtxWorld.m[0][0] * r.mtxWorld.m[0][0] + r.mtxWorld.m[2][0] * r.mtxWorld.m[2][0]);
    EXPECT_NEAR(c0, across[f], 1e-5f);
    EXPECT_EQ(r.mtxWorld.m[1][0], 0.0f) << "flat columns";
    EXPECT_NEAR(r.mtxWorld.m[1][1], up[f], 1e-6f);
    EXPECT_NEAR(r.model.getTransparency(), opacity[f], 0.004f);
    EXPECT_EQ(r.mtxWorld.m[0][3], 4.0f) << "the place stays";
  }
  // Column 0 along the camera's right in the ground plane.
  const float rx = view.m[0][0], rz = view.m[0][2];
  const float len = std::sqrt(rx * rx + rz * rz);
  EXPECT_NEAR(r.mtxWorld.m[0][0] / 0.26f, rx / len, 1e-5f);
  EXPECT_NEAR(r.mtxWorld.m[2][0] / 0.26f, rz / len, 1e-5f);
  db->unlink();
}

// A streak lives 3 to 10 updates and is placed anew in front of the eye; it falls faster every
// step (0.05 more, 0.1 % drag).
TEST_F(CourseRain, ADropIsRespawnedAfterThreeToTenUpdatesAndFallsFaster) {
  _sSerial::_sSceneDatabase* db = mkscenedb::makeRainDropDatabase();
  std::vector<int> lives;
  for (int n = 0; n < 40; ++n) {
    Rain::cDrop drop{};
    drop.mtxWorld = _sSerial::_sMatrix34::unit;
    drop.init(db);
    ASSERT_GE(drop.slLife, 3);
    ASSERT_LE(drop.slLife, 10);
    lives.push_back(drop.slLife);
    EXPECT_NEAR(drop.model.getTransparency(), 0.2f, 0.004f);
    Vec eye = {0, 2, 0};
    _sSerial::_sMatrix34 view = camera_.mtxView;
    drop.v3Position = {1000, 1000, 1000};
    drop.v3Velocity = {0, -2, 0};
    int updates = 0;
    while (drop.v3Position.x > 500.0f && updates < 20) {
      const float vy = drop.v3Velocity.y;
      drop.update(view, eye);
      ++updates;
      if (drop.v3Position.x > 500.0f) {
        ASSERT_NEAR(drop.v3Velocity.y, (vy - 0.05f) * 0.999f, 1e-5f);
      }
    }
    EXPECT_EQ(updates, lives.back()) << "respawned when its life ran out";
    EXPECT_GE(drop.slLife, 3);
    EXPECT_LE(drop.slLife, 10);
    // In front of the eye: 9 along the view's depth axis, within the spreads.
    const Vec centre = {eye.x - 9.0f * view.m[2][0], eye.y + 3.0f, eye.z - 9.0f * view.m[2][2]};
    EXPECT_LE(std::fabs(drop.v3Position.x - centre.x), 18.1f);
    EXPECT_LE(std::fabs(drop.v3Position.z - centre.z), 18.1f);
    EXPECT_LE(std::fabs(drop.v3Position.y - (centre.y - 2.048f)), 3.0f + 12.0f * std::fabs(view.m[2][1]) + 0.01f);
  }
  int shortest = 100, longest = 0;
  for (int l : lives) {
    shortest = std::min(shortest, l);
    longest = std::max(longest, l);
  }
  EXPECT_LT(shortest, longest) << "lives vary";
  db->unlink();
}

// The streak stretches along its motion: 0.015 wide, three times its speed long.
TEST_F(CourseRain, ADropIsStretchedAlongItsMotion) {
  Rain::cDrop drop{};
  drop.mtxWorld = _sSerial::_sMatrix34::unit;
  drop.slLife = 50;
  drop.v3Position = {0, 5, -10};
  drop.v3Velocity = {0, -2, 0};
  Vec eye = {0, 2, 0};
  _sSerial::_sMatrix34 view = camera_.mtxView;
  drop.update(view, eye);
  const float speed = std::fabs(drop.v3Velocity.y);
  EXPECT_NEAR(drop.mtxWorld.m[1][1], -3.0f * speed, 1e-4f) << "column 1 = L n, downward";
  const float w = std::sqrt(drop.mtxWorld.m[0][0] * drop.mtxWorld.m[0][0] + drop.mtxWorld.m[1][0] * drop.mtxWorld.m[1][0] +
                            drop.mtxWorld.m[2][0] * drop.mtxWorld.m[2][0]);
  EXPECT_NEAR(w, 0.015f, 1e-6f);
  EXPECT_EQ(drop.mtxWorld.m[1][3], drop.v3Position.y);
}

// Without its ripple file the course rain is empty: ticks and draws do nothing.
TEST_F(CourseRain, AMissingRippleFileLeavesTheRainEmpty) {
  ASSERT_EQ(std::remove("data/DEMO/eff_raindrop_ripple_m.zfo"), 0);
  rain_.initialize(&course_);
  EXPECT_EQ(rain_.getRippleDatabase(), nullptr);
  rain_.tick(5);
  rain_.tick(5);
  effect_test::beginFrame(main_);
  rain_.draw();
  EXPECT_EQ(effect_test::models(&main_), 0u);
  rain_.terminate();
  EXPECT_EQ(rain_.getTickCount(), 0u);
}

// terminate releases the database, forgets the course and counts again from 0; initialize
// makes a fresh start.
TEST_F(CourseRain, TerminateAndInitializeAgain) {
  rain_.initialize(&course_);
  rain_.tick(3);
  rain_.tick(3);
  EXPECT_TRUE(rain_.isShowingRipples());
  rain_.terminate();
  EXPECT_EQ(rain_.getRippleDatabase(), nullptr);
  EXPECT_EQ(rain_.getTickCount(), 0u);
  EXPECT_TRUE(rain_.isShowingRipples()) << "kept";
  rain_.initialize(&course_);
  ASSERT_NE(rain_.getRippleDatabase(), nullptr);
  for (uint32_t i = 0; i < Rain::kRippleNumber; ++i) EXPECT_EQ(rain_.getRipple(i).ulFrame, 0u);
}

}  // namespace
