// The scripted particle scene: its set-up, emission script, tasks, hash and frame loop.
#include "game/tests/particles/ParticleScript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/database/zirn_vertex_array.h"
#include "game/particles/Planes.h"
#include "game/particles/TaskExecutor.h"
#include "game/tests/particles/ParticleFixture.h"
#include "game/util/JobThread.h"
#include "game/util/Strip.h"

namespace particle_test {

namespace {

using _sSerial::_sMatrix34;
using _sSerial::_sVector3d;

// Runs four particle kinds through a repeatable series of frames and folds their state into one
// 64-bit value per frame. Each frame emits seeds while the update task may be running, copies the
// live field, runs the chain task, hashes, then streams the seeds into particles and signals the
// next update. A seed emitted in frame 0 is therefore first updated and chained in frame 1. The
// scene has no locks of its own, so the waits in the frame loop keep the main thread and the
// worker apart.
constexpr uint32_t kSparks = 96;
constexpr uint32_t kSmoke = 48;
constexpr uint32_t kWayside = 48;
constexpr uint32_t kRain = 48;

// FNV-1a over the values' bits.
class Hasher {
public:
  // Bytes go in as they lie in memory, so the result also depends on the platform's byte order.
  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 1099511628211ull;
    }
  }
  void u(uint32_t v) { bytes(&v, sizeof v); }
  // Hashes the bit pattern, not the numeric value: 0.0f and -0.0f compare equal but hash
  // differently, so even a changed sign of zero shows in the trace.
  void f(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u(bits);
  }
  void v3(const _sVector3d& v) {
    f(v.x);
    f(v.y);
    f(v.z);
  }
  void m34(const _sMatrix34& m) {
    for (const auto& row : m.m) {
      for (float e : row) f(e);
    }
  }
  // The seed number is part of the hash and is normally not zero, because runScript hashes before
  // stream() drops the frame's seeds.
  void counters(const iParticles& k) {
    u(k.getParticleNumber());
    u(k.getSeedNumber());
    u(k.getCursor());
    u(k.getValidVertexNumber());
  }
  // Only the valid vertices count, so leftovers from a longer earlier chain can't change the hash.
  // The stride must be the size of the kind's own vertex type, or the wrong length is read.
  void strip(const iParticles& k, size_t stride) {
    if (k.getStrip() == nullptr) return;
    bytes(k.getStrip()->getVertexArray()->getBuffer(), stride * k.getValidVertexNumber());
  }
  uint64_t value() const { return h_; }

private:
  uint64_t h_ = 14695981039346656037ull;
};

// A rotation by angle about y (columns), at a position.
_sMatrix34 turnedY(float angle, const _sVector3d& at) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {{{c, 0, s, at.x}, {0, 1, 0, at.y}, {-s, 0, c, at.z}}};
}

// A rotation by angle about x (columns) with no translation; a quarter turn takes +y to +z.
_sMatrix34 turnedX(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {{{1, 0, 0, 0}, {0, c, -s, 0}, {0, s, c, 0}}};
}

// Polls until the task is finished and gives up after ten seconds, so a stuck worker fails the
// test instead of hanging it. Inline, the task has already run by the time this is called.
bool spinUntilFinished(const cTaskExecutor& executor, uint32_t task) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!executor.isTaskFinished(task)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace

ScriptedParticles::ScriptedParticles() {
  camera = makeCamera({0, 3, 12}, {0, 0.5f, 0});
  viewport = makeViewport();
  light = {0.3f, -0.9f, 0.3f};
  spark.initialize(kSparks, nullptr, &camera, false);
  smoke.initialize(kSmoke, nullptr, &camera, false);
  wayside.initialize(kWayside, nullptr, &camera, false);
  rain.initialize(kRain, nullptr, &camera, false);
  // Set 0 the ground; set 1 a wall facing the camera at z = -2 and the ground.
  std::vector<Triangle> wall = {{{-20, 0, -2}, {20, 0, -2}, {-20, 10, -2}}, {{20, 10, -2}, {-20, 10, -2}, {20, 0, -2}}};
  const std::vector<Triangle> ground = groundOf(20);
  wall.insert(wall.end(), ground.begin(), ground.end());
  fillField(live, {ground, wall});
}

ScriptedParticles::~ScriptedParticles() {
  rain.destroy();
  wayside.destroy();
  smoke.destroy();
  spark.destroy();
}

float ScriptedParticles::random() {
  // The multiply and add wrap modulo 2^32. Dropping the low 8 bits leaves 24, which a float holds
  // exactly, so the largest result is 16777215 / 16777216 and 1 is never reached.
  ulRandom = ulRandom * 1664525u + 1013904223u;
  return static_cast<float>(ulRandom >> 8) / 16777216.0f;
}

