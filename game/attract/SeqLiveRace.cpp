/*
 * Steps a view of another cabinet's race through its phases, with at most one phase handler per
 * tick. Set-up refuses the offer or builds the session, UDP client and race; loading adds cars and
 * cameras; the sync phase turns the caster's clock into a local start time; the race phase polls
 * the watcher for conditions and for silence. The cars are registered with the watcher as
 * receivers, so network data reaches the race through it. onExit() takes down what was built, in
 * an order that depends on who points to whom.
 */
#include "game/attract/SeqLiveRace.h"

#include <arpa/inet.h>

#include <cmath>
#include <cstring>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/CourseTable.h"
#include "game/app/seam/RaceCourse.h"
#include "game/attract/DemoCourseRefusal.h"
#include "game/attract/SequenceName.h"
#include "game/attract/UDPVLWatcher.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/CarCameras.h"
#include "game/camera/LiveCamera.h"
#include "game/camera/ViewerCamera.h"
#include "game/carmodel/CarState.h"
#include "game/carsim/StreamCar.h"
#include "game/course/Course.h"
#include "game/input/Ui.h"
#include "game/network/StoreMonitor.h"
#include "game/network/UDPClient.h"
#include "game/playerdata/LiveCharacter.h"
#include "game/race_screens/VostReplay2D.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostManager.h"

namespace {

cCameraChannel* mainChannel() {
  const cCameraInterface* cameras = cCameraInterface::_pInstance;
  return cameras != nullptr ? cameras->getMainChannel() : nullptr;
}

// The subtraction is done unsigned so that a wrapped game timer still gives the right distance:
// now -2147483648 and then 2147483647 give 1. It holds while the two times lie less than 2^31 ms
// apart.
int32_t since(int32_t now, int32_t then) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}

uint8_t musicVolume() {
  const cApplication* app = cApplication::pInst;
  if (app == nullptr) return 0;
  constexpr int32_t c = seqReplayBase::kMusicCategory;
  return app->getModeVol(app->ucVolume[0][c], app->ucVolume[2][c], app->ucVolume[1][c]);
}

void backMirrorOff() {
  if (cRenderer* r = cRenderer::getInstance(); r != nullptr) r->bDrawBackMirror = false;
}

// A missing monitor reads as idle, so the loading and sync phases end the view just as they do for
// a cast that stopped.
int32_t castRole() {
  const cStoreMonitor* m = cStoreMonitor::_pInstance;
  return m != nullptr ? m->slLiveCastState.load() : cStoreMonitor::kLIVECAST_IDLE;
}

bool castRunning() {
  const cStoreMonitor* m = cStoreMonitor::_pInstance;
  return m != nullptr && m->bLiveCastRunning.load();
}

// Waits on an actor's car model: runs its pending build commands; true while it holds the wait.
bool modelHolds(cActor* actor) {
  iCarModel* model = actor != nullptr ? actor->pCarModel : nullptr;
  if (model == nullptr) return false;
  // The update comes before the test, so the answer reflects the work done in this call.
  model->update(nullptr, false);
  return !model->isCompletedLoading() || model->getUnprocessedCommandNumber() != 0;
}

}  // namespace

// onExit() nulls both entries after freeing them, so this frees characters only when that teardown
// did not run.
seqLiveRace::~seqLiveRace() {
  delete apChara[0];
  delete apChara[1];
}

void seqLiveRace::makeName() { attract::nameSequence(*this, "LiveRace"); }

void seqLiveRace::tellCaster(uint32_t code) {
  if (cStoreMonitor* m = cStoreMonitor::_pInstance; m != nullptr) m->sendLiveCastingCtrl(static_cast<CMD_LIVECAST_CTRL>(code));
}

void seqLiveRace::stopLoadingScreen() {
  if (cVostManager* v = cVostManager::g_pVostManager; v != nullptr && v->isLoadingScreen()) v->stopLoadingScreen();
}

// Ends the view without a fade and leaves slResult alone; overlay, cameras and race are left to
// onExit().
void seqLiveRace::endView() {
  stopLoadingScreen();
  kill();
}

