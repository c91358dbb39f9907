// cDemoCut: its life cycle, loading a whole cut pack at once, the balloon file, activation and
// the frame-by-frame play, update and draw.
#include "game/character/DemoCut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/node/zirn_scene_node.h"
#include "engine/scene/opengl/zirn_scene_frame_buffer_gl.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/app/seam/RaceCourse.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/carmodel/CarModel.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoPack.h"
#include "game/character/DemoStoryRows.h"
#include "game/character/RivalObject.h"
#include "game/character/RivalScene.h"
#include "game/renderer/Renderer.h"
#include "game/util/Primitive.h"

namespace {

cCameraChannel* mainChannel() {
  cCameraInterface* cameras = cCameraInterface::_pInstance;
  return cameras != nullptr ? cameras->getMainChannel() : nullptr;
}

_sSceneManager* sceneManager(int32_t id) { return _sSceneManager::get(static_cast<uint32_t>(id)); }

// The negated back axis of a view matrix (the viewing direction), normalised.
_sSerial::_sVector3d viewDirection(const _sSerial::_sMatrix34& view) {
  _sSerial::_sVector3d d = {-view.m[2][0], -view.m[2][1], -view.m[2][2]};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (length > 0.0f) d = {d.x / length, d.y / length, d.z / length};
  return d;
}

}  // namespace

cDemoCut::~cDemoCut() { terminate(); }

bool cDemoCut::isWet() const { return pCourse != nullptr && cDemoDatabase::courseWeather == 1; }

void cDemoCut::initialize(cRivalScene* scene, cDemoCharacterPreloader* preloader, float height) {
  pScene = scene;
  pPreloader = preloader;
  if (pCamera == nullptr) {
    pCamera = new cDemoCamera;
    cCameraChannel* channel = mainChannel();
    slCameraSlot = channel != nullptr ? channel->addCamera(pCamera) : -1;
    // Without a slot (no channel, or all sixteen taken) the cut keeps its camera itself.
    bOwnsCamera = slCameraSlot < 0;
    if (bOwnsCamera && channel != nullptr) std::erase(channel->vpCamera, pCamera);
  }
  pCourse = nullptr;
  if (const cGameSession* session = cGameSession::_pInstance) {
    if (session->pRace != nullptr && session->pRace->pCourse != nullptr) pCourse = session->pRace->pCourse;
  }
  if (pCourse != nullptr) {
    const uint32_t code = pCourse->getCourseKey();
    cDemoDatabase::courseIndex = static_cast<int32_t>(code & 0xFFu);
    cDemoDatabase::courseDirectionIndex = (code >> 28) != 0 ? 1 : 0;
    cDemoDatabase::courseTime = static_cast<int32_t>(code >> 20 & 0xFu);
    cDemoDatabase::courseWeather = static_cast<int32_t>(code >> 24 & 0xFu);
  }
  pCamera->pCourse = pCourse;
  pCamera->bWet = isWet();
  setFade(0, 0);
  if (isWet()) {
    for (cDemoRain& drop : aRain) drop.initialize(pCamera, cDemoDatabase::courseIndex);
  }
  fCharacterHeight = height;
  cDemoCharacter::_fCharacterHeight = height;
  slLastFrame = -1;
}

void cDemoCut::terminate() {
  if (pBgLoad != nullptr && pBgLoad->pack != nullptr &&
      (pBgLoad->state == kLOAD_PACK_BEGIN || pBgLoad->state == kLOAD_PACK_WAIT)) {
    pBgLoad->pack->stopCutLoad();
  }
  unloadContents();
  destroyBalloon();
  setFade(0, 0);
  if (pCamera != nullptr) {
    cCameraChannel* channel = mainChannel();
    if (bOwnsCamera) {
      delete pCamera;
    } else if (slCameraSlot >= 0 && channel != nullptr) {
      channel->remove(slCameraSlot);
    }
  }
  pCamera = nullptr;
  bOwnsCamera = false;
  slCameraSlot = -1;
  delete pBgLoad;
  pBgLoad = nullptr;
  pScene = nullptr;
  pPreloader = nullptr;
}

// ---- The contents ------------------------------------------------------------------------------

void cDemoCut::destroyCharacters() {
  for (int32_t i = 0; i < slCharacterCount; ++i) pCharacter[i].terminate();
  pCharacter.reset();
  slCharacterCount = 0;
}

