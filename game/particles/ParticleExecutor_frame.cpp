// The particle executor's frame: the draw with its wait for the update task, the
// synchronisation point, the two tasks, the draw callbacks, and the inline runs of the
// photo-capture mode.
#include <cmath>
#include <thread>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/particles/ForceField.h"
#include "game/particles/LensFlareParticles.h"
#include "game/particles/LightParticles.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/RainParticles.h"
#include "game/particles/ShimmerParticles.h"
#include "game/particles/SparkParticles.h"
#include "game/particles/TaskExecutor.h"

namespace {

void redraw(iParticles* kind) {
  if (kind == nullptr) return;
  kind->reflush();
  kind->drawOnCallback();
}

void dropSeedsOf(iParticles* kind) {
  if (kind != nullptr) kind->clearSeeds();
}

_sSerial::_sMatrix44 viewProjectionOf(const _sCamera& camera) {
  _sSerial::_sMatrix44 m;
  m.setMul(camera.mtxProjection, camera.mtxView);
  return m;
}

}  // namespace

void cParticleExecutor::draw(uint32_t mainSceneManager, uint32_t transSceneManager, uint32_t smokeSceneManager,
                             const _sSerial::_sVector3d& light, uint32_t timeOut) {
  if (pTaskExecutor == nullptr) return;
  // 1.
  _sSceneManager* main = _sSceneManager::get(mainSceneManager);
  _sSceneManager* trans = _sSceneManager::get(transSceneManager);
  _sSceneManager* smoke = _sSceneManager::get(smokeSceneManager);
  _sSceneManager* glared = _sSceneManager::get(kGlaredSceneManager);
  const _sCamera* view = main != nullptr ? main->getAttachedCamera() : nullptr;
  const uint32_t t0 = _sSystem::getTime();
  // 8. and 9.: the callbacks that draw the strips of the last chain that completed.
  const auto queueDraws = [&]() {
    if (smoke != nullptr) {
      if (smoke->isBeginPacketList()) smoke->addCallBack(kCALLBACK_SMOKE, &cParticleExecutor::_onDrawSmoke, pHandle);
      smoke->getViewport(&smokeViewport);
    }
    if (trans != nullptr) {
      trans->addCallBack(kCALLBACK_TRANSPARENT, &cParticleExecutor::_onDrawTransParticles, pHandle);
    }
    if (glared != nullptr) glared->addCallBack(kCALLBACK_TRANSPARENT, &cParticleExecutor::_onDrawShimmer, pHandle);
  };
  // 2. The wait for the update task, on the millisecond clock (the unsigned difference is
  // right across the clock's wrap).
  if (pTaskExecutor->getTaskState(kTASK_UPDATE) != cTaskExecutor::kTASK_STATE_IDLE) {
    while (!pTaskExecutor->isTaskFinished(kTASK_UPDATE)) {
      if (static_cast<uint32_t>(_sSystem::getTime() - t0) >= timeOut) {
        // 3. The frame draws the last strips; the debris goes straight to the main scene
        // manager, and what was emitted or asked for since the last synchronisation is lost.
        dropSeeds();
        dropSeedsOf(pLight);
        pWayside->reflush();
        pWayside->draw(mainSceneManager);
        queueDraws();
        bCutRequest = false;
        return;
      }
      std::this_thread::yield();
    }
  }
  // The counts the frame's queries answer while the chain may run on the worker.
  ulDrawnSmokeNumber = pSmoke != nullptr ? pSmoke->getParticleNumber() : 0;
  ulDrawnShimmerNumber = pShimmer != nullptr ? pShimmer->getParticleNumber() : 0;
  // 4.
  pSnapshotField->copy(*pLiveField);
  // 5.
  if (view != nullptr) {
    camera = *view;
    camera.updateViewFrustum();
  }
  if (main != nullptr) main->getViewport(&mainViewport);
  // 6.
  vLightDirection = light;
  bCutFlag = bCutRequest;
  // 7.
  if (main != nullptr) main->addCallBack(kCALLBACK_SYNC, &cParticleExecutor::_onSyncChain, pHandle);
  // 8. and 9.
  queueDraws();
  // 10. A reset frame cuts every trail and adds none of its points.
  if (!bPause && pLight != nullptr && pLight->getSeedNumber() != 0) {
    if (bCutRequest) {
      for (uint32_t i = 0; i < pLight->getParticleNumberMax(); ++i) pLight->cutLightShaft(i);
      pLight->clearSeeds();
    }
    _sScreenCoord viewport;
    if (trans != nullptr) trans->getViewport(&viewport);
    streamLight(camera, viewport);
  }
  // 11.
  if (!bPause && pLensFlare != nullptr) pLensFlare->setLight(vFlareDirection, fFlareIntensity, fFlareScale);
  // 12. and 13.
  pTaskExecutor->signalTask(kTASK_CHAIN);
  if (!pTaskExecutor->isStarted()) pTaskExecutor->update();
  // 14.
  bCutRequest = false;
}