// Takes 35 random numbers a frame: 14 for the sparks, 7 for the smoke, 8 for the debris and 6 for
// the rain. Adding or removing one shifts every later value and so changes the hashes that follow.
// It may run beside the update task, so it must only store seeds and leave the particles alone.
void ScriptedParticles::emit(int frame) {
  for (int i = 0; i < 2; ++i) {
    const _sVector3d at = {random() * 4 - 2, 0.5f + random(), random() * 2 - 1};
    const _sVector3d velocity = {(random() - 0.5f) * 0.2f, 0.05f + 0.1f * random(), (random() - 0.5f) * 0.3f};
    spark.store(static_cast<uint32_t>(i), at, velocity, {0, -0.026f, 0}, 1.5f + random(), 0.6f, 0.8f, 0.7f, 0.97f,
                0.95f, 0xFFFFE0A0u, 0xFF803000u);
  }
  cSmokeParticles::sEmitInfo puff{};
  puff.vPosition = {random() * 4 - 2, 0.2f, random() * 2 - 1};
  puff.vVelocity = {(random() - 0.5f) * 0.02f, 0.01f, 0.0f};
  puff.fSize = 1.5f + random();
  puff.fSizeGrowth = 0.05f;
  puff.fAngle = random() * 6.0f;
  puff.fAngleRate = (random() - 0.5f) * 0.1f;
  puff.fDensity = 0.8f;
  puff.fDensityFactor = 0.97f;
  puff.ulBrightColor = 0xFFE0E0E0u;
  puff.ulDarkColor = 0xFF404040u;
  puff.fBrightness = 0.5f + 0.5f * random();
  // True in frames 0, 7, 14 and so on.
  puff.bSingleFrame = frame % 7 == 0;
  puff.fU0 = 0.0f;
  puff.fV0 = 0.0f;
  puff.fU1 = 0.25f;
  puff.fV1 = 0.25f;
  smoke.store(puff);
  cWaysideParticles::sEmitInfo chip{};
  // Even frames use the ground alone, odd frames the wall and ground.
  chip.ulPlaneSet = static_cast<uint32_t>(frame % 2);
  chip.mPose = turnedY(random() * 6.0f, {random() * 2 - 1, 0.3f, random() * 2 - 1});
  chip.vVelocity = {(random() - 0.5f) * 0.1f, 0.05f + 0.05f * random(), (random() - 0.5f) * 0.1f};
  chip.vAcceleration = {0, -0.006f, 0};
  chip.mSpin = turnedX(0.2f);
  chip.fFriction = 0.4f;
  chip.fAirResistance = 0.05f;
  chip.fContactShrink = 0.8f;
  chip.fBrightness = 1.0f;
  chip.fU1 = 0.5f;
  chip.fV1 = 0.5f;
  chip.fHalfWidth = 0.05f + 0.05f * random();
  chip.fHalfHeight = 0.05f + 0.05f * random();
  chip.fThickness = 0.01f;
  chip.ulBrightColor = 0xFFA08060u;
  chip.ulDarkColor = 0xFF302010u;
  wayside.store(chip);
  for (int i = 0; i < 2; ++i) {
    rain.store({random() * 10 - 5, 6 + 2 * random(), random() * 6 - 3}, {0, -1.65f, 0}, 2.5f);
  }
}

void ScriptedParticles::stream() {
  const StreamView v(camera);
  spark.stream(viewport, v.view, v.viewProj, v.projection, v.t);
  rain.stream(viewport, v.view, v.viewProj, v.projection, v.t);
  smoke.stream();
  wayside.stream();
  // Seeds are dropped only after every kind has streamed; left in place they would be streamed
  // again next frame.
  spark.clearSeeds();
  rain.clearSeeds();
  smoke.clearSeeds();
  wayside.clearSeeds();
}

// The update task reads only this copy, so it must be taken while that task is idle: after the
// wait for task 0 and before the next signal.
void ScriptedParticles::snapshot() { snapshotField.copy(live); }

void ScriptedParticles::onUpdate(void* p) {
  auto* s = static_cast<ScriptedParticles*>(p);
  s->spark.update(&s->snapshotField);
  s->smoke.update(&s->snapshotField);
  s->wayside.update(&s->snapshotField);
  s->rain.update(&s->snapshotField);
}

void ScriptedParticles::onChain(void* p) {
  auto* s = static_cast<ScriptedParticles*>(p);
  s->spark.chain(s->camera, s->light, s->viewport, false);
  s->smoke.chain(s->camera, s->light, s->viewport, false);
  s->wayside.chain(s->camera, s->light, s->viewport, false);
  s->rain.chain(s->camera, s->light, s->viewport, false);
}

