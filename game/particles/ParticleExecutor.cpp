// The particle executor's set-up and life cycle, its callbacks' handles, emission and queries.
#include "game/particles/ParticleExecutor.h"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "engine/scene/zirn_scene_manager.h"
#include "game/particles/ForceField.h"
#include "game/particles/LensFlareParticles.h"
#include "game/particles/LightParticles.h"
#include "game/particles/RainParticles.h"
#include "game/particles/ShimmerParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/particles/TaskExecutor.h"

namespace {

// The executors whose callbacks may run, by handle. A handle is never given twice, so a packet
// queued by an executor since destroyed (or initialised again) finds nothing. Touched only on
// the main thread, as set-up, destruction and the scene draw are.
struct LiveExecutors {
  // One pair for each executor between initialize and destroy, in the order they were entered.
  std::vector<std::pair<uintptr_t, cParticleExecutor*>> entries;
  // Starts at 1 so that no handle equals the null pointer, which destroy takes to mean that
  // nothing was entered.
  uintptr_t next = 1;
};

// The list is built at the first call, so it exists whenever an executor first needs it.
LiveExecutors& live() {
  static LiveExecutors executors;
  return executors;
}

// The returned pointer is a number in disguise and must not be dereferenced; fromHandle turns it
// back into an executor.
void* enter(cParticleExecutor* executor) {
  LiveExecutors& l = live();
  const uintptr_t handle = l.next++;
  l.entries.emplace_back(handle, executor);
  return reinterpret_cast<void*>(handle);
}

// A handle that is not in the list removes nothing.
void leave(void* handle) {
  std::vector<std::pair<uintptr_t, cParticleExecutor*>>& e = live().entries;
  const uintptr_t h = reinterpret_cast<uintptr_t>(handle);
  e.erase(std::remove_if(e.begin(), e.end(), [&](const auto& entry) { return entry.first == h; }), e.end());
}

// Takes the pointer by reference so that the member itself ends up null. Null is skipped, because
// optional kinds may not exist and destroy also runs on an executor that was never initialised.
template <class Kind>
void release(Kind*& kind) {
  if (kind == nullptr) return;
  kind->destroy();
  delete kind;
  kind = nullptr;
}

// Every kind is given the address of the executor's own camera, so the executor has to stay where
// it is while its kinds live. A count of 0 is passed on as it is; leaving a kind out is the
// caller's decision.
template <class Kind>
Kind* make(uint32_t count, _sSerial::_sTexture* texture, const _sCamera* camera, bool night) {
  Kind* kind = new Kind;
  kind->initialize(count, texture, camera, night);
  return kind;
}

}  // namespace

// The viewports start empty, with a target size of -1 by -1.
cParticleExecutor::cParticleExecutor() { camera.vDirection = {0.0f, 0.0f, 0.0f}; }

cParticleExecutor::~cParticleExecutor() { destroy(); }

// Callers must expect null. If one executor is initialised twice and gets handles 1 and 2, a
// packet that carries 1 finds nothing even though the executor is alive.
cParticleExecutor* cParticleExecutor::fromHandle(void* handle) {
  const uintptr_t h = reinterpret_cast<uintptr_t>(handle);
  for (const auto& [key, executor] : live().entries) {
    if (key == h) return executor;
  }
  return nullptr;
}

