/*
 * Replays a recorded race as an attract sequence, driven by a phase number that onTick dispatches
 * on and that the tick functions advance. The first steps have the session make the race and take
 * the ghost, the load step fills that race with course, cars and camera, and the later steps run
 * the race clock through a time window and fade out. Update and draw compare the same phase with
 * thresholds, so the numeric order of the phases matters. The endings call kill, and onExit then
 * takes apart camera slot, overlay, race and session in that order.
 */
#include "game/attract/SeqSuperPlay.h"

#include <cmath>
#include <cstdlib>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/RaceCourse.h"
#include "game/attract/DemoCourseRefusal.h"
#include "game/attract/SequenceName.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/SuperPlayCamera.h"
#include "game/carsim/GhostCar.h"
#include "game/carsim/GhostResource.h"
#include "game/course/Course.h"
#include "game/input/Ui.h"
#include "game/race_screens/VostReplay2D.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostManager.h"

namespace {

cCameraChannel* mainChannel() {
  const cCameraInterface* cameras = cCameraInterface::_pInstance;
  return cameras != nullptr ? cameras->getMainChannel() : nullptr;
}

cVostManager* vost() { return cVostManager::g_pVostManager; }

// Without an application the volume is 0, so a music fade started from it begins at silence.
uint8_t musicVolume() {
  const cApplication* app = cApplication::pInst;
  if (app == nullptr) return 0;
  constexpr int32_t c = seqReplayBase::kMusicCategory;
  return app->getModeVol(app->ucVolume[0][c], app->ucVolume[2][c], app->ucVolume[1][c]);
}

// Tests bits 20 to 23 of the course key: 0x00100000 gives 1 and counts as night, 0x00200000 gives
// 2 and does not.
bool isNightCourse(uint32_t code) { return ((code >> 20) & 0xFu) == 1u; }

}  // namespace

// Indexed by the GHOSTTYPE value, so the entries must stay in the order of that enum (0, 1, 2).
const int32_t seqSuperPlay::sessionModeTbl[3] = {cGameSession::kSESSION_MODE_REPLAY, cGameSession::kSESSION_MODE_LIVE_VIEW,
                                                  cGameSession::kSESSION_MODE_REPLAY_2};
seqSuperPlay::GHOSTTYPE seqSuperPlay::_ghostType = seqSuperPlay::kGHOSTTYPE_LAST_RACE;

// The type is kept in a static member: constructing another replay changes it for one that is
// still running.
seqSuperPlay::seqSuperPlay(GHOSTTYPE type) {
  selector.terminate();
  _ghostType = type;
}

seqSuperPlay::~seqSuperPlay() {
  // Runs over both entries even when no car was loaded, so the two release calls have to cope with
  // a character that never got a texture or a sticker.
  for (cGhostCharacter& c : aChara) {
    c.destroyAvatarTexture();
    c.destoryUserTeamSticker();
  }
  selector.terminate();
}

void seqSuperPlay::makeName() { attract::nameSequence(*this, "SuperPlay"); }

// For a stock ghost, r picks where the 90 s begin. With start 0, end 190000 and r 150, r % 100 is
// 50, 50 x 100000 / 100 is 50000, and the window is 50000 to 140000. The product is taken before
// the division so that the hundredths are not lost.
void seqSuperPlay::replayWindow(GHOSTTYPE type, int32_t start, int32_t end, int32_t r, int32_t* first, int32_t* last) {
  if (type != kGHOSTTYPE_STOCK) {
    *first = start;
    *last = end;
    return;
  }
  // A race shorter than the window makes the factor negative: the stretch starts before the
  // recorded start, as the cabinet always did.
  *first = start + (r % 100) * (end - kWindowMs) / 100;
  *last = *first + kWindowMs;
}

void seqSuperPlay::onCreate(void*) {
  cUi::lightPatternMask[1] |= kLampView;
  auto* session = new cGameSession;  // publishes itself as the session
  session->initialize();
  session->slLocalSide = 0;
  pRace = nullptr;
  apActor[0] = apActor[1] = nullptr;
  pCamera = nullptr;
  slCounter = 0;
  // -1 means that no camera is registered; onExit removes a slot only when it is 0 or more.
  slCameraSlot = -1;
  slDisplayTime = -1;
  setPhase(kPHASE_INITIALIZE);
}

