// The race's construction, set-up, start-ready step, retry, end and destruction.
#include "game/app/Race.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/AppModules.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/NetLiveRaceInfo.h"
#include "game/app/Timer.h"
#include "game/app/seam/AppRenderer.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/CarProgram.h"
#include "game/app/seam/GhostResource.h"
#include "game/app/seam/LiveCastSocket.h"
#include "game/app/seam/RaceCourse.h"
#include "game/app/seam/RaceScreens.h"
#include "game/app/seam/StoreMonitor.h"
#include "game/network/Socket.h"
#include "game/util/PetitTaskManager.h"
#include "game/util/System.h"

// Index into _szGhostFileName, shared by all races. Negative means not drawn yet; the constructor
// then draws one, and later races keep it.
int32_t cRace::_idxGhostFile = -1;

const char* const cRace::_szGhostFileName[kGhostFiles] = {
    "Harrow_FDD.gst", "Lindmoor_BDN.gst", "Cobalt_FWD.gst",   "Sable_FDN.gst",
    "Tallow_BWN.gst", "Vesper_FDD.gst",   "Ringwood_FDN.gst", "Harrow_BWD.gst",
};

namespace {

constexpr unsigned long kMainSceneManager = 10;
constexpr int32_t kSoundCategoryRain = 3;
const char kCountdownName[] = "RAC020_start_n_R8";
const char kExtendNoticeName[] = "RAC030_notice_time_extended_m_R8";
const char kSectionScoreName[] = "RAC_EZ_030_section_socre_m_R8";

// Returns a started but hidden and paused screen object, ready to be shown later. The result is
// null when the factory or the screens are absent, so users of the three pointers must allow for
// null. The race owns the object and releases it through deleteScreenObject.
iVostEffect* makeScreenObject(const char* name) {
  auto* make = cAppModules::get().race.newVostEffect;
  const iRaceScreens* screens = iRaceScreens::get();
  if (make == nullptr || screens == nullptr) return nullptr;
  char path[260] = {};
  screens->VOST_GAMEPATH(name, path, sizeof path);
  iVostEffect* effect = make(path);
  if (effect == nullptr) return nullptr;
  effect->start();
  effect->bVisible = false;
  effect->bUpdating = false;
  return effect;
}

// Takes the pointer by reference to null it, so a second call does nothing.
void deleteScreenObject(iVostEffect*& effect) {
  if (effect == nullptr) return;
  effect->stop();
  delete effect;
  effect = nullptr;
}

bool storeLiveCastEnabled() {
  const cConfig* config = cSystem::getConfig();
  return config != nullptr && config->bStoreLiveCastEnable;
}

}  // namespace

