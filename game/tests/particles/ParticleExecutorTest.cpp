// The particle executor without graphics, over scene managers 10, 6 and 5 whose packet lists a
// test plays as the engine's scene draw would: set-up and the optional kinds, emission into
// full and empty kinds, the callbacks each draw queues and what they draw where, the inline
// runs of a job that is not started and their refusal while it is, the time-out path (a pool
// without workers holds the update task; the clock ticks a millisecond a reading), the reset
// and cut requests of the light trails, pause, the photo-capture mode's streaming and full
// time-out, and callback packets that outlive their executor.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/zirn_screen_coord.h"
#include "game/particles/ForceField.h"
#include "game/particles/LensFlareParticles.h"
#include "game/particles/LightParticles.h"
#include "game/particles/Planes.h"
#include "game/particles/RainParticles.h"
#include "game/particles/ShimmerParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/particles/TaskExecutor.h"
#include "game/tests/particles/ParticleExecutorFixture.h"

namespace {

using _sSerial::_sVector3d;
using particle_test::Drawn;
using particle_test::SceneManagers;
using particle_test::TickingClock;

constexpr uint32_t kGenerous = 1000000;

// The kinds whose seeds become particles.
std::vector<const iParticles*> seededKinds(const cParticleExecutor& e) {
  return {e.getSpark(), e.getSmoke(), e.getWayside(), e.getRain(), e.getShimmer(), e.getInsect()};
}

struct Counts {
  uint32_t spark = 8, smoke = 8, wayside = 8, rain = 8, light = 2, shimmer = 8, insect = 8, flare = 24, planes = 2;
};

class ParticleExecutor : public particle_test::ParticleWorld {
protected:
  void SetUp() override {
    ParticleWorld::SetUp();
    _sPrimitive::terminateWorkBuffer();
    _sPrimitive::initializeWorkBuffer(1 << 20, 256);
    managers_ = std::make_unique<SceneManagers>(&camera_);
  }
  void TearDown() override {
    executor_.reset();
    pool_.reset();
    managers_.reset();
    TickingClock::remove();
    ParticleWorld::TearDown();
  }
  cParticleExecutor& make(const Counts& c = Counts()) {
    executor_ = std::make_unique<cParticleExecutor>();
    executor_->initialize(c.spark, nullptr, c.smoke, nullptr, c.wayside, nullptr, c.rain, nullptr, c.light, nullptr,
                          c.shimmer, nullptr, c.insect, nullptr, c.flare, nullptr, c.planes, true);
    return *executor_;
  }
  // A pool without workers with the job queued on it: started, and the update never runs.
  void startHeld() {
    pool_ = std::make_unique<particle_test::Pool>(0);
    ASSERT_TRUE(executor_->start());
  }
  // One seed of every kind, all in view and long-lived.
  void emitAll(float x = 0.0f) {
    cParticleExecutor& e = *executor_;
    EXPECT_TRUE(e.emitSpark(0, {x, 1, 0}, {0.05f, 0, 0}, {0, 0, 0}, 2, 0.5f, 1, 1, 1, 1, 0xFFFFFFFFu, 0xFF808080u));
    cSmokeParticles::sEmitInfo puff{};
    puff.vPosition = {x, 1, 0};
    puff.fSize = 1.0f;
    puff.fDensity = 0.8f;
    puff.fDensityFactor = 1.0f;
    puff.ulBrightColor = 0xFFFFFFFFu;
    puff.ulDarkColor = 0xFF404040u;
    puff.fU1 = puff.fV1 = 1.0f;
    EXPECT_TRUE(e.emitSmoke(puff));
    cWaysideParticles::sEmitInfo chip{};
    chip.mPose = _sSerial::_sMatrix34::unit;
    chip.mPose.m[0][3] = x;
    chip.mPose.m[1][3] = 1.0f;
    chip.mSpin = _sSerial::_sMatrix34::unit;
    chip.fHalfWidth = chip.fHalfHeight = 0.2f;
    chip.fU1 = chip.fV1 = 1.0f;
    chip.ulBrightColor = 0xFFFFFFFFu;
    chip.ulDarkColor = 0xFF202020u;
    EXPECT_TRUE(e.emitWayside(chip));
    EXPECT_TRUE(e.emitRain({x, 2, 0}, {0.0f, -0.05f, 0}, 2.5f));
    EXPECT_TRUE(e.emitShimmer({x, 1, 0}, {0, 0, 0}, 1, 5, 0, 0, 0, 0.5f, 1, {0, 0}, {1, 1}, false));
    EXPECT_TRUE(e.emitInsect(insectAt({x, 2, 0})));
  }
  static cInsectParticles::sEmitInfo insectAt(const _sVector3d& p) {
    cInsectParticles::sEmitInfo i{};
    i.vCenter = i.vStart = p;
    i.vLampPoint = {p.x, p.y + 3, p.z};
    i.vLampDirection = {0, -1, 0};
    i.fConeCosine = 0.8f;
    i.fSize = 0.05f;
    i.ulLife = 1000;
    return i;
  }
  // The game frame: the lists begun, what the frame emits, the capture mode's update, draw.
  template <class Emit>
  void gameFrame(Emit&& emit, bool inlineUpdate = true, uint32_t timeOut = kGenerous) {
    managers_->begin();
    emit();
    if (inlineUpdate) executor_->update();
    executor_->draw(10, 10, 6, light_, timeOut);
  }
  void gameFrame() {
    gameFrame([] {});
  }
  void sceneDraw() { managers_->draw(recorder_); }
  uint32_t sparkParticles() const { return executor_->getSpark()->getParticleNumber(); }
  uint32_t taskState(uint32_t id) const { return executor_->getTaskExecutor()->getTaskState(id); }
  bool taskFinished(uint32_t id) const { return executor_->getTaskExecutor()->isTaskFinished(id); }

