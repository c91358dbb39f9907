// cSSCaptor: building a shot's scene (camera, cars posed from the recording, the warm-up of the
// effects, the lighting), drawing it into the capture frame buffer through scene manager 3, and
// the read-back callback that turns the picture into the target.
#include <cstring>
#include <memory>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/carmodel/CarModel.h"
#include "game/carsim/CarProgram.h"
#include "game/carsim/GhostCar.h"
#include "game/carsim/GhostResource.h"
#include "game/course/Course.h"
#include "game/course/seam/CourseModel.h"
#include "game/effect/EffectManager.h"
#include "game/effect/RaceLighter.h"
#include "game/effect/SSCaptor.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/FrameBuffer.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/seam/RendererDebugger.h"
#include "game/util/CommandQueue.h"
#include "game/util/PathUtil.h"

namespace {

using Vec = _sSerial::_sVector3d;

// The translation is the fourth column of the 3x4 matrix, so the first three columns are the local
// axes in world space.
Vec translation(const _sSerial::_sMatrix34& m) { return {m.m[0][3], m.m[1][3], m.m[2][3]}; }

// The course code's time-of-day field.
constexpr uint32_t kTimeShift = 20;
constexpr uint32_t kFieldMask = 0xF;

// The cast gives null for an absent model as well as for one that is not a cCarModel. Callers must
// accept a null spec and fall back to kEmptyCarID.
const cCarSpec* specOf(const iRaceLighter::sScene::sCar& car) {
  const auto* model = dynamic_cast<const cCarModel*>(car.pModel);
  return model != nullptr ? model->spec : nullptr;
}

}  // namespace

