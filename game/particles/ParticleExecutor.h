// cParticleExecutor: a race's particle system. It owns the eight particle kinds (sparks,
// smoke, roadside debris, rain and heat shimmer always; light trails, lens flare and insects
// when their counts are not 0), a live and a snapshot force field, and a task executor whose
// job runs the update task (0) and the chain task (1) on one worker of the game's job pool,
// interleaved with the main thread's frame:
//
//   scene draw   the synchronisation callback in the main scene manager waits for the chain,
//                streams the seeds emitted since into particles, signals the update and draws
//                the roadside debris; then the draw callbacks draw the other kinds from the
//                strips of that chain (smoke in its scene manager, shimmer and flare in
//                scene manager 5, the rest with the transparent particles);
//   game frame   the emitters append seeds while the update task runs; draw waits for it (at
//                most its time-out), takes the snapshot and the camera, queues the callbacks
//                for the next scene draw, feeds the light trails and the flare, and signals
//                the chain task.
//
// While its job is not started (the photo-capture mode) every task runs on the calling thread:
// update or forceToUpdate run the update task, draw runs the chain itself.
//
// Threads: everything here is the main thread's except the two task functions. The executor
// takes no lock: the two sides hand the particle data over through the tasks' state words and
// finished flags. The owner must not stop or destroy the executor between a draw that
// signalled the chain task and the next execution of the main scene manager's packet list.
// Callback packets still queued when the executor is destroyed (or initialised again) find
// their handle stale and do nothing.
#pragma once

#include <cstdint>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_screen_coord.h"
#include "game/particles/InsectParticles.h"
#include "game/particles/SmokeParticles.h"
#include "game/particles/WaysideParticles.h"

class cForceField;
class cLensFlareParticles;
class cLightParticles;
class cRainParticles;
class cShimmerParticles;
class cSparkParticles;
class cTaskExecutor;

class cParticleExecutor {
public:
  // The task ids.
  enum : uint32_t {
    kTASK_UPDATE = 0,
    kTASK_CHAIN = 1,
  };
  // The callback types of the four callbacks.
  enum : uint32_t {
    kCALLBACK_SMOKE = 257,
    kCALLBACK_SYNC = 258,
    kCALLBACK_TRANSPARENT = 259,
  };
  // The scene manager the shimmer and the flare are drawn in.
  static constexpr uint32_t kGlaredSceneManager = 5;
  // The scene managers initialize reads its first camera and viewports from.
  static constexpr uint32_t kMainSceneManager = 10;
  static constexpr uint32_t kSmokeSceneManager = 6;

  // Identity camera, empty viewports, nothing created.
  cParticleExecutor();
  ~cParticleExecutor();
  cParticleExecutor(const cParticleExecutor&) = delete;
  cParticleExecutor& operator=(const cParticleExecutor&) = delete;

  // ---- Set-up and life cycle ----
  // Whatever an earlier initialisation left is released first. night is handed to every kind.
  cParticleExecutor* initialize(uint32_t sparkCount, _sSerial::_sTexture* sparkTexture, uint32_t smokeCount,
                                _sSerial::_sTexture* smokeTexture, uint32_t waysideCount,
                                _sSerial::_sTexture* waysideTexture, uint32_t rainCount,
                                _sSerial::_sTexture* rainTexture, uint32_t lightCount,
                                _sSerial::_sTexture* lightTexture, uint32_t shimmerCount,
                                _sSerial::_sTexture* shimmerTexture, uint32_t insectCount,
                                _sSerial::_sTexture* insectTexture, uint32_t flareCount,
                                _sSerial::_sTexture* flareTexture, uint32_t planeSetCount, bool night);
  // Queues the job on the pool; false while it is started.
  bool start();
  // Cancels the queued job or has the running one terminate and waits for it; false when the
  // pool refuses the termination.
  bool stop();
  // Queued, running or terminate requested.
  bool isStarted() const;
  // The job stopped and everything freed.
  void destroy();

  // ---- Per frame ----
  // The live force field, for the caller to fill.
  cForceField* getField() const { return pLiveField; }
  // The frame's draw, on the main thread (see the unit's comment). Scene managers by number;
  // timeOut in milliseconds of _sSystem::getTime.
  void draw(uint32_t mainSceneManager, uint32_t transSceneManager, uint32_t smokeSceneManager,
            const _sSerial::_sVector3d& light, uint32_t timeOut);
  // While the job is not started: the signalled tasks run here, true; false while started.
  bool update();
  // As update, with the update task signalled first (when idle).
  bool forceToUpdate();
  // Photo capture, while the job is not started: every pending seed streamed for this camera
  // and viewport. The following draw runs the chain.
  bool forceToStream(const _sCamera& camera, const _sScreenCoord& viewport);
  // While the job is not started: every kind cleared, true; false while started.
  bool clear();
  void setEnablePause(bool on) { bPause = on; }
  bool isEnablePause() const { return bPause; }
  // The next draw that does not time out cuts every light trail (when it has light seeds) and
  // hands the cut flag to every chain of that frame.
  void resetLocus() { bCutRequest = true; }
  // The flare's light, given to the lens flare at the next draw that is not paused.
  void setFlareLight(const _sSerial::_sVector3d& direction, float intensity, float scale);