void seqLiveRace::onCreate(void*) {
  cUi::lightPatternMask[1] |= kLampView;
  bSetup = false;
  apChara[0] = apChara[1] = nullptr;
  setPhase(kPHASE_INITIALIZE);
}

void seqLiveRace::onTick(void*) {
  bool raceTicks = false;
  switch (slPhase) {
    case kPHASE_INITIALIZE:
      tickInitialize();
      break;
    case kPHASE_LOAD_RESOURCE:
      tickLoadResource();
      break;
    case kPHASE_WAIT_ASYNC_LOAD:
      tickWaitAsyncLoad();
      break;
    case kPHASE_SYNC_WAIT:
      tickSyncWait();
      raceTicks = true;
      break;
    case kPHASE_SYNC_ERROR:
      raceTicks = true;
      break;
    case kPHASE_RACE:
      tickRace();
      raceTicks = true;
      break;
    case kPHASE_ABORT_WAIT:
      tickAbortWait();
      raceTicks = true;
      break;
    case kPHASE_ABORT:
      tickAbort();
      raceTicks = true;
      break;
    default:
      break;
  }
  // The state is read after the phase handler, so a sequence that has stopped running by then gets
  // no further race tick. The phase was read before it, so the tick that moves from sync to race
  // already ticks the race.
  if (raceTicks && pRace != nullptr && slState == kSTATE_RUNNING) {
    pRace->tick();
    tickEffect(pRace);
  }
}

// Takes two ticks when all goes well: the first builds everything and sets bSetup, the second sees
// the flag and moves to loading.
void seqLiveRace::tickInitialize() {
  // 1.
  if (bSetup) {
    setPhase(kPHASE_LOAD_RESOURCE);
    return;
  }
  // 2.
  cStoreMonitor* monitor = cStoreMonitor::_pInstance;
  const sHostStatus* pair = monitor != nullptr ? monitor->getPairHost() : nullptr;
  if (pair == nullptr || pair->ulAddress == 0) {
    // pRace is still null on this and the next two refusals, and onExit() sends its cancel only
    // when there is a race, so the caster has to be told here.
    tellCaster(kLIVECAST_WATCHER_CANCELS);
    kill();
    return;
  }
  // 3. The set-up comes from the other cabinet: one that cannot be built on is refused.
  setup = monitor->liveRaceInfo;
  const iCourseTable* courses = iCourseTable::get();
  if (!cUDPVLWatcher::checkSetup(setup, courses != nullptr ? courses->getCourseCount() : 0)) {
    tellCaster(kLIVECAST_WATCHER_CANCELS);
    kill();
    return;
  }
  // A course the demos found unraceable here is not built again.
  if (attract::isRefusedDemoCourse(setup.ulCourseKey)) {
    tellCaster(kLIVECAST_WATCHER_CANCELS);
    kill();
    return;
  }
  // 4, 5. Only the paired host's datagrams, on the live-cast port.
  pClient = new cUDPClient();
  pClient->initialize();
  cUDPClient::_pInstance = pClient;
  auto* session = new cGameSession;  // publishes itself as the session
  session->initialize();
  session->slLocalSide = 0;
  cHostEntry host;
  host._addr.sin_family = AF_INET;
  // The port and the paired address are kept in host byte order; the socket structure needs
  // network order.
  host._addr.sin_port = htons(kPort);
  host._addr.sin_addr.s_addr = htonl(pair->ulAddress);
  pClient->create(host, host);
  // 6.
  pWatcher = new cUDPVLWatcher();
  pClient->addWatcher(pWatcher);
  // -1 marks a camera without a slot, which onExit() skips, and an overlay time that is not armed,
  // which tickRace() skips.
  slOrbitCamera = slChaseCamera = slLiveCamera = -1;
  slDisplayTime = -1;
  // 7.
  session->slLocalSide = setup.slLocalSlot;
  session->createRace(slHandle, cGameSession::kSESSION_MODE_LIVE_VIEW, 0, nullptr);
  pRace = session->pRace;
  // Music 0 in the set-up means no choice: the index the race already has stays.
  if (setup.slMusic != 0) pRace->slBGMIndex = setup.slMusic;
  // 8.
  pRace->createCourse(setup.ulCourseKey, true);
  // One found now ends the view (its exit tells the caster) rather than show an empty road.
  if (attract::refuseDemoCourse(*pRace, setup.ulCourseKey)) {
    kill();
    return;
  }
  if (cVostManager* v = cVostManager::g_pVostManager; v != nullptr) v->startLoadingScreen(cVostManager::kLOADING_SCREEN_EVENT, true);
  bSetup = true;
}

