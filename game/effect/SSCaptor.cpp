// cSSCaptor: set-up and teardown, the shared render state, the command queue with its frame
// steps, and the choice of a shot's race time.
#include "game/effect/SSCaptor.h"

#include <cfloat>
#include <cmath>

#include "game/camera/Camera.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/carmodel/CarModel.h"
#include "game/carsim/GhostResource.h"
#include "game/course/Course.h"
#include "game/effect/EffectManager.h"
#include "game/effect/RaceLighter.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/Arith.h"
#include "game/util/CommandQueue.h"
#include "game/util/PathUtil.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/system/System.h"

namespace {

// Null before the camera interface exists, so each caller tests the result before using the
// channel.
cCameraChannel* mainChannel() {
  cCameraInterface* cameras = cCameraInterface::_pInstance;
  return cameras != nullptr ? cameras->getMainChannel() : nullptr;
}

// The square root is left out because callers only compare distances with one another, and
// squaring keeps their order.
float squaredDistance(const _sSerial::_sVector3d& a, const _sSerial::_sVector3d& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// ---- The shared render state ------------------------------------------------------------------

void cSSCaptor::cRenderState::store() {
  // A missing channel or renderer leaves the matching fields at their earlier values. The handle
  // -1 then tells restore that there is no camera to go back to.
  if (const cCameraChannel* channel = mainChannel()) {
    slCameraHandle = channel->slActive;
    fAspect = channel->fAspect;
  }
  if (const cRenderer* renderer = cRenderer::getInstance()) {
    bBackMirror = renderer->bDrawBackMirror;
    fSunWeight = renderer->fSunVisibilityScale;
  }
}

void cSSCaptor::cRenderState::restore() const {
  if (cCameraChannel* channel = mainChannel()) {
    // Handle -1 means no active camera was saved, so the channel keeps its present one. Otherwise
    // the camera being left becomes slPrevious, which must be set before slActive is overwritten.
    if (slCameraHandle != -1) {
      channel->slPrevious = channel->slActive;
      channel->slActive = slCameraHandle;
    }
    channel->fAspect = fAspect;
    // The aspect has just been written back, so the projection is flagged for rebuilding.
    channel->bUpdateProjection = true;
  }
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->bDrawBackMirror = bBackMirror;
    renderer->fSunVisibilityScale = fSunWeight;
  }
}

// ---- Set-up -----------------------------------------------------------------------------------

cSSCaptor::cSSCaptor()
    : slCameraHandle(-1),
      pFrameBuffer(nullptr),
      pSavedSceneFrameBuffer(nullptr),
      pCommandQueue(nullptr),
      pRecording(nullptr),
      pRaceLighter(nullptr),
      pScene(nullptr),
      pEffectManager(nullptr),
      pCourse(nullptr) {}

cSSCaptor::~cSSCaptor() {
  destroy();
  vShot.clear();
  vCarState.clear();
  vPrevCarState.clear();
}

void cSSCaptor::initialize(cCourse* course, std::vector<cCarModel*>& models, cGhostResource* recording,
                           unsigned long width, unsigned long height) {
  // Makes a second call valid: the objects of the previous race, and its camera in the channel,
  // are released before new ones are made.
  destroy();
  pFrameBuffer = new cFrameBuffer();
  pFrameBuffer->initialize(static_cast<uint32_t>(width), static_cast<uint32_t>(height), _sScene::kTEXTUREFORMAT_RGBA8,
                           24, 8, nullptr, nullptr, false, false);

  // Without a main channel slCameraHandle stays -1 from destroy, and captureScene then refuses
  // every shot.
  if (cCameraChannel* channel = mainChannel()) {
    auto* camera = new cCamera();
    camera->setDefaultCameraSetting();
    slCameraHandle = channel->addCamera(camera);
  }

  savedViewport = _sScreenCoord{};
  savedStretchViewport = _sScreenCoord{};
  pCommandQueue = new cCommandQueue();
  pCommandQueue->initialize(kCommandNumber);
  vShot.clear();

  pRecording = recording;
  pCourse = course;
  pRaceLighter = new cRaceLighter();
  pRaceLighter->initialize(course);

  pScene = new iRaceLighter::sScene();
  pScene->pCourse = course;
  pScene->ulFocusCar = 0;
  pScene->bPlayerRace = true;

  // Both vectors get their final size before the scene takes addresses of their elements. Resizing
  // either one later would leave pState and pPrevState dangling, so they must keep their size
  // while pScene lives. Model i, state pair i and slIndex i all belong to the same car.
  vCarState.assign(models.size(), cCarState());
  vPrevCarState.assign(models.size(), cCarState());
  for (size_t i = 0; i < models.size(); ++i) {
    vCarState[i].init();
    vPrevCarState[i].init();
  }
  for (size_t i = 0; i < models.size(); ++i) {
    iRaceLighter::sScene::sCar car;
    car.pModel = models[i];
    car.pState = &vCarState[i];
    car.pPrevState = &vPrevCarState[i];
    car.fPathIndex = 0.0f;
    car.bExterior = true;
    car.slIndex = static_cast<int32_t>(i);
    car.slAuraID = 0;
    car.bFocus = false;
    pScene->vCar.push_back(car);
  }

  pEffectManager = new cEffectManager();
  pEffectManager->initialize(pScene, cEffectManager::kMODE_CAPTURE, kConfigFile);
}

// Runs from the users to what they use: the effect manager was given pScene, and the scene's cars
// point into the two state vectors. Every pointer is nulled and the handle reset, so a repeated
// call does nothing more. The course, the recording and the car models are not owned and are only
// let go.
void cSSCaptor::destroy() {
  delete pEffectManager;
  pEffectManager = nullptr;
  delete pScene;
  pScene = nullptr;
  delete pRaceLighter;
  pRaceLighter = nullptr;
  vCarState.clear();
  vPrevCarState.clear();
  delete pCommandQueue;
  pCommandQueue = nullptr;
  if (slCameraHandle != -1) {
    if (cCameraChannel* channel = mainChannel()) channel->remove(slCameraHandle);
    slCameraHandle = -1;
  }
  delete pFrameBuffer;
  pFrameBuffer = nullptr;
  pRecording = nullptr;
  pCourse = nullptr;
}

// ---- Queueing shots ---------------------------------------------------------------------------

const char* cSSCaptor::getCommandName(COMMAND_ID id) {
  switch (id) {
    case kCOMMAND_ID_BUILD_SCENE:
      return "kCOMMAND_ID_BUILD_SCENE";
    case kCOMMAND_ID_RENDER_SCENE:
      return "kCOMMAND_ID_RENDER_SCENE";
    case kCOMMAND_ID_POP_SHOT:
      return "kCOMMAND_ID_POP_SHOT";
    case kCOMMAND_ID_STORE_RENDER_STATE:
      return "kCOMMAND_ID_STORE_RENDER_STATE";
    case kCOMMAND_ID_RESTORE_RENDER_STATE:
      return "kCOMMAND_ID_RESTORE_RENDER_STATE";
  }
  return "UNKNOWN";
}

// Prefers the size of the colour texture, then the frame buffer's own, and gives 0 when there is
// neither.
uint32_t cSSCaptor::frameBufferWidth() const {
  const _sSerial::_sTexture* t = getTexture();
  return t != nullptr ? t->width : (pFrameBuffer != nullptr ? pFrameBuffer->getWidth() : 0u);
}

uint32_t cSSCaptor::frameBufferHeight() const {
  const _sSerial::_sTexture* t = getTexture();
  return t != nullptr ? t->height : (pFrameBuffer != nullptr ? pFrameBuffer->getHeight() : 0u);
}

_sSerial::_sTexture* cSSCaptor::getTexture() const {
  return pFrameBuffer != nullptr ? pFrameBuffer->getColorTexture() : nullptr;
}

bool cSSCaptor::captureScene(const _sCamera* camera, unsigned long raceTime, _sSerial::_sTexture* target) {
  if (camera == nullptr || pCommandQueue == nullptr || slCameraHandle == -1) return false;
  // The ring has no overflow check of its own: a shot that would not fit whole is refused.
  const uint32_t free = pCommandQueue->getCommandMaxNumber() - pCommandQueue->getCommandNumber();
  // Five free places are asked for: build, render, pop and restore, plus the store an empty queue
  // needs. With 251 of 256 commands waiting a shot is accepted, with 252 it is refused.
  if (free < kCommandsPerShot + 1 || vShot.size() >= kMaxWaitingShots) return false;

  sShot shot;
  shot.ulRaceTime = static_cast<uint32_t>(raceTime);
  // The camera is copied, so the caller may change or drop its own at once. The target is kept as
  // a pointer and must live until the shot has been read back.
  shot.camera = *camera;
  shot.pTarget = target;
  // Only the target's width is compared: with a 1280 x 720 buffer, a target 720 wide is shot
  // turned.
  if (target != nullptr && target->width == frameBufferHeight()) {
    // Portrait: the camera turned a quarter turn about its axis (its right axis becomes up).
    const _sSerial::_sMatrix34& v = shot.camera.mtxView;
    // The first row of the view matrix is the camera's right axis. It is read before setLookAt
    // rebuilds the view from the new up vector.
    shot.camera.vUp = {v.m[0][0], v.m[0][1], v.m[0][2]};
    shot.camera.setLookAt();
  }
  vShot.push_back(shot);
  postSeries();
  return true;
}

// Keeps one store at the front and one restore at the end, however many shots are added. Two shots
// give store, build, render, pop, build, render, pop, restore: the second call takes off the first
// one's restore and puts it back after its own commands. A store or restore between shots would
// break the series up.
void cSSCaptor::postSeries() {
  cCommandQueue::sCommand last{};
  if (pCommandQueue->getCommandNumber() == 0) {
    pCommandQueue->postCommand(kCOMMAND_ID_STORE_RENDER_STATE, 0, 0);
  } else if (pCommandQueue->getLastCommand(last) && last.ulType == kCOMMAND_ID_RESTORE_RENDER_STATE) {
    pCommandQueue->removeLastCommand();
  }
  pCommandQueue->postCommand(kCOMMAND_ID_BUILD_SCENE, 0, 0);
  pCommandQueue->postCommand(kCOMMAND_ID_RENDER_SCENE, 0, 0);
  pCommandQueue->postCommand(kCOMMAND_ID_POP_SHOT, 0, 0);
  pCommandQueue->postCommand(kCOMMAND_ID_RESTORE_RENDER_STATE, 0, 0);
}

// On false, time and position are left untouched, so callers must not read them then.
bool cSSCaptor::recordAt(long car, long frame, uint32_t& time, _sSerial::_sVector3d& position) const {
  const cGhostResource::RECORD* r = pRecording != nullptr ? pRecording->record(car, frame) : nullptr;
  if (r == nullptr) return false;
  time = static_cast<uint32_t>(r->slTime);
  position = r->v3Pos;
  return true;
}

bool cSSCaptor::captureScene(const _sCamera* camera, _sSerial::_sTexture* target) {
  const _sSerial::_sTexture* colour = getTexture();
  // The size must match unturned: a 720 x 1280 target for a 1280 x 720 buffer is refused here,
  // though the overload with a race time takes it.
  if (camera == nullptr || target == nullptr || colour == nullptr || target->width != colour->width ||
      target->height != colour->height) {
    return false;
  }
  // Both planes move 20 further out, on a copy used for the visibility test alone. The queued shot
  // keeps the caller's near and far.
  _sCamera pushed = *camera;
  pushed.fNear += kFrustumPush;
  pushed.fFar += kFrustumPush;
  cArith::cFrustum frustum;
  frustum.set(&pushed);

  const long frames = pRecording != nullptr ? pRecording->getFrameCount() : 0;
  long best = 0;
  uint32_t time = 0;
  _sSerial::_sVector3d at{};
  float bestDistance = recordAt(0, 0, time, at) ? squaredDistance(camera->vPosition, at) : FLT_MAX;
  for (long f = 0; f < frames; ++f) {
    if (!recordAt(0, f, time, at)) continue;
    // The car is tested as a sphere of radius 3 around its recorded position, so one partly in
    // view still counts.
    if (!frustum.isOverlapped(cArith::cSphere(at, kCarRadius))) continue;
    const float d = squaredDistance(camera->vPosition, at);
    if (d < bestDistance) {
      bestDistance = d;
      best = f;
    }
  }
  // The frame was chosen by car 0, but the race time comes from the player's record of that same
  // frame. Without such a record the shot is taken at time 0.
  const long focus = pRecording != nullptr ? pRecording->slPlayerIndex : 0;
  uint32_t raceTime = 0;
  if (!recordAt(focus, best, raceTime, at)) raceTime = 0;
  return captureScene(camera, raceTime, target);
}

unsigned long cSSCaptor::getRaceTime(long car, float pathPosition) const {
  const cPathUtil* path = pCourse != nullptr ? pCourse->getCenterPath() : nullptr;
  if (path == nullptr || pRecording == nullptr) return 0;
  const _sSerial::_sVector3d point = path->getPointEx(pathPosition);
  long best = 0;
  float bestDistance = FLT_MAX;
  uint32_t time = 0;
  _sSerial::_sVector3d at{};
  for (long f = 0; f < pRecording->getFrameCount(); ++f) {
    // Frames without a record for this car are passed over. The strict comparison below keeps the
    // earliest of equally near frames.
    if (!recordAt(car, f, time, at)) continue;
    const float d = squaredDistance(point, at);
    if (d < bestDistance) {
      bestDistance = d;
      best = f;
    }
  }
  // Reads the best frame again, because time still holds the last frame scanned.
  return recordAt(car, best, time, at) ? time : 0;
}

// No queue counts as completed, so an owner waiting on this also stops before initialize and after
// destroy.
bool cSSCaptor::isCompleted() const { return pCommandQueue == nullptr || pCommandQueue->getCommandNumber() == 0; }

// For a shot at 10000, k = 29 gives 10000 - 481.4 = 9518 and k = 0 gives 10000 itself. Early in a
// race the sum can be negative, as with 100 and k = 29. It is held at 0, since converting a
// negative float to unsigned is undefined.
uint32_t cSSCaptor::getWarmUpTime(uint32_t shotTime, uint32_t k) {
  const float t = static_cast<float>(shotTime) + static_cast<float>(k) * kWarmUpStep;
  return t > 0.0f ? static_cast<uint32_t>(t) : 0u;
}

// The lead of 498 is 30 steps of 16.6, one step before the earliest warm-up time: a shot at 10000
// starts at 9502, one at 300 starts at 0.
uint32_t cSSCaptor::getStartTime(uint32_t shotTime) {
  const float t = static_cast<float>(shotTime) - kWarmUpLead;
  return t > 0.0f ? static_cast<uint32_t>(t) : 0u;
}

_sSerial::_sVector3d cSSCaptor::unitOr(const _sSerial::_sVector3d& v, const _sSerial::_sVector3d& fallback) {
  const float len2 = v.x * v.x + v.y * v.y + v.z * v.z;
  // Written as a negated "greater than" so that a NaN length also takes the fallback. The limit is
  // a length of about 0.03.
  if (!(len2 > 0.001f)) return fallback;
  const float inv = 1.0f / std::sqrt(len2);
  return {v.x * inv, v.y * inv, v.z * inv};
}

uint32_t cSSCaptor::getShownCarNumber() const {
  if (pScene == nullptr) return 0;
  const uint32_t cars = static_cast<uint32_t>(pScene->vCar.size());
  const int32_t recorded = pRecording != nullptr ? pRecording->getCarCount() : 0;
  // A negative count becomes 0 before the unsigned comparison, where it would otherwise look huge.
  const uint32_t r = recorded > 0 ? static_cast<uint32_t>(recorded) : 0u;
  return cars < r ? cars : r;
}

// ---- The frame steps --------------------------------------------------------------------------

void cSSCaptor::renderViewport(_sScreenCoord& out) const {
  const auto w = static_cast<int32_t>(frameBufferWidth());
  const auto h = static_cast<int32_t>(frameBufferHeight());
  out = _sScreenCoord{0, 0, w, h, w, h};
}

void cSSCaptor::onUpdate() {
  if (pCommandQueue == nullptr) return;
  // Store and pop are removed and the loop goes on, so they take no frame of their own: one call
  // can pop a finished shot and build the next. Build, render and restore end the call with their
  // command still at the front, where onDraw can see it.
  for (;;) {
    cCommandQueue::sCommand command{};
    if (!pCommandQueue->getCommand(command)) return;
    cRenderer* renderer = cRenderer::getInstance();
    if (renderer != nullptr && renderer->pRendererDebugger != nullptr) {
      renderer->pRendererDebugger->printf(_sSerial::_sColor8::white, "%d cSSCaptor::onUpdate [%s]",
                                          static_cast<int>(_sSystem::ulCount),
                                          getCommandName(static_cast<COMMAND_ID>(command.ulType)));
    }
    switch (command.ulType) {
      case kCOMMAND_ID_STORE_RENDER_STATE:
        renderState.store();
        // Switched off only after store has saved the old value, otherwise restore would bring
        // back false.
        if (renderer != nullptr) renderer->bDrawBackMirror = false;
        pCommandQueue->removeCommand();
        continue;
      case kCOMMAND_ID_BUILD_SCENE:
        onBuildScene();
        return;
      case kCOMMAND_ID_RENDER_SCENE: {
        // The shot being rendered is still at the front of vShot, because its pop command comes
        // after the render.
        if (pEffectManager != nullptr && !vShot.empty()) {
          _sScreenCoord viewport;
          renderViewport(viewport);
          pEffectManager->forceToQuery(viewport);
          pEffectManager->tick();
          pEffectManager->forceToUpdate();
          pEffectManager->forceToStream(&vShot.front().camera, viewport);
        }
        return;
      }
      case kCOMMAND_ID_POP_SHOT:
        if (!vShot.empty()) vShot.pop_front();
        pCommandQueue->removeCommand();
        continue;
      case kCOMMAND_ID_RESTORE_RENDER_STATE:
        renderState.restore();
        return;
      // An unknown command is not removed, so continuing would fetch the same one forever.
      default:
        return;
    }
  }
}