  std::unique_ptr<SceneManagers> managers_;
  particle_test::DrawRecorder recorder_;
  std::unique_ptr<particle_test::Pool> pool_;
  std::unique_ptr<cParticleExecutor> executor_;
};

TEST_F(ParticleExecutor, InitializeMakesTheKindsFieldsAndTasks) {
  cParticleExecutor& e = make();
  EXPECT_EQ(e.getSpark()->getParticleNumberMax(), 8u);
  ASSERT_NE(e.getLight(), nullptr);
  ASSERT_NE(e.getLensFlare(), nullptr);
  ASSERT_NE(e.getInsect(), nullptr);
  EXPECT_EQ(e.getField()->getPlanesNumber(), 2u);
  EXPECT_EQ(e.getSnapshotField()->getPlanesNumber(), 2u);
  EXPECT_NE(e.getField(), e.getSnapshotField());
  EXPECT_NE(e.getHandle(), nullptr);
  // The first update is signalled at once; the chain waits for a draw.
  EXPECT_EQ(taskState(cParticleExecutor::kTASK_UPDATE), cTaskExecutor::kTASK_STATE_SIGNALLED);
  EXPECT_EQ(taskState(cParticleExecutor::kTASK_CHAIN), cTaskExecutor::kTASK_STATE_IDLE);
  EXPECT_FALSE(e.isStarted());
  // The camera of scene manager 10 and the viewports of 10 and 6.
  EXPECT_EQ(e.getCamera().vPosition.z, camera_.vPosition.z);
  EXPECT_EQ(e.getMainViewport().slWidth, particle_test::kViewWidth);
  EXPECT_EQ(e.getSmokeViewport().slWidth, particle_test::kViewWidth / 4);
  EXPECT_EQ(e.getLightDirection().y, -1.0f);
  // Initialised again: everything anew, with a new handle.
  void* first = e.getHandle();
  Counts none;
  none.light = none.insect = none.flare = 0;
  make(none);
  EXPECT_NE(executor_->getHandle(), first);
}

TEST_F(ParticleExecutor, KindsOfCountZeroExistAndRefuseEveryEmit) {
  Counts zero;
  zero.spark = zero.smoke = zero.wayside = zero.rain = zero.light = zero.shimmer = zero.insect = zero.flare = 0;
  cParticleExecutor& e = make(zero);
  ASSERT_NE(e.getSpark(), nullptr);
  ASSERT_NE(e.getSmoke(), nullptr);
  ASSERT_NE(e.getWayside(), nullptr);
  ASSERT_NE(e.getRain(), nullptr);
  ASSERT_NE(e.getShimmer(), nullptr);
  EXPECT_EQ(e.getLight(), nullptr);
  EXPECT_EQ(e.getLensFlare(), nullptr);
  EXPECT_EQ(e.getInsect(), nullptr);
  EXPECT_FALSE(e.emitSpark(0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1, 1, 1, 1, 1, 1, 0, 0));
  EXPECT_FALSE(e.emitSmoke({}));
  EXPECT_FALSE(e.emitWayside({}));
  EXPECT_FALSE(e.emitRain({0, 0, 0}, {0, 0, 0}, 1));
  EXPECT_FALSE(e.emitShimmer({0, 0, 0}, {0, 0, 0}, 1, 1, 0, 0, 0, 1, 1, {0, 0}, {1, 1}, false));
  EXPECT_FALSE(e.emitLightLocus(0, {0, 0, 0}, 0xFFFFFFFFu, 1, 0, 0));
  EXPECT_FALSE(e.emitInsect({}));
  e.cutLightShaft(3);
  EXPECT_EQ(e.getLightPointNumber(3), 0u);
  EXPECT_EQ(e.getMaxLightPointNumber(3), 0u);
  // A whole frame runs over the empty kinds.
  gameFrame();
  sceneDraw();
  gameFrame();
  EXPECT_EQ(e.getSeedNumber(), 0u);
}

TEST_F(ParticleExecutor, AnEmitIntoAFullKindIsFalseAndChangesNothing) {
  Counts one;
  one.spark = one.smoke = one.wayside = one.rain = one.light = one.shimmer = one.insect = 1;
  cParticleExecutor& e = make(one);
  emitAll();
  ASSERT_TRUE(e.emitLightLocus(5, {0, 1, 0}, 0xFFFFFFFFu, 2, 0, 0));
  EXPECT_EQ(e.getSeedNumber(), 6u) << "insects are not counted";
  EXPECT_EQ(e.getInsect()->getSeedNumber(), 1u);
  EXPECT_FALSE(e.emitSpark(0, {9, 9, 9}, {0, 0, 0}, {0, 0, 0}, 1, 1, 1, 1, 1, 1, 0, 0));
  EXPECT_FALSE(e.emitSmoke({}));
  EXPECT_FALSE(e.emitWayside({}));
  EXPECT_FALSE(e.emitRain({9, 9, 9}, {0, 0, 0}, 1));
  EXPECT_FALSE(e.emitShimmer({9, 9, 9}, {0, 0, 0}, 1, 1, 0, 0, 0, 1, 1, {0, 0}, {1, 1}, false));
  EXPECT_FALSE(e.emitLightLocus(0, {9, 9, 9}, 0, 1, 0, 0));
  EXPECT_FALSE(e.emitInsect(insectAt({9, 9, 9})));
  EXPECT_EQ(e.getSeedNumber(), 6u);
  EXPECT_EQ(e.getSpark()->getSeeds()[0].vPosition.x, 0.0f);
  EXPECT_EQ(e.getRain()->getSeeds()[0].vPosition.y, 2.0f);
  EXPECT_EQ(e.getLight()->getSeeds()[0].ulLocus, 5u);
  EXPECT_EQ(e.getInsect()->getSeeds()[0].vCenter.x, 0.0f);
}

TEST_F(ParticleExecutor, ADrawQueuesTheFourCallbacksAndTheSceneDrawPlaysThem) {
  cParticleExecutor& e = make();
  gameFrame([&] { emitAll(); });
  // Sync (258) and the transparent particles (259) in the main manager, smoke (257) in 6, the
  // shimmer's (259) in 5.
  EXPECT_EQ(SceneManagers::callbacks(managers_->main()), (std::vector<uint32_t>{258u, 259u}));
  EXPECT_EQ(SceneManagers::callbacks(managers_->smoke()), (std::vector<uint32_t>{257u}));
  EXPECT_EQ(SceneManagers::callbacks(managers_->glared()), (std::vector<uint32_t>{259u}));
  EXPECT_EQ(SceneManagers::primitives(managers_->main()), 0u);
  // The chain ran inline: the strips of the particles streamed before are there (none yet).
  EXPECT_TRUE(taskFinished(cParticleExecutor::kTASK_CHAIN));
  sceneDraw();
  // The synchronisation point streamed every seed into particles and signalled the update.
  EXPECT_EQ(sparkParticles(), 1u);
  EXPECT_EQ(e.getInsect()->getParticleNumber(), 1u);
  EXPECT_EQ(e.getSeedNumber(), 0u);
  EXPECT_EQ(e.getInsect()->getSeedNumber(), 0u);
  EXPECT_EQ(taskState(cParticleExecutor::kTASK_UPDATE), cTaskExecutor::kTASK_STATE_SIGNALLED);
  // The next frame chains them, and its scene draw draws each kind in its manager, in order.
  recorder_.drawn.clear();
  gameFrame();
  EXPECT_GT(e.getSpark()->getValidVertexNumber(), 0u);
  sceneDraw();
  const auto where = [&](const iParticles* kind) {
    const std::vector<Drawn> d = recorder_.of(kind->getState());
    return d.size() == 1 ? static_cast<int>(d[0].ulManager) : -static_cast<int>(d.size());
  };
  EXPECT_EQ(where(e.getWayside()), 10) << "inside the synchronisation callback";
  EXPECT_EQ(where(e.getSpark()), 10);
  EXPECT_EQ(where(e.getRain()), 10);
  EXPECT_EQ(where(e.getInsect()), 10);
  EXPECT_EQ(where(e.getSmoke()), 6);
  EXPECT_EQ(where(e.getShimmer()), 5);
  std::vector<const _sSerial::_sState*> order;
  for (const Drawn& d : recorder_.drawn) order.push_back(d.pState);
  const std::vector<const _sSerial::_sState*> expected = {
      e.getWayside()->getState(), e.getInsect()->getState(), e.getRain()->getState(),
      e.getSpark()->getState(),   e.getSmoke()->getState(),  e.getShimmer()->getState()};
  EXPECT_EQ(order, expected) << "debris first, then the transparent kinds, smoke, shimmer";
}

TEST_F(ParticleExecutor, SmokeIsQueuedOnlyWhenItsListHasBegun) {
  make();
  managers_->begin(false);
  executor_->update();
  executor_->draw(10, 10, 6, light_, kGenerous);
  EXPECT_TRUE(SceneManagers::callbacks(managers_->smoke()).empty());
  EXPECT_EQ(executor_->getSmokeViewport().slWidth, particle_test::kViewWidth / 4) << "its viewport is read anyway";
}

TEST_F(ParticleExecutor, DrawTakesTheSnapshotTheCameraAndTheLight) {
  cParticleExecutor& e = make();
  particle_test::fillField(*e.getField(), {particle_test::groundOf(4), particle_test::groundOf(2, 1)});
  camera_ = particle_test::makeCamera({1, 4, 10}, {0, 0, 0});
  // The scene camera's planes are stale: the executor's copy gets them made again.
  _sCamera fresh = camera_;
  fresh.updateViewFrustum();
  for (_sSerial::_sVector4d& plane : camera_.vFrustumPlane) plane = {0, 0, 0, 0};
  const _sVector3d light = {0.3f, -0.9f, 0.1f};
  managers_->begin();
  e.update();
  e.draw(10, 10, 6, light, kGenerous);
  EXPECT_EQ(e.getSnapshotField()->getPlanes(1)->getPlaneNumber(), 2u);
  EXPECT_EQ(e.getSnapshotField()->getPlanes(1)->getPoint(0, 0).y, 1.0f);
  EXPECT_EQ(e.getCamera().vPosition.x, 1.0f);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(e.getCamera().vFrustumPlane[k].x, fresh.vFrustumPlane[k].x) << k;
    EXPECT_EQ(e.getCamera().vFrustumPlane[k].y, fresh.vFrustumPlane[k].y) << k;
    EXPECT_EQ(e.getCamera().vFrustumPlane[k].z, fresh.vFrustumPlane[k].z) << k;
    EXPECT_EQ(e.getCamera().vFrustumPlane[k].w, fresh.vFrustumPlane[k].w) << k;
  }
  EXPECT_EQ(e.getLightDirection().x, 0.3f);
}