  // ---- Emission (main thread): false, nothing changed, when the kind's seeds are full ----
  bool emitSpark(uint32_t planeSet, const _sSerial::_sVector3d& position, const _sSerial::_sVector3d& velocity,
                 const _sSerial::_sVector3d& acceleration, float thickness, float restitution,
                 float contactSizeFactor, float contactBrightnessFactor, float sizeDecay, float brightnessDecay,
                 uint32_t brightColor, uint32_t darkColor);
  bool emitSmoke(const cSmokeParticles::sEmitInfo& info);
  bool emitWayside(const cWaysideParticles::sEmitInfo& info);
  bool emitRain(const _sSerial::_sVector3d& position, const _sSerial::_sVector3d& velocity, float size);
  bool emitShimmer(const _sSerial::_sVector3d& position, const _sSerial::_sVector3d& velocity, float velocityFactor,
                   float size, float angle, float angleStep, float sizeStep, float intensity, float intensityFactor,
                   const _sSerial::_sVector2d& textureMin, const _sSerial::_sVector2d& textureMax,
                   bool singleFrame);
  // Also false without light trails.
  bool emitLightLocus(uint32_t locus, const _sSerial::_sVector3d& position, uint32_t color, float halfWidth,
                      float depthBlend, float threshold);
  // Also false without insects.
  bool emitInsect(const cInsectParticles::sEmitInfo& info);

  // ---- Queries ----
  // The seeds of spark, smoke, wayside, rain, light trails and shimmer (not insects).
  uint32_t getSeedNumber() const;
  // Live counts. While the job is started, a task may be changing them on the worker: then the
  // counts as the last draw found them, once the update had finished and before the chain ran.
  uint32_t getSmokeNumber() const;
  uint32_t getShimmerNumber() const;
  // Light trail index modulo the trail count; nothing, or 0, without light trails. The frame's
  // lamps ask for their trails' lengths before the draw, while the update may still be fading
  // ribs out on the worker: the query waits for it, and answers the faded trail, as the inline
  // run's frame (its update before its draw) finds it.
  void cutLightShaft(uint32_t index);
  uint32_t getLightPointNumber(uint32_t index) const;
  uint32_t getMaxLightPointNumber(uint32_t index) const;

  // ---- Tasks and callbacks ----
  // Task 0: every kind's update with the snapshot field. Task 1: every kind's chain.
  static void _onUpdate(void* executor);
  static void _onChain(void* executor);
  // The scene-manager callbacks; their user data is the executor's handle (getHandle), which
  // destroy makes stale.
  static void _onSyncChain(void* handle);
  static void _onDrawSmoke(void* handle);
  static void _onDrawTransParticles(void* handle);
  static void _onDrawShimmer(void* handle);

  // ---- Inspection ----
  // The user data of the queued callbacks; null before initialize and after destroy.
  void* getHandle() const { return pHandle; }
  const _sCamera& getCamera() const { return camera; }
  const _sScreenCoord& getMainViewport() const { return mainViewport; }
  const _sScreenCoord& getSmokeViewport() const { return smokeViewport; }
  const cForceField* getSnapshotField() const { return pSnapshotField; }
  const cTaskExecutor* getTaskExecutor() const { return pTaskExecutor; }
  const _sSerial::_sVector3d& getLightDirection() const { return vLightDirection; }
  bool isCutRequested() const { return bCutRequest; }
  bool getCutFlag() const { return bCutFlag; }
  cSparkParticles* getSpark() const { return pSpark; }
  cSmokeParticles* getSmoke() const { return pSmoke; }
  cWaysideParticles* getWayside() const { return pWayside; }
  cRainParticles* getRain() const { return pRain; }
  cLightParticles* getLight() const { return pLight; }
  cShimmerParticles* getShimmer() const { return pShimmer; }
  cLensFlareParticles* getLensFlare() const { return pLensFlare; }
  cInsectParticles* getInsect() const { return pInsect; }

private:
  // The executor a callback's handle stands for, or null when it is stale.
  static cParticleExecutor* fromHandle(void* handle);
  // The seeds that never became particles.
  void dropSeeds();
  // The light seeds added to the loci (after the marked cuts) for a camera and viewport.
  void streamLight(const _sCamera& view, const _sScreenCoord& viewport);
  // The synchronisation point, on the main thread inside the main scene manager's packets.
  void syncChain();

  _sCamera camera;
  _sScreenCoord mainViewport;
  _sScreenCoord smokeViewport;
  cForceField* pLiveField = nullptr;
  cForceField* pSnapshotField = nullptr;
  cTaskExecutor* pTaskExecutor = nullptr;
  bool bPause = false;
  cSparkParticles* pSpark = nullptr;
  cSmokeParticles* pSmoke = nullptr;
  cWaysideParticles* pWayside = nullptr;
  cRainParticles* pRain = nullptr;
  cLightParticles* pLight = nullptr;
  cShimmerParticles* pShimmer = nullptr;
  cLensFlareParticles* pLensFlare = nullptr;
  cInsectParticles* pInsect = nullptr;
  _sSerial::_sVector3d vLightDirection = {0.0f, -1.0f, 0.0f};
  _sSerial::_sVector3d vFlareDirection = {0.0f, -1.0f, 0.0f};
  float fFlareIntensity = 0.0f;
  float fFlareScale = 1.0f;
  bool bCutRequest = false;
  bool bCutFlag = false;
  // The smoke and shimmer counts of the last draw, taken while no task ran.
  uint32_t ulDrawnSmokeNumber = 0;
  uint32_t ulDrawnShimmerNumber = 0;
  // The handle of this initialisation; a fresh one for every initialize.
  void* pHandle = nullptr;
};
