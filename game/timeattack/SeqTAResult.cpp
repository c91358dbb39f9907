// seqTAResult: the time-attack result, its rank-in banner and the rival's comment.
#include "game/timeattack/SeqTAResult.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RecordData.h"
#include "game/app/Timer.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/OnlineService.h"
#include "game/app/seam/RaceCourse.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/camera/RinCamera.h"
#include "game/character/DemoAudio.h"
#include "game/character/DemoCharacter.h"
#include "game/character/RivalObject.h"
#include "game/character/RivalScene.h"
#include "game/character/RivalSceneDB.h"
#include "game/effect/TimeRecord.h"
#include "game/input/Ui.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/ResultCar.h"
#include "game/race_screens/VostBackGroundResult.h"
#include "game/race_screens/VostResultTA.h"
#include "game/race_screens/VostResultTABalloon.h"
#include "game/race_screens/VostScreenShotRequest.h"
#include "game/race_screens/VostTARankIn.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostObject.h"
#include "game/screens2d/VostPath.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/aftergame/SeqEventResult.h"
#include "game/timeattack/SeqTARace.h"
#include "game/util/Utility.h"
#include "kit2d/math/qet_matrix.h"

// ---- The comment tables ------------------------------------------------------------------------

namespace {

cGameSession* resultSession() { return cGameSession::_pInstance; }
cRace* resultRace() {
  cGameSession* s = resultSession();
  return s != nullptr ? s->pRace : nullptr;
}
// The pointer leads into the session's own player object, so writes through it (points, time
// records) change the session's data directly. It is null without a session or a player.
cPlayerData* resultPlayer() {
  cGameSession* s = resultSession();
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}
// The game clock is used as a signed value. Deadlines and differences built from it are computed
// unsigned and cast back, so a wrapping clock causes no signed overflow.
int32_t gameNow() { return static_cast<int32_t>(cTimer::getGameTime()); }

uint32_t realSystemTime() { return _sSystem::getTime(); }

// The volume is limited to 0..255 before the cast to a byte; without that, 256 would become 0 and
// -1 would become 255.
void setMusicVolume(int32_t volume) {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pMusicADX == nullptr) return;
  const int32_t v = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
  sound->setOutVolume(app->pMusicADX, sound->adxvolumetbl(static_cast<uint8_t>(v)));
}

// Reads the button's state word directly, so a button that is still down counts here. startPressed
// asks seqcommon instead.
bool startHeld() {
  const cUi* ui = seqcommon::ui();
  return ui != nullptr && (ui->ulSts & cUi::kBTN_START) != 0;
}
bool startPressed() { return seqcommon::isStartPressed(); }

// The low byte of the course key selects the course; direction and weather are read from the same
// key through iRaceCourse. A key of 0x0103 asks for course 3.
const cCourseData* raceCourseData(const cRace* race) {
  const cCourseDB* db = cCourseDB::_pInstance;
  if (db == nullptr || race == nullptr) return nullptr;
  return db->getCourse(static_cast<int32_t>(race->getCourseKey() & 0xFFu));
}

// The race's section times of the local player and their number.
const int32_t* sectionTimes(const cRace* race) {
  // The race keeps ownership of the array. Read it only up to the section count and only while the
  // race exists.
  return race != nullptr ? race->apSectionTime[race->slLocalSlot].get() : nullptr;
}
bool reachedGoal(const cRace* race) { return race != nullptr && race->slAbortReason == cRace::kABORT_REASON_GOAL; }

cVostBackGroundResult* resultBackground(bool blend) {
  cVostManager* m = cVostManager::g_pVostManager;
  if (m == nullptr) return nullptr;
  return blend ? m->getBackGroundResultBlend() : m->getBackGroundResult();
}

// All the conditions must hold. The answer decides whether the rank-in banner uses the nationwide
// rank or the in-store rank alone.
bool networkUsable() {
  const cGameSession* s = resultSession();
  const iNetworkStatus* n = iNetworkStatus::get();
  return s != nullptr && (s->ulFlags & cGameSession::kSTATUS_OFFLINE) == 0 && n != nullptr && n->isEthernetLinkUp() &&
         !n->isNetworkErrorPending() && n->isOstravAuthorized() && n->isFullyOnline();
}

// Takes the pointer by reference so that the caller's member itself becomes null. A second call
// then does nothing, which releaseObjects needs because both onExit and the destructor run it.
template <class T>
void destroyEffect(T*& effect) {
  if (effect == nullptr) return;
  effect->destroy();
  delete effect;
  effect = nullptr;
}

}  // namespace

seqTAResult::seqTAResult() { setPhase(kPHASE_RESULT); }

// After a normal exit releaseObjects finds its pointers already null. The voice player is deleted
// here because termRivalCharacter only terminates it.
seqTAResult::~seqTAResult() {
  releaseObjects();
  delete pVoice;
  pVoice = nullptr;
}

