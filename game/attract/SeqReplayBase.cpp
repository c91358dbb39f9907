/*
 * Gives replay-like sequences their shared parts: fade tasks, camera-cut notice, render reset and
 * overlay teardown. The fade base turns time into a level from 0 to 255 and passes it to
 * customTick(), where each task makes its own value of it. Tasks handed to addTask() go to the
 * race's task manager.
 */
#include "game/attract/SeqReplayBase.h"

#include <algorithm>

#include "engine/scene/zirn_scene_manager.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/app/seam/AppSound.h"
#include "game/app/Application.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/SuperPlayCamera.h"
#include "game/race_screens/VostReplay2D.h"
#include "game/renderer/Renderer.h"
#include "game/util/PetitTaskManager.h"
#include "game/util/Primitive.h"

namespace {

cCamera* activeCamera() {
  const cCameraInterface* cameras = cCameraInterface::_pInstance;
  const cCameraChannel* channel = cameras != nullptr ? cameras->getMainChannel() : nullptr;
  return channel != nullptr ? channel->getCamera(channel->slActive) : nullptr;
}

// Takes the pointer by reference so that the owner's member becomes null and a repeat call does
// nothing.
template <class T>
void destroyScreen(T*& screen) {
  if (screen == nullptr) return;
  screen->destroy();
  delete screen;
  screen = nullptr;
}

}  // namespace

void seqReplayBase::cFadeTask::onTick() {
  const int32_t now = cTimer::getGameTime();
  // The first two ticks hold level 0 and restart the clock, so time lost before the second tick
  // does not shorten the fade.
  if (slStep == 0 || slStep == 1) {
    slStart = now;
    slLevel = 0;
    ++slStep;
  } else if (slStep == 2) {
    // 64 bits keep span * 255 from overflowing. With a duration of 1000, 500 ms give 127 and 1000
    // ms give 255; a duration of 0 goes straight to 255.
    const int64_t span = static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(slStart)));
    const int64_t level = slDuration != 0 ? span * 255 / slDuration : 255;
    slLevel = static_cast<int32_t>(std::clamp<int64_t>(level, 0, 255));
  }
  customTick(slLevel);
}

void seqReplayBase::cFadeScreenTask::onDraw() {
  _sSceneManager* manager = _sSceneManager::get(kManager2D);
  if (manager == nullptr || cPrimitive::pInstance == nullptr) return;
  const _sScreenCoord& viewport = manager->viewportRef();
  cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
  cPrimitive::setSortGroup(kSortGroup);
  cPrimitive::enableAlphaBlend(true);
  // The fade value fills the top byte and the colour bytes stay 0: 127 gives 0x7F000000.
  cPrimitive::setColor(_sSerial::_sColor8{static_cast<uint32_t>(slValue & 0xFF) << 24});
  cPrimitive::setRectangle(0.0f, 0.0f, static_cast<float>(viewport.slWidth), static_cast<float>(viewport.slHeight), kDepth);
  cPrimitive::end(manager);
}

void seqReplayBase::cFadeInTask::customTick(long level) {
  slValue = 255 - static_cast<int32_t>(level);
  if (level > 254) setFinished();
}

// Does not call setFinished(), so the value stays at 255 and the screen stays covered for as long
// as the task lives.
void seqReplayBase::cFadeOutTask::customTick(long level) { slValue = static_cast<int32_t>(level); }

void seqReplayBase::cBgmFadeOutTask::customTick(long level) {
  // slValue is the starting volume and is not changed: 200 at level 127 gives 128 * 200 / 255 =
  // 100.
  const int32_t v = std::clamp<int32_t>((255 - static_cast<int32_t>(level)) * slValue / 255, 0, 255);
  slVolumeStep = v;
  const cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pMusicADX == nullptr) return;
  sound->setOutVolume(app->pMusicADX, sound->adxvolumetbl(static_cast<uint8_t>(v)));
}

seqReplayBase::~seqReplayBase() { releaseOverlay(); }

void seqReplayBase::initEffect(cRace* race, cCourse*) {
  if (race != nullptr) race->initEffect(true);
}

void seqReplayBase::drawEffect(cRace* race) {
  const cCamera* camera = activeCamera();
  if (race == nullptr || camera == nullptr) return;
  // The kind test guards the cast below; other cameras have no shot change to report.
  if (camera->slKind != cCamera::kKIND_SUPER_PLAY && camera->slKind != cCamera::kKIND_LIVE) return;
  if (static_cast<const cSuperPlayCamera*>(camera)->isShotChanged()) race->onSwitchCamera();
}

void seqReplayBase::resetRenderState() const {
  cRenderer* renderer = cRenderer::getInstance();
  if (renderer == nullptr) return;
  renderer->bDrawBackMirror = false;
  renderer->setEnableDrawSun(false);
  renderer->bCameraCut = false;
  // The replay director switched depth of field on every frame: the next screen is drawn sharp.
  renderer->bEnableDOF = false;
  renderer->setTone(1.0f, 1.0f, 1.0f);
}

// Overlay and screens are owned here: terminate() comes first, then the five screens, then the
// overlay that holds their pointers.
void seqReplayBase::releaseOverlay() {
  if (pReplay2D == nullptr) return;
  pReplay2D->terminate();
  destroyScreen(pReplay2D->pTitle);
  destroyScreen(pReplay2D->pLogo);
  destroyScreen(pReplay2D->pStatus);
  destroyScreen(pReplay2D->pChallenger);
  destroyScreen(pReplay2D->pEventPanel);
  delete pReplay2D;
  pReplay2D = nullptr;
}

// Takes ownership in either case: with no race or manager the task is deleted, so callers can pass
// a new one unchecked.
void seqReplayBase::addTask(cPetitTask* task) {
  if (pRace == nullptr || pRace->pTaskManager == nullptr) {
    delete task;
    return;
  }
  pRace->pTaskManager->addTail(task);
}