void seqLiveRace::tickLoadResource() {
  if (slStep++ == 0) return;  // the first tick of the phase waits
  // 1.
  cLiveNetCar* cars[2] = {nullptr, nullptr};
  // cars and apChara hold two entries, so the actor count that passed checkSetup() must not exceed
  // 2.
  for (int32_t i = 0; i < setup.slActorCount; ++i) {
    apChara[i] = new cLiveCharacter(setup.chara[i]);
    apChara[i]->createAvatarTexture();
    apChara[i]->createUserTeamSticker();
    cars[i] = new cLiveNetCar(i);
    // The actor gets the character's pointer, but this class keeps ownership and deletes it in
    // onExit() once the race is destroyed.
    pRace->addActor(i, new cActor(apChara[i], cars[i]));
  }
  // 2. The receivers before the count that lets the receive job use them.
  pRace->initCarProgram();
  pWatcher->setReceivers(cars[0], cars[1], cars[1] != nullptr ? 2 : 1);
  // 3, 4.
  cActor* player = pRace->getLocalActor();
  cActor* other = pRace->slActorCount == 2 ? pRace->getOtherActor() : nullptr;
  if (cCameraChannel* channel = mainChannel(); channel != nullptr) {
    auto* chase = new cBackViewCamera;
    cActor* first = pRace->getActor(0);
    // The camera gets the address of the actor's pointer, not the state itself, so it follows when
    // pCurrentCarState is switched to another state.
    chase->ppCarState = first != nullptr ? &first->pCurrentCarState : nullptr;
    auto* course = dynamic_cast<cCourse*>(pRace->pCourse);
    chase->pCollision = course != nullptr ? course->getCollision() : nullptr;
    slChaseCamera = channel->addCamera(chase);
    // Without a slot onExit() cannot remove this camera, so its pointer into the actor is dropped
    // at once.
    if (slChaseCamera < 0) chase->ppCarState = nullptr;
    slOrbitCamera = channel->addCamera(new cOrbitCamera);
    auto* live = new cLiveCamera;
    live->initialize(pRace->pCourse, player, other, kCameraSetName, 0);
    slLiveCamera = channel->addCamera(live);
    if (slLiveCamera >= 0) channel->setActive(slLiveCamera);
  }
  // 5.
  setPhase(kPHASE_WAIT_ASYNC_LOAD);
}

// Polled each tick until nothing holds it. The waits run in sequence: the second car's build
// commands are not run here until the course and the first car are done.
void seqLiveRace::tickWaitAsyncLoad() {
  // 1.
  if (castRole() == cStoreMonitor::kLIVECAST_IDLE) {
    endView();
    return;
  }
  // 2, 3.
  if (auto* course = dynamic_cast<cCourse*>(pRace->pCourse); course != nullptr && !course->waitCreateAsyncModel()) return;
  if (modelHolds(pRace->getActor(0))) return;
  if (pRace->slActorCount == 2 && modelHolds(pRace->getActor(1))) return;
  // 4.
  pRace->combineTexture();
  pRace->combineCarObject();
  pRace->initEffect(false);
  backMirrorOff();
  if (cActor* player = pRace->getLocalActor(); player != nullptr && player->pCarModel != nullptr) {
    player->pCarModel->setEnableDrawMirroredModel(false);
  }
  initEffect(pRace, nullptr);
  // 5.
  tellCaster(kLIVECAST_WATCHER_READY);
  setPhase(kPHASE_SYNC_WAIT);
}