// The balloon has terminate() in place of destroy(), so it cannot go through destroyEffect. The
// result car gives back the render state it changed before it is destroyed.
void seqTAResult::releaseObjects() {
  destroyEffect(pResult);
  if (pBalloon != nullptr) pBalloon->terminate();
  delete pBalloon;
  pBalloon = nullptr;
  destroyEffect(pRequest);
  termRivalCharacter();
  if (pResultCar != nullptr) {
    pResultCar->restoreRenderState();
    pResultCar->destroy();
  }
  delete pResultCar;
  pResultCar = nullptr;
  destroyEffect(pRankIn);
}

void seqTAResult::makeName() {
  setName("TAResult");
}

// When _pSystemTime is set it replaces the system clock. Such a clock must advance by itself,
// because pace() loops until the time has moved on.
uint32_t seqTAResult::systemTime() const { return _pSystemTime != nullptr ? _pSystemTime() : realSystemTime(); }

// Blocks the calling thread until more than slPacingMs has passed since the last paced tick. The
// signed view of the unsigned difference survives a wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
void seqTAResult::pace() {
  // At most one paced tick per interval: the wait is on the system clock, not the game clock.
  while (static_cast<int32_t>(systemTime() - ulLastTick) <= slPacingMs) {
  }
  // The clock is read again after the wait, so the next interval starts from the real end of this
  // one and a late tick is not made up by shorter ones.
  ulLastTick = systemTime();
}

// The limits are applied in 64 bits, before the value is narrowed to 32.
int32_t seqTAResult::clampPoints(int64_t points) {
  return static_cast<int32_t>(points < 0 ? 0 : (points > kPointsMax ? kPointsMax : points));
}

// Compares the text and not the pointer, and a null line counts as empty too.
bool seqTAResult::isEmptyLine(const char* line) { return line == nullptr || std::strcmp(line, emptyString) == 0; }

// Ranks are stored from 0 and shown from 1, so rank 0 is printed as 1. kNoRank is tested first and
// gives dashes; otherwise it would be printed as a number.
void seqTAResult::rankText(uint16_t rank, bool chinese, char* out, size_t size) {
  if (out == nullptr || size == 0) return;
  if (rank == kNoRank) {
    std::snprintf(out, size, "%s", chinese ? "$f[0]----$f名 " : "----位 ");
  } else {
    std::snprintf(out, size, chinese ? "$f[0]%ld$f名 " : "%ld位 ", static_cast<long>(rank) + 1);
  }
}

// A row holds two scenes for each of three ranks, indexed rank * 2 + rival: rank 1 with rival 1 is
// entry 3. The checks keep the index in 0..5. An unknown course gives null, and the caller then
// shows no scene.
const seqTAResult::sSceneDef* seqTAResult::findScene(const char* courseName, int32_t rank, int32_t rival) {
  if (courseName == nullptr || rank < 0 || rank > 2 || rival < 0 || rival > 1) return nullptr;
  for (const sCourseRow& row : _defTbl) {
    if (std::strcmp(row.name, courseName) == 0) return row.scene[rank * 2 + rival];
  }
  return nullptr;
}

// Grades the run from 0 (best) to 2. A run without a total time, or a course without data, gets 2,
// so the result is a valid rank index for findScene in any case.
int32_t seqTAResult::evaluateRank(long totalMs) const {
  if (totalMs <= 0) return 2;
  const cRace* race = resultRace();
  const cCourseData* c = raceCourseData(race);
  if (c == nullptr) return 2;
  const uint32_t key = race->getCourseKey();
  // Four variants of the course: a non-zero direction adds 2 and weather 1 adds 1. The reverse of
  // that is entry 0, and direction 1 with weather 1 is entry 3.
  const int32_t index = static_cast<int32_t>((iRaceCourse::direction(key) != 0 ? 1 : 0) * 2 + (iRaceCourse::weather(key) == 1 ? 1 : 0));
  // The first four table entries are the limits for rank 0 and the next four those for rank 1.
  // They are scaled by 1000 to compare with milliseconds: an entry of 180 becomes 180000, and a
  // total of exactly 180000 still gets rank 0.
  const int64_t s = static_cast<int64_t>(c->slTAResult[index]) * 1000;
  const int64_t a = static_cast<int64_t>(c->slTAResult[4 + index]) * 1000;
  if (totalMs <= s) return 0;
  if (totalMs <= a) return 1;
  return 2;
}

// ---- Creation ----------------------------------------------------------------------------------