TEST_F(ParticleExecutor, WithoutAStartedJobTheTasksRunInlineAndWithOneTheyDoNot) {
  cParticleExecutor& e = make();
  // Not started: update and forceToUpdate run the tasks here; draw runs the chain itself.
  EXPECT_TRUE(e.update());
  EXPECT_TRUE(taskFinished(cParticleExecutor::kTASK_UPDATE));
  EXPECT_TRUE(e.forceToUpdate());
  EXPECT_EQ(taskState(cParticleExecutor::kTASK_UPDATE), cTaskExecutor::kTASK_STATE_IDLE);
  managers_->begin();
  e.draw(10, 10, 6, light_, kGenerous);
  EXPECT_TRUE(taskFinished(cParticleExecutor::kTASK_CHAIN));
  sceneDraw();
  // Started (held on a pool without workers): both refuse, and draw leaves the chain signalled.
  e.forceToUpdate();
  startHeld();
  EXPECT_TRUE(e.isStarted());
  EXPECT_FALSE(e.update());
  EXPECT_FALSE(e.forceToUpdate());
  EXPECT_FALSE(e.forceToStream(camera_, viewport_));
  EXPECT_FALSE(e.clear());
  EXPECT_FALSE(e.start()) << "already started";
  managers_->begin();
  e.draw(10, 10, 6, light_, kGenerous);
  EXPECT_EQ(taskState(cParticleExecutor::kTASK_CHAIN), cTaskExecutor::kTASK_STATE_SIGNALLED);
  EXPECT_FALSE(taskFinished(cParticleExecutor::kTASK_CHAIN));
  // Stopped, the queued job is cancelled and the inline runs work again.
  EXPECT_TRUE(e.stop());
  EXPECT_FALSE(e.isStarted());
  EXPECT_TRUE(e.update());
  EXPECT_TRUE(taskFinished(cParticleExecutor::kTASK_CHAIN));
}

