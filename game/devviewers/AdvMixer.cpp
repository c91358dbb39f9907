// The demo-clip mixer: preparing a clip, the per-frame phases, the scene of the cars on screen
// and the end of the clip. AdvMixer_script.cpp reads the script.
#include "game/devviewers/AdvMixer.h"

#include <cmath>

#include "game/app/Timer.h"
#include "game/camera/XsiCamera.h"
#include "game/carmodel/CarModel.h"
#include "game/course/Course.h"
#include "game/course/CourseCollision.h"
#include "game/devtests/DevCamera.h"
#include "game/effect/EffectManager.h"
#include "game/effect/RaceLighter.h"
#include "game/sound/Manager.h"
#include "game/util/PathUtil.h"
#include "platform/media/SoundKit.h"

namespace {

// The fourth column of the 3x4 matrix holds the position, the first three the axes.
_sSerial::_sVector3d translation(const _sSerial::_sMatrix34& m) { return {m.m[0][3], m.m[1][3], m.m[2][3]}; }
_sSerial::_sVector3d column(const _sSerial::_sMatrix34& m, int c) { return {m.m[0][c], m.m[1][c], m.m[2][c]}; }
float dot(const _sSerial::_sVector3d& a, const _sSerial::_sVector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

// During destruction virtual calls stay in this class, so a derived stopStream is reached only if
// terminate ran earlier.
cAdvMixer::~cAdvMixer() { terminate(); }

// Counts playing cars in slot order: with slots 0 and 3 playing, k = 1 gives 3 and k = 2 gives -1.
int32_t cAdvMixer::playingSlot(int32_t k) const {
  int32_t found = 0;
  for (int32_t i = 0; i < kCarSlots; ++i) {
    if (!aPlayer[i].bPlaying) continue;
    if (found == k) return i;
    ++found;
  }
  return -1;
}

int32_t cAdvMixer::secondSlot() const {
  for (int32_t i : {1, 3, 5}) {
    if (aPlayer[i].bPlaying) return i;
  }
  return -1;
}

// A missing player or handle reads as stopped, which lets isEndAll fall back to the time blocks.
int32_t cAdvMixer::streamStatus(caPlayADX* player) const {
  if (player == nullptr || player->adxt == nullptr) return ADXT_STAT_STOP;
  return ADXT_GetStat(player->adxt);
}

void cAdvMixer::stopStream(caPlayADX* player) const {
  if (player != nullptr && player->adxt != nullptr) ADXT_Stop(player->adxt);
}

void cAdvMixer::initEffects() {
  if (pEffects != nullptr) pEffects->initialize(pScene, cEffectManager::kMODE_REPLAY, kParticleConfig);
}

void cAdvMixer::initialize(const char* path, cCourse* course, cCarModel* const* models, int32_t /*count*/,
                           int32_t rivalSlot) {
  if (slCameraNumber != -1) devcamera::remove(devcamera::current(), slCameraNumber);
  auto* camera = new cMultiViewCamera();
  camera->slMode = cMultiViewCamera::kMODE_FIXED;
  camera->fClipFrame = 0.0f;
  camera->fClipStep = 1.0f;
  camera->v3Position = {175.0f, 1135.0f, -295.0f};
  camera->v3Interest = {175.0f, 1130.0f, -305.0f};
  slCameraNumber = devcamera::addActive(devcamera::current(), camera);
  // A negative number means the camera was not added, so no pointer to it is kept.
  pCamera = slCameraNumber >= 0 ? camera : nullptr;

  pCourse = course;
  for (int32_t i = 0; i < kCarSlots; ++i) aPlayer[i].initialize(course, models != nullptr ? models[i] : nullptr);
  for (cAdvCarEffect& e : aEffect) e.initialize();

  slStartTime = -1;
  // The shared context must be filled before the script is parsed: value operators copy the
  // course's path pointers and the car state pointers while they are being built.
  cAdvEntity::_pCourse = course;
  for (int32_t i = 0; i < kCarSlots; ++i) cAdvEntity::_pCarStateTbl[i] = &aPlayer[i].carState;
  cAdvEntity::_idxHalvern = rivalSlot;

  parseMixFile(path);

  for (cAdvEntity* b = anchor.next; b != nullptr; b = b->next) b->init();
  pCurrent = static_cast<cAdvTime*>(anchor.next);
  // A first block with a negative time runs here instead of in tick, so cars already playing after
  // it are counted by buildScene below. Only this one block is run early.
  if (pCurrent != nullptr && pCurrent->slTime < 0) {
    pCurrent->exec();
    pCurrent = static_cast<cAdvTime*>(pCurrent->next);
  }

  // createLighting allocates the scene, buildScene fills it and initEffects hands it to the effect
  // manager, so the three calls must keep this order.
  createLighting();
  buildScene(pScene);
  initEffects();
}

void cAdvMixer::createLighting() {
  pLighter = new cRaceLighter();
  pLighter->initialize(pCourse);
  pScene = new iRaceLighter::sScene();
  pEffects = new cEffectManager();
}

void cAdvMixer::start() {
  if (pCamera != nullptr) pCamera->pCourse = pCourse;
}

void cAdvMixer::tick() {
  const int32_t now = cTimer::getGameTime();
  // The clip's clock starts at the first tick, not at initialize. Recording the states here gives
  // the first update something to measure movement against.
  if (slStartTime == -1) {
    slStartTime = now;
    recordPrevCarState();
  }
  // At most one block runs per tick, so blocks due together start on successive ticks. With a
  // start of 1000, a block at 300 runs once the time reaches 1300. The unsigned subtraction avoids
  // signed overflow.
  if (pCurrent != nullptr &&
      static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(slStartTime)) >= pCurrent->slTime) {
    // A block that brings a car for slot 1, 3 or 5 replaces the second car, so those flags are
    // cleared before exec. CAR1 lies below the range, and slot 0 plays on.
    if (pCurrent->hasChild(cAdvEntity::kENTITYID_CAR2, cAdvEntity::kENTITYID_CAR6)) {
      for (int32_t i : {1, 3, 5}) aPlayer[i].bPlaying = false;
    }
    pCurrent->exec();
    pCurrent = static_cast<cAdvTime*>(pCurrent->next);
  }
  if (aPlayer[0].bPlaying) {
    aPlayer[0].tick();
    aEffect[0].bFlag = cAdvEntity::_idxHalvern != 0;
  }
  const int32_t second = secondSlot();
  if (second >= 0) {
    aPlayer[second].tick();
    aEffect[1].bFlag = second != cAdvEntity::_idxHalvern;
  }
  if (pCourse != nullptr) pCourse->tickModel();
  tasks.update();

  // The playing cars are compared with the old scene before buildScene overwrites it, and the
  // effects are initialised again only when the set changed. A car that is new sets missing; a car
  // that left shows in the count, for example one found against two in the scene.
  if (pScene != nullptr) {
    bool missing = false;
    int32_t found = 0;
    for (int32_t k = 0; k < 2; ++k) {
      const int32_t slot = playingSlot(k);
      if (slot < 0) break;
      bool here = false;
      for (const iRaceLighter::sScene::sCar& c : pScene->vCar) {
        here = here || (c.pModel == aPlayer[slot].pModel && c.pState == &aPlayer[slot].carState);
      }
      if (!here) {
        missing = true;
        break;
      }
      ++found;
    }
    buildScene(pScene);
    if (missing || static_cast<size_t>(found) != pScene->vCar.size()) initEffects();
  }
  // Set here and cleared by draw, so update advances the effects only when a tick came since the
  // last draw.
  bSceneReady = true;
}

void cAdvMixer::update() {
  if (aPlayer[0].bPlaying) {
    aPlayer[0].update();
    aEffect[0].update(&aPlayer[0].carState);
  }
  const int32_t second = secondSlot();
  if (second >= 0) {
    aPlayer[second].update();
    aEffect[1].update(&aPlayer[second].carState);
  }
  if (pCourse != nullptr) pCourse->updateModel();
  if (pLighter != nullptr && pScene != nullptr && !pScene->vCar.empty()) {
    pLighter->updateShadowCaster(pScene);
    pLighter->updateCamera(pScene);
    pLighter->lightCar(pScene);
    pLighter->updateTone(pScene, true);
    pLighter->lightEffect(pScene);
    pLighter->lightCourse(pScene, true);
  }
  // k counts playing cars, not slots, and indexes aPrevState in the same order as
  // recordPrevCarState.
  for (int32_t k = 0; k < 2; ++k) {
    const int32_t slot = playingSlot(k);
    if (slot < 0) break;
    cCarState& s = aPlayer[slot].carState;
    const _sSerial::_sVector3d body = translation(s.matrix);
    if (pCourse != nullptr && pCourse->pCollision != nullptr) {
      // Entry 0 is the body's collision result; the wheels follow from entry 1.
      pCourse->pCollision->check(s.collision[0], body);
      for (int32_t w = 0; w < cCarState::kWheels; ++w) pCourse->pCollision->check(s.collision[1 + w], translation(s.tireMatrix[w]));
    }
    // Movement since the last update is split along the car's axes. One unit along column 2 gives
    // a speed of 216 * 0.5 = 108, and movement against that axis gives a negative speed.
    const _sSerial::_sVector3d before = translation(aPrevState[k].matrix);
    const _sSerial::_sVector3d d{body.x - before.x, body.y - before.y, body.z - before.z};
    // Ticks of 1/30 s: units a tick to km/h.
    s.speed = dot(d, column(s.matrix, 2)) * 216.0f * 0.5f;
    // Sideways movement counts only above 0.2 units and saturates at 0.45. For 0.3 units, slide is
    // (0.15 - 0.1) * 4 = 0.2 and smoke 0.16.
    float slide = (std::fabs(dot(d, column(s.matrix, 0))) * 0.5f - 0.1f) * 4.0f;
    float smoke;
    if (slide < 0.0f) {
      slide = 0.0f;
      smoke = 0.0f;
    } else if (slide > 0.5f) {
      slide = 0.5f;
      smoke = 0.4f;
    } else {
      // The factor reaches 0.4 at a slide of 0.5, so the value meets the upper branch without a
      // jump.
      smoke = 0.8f * slide;
    }
    s.tireSmoke[0] = s.tireSmoke[1] = smoke;
    s.tireSmoke[2] = s.tireSmoke[3] = slide;
  }
  if (pEffects != nullptr) {
    if (bSceneReady) pEffects->tick();
    pEffects->update();
  }
  // This must come last, since the loop above needs the states of the previous update.
  recordPrevCarState();
}

void cAdvMixer::draw() {
  if (pLighter != nullptr && pScene != nullptr && !pScene->vCar.empty()) pLighter->onBeginDraw(pScene);
  if (pCourse != nullptr) pCourse->drawModel();
  if (aPlayer[0].bPlaying) {
    aPlayer[0].draw();
    aEffect[0].draw();
  }
  const int32_t second = secondSlot();
  if (second >= 0) {
    aPlayer[second].draw();
    aEffect[1].draw();
  }
  if (pEffects != nullptr) pEffects->draw();
  tasks.draw();
  bSceneReady = false;
}

// Music that is neither stopped nor finished keeps the clip alive even after the last block.
// Finished music ends it even with blocks left, but the pointer is dropped, so a later call
// answers from the blocks alone. Without music, or with it stopped, the clip ends when no block is
// left.
bool cAdvMixer::isEndAll() {
  if (pBgm != nullptr) {
    const int32_t status = streamStatus(pBgm);
    if (status == ADXT_STAT_PLAYEND) {
      pBgm = nullptr;
      return true;
    }
    if (status != ADXT_STAT_STOP) return false;
  }
  return pCurrent == nullptr;
}

void cAdvMixer::recordPrevCarState() {
  for (int32_t k = 0; k < 2; ++k) {
    const int32_t slot = playingSlot(k);
    if (slot < 0) break;
    aPrevState[k] = aPlayer[slot].carState;
  }
}

void cAdvMixer::buildScene(iRaceLighter::sScene* scene) {
  if (scene == nullptr) return;
  scene->pCourse = pCourse;
  scene->ulFocusCar = 0;
  int32_t playing = 0;
  while (playing < 2 && playingSlot(playing) >= 0) ++playing;
  scene->vCar.resize(static_cast<size_t>(playing));
  // Bits 20 to 23 of the course id choose the shadow maps: with the value 1 each car uses its own
  // index, 0 or 1; otherwise both use 0.
  const uint32_t timeField = pCourse != nullptr ? (pCourse->ulID >> 20) & 0xFu : 0u;
  for (int32_t k = 0; k < playing; ++k) {
    cAdvCarPlayer& p = aPlayer[playingSlot(k)];
    if (p.pModel != nullptr) {
      const uint32_t shadow = timeField == 1 ? static_cast<uint32_t>(k) : 0u;
      if (p.pModel->getShadowMapIndex() != shadow) {
        p.pModel->postCommand(iCarModel::kCOMMAND_ID_SET_SHADOW_MAP_INDEX, shadow, 0);
        p.pModel->processCommand();
      }
      p.pModel->setUpdateFlag(static_cast<uint32_t>(k) == scene->ulFocusCar ? 1 : 0);
    }
    // The position is refreshed from the matrix before the path search below reads it.
    p.carState.position = translation(p.carState.matrix);
    iRaceLighter::sScene::sCar& car = scene->vCar[static_cast<size_t>(k)];
    car.pModel = p.pModel;
    // The scene points into this mixer's players and previous states rather than holding copies,
    // so it must not be used after they are gone.
    car.pState = &p.carState;
    car.pPrevState = &aPrevState[k];
    const cPathUtil* path = pCourse != nullptr ? pCourse->pCenterPath : nullptr;
    car.fPathIndex = path != nullptr ? path->searchPointEx(p.carState.position, 0) : 0.0f;
    car.bExterior = true;
    car.slIndex = k;
    car.slAuraID = 0;
    car.bFocus = false;
  }
}

// The effects, scene and lighter go first, while the cars and course they were given still exist.
// Owned pointers are nulled, so the destructor can run this again after an explicit call.
void cAdvMixer::terminate() {
  delete pEffects;
  pEffects = nullptr;
  delete pScene;
  pScene = nullptr;
  delete pLighter;
  pLighter = nullptr;
  cAdvEntity* b = anchor.next;
  anchor.next = nullptr;
  while (b != nullptr) {
    cAdvEntity* following = b->next;
    // Each block gets term while its children still exist; its link was saved because delete frees
    // it.
    b->term();
    b->next = nullptr;
    delete b;
    b = following;
  }
  anchor.removeAllChildren();
  delete pOpen;
  pOpen = nullptr;
  pCurrent = nullptr;
  if (pBgm != nullptr) stopStream(pBgm);
  pBgm = nullptr;
  // Shared pointers are cleared only if they are still this mixer's, so a context set since by
  // another mixer survives. The comparison needs pCourse, which is therefore reset afterwards.
  if (cAdvEntity::_pCourse == pCourse) cAdvEntity::_pCourse = nullptr;
  for (int32_t i = 0; i < kCarSlots; ++i) {
    if (cAdvEntity::_pCarStateTbl[i] == &aPlayer[i].carState) cAdvEntity::_pCarStateTbl[i] = nullptr;
  }
  pCourse = nullptr;
  for (cAdvCarPlayer& p : aPlayer) p.terminate();
  for (cAdvCarEffect& e : aEffect) e.terminate();
  tasks.removeAll();
  if (slCameraNumber != -1) devcamera::remove(devcamera::current(), slCameraNumber);
  slCameraNumber = -1;
  pCamera = nullptr;
}