void seqTAResult::onCreate(void*) {
  cApplication* app = cApplication::pInst;
  cGameSession* s = resultSession();
  cRace* race = resultRace();
  // 1. Music and backgrounds.
  slMusicVolume = app != nullptr ? app->ucVolumeExtra[0] : 0;
  setMusicVolume(slMusicVolume);
  seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:RESULT01", slMusicVolume);
  for (bool blend : {false, true}) {
    if (cVostBackGroundResult* back = resultBackground(blend)) {
      back->start();
      back->setTypeTA();
    }
  }
  // 2.
  bRecordUpdated = race != nullptr && race->bRecordUpdated;
  // 3. Points.
  const cGameDB* db = cGameDB::_pInstance;
  const cGameSetting* setting = db != nullptr ? db->pSetting : nullptr;
  const cActor* actor = race != nullptr ? race->getLocalActor() : nullptr;
  slRunPoint = setting != nullptr ? static_cast<int32_t>(setting->RaceBonus) : 0;
  slFinishBonus = setting != nullptr && actor != nullptr && actor->slCondition == cActor::kCONDITION_GOAL
                      ? static_cast<int32_t>(setting->TAFinishBonus)
                      : 0;
  slRecordBonus = setting != nullptr && bRecordUpdated ? static_cast<int32_t>(setting->TARecordBonus) : 0;
  // Summed in 64 bits. With 1000 points held and bonuses of 100, 200 and 0, 300 are left to count,
  // the display starts at 1000 and the target is 1300.
  sllPointsToCount = static_cast<int64_t>(slRunPoint) + slFinishBonus + slRecordBonus;
  const cPlayerData* p = resultPlayer();
  sllPointsShown = p != nullptr ? p->drvPoint : 0;
  sllPointsTarget = sllPointsShown + sllPointsToCount;
  bCountingDone = false;
  // 4.
  slRank = evaluateRank(eventresult::totalTime(sectionTimes(race), seqTARace::sectionCount(race)));
  // 5.
  initRivalCharacter();
  // Must come after bRecordUpdated has been read from the race, since the new-record mark is set
  // from it.
  createVelostra();
  // 6.
  seqcommon::setLamps(seqcommon::kLAMP_START);
  // 7. The photo request.
  const uint32_t flags = s != nullptr ? s->flagsWord() : 0u;
  // The request is offered only when a photo is wanted and has been taken, and no screenshot has
  // been requested yet. In other cases pRequest stays null and the photo phase passes straight
  // through.
  if ((flags & kFLAG_PHOTO_WANTED) != 0 && (flags & kFLAG_SCREENSHOT_REQUESTED) == 0 && (flags & kFLAG_PHOTO_TAKEN) != 0) {
    pRequest = new cVostScreenShotRequest();
    pRequest->start();
    seqcommon::setLamps(seqcommon::kLAMP_START_VIEW);
  }
  // 8.
  slPacingMs = kPacingMs;
  // Starting from the present time makes the first paced tick wait a full interval too.
  ulLastTick = systemTime();
  slWaitEnd = -1;
  slRankInEnd = -1;
  slRankInKind = 0;
  // 9. No challenger from here on.
  if (s != nullptr) s->ulModeWord &= ~(7u << 8);
  // 10.
  slPrevTick = gameNow();
  // Points stand still until this time. Up to then, holding START skips the counting altogether.
  slCountingStart = static_cast<int32_t>(static_cast<uint32_t>(slPrevTick) + kCountingDelayMs);
  // 11.
  saveSubWindow();
  setPhase(kPHASE_RESULT);
}

void seqTAResult::createVelostra() {
  pResult = new cVostResultTA();
  pResult->initialize(1L);
  pResult->start();
  if (bRecordUpdated) pResult->setNewRecord();
  pBalloon = new cVostResultTABalloon();
  pBalloon->initialize();
}

// Takes over the sub window for the rival and the car: its camera, viewport and clear flags are
// stored, then replaced. restoreSubWindow must run before this object goes away, because the scene
// manager was given the address of the member ownCamera.
void seqTAResult::saveSubWindow() {
  if (cRenderer* r = cRenderer::getInstance()) {
    r->bDrawSubWindow = true;
    _sScreenCoord whole;
    whole.slX = 0;
    whole.slY = 0;
    whole.slWidth = 1360;
    whole.slHeight = 768;
    r->setPartsWindowViewPort(whole, &whole);
  }
  _sSceneManager* m = _sSceneManager::get(kSubWindow);
  // Without the scene manager bViewportSaved stays unset, and restoreSubWindow then leaves the
  // scene settings alone.
  if (m == nullptr) return;
  pSavedCamera = m->getAttachedCamera();
  bSavedClearDepth = m->isEnableClearDepth();
  bSavedClearColor = m->isEnableClearColor();
  bSavedClearStencil = m->isEnableClearStencil();
  m->getViewport(&savedViewport);
  bViewportSaved = true;
  // The own camera starts as a copy of the attached one. updateProjection later replaces only its
  // projection, taking the aspect and clip distances from the saved camera.
  if (pSavedCamera != nullptr) {
    ownCamera.fNear = pSavedCamera->fNear;
    ownCamera.fFar = pSavedCamera->fFar;
    ownCamera.fAspect = pSavedCamera->fAspect;
    ownCamera.fFovY = pSavedCamera->fFovY;
    ownCamera.mtxView = pSavedCamera->mtxView;
    ownCamera.mtxProjection = pSavedCamera->mtxProjection;
    ownCamera.vPosition = pSavedCamera->vPosition;
    ownCamera.vInterest = pSavedCamera->vInterest;
    ownCamera.vUp = pSavedCamera->vUp;
    ownCamera.vDirection = pSavedCamera->vDirection;
  }
  m->attachCamera(&ownCamera);
  _sScreenCoord whole;
  whole.slX = 0;
  whole.slY = 0;
  whole.slWidth = static_cast<int32_t>(_sSystem::ulWindowSizeX);
  whole.slHeight = static_cast<int32_t>(_sSystem::ulWindowSizeY);
  m->setViewport(&whole);
  // Colour is not cleared, so what is already drawn in the viewport stays visible behind the
  // characters. Depth and stencil are cleared, so that earlier drawing does not hide them.
  m->setEnableClearColor(false);
  m->setEnableClearDepth(true);
  m->setEnableClearStencil(true);
}