void cDemoCut::destroyExtraModels() {
  for (int32_t i = 0; i < slExtraModelCount; ++i) pExtraModel[i].terminate();
  pExtraModel.reset();
  slExtraModelCount = 0;
}

void cDemoCut::destroyVelostras() {
  for (int32_t i = 0; i < slVelostraCount; ++i) pVelostra[i].terminate();
  pVelostra.reset();
  slVelostraCount = 0;
}

void cDemoCut::createCharacters(int32_t n) {
  destroyCharacters();
  if (n <= 0) return;
  pCharacter = std::make_unique<cDemoCharacter[]>(static_cast<size_t>(n));
  slCharacterCount = n;
}

void cDemoCut::createExtraModels(int32_t n) {
  destroyExtraModels();
  if (n <= 0) return;
  pExtraModel = std::make_unique<cDemoExtraModelAnimated[]>(static_cast<size_t>(n));
  slExtraModelCount = n;
}

void cDemoCut::createVelostras(int32_t n) {
  destroyVelostras();
  if (n <= 0) return;
  pVelostra = std::make_unique<cDemoVelostra[]>(static_cast<size_t>(n));
  slVelostraCount = n;
}

void cDemoCut::unloadContents() {
  if (pCamera != nullptr) pCamera->unloadAnimation();
  light.unloadAnimation();
  destroyCharacters();
  destroyExtraModels();
  destroyVelostras();
  car.unloadAnimation();
  voicePlayer.terminate();
  musicPlayer.terminate();
  delete pCutPack;
  pCutPack = nullptr;
}

void cDemoCut::unload(bool withBalloons) {
  unloadContents();
  if (withBalloons) destroyBalloon();
}

// ---- A cut pack at once ---------------------------------------------------------------------------

void cDemoCut::loadPackCharacter(int32_t i) {
  char name[cDemoCutPack::kNameSize];
  pCutPack->getCharacterName(i, name, sizeof name);
  cDemoCharacter& c = pCharacter[i];
  c.initialize(pScene, pPreloader != nullptr ? pPreloader->get(name) : nullptr);
  size_t animBytes = 0, shapeBytes = 0;
  const uint8_t* anim = pCutPack->getTrack(pCutPack->getCharacterAnimOffset(i), animBytes);
  const uint8_t* shape = pCutPack->getTrack(pCutPack->getCharacterShapeOffset(i), shapeBytes);
  c.loadAnimation(anim, animBytes, shape, shapeBytes);
  slFrameCount = std::max(slFrameCount, c.getFrameCount());
}

void cDemoCut::loadPackExtraModel(int32_t i) {
  char name[cDemoCutPack::kNameSize];
  pCutPack->getExtraModelName(i, name, sizeof name);
  char path[cDemoContents::kNameSize];
  const int n = std::snprintf(path, sizeof path, "%s/%s", cDemoDatabase::extraModelPathName, name);
  if (n < 0 || n >= static_cast<int>(sizeof path)) path[0] = '\0';
  size_t animBytes = 0, materialBytes = 0;
  const uint8_t* anim = pCutPack->getTrack(pCutPack->getExtraModelAnimOffset(i), animBytes);
  const uint8_t* material = pCutPack->getTrack(pCutPack->getExtraModelMaterialOffset(i), materialBytes);
  pExtraModel[i].initialize(path, anim, animBytes, material, materialBytes);
}

void cDemoCut::loadPackVelostra(int32_t i) {
  size_t bytes = 0;
  const uint8_t* record = pCutPack->getTrack(pCutPack->getOverlayOffset(i), bytes);
  if (record != nullptr) pVelostra[i].initialize(record, bytes);
}

void cDemoCut::loadPackCameraAndLight() {
  size_t bytes = 0;
  if (const uint8_t* camera = pCutPack->getTrack(pCutPack->getTrackOffset(cDemoCutPack::kTRACK_CAMERA), bytes)) {
    pCamera->loadAnimation(camera, bytes);
    slFrameCount = std::max(slFrameCount, pCamera->getResource().getFrameCount());
  }
  if (const uint8_t* record = pCutPack->getTrack(pCutPack->getTrackOffset(cDemoCutPack::kTRACK_LIGHT), bytes)) {
    light.loadAnimation(record, bytes);
  }
}

void cDemoCut::loadPackCar() {
  size_t bytes = 0;
  if (const uint8_t* record = pCutPack->getTrack(pCutPack->getTrackOffset(cDemoCutPack::kTRACK_CAR), bytes)) {
    car.loadAnimation(record, bytes);
  } else {
    car.unloadAnimation();
  }
}