// Moves the race clock by its offset, chosen so that now - start base - offset equals the wanted
// time. With now 50000, base 20000 and raceTime 3000 the offset is 27000. The unsigned arithmetic
// lets the millisecond clock wrap without signed overflow.
void seqSuperPlay::setRaceTime(int32_t raceTime) {
  const uint32_t now = static_cast<uint32_t>(cTimer::getGameTime());
  pRace->slClockOffset = static_cast<int32_t>(now - static_cast<uint32_t>(pRace->slStartBase) - static_cast<uint32_t>(raceTime));
}

void seqSuperPlay::onTick(void*) {
  // 1. The race clock steps by the frame's game time through the scene selector's hook.
  if (pRace != nullptr && slPhase >= kPHASE_RACE) {
    // The selector may return another time than the one asked for. That is a jump in the replay,
    // so the camera is told to cut instead of following the cars across the gap.
    const long wanted = static_cast<long>(pRace->slRaceTime) + pacer.advance(cTimer::getGameTime());
    const long hooked = selector.hookRaceTime(wanted);
    setRaceTime(static_cast<int32_t>(hooked));
    if (pCamera != nullptr) {
      pCamera->bEnable = true;
      if (hooked != wanted) pCamera->requestCut();
    }
  }
  // 2.
  switch (slPhase) {
    case kPHASE_INITIALIZE:
      tickInitialize();
      break;
    case kPHASE_ANALYZE_GHOST:
      tickAnalyzeGhost();
      break;
    case kPHASE_LOAD_RESOURCE:
      tickLoadResource();
      break;
    case kPHASE_WAIT_LOAD:
      tickWaitLoadRecource();
      break;
    case kPHASE_RACE_WAIT:
      tickRaceWait();
      break;
    case kPHASE_RACE:
      tickRace();
      break;
    case kPHASE_WAIT_GOAL:
      tickWaitGoal();
      break;
    case kPHASE_ABORT:
      tickAbort();
      break;
    default:
      setPhase(kPHASE_INITIALIZE);
      break;
  }
  // The phase step above may have called kill or found no race, so both are checked before the
  // race is ticked.
  if (slState != kSTATE_RUNNING || pRace == nullptr) return;
  // 3, 4.
  if (slPhase >= kPHASE_LOAD_RESOURCE && slPhase <= kPHASE_ABORT) pRace->tick();
  if (slPhase > kPHASE_LOAD_RESOURCE) tickEffect(pRace);
}

// The counter makes the first call do the work and the next two only wait: it reads 1, 2, then 3,
// and 3 moves on. Only a stock ghost goes through the analysis.
void seqSuperPlay::tickInitialize() {
  if (slCounter == 0) {
    cGameSession* session = cGameSession::_pInstance;
    if (session != nullptr) {
      session->createRace(slHandle, static_cast<cGameSession::SESSION_MODE>(sessionModeTbl[_ghostType]), 0, nullptr);
      pRace = session->pRace;
    }
    const cApplication* app = cApplication::pInst;
    // Read after createRace, because making the race is what picks the ghost. A resource of
    // another type casts to null, which the load step treats as nothing to replay.
    pGhost = app != nullptr ? dynamic_cast<cGhostResource*>(app->ghost) : nullptr;
    selector.terminate();
    if (cVostManager* v = vost(); v != nullptr) v->startLoadingScreen(cVostManager::kLOADING_SCREEN_EVENT, true);
    slCounter = 1;
  } else {
    ++slCounter;
  }
  if (slCounter > 2) setPhase(_ghostType == kGHOSTTYPE_STOCK ? kPHASE_ANALYZE_GHOST : kPHASE_LOAD_RESOURCE);
}

void seqSuperPlay::tickEnumerateGhostFile() { setPhase(kPHASE_INITIALIZE); }
void seqSuperPlay::tickSelectGhostFile() { setPhase(kPHASE_INITIALIZE); }