// Clearing bViewportSaved at the end makes a second call leave the scene manager untouched, so old
// settings cannot overwrite newer ones.
void seqTAResult::restoreSubWindow() {
  if (cRenderer* r = cRenderer::getInstance()) r->bDrawSubWindow = false;
  _sSceneManager* m = _sSceneManager::get(kSubWindow);
  if (m == nullptr || !bViewportSaved) return;
  m->attachCamera(pSavedCamera);
  m->setViewport(&savedViewport);
  m->setEnableClearDepth(bSavedClearDepth);
  m->setEnableClearColor(bSavedClearColor);
  m->setEnableClearStencil(bSavedClearStencil);
  bViewportSaved = false;
}

// ---- Frames ------------------------------------------------------------------------------------

void seqTAResult::onTick(void*) {
  // Ticked ahead of the phase switch, so the photo request runs on through all phases until it is
  // released.
  if (pRequest != nullptr) pRequest->tick();
  switch (slPhase) {
    case kPHASE_RESULT:
      pace();
      onTickResult();
      break;
    case kPHASE_RANKIN_DECISION: {
      tickTAResultVelostra();
      // The closing result screen keeps being refreshed until the wait set by onTickResult is
      // over; the decision about the banner comes after that.
      if (!seqcommon::isTimeReached(slWaitEnd)) break;
      cGameSession* s = resultSession();
      cRace* race = resultRace();
      // The banner needs a card, a reached goal and a new personal best. reachedGoal is false for
      // a null race, so the race can be used without a test below.
      if (!(s != nullptr && (s->ulFlags & cGameSession::kSTATUS_CARD) != 0 && reachedGoal(race) && bRecordUpdated)) {
        setPhase(kPHASE_PHOTO);
        break;
      }
      slRankInKind = networkUsable() ? cVostTARankIn::kRANK_TYPE_ONLINE : cVostTARankIn::kRANK_TYPE_STORE;
      // Without a usable network the nationwide rank is replaced by kNoRank. If the in-store rank
      // is missing as well there is nothing to announce, and the banner is left out.
      usOnlineRank = slRankInKind == cVostTARankIn::kRANK_TYPE_ONLINE ? race->record.usOnlineRank : kNoRank;
      usStoreRank = race->record.usStoreRank;
      if (usOnlineRank == kNoRank && usStoreRank == kNoRank) {
        setPhase(kPHASE_PHOTO);
        break;
      }
      // The rival is freed before the banner opens. From the next phase on, onUpdate and onDraw no
      // longer touch the rival or the balloon.
      termRivalCharacter();
      pRankIn = new cVostTARankIn();
      pRankIn->initialize(cVostTARankIn::kBranch);
      pRankIn->bVisible = false;
      pRankIn->setRankType(static_cast<cVostTARankIn::RANK_TYPE>(slRankInKind));
      pRankIn->open();
      // The flow log tells a play's driver that the banner is up (the result screen shows no
      // other sign of it until it has faded in).
      logFlowStep("rank-in");
      logFlowStep(rankInLine(slRankInKind, usOnlineRank, usStoreRank).c_str());
      slRankInEnd = static_cast<int32_t>(static_cast<uint32_t>(gameNow()) + kRankInMs);
      setPhase(kPHASE_RANKIN);
      // Falling through gives the new banner its time, rank texts and first tick in the same frame
      // in which it was opened.
      [[fallthrough]];
    }
    case kPHASE_RANKIN:
      tickTAResultVelostra();
      pace();
      onTickRankin();
      onTickRankinVelostra();
      break;
    case kPHASE_RANKIN_CLOSE:
      tickTAResultVelostra();
      onTickRankinVelostra();
      // Keeps the banner's texts up to date while it closes; the wait was set when the close was
      // started.
      if (seqcommon::isTimeReached(slWaitEnd)) setPhase(kPHASE_PHOTO);
      break;
    case kPHASE_PHOTO:
      // The answer to the photo request is written to the session once, on entering the phase.
      // This relies on slStep being 0 when the phase begins. The flag is set or cleared, so an
      // earlier value does not remain.
      if (slStep == 0) {
        slStep = 1;
        if (pRequest != nullptr) {
          if (cGameSession* s = resultSession()) {
            s->flagsWord() = pRequest->isRequested() ? (s->flagsWord() | kFLAG_SCREENSHOT_REQUESTED)
                                                     : (s->flagsWord() & ~kFLAG_SCREENSHOT_REQUESTED);
          }
        }
      }
      // Without a request the sequence ends at once; with one it waits for the request's closing
      // animation.
      if (pRequest == nullptr || pRequest->isAnimationEnd()) setPhase(kPHASE_END);
      break;
    case kPHASE_END:
      kill();
      break;
    default:
      break;
  }
}