void cDemoCut::setCutPack(cDemoCutPack* pack, bool withBalloons) {
  if (pack != pCutPack) delete pCutPack;
  pCutPack = pack;
  slFrameCount = 0;
  if (pCutPack == nullptr || pCutPack->isEmpty() || !pCutPack->isValid()) {
    if (pCamera != nullptr) pCamera->ucTrackEnabled = 0;
    return;
  }
  loadPackCameraAndLight();
  createCharacters(pCutPack->getCharacterCount());
  for (int32_t i = 0; i < slCharacterCount; ++i) loadPackCharacter(i);
  createExtraModels(pCutPack->getExtraModelCount());
  for (int32_t i = 0; i < slExtraModelCount; ++i) loadPackExtraModel(i);
  createVelostras(pCutPack->getOverlayCount());
  for (int32_t i = 0; i < slVelostraCount; ++i) loadPackVelostra(i);
  loadPackCar();
  size_t bytes = 0;
  const uint8_t* voice = pCutPack->getTrack(pCutPack->getTrackOffset(cDemoCutPack::kTRACK_VOICE), bytes);
  if (voice != nullptr) {
    voicePlayer.initialize(voice, bytes, cDemoDatabase::voicePathName, pCutPack->getCaptionResource());
    if (voicePlayer.getClipCount() <= 0) voicePlayer.terminate();
  }
  const uint8_t* music = pCutPack->getTrack(pCutPack->getTrackOffset(cDemoCutPack::kTRACK_MUSIC), bytes);
  if (music != nullptr) {
    musicPlayer.initialize(music, bytes, cDemoDatabase::bgmsePathName, nullptr);
    if (musicPlayer.getClipCount() <= 0) musicPlayer.terminate();
  }
  if (withBalloons) {
    char path[cDemoContents::kNameSize];
    pCutPack->createBalloonFileName(path, sizeof path);
    createBalloonFromFile(path);
  }
  applyNamedCutRule();
}

void cDemoCut::applyNamedCutRule() {
  if (pCutPack == nullptr) return;
  char name[cDemoCutPack::kNameSize + 8];
  std::snprintf(name, sizeof name, "%s_%03d", pCutPack->name, static_cast<int>(pCutPack->cutNumber));
  if (std::strcmp(name, demo_rows::kStillCourseCut) == 0) fCourseAnimFactor = 0.0f;
}

// ---- Balloons ------------------------------------------------------------------------------------

void cDemoCut::createBalloonFromFile(const char* path) {
  std::vector<uint8_t> bytes;
  if ((cDemoDatabase::flags & cDemoDatabase::kFLAG_BALLOON_OFF) != 0 || !cDemoContents::readFile(path, bytes)) {
    destroyBalloon();
    return;
  }
  auto image = std::make_unique<DEMO::HEADER>();
  image->parse(bytes.data(), bytes.size());
  createBalloon(image.release());
}

void cDemoCut::createBalloon(DEMO::HEADER* image) {
  destroyBalloon();
  pBalloonImage.reset(image);
  if (image == nullptr) return;
  slBalloonCount = static_cast<int32_t>(image->balloons.size());
  if (slBalloonCount > 0) {
    pBalloon = std::make_unique<cDemoBalloon[]>(static_cast<size_t>(slBalloonCount));
    for (int32_t i = 0; i < slBalloonCount; ++i) pBalloon[i].initialize(&image->balloons[static_cast<size_t>(i)]);
  }
  slVibScreenCount = static_cast<int32_t>(image->screenShakes.size());
  if (slVibScreenCount > 0) {
    pVibScreen = std::make_unique<cDemoVibScreen[]>(static_cast<size_t>(slVibScreenCount));
    for (int32_t i = 0; i < slVibScreenCount; ++i) pVibScreen[i].initialize(&image->screenShakes[static_cast<size_t>(i)]);
  }
  slFadeCount = static_cast<int32_t>(image->fades.size());
  if (slFadeCount > 0) {
    pFade = std::make_unique<cDemoFade[]>(static_cast<size_t>(slFadeCount));
    for (int32_t i = 0; i < slFadeCount; ++i) pFade[i].initialize(&image->fades[static_cast<size_t>(i)]);
  }
}