// Repeats analysis slices until the selector reports 3 or 4, or until more than 10 ms of game time
// have gone; the rest continues on the next tick. The time is checked after a slice, so at least
// one runs per tick and a long one can exceed the budget.
void seqSuperPlay::tickAnalyzeGhost() {
  const int32_t begun = cTimer::getGameTime();
  for (;;) {
    const unsigned long state = selector.analyze();
    if (state == 3 || state == 4) {
      setPhase(kPHASE_LOAD_RESOURCE);
      return;
    }
    if (static_cast<int32_t>(static_cast<uint32_t>(cTimer::getGameTime()) - static_cast<uint32_t>(begun)) > kAnalyzeBudgetMs) return;
  }
}

void seqSuperPlay::tickLoadResource() {
  if (pRace == nullptr || pGhost == nullptr || pGhost->slCarNum <= 0) {
    // Nothing to replay (a stock ghost that did not load): no cars, no director, no overlay.
    kill();
    return;
  }
  // A course the demos found unraceable is skipped before it is built again; one found now is
  // skipped once built (no cars, no director, no overlay).
  if (attract::isRefusedDemoCourse(pGhost->ulCourseID)) {
    if (cVostManager* v = vost(); v != nullptr) v->stopLoadingScreen();
    kill();
    return;
  }
  // 1, 2.
  pRace->createCourse(pGhost->ulCourseID, false);
  if (attract::refuseDemoCourse(*pRace, pGhost->ulCourseID)) {
    if (cVostManager* v = vost(); v != nullptr) v->stopLoadingScreen();
    kill();
    return;
  }
  // The character and actor arrays hold two entries, so further cars of the ghost are ignored.
  const int32_t cars = pGhost->slCarNum < 2 ? pGhost->slCarNum : 2;
  for (int32_t i = 0; i < cars; ++i) {
    cGhostCharacter& chara = aChara[i];
    // The character points into the ghost's own data and the actor points to the character, so the
    // ghost and this object must both outlive the race's actors.
    chara.pInfo = &pGhost->aPlayerInfo[i];
    chara.createAvatarTexture();
    chara.car = cCarSpec();
    chara.car = pGhost->aPlayerInfo[i].carSpec;
    chara.createUserTeamSticker(const_cast<cUserTeamStickerData*>(&pGhost->getTeamSticker(i)));
    auto* program = new cGhostCar(pGhost, i);
    apActor[i] = new cActor(&chara, program);
    pRace->addActor(i, apActor[i]);
  }
  // 3, 4.
  pRace->initCarProgram();
  pCamera = new cSuperPlayCamera();
  pCamera->initialize(pRace->pCourse, apActor[0], apActor[1], kCameraSetName, pGhost->slPlayerIndex);
  // The director stays off while things load; onTick switches it on once the race phase is
  // reached.
  pCamera->bEnable = false;
  // 5.
  pRace->slLocalSlot = pGhost->slPlayerIndex;
  pRace->slBGMIndex = pGhost->scBGMIndex > 0 ? pGhost->scBGMIndex : cRace::kMusicDefault;
  // 6. A cut to the director; the former active camera becomes the previous one.
  if (cCameraChannel* channel = mainChannel(); channel != nullptr) {
    // From here the camera belongs with its slot: onExit removes the slot and only drops the
    // pointer. Without a channel nobody would take it, so it is deleted at once.
    slCameraSlot = channel->addCamera(pCamera);
    if (slCameraSlot >= 0) channel->setActive(slCameraSlot);
  } else {
    delete pCamera;
    pCamera = nullptr;
  }
  // 7.
  for (cActor* actor : apActor) {
    if (actor != nullptr) actor->slDrawMode = 0;
  }
  // 8.
  setPhase(kPHASE_WAIT_LOAD);
  const cVostManager* v = vost();
  // The hold applies only while the event loading screen is the one showing: at 40000 the race may
  // start after 50000. Otherwise -1 lets tickRaceWait go on without waiting.
  slDisplayTime = v != nullptr && v->getLoadingScreenType() == cVostManager::kLOADING_SCREEN_EVENT
                      ? static_cast<int32_t>(static_cast<uint32_t>(cTimer::getGameTime()) + kLoadingHoldMs)
                      : -1;
}