// Run on the ticks of the result and rank-in phases so that the car follows the background's
// matrix 0. If the car or the matrix is missing, the car keeps its last placement.
void seqTAResult::placeResultCar() {
  const cVostBackGroundResult* back = resultBackground(false);
  const QetMatrix* m = back != nullptr ? back->getMatrix_Exec(0) : nullptr;
  if (pResultCar == nullptr || m == nullptr) return;
  _sSerial::_sMatrix44 full;
  std::memcpy(full.m, m->m, sizeof full.m);
  _sSerial::_sMatrix34 place = _sSerial::_sMatrix34::unit;
  CopyMatrix44ToMatrix34(&place, &full);
  pResultCar->setCarMatrix(place);
}

void seqTAResult::onTickResult() {
  cApplication* app = cApplication::pInst;
  // 1. The music goes down to the lowered volume.
  if (app != nullptr) {
    const int32_t full = app->ucVolumeExtra[0];
    const int32_t lowered = app->ucVolumeExtra[1];
    if (lowered < slMusicVolume) {
      slMusicVolume -= (full - lowered) / 30;
      // Stops the last step at the lowered volume. From 200 to 100 the step is 3: after 33 ticks
      // the volume is 101, and the next step would give 98.
      if (slMusicVolume < lowered) slMusicVolume = lowered;
      slMusicVolume = slMusicVolume < 0 ? 0 : (slMusicVolume > 255 ? 255 : slMusicVolume);
      setMusicVolume(slMusicVolume);
    }
  }
  // 2.
  tickRivalCharacter();
  placeResultCar();
  // 3.
  const int32_t now = gameNow();
  // Elapsed game time since the last tick. It drives both the screen animation and the point
  // counting, so the counting speed does not depend on the frame rate.
  const int32_t dt = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(slPrevTick));
  slPrevTick = now;
  tickVelostra(static_cast<float>(dt));
  tickTAResultVelostra();
  // 4. Counting.
  if (!bCountingDone) {
    const bool before = !seqcommon::isTimeReached(now, slCountingStart);
    if (before) {
      if (startHeld()) {
        // The screen's own animation is skipped together with the counters, so that both arrive at
        // their final state in the same tick.
        if (pResult != nullptr) pResult->skip();
        sllPointsShown = sllPointsTarget;
        sllPointsToCount = 0;
        seqcommon::playCue("time_extend_counter", seqcommon::kSE_FINISH);
        bCountingDone = true;
      }
      return;
    }
    // The counter sound is played on every second counting tick.
    if ((ulTickCounter++ & 1u) == 0) seqcommon::playCue("time_extend_counter", seqcommon::kSE_FINISH);
    // The same amount leaves one counter and enters the other, so their sum stays equal to
    // sllPointsTarget.
    sllPointsToCount -= static_cast<int64_t>(kPointsPerMs) * dt;
    sllPointsShown += static_cast<int64_t>(kPointsPerMs) * dt;
    // The last step usually goes past the end, so the shown points are set to the exact target.
    // START ends the counting in the same way.
    if (sllPointsToCount < 0 || startPressed()) {
      sllPointsShown = sllPointsTarget;
      sllPointsToCount = 0;
      bCountingDone = true;
    }
    // Returning here keeps the START press that ended the counting from also leaving the screen in
    // the same tick.
    return;
  }
  // 5. After the counting: the rival's last part, or START.
  const bool pressed = startPressed();
  // The screen stays until the rival has finished both parts or START is pressed. A course without
  // a scene has nothing to wait for and goes on at once.
  if (slPartState != 2 && !pressed && pScene != nullptr) return;
  seqcommon::lampsOff();
  // The player's points are written here, from the target and not from the shown value. Until now
  // the player data held the old total.
  if (cPlayerData* p = resultPlayer()) p->drvPoint = clampPoints(sllPointsTarget);
  if (pResult != nullptr) pResult->end();
  tickTAResultVelostra();
  // A START press makes the wait end now; otherwise the closing screen stays for kWaitMs.
  slWaitEnd = pressed ? now : static_cast<int32_t>(static_cast<uint32_t>(now) + kWaitMs);
  setPhase(kPHASE_RANKIN_DECISION);
}

// The line and the balloon number were chosen by drawRivalCharacter in an earlier frame. The
// balloon is ticked even without a new line, so its animation goes on.
void seqTAResult::tickVelostra(float dt) {
  if (pResult != nullptr) pResult->tick(dt);
  if (pBalloon == nullptr) return;
  // A balloon opens only while a voice plays a line that has text.
  if (pVoice != nullptr && pVoice->isPlaying() && !isEmptyLine(pszLine[0])) {
    pBalloon->openBalloon(slBalloonNo, pszLine[0], pszLine[1]);
  }
  pBalloon->tick();
}