// Sets only an empty state and touches neither renderer nor session; init has to follow before a
// course or actors are added. The ghost is borrowed from the application, not owned.
cRace::cRace(long tag)
    : slState(kRACE_STATE_CREATED),
      slTag(static_cast<int32_t>(tag)),
      slStartBase(0),
      slClockOffset(0),
      fGap(0.0f),
      slRaceTime(0),
      slPrevRaceTime(0),
      pCourse(nullptr),
      apActor{nullptr, nullptr},
      slActorCount(0),
      slLocalSlot(0),
      slFinishTime(0),
      slRestartCount(0),
      slBGMIndex(kMusicDefault),
      slAbortReason(kABORT_REASON_NONE),
      fWrongWayStart(0.0f),
      slWrongWayCounter(-1),
      slRightWayCounter(0),
      slWrongWaySpare(0),
      slLastBlinkTime(0),
      bWrongWayShown(false),
      bBattle(false),
      bCueToggle(false),
      bExtensionCounting(false),
      aucSpare{0, 0},
      ucFirstTry(1),
      ucCourseResult(0),
      slLastExtendedCheckpoint(-1),
      slExtensionFrame(0),
      slTimeLeft(0),
      slPendingExtension(0),
      slExtraStartTime(0),
      slWarningSecond(kWarningSeconds),
      aslLastCrossing{0, 0},
      aslSinceCrossing{0, 0},
      aslSectionScore{},
      slSectionScoreTotal(0),
      bMirrorWarmUpPending(false),
      bMirrorWarmUpDone(false),
      bCourseRelight(true),
      bUseLighting(true),
      bMirrorModel(false),
      pTextureCombiner(nullptr),
      pRaceLighter(nullptr),
      pLightingScene(nullptr),
      pLiveCastAddress(nullptr),
      pLiveCastSocket(nullptr),
      pTaskManager(std::make_unique<cPetitTaskManager>()),
      pEffectManager(nullptr),
      pGhost(cApplication::pInst != nullptr ? cApplication::pInst->ghost : nullptr),
      slGhostFrame(0),
      ulLightButtonTime(0),
      bLivePlay(false),
      bWarningArmed(true),
      pCountdown(nullptr),
      pExtendNotice(nullptr),
      pSectionScore(nullptr),
      slNoticeHideTime(-1),
      slCountdownStart(-1),
      slLastSectionScore(0),
      slScoreSwitchTime(-1),
      slScoreHideTime(-1),
      bBoostEnable(true),
      afDrivingEvaluation{},
      fElapsedTime(0.0f) {
  // The section times start at -1 here, but initSlot sets them to 0 on init and on every retry, so
  // -1 is seen only before init.
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    apSectionTime[slot] = std::make_unique<int32_t[]>(kSections);
    for (int32_t i = 0; i < kSections; ++i) apSectionTime[slot][i] = -1;
  }
  pTaskManager->initialize();
  logger.clear();
  // Drawn once and then kept, because the index is no longer negative: a draw of 13 with 8 files
  // picks index 5.
  if (_idxGhostFile < 0) _idxGhostFile = std::rand() % kGhostFiles;
}

// The race owns its course, actors, combiner, lighter and effects, including a combiner that was
// passed to init. Whatever handOver took away is null by now and is therefore skipped.
cRace::~cRace() {
  // The effect manager goes first because it was given pLightingScene, whose entries point at the
  // course and the car models deleted below.
  delete pEffectManager;
  pEffectManager = nullptr;
  deleteScreenObject(pCountdown);
  deleteScreenObject(pExtendNotice);
  deleteScreenObject(pSectionScore);
  for (std::unique_ptr<int32_t[]>& table : apSectionTime) table.reset();
  delete pCourse;
  pCourse = nullptr;
  for (cActor*& actor : apActor) {
    delete actor;
    actor = nullptr;
  }
  delete pLightingScene;
  pLightingScene = nullptr;
  delete pRaceLighter;
  pRaceLighter = nullptr;
  if (pTextureCombiner != nullptr) {
    pTextureCombiner->destroy();
    delete pTextureCombiner;
    pTextureCombiner = nullptr;
  }
  // exit releases the live-cast objects; a race destroyed without exit must not leak them.
  if (pLiveCastSocket != nullptr) {
    pLiveCastSocket->close();
    delete pLiveCastSocket;
    pLiveCastSocket = nullptr;
  }
  delete pLiveCastAddress;
  pLiveCastAddress = nullptr;
  pTaskManager->terminate();
  // Borrowed from the application, so it is only forgotten, not deleted.
  pGhost = nullptr;
}

// Without a session the mode reads as 0, so the mode tests in this class need no null check of
// their own.
int32_t cRace::sessionMode() const {
  const cGameSession* session = cGameSession::_pInstance;
  return session != nullptr ? session->getSessionMode() : 0;
}

uint32_t cRace::modeFlags() const {
  const cGameSession* session = cGameSession::_pInstance;
  return session != nullptr ? session->getModeFlags() : 0;
}

uint32_t cRace::getCourseKey() const {
  return pCourse != nullptr ? pCourse->getCourseKey() : iRaceCourse::kNoCourseKey;
}

bool cRace::isNightOrWet() const { return pCourse != nullptr && (pCourse->isNight() || pCourse->isWet()); }