void cDemoCut::destroyBalloon() {
  for (int32_t i = 0; i < slBalloonCount; ++i) pBalloon[i].terminate();
  for (int32_t i = 0; i < slVibScreenCount; ++i) pVibScreen[i].terminate();
  for (int32_t i = 0; i < slFadeCount; ++i) pFade[i].terminate();
  pBalloon.reset();
  pVibScreen.reset();
  pFade.reset();
  pBalloonImage.reset();
  slBalloonCount = slVibScreenCount = slFadeCount = 0;
}

bool cDemoCut::updateBalloon(const uint8_t* update, size_t size) {
  if (pBalloonImage == nullptr || update == nullptr || size < 4 + DEMO::BALLOON::kSize) return false;
  const uint32_t index = static_cast<uint32_t>(update[0]) | static_cast<uint32_t>(update[1]) << 8 |
                         static_cast<uint32_t>(update[2]) << 16 | static_cast<uint32_t>(update[3]) << 24;
  if (index >= static_cast<uint32_t>(slBalloonCount)) return false;
  pBalloon[index].terminate();
  const bool replaced = pBalloonImage->replaceBalloon(index, update + 4);
  pBalloon[index].initialize(&pBalloonImage->balloons[index]);
  return replaced;
}

// ---- Playing ------------------------------------------------------------------------------------------

void cDemoCut::activate() {
  if (cCameraChannel* channel = mainChannel()) {
    if (slCameraSlot >= 0) channel->setActive(slCameraSlot);
    channel->bUpdateProjection = true;
  }
  if (pCamera != nullptr) {
    // A loose-file cut has no cut pack: its camera plays the track it loaded.
    const bool packData = pCutPack != nullptr && !pCutPack->isEmpty() && pCutPack->isValid();
    const bool looseTrack = pCutPack == nullptr && pCamera->getResource().isValid();
    pCamera->ucTrackEnabled = packData || looseTrack ? 1 : 0;
  }
  for (int32_t i = 0; i < slCharacterCount; ++i) {
    if (cRivalObject* model = pCharacter[i].getModel()) {
      model->setEnableVisible(true);
      model->setEnableDrawShadow(true);
    }
  }
}

void cDemoCut::inactivate() {
  for (int32_t i = 0; i < slCharacterCount; ++i) {
    if (cRivalObject* model = pCharacter[i].getModel()) {
      model->setEnableVisible(false);
      model->setEnableDrawShadow(false);
    }
  }
}

bool cDemoCut::isValid() const { return slFrameCount > 0 && pCamera != nullptr && pCamera->getResource().isValid(); }

// The black fades count frames of the display's cadence (a frame is 1/60 s times the frame
// interval): one step a frame, and as many as a long frame held, so that on a machine too slow
// for the cadence a fade keeps pace with the cut's clock, which runs on game time, and does not
// still veil the scene (and its balloons) when the clock has moved on. The time a frame held
// beyond its whole steps is kept for the next, and a frame is never less than one step: what
// that lends is paid back, so that a late frame and an early one are two steps, as at the
// cadence.
int32_t cDemoCut::takeFadeSteps() {
  // A frame of this many steps (a minute's) is the end of any fade a scene is made of.
  constexpr int64_t kMostSteps = 3600;
  if (cTimer::isPaused()) return 1;
  const int64_t elapsed =
      static_cast<int32_t>(static_cast<uint32_t>(cTimer::_nFrameTime) - static_cast<uint32_t>(cTimer::_nPrev));
  // In sixtieths of a millisecond: a step is 1000 times the interval of them.
  const int64_t step = 1000 * std::clamp<int64_t>(_sSystem::ulIntervalCount, 1, 60);
  const int64_t held = fadeHeld + elapsed * 60;
  const int64_t steps = std::clamp<int64_t>(held / step, 1, kMostSteps);
  fadeHeld = std::clamp<int64_t>(held - steps * step, -step, step);
  return static_cast<int32_t>(steps);
}

void cDemoCut::stepFade() {
  if (slFadeLength == 0) return;
  // In 64 bits: a fade record may give a length near the 32-bit limit.
  int64_t opacity = 0;
  if (slFadeCounter > 0) {
    --slFadeCounter;
    opacity = (static_cast<int64_t>(slFadeLength) - slFadeCounter) * 255 / slFadeLength;
  } else if (slFadeCounter < 0) {
    ++slFadeCounter;
    opacity = static_cast<int64_t>(slFadeCounter) * 255 / slFadeLength;
  }
  fadeColor = _sSerial::_sColor8::fromARGB(static_cast<uint8_t>(std::clamp<int64_t>(opacity, 0, 255)), 0, 0, 0);
  if (slFadeCounter == 0) slFadeLength = 0;
}