TEST_F(ParticleExecutor, AnUnfinishedUpdateTakesTheTimeOutPath) {
  struct Case {
    const char* name;
    uint32_t timeOut;
    uint32_t clockStart;
    uint32_t readings;  // of the clock: the start, then one after every failed check
    uint32_t trans = 10;  // the transparent particles' scene manager
  };
  const Case cases[] = {{"time-out 0", 0, 100, 2},
                        {"time-out 10", 10, 100, 11},
                        {"across the clock's wrap", 10, 0xFFFFFFFAu, 11},
                        {"transparent particles in scene manager 5", 0, 100, 2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pool_.reset();
    cParticleExecutor& e = make();
    // An inline frame gives the debris a strip; its synchronisation point signals the update.
    gameFrame([&] { emitAll(); });
    sceneDraw();
    gameFrame();
    sceneDraw();
    ASSERT_GT(e.getWayside()->getValidVertexNumber(), 0u);
    const uint32_t sparks = sparkParticles();
    // Held: the update never runs.
    startHeld();
    managers_->begin();
    emitAll(1.0f);
    ASSERT_TRUE(e.emitLightLocus(0, {0, 1, 0}, 0xFFFFFFFFu, 2, 0, 0));
    e.resetLocus();
    TickingClock::install(c.clockStart);
    e.draw(10, c.trans, 6, light_, c.timeOut);
    TickingClock::remove();
    // The wait gave up once the time-out had passed on the clock.
    EXPECT_EQ(TickingClock::readings, c.readings);
    // Every seed dropped, no chain signalled, the cut request lost.
    EXPECT_EQ(e.getSeedNumber(), 0u);
    EXPECT_EQ(e.getInsect()->getSeedNumber(), 0u);
    EXPECT_EQ(e.getLight()->getSeedNumber(), 0u);
    EXPECT_EQ(taskState(cParticleExecutor::kTASK_CHAIN), cTaskExecutor::kTASK_STATE_IDLE);
    EXPECT_FALSE(e.isCutRequested());
    // No synchronisation; the debris straight into the main manager; the three draws queued.
    const bool transInMain = c.trans == 10;
    EXPECT_EQ(SceneManagers::callbacks(managers_->main()),
              (transInMain ? std::vector<uint32_t>{259u} : std::vector<uint32_t>{}));
    EXPECT_EQ(SceneManagers::primitives(managers_->main()), 1u);
    EXPECT_EQ(SceneManagers::primitives(managers_->glared()), 0u);
    EXPECT_EQ(SceneManagers::callbacks(managers_->smoke()), (std::vector<uint32_t>{257u}));
    EXPECT_EQ(SceneManagers::callbacks(managers_->glared()),
              (transInMain ? std::vector<uint32_t>{259u} : std::vector<uint32_t>{259u, 259u}));
    // The scene draw draws the last strips and streams nothing.
    recorder_.drawn.clear();
    sceneDraw();
    EXPECT_EQ(sparkParticles(), sparks);
    const std::vector<Drawn> debris = recorder_.of(e.getWayside()->getState());
    ASSERT_EQ(debris.size(), 1u);
    EXPECT_TRUE(debris[0].bPacket);
    EXPECT_FALSE(recorder_.of(e.getSpark()->getState()).empty());
    executor_.reset();
  }
}

TEST_F(ParticleExecutor, ResetLocusCutsEveryTrailOnlyInAFrameWithLightSeeds) {
  cParticleExecutor& e = make();
  // Three frames of both lamps moving give each trail a ring of three ribs.
  for (int f = 0; f < 3; ++f) {
    gameFrame([&] {
      for (uint32_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(e.emitLightLocus(i, {0.5f * static_cast<float>(f), static_cast<float>(i), 0}, 0xFFFFFFFFu, 2,
                                     0, 0));
      }
    });
    sceneDraw();
  }
  ASSERT_EQ(e.getLight()->getLocus(0).getDynamicPoints()->getPointNumber(), 3u);
  // Without light seeds the trails stay, though the chains of that frame see the flag.
  e.resetLocus();
  gameFrame();
  EXPECT_TRUE(e.getCutFlag());
  EXPECT_FALSE(e.isCutRequested());
  EXPECT_EQ(e.getLight()->getLocus(0).getDynamicPoints()->getPointNumber(), 3u);
  sceneDraw();
  gameFrame();
  EXPECT_FALSE(e.getCutFlag()) << "the request was cleared by that draw";
  EXPECT_EQ(e.getLight()->getLocus(0).getDynamicPoints()->getPointNumber(), 3u);
  sceneDraw();
  // With light seeds every trail is cut and that frame's seeds are not added.
  e.resetLocus();
  gameFrame([&] { ASSERT_TRUE(e.emitLightLocus(1, {9, 1, 0}, 0xFFFFFFFFu, 2, 0, 0)); });
  EXPECT_TRUE(e.getCutFlag());
  for (uint32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(e.getLight()->getLocus(i).getDynamicPoints()->getPointNumber(), 0u);
    EXPECT_EQ(e.getLight()->getLocus(i).getStaticPoints()->getPointNumber(), 3u);
  }
  EXPECT_EQ(e.getLight()->getSeedNumber(), 0u);
}

TEST_F(ParticleExecutor, ALightTrailCutWaitsForAFrameWithLightSeeds) {
  cParticleExecutor& e = make();
  for (int f = 0; f < 3; ++f) {
    gameFrame([&] { ASSERT_TRUE(e.emitLightLocus(0, {0.5f * static_cast<float>(f), 0, 0}, 0xFFFFFFFFu, 2, 0, 0)); });
    sceneDraw();
  }
  e.cutLightShaft(2);  // 2 modulo the two trails: trail 0
  EXPECT_EQ(e.getLightPointNumber(2), 3u);
  EXPECT_EQ(e.getMaxLightPointNumber(2), 48u);
  gameFrame();
  EXPECT_TRUE(e.getLight()->isCutRequested(0)) << "no light seeds: the request waits";
  EXPECT_EQ(e.getLight()->getLocus(0).getDynamicPoints()->getPointNumber(), 3u);
  sceneDraw();
  gameFrame([&] { ASSERT_TRUE(e.emitLightLocus(0, {5, 0, 0}, 0xFFFFFFFFu, 2, 0, 0)); });
  EXPECT_FALSE(e.getLight()->isCutRequested(0));
  EXPECT_EQ(e.getLight()->getLocus(0).getStaticPoints()->getPointNumber(), 3u);
  EXPECT_EQ(e.getLight()->getLocus(0).getDynamicPoints()->getPointNumber(), 1u) << "a new trail from the seed";
}

TEST_F(ParticleExecutor, PauseDropsSeedsStopsTheParticlesAndFeedsNeitherTrailsNorFlare) {
  cParticleExecutor& e = make();
  gameFrame([&] { emitAll(); });
  sceneDraw();
  gameFrame();
  sceneDraw();
  ASSERT_EQ(sparkParticles(), 1u);
  e.setEnablePause(true);
  EXPECT_TRUE(e.isEnablePause());
  e.setFlareLight({1, 0, 0}, 0.7f, 2.0f);
  _sVector3d before{};
  for (int f = 0; f < 3; ++f) {
    // The first paused frame still runs the update the last synchronisation signalled.
    gameFrame([&] {
      emitAll(2.0f);
      if (f == 0) {
        ASSERT_TRUE(e.emitLightLocus(0, {0, 0, 0}, 0xFFFFFFFFu, 2, 0, 0));
      }
    });
    if (f == 0) before = e.getSpark()->getParticles()[1].vPosition;
    // The chain still ran for this frame's camera.
    EXPECT_TRUE(taskFinished(cParticleExecutor::kTASK_CHAIN));
    sceneDraw();
    EXPECT_EQ(taskState(cParticleExecutor::kTASK_UPDATE), cTaskExecutor::kTASK_STATE_IDLE) << "not signalled";
  }
  EXPECT_EQ(sparkParticles(), 1u) << "seeds dropped without becoming particles";
  EXPECT_EQ(e.getSeedNumber(), 1u) << "only the light seed of the last frame waits";
  const _sVector3d after = e.getSpark()->getParticles()[1].vPosition;
  EXPECT_EQ(after.x, before.x) << "the particles stand still";
  EXPECT_EQ(e.getLightPointNumber(0), 0u);
  EXPECT_EQ(e.getLensFlare()->getIntensity(), 0.0f);
  e.setEnablePause(false);
  gameFrame();
  EXPECT_EQ(e.getLensFlare()->getIntensity(), 0.7f);
  EXPECT_EQ(e.getLensFlare()->getScale(), 2.0f);
  EXPECT_EQ(e.getLightPointNumber(0), 1u);
}

TEST_F(ParticleExecutor, InCaptureModeADrawAfterASyncWithoutAnUpdateWaitsTheWholeTimeOut) {
  cParticleExecutor& e = make();
  gameFrame([&] { emitAll(); });
  sceneDraw();
  // The synchronisation point signalled the update, which nothing runs before this draw.
  managers_->begin();
  TickingClock::install(500);
  e.draw(10, 10, 6, light_, 10);
  TickingClock::remove();
  EXPECT_EQ(TickingClock::readings, 11u) << "the whole time-out";
  EXPECT_EQ(SceneManagers::callbacks(managers_->main()), (std::vector<uint32_t>{259u})) << "no synchronisation";
  sceneDraw();
  // With the update run in between, the draw goes on at once.
  managers_->begin();
  EXPECT_TRUE(e.forceToUpdate());
  TickingClock::install(500);
  e.draw(10, 10, 6, light_, 10);
  TickingClock::remove();
  EXPECT_EQ(TickingClock::readings, 1u);
  EXPECT_EQ(SceneManagers::callbacks(managers_->main()), (std::vector<uint32_t>{258u, 259u}));
}

TEST_F(ParticleExecutor, ForceToStreamStreamsEveryKindForTheCaptureCamera) {
  cParticleExecutor& e = make();
  emitAll();
  ASSERT_TRUE(e.emitLightLocus(1, {0, 1, 0}, 0xFFFFFFFFu, 2, 0, 0));
  const _sCamera capture = particle_test::makeCamera({0, 1, 6}, {0, 1, 0});
  ASSERT_TRUE(e.forceToStream(capture, viewport_));
  EXPECT_EQ(e.getSeedNumber(), 0u);
  EXPECT_EQ(e.getInsect()->getSeedNumber(), 0u);
  for (const iParticles* kind : seededKinds(e)) {
    EXPECT_EQ(kind->getParticleNumber(), 1u);
  }
  EXPECT_EQ(e.getLightPointNumber(1), 1u);
  // The spark's screen position is the capture camera's: the centre of the viewport.
  const _sVector3d screen = e.getSpark()->getParticles()[1].vScreen;
  EXPECT_NEAR(screen.x, particle_test::kViewWidth / 2.0f, 1e-3f);
  EXPECT_NEAR(screen.y, particle_test::kViewHeight / 2.0f, 1e-3f);
}

TEST_F(ParticleExecutor, ClearIsRefusedWhileTheJobRuns) {
  cParticleExecutor& e = make();
  gameFrame([&] { emitAll(); });
  sceneDraw();
  ASSERT_EQ(sparkParticles(), 1u);
  startHeld();
  EXPECT_FALSE(e.clear());
  EXPECT_EQ(sparkParticles(), 1u);
  EXPECT_EQ(e.getInsect()->getParticleNumber(), 1u);
  ASSERT_TRUE(e.stop());
  EXPECT_TRUE(e.clear());
  for (const iParticles* kind : seededKinds(e)) {
    EXPECT_EQ(kind->getParticleNumber(), 0u);
  }
}

TEST_F(ParticleExecutor, APacketThatOutlivesItsExecutorDoesNothing) {
  // Destroyed, then deleted: the queued callbacks find a stale handle (the sanitizers would
  // see any use of the freed executor).
  make();
  gameFrame([&] { emitAll(); });
  executor_.reset();
  recorder_.drawn.clear();
  sceneDraw();
  EXPECT_TRUE(recorder_.drawn.empty());
  // Initialised again between the draw and the scene draw: the old packets are stale too, and
  // the new executor's seeds stay for its own synchronisation point.
  cParticleExecutor& e = make();
  gameFrame([&] { emitAll(); });
  e.initialize(8, nullptr, 8, nullptr, 8, nullptr, 8, nullptr, 2, nullptr, 8, nullptr, 8, nullptr, 24, nullptr, 1,
               true);
  ASSERT_TRUE(e.emitSpark(0, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, 1, 1, 1, 1, 1, 1, 0, 0));
  sceneDraw();
  EXPECT_EQ(e.getSpark()->getSeedNumber(), 1u);
  EXPECT_EQ(sparkParticles(), 0u);
  // And destroyed explicitly.
  gameFrame();
  e.destroy();
  EXPECT_EQ(e.getHandle(), nullptr);
  sceneDraw();
}

TEST_F(ParticleExecutor, ASynchronisationPointAfterTheJobStoppedRunsTheChainItself) {
  // A draw with the job started leaves the chain to the job; stopped before the scene draw,
  // no worker will run it, so the synchronisation point does rather than wait for ever.
  cParticleExecutor& e = make();
  gameFrame([&] { emitAll(); });
  sceneDraw();
  e.forceToUpdate();
  startHeld();
  managers_->begin();
  e.draw(10, 10, 6, light_, kGenerous);
  ASSERT_EQ(taskState(cParticleExecutor::kTASK_CHAIN), cTaskExecutor::kTASK_STATE_SIGNALLED);
  ASSERT_TRUE(e.stop());
  sceneDraw();
  EXPECT_TRUE(taskFinished(cParticleExecutor::kTASK_CHAIN));
  EXPECT_GT(e.getSpark()->getValidVertexNumber(), 0u) << "the chain ran";
  EXPECT_EQ(taskState(cParticleExecutor::kTASK_UPDATE), cTaskExecutor::kTASK_STATE_SIGNALLED);
}

TEST_F(ParticleExecutor, TheFlareLightReachesTheKindAtTheNextDraw) {
  cParticleExecutor& e = make();
  e.setFlareLight({0, 0, -1}, 0.5f, 1.5f);
  EXPECT_EQ(e.getLensFlare()->getIntensity(), 0.0f);
  gameFrame();
  EXPECT_EQ(e.getLensFlare()->getLightVector().z, -1.0f);
  EXPECT_EQ(e.getLensFlare()->getIntensity(), 0.5f);
  EXPECT_EQ(e.getLensFlare()->getScale(), 1.5f);
}

}  // namespace