// Must run while no task does. A dead slot adds only its zero flag, so stale values left in it
// don't matter, while the slot's index still counts through the order of the walk.
uint64_t ScriptedParticles::hash() const {
  Hasher h;
  h.counters(spark);
  for (uint32_t i = 0; i < kSparks; ++i) {
    const cSparkParticles::sParticle& p = spark.getParticles()[i];
    h.u(p.bAlive);
    if (!p.bAlive) continue;
    h.u(p.seed.ulPlaneSet);
    h.v3(p.vPosition);
    h.v3(p.vVelocity);
    for (float x : {p.fBrightness, p.fSize, p.vScreen.x, p.vScreen.y, p.vScreen.z, p.fPrevBrightness, p.fScreenSize}) {
      h.f(x);
    }
  }
  h.strip(spark, sizeof(_sSerial::_sVertexPCT));
  h.counters(smoke);
  for (uint32_t i = 0; i < kSmoke; ++i) {
    const cSmokeParticles::sParticle& p = smoke.getParticles()[i];
    h.u(p.bAlive);
    if (!p.bAlive) continue;
    h.v3(p.vPosition);
    for (float x : {p.fAngle, p.fSize, p.fDensity, p.fAngleRate, p.fBrightness}) h.f(x);
    h.u(p.bSingleFrame);
  }
  h.strip(smoke, sizeof(_sSerial::_sVertexPNC));
  h.counters(wayside);
  for (uint32_t i = 0; i < kWayside; ++i) {
    const cWaysideParticles::sParticle& p = wayside.getParticles()[i];
    h.u(p.bAlive);
    if (!p.bAlive) continue;
    h.m34(p.mOrientation);
    h.v3(p.vPosition);
    h.v3(p.vVelocity);
    h.f(p.fHalfWidth);
    h.f(p.fHalfHeight);
    h.u(p.ulPlaneSet);
  }
  h.strip(wayside, sizeof(_sSerial::_sVertexPNC));
  h.counters(rain);
  for (uint32_t i = 0; i < kRain; ++i) {
    const cRainParticles::sParticle& p = rain.getParticles()[i];
    h.u(p.bAlive);
    if (!p.bAlive) continue;
    h.v3(p.vPosition);
    for (float x : {p.vScreen.x, p.vScreen.y, p.vScreen.z, p.fHalfWidth}) h.f(x);
  }
  h.strip(rain, sizeof(_sSerial::_sVertexPCT));
  return h.value();
}

std::vector<uint64_t> runScript(int frames, bool onPool,
                                const std::function<void(const ScriptedParticles&, int)>& seen) {
  std::unique_ptr<cJobThread> pool;
  if (onPool) {
    pool = std::make_unique<cJobThread>();
    pool->initialize(2);
    tSingletonSupport<cJobThread>::_pInstance = pool.get();
  }
  std::vector<uint64_t> hashes;
  {
    // The tasks hold a pointer to the scene, so it is declared before the executor and outlives
    // it. The inner block ends both before the pool is released.
    ScriptedParticles scene;
    cTaskExecutor executor;
    executor.initialize("particles");
    // As the particle system sets it up: the update signalled at once, then the chain added.
    executor.addTask(0, &ScriptedParticles::onUpdate, &scene);
    executor.signalTask(0);
    executor.addTask(1, &ScriptedParticles::onChain, &scene);
    if (onPool) {
      EXPECT_TRUE(executor.start());
    }
    for (int frame = 0; frame < frames; ++frame) {
      // The game frame: seeds while the update task runs; then the draw waits for it, takes
      // the snapshot and signals the chain task.
      scene.emit(frame);
      // Inline, this call runs the signalled task on the calling thread; on the pool, the worker
      // may already have begun it during emit.
      if (!onPool) executor.update();
      if (!spinUntilFinished(executor, 0)) {
        ADD_FAILURE() << "the update task of frame " << frame << " never finished";
        // Leaves the loop early, so the caller gets fewer hashes than frames.
        break;
      }
      scene.snapshot();
      executor.signalTask(1);
      if (!onPool) executor.update();
      // The synchronisation point: waits for the chain, streams the seeds, signals the update.
      if (!spinUntilFinished(executor, 1)) {
        ADD_FAILURE() << "the chain task of frame " << frame << " never finished";
        break;
      }
      hashes.push_back(scene.hash());
      if (seen) seen(scene, frame);
      scene.stream();
      executor.signalTask(0);
    }
    if (onPool) {
      // The last pass through the loop signalled one more update, which must finish before the
      // stop. Inline, that update is simply never run.
      spinUntilFinished(executor, 0);
      EXPECT_TRUE(executor.stop());
    }
    executor.destroy();
  }
  if (onPool) {
    pool.reset();
    tSingletonSupport<cJobThread>::_pInstance = nullptr;
  }
  return hashes;
}

}  // namespace particle_test