// May be called on an executor already in use, as everything old goes first. The camera is filled
// before the kinds receive its address, and the kinds exist before the tasks are added. The job is
// not started here; that is left to start.
cParticleExecutor* cParticleExecutor::initialize(
    uint32_t sparkCount, _sSerial::_sTexture* sparkTexture, uint32_t smokeCount, _sSerial::_sTexture* smokeTexture,
    uint32_t waysideCount, _sSerial::_sTexture* waysideTexture, uint32_t rainCount, _sSerial::_sTexture* rainTexture,
    uint32_t lightCount, _sSerial::_sTexture* lightTexture, uint32_t shimmerCount,
    _sSerial::_sTexture* shimmerTexture, uint32_t insectCount, _sSerial::_sTexture* insectTexture,
    uint32_t flareCount, _sSerial::_sTexture* flareTexture, uint32_t planeSetCount, bool night) {
  // 1.
  destroy();
  // 2.
  pLiveField = new cForceField;
  pSnapshotField = new cForceField;
  // Both fields get the same number of plane sets, so one index fits either.
  pLiveField->createPlanes(planeSetCount);
  pSnapshotField->createPlanes(planeSetCount);
  // 3.
  if (const _sSceneManager* main = _sSceneManager::get(kMainSceneManager)) {
    // The camera is copied, not referenced. Without a scene manager or an attached camera the
    // members keep what they held before.
    if (const _sCamera* attached = main->getAttachedCamera()) camera = *attached;
    main->getViewport(&mainViewport);
  }
  if (const _sSceneManager* smoke = _sSceneManager::get(kSmokeSceneManager)) smoke->getViewport(&smokeViewport);
  // 4.
  pSpark = make<cSparkParticles>(sparkCount, sparkTexture, &camera, night);
  pSmoke = make<cSmokeParticles>(smokeCount, smokeTexture, &camera, night);
  pWayside = make<cWaysideParticles>(waysideCount, waysideTexture, &camera, night);
  pRain = make<cRainParticles>(rainCount, rainTexture, &camera, night);
  // A count of 0 leaves the pointer null, here and for the lens flare and insect kinds, so code
  // that uses these three has to test for it even after initialize.
  if (lightCount != 0) pLight = make<cLightParticles>(lightCount, lightTexture, &camera, night);
  pShimmer = make<cShimmerParticles>(shimmerCount, shimmerTexture, &camera, night);
  if (flareCount != 0) pLensFlare = make<cLensFlareParticles>(flareCount, flareTexture, &camera, night);
  if (insectCount != 0) pInsect = make<cInsectParticles>(insectCount, insectTexture, &camera, night);
  // 5. The first update runs as soon as the job does (or at the first inline run).
  pTaskExecutor = new cTaskExecutor;
  pTaskExecutor->initialize("particles");
  // The tasks receive this as a plain pointer, not the handle, so they must be gone before the
  // executor is.
  pTaskExecutor->addTask(kTASK_UPDATE, &cParticleExecutor::_onUpdate, this);
  pTaskExecutor->signalTask(kTASK_UPDATE);
  // Added without a signal, unlike the update.
  pTaskExecutor->addTask(kTASK_CHAIN, &cParticleExecutor::_onChain, this);
  // 6.
  bCutRequest = false;
  bCutFlag = false;
  // Cleared because the number queries return these while the job is started; a second initialize
  // would otherwise report the earlier run's numbers.
  ulDrawnSmokeNumber = 0;
  ulDrawnShimmerNumber = 0;
  bPause = false;
  // Entered last, so fromHandle cannot give out an executor that is only partly built.
  pHandle = enter(this);
  return this;
}

bool cParticleExecutor::start() { return pTaskExecutor != nullptr && pTaskExecutor->start(); }

// Without a task executor there is nothing to stop, which counts as success, whereas start then
// reports failure.
bool cParticleExecutor::stop() { return pTaskExecutor == nullptr || pTaskExecutor->stop(); }

bool cParticleExecutor::isStarted() const { return pTaskExecutor != nullptr && pTaskExecutor->isStarted(); }

// Takes things down in the reverse of their dependence: the handle, the job, the kinds, then the
// fields. Each pointer is nulled, so a second call does nothing; initialize and the destructor
// both rely on that.
void cParticleExecutor::destroy() {
  // Packets still queued find the handle stale.
  if (pHandle != nullptr) {
    leave(pHandle);
    pHandle = nullptr;
  }
  // 1. The job cancelled, or terminated and waited for; then the tasks go.
  if (pTaskExecutor != nullptr) {
    // Must be done before the kinds are released, since a running update could still be working on
    // their particles.
    pTaskExecutor->destroy();
    delete pTaskExecutor;
    pTaskExecutor = nullptr;
  }
  // 2.
  release(pInsect);
  release(pLensFlare);
  release(pShimmer);
  release(pLight);
  release(pRain);
  release(pWayside);
  release(pSmoke);
  release(pSpark);
  // 3.
  delete pSnapshotField;
  pSnapshotField = nullptr;
  delete pLiveField;
  pLiveField = nullptr;
}

// Only stores the values and does not need the lens flare kind, so it may come before initialize,
// which leaves them as they are.
void cParticleExecutor::setFlareLight(const _sSerial::_sVector3d& direction, float intensity, float scale) {
  vFlareDirection = direction;
  fFlareIntensity = intensity;
  fFlareScale = scale;
}

// ---- Emission ---------------------------------------------------------------------------

bool cParticleExecutor::emitSpark(uint32_t planeSet, const _sSerial::_sVector3d& position,
                                  const _sSerial::_sVector3d& velocity, const _sSerial::_sVector3d& acceleration,
                                  float thickness, float restitution, float contactSizeFactor,
                                  float contactBrightnessFactor, float sizeDecay, float brightnessDecay,
                                  uint32_t brightColor, uint32_t darkColor) {
  // False covers two cases: the kind does not exist, or its store refused the particle. The other
  // emit methods follow the same pattern, so all of them may be called before initialize and after
  // destroy.
  return pSpark != nullptr && pSpark->store(planeSet, position, velocity, acceleration, thickness, restitution,
                                            contactSizeFactor, contactBrightnessFactor, sizeDecay, brightnessDecay,
                                            brightColor, darkColor);
}