// Builds the scene for the front shot only and leaves that shot in the list, because onCapture
// later takes its target texture from the same entry. The order matters: camera, car states,
// warm-up, then lighting, which reads the scene the earlier steps have set.
void cSSCaptor::onBuildScene() {
  if (vShot.empty() || pScene == nullptr) return;
  const sShot& shot = vShot.front();
  cCameraChannel* channel = nullptr;
  if (cCameraInterface* cameras = cCameraInterface::_pInstance) channel = cameras->getMainChannel();

  // 1. The camera.
  if (channel != nullptr) {
    // A handle that no longer resolves leaves the camera untouched, yet the channel below is still
    // switched to that handle.
    if (cCamera* camera = channel->getCamera(slCameraHandle)) {
      camera->mtxView = shot.camera.mtxView;
      camera->v3Position = shot.camera.vPosition;
      camera->v3Interest = shot.camera.vInterest;
      camera->v3Up = shot.camera.vUp;
      camera->fFovY = shot.camera.fFovY;
      camera->fNear = shot.camera.fNear;
      camera->fFar = shot.camera.fFar;
      camera->bUpdateProjection = true;
    }
    // The active handle is remembered before it is overwritten; swapping these two lines would
    // lose the previous camera.
    channel->slPrevious = channel->slActive;
    channel->slActive = slCameraHandle;
    const uint32_t h = frameBufferHeight();
    // The aspect comes from the capture buffer: 640 by 480 gives 1.333. A height of zero gives 1
    // instead of a division by zero.
    channel->fAspect = h != 0 ? static_cast<float>(frameBufferWidth()) / static_cast<float>(h) : 1.0f;
    channel->bUpdateProjection = true;
    // Called last, so that the channel works from the new camera, aspect and projection flag.
    channel->update(false);
  }

  // 2. The cars shown.
  if (pRecording != nullptr) pScene->ulFocusCar = static_cast<uint32_t>(pRecording->slPlayerIndex);
  const uint32_t n = getShownCarNumber();
  // The lists are rebuilt only when the number of cars changes. The scene holds raw pointers into
  // them, and assign may move the storage, so each rebuild must be followed by the relinking
  // below.
  if (n != vCarState.size()) {
    vCarState.assign(n, cCarState());
    vPrevCarState.assign(n, cCarState());
    for (uint32_t i = 0; i < n; ++i) {
      vCarState[i].init();
      vPrevCarState[i].init();
    }
    // The cars beyond the recording's keep no state: the old lists are gone, and the lighter
    // and the effects pass over a car without one.
    for (size_t i = 0; i < pScene->vCar.size(); ++i) {
      pScene->vCar[i].pState = i < n ? &vCarState[i] : nullptr;
      pScene->vCar[i].pPrevState = i < n ? &vPrevCarState[i] : nullptr;
    }
  }
  pScene->bPlayerRace = false;
  // Effects left from an earlier shot would otherwise show in this picture, since the warm-up only
  // adds to what is there.
  if (pEffectManager != nullptr) pEffectManager->clear();

  // 3. Posed at the start of the warm-up.
  const cCarDB* table = cCarDB::_pInstance;
  const cCourseCollision* collision = pCourse != nullptr ? pCourse->getCollision() : nullptr;
  const cPathUtil* path = pCourse != nullptr ? pCourse->getCenterPath() : nullptr;
  for (uint32_t i = 0; i < n; ++i) {
    const cCarSpec* spec = specOf(pScene->vCar[i]);
    const uint16_t id = spec != nullptr ? spec->nCarID : cCarSpec::kEmptyCarID;
    const cCarData* car = table != nullptr ? table->getCarByID(id) : nullptr;
    if (car != nullptr && car->pSoftParam != nullptr) {
      const float* v = car->pSoftParam.get();
      cCarState& s = vCarState[i];
      // The four values place two mirrored pairs of wheels: v[0] and v[2] give x and z of the
      // first pair, v[1] and v[3] those of the second, with z negated. For {0.7, 0.8, 1.2, 1.3}
      // the wheels stand at (0.7, 0, 1.2), (-0.7, 0, 1.2), (0.8, 0, -1.3) and (-0.8, 0, -1.3).
      s.tirePosition[0] = {v[0], 0.0f, v[2]};
      s.tirePosition[1] = {-v[0], 0.0f, v[2]};
      s.tirePosition[2] = {v[1], 0.0f, -v[3]};
      s.tirePosition[3] = {-v[1], 0.0f, -v[3]};
    }
    pRecording->get(static_cast<long>(i), static_cast<long>(getStartTime(shot.ulRaceTime)), &vCarState[i]);
    vPrevCarState[i] = vCarState[i];
  }

  // 4. The warm-up: the last 30 steps before the moment, the last one at the moment itself
  // (without cars there is nothing to warm up: the effects stay cleared).
  _sScreenCoord viewport;
  renderViewport(viewport);
  // k runs from 29 down to 0 and is signed so that -1 ends the loop; an unsigned counter would
  // wrap and never stop.
  for (int32_t k = static_cast<int32_t>(kWarmUpSteps) - 1; n > 0 && k >= 0; --k) {
    const uint32_t time = getWarmUpTime(shot.ulRaceTime, static_cast<uint32_t>(k));
    for (uint32_t i = 0; i < n; ++i) {
      iRaceLighter::sScene::sCar& entry = pScene->vCar[i];
      const cCarSpec* spec = specOf(entry);
      cGhostCar::sBBox box;
      box.initialize(spec != nullptr ? spec->nCarID : cCarSpec::kEmptyCarID);
      cCarState& s = vCarState[i];
      // The old state must be saved before the recording overwrites s, because the smoke below
      // compares the wheels of two successive steps.
      vPrevCarState[i] = s;
      pRecording->get(static_cast<long>(i), static_cast<long>(time), &s);
      cGhostCar::updateState(&s, spec, box, collision);
      // The first column of the car's matrix is its local x axis in world space.
      const Vec axis{s.matrix.m[0][0], s.matrix.m[1][0], s.matrix.m[2][0]};
      for (int w = 0; w < cCarState::kWheels; ++w) {
        // The density is worked out from each wheel's position now, its position one step earlier
        // and the car's sideways axis, so it needs both states filled in.
        s.tireSmoke[w] = cCarProgram::calcSmokeDensity(translation(s.tireMatrix[w]),
                                                       translation(vPrevCarState[i].tireMatrix[w]), axis);
      }
      if (entry.pModel != nullptr) {
        // The model's update would also move the renderer's car-specular camera: held off.
        const uint8_t flag = entry.pModel->getUpdateFlag();
        entry.pModel->setUpdateFlag(0);
        entry.pModel->update(&s, true);
        entry.pModel->setUpdateFlag(flag);
      }
      // Without a centre path the entry keeps the index it had.
      if (path != nullptr) entry.fPathIndex = path->searchPointEx(s.position, 0);
    }
    if (pEffectManager != nullptr) {
      // Runs once a step, after the loop over the cars, so the effects see all the cars at the
      // same moment.
      pEffectManager->tick();
      pEffectManager->forceToUpdate();
      pEffectManager->forceToStream(&shot.camera, viewport);
    }
  }

  // 5. The course.
  if (pCourse != nullptr && pCourse->pModel != nullptr) pCourse->pModel->update();

  // 6. The lighting.
  if (pRaceLighter != nullptr) {
    pRaceLighter->updateShadowCaster(pScene);
    // Both flags are raised ahead of the tone and light calls, so that those calls already see
    // them for this shot.
    pRaceLighter->bResetTone = true;
    pRaceLighter->bResetLight = true;
    pRaceLighter->updateCamera(pScene);
    pRaceLighter->lightCar(pScene);
    pRaceLighter->updateTone(pScene, false);
    pRaceLighter->lightEffect(pScene);
    const uint32_t code = pCourse != nullptr ? pCourse->getCourseKey() : 0u;
    // The field is bits 20 to 23 of the course code: 0x00300000 gives 3 and takes the second
    // branch, while 0x0F000000 gives 0 because the mask drops the higher bits. Without a course
    // the code is 0.
    if (((code >> kTimeShift) & kFieldMask) == 0) {
      pRaceLighter->lightCourse(pScene, true);
    } else {
      if (cRenderer* renderer = cRenderer::getInstance()) {
        // Light 0 is given the shot's viewing direction, from the camera position to its point of
        // interest. This has to happen before lightCourse is called.
        const Vec d = unitOr({shot.camera.vInterest.x - shot.camera.vPosition.x,
                              shot.camera.vInterest.y - shot.camera.vPosition.y,
                              shot.camera.vInterest.z - shot.camera.vPosition.z},
                             {0.0f, 0.0f, 1.0f});
        renderer->setLightDirection(cRenderer::LIGHT_ID(0), d);
      }
      pRaceLighter->lightCourse(pScene, false);
    }
  }

  // 7. The sun visibility taken at once, unweighted.
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->fSunVisibilityScale = 0.0f;
    renderer->bResetSunVisibility = true;
  }
}

