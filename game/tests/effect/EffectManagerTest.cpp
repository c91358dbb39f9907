// The effect manager on the data tree's circuit (EffectWorld), inline: what initialize builds
// by condition and mode, the paused frame, the rain slab's faces and the sheltered road, the
// insects' cadence after clear, the birds' shared budget, the car-to-car sparks, the aura ids,
// the side paths' names and files, and a golden trace of two scripted cars by night and by day
// over 600 frames (VANTOR_REWRITE_GOLDEN=1 writes the file anew from this run).
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/Rival.h"
#include "game/effect/ActorEmitter.h"
#include "game/effect/BirdGroup.h"
#include "game/effect/BlackMark.h"
#include "game/effect/CourseRain.h"
#include "game/effect/Crow.h"
#include "game/effect/TopmostSpriteArray.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/SmokeParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/particles/WaysideParticles.h"
#include "game/particles/RainParticles.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/Player.h"
#include "game/tests/effect/EffectWorld.h"
#include "game/tests/particles/GoldenTrace.h"
#include "game/util/PathUtil.h"

#ifndef EFFECT_MANAGER_GOLDEN_FILE
#error "the build names the golden file"
#endif

namespace {

using effect_test::Vec;
using Mgr = cEffectManager;

class EffectManager : public effect_test::EffectWorld {};

// What initialize builds: lens flares but on wet days and in live night races, birds on dry
// days only, the course rain on wet courses, side paths from the course's files.
TEST_F(EffectManager, InitializeBuildsByConditionAndMode) {
  struct Case {
    const char* name;
    uint32_t conditions;
    Mgr::MODE_ID mode;
    uint32_t flares;
    bool birds, rain;
  };
  const Case cases[] = {
      {"dry day race", 0, Mgr::kMODE_RACE, 24, true, false},
      {"wet day race", lighter_test::kWet, Mgr::kMODE_RACE, 0, false, true},
      {"night race", lighter_test::kNight, Mgr::kMODE_RACE, 0, false, false},
      {"night replay", lighter_test::kNight, Mgr::kMODE_REPLAY, 24, false, false},
      {"wet night capture", lighter_test::kNight | lighter_test::kWet, Mgr::kMODE_CAPTURE, 24, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeManager(c.conditions, c.mode);
    EXPECT_EQ(manager_.getMode(), c.mode);
    EXPECT_EQ(manager_.getLensFlareNumber(), c.flares);
    EXPECT_EQ(!manager_.getBirdGroups().empty(), c.birds);
    EXPECT_EQ(manager_.getCourseRain() != nullptr, c.rain);
    ASSERT_NE(manager_.getExecutor(), nullptr);
    EXPECT_FALSE(manager_.getExecutor()->isStarted()) << "no pool: inline";
    EXPECT_EQ(manager_.getEmitters().size(), 2u);
    EXPECT_EQ(manager_.getSidePlanes().size(), 2u);
    ASSERT_NE(manager_.getSidePath(0), nullptr);
    EXPECT_GT(manager_.getSidePath(0)->getCount(), 0);
    EXPECT_NE(manager_.getConfig(), nullptr);
    EXPECT_EQ(manager_.getLightNumber(), 0u) << "the cars have no lamp nodes";
  }
  // The data tree's birds: six crows and two kites over the circuit.
  makeManager(0, Mgr::kMODE_RACE);
  ASSERT_EQ(manager_.getBirdGroups().size(), 2u);
  EXPECT_EQ(manager_.getBirdGroups()[0]->vBird.size(), 6u);
  EXPECT_EQ(manager_.getBirdGroups()[1]->vBird.size(), 2u);
  manager_.destroy();
  EXPECT_EQ(manager_.getExecutor(), nullptr);
  EXPECT_TRUE(manager_.getEmitters().empty());
}

// Without a tick nothing is emitted and the particles stand still, but the frame still draws.
TEST_F(EffectManager, APausedFrameEmitsNothingAndStillDraws) {
  makeManager(lighter_test::kWet, Mgr::kMODE_RACE);
  drive(0, 80.0f, {0, 0, 1.0f}, 0, 1.0f);
  drive(1, 80.0f, {0, 0, 1.0f}, 0, 1.0f);
  beginFrame();
  manager_.update();
  EXPECT_TRUE(manager_.getExecutor()->isEnablePause());
  EXPECT_EQ(manager_.getExecutor()->getSmoke()->getSeedNumber(), 0u);
  look({0, 2, 0}, {0, 2, -10});
  manager_.draw();
  EXPECT_GT(manager_.getRainFaceNumber(), 0u) << "rain drops are still placed";
  EXPECT_GT(manager_.getExecutor()->getRain()->getSeedNumber(), 0u);
  EXPECT_EQ(manager_.getCourseRain()->getTickCount(), 0u) << "the course rain stands still";
  // A ticked frame emits and runs.
  manager_.tick();
  EXPECT_TRUE(manager_.isTicked());
  manager_.update();
  EXPECT_FALSE(manager_.getExecutor()->isEnablePause());
  beginFrame();
  manager_.draw();
  EXPECT_FALSE(manager_.isTicked()) << "cleared by the draw";
  EXPECT_EQ(manager_.getCourseRain()->getTickCount(), 1u);
}

// The rain slab: a level camera's only face looking down enough (the top one) takes all 16
// drops; a camera looking 43 degrees down and rolled 20 degrees has three such faces (the top,
// the near plane and one side), 5 drops each; looking up, the far plane's face and, up to about
// 39 degrees, the top one; on road of attribute 6 no drops at all. Each draw
// is a paused frame, which leaves the drops in the executor's seeds.
TEST_F(EffectManager, RainFallsOnTheSlabFacesThatLookDown) {
  makeManager(lighter_test::kWet, Mgr::kMODE_RACE);
  struct Case {
    const char* name;
    Vec eye, at, up;
    uint32_t faces, drops;
  };
  constexpr float kRad = 0.017453292f;
  const float down = 43.0f * kRad, roll = 20.0f * kRad;
  const Case cases[] = {
      {"level", {0, 2, 0}, {0, 2, -10}, {0, 1, 0}, 1, 16},
      {"down and rolled", {0, 20, 0}, {0, 20 - 10 * std::sin(down), -10 * std::cos(down)}, {std::sin(roll), std::cos(roll), 0}, 3, 5},
      // Looking up, the far face (its normal back along the view) looks down by the pitch's
      // sine, and the top face (down by the pitch plus half the field of view) passes -0.4 at
      // 36 degrees (-0.43) but not at 41 (-0.35).
      {"up 36", {0, 2, 0}, {0, 2 + 10 * std::sin(36 * kRad), -10 * std::cos(36 * kRad)}, {0, 1, 0}, 2, 8},
      {"up 41", {0, 2, 0}, {0, 2 + 10 * std::sin(41 * kRad), -10 * std::cos(41 * kRad)}, {0, 1, 0}, 1, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    look(c.eye, c.at);
    camera_.vUp = c.up;
    camera_.setLookAt();
    camera_.updateViewFrustum();
    manager_.getExecutor()->clear();
    manager_.update();
    beginFrame();
    manager_.draw();
    EXPECT_EQ(manager_.getRainFaceNumber(), c.faces);
    EXPECT_EQ(manager_.getRainDropsPerFace(), c.drops);
    EXPECT_EQ(manager_.getExecutor()->getRain()->getSeedNumber(), c.faces * c.drops);
  }
  look({0, 2, 0}, {0, 2, -10});
  drive(0, 0.0f, {0, 0, 0}, 6);
  manager_.getExecutor()->clear();
  manager_.update();
  beginFrame();
  manager_.draw();
  EXPECT_EQ(manager_.getRainFaceNumber(), 0u);
  EXPECT_EQ(manager_.getExecutor()->getRain()->getSeedNumber(), 0u) << "sheltered road";
  drive(0, 0.0f, {0, 0, 0}, 0);
  manager_.getExecutor()->clear();
  manager_.update();
  beginFrame();
  manager_.draw();
  EXPECT_EQ(manager_.getExecutor()->getRain()->getSeedNumber(), 16u) << "off the sheltered road again";
  makeManager(0, Mgr::kMODE_RACE);
  manager_.update();
  beginFrame();
  manager_.draw();
  EXPECT_EQ(manager_.getExecutor()->getRain()->getSeedNumber(), 0u) << "dry";
}

// clear: frame count 0 (so the next draw is an insect frame), particles and tyre marks gone,
// the emitters' skid filters 0.
TEST_F(EffectManager, ClearRestartsTheCadenceAndEmptiesEverything) {
  makeManager(0, Mgr::kMODE_RACE);
  drive(0, 60.0f, {0, 0, 0.5f}, 0, 1.0f);
  for (int f = 0; f < 4; ++f) {
    manager_.tick();
    manager_.update();
  }
  EXPECT_EQ(manager_.getFrameCount(), 4u);
  EXPECT_GT(manager_.getEmitters()[0]->getSkidFilter(0), 0.5f);
  manager_.clear();
  EXPECT_EQ(manager_.getFrameCount(), 0u);
  EXPECT_EQ(manager_.getEmitters()[0]->getSkidFilter(0), 0.0f);
  for (uint32_t w = 0; w < 8; ++w) EXPECT_EQ(manager_.getTireMarks()->getDynamicMark(w).ulCount, 0u);
  EXPECT_TRUE(manager_.getExecutor()->isCutRequested()) << "every trail cut";
}

// The birds share a budget of 32 a frame: the group that uses up the rest ends the pass.
TEST_F(EffectManager, BirdsShareTheBudget) {
  makeManager(0, Mgr::kMODE_RACE);
  ASSERT_EQ(manager_.getBirdGroups().size(), 2u);
  cBirdGroup* crows = manager_.getBirdGroups()[0];
  for (int i = 0; i < 40; ++i) {
    crows->addBird(cBirdGroup::TYPE_CROW, static_cast<const cEffectResource*>(held_)->getSceneDB(cEffectResource::SCENE_DB_CROW));
  }
  for (iBird* b : crows->vBird) {
    b->mtxWorld.m[0][3] = crows->v3Center.x;
    b->mtxWorld.m[1][3] = crows->v3Center.y;
    b->mtxWorld.m[2][3] = crows->v3Center.z;
  }
  look({crows->v3Center.x, crows->v3Center.y, crows->v3Center.z + 30}, crows->v3Center);
  beginFrame();
  manager_.draw();
  EXPECT_EQ(manager_.getBirdsDrawn(), 32u);
}

// Two cars touching side by side throw contact sparks from the crossing of their sides; not
// when one is 1.2 higher, nor in capture mode, nor when apart.
TEST_F(EffectManager, CarsTouchingThrowContactSparks) {
  const cCarData* car = cars_->getCarByID(cars_->carLists[0][0].getCarID());
  ASSERT_NE(car, nullptr);
  cCarSpec spec;
  spec.nCarID = car->getCarID();
  models_[0]->spec = &spec;
  models_[1]->spec = &spec;
  struct Case {
    const char* name;
    float across, up;
    Mgr::MODE_ID mode;
    bool sparks;
  };
  const float w = car->pSoftParam[4];
  const Case cases[] = {{"side by side, overlapping", 1.8f * w, 0.0f, Mgr::kMODE_RACE, true},
                        {"apart", 2.0f * w + 1.0f, 0.0f, Mgr::kMODE_RACE, false},
                        {"one above", 1.8f * w, 1.3f, Mgr::kMODE_RACE, false},
                        {"capture mode", 1.8f * w, 0.0f, Mgr::kMODE_CAPTURE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    placeCarAt(0, {0, 0, 0}, {0.1f, 0, 1});
    placeCarAt(1, {c.across, c.up, 0.3f}, {-0.1f, 0, 1});
    makeManager(0, c.mode);
    drive(0, 60.0f, {0, 0, 0.5f}, 0);
    drive(1, 40.0f, {0, 0, 0.3f}, 0);
    manager_.getExecutor()->clear();
    manager_.emitOnUpdate();
    EXPECT_EQ(manager_.isContact(), c.sparks && c.mode != Mgr::kMODE_CAPTURE);
    const uint32_t sparks = manager_.getExecutor()->getSpark()->getSeedNumber();
    if (c.sparks) {
      EXPECT_EQ(sparks, 20u) << "a new contact: 20 w, w = 20 / 20";
    } else {
      EXPECT_EQ(sparks, 0u);
    }
  }
  manager_.destroy();
  models_[0]->spec = nullptr;
  models_[1]->spec = nullptr;
}

// The aura of a driver: the local player's by racer class 10 to 16 (7 down to 1), the stored id
// of a rival, none for others.
TEST_F(EffectManager, TheAuraIdOfADriver) {
  cPlayer player;
  struct Case {
    int32_t level;
    int32_t aura;
  };
  for (const Case& c : {Case{9, 0}, Case{10, 7}, Case{13, 4}, Case{16, 1}, Case{17, 0}}) {
    player.playerData.driverClass.classIndex = c.level;
    EXPECT_EQ(cEffectManager::getCarAuraID(&player), c.aura) << c.level;
  }
  cRival rival;
  cRivalData record;
  record.ulCarAuraID = 5;
  rival.setRivalData(&record, 0);
  EXPECT_EQ(cEffectManager::getCarAuraID(&rival), 5);
  EXPECT_EQ(cEffectManager::getCarAuraID(nullptr), 0);
  player.slKind = 4;
  EXPECT_EQ(cEffectManager::getCarAuraID(&player), 0) << "another kind";
}

class SidePath : public effect_test::EffectWorld {};

// The side path's file name: everything from the last '.' becomes "_ptcl.pa4"; a name that does
// not fit the buffer gives none.
TEST_F(SidePath, TheFileNameReplacesTheExtension) {
  cCourseData data;
  struct Case {
    const char* left;
    const char* want;
  };
  const Case cases[] = {{"./data/COURSE/A/side_l.path", "./data/COURSE/A/side_l_ptcl.pa4"},
                        {"./data/COURSE/A/side_l", "./data/COURSE/A/side_l_ptcl.pa4"},
                        {"./data/COURSE/A.v2/side_l", "./data/COURSE/A.v2/side_l_ptcl.pa4"},
                        {"a.b.c", "a.b_ptcl.pa4"}};
  char out[64];
  for (const Case& c : cases) {
    std::snprintf(data.szSidePathL, sizeof data.szSidePathL, "%s", c.left);
    ASSERT_TRUE(cEffectManager::getSidePathFileName(&data, 0, out, sizeof out)) << c.left;
    EXPECT_STREQ(out, c.want);
  }
  std::snprintf(data.szSidePathL, sizeof data.szSidePathL, "%s", "./data/COURSE/A/side_l.path");
  char small[20];
  std::memset(small, 'x', sizeof small);
  EXPECT_FALSE(cEffectManager::getSidePathFileName(&data, 0, small, sizeof small));
  EXPECT_EQ(small[0], '\0');
  EXPECT_EQ(small[1], 'x') << "nothing written past the terminator";
  // "./data/COURSE/A/side_l_ptcl.pa4" is 31 characters: 31 bytes hold no terminator, 32 do.
  char exact[32];
  EXPECT_FALSE(cEffectManager::getSidePathFileName(&data, 0, exact, 31));
  ASSERT_TRUE(cEffectManager::getSidePathFileName(&data, 0, exact, 32));
  EXPECT_STREQ(exact, "./data/COURSE/A/side_l_ptcl.pa4");
  data.szSidePathR[0] = '\0';
  EXPECT_FALSE(cEffectManager::getSidePathFileName(&data, 1, out, sizeof out));
  EXPECT_FALSE(cEffectManager::getSidePathFileName(&data, 2, out, sizeof out));
}

// The data tree's circuit: both files written with one point per centre point, between the
// centre and the walls, read back by the path reader.
TEST_F(SidePath, TheCircuitsSidePathsAreWrittenAndReadBack) {
  const cCourseData* data = course_->getData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(cEffectManager::createSidePath(data));
  const int32_t n = course_->getCenterPath()->getCount();
  for (unsigned long side = 0; side < 2; ++side) {
    char name[160];
    ASSERT_TRUE(cEffectManager::getSidePathFileName(data, side, name, sizeof name));
    std::ifstream in(name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 32u + 16u * static_cast<uint32_t>(n));
    EXPECT_EQ(bytes.substr(0, 5), "PathP");
    EXPECT_EQ(bytes.substr(16, 12), std::string("ForParticle") + '\0');
    cPathUtil path;
    ASSERT_TRUE(path.load(name)) << name;
    ASSERT_EQ(path.getCount(), n);
    for (int32_t i = 0; i < n; i += 7) {
      const Vec c = course_->getCenterPath()->getPoint(i);
      const Vec p = path.getPoint(i);
      const float d = std::sqrt((p.x - c.x) * (p.x - c.x) + (p.z - c.z) * (p.z - c.z));
      EXPECT_GE(d, 0.1f - 1e-4f) << i;
      EXPECT_LE(d, 6.5f) << i << ": inside the walls";
    }
  }
  // The manager reads them in place of the course's own side paths.
  makeManager(0, Mgr::kMODE_RACE);
  EXPECT_EQ(manager_.getSidePath(0)->getCount(), n);
}

// Without a road (no walls within 50 steps) every width is the first one's 5.0; on an open
// course the ends use their one neighbour for the direction.
TEST_F(SidePath, WithoutWallsTheWidthRepeatsFiveAndOpenEndsUseTheirNeighbour) {
  cCourseData data = *course_->getData();
  std::snprintf(data.szCollision, sizeof data.szCollision, "%s", "./data/COURSE/none.bin");
  std::snprintf(data.szSidePathL, sizeof data.szSidePathL, "%s", "./data/COURSE/open_l.path");
  std::snprintf(data.szSidePathR, sizeof data.szSidePathR, "%s", "./data/COURSE/open_r.path");
  data.slCourseType = 1;
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(cEffectManager::createSidePath(&data));
  ::testing::internal::GetCapturedStderr();
  cPathUtil left;
  ASSERT_TRUE(left.load("./data/COURSE/open_l_ptcl.pa4"));
  const cPathUtil* centre = course_->getCenterPath();
  const int32_t n = centre->getCount();
  for (int32_t i : {0, 1, n / 2, n - 1}) {
    const Vec c = centre->getPoint(i), p = left.getPoint(i);
    EXPECT_NEAR(std::sqrt((p.x - c.x) * (p.x - c.x) + (p.z - c.z) * (p.z - c.z)), 5.0f, 1e-3f) << i;
  }
  // The first point's direction is from point 0 to point 1 (not from the last point).
  const Vec a = centre->getPoint(0), b = centre->getPoint(1), p = left.getPoint(0);
  const Vec d = lighter_test::unit(lighter_test::sub(b, a));
  EXPECT_NEAR((p.x - a.x) * d.x + (p.z - a.z) * d.z, 0.0f, 1e-3f) << "square to the first segment";
  // A name outside the data tree is never written.
  std::snprintf(data.szSidePathL, sizeof data.szSidePathL, "%s", "/tmp/elsewhere.path");
  EXPECT_FALSE(cEffectManager::createSidePath(&data));
}

// ---- The golden trace ------------------------------------------------------------------------

uint64_t mix(uint64_t h, const void* p, size_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i) {
    h ^= b[i];
    h *= 1099511628211ull;
  }
  return h;
}

class EffectManagerGolden : public effect_test::EffectWorld {
protected:
  // One frame's hash: the executor's seeds and live particle counts, the tyre marks, the birds.
  uint64_t hash() const {
    uint64_t h = 1469598103934665603ull;
    const cParticleExecutor* e = manager_.getExecutor();
    const uint32_t counts[5] = {e->getSpark()->getSeedNumber(), e->getSmoke()->getSeedNumber(),
                                e->getWayside()->getSeedNumber(), e->getRain()->getSeedNumber(),
                                e->getSmokeNumber()};
    h = mix(h, counts, sizeof counts);
    h = mix(h, e->getSpark()->getSeeds(), sizeof(cSparkParticles::sSeed) * counts[0]);
    // A smoke seed's bytes up to its last field (not the padding after it).
    for (uint32_t i = 0; i < counts[1]; ++i) {
      h = mix(h, &e->getSmoke()->getSeeds()[i], offsetof(cSmokeParticles::sSeed, bSingleFrame) + 1);
    }
    for (uint32_t i = 0; i < cBlackMark::kDynamicMarkNumber; ++i) {
      const cBlackMark::sDynamicMark& m = manager_.getTireMarks()->getDynamicMark(i);
      h = mix(h, &m.ulCount, sizeof m.ulCount);
      h = mix(h, m.aRib, sizeof(cBlackMark::sRib) * m.ulCount);
    }
    for (uint32_t i = 0; i < cBlackMark::kStaticMarkNumber; ++i) {
      const cBlackMark::sStaticMark& m = manager_.getTireMarks()->getStaticMark(i);
      h = mix(h, &m.ulCount, sizeof m.ulCount);
    }
    for (const cBirdGroup* g : manager_.getBirdGroups()) {
      for (const iBird* b : g->vBird) h = mix(h, &b->mtxWorld, sizeof b->mtxWorld);
    }
    return h;
  }
  // 600 frames of two cars on the circuit: sliding through the first bend, car 0 scraping the
  // wall from frame 200, the two touching from frame 400.
  std::vector<uint64_t> run(uint32_t conditions) {
    std::srand(4242u);
    // Every run starts from fresh car states (the wall results included).
    for (uint32_t k = 0; k < 2; ++k) {
      states_[k].init();
      prev_[k].init();
      for (cCrsColliResult& r : states_[k].collision) r = cCrsColliResult();
      for (cCrsColliResult& r : prev_[k].collision) r = cCrsColliResult();
    }
    makeManager(conditions, Mgr::kMODE_RACE);
    std::vector<uint64_t> out;
    const int32_t n = path_->getCount();
    for (int f = 0; f < 600; ++f) {
      const float at = 10.0f + 0.35f * static_cast<float>(f);
      for (uint32_t k = 0; k < 2; ++k) {
        const auto p = static_cast<int32_t>(at + 2.0f * static_cast<float>(k)) % n;
        const float across = f >= 400 && k == 1 ? 1.0f : (k == 0 ? 1.5f : -1.5f);
        placeCar(k, p, across);
        scene_.vCar[k].fPathIndex = static_cast<float>(p);
        drive(k, 70.0f + 10.0f * std::sin(0.01f * static_cast<float>(f)), {0, 0, 0.7f}, (f / 50) % 2 == 0 ? 0u : 2u,
              f % 120 < 60 ? 0.9f : 0.0f);
      }
      if (f >= 200 && f < 260) {
        cCrsColliResult& w = states_[0].collision[5];
        w.bHit = true;
        w.ulAttribute = 0x8000u;
        w.bSideMark = true;
        w.v3Point = {states_[0].position.x, states_[0].position.y, states_[0].position.z};
        if (f > 200) prev_[0].collision[5] = w;
      } else {
        states_[0].collision[5] = cCrsColliResult();
      }
      const Vec p0 = states_[0].position;
      look({p0.x, p0.y + 3.0f, p0.z + 8.0f}, p0);
      manager_.tick();
      manager_.update();
      beginFrame();
      manager_.draw();
      out.push_back(hash());
    }
    manager_.destroy();
    return out;
  }
};

TEST_F(EffectManagerGolden, TwoScriptedCarsByNightAndByDay) {
  std::vector<uint64_t> trace = run(lighter_test::kNight);
  const std::vector<uint64_t> day = run(0);
  trace.insert(trace.end(), day.begin(), day.end());
  const std::vector<uint64_t> again = run(lighter_test::kNight);
  for (size_t f = 0; f < again.size(); ++f) ASSERT_EQ(again[f], trace[f]) << "frame " << f << ": two runs agree";
  if (particle_test::rewriteGolden()) {
    particle_test::writeGolden(EFFECT_MANAGER_GOLDEN_FILE,
                               "the effect manager's golden trace (game/tests/effect/EffectManagerTest.cpp)", trace);
    GTEST_SKIP() << "wrote " << EFFECT_MANAGER_GOLDEN_FILE;
  }
  const std::vector<uint64_t> golden = particle_test::readGolden(EFFECT_MANAGER_GOLDEN_FILE);
  ASSERT_EQ(golden.size(), trace.size()) << EFFECT_MANAGER_GOLDEN_FILE << " (VANTOR_REWRITE_GOLDEN=1 writes it)";
  for (size_t f = 0; f < trace.size(); ++f) ASSERT_EQ(trace[f], golden[f]) << "frame " << f;
}

}  // namespace