// Game time less the start base and the clock offset: 10000 with base 4000 and offset 1000 gives
// 5000. The subtraction is unsigned, so a clock that wraps still yields the right difference
// without signed overflow.
int32_t cRace::computeRaceTime() const {
  const uint32_t now = static_cast<uint32_t>(cTimer::getGameTime());
  return static_cast<int32_t>(now - static_cast<uint32_t>(slStartBase) - static_cast<uint32_t>(slClockOffset));
}

// Clears the per-slot timing only; the actor in the slot is left to the caller. Shared by init and
// reset so that a retry starts from the same values as a first run.
void cRace::initSlot(int32_t slot) {
  aProgress[slot].clear();
  aslLastCrossing[slot] = 0;
  for (int32_t i = 0; i < kSections; ++i) apSectionTime[slot][i] = 0;
  aslSinceCrossing[slot] = 0;
  aslLapStart[slot] = 0;
}

// Meant to run once on a new race, before createCourse and addActor: it sets pCourse and the actor
// slots to null without deleting anything. The renderer must already exist, and the session's mode
// must be set, since it decides bBattle.
void cRace::init(iTextureCombiner* combiner) {
  // These references are global and outlive a race, so they are cleared before this race's cars
  // exist.
  g_pCarStateRef[0] = g_pCarStateRef[1] = nullptr;
  slClockOffset = kClockOffsetUnarmed;
  slActorCount = 0;
  fGap = 0.0f;
  slLastExtendedCheckpoint = -1;
  slRestartCount = 0;
  pCourse = nullptr;
  slLocalSlot = 0;
  bBattle = false;
  slStartBase = 0;
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    apActor[slot] = nullptr;
    initSlot(slot);
  }
  iAppRenderer* renderer = iAppRenderer::get();
  renderer->setLightDirection(iAppRenderer::kLIGHT_1, _sSerial::_sVector3d::unitNY);
  renderer->setLightDirection(iAppRenderer::kLIGHT_2, _sSerial::_sVector3d::unitNY);
  for (int32_t& score : aslSectionScore) score = 0;
  slSectionScoreTotal = 0;
  renderer->setEnableDrawCarSpecularMap(false);

  // A combiner passed in is used as it is, without initialize, and belongs to the race from here
  // on. One made by the factory is new and has to be initialized.
  if (combiner != nullptr) {
    pTextureCombiner = combiner;
  } else {
    auto* make = cAppModules::get().race.newTextureCombiner;
    pTextureCombiner = make != nullptr ? make() : nullptr;
    if (pTextureCombiner != nullptr) pTextureCombiner->initialize();
  }

  const int32_t mode = sessionMode();
  bBattle = mode == 4 || mode == 5;
  pLiveCastAddress = nullptr;
  pLiveCastSocket = nullptr;
  pCountdown = makeScreenObject(kCountdownName);
  pExtendNotice = makeScreenObject(kExtendNoticeName);
  if (isEventNetBattleRace()) pSectionScore = makeScreenObject(kSectionScoreName);
  slNoticeHideTime = -1;
  initGhostPlay();
  ulLightButtonTime = _sSystem::getTime();
  slWarningSecond = kWarningSeconds;
  bWarningArmed = true;
  if (cGameSession* session = cGameSession::_pInstance) session->ulFlags &= ~kSessionFlagRaceInit;
}

// Create the course before adding actors, because addActor copies pCourse into each actor and
// nothing here updates that copy. With no factory the race is left without a course.
void cRace::createCourse(unsigned long courseKey, bool flag) {
  delete pCourse;
  auto* make = cAppModules::get().race.newCourse;
  pCourse = make != nullptr ? make() : nullptr;
  if (pCourse != nullptr) pCourse->create(courseKey, flag);
  createCourseCore();
}