void seqLiveRace::tickSyncWait() {
  const int32_t now = cTimer::getGameTime();
  // 1.
  if (slStep++ == 0) slSyncDeadline = static_cast<int32_t>(static_cast<uint32_t>(now) + kSyncWindowMs);
  // 2.
  const int32_t clock = pWatcher->getLastClock();
  // Below 1 there is no usable caster clock yet. The start base is the local time at which that
  // clock would have read 0: now 50000 and clock 1200 give 48800. It is worked out again on each
  // tick until the cast runs, so the race starts from the newest clock.
  if (clock >= 1) {
    pRace->slStartBase = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(clock));
    if (castRunning()) {
      stopLoadingScreen();
      pRace->slClockOffset = since(now, pRace->slStartBase);
      pRace->slState = cRace::kRACE_STATE_START_READY;
      pRace->raceReady();
      backMirrorOff();
      pReplay2D = new cVostReplay2D();
      // Packs two low bytes into one code, flags above session mode: flags 0x03 and mode 0x05 give
      // 0x0305.
      const uint32_t code = ((static_cast<uint32_t>(setup.slModeFlags) & 0xFFu) << 8) | (static_cast<uint32_t>(setup.slSessionMode) & 0xFFu);
      pReplay2D->initialize(pRace->getLocalActor(), pRace->slActorCount == 2 ? pRace->getOtherActor() : nullptr, code,
                            cVostReplay2D::kDISPTYPE_LIVE);
      slDisplayTime = static_cast<int32_t>(static_cast<uint32_t>(now) + kOverlayDelayMs);
      setPhase(kPHASE_RACE);
    }
  }
  // 3.
  if (castRole() != cStoreMonitor::kLIVECAST_IDLE && since(now, slSyncDeadline) <= 0) return;
  endView();
}

void seqLiveRace::tickRace() {
  const int32_t now = cTimer::getGameTime();
  // 1.
  if (since(since(now, pRace->slStartBase), pWatcher->getLastClock()) > kLinkLossMs || !castRunning()) endView();
  // 2.
  if (slDisplayTime > 0 && since(now, slDisplayTime) > 0) {
    slDisplayTime = -1;
    if (pReplay2D != nullptr) pReplay2D->startDisp();
  }
  // 3.
  for (int32_t i = 0; i < pRace->slActorCount && i < 2; ++i) {
    cActor* actor = pRace->getActor(i);
    const int32_t condition = pWatcher->getCondition(i);
    // The first car found finished or inactive ends the race for both. The early return means this
    // condition is not handed to its actor, and a later car is not looked at.
    if (condition == cActor::kCONDITION_GOAL || condition == cActor::kCONDITION_END || condition == cActor::kCONDITION_INACTIVE) {
      slEndTime = static_cast<int32_t>(static_cast<uint32_t>(now) + kGoalWaitMs);
      setPhase(kPHASE_ABORT_WAIT);
      return;
    }
    // A word the actors do not know is not handed on.
    if (actor != nullptr && cUDPVLWatcher::isActorCondition(condition)) {
      actor->setCondition(static_cast<cActor::ACTOR_CONDITION>(condition), 0);
    }
  }
}

// slEndTime serves twice, first for the goal wait and then for the fade. A goal at 100000 waits
// past 102000; if the next tick comes at 102016, the fade starts there and tickAbort() ends the
// view after 103016.
void seqLiveRace::tickAbortWait() {
  const int32_t now = cTimer::getGameTime();
  if (since(now, slEndTime) <= 0) return;
  addTask(new cFadeOutTask(kFadeMs));
  addTask(new cBgmFadeOutTask(kFadeMs, musicVolume()));
  slEndTime = static_cast<int32_t>(static_cast<uint32_t>(now) + kFadeMs);
  setPhase(kPHASE_ABORT);
}

void seqLiveRace::tickAbort() {
  if (since(cTimer::getGameTime(), slEndTime) <= 0) return;
  stopLoadingScreen();
  termEffect();
  // releaseOverlay() nulls its pointer, so the second call from onExit() does nothing.
  releaseOverlay();
  kill();
}