int32_t cDemoCut::getFadeRate() const {
  if (slFadeLength == 0) return 255;
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(slFadeCounter) * 255 / slFadeLength, 0, 255));
}

void cDemoCut::play(long frame, bool stepping) {
  if (pCamera != nullptr) pCamera->getIterator().setFrame(static_cast<int32_t>(frame));
  const uint32_t lightFlags = light.getLightFlags();
  if ((lightFlags & cDemoLight::kFLAG_NO_TRACK) == 0) {
    light.update(frame);
  } else if ((lightFlags & cDemoLight::kFLAG_FINISHED) == 0) {
    if (cRenderer* r = cRenderer::getInstance()) {
      const _sSerial::_sVector3d down = {0.0f, -1.0f, 0.0f};
      r->setLightDirection(cRenderer::kLIGHT_3,
                           cDemoDatabase::courseTime == 1 ? down : r->getLightDirection(cRenderer::kLIGHT_0));
    }
  }
  for (int32_t i = 0; i < slBalloonCount; ++i) pBalloon[i].execute(frame);
  for (int32_t i = 0; i < slCharacterCount; ++i) pCharacter[i].update(frame, fCharacterHeight + 0.01f);
  for (int32_t i = 0; i < slExtraModelCount; ++i) pExtraModel[i].update(frame);
  for (int32_t i = 0; i < slVelostraCount; ++i) pVelostra[i].update(frame);
  car.tick(frame);
  for (int32_t i = 0; i < slVibScreenCount; ++i) pVibScreen[i].execute(frame);
  if (frame != slLastFrame) {
    for (int32_t i = 0; i < slFadeCount; ++i) {
      const long r = pFade[i].execute(frame);
      if (r <= 0) continue;
      const uint32_t fadeFlags = pFade[i].getRecord() != nullptr ? pFade[i].getRecord()->ulFlags : 0;
      const int32_t length = static_cast<int32_t>(std::min<long>(r, INT32_MAX));
      if ((fadeFlags & DEMO::FADE::kFLAG_IN) != 0) {
        slFadeLength = slFadeCounter = -length;
        fadeHeld = 0;
      } else if ((fadeFlags & DEMO::FADE::kFLAG_OUT) != 0) {
        slFadeLength = slFadeCounter = length;
        fadeHeld = 0;
      }
    }
  }
  if (slFadeLength != 0) {
    for (int32_t n = takeFadeSteps(); n > 0 && slFadeLength != 0; --n) stepFade();
  }
  if (isWet()) {
    for (cDemoRain& drop : aRain) drop.update(pCamera, cDemoDatabase::courseIndex);
  }
  voicePlayer.execute(frame, stepping);
  musicPlayer.execute(frame, stepping);
  slLastFrame = frame;
}

void cDemoCut::update() {
  const bool ownSpecular = pCutPack != nullptr && std::strcmp(pCutPack->name, demo_rows::kOwnSpecularBox) == 0;
  if (!ownSpecular || slLastFrame <= 5) {
    car.update();
    return;
  }
  bool saved[cDemoCarResource::kMaxCars] = {};
  for (int32_t i = 0; i < car.getCarNumber() && i < cDemoCarResource::kMaxCars; ++i) {
    if (cCarModel* model = car.getCarModel(i)) {
      saved[i] = model->getUpdateFlag() != 0;
      model->setUpdateFlag(0);
    }
  }
  car.update();
  for (int32_t i = 0; i < car.getCarNumber() && i < cDemoCarResource::kMaxCars; ++i) {
    if (cCarModel* model = car.getCarModel(i)) model->setUpdateFlag(saved[i] ? 1 : 0);
  }
}

void cDemoCut::setGlobalLightInCameraDirection(cDemoCamera* camera) {
  cRenderer* r = cRenderer::getInstance();
  if (camera == nullptr || r == nullptr) return;
  r->setLightDirection(cRenderer::kLIGHT_0, viewDirection(camera->mtxView));
}