// Moves the course, the car models and the texture combiner to the caller, who then owns them.
// Each pointer is nulled here, otherwise the destructor would delete what was handed on. The
// actors themselves stay with this race, without a model or a course.
cRace::sHandOver cRace::handOver() {
  sHandOver kept;
  kept.pCourse = pCourse;
  pCourse = nullptr;
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    cActor* actor = apActor[slot];
    if (actor == nullptr) continue;
    kept.apCarModel[slot] = actor->pCarModel;
    actor->pCarModel = nullptr;
    actor->pCourse = nullptr;
  }
  kept.pCombiner = pTextureCombiner;
  pTextureCombiner = nullptr;
  return kept;
}

void cRace::createCourseCore() {
  for (cActor* actor : apActor) {
    if (actor != nullptr && actor->pCarModel != nullptr) actor->pCarModel->updateAttachedMaterial();
  }
}

// On success the race owns the actor and returns its slot. On -1 (null actor, full race, slot out
// of range or already taken) nothing was changed and the caller still owns the actor.
long cRace::addActor(long slot, cActor* actor) {
  if (actor == nullptr || slActorCount >= kSlots || slot < 0 || slot >= kSlots || apActor[slot] != nullptr) return -1;
  actor->pCourse = pCourse;
  // The course is set before this call so that init can use it. The time passed is relative to the
  // start base but ignores the clock offset: game time 12000 with base 2000 gives 10000.
  actor->init(slot,
              static_cast<int32_t>(static_cast<uint32_t>(cTimer::getGameTime()) - static_cast<uint32_t>(slStartBase)));
  apActor[slot] = actor;
  ++slActorCount;
  return slot;
}

void cRace::combineTexture() {
  if (pTextureCombiner == nullptr) return;
  // A set, so that a shape used by both cars is appended to the atlas only once.
  std::set<_sSerial::_sShape*> shapes;
  for (cActor* actor : apActor) {
    if (actor != nullptr && actor->pCarModel != nullptr) actor->pCarModel->enumShape(shapes);
  }
  for (_sSerial::_sShape* shape : shapes) pTextureCombiner->appendShape(shape);
  pTextureCombiner->combine(kAtlasWidth, kAtlasHeight, kAtlasLevels);
}

void cRace::combineCarObject() {
  for (cActor* actor : apActor) {
    if (actor == nullptr || actor->pCarModel == nullptr) continue;
    actor->pCarModel->combineCarObject(pTextureCombiner);
    actor->pCarModel->cacheCombinedShapes();
  }
}

// Undoes the combining and empties the combiner, but keeps the object itself; the destructor
// deletes it.
void cRace::splitTexture() {
  if (pTextureCombiner == nullptr) return;
  pTextureCombiner->split();
  pTextureCombiner->destroy();
}

// Fills the scene with borrowed pointers to the course, models and car states as they are at this
// moment. It has to be built again once an actor's state pointers change, and must not be used
// after those objects are gone.
void cRace::buildScene(iRaceLighter::sScene* scene) {
  if (scene == nullptr) return;
  scene->pCourse = pCourse;
  scene->vCar.resize(static_cast<size_t>(slActorCount));
  auto* aura = cAppModules::get().race.getCarAuraID;
  size_t n = 0;
  // The focus index counts in the car list, which skips empty slots: the local slot's entry,
  // or the first car when the local slot holds none.
  scene->ulFocusCar = 0;
  for (int32_t slot = 0; slot < kSlots && n < scene->vCar.size(); ++slot) {
    const cActor* actor = apActor[slot];
    if (actor == nullptr) continue;
    iRaceLighter::sScene::sCar& car = scene->vCar[n];
    car.pModel = actor->pCarModel;
    car.pState = actor->pCurrentCarState;
    car.pPrevState = actor->getPreviousState();
    car.fPathIndex = actor->fCoursePosition;
    car.bExterior = actor->slDrawMode != cActor::kDRAW_MODE_HIDDEN;
    // Keeps the slot number, which can differ from the list position: with slot 0 empty and the
    // local car in slot 1, the list has one entry with slIndex 1, and ulFocusCar is 0.
    car.slIndex = slot;
    car.slAuraID = aura != nullptr ? aura(actor->pCharacter) : 0;
    car.bFocus = slot == slLocalSlot;
    if (car.bFocus) scene->ulFocusCar = static_cast<uint32_t>(n);
    ++n;
  }
  // Trims the list to the cars really found, in case slActorCount was higher than the number of
  // filled slots.
  scene->vCar.resize(n);
  const int32_t mode = sessionMode();
  // False only for modes 7 to 12 inclusive; 6 and 13 both give true, as does a missing session.
  scene->bPlayerRace = cGameSession::_pInstance == nullptr || mode < 7 || mode > 12;
}

