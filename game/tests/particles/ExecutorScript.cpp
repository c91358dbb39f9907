// The particle executor's scripted race: its set-up, emission script, frame loop and hash.
#include "game/tests/particles/ExecutorScript.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <thread>

#include "game/particles/ForceField.h"
#include "game/particles/LensFlareParticles.h"
#include "game/particles/LightParticles.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/Planes.h"
#include "game/particles/RainParticles.h"
#include "game/particles/ShimmerParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/particles/TaskExecutor.h"
#include "game/tests/particles/ParticleExecutorFixture.h"
#include "game/tests/particles/ParticleHash.h"

namespace particle_test {

namespace {

using _sSerial::_sVector3d;

constexpr uint32_t kSeed = 20240611u;
constexpr uint32_t kTimeOut = 10000;
constexpr int kLamps = 4;
// The range is half-open: frames 400 to 409 are paused and 410 runs again, so a script of 400
// frames or fewer never pauses.
constexpr int kPauseFrom = 400;
constexpr int kPauseTo = 410;

// [0, 1] from the shared generator, as the emitters draw.
float random01() { return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX); }
// Each call takes one value from the shared generator, so an added, removed or moved call shifts
// every value drawn after it and with them the hashes.
float randomIn(float lo, float hi) { return lo + (hi - lo) * random01(); }

// Divides by the length without a check, so the vector must not be zero; the callers here pass
// constant directions.
_sVector3d unit(const _sVector3d& v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / l, v.y / l, v.z / l};
}

// Two cars' plane sets: a ground square and a wall that moves back through the frames.
void fillLiveField(cForceField& field, int frame) {
  // The wall starts at z = -2 and recedes by 0.002 a frame, reaching -3 at frame 500. Both
  // triangles wind the same way, so their normals agree and face +z.
  const float z = -2.0f - 0.002f * static_cast<float>(frame);
  std::vector<Triangle> wall = {{{-20, 0, z}, {20, 0, z}, {-20, 10, z}}, {{20, 10, z}, {-20, 10, z}, {20, 0, z}}};
  fillField(field, {groundOf(20), wall});
}

