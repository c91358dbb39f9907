/*
 * Updates the cameras of one scene manager each frame and passes the one named by slActive to the
 * engine. The order within a frame matters: the listed cameras move first, the blending camera
 * then mixes two of them, and after that slActive is resolved and its camera copied out. A blend
 * works by making the blending camera's slot the active one until its rate reaches 1, when
 * endInterpolation moves slActive on to the target.
 */
#include "game/camera/CameraChannel.h"

#include <algorithm>
#include <unordered_set>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/camera/CameraMath.h"

using namespace camera_math;

cCameraChannel::cCameraChannel(int32_t sceneManager, float aspect)
    : slSceneManager(sceneManager),
      slActive(-1),
      slPrevious(-1),
      slDefault(-1),
      pDefaultCamera(nullptr),
      slInterpolateSlot(-1),
      pInterpolateCamera(nullptr),
      slInterpolateTarget(-1),
      bInterpolating(false),
      mtxProjection(_sSerial::_sMatrix44::unit),
      bUpdateProjection(true),
      fAspect(aspect),
      bOrtho(false),
      fOrthoBottom(0.0f),
      fOrthoTop(0.0f),
      fOrthoLeft(0.0f),
      fOrthoRight(0.0f) {}

bool cCameraChannel::holdsSlot(const cCamera* camera) const {
  for (int32_t i = 0; i < kSlotCount; ++i) {
    if (pSlot[i] == camera) return true;
  }
  return false;
}

cCameraChannel::~cCameraChannel() {
  // Cameras added to a full table hold no slot; they are the channel's all the same.
  std::unordered_set<cCamera*> deleted;
  // Slotted cameras are passed over in this loop because removeAll destroys them; deleting them
  // here too would free them twice.
  std::vector<cCamera*> list;
  list.swap(vpCamera);
  for (cCamera* camera : list) {
    if (camera == nullptr || holdsSlot(camera) || !deleted.insert(camera).second) continue;
    delete camera;
  }
  if (pInterpolateCamera != nullptr && !holdsSlot(pInterpolateCamera) && deleted.count(pInterpolateCamera) == 0) {
    delete pInterpolateCamera;
  }
  pInterpolateCamera = nullptr;
  removeAll();
}

void cCameraChannel::initialize() {
  pDefaultCamera = new cCamera;
  slDefault = regist(pDefaultCamera);
  vpCamera.push_back(pDefaultCamera);
  slActive = slDefault;
  setInterporateCamera(new cInterpolateCamera);
  if (fAspect == 0.0f) {
    fAspect = static_cast<float>(_sSystem::ulWindowSizeX) / static_cast<float>(_sSystem::ulWindowSizeY);
  }
}

int32_t cCameraChannel::setInterporateCamera(cInterpolateCamera* camera) {
  if (pInterpolateCamera != nullptr) {
    // A camera still in its blending slot goes through erase, which also frees slot 15 for the new
    // one. One without a slot is deleted directly, and one found in some other slot stays, since
    // that slot owns it.
    if (slInterpolateSlot >= 0 && get(slInterpolateSlot) == pInterpolateCamera) {
      erase(slInterpolateSlot);
    } else if (!holdsSlot(pInterpolateCamera)) {
      delete pInterpolateCamera;
    }
  }
  pInterpolateCamera = camera;
  slInterpolateSlot = -1;
  if (camera != nullptr && pSlot[kInterpolateSlot] == nullptr) {
    pSlot[kInterpolateSlot] = camera;
    slInterpolateSlot = kInterpolateSlot;
  }
  return slInterpolateSlot;
}

// The start camera must be looked up before slActive changes, or it would be the blending camera
// itself. From slot 0 to slot 3, slPrevious becomes 0 and slActive 15; endInterpolation later
// leaves slPrevious 15 and slActive 3.
void cCameraChannel::interpolate(int32_t n, int32_t durationMs) {
  slInterpolateTarget = n;
  if (pInterpolateCamera != nullptr) pInterpolateCamera->start(getCamera(slActive), getCamera(n), durationMs);
  bInterpolating = true;
  slPrevious = slActive;
  // This is -1 when the blending camera has no slot; update then finds no active camera and leaves
  // the engine's view alone until the blend ends.
  slActive = slInterpolateSlot;
  bUpdateProjection = true;
}