bool cParticleExecutor::emitSmoke(const cSmokeParticles::sEmitInfo& info) {
  return pSmoke != nullptr && pSmoke->store(info);
}

bool cParticleExecutor::emitWayside(const cWaysideParticles::sEmitInfo& info) {
  return pWayside != nullptr && pWayside->store(info);
}

bool cParticleExecutor::emitRain(const _sSerial::_sVector3d& position, const _sSerial::_sVector3d& velocity,
                                 float size) {
  return pRain != nullptr && pRain->store(position, velocity, size);
}

bool cParticleExecutor::emitShimmer(const _sSerial::_sVector3d& position, const _sSerial::_sVector3d& velocity,
                                    float velocityFactor, float size, float angle, float angleStep, float sizeStep,
                                    float intensity, float intensityFactor, const _sSerial::_sVector2d& textureMin,
                                    const _sSerial::_sVector2d& textureMax, bool singleFrame) {
  return pShimmer != nullptr && pShimmer->store(position, velocity, velocityFactor, size, angle, angleStep, sizeStep,
                                                intensity, intensityFactor, textureMin, textureMax, singleFrame);
}

bool cParticleExecutor::emitLightLocus(uint32_t locus, const _sSerial::_sVector3d& position, uint32_t color,
                                       float halfWidth, float depthBlend, float threshold) {
  // Also false when initialize was given a light count of 0.
  return pLight != nullptr && pLight->store(locus, position, color, halfWidth, depthBlend, threshold);
}

bool cParticleExecutor::emitInsect(const cInsectParticles::sEmitInfo& info) {
  return pInsect != nullptr && pInsect->store(info);
}

// ---- Queries ----------------------------------------------------------------------------

uint32_t cParticleExecutor::getSeedNumber() const {
  // Sums six kinds; the lens flare and the insects are not counted. The casts give the differing
  // pointers the one type the list needs, and missing kinds add 0.
  uint32_t n = 0;
  for (const iParticles* kind : {static_cast<const iParticles*>(pSpark), static_cast<const iParticles*>(pSmoke),
                                 static_cast<const iParticles*>(pWayside), static_cast<const iParticles*>(pRain),
                                 static_cast<const iParticles*>(pLight), static_cast<const iParticles*>(pShimmer)}) {
    if (kind != nullptr) n += kind->getSeedNumber();
  }
  return n;
}

// While the job is started this returns the number kept for drawing, not the kind's own count,
// which the job may be changing. It is therefore 0 after initialize until a number has been
// stored.
uint32_t cParticleExecutor::getSmokeNumber() const {
  if (pTaskExecutor != nullptr && pTaskExecutor->isStarted()) return ulDrawnSmokeNumber;
  return pSmoke != nullptr ? pSmoke->getParticleNumber() : 0;
}

// Chooses between the two sources as getSmokeNumber does.
uint32_t cParticleExecutor::getShimmerNumber() const {
  if (pTaskExecutor != nullptr && pTaskExecutor->isStarted()) return ulDrawnShimmerNumber;
  return pShimmer != nullptr ? pShimmer->getParticleNumber() : 0;
}

void cParticleExecutor::cutLightShaft(uint32_t index) {
  if (pLight != nullptr) pLight->cutLightShaft(index);
}

// Blocks the caller until no update is pending or running, so the count is not read in the middle
// of a change. It must not be called from within the update task, which would wait for its own
// end.
uint32_t cParticleExecutor::getLightPointNumber(uint32_t index) const {
  if (pLight == nullptr) return 0;
  // The update, once signalled, is the only task that changes the trails; the chain reads them.
  // A job that ends (or was never started) runs nothing more.
  if (pTaskExecutor != nullptr) {
    // All three conditions are read again each round, so the wait ends when the update finishes,
    // when it is idle, or when the job stops meanwhile. There is no time limit.
    while (pTaskExecutor->isStarted() &&
           pTaskExecutor->getTaskState(kTASK_UPDATE) != cTaskExecutor::kTASK_STATE_IDLE &&
           !pTaskExecutor->isTaskFinished(kTASK_UPDATE)) {
      // Lets other threads run, the job's among them, instead of holding the core.
      std::this_thread::yield();
    }
  }
  return pLight->getPointNumber(index);
}

// Reads without waiting for the update, unlike getLightPointNumber.
uint32_t cParticleExecutor::getMaxLightPointNumber(uint32_t index) const {
  return pLight != nullptr ? pLight->getMaxPointNumber(index) : 0;
}