void seqSuperPlay::tickWaitLoadRecource() {
  // 1. The course model builds about 15 ms a tick.
  if (auto* course = dynamic_cast<cCourse*>(pRace->pCourse); course != nullptr && !course->waitCreateAsyncModel()) return;
  // 2. At most one car model runs its pending build commands a tick.
  for (cActor* actor : apActor) {
    iCarModel* model = actor != nullptr ? actor->pCarModel : nullptr;
    // A model that is incomplete but has no commands queued does not hold the phase back. The
    // return below leaves the combining steps for a tick on which neither car has work pending.
    if (model == nullptr || model->isCompletedLoading() || model->getUnprocessedCommandNumber() == 0) continue;
    model->update(nullptr, false);
    return;
  }
  // 3.
  pRace->combineTexture();
  pRace->combineCarObject();
  initEffect(pRace, nullptr);
  setPhase(kPHASE_RACE_WAIT);
}

void seqSuperPlay::tickRaceWait() {
  const int32_t now = cTimer::getGameTime();
  // 1. The loading screen stays up until the display time.
  if (slDisplayTime != -1 && static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(slDisplayTime)) <= 0) return;
  // 2.
  setRaceTime(0);
  pRace->slRaceTime = 0;
  pRace->slState = cRace::kRACE_STATE_START_READY;
  pRace->raceReady();
  // 3.
  long start = 0;
  long end = 0;
  pGhost->searchStartEndRaceTime(start, end);
  const int32_t r = _ghostType == kGHOSTTYPE_STOCK ? std::rand() : 0;
  replayWindow(_ghostType, static_cast<int32_t>(start), static_cast<int32_t>(end), r, &slReplayStart, &slReplayEnd);
  // 4 to 6; the race's first tick counts its frame from here.
  setRaceTime(slReplayStart);
  pacer.start(now);
  // The black cover is queued before the loading screen goes, so that the picture opens from
  // black.
  addTask(new cFadeInTask(kFadeInMs));
  if (cVostManager* v = vost(); v != nullptr) v->stopLoadingScreen();
  // 7. The ghost's player car first.
  pReplay2D = new cVostReplay2D();
  const bool second = pGhost->slPlayerIndex != 0;
  pReplay2D->initialize(apActor[second ? 1 : 0], apActor[second ? 0 : 1], pGhost->ulSessionMode, cVostReplay2D::kDISPTYPE_REPLAY);
  // 8.
  slDisplayTime = static_cast<int32_t>(static_cast<uint32_t>(now) + kOverlayDelayMs);
  setPhase(kPHASE_RACE);
}

void seqSuperPlay::tickRace() {
  const int32_t now = cTimer::getGameTime();
  // 1.
  if (slDisplayTime > 0 && static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(slDisplayTime)) > 0) {
    slDisplayTime = -1;
    if (pReplay2D != nullptr) pReplay2D->startDisp();
  }
  // 2.
  const int32_t t = pRace->computeRaceTime();
  const cGhostResource::RECORD* last = pGhost->getFrameCount() > 0 ? pGhost->record(0, pGhost->getFrameCount() - 1) : nullptr;
  // The replay ends at the window's end or once the clock has passed car 0's last record,
  // whichever comes first; a ghost without frames ends on the first race tick.
  const bool goesOn = t < slReplayEnd && pGhost->getFrameCount() > 0 && last != nullptr && t <= last->slTime && pGhost->slCarNum > 0;
  if (goesOn) return;
  // 3.
  addTask(new cFadeOutTask(kFadeOutMs));
  addTask(new cBgmFadeOutTask(kFadeOutMs, musicVolume()));
  // The counter becomes the end time of the fade: 60000 gives 61500. The race clock and the cars
  // keep moving under the fade, because onTick still steps them in this phase.
  slCounter = static_cast<int32_t>(static_cast<uint32_t>(now) + kFadeOutMs);
  setPhase(kPHASE_WAIT_GOAL);
}