// Returns false once the scene has been drawn and handed on for capture, and true when there was
// nothing to draw. The command is only looked at here: a render command stays queued until
// onCapture removes it.
bool cSSCaptor::onDraw() {
  cCommandQueue::sCommand command{};
  if (pCommandQueue == nullptr || !pCommandQueue->getCommand(command)) return true;
  cRenderer* renderer = cRenderer::getInstance();
  // Commands from this type upwards need no drawing and are dropped at once, otherwise they would
  // block the head of the queue.
  if (command.ulType >= kCOMMAND_ID_POP_SHOT) {
    pCommandQueue->removeCommand();
    if (renderer != nullptr && renderer->pRendererDebugger != nullptr) {
      renderer->pRendererDebugger->printf(_sSerial::_sColor8::white, "%d cSSCaptor::onDraw [default]",
                                          static_cast<int>(_sSystem::ulCount));
    }
    return true;
  }

  // 3. The scene.
  if (pRaceLighter != nullptr) pRaceLighter->onBeginDraw(pScene);
  if (pCourse != nullptr && pCourse->pModel != nullptr) pCourse->pModel->draw();
  const uint32_t n = getShownCarNumber();
  for (uint32_t i = 0; i < n; ++i) {
    if (pScene->vCar[i].pModel != nullptr) pScene->vCar[i].pModel->draw();
  }
  if (pEffectManager != nullptr) pEffectManager->draw();

  // 4. Scene manager 3 redirected into the capture buffer for this frame.
  _sSceneManager* manager = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
  if (manager != nullptr) {
    // The viewport, stretch viewport and frame buffer are read before any of them is replaced,
    // since onCapture restores all three from these members.
    manager->getViewport(&savedViewport);
    if (renderer != nullptr) savedStretchViewport = renderer->getStretchViewport();
    pSavedSceneFrameBuffer = manager->getAttachedFrameBuffer();
    manager->attachFrameBuffer(pFrameBuffer);
    _sScreenCoord viewport;
    renderViewport(viewport);
    manager->setViewport(&viewport);
    if (renderer != nullptr) renderer->setStretchViewport(viewport);
    // The manager is given a bare pointer to this object, so the captor must outlive the callback.
    manager->addCallBack(kCallBackKind, &cSSCaptor::_onCapture, this);
  }
  return false;
}