// Rewrites all the times and points from the race and the player's record. It keeps no progress of
// its own, so calling it twice in one tick shows the same result.
void seqTAResult::tickTAResultVelostra() {
  if (pResult == nullptr) return;
  const cRace* race = resultRace();
  const iRaceCourse* course = race != nullptr ? race->pCourse : nullptr;
  const int32_t n = seqTARace::sectionCount(race);
  const int32_t* times = sectionTimes(race);
  // The reference: the personal best as it was before this run.
  int32_t bestTotal = 0;
  int32_t best[3] = {0, 0, 0};
  bool hasBest = false;
  if (cPlayerData* p = resultPlayer(); p != nullptr && race != nullptr) {
    cTimeRecord table(p->taRecords, cPlayerData::kRecordCount);
    uint32_t slot = 0;
    if (table.getSlot(race->getCourseKey(), slot)) {
      const sTimeAttackRecord& r = p->taRecords[slot];
      bestTotal = static_cast<int32_t>(r.time);
      for (int32_t i = 0; i < 3; ++i) best[i] = static_cast<int32_t>(r.sect[i]);
      // A car ID of 0xFFFF marks a slot without a record; the stored total must also be above 0
      // before differences are shown.
      hasBest = r.carID != 0xFFFF && bestTotal > 0;
    }
  }
  if (course != nullptr && course->isLapCourse()) {
    pResult->setAsLapTime();
  } else {
    pResult->setAsSectionTime();
  }
  int64_t shown = 0;
  // The screen has four rows. On a course with three sections the fourth row is blanked, which
  // also clears whatever it showed before.
  for (int32_t i = 0; i < 4; ++i) {
    if (i >= n || times == nullptr) {
      pResult->setBlankSectionTime(i);
      pResult->setBlankSectionDiffTime(i);
      continue;
    }
    const int32_t e = times[i];
    pResult->setSectionTime(i, e);
    shown += e;
    const int32_t f = eventresult::reference(i, n, bestTotal, best);
    // Three cases: no reference leaves the difference blank, a section without a time shows
    // hyphens, and otherwise the difference is own time minus reference. 65000 against 66000 gives
    // -1000, a second faster.
    if (f == 0 || !hasBest) {
      pResult->setBlankSectionDiffTime(i);
    } else if (e == 0) {
      pResult->setHyphenSectionDiffTime(i);
    } else {
      pResult->setSectionDiffTime(i, e - f);
    }
  }
  // Kept for the rank-in banner, which shows the same total.
  slTotalShown = static_cast<int32_t>(shown);
  // A run that did not reach the goal has no valid total, so hyphens replace the sum. The
  // difference gets hyphens only if there was a record to compare with.
  if (!reachedGoal(race)) {
    pResult->setHyphenTotalTime();
    if (hasBest) {
      pResult->setHyphenTotalDiffTime();
    } else {
      pResult->setBlankTotalDiffTime();
    }
  } else {
    pResult->setTotalTime(slTotalShown);
    // The total the screen shows, once a result, for whoever drives the game from outside (the
    // flow log).
    if (!bTimeLogged) {
      bTimeLogged = true;
      char shownText[40];
      std::snprintf(shownText, sizeof shownText, "time %ld", static_cast<long>(slTotalShown));
      logFlowStep(shownText);
    }
    if (hasBest) {
      pResult->setTotalDiffTime(slTotalShown - bestTotal);
    } else {
      pResult->setBlankTotalDiffTime();
    }
  }
  pResult->setRunPoint(slRunPoint);
  pResult->setFinishBonus(slFinishBonus);
  pResult->setRecordBonus(slRecordBonus);
  // The shown points are 64-bit and may lie above the displayable maximum, so they are limited at
  // the moment of display; the counter itself is left alone.
  pResult->setTotalPoint(clampPoints(sllPointsShown));
}

// Holds the banner until START is pressed or its time has run out, then starts the close and sets
// the wait for kPHASE_RANKIN_CLOSE. The lamp is set once, on the first tick of the phase.
void seqTAResult::onTickRankin() {
  if (slStep == 0) {
    slStep = 1;
    seqcommon::setLamps(seqcommon::kLAMP_START);
  }
  placeResultCar();
  const int32_t now = gameNow();
  if (!startPressed() && !seqcommon::isTimeReached(now, static_cast<int32_t>(static_cast<uint32_t>(slRankInEnd) + 1u))) return;
  slWaitEnd = static_cast<int32_t>(static_cast<uint32_t>(now) + kWaitMs);
  setPhase(kPHASE_RANKIN_CLOSE);
  seqcommon::lampsOff();
  if (pRankIn != nullptr) pRankIn->close();
}

// Ranks are written from 1, with "-" for none. Online rank 4 without a store rank gives "ranks
// online 5 store -"; the in-store type leaves out the online part.
std::string seqTAResult::rankInLine(int32_t kind, uint16_t online, uint16_t store) {
  const auto rank = [](uint16_t r) { return r == kNoRank ? std::string("-") : std::to_string(r + 1); };
  std::string line = "ranks";
  if (kind == cVostTARankIn::kRANK_TYPE_ONLINE) line += " online " + rank(online);
  return line + " store " + rank(store);
}

// The nationwide text is set only for the online banner type; the in-store rank and the time are
// set for both types.
void seqTAResult::onTickRankinVelostra() {
  if (pRankIn == nullptr) return;
  char time[16] = {};
  cVostObject::createLapTimeString(slTotalShown, time);
  pRankIn->setTime(time);
  const bool chinese = vostIsChinese();
  char text[64];
  if (slRankInKind == cVostTARankIn::kRANK_TYPE_ONLINE) {
    rankText(usOnlineRank, chinese, text, sizeof text);
    pRankIn->setOnlineRank(text);
  }
  rankText(usStoreRank, chinese, text, sizeof text);
  pRankIn->setInStoreRank(text);
}