// The draws made here don't depend on the frame number: the lamp part takes none, so its schedule
// can change without altering the random values of the other kinds.
void emit(cParticleExecutor& e, int frame) {
  const float f = static_cast<float>(frame);
  for (int i = 0; i < 3; ++i) {
    const _sVector3d at = {randomIn(-2, 2), randomIn(0.5f, 1.5f), randomIn(-1, 1)};
    const _sVector3d velocity = {randomIn(-0.1f, 0.1f), randomIn(0.05f, 0.15f), randomIn(-0.15f, 0.15f)};
    e.emitSpark(static_cast<uint32_t>(std::rand() % 2), at, velocity, {0, -0.026f, 0}, randomIn(1.5f, 2.5f), 0.6f,
                0.8f, 0.7f, 0.97f, 0.95f, 0xFFFFE0A0u, 0xFF803000u);
  }
  cSmokeParticles::sEmitInfo puff{};
  puff.vPosition = {randomIn(-2, 2), 0.2f, randomIn(-1, 1)};
  puff.vVelocity = {randomIn(-0.01f, 0.01f), 0.01f, 0.0f};
  puff.fSize = randomIn(1.5f, 2.5f);
  puff.fSizeGrowth = 0.05f;
  puff.fAngle = randomIn(0, 6);
  puff.fAngleRate = randomIn(-0.05f, 0.05f);
  puff.fDensity = 0.8f;
  puff.fDensityFactor = 0.97f;
  puff.ulBrightColor = 0xFFE0E0E0u;
  puff.ulDarkColor = 0xFF404040u;
  puff.fBrightness = randomIn(0.5f, 1.0f);
  puff.bSingleFrame = frame % 7 == 0;
  puff.fU1 = puff.fV1 = 0.25f;
  e.emitSmoke(puff);
  cWaysideParticles::sEmitInfo chip{};
  // Alternates between 0 and 1, the indices of the two sets that fillLiveField supplies; a higher
  // index would need a further set there.
  chip.ulPlaneSet = static_cast<uint32_t>(frame % 2);
  const float turn = randomIn(0, 6);
  // Three rows of four: a turn about the y axis in the first three columns and the position in the
  // last, at a height of 0.3.
  chip.mPose = {{{std::cos(turn), 0, std::sin(turn), randomIn(-1, 1)},
                 {0, 1, 0, 0.3f},
                 {-std::sin(turn), 0, std::cos(turn), randomIn(-1, 1)}}};
  chip.vVelocity = {randomIn(-0.05f, 0.05f), randomIn(0.05f, 0.1f), randomIn(-0.05f, 0.05f)};
  chip.vAcceleration = {0, -0.006f, 0};
  // Nearly a rotation about x by 11.5 degrees: 0.98 squared plus 0.2 squared is 1.0004, so lengths
  // in y and z grow very slightly with each application.
  chip.mSpin = {{{1, 0, 0, 0}, {0, 0.98f, -0.2f, 0}, {0, 0.2f, 0.98f, 0}}};
  chip.fFriction = 0.4f;
  chip.fAirResistance = 0.05f;
  chip.fContactShrink = 0.8f;
  chip.fBrightness = 1.0f;
  chip.fU1 = chip.fV1 = 0.5f;
  chip.fHalfWidth = randomIn(0.05f, 0.1f);
  chip.fHalfHeight = randomIn(0.05f, 0.1f);
  chip.fThickness = 0.01f;
  chip.ulBrightColor = 0xFFA08060u;
  chip.ulDarkColor = 0xFF302010u;
  e.emitWayside(chip);
  for (int i = 0; i < 2; ++i) e.emitRain({randomIn(-5, 5), randomIn(6, 8), randomIn(-3, 3)}, {0, -1.65f, 0}, 2.5f);
  e.emitShimmer({randomIn(-1, 1), 0.3f, randomIn(-1, 1)}, {0, 0.01f, 0}, 0.98f, randomIn(1.5f, 3.0f),
                randomIn(0, 6), 0.02f, 0.05f, randomIn(0.05f, 0.3f), 0.95f, {0, 0}, {0.5f, 0.5f}, frame % 2 == 0);
  // The lamps: one off for a while (and cut when it goes), every trail cut now and then,
  // resets with and without light seeds, a stretch of frames without any lamp.
  const bool dark = frame >= 300 && frame < 306;
  // Frame 250 resets while the lamps are lit; 302 falls inside the dark stretch of frames 300 to
  // 305, so no lamp emits after that reset until 306.
  if (frame == 250 || frame == 302) e.resetLocus();
  if (frame % 90 == 45) e.cutLightShaft(static_cast<uint32_t>(frame / 90));
  // Lamp 3 is cut in the very frame its silence begins; it emits again from frame 140.
  if (frame == 100) e.cutLightShaft(3);
  for (int i = 0; i < kLamps && !dark; ++i) {
    if (i == 3 && frame >= 100 && frame < 140) continue;
    // Each lamp sweeps x from -4 to 3.92 over 100 frames and then jumps back. Lamp i runs 20
    // frames ahead per index, so lamp 0 jumps at frame 100 and lamp 1 at frame 80.
    const float k = static_cast<float>((frame + 20 * i) % 100);
    const _sVector3d at = {-4.0f + 0.08f * k, 0.3f + 0.4f * static_cast<float>(i),
                           0.5f * std::sin(0.05f * f + static_cast<float>(i))};
    // Lamp 2 fades from 255 by 4 a frame; the remainder stops at 63, giving 255 - 252 = 3, so the
    // unsigned subtraction can't wrap.
    const uint32_t alpha = i == 2 ? 0xFFu - static_cast<uint32_t>(frame % 64) * 4u : 0xFFu;
    e.emitLightLocus(static_cast<uint32_t>(i), at, (alpha << 24) | 0xFFE0C0u, 2.0f + static_cast<float>(i), 0.1f,
                     25.0f);
  }
  // Insects under a lamp, as the effects emit them.
  const _sVector3d lamp = {0, 4, -1};
  const _sVector3d down = {0, -1, 0};
  for (int i = 0; i < 2; ++i) {
    cInsectParticles::sEmitInfo bug{};
    const float g = randomIn(0.5f, 8.5f);
    bug.vCenter = {lamp.x + g * down.x, lamp.y + g * down.y, lamp.z + g * down.z};
    bug.vDrift = {randomIn(-0.0035f, 0.0035f), randomIn(-0.0035f, 0.0035f), randomIn(-0.0035f, 0.0035f)};
    bug.vStart = {bug.vCenter.x + randomIn(-0.75f, 0.75f), bug.vCenter.y + randomIn(-0.75f, 0.75f),
                  bug.vCenter.z + randomIn(-0.75f, 0.75f)};
    bug.vSpringGain = {randomIn(0, 0.0015f), randomIn(0, 0.0015f), randomIn(0, 0.0015f)};
    bug.vLampPoint = lamp;
    bug.vLampDirection = down;
    bug.fConeCosine = std::cos(0.61086524f);
    const float r = random01();
    // Blends between 0.002 and a size that shrinks with the distance from the lamp: 0.013 at g =
    // 0.5, down to 0.001 at g = 8.5.
    bug.fSize = r * 0.002f + ((8.5f - g) * 0.0015f + 0.001f) * (1.0f - r);
    // The mask has bit 9 clear, so the results are 0 to 511 or 1024 to 1535, with nothing between;
    // zero is possible.
    bug.ulLife = static_cast<uint32_t>(std::rand()) & 0x5FFu;
    e.emitInsect(bug);
  }
  // The squared sine keeps the value passed below between 0.5 and 1.0, repeating about every 157
  // frames.
  const float s = std::sin(0.02f * f);
  e.setFlareLight(unit({-0.3f, 0.4f, -1.0f}), 0.5f + 0.5f * s * s, 1.0f);
}