void seqLiveRace::onUpdate(void*) {
  if (slPhase < kPHASE_WAIT_ASYNC_LOAD || pRace == nullptr) return;
  cCameraChannel* channel = mainChannel();
  // The orbit camera is aimed only while active, and before the race update, so it uses the car
  // state as it stood before that update. The cast relies on this slot holding the cOrbitCamera
  // that tickLoadResource() put there.
  if (channel != nullptr && slOrbitCamera >= 0 && channel->slActive == slOrbitCamera) {
    auto* orbit = static_cast<cOrbitCamera*>(channel->getCamera(slOrbitCamera));
    const cActor* first = pRace->getActor(0);
    if (orbit != nullptr && first != nullptr && first->pCurrentCarState != nullptr) {
      orbit->v3Interest = first->pCurrentCarState->position;
      orbit->setRotY(first->pCurrentCarState->rotation.y);
    }
  }
  pRace->update();
  updateEffect(pRace);
}

void seqLiveRace::drawRace() {
  // At night the light follows the camera: the view matrix's third row is negated, tilted down by
  // 0.2 and normalised. A row of (0, 0, 1) gives (0, -0.2, -1), then about (0, -0.196, -0.981).
  // The length test avoids dividing by zero.
  if (pRace->pCourse != nullptr && pRace->pCourse->isNight()) {
    const cCameraChannel* channel = mainChannel();
    const cCamera* camera = channel != nullptr ? channel->getCamera(channel->slActive) : nullptr;
    cRenderer* renderer = cRenderer::getInstance();
    if (camera != nullptr && renderer != nullptr) {
      const _sSerial::_sVector3d b{camera->mtxView.m[2][0], camera->mtxView.m[2][1], camera->mtxView.m[2][2]};
      _sSerial::_sVector3d d{-b.x, -0.2f - b.y, -b.z};
      const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      if (length > 0.0f) d = {d.x / length, d.y / length, d.z / length};
      renderer->setLightDirection(cRenderer::kLIGHT_0, d);
    }
  }
  drawEffect(pRace);
  if (pReplay2D != nullptr) pReplay2D->draw();
}

// The sync phases draw nothing. In the race phases drawRace() goes first, so the light direction
// and any camera cut are set before the race is drawn.
void seqLiveRace::onDraw(void*) {
  if (pRace == nullptr) return;
  if (slPhase == kPHASE_WAIT_ASYNC_LOAD) {
    pRace->draw();
  } else if (slPhase >= kPHASE_RACE && slPhase <= kPHASE_ABORT) {
    drawRace();
    pRace->draw();
  }
}

bool seqLiveRace::parentSignalHandler(long sender, long signal, void*) {
  // Another live-cast offer while one is shown changes nothing.
  if (signal == 5) return true;
  if (sender != slParent) return false;
  stopLoadingScreen();
  slResult = static_cast<int32_t>(signal);
  // Needed here for a view stopped before it has a race, as onExit() would then send nothing.
  tellCaster(kLIVECAST_WATCHER_CANCELS);
  termEffect();
  releaseOverlay();
  kill();
  return true;
}

void seqLiveRace::onExit(void*) {
  if (pRace != nullptr) {
    tellCaster(kLIVECAST_WATCHER_CANCELS);
    termEffect();
    releaseOverlay();
    // The cameras go while the race still exists, because they were given pointers to its course
    // and actors.
    if (cCameraChannel* channel = mainChannel(); channel != nullptr) {
      for (int32_t* slot : {&slOrbitCamera, &slChaseCamera, &slLiveCamera}) {
        if (*slot >= 0) channel->remove(*slot);
        *slot = -1;
      }
    }
    pRace->exit();
    // The watcher leaves the client's table (waiting for a dispatch into it) before it goes.
    if (pClient != nullptr && pWatcher != nullptr) pClient->removeWatcher(pWatcher);
    delete pWatcher;
    pWatcher = nullptr;
    // Cleared only if it still names this client, so another published client is kept.
    if (cUDPClient::_pInstance == pClient) cUDPClient::_pInstance = nullptr;
    delete pClient;
    pClient = nullptr;
    cGameSession* session = cGameSession::_pInstance;
    if (session != nullptr) session->destroyRace();
    pRace = nullptr;
    // Freed after destroyRace(), since the race's actors were built on these characters.
    for (cLiveCharacter*& c : apChara) {
      delete c;
      c = nullptr;
    }
    delete session;
    cGameSession::_pInstance = nullptr;
    resetRenderState();
  }
  // Outside the race test, so the lamp bit set in onCreate() is also cleared for a refused view.
  cUi::lightPatternMask[1] &= ~kLampView;
}