void cCameraChannel::endInterpolation() {
  if (pInterpolateCamera != nullptr) pInterpolateCamera->reset();
  bInterpolating = false;
  slPrevious = slActive;
  slActive = slInterpolateTarget;
  if (getCamera(slActive) == nullptr) {
    slPrevious = slActive;
    slActive = slDefault;
  }
}

bool cCameraChannel::remove(int32_t n) {
  cCamera* camera = getCamera(n);
  if (camera == nullptr) return false;
  // The slot is emptied first so that endInterpolation finds a removed target missing and falls
  // back to the default; the object is destroyed only after the blend has let go of it.
  unregist(n);
  vpCamera.erase(std::remove(vpCamera.begin(), vpCamera.end(), camera), vpCamera.end());
  if (camera == pDefaultCamera) pDefaultCamera = nullptr;
  if (camera == pInterpolateCamera) {
    // The blending camera itself: a running blend has nothing left to run on.
    pInterpolateCamera = nullptr;
    slInterpolateSlot = -1;
    if (bInterpolating) endInterpolation();
  } else if (bInterpolating && pInterpolateCamera != nullptr &&
             (pInterpolateCamera->pFrom == camera || pInterpolateCamera->pTo == camera)) {
    // The blend must not read a destroyed end: it ends now, on its target when that remains.
    endInterpolation();
  }
  delete camera;
  if (n == slActive) {
    slPrevious = n;
    slActive = slDefault;
    bUpdateProjection = true;
  }
  return true;
}

float cCameraChannel::getInterpolateRate() const {
  return bInterpolating && pInterpolateCamera != nullptr ? pInterpolateCamera->fRate : 0.0f;
}

void cCameraChannel::update(bool bPause) {
  _sSceneManager* manager =
      slSceneManager >= 0 ? _sSceneManager::get(static_cast<unsigned long>(slSceneManager)) : nullptr;
  _sCamera* engine = manager != nullptr ? manager->getAttachedCamera() : nullptr;

  // By index, re-reading the size: a camera added during the pass is updated in it.
  for (size_t i = 0; i < vpCamera.size(); ++i) {
    cCamera* camera = vpCamera[i];
    if (camera->bEnable) camera->update(bPause);
  }

  // Stays set in the frame that ends the blend, so the projection is rebuilt for the target camera
  // too.
  bool blending = false;
  if (bInterpolating) {
    blending = true;
    bUpdateProjection = true;
    if (pInterpolateCamera == nullptr) {
      endInterpolation();
    } else {
      // setInterporateCamera keeps this camera out of the list; running it afterwards lets it mix
      // both ends as this frame left them.
      pInterpolateCamera->update(bPause);
      if (pInterpolateCamera->fRate == 1.0f) endInterpolation();
    }
  }

  cCamera* active = getCamera(slActive);
  if (engine == nullptr) return;
  if (active != nullptr && (blending || active->bUpdateProjection || bUpdateProjection)) {
    engine->setPerspective(active->fFovY, fAspect, active->fNear, active->fFar);
    mtxProjection = engine->mtxProjection;
  }
  if (bOrtho) {
    const float l = fOrthoLeft, r = fOrthoRight, b = fOrthoBottom, t = fOrthoTop;
    // Maps the box to -1..1: with left 0 and right 640, x 0 gives -1 and x 640 gives 2 - 1 = 1.
    // The fixed depth terms take z -1 to -1 and z -10000 to 1. Opposite edges must differ, because
    // their distance is a divisor.
    const float rows[4][4] = {{2.0f / (r - l), 0.0f, 0.0f, -(r + l) / (r - l)},
                              {0.0f, 2.0f / (t - b), 0.0f, -(t + b) / (t - b)},
                              {0.0f, 0.0f, -0.00020002f, -1.0002f},
                              {0.0f, 0.0f, 0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) mtxProjection.m[i][j] = rows[i][j];
    engine->projKind = _sCamera::kORTHO;
    engine->mtxProjection = mtxProjection;
  }
  if (active != nullptr) {
    engine->mtxView = active->mtxView;
    engine->vPosition = active->v3Position;
    engine->vInterest = active->v3Interest;
    engine->vDirection = normalize(sub(active->v3Interest, active->v3Position));
  }
}