void seqTAResult::updateProjection() {
  if (pRivalScene == nullptr && pResultCar == nullptr) return;
  const float aspect = pSavedCamera != nullptr ? pSavedCamera->fAspect : ownCamera.fAspect;
  const float nearZ = pSavedCamera != nullptr ? pSavedCamera->fNear : ownCamera.fNear;
  const float farZ = pSavedCamera != nullptr ? pSavedCamera->fFar : ownCamera.fFar;
  // The offsets are divided by half of the 1360 x 768 screen, with x negated: an x offset of 68
  // gives -0.1. An aspect or clip distance that is not positive is replaced by a fixed value,
  // which avoids an invalid projection.
  ownCamera.setPerspectiveOffsetCenter(kFovY, aspect > 0.0f ? aspect : 1360.0f / 768.0f, nearZ > 0.0f ? nearZ : 0.1f,
                                       farZ > 0.0f ? farZ : 1000.0f, _sOffsetX / -680.0f, _sOffsetY / 384.0f);
}

void seqTAResult::onUpdate(void*) {
  if (slPhase < kPHASE_RESULT || slPhase > kPHASE_RANKIN_CLOSE) return;
  if (slPhase <= kPHASE_RANKIN_DECISION && pRivalScene != nullptr) pRivalScene->update();
  if (pResultCar != nullptr) pResultCar->update();
  // The projection is renewed only while the rival scene exists; after that the car keeps the last
  // one.
  if (pRivalScene != nullptr) updateProjection();
}

// The balloon is drawn last, after the characters and the car. During the banner phases only the
// car is left.
void seqTAResult::onDraw(void*) {
  if (slPhase < kPHASE_RESULT || slPhase > kPHASE_RANKIN_CLOSE) return;
  if (slPhase <= kPHASE_RANKIN_DECISION) drawRivalCharacter();
  if (pResultCar != nullptr) pResultCar->draw();
  if (slPhase <= kPHASE_RANKIN_DECISION && pBalloon != nullptr) pBalloon->draw();
}

void seqTAResult::onExit(void*) {
  // 1.
  restoreSubWindow();
  // 2.
  for (bool blend : {false, true}) {
    if (cVostBackGroundResult* back = resultBackground(blend)) back->end();
  }
  seqcommon::lampsOff();
  // 3. The new personal best, now that the differences to the old one were shown.
  cRace* race = resultRace();
  if (bRecordUpdated && race != nullptr) {
    if (cPlayerData* p = resultPlayer()) {
      cTimeRecord table(p->taRecords, cPlayerData::kRecordCount);
      // The race's record replaces the stored one only here. Doing it earlier would make
      // tickTAResultVelostra compare the run with itself.
      table.updateRecord(race->getCourseKey(), &race->record);
    }
  }
  // 4.
  releaseObjects();
  if (slCameraSlot >= 0) {
    cCameraInterface* cameras = cCameraInterface::_pInstance;
    if (cCameraChannel* channel = cameras != nullptr ? cameras->getMainChannel() : nullptr) channel->remove(slCameraSlot);
    slCameraSlot = -1;
  }
  // Switches between 0 and 1 after its last use for this result. findScene takes the value as the
  // rival's column.
  _rivalSelectIndex ^= 1;
}

// ---- The rival's comment -------------------------------------------------------------------------

void seqTAResult::initRivalCharacter() {
  // 1. The camera.
  cCameraInterface* cameras = cCameraInterface::_pInstance;
  if (cCameraChannel* channel = cameras != nullptr ? cameras->getMainChannel() : nullptr) {
    auto* camera = new cRinCamera;
    camera->v3Position = _defaultCamPos;
    camera->v3Interest = _defaultCamIntPos;
    camera->fFovY = kFovY;
    slCameraSlot = channel->addCamera(camera);
    // A negative slot means that the channel did not take the camera; onExit then has nothing to
    // remove.
    if (slCameraSlot >= 0) channel->setActive(slCameraSlot);
  }
  // 2. The rival scene.
  termRivalCharacter();
  pRivalScene = new cRivalScene;
  pRivalScene->initialize(cRivalSceneDB::kDataFile);
  pRivalScene->deserializeEdgeTransparency("./data/CHARACTER/EdgeTransparency.dat");
  // 3. The scene of the course, rank and rival.
  const cCourseData* course = raceCourseData(resultRace());
  // Uses slRank, so onCreate must grade the run before it calls this method.
  pScene = course != nullptr ? findScene(course->szIdentifier, slRank, _rivalSelectIndex) : nullptr;
  // 4.
  if (cRenderer* r = cRenderer::getInstance()) r->setLightDirection(cRenderer::kLIGHT_0, {0.0f, 0.0f, -1.0f});
  // 5-6. A course without a scene shows none.
  if (pScene != nullptr) {
    // termRivalCharacter above only terminated an earlier player, so it is deleted here before the
    // pointer is overwritten.
    delete pVoice;
    pVoice = new cDemoAudioPlayer;
    pVoice->initialize(pScene->voice, _voicePath);
    const sCharaRow* rows[2] = {pScene->a, pScene->b};
    cDemoCharacter** slots[2] = {&pCharaA, &pCharaB};
    for (int32_t i = 0; i < 2; ++i) {
      // A scene may have a single character. The pointer of the other then stays null, and the
      // later loops skip it.
      if (rows[i] == nullptr) continue;
      auto* chara = new cDemoCharacter;
      chara->initialize(pRivalScene, rows[i]->key);
      chara->loadAnimation(rows[i]->anim1, rows[i]->face1);
      if (cRivalObject* model = chara->getModel()) {
        model->setEnableVisible(true);
        model->setEnableDrawShadow(true);
      }
      *slots[i] = chara;
    }
  }
  // 7. The balloons, and the result's car.
  pszLine[0] = pszLine[1] = emptyString;
  slBalloonNo = 0;
  pResultCar = new cResultCar;
  pResultCar->initialize(resultRace(), nullptr);
  // 8.
  _bChinese = vostIsChinese();
  slFrameCounter = kStartFrameCounter;
  // The length of a part follows character A alone; character B plays along on the same frame
  // counter.
  slFrameCount = pCharaA != nullptr ? pCharaA->getAnimResource().getFrameCount() : 0;
  slPartState = 0;
}