void cSSCaptor::_onCapture(void* captor) {
  if (captor != nullptr) static_cast<cSSCaptor*>(captor)->onCapture();
}

// Finishes what onDraw began. The command is removed whatever its type, the pixels are copied only
// for a render command with both a target and a colour texture, and the scene manager is restored
// in every case.
void cSSCaptor::onCapture() {
  cCommandQueue::sCommand command{};
  const bool had = pCommandQueue != nullptr && pCommandQueue->getCommand(command);
  if (had) pCommandQueue->removeCommand();

  _sSerial::_sTexture* target = vShot.empty() ? nullptr : vShot.front().pTarget;
  const _sSerial::_sTexture* colour = getTexture();
  if (had && command.ulType == kCOMMAND_ID_RENDER_SCENE && target != nullptr && colour != nullptr) {
    const uint32_t w = colour->width, h = colour->height;
    // Four bytes a pixel; widening the first factor keeps the product from overflowing 32 bits.
    std::unique_ptr<uint8_t[]> read(new uint8_t[static_cast<size_t>(w) * h * 4]);
    readImage(read.get(), static_cast<int>(w), static_cast<int>(h), colour->getGLTarget(), colour->getGLTexture());
    auto* image = static_cast<uint8_t*>(target->lockImage(nullptr, 0));
    const uint32_t tw = target->width, th = target->height;
    if (image != nullptr) {
      // White fill for target pixels the capture does not reach. It also sets byte 3 of each pixel
      // to 255, which the loop never writes.
      std::memset(image, 255, static_cast<size_t>(tw) * th * 4);
      // A capture as wide as the target is high is turned a quarter turn. With a 4 by 3 capture
      // and a 3 by 4 target, the pixel at row 0, column 0 goes to row 3, column 0, and the one at
      // row 2, column 3 goes to row 0, column 2.
      const bool portrait = w == th;
      for (uint32_t i = 0; i < h; ++i) {
        for (uint32_t j = 0; j < w; ++j) {
          uint32_t column = j, row = i;
          if (portrait) {
            column = i;
            row = th - 1 - j;
          }
          // A capture larger than the target is cropped here, which keeps the write inside the
          // locked image.
          if (column >= tw || row >= th) continue;
          const uint8_t* from = &read[(static_cast<size_t>(i) * w + j) * 4];
          uint8_t* to = &image[(static_cast<size_t>(row) * tw + column) * 4];
          // Bytes 0 and 2 change places: (10, 20, 30, 40) read back is stored as (30, 20, 10,
          // 255).
          to[0] = from[2];
          to[1] = from[1];
          to[2] = from[0];
        }
      }
      target->unlockImage(0);
    }
  }

  // Scene manager 3 as it was, its target cleared for the rest of its frame.
  _sSceneManager* manager = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_2D);
  if (manager != nullptr) {
    manager->attachFrameBuffer(pSavedSceneFrameBuffer);
    manager->setViewport(&savedViewport);
  }
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->setStretchViewport(savedStretchViewport);
  // The render target and viewport are also set directly, and before the clear, so that the clear
  // hits the restored buffer and not the picture just taken.
  _sRender::setRenderTarget(pSavedSceneFrameBuffer, false, true);
  _sRender::setViewport(&savedViewport);
  _sRender::clear(true, true, false, _sSerial::_sColor8::black, 1.0f, 0);
}