// The lighter and the effects share this one scene. It is refilled in place and not replaced, so
// the pointer the effect manager received stays valid until the destructor.
void cRace::ensureLightingScene() {
  if (pLightingScene == nullptr) pLightingScene = new iRaceLighter::sScene();
}

// Also called by reset, so the lighter is made only the first time and then initialized again with
// a rebuilt scene. The car programs are started even when no lighter can be made.
void cRace::initCarProgram() {
  const int32_t t =
      static_cast<int32_t>(static_cast<uint32_t>(cTimer::getGameTime()) - static_cast<uint32_t>(slStartBase));
  for (cActor* actor : apActor) {
    if (actor != nullptr && actor->pCarProgram != nullptr) actor->pCarProgram->init(static_cast<unsigned long>(t));
  }
  if (pRaceLighter == nullptr) {
    auto* make = cAppModules::get().race.newRaceLighter;
    pRaceLighter = make != nullptr ? make() : nullptr;
  }
  if (pRaceLighter == nullptr) return;
  ensureLightingScene();
  buildScene(pLightingScene);
  pRaceLighter->initialize(pLightingScene->pCourse);
}

// Like initCarProgram, it reuses an existing manager and refreshes the shared scene before
// initializing it. Without a factory the race simply runs without effects.
void cRace::initEffect(bool mode) {
  if (pEffectManager == nullptr) {
    auto* make = cAppModules::get().race.newEffectManager;
    pEffectManager = make != nullptr ? make() : nullptr;
  }
  if (pEffectManager == nullptr) return;
  ensureLightingScene();
  buildScene(pLightingScene);
  pEffectManager->initialize(pLightingScene, mode ? 1 : 0, iEffectManager::s_szConfigFileName);
}

void cRace::raceReady() {
  const int32_t mode = sessionMode();
  iStoreMonitor* monitor = iStoreMonitor::get();
  // Live casting needs all of this: the setting enabled, mode 2, 3 or 5, and a store monitor that
  // is linked to its pair. Otherwise no address or socket is created.
  if (storeLiveCastEnabled() && (mode == 2 || mode == 3 || mode == 5) && monitor != nullptr &&
      monitor->getLinkState() == iStoreMonitor::kLINK_LINKED) {
    cNetLiveRaceInfo info;
    buildLiveRaceInfo(info);
    monitor->requestLiveCasting(info);
    delete pLiveCastAddress;
    pLiveCastAddress = new cHostEntry();
    // The socket address fields are in network byte order, hence htons and htonl on the port and
    // the paired host.
    pLiveCastAddress->_addr.sin_family = AF_INET;
    pLiveCastAddress->_addr.sin_port = htons(kLiveCastPort);
    pLiveCastAddress->_addr.sin_addr.s_addr = htonl(monitor->getPairHost());
    // The address is replaced on each call, but an existing socket is kept and reused.
    if (pLiveCastSocket == nullptr) {
      auto* make = cAppModules::get().race.newLiveCastSocket;
      pLiveCastSocket = make != nullptr ? make() : nullptr;
      if (pLiveCastSocket != nullptr) pLiveCastSocket->open();
    }
  }

  if (pCourse != nullptr) {
    aProgress[slLocalSlot].lapShot.initialize(pCourse);
    // The other slot is 1 - slLocalSlot, which relies on the local slot being 0 or 1. It is
    // prepared only when two actors are present.
    if (slActorCount == 2) aProgress[1 - slLocalSlot].lapShot.initialize(pCourse);
  }

  cApplication* app = cApplication::pInst;
  // Rain is played only on a wet course and not in mode 12. exit destroys the ambient player again
  // under the same wet test.
  if (pCourse != nullptr && pCourse->isWet() && mode != 12 && app != nullptr) {
    iAppSound* sound = iAppSound::get();
    if (sound != nullptr && app->pCueSheetSE != nullptr && app->pAmbientSE != nullptr) {
      caPlayAudio* player = sound->play(app->pCueSheetSE, app->pAmbientSE, "rain");
      const uint8_t v = app->getModeVol(app->ucVolume[0][kSoundCategoryRain], app->ucVolume[2][kSoundCategoryRain],
                                        app->ucVolume[1][kSoundCategoryRain]);
      float volume = static_cast<float>(v) / 255.0f;
      // Scales 0-255 to 0-1 with a floor of 0.001. Only a setting of 0 reaches the floor, since 1
      // already gives about 0.0039.
      if (volume < 0.001f) volume = 0.001f;
      if (volume > 1.0f) volume = 1.0f;
      if (player != nullptr) sound->setVolume(player, volume);
    }
  }
}