void cParticleExecutor::streamLight(const _sCamera& view, const _sScreenCoord& viewport) {
  if (pLight == nullptr) return;
  pLight->stream(viewport, viewProjectionOf(view), view.mtxProjection, view.fAspect);
  pLight->clearSeeds();
}

void cParticleExecutor::dropSeeds() {
  for (iParticles* kind : {static_cast<iParticles*>(pSpark), static_cast<iParticles*>(pSmoke),
                           static_cast<iParticles*>(pWayside), static_cast<iParticles*>(pRain),
                           static_cast<iParticles*>(pShimmer), static_cast<iParticles*>(pInsect)}) {
    dropSeedsOf(kind);
  }
}

void cParticleExecutor::syncChain() {
  // 1. The chain of the last draw finishes first. With the job not started nothing else can
  // run it: it runs here, and when nothing is signalled the wait is over (no task holds the
  // data).
  while (!pTaskExecutor->isTaskFinished(kTASK_CHAIN)) {
    if (!pTaskExecutor->isStarted()) {
      if (pTaskExecutor->execute() == 0) break;
      continue;
    }
    std::this_thread::yield();
  }
  // 2.
  if (!bPause) {
    if (pSpark->getSeedNumber() != 0 || pRain->getSeedNumber() != 0) {
      const _sSerial::_sMatrix44 viewProj = viewProjectionOf(camera);
      _sScreenCoord viewport;
      if (const _sSceneManager* current = _sSceneManager::getCurrent()) current->getViewport(&viewport);
      const float t = std::tan(0.5f * camera.fFovY);
      if (pSpark->getSeedNumber() != 0) pSpark->stream(viewport, camera.mtxView, viewProj, camera.mtxProjection, t);
      if (pRain->getSeedNumber() != 0) pRain->stream(viewport, camera.mtxView, viewProj, camera.mtxProjection, t);
    }
    if (pSmoke->getSeedNumber() != 0) pSmoke->stream();
    if (pWayside->getSeedNumber() != 0) pWayside->stream();
    if (pShimmer->getSeedNumber() != 0) pShimmer->stream();
    if (pInsect != nullptr && pInsect->getSeedNumber() != 0) pInsect->stream();
  }
  // 3. Dropped also while paused.
  dropSeeds();
  // 4. While paused the particles stand still.
  if (!bPause) pTaskExecutor->signalTask(kTASK_UPDATE);
  // 5. The debris is drawn here, inside the main scene manager's first sort kind.
  redraw(pWayside);
}

void cParticleExecutor::_onSyncChain(void* handle) {
  if (cParticleExecutor* self = fromHandle(handle)) self->syncChain();
}

void cParticleExecutor::_onDrawSmoke(void* handle) {
  if (cParticleExecutor* self = fromHandle(handle)) redraw(self->pSmoke);
}

void cParticleExecutor::_onDrawTransParticles(void* handle) {
  cParticleExecutor* self = fromHandle(handle);
  if (self == nullptr) return;
  redraw(self->pInsect);
  redraw(self->pRain);
  redraw(self->pSpark);
  redraw(self->pLight);
}