void seqTAResult::tickRivalCharacter() {
  if (pScene == nullptr) return;
  // 1.
  int32_t f = 0;
  // A negative counter holds frame 0 as a lead-in, and a counter past the end holds the last
  // frame: with 100 frames, 120 gives 99. With no frames the result would be -1, which the next
  // line raises to 0.
  if (slFrameCounter >= 0) f = slFrameCounter < slFrameCount - 1 ? slFrameCounter : slFrameCount - 1;
  if (f < 0) f = 0;
  // 2.
  if (pVoice != nullptr) pVoice->execute(f, false);
  for (cDemoCharacter* c : {pCharaA, pCharaB}) {
    if (c != nullptr) c->update(static_cast<long>(f), -100.0f);
  }
  // 3.
  ++slFrameCounter;
  if (slFrameCounter < slFrameCount) return;
  // At the end of the first part the second animations are loaded and the counter restarts with
  // their length. The voice is stopped first.
  if (slPartState == 0) {
    if (pVoice != nullptr) pVoice->terminate();
    const sCharaRow* rows[2] = {pScene->a, pScene->b};
    cDemoCharacter* charas[2] = {pCharaA, pCharaB};
    for (int32_t i = 0; i < 2; ++i) {
      if (charas[i] != nullptr && rows[i] != nullptr) charas[i]->loadAnimation(rows[i]->anim2, rows[i]->face2);
    }
    slFrameCounter = 0;
    slFrameCount = pCharaA != nullptr ? pCharaA->getAnimResource().getFrameCount() : 0;
    for (cDemoCharacter* c : charas) {
      if (c != nullptr) c->setFrame(0);
    }
    slPartState = 1;
  } else if (slPartState == 1) {
    // At the end of the second part the animation is rewound and plays once more. State 2 lets
    // onTickResult go on, and as no branch handles that state, the last frame is then held.
    slFrameCounter = 0;
    for (cDemoCharacter* c : {pCharaA, pCharaB}) {
      if (c != nullptr) c->setFrame(0);
    }
    slPartState = 2;
  }
}

void seqTAResult::drawRivalCharacter() {
  if (pRivalScene == nullptr) return;
  // 1.
  pRivalScene->draw(kSubWindow);
  if (pScene == nullptr) return;
  // 2, 3.
  chooseBalloon(*pScene, pVoice != nullptr ? pVoice->isPlayingNo() : -1, _bChinese, pszLine, slBalloonNo);
}

// Voices 0 to 2 select their pair of lines, with balloon 1 for voice 1 and balloon 2 for the
// others. With no such voice playing the earlier lines stay.
void seqTAResult::chooseBalloon(const sSceneDef& scene, int32_t playing, bool chinese, const char* lines[2],
                                int32_t& balloon) {
  const auto& text = chinese ? scene.cn : scene.jp;
  if (playing >= 0 && playing <= 2) {
    lines[0] = text[playing][0];
    lines[1] = text[playing][1];
    balloon = playing == 1 ? 1 : 2;
  }
  // A scene with one character uses balloon 0 whichever voice is playing.
  if (scene.b == nullptr) {
    balloon = 0;
  } else if (isEmptyLine(text[0][0])) {
    balloon = balloon == 1 ? 2 : 1;
  }
}

// The characters were initialised with the rival scene, so they go before it. Pointers are set to
// null, which allows repeated calls. The voice is only stopped; its object lives on until the
// destructor or the next initRivalCharacter.
void seqTAResult::termRivalCharacter() {
  for (cDemoCharacter** c : {&pCharaA, &pCharaB}) {
    if (*c == nullptr) continue;
    (*c)->terminate();
    delete *c;
    *c = nullptr;
  }
  if (pRivalScene != nullptr) {
    pRivalScene->destroy();
    delete pRivalScene;
    pRivalScene = nullptr;
  }
  if (pVoice != nullptr) pVoice->terminate();
}