// Prepares a retry of the same race: course, actors, local slot and combiner stay, while clocks,
// progress, scores and warnings return to their starting values. Only slRestartCount carries over,
// one higher each time.
void cRace::reset() {
  slClockOffset = kClockOffsetUnarmed;
  fGap = 0.0f;
  slLastExtendedCheckpoint = -1;
  ++slRestartCount;
  ucFirstTry = 1;
  ucCourseResult = 0;
  // Zeroed before initCarProgram below, which subtracts it; the car programs therefore start from
  // the full game time.
  slStartBase = 0;
  // The combined textures are taken apart before the actors and car programs are set up again.
  splitTexture();
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    if (apActor[slot] != nullptr) apActor[slot]->init(slot, slRaceTime);
    initSlot(slot);
  }
  for (int32_t& score : aslSectionScore) score = 0;
  slSectionScoreTotal = 0;
  initCarProgram();
  slFinishTime = 0;
  sequenceRecord = sSequenceRecord();
  if (pCourse != nullptr) pCourse->resetModel();
  ulLightButtonTime = _sSystem::getTime();
  slWarningSecond = kWarningSeconds;
  bWarningArmed = true;
  bExtensionCounting = false;
  slPendingExtension = 0;
  if (cGameSession* session = cGameSession::_pInstance) session->ulFlags &= ~kSessionFlagRaceInit;
}

// Ends the race's activity but deletes neither actors nor course; the destructor does that.
void cRace::exit() {
  termGhost();
  raceOver();
  for (cActor* actor : apActor) {
    if (actor != nullptr) actor->exit();
  }
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app != nullptr && sound != nullptr) {
    if (app->pMusicADX != nullptr) sound->stop(app->pMusicADX);
    if (pCourse != nullptr && pCourse->isWet() && app->pAmbientSE != nullptr) sound->destroyPlayer(app->pAmbientSE);
  }
  // Testing the address is enough for both objects, because raceReady creates the socket only
  // after the address. Nulling both lets the destructor skip them.
  if (pLiveCastAddress != nullptr) {
    delete pLiveCastAddress;
    pLiveCastAddress = nullptr;
    if (pLiveCastSocket != nullptr) {
      if (pLiveCastSocket->isOpen()) pLiveCastSocket->close();
      delete pLiveCastSocket;
      pLiveCastSocket = nullptr;
    }
  }
  bMirrorModel = false;
  iAppRenderer* renderer = iAppRenderer::get();
  // The back mirror and the clear mode belong to the shared renderer and scene manager, so they
  // are put back for whatever is drawn after the race.
  renderer->resetBackMirrorViewport();
  renderer->setEnableBackMirror(false);
  if (_sSceneManager* main = _sSceneManager::get(kMainSceneManager)) {
    // Only the first setting is forced to true; the depth flag and the background colour are
    // passed back as they were read.
    main->setViewportClearMode(true, main->isEnableClearDepth(), main->getBackgroundColor());
  }
}