void cParticleExecutor::_onDrawShimmer(void* handle) {
  cParticleExecutor* self = fromHandle(handle);
  if (self == nullptr) return;
  redraw(self->pShimmer);
  redraw(self->pLensFlare);
}

void cParticleExecutor::_onUpdate(void* executor) {
  auto* self = static_cast<cParticleExecutor*>(executor);
  const cForceField* field = self->pSnapshotField;
  for (iParticles* kind :
       {static_cast<iParticles*>(self->pSpark), static_cast<iParticles*>(self->pSmoke),
        static_cast<iParticles*>(self->pWayside), static_cast<iParticles*>(self->pRain),
        static_cast<iParticles*>(self->pLight), static_cast<iParticles*>(self->pShimmer),
        static_cast<iParticles*>(self->pLensFlare), static_cast<iParticles*>(self->pInsect)}) {
    if (kind != nullptr) kind->update(field);
  }
}

void cParticleExecutor::_onChain(void* executor) {
  auto* self = static_cast<cParticleExecutor*>(executor);
  const _sCamera& view = self->camera;
  const _sSerial::_sVector3d& light = self->vLightDirection;
  const bool cut = self->bCutFlag;
  for (iParticles* kind :
       {static_cast<iParticles*>(self->pSpark), static_cast<iParticles*>(self->pSmoke),
        static_cast<iParticles*>(self->pWayside), static_cast<iParticles*>(self->pRain),
        static_cast<iParticles*>(self->pLight), static_cast<iParticles*>(self->pShimmer),
        static_cast<iParticles*>(self->pLensFlare), static_cast<iParticles*>(self->pInsect)}) {
    if (kind == nullptr) continue;
    kind->chain(view, light, kind == self->pSmoke ? self->smokeViewport : self->mainViewport, cut);
  }
}

// ---- Inline runs ------------------------------------------------------------------------

bool cParticleExecutor::update() { return pTaskExecutor != nullptr && pTaskExecutor->update(); }

bool cParticleExecutor::forceToUpdate() {
  if (pTaskExecutor == nullptr || pTaskExecutor->isStarted()) return false;
  pTaskExecutor->signalTask(kTASK_UPDATE);
  return pTaskExecutor->update();
}

bool cParticleExecutor::forceToStream(const _sCamera& view, const _sScreenCoord& viewport) {
  if (pTaskExecutor == nullptr || pTaskExecutor->isStarted()) return false;
  // 1. and 2.
  if (pInsect != nullptr) {
    pInsect->stream();
    pInsect->clearSeeds();
  }
  pShimmer->stream();
  pShimmer->clearSeeds();
  // 3.
  const _sSerial::_sMatrix44 viewProj = viewProjectionOf(view);
  const float t = std::tan(0.5f * view.fFovY);
  // 4. to 8.
  streamLight(view, viewport);
  pRain->stream(viewport, view.mtxView, viewProj, view.mtxProjection, t);
  pRain->clearSeeds();
  pWayside->stream();
  pWayside->clearSeeds();
  pSmoke->stream();
  pSmoke->clearSeeds();
  pSpark->stream(viewport, view.mtxView, viewProj, view.mtxProjection, t);
  pSpark->clearSeeds();
  return true;
}

bool cParticleExecutor::clear() {
  if (pTaskExecutor == nullptr || pTaskExecutor->isStarted()) return false;
  for (iParticles* kind : {static_cast<iParticles*>(pInsect), static_cast<iParticles*>(pLensFlare),
                           static_cast<iParticles*>(pShimmer), static_cast<iParticles*>(pLight),
                           static_cast<iParticles*>(pRain), static_cast<iParticles*>(pWayside),
                           static_cast<iParticles*>(pSmoke), static_cast<iParticles*>(pSpark)}) {
    if (kind != nullptr) kind->clear();
  }
  return true;
}