void seqSuperPlay::tickWaitGoal() {
  if (static_cast<int32_t>(static_cast<uint32_t>(cTimer::getGameTime()) - static_cast<uint32_t>(slCounter)) <= 0) return;
  termEffect();
  releaseOverlay();
  kill();
}

void seqSuperPlay::tickAbort() { tickWaitGoal(); }

void seqSuperPlay::onUpdate(void*) {
  if (slPhase <= kPHASE_LOAD_RESOURCE || pRace == nullptr) return;
  pRace->update();
  updateEffect(pRace);
}

// Aims light 0 along the negated third row of the view matrix, tilted down by 0.2. A row of (0, 0,
// 1) gives (0, -0.2, -1), normalised to about (0, -0.196, -0.981). A zero vector is left as it is,
// to avoid dividing by zero.
void seqSuperPlay::aimNightLight() const {
  const cCameraChannel* channel = mainChannel();
  const cCamera* camera = channel != nullptr ? channel->getCamera(channel->slActive) : nullptr;
  cRenderer* renderer = cRenderer::getInstance();
  if (camera == nullptr || renderer == nullptr) return;
  const _sSerial::_sVector3d b{camera->mtxView.m[2][0], camera->mtxView.m[2][1], camera->mtxView.m[2][2]};
  _sSerial::_sVector3d d{-b.x, -0.2f - b.y, -b.z};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (length > 0.0f) d = {d.x / length, d.y / length, d.z / length};
  renderer->setLightDirection(cRenderer::kLIGHT_0, d);
}

void seqSuperPlay::onDraw(void*) {
  if (slPhase < kPHASE_LOAD_RESOURCE || pRace == nullptr) return;
  // The replay aims the main light itself (on a night course, below): the race's lighter must
  // never aim it from the camera, whichever camera films.
  pRace->bCourseRelight = false;
  if (pRace->pCourse != nullptr && isNightCourse(pRace->pCourse->getCourseKey())) aimNightLight();
  drawEffect(pRace);
  pRace->draw();
  // Drawn last so that it lies over the race.
  if (pReplay2D != nullptr) pReplay2D->draw();
}

bool seqSuperPlay::parentSignalHandler(long sender, long signal, void*) {
  if (sender != slParent) return false;
  slResult = static_cast<int32_t>(signal);
  // Up to this phase the loading screen may still be up; tickRaceWait takes it down when the race
  // starts.
  if (slPhase <= kPHASE_RACE_WAIT) {
    if (cVostManager* v = vost(); v != nullptr) v->stopLoadingScreen();
  }
  termEffect();
  releaseOverlay();
  kill();
  return true;
}

void seqSuperPlay::onExit(void*) {
  cApplication* app = cApplication::pInst;
  if (iAppSound* sound = iAppSound::get(); sound != nullptr && app != nullptr && app->pMusicADX != nullptr) {
    sound->stop(app->pMusicADX);
    // The fade may have turned the player down, so its volume is put back after the stop for
    // whatever plays next.
    sound->setOutVolume(app->pMusicADX, sound->adxvolumetbl(musicVolume()));
  }
  if (cCameraChannel* channel = mainChannel(); channel != nullptr && slCameraSlot >= 0) channel->remove(slCameraSlot);
  slCameraSlot = -1;
  pCamera = nullptr;
  termEffect();
  releaseOverlay();
  cGameSession* session = cGameSession::_pInstance;
  if (pRace != nullptr) {
    // The race has to go while the session still exists, since the session destroys it; the
    // session itself is deleted last.
    pRace->exit();
    if (session != nullptr) session->destroyRace();
    pRace = nullptr;
  }
  apActor[0] = apActor[1] = nullptr;  // the race owned them
  selector.terminate();
  resetRenderState();
  delete session;
  cGameSession::_pInstance = nullptr;
  cUi::lightPatternMask[1] &= ~kLampView;
}