void cDemoCut::draw() {
  cRenderer* renderer = cRenderer::getInstance();
  if (pCamera != nullptr) {
    if (renderer != nullptr && renderer->bEnableDOF) {
      pCamera->fNearClip = 0.1f;
      pCamera->ucNearClipOverride = 1;
    } else {
      trimNearClip(fCharacterHeight);
    }
    if (cDemoDatabase::courseTime == 1) setGlobalLightInCameraDirection(pCamera);
  }
  _sSceneManager* screen = sceneManager(cRenderer::kSCENE_MANAGER_ID_2D);
  _sSceneManager* main = sceneManager(cRenderer::kSCENE_MANAGER_ID_MAIN);
  for (int32_t i = 0; i < slBalloonCount; ++i) pBalloon[i].draw(screen);
  for (int32_t i = 0; i < slExtraModelCount; ++i) pExtraModel[i].draw(main);
  for (int32_t i = 0; i < slVelostraCount; ++i) pVelostra[i].draw();
  car.draw();
  if (getFadeOpacity() != 0) {
    const _sSceneFrameBuffer* buffer = screen != nullptr ? screen->getAttachedFrameBuffer() : nullptr;
    const float w = static_cast<float>(buffer != nullptr ? buffer->getWidth() : _sSystem::ulWindowSizeX);
    const float h = static_cast<float>(buffer != nullptr ? buffer->getHeight() : _sSystem::ulWindowSizeY);
    constexpr float kDepth = 0.99975f;
    cPrimitive::begin(cPrimitive::kPRIM_POLY_2D);
    cPrimitive::setSortGroup(1);
    cPrimitive::setColor(fadeColor);
    cPrimitive::enableAlphaBlend(true);
    cPrimitive::setVertex(0.0f, 0.0f, kDepth);
    cPrimitive::setVertex(w, 0.0f, kDepth);
    cPrimitive::setVertex(0.0f, h, kDepth);
    cPrimitive::setVertex(w, h, kDepth);
    cPrimitive::end(screen);
    _sSerial::_sColor8& text = voicePlayer.getCaptionPlayer().textColor;
    text.ulColor = (text.ulColor & 0x00FFFFFFu) | static_cast<uint32_t>(255 - getFadeOpacity()) << 24;
  }
  if (isWet()) {
    for (cDemoRain& drop : aRain) drop.draw();
  }
  voicePlayer.draw();
}

void cDemoCut::trimNearClip(float y) {
  if (slCameraSlot < 0 || pCamera == nullptr) return;
  const cCamera::sPlane plane = {{0.0f, y, 0.0f}, {0.0f, 1.0f, 0.0f}};
  float d = 0.7f * pCamera->calcNearClip(plane);
  const _sSerial::_sVector3d& eye = pCamera->v3Position;
  const _sSerial::_sVector3d& target = pCamera->v3Interest;
  const float vx = target.x - eye.x, vy = target.y - eye.y, vz = target.z - eye.z;
  const float square = vx * vx + vy * vy + vz * vz;
  if (square > 0.0f) {
    const float length = std::sqrt(square);
    const float ux = vx / length, uy = vy / length, uz = vz / length;
    for (int32_t i = 0; i < slCharacterCount; ++i) {
      const _sSceneNode* shadow = pCharacter[i].getShadowNode();
      if (shadow == nullptr) continue;
      const float x = shadow->mtxWorld.m[0][3], z = shadow->mtxWorld.m[2][3];
      d = std::min(d, (x - eye.x) * ux + (y - eye.y) * uy + (z - eye.z) * uz - 1.0f);
    }
    for (int32_t i = 0; i < car.getCarNumber(); ++i) {
      const cCarState* state = car.getCarState(i);
      if (state == nullptr) continue;
      const _sSerial::_sMatrix34& m = state->matrix;
      d = std::min(d, (m.m[0][3] - eye.x) * ux + (m.m[1][3] - eye.y) * uy + (m.m[2][3] - eye.z) * uz - 2.75f);
    }
  }
  pCamera->fNearClip = d > 0.1f ? d : 0.1f;
  pCamera->ucNearClipOverride = 1;
}

void cDemoCut::resetFrame() {
  for (int32_t i = 0; i < slCharacterCount; ++i) pCharacter[i].resetFrame();
  for (int32_t i = 0; i < slExtraModelCount; ++i) pExtraModel[i].resetFrame();
  car.resetFrame();
}

void cDemoCut::updateCarMaterial() { car.updateMaterial(); }

bool cDemoCut::isAuraActive() const {
  for (int32_t i = 0; i < slCharacterCount; ++i) {
    if ((pCharacter[i].getFlags() & cDemoCharacter::kFLAG_AURA) != 0) return true;
  }
  return false;
}