// One hasher runs through the kinds in turn, so their order is part of the value. Call it only
// once the frame's chain has finished, as the tasks may still be changing what it reads.
uint64_t hashOf(const cParticleExecutor& e) {
  Hasher h;
  hashKind(h, *e.getSpark());
  hashKind(h, *e.getSmoke());
  hashKind(h, *e.getWayside());
  hashKind(h, *e.getRain());
  hashKind(h, *e.getLight());
  hashKind(h, *e.getShimmer());
  hashKind(h, *e.getLensFlare());
  hashKind(h, *e.getInsect());
  return h.value();
}

}  // namespace

std::vector<uint64_t> runExecutorScript(int frames, bool onPool,
                                        const std::function<void(const cParticleExecutor&, int)>& seen,
                                        const std::function<void(const cParticleExecutor&, int)>& drawn,
                                        const std::function<void(const cParticleExecutor&, int)>& lamps) {
  cShaderPreset presets;
  presets.initialize(nullptr);
  auto renderer = std::make_unique<cRenderer>();
  renderer->pShaderPreset = &presets;
  // The global points at an object this function owns, so it must be cleared before the renderer
  // is freed.
  cRenderer::_pInstance = renderer.get();
  _sPrimitive::initializeWorkBuffer(1 << 20, 256);
  std::vector<uint64_t> hashes;
  {
    // The inner block makes the executor, pool and managers go before the work buffer and renderer
    // are torn down. The executor is declared after the pool, so the pool outlives it.
    DrawRecorder recorder;
    _sCamera camera = makeCamera({0, 3, 12}, {0, 0.5f, 0});
    SceneManagers managers(&camera);
    std::unique_ptr<Pool> pool = onPool ? std::make_unique<Pool>(2) : nullptr;
    // Reseeding on every call, before the executor exists, gives inline and pool runs the same
    // random sequence.
    std::srand(kSeed);
    cParticleExecutor executor;
    executor.initialize(96, nullptr, 32, nullptr, 48, nullptr, 48, nullptr, kLamps, nullptr, 16, nullptr, 64, nullptr,
                        24, nullptr, 2, true);
    if (onPool) {
      EXPECT_TRUE(executor.start());
    }
    const _sVector3d light = unit({0.3f, -0.9f, 0.3f});
    for (int frame = 0; frame < frames; ++frame) {
      // The scene draw of the previous frame's packets.
      managers.draw(recorder);
      recorder.drawn.clear();
      // The game frame.
      managers.begin();
      const float a = 0.004f * static_cast<float>(frame);
      // Assigned in place, because the managers were given this object's address. The orbit has
      // radius 12 and begins at the initial viewpoint.
      camera = makeCamera({12.0f * std::sin(a), 3.0f, 12.0f * std::cos(a)}, {0, 0.5f, 0});
      fillLiveField(*executor.getField(), frame);
      // Emission goes on during the pause, so the generator advances as in other frames.
      executor.setEnablePause(frame >= kPauseFrom && frame < kPauseTo);
      emit(executor, frame);
      if (!onPool) executor.update();
      if (lamps) lamps(executor, frame);
      executor.draw(10, 10, 6, light, kTimeOut);
      if (drawn) drawn(executor, frame);
      // A timeout records a failure but doesn't return: the loop ends, the teardown below still
      // runs, and the result holds fewer hashes than frames.
      if (!spinUntilFinished(*executor.getTaskExecutor(), cParticleExecutor::kTASK_CHAIN)) {
        ADD_FAILURE() << "the chain of frame " << frame << " never finished";
        break;
      }
      hashes.push_back(hashOf(executor));
      if (seen) seen(executor, frame);
    }
    // The last chain's synchronisation point, so that the job is stopped between frames.
    managers.draw(recorder);
    if (onPool) {
      spinUntilFinished(*executor.getTaskExecutor(), cParticleExecutor::kTASK_UPDATE);
      EXPECT_TRUE(executor.stop());
    }
    executor.destroy();
  }
  _sPrimitive::terminateWorkBuffer();
  cRenderer::_pInstance = nullptr;
  // The presets are a local object, so the renderer gives up its pointer before both are
  // destroyed.
  renderer->pShaderPreset = nullptr;
  renderer.reset();
  presets.destroy();
  return hashes;
}

}  // namespace particle_test
