#include "game/race_screens/VostGamePack.h"

#include <cmath>
#include <cstdio>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/Race.h"
#include "game/app/Timer.h"
#include "game/app/seam/AppRenderer.h"
#include "game/app/seam/AppSound.h"
#include "game/race_screens/RaceScreensUtil.h"
#include "game/race_screens/RaceText.h"
#include "game/race_screens/Vost2DBackMirror.h"
#include "game/race_screens/Vost2DLeftBlock.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/Vost2DTacho.h"
#include "game/race_screens/VostStart.h"
#include "game/race_screens/VostWrongWay.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostData.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPath.h"

using racescreens::endEffect;
using racescreens::hide;
using racescreens::show;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFadeFrames = 30.0f;
constexpr int32_t kSoundCategoryAnnounce = 5;

template <class T>
void deleteOwned(T*& p) {
  delete p;
  p = nullptr;
}

cVostEffect* startedEffect(const char* name, long branch) {
  auto* e = new cVostEffect(VOST_GAMEPATH(name));
  e->initialize(branch);
  hide(e);
  return e;
}

void autoRelease(cVostEffect* e, float frames) {
  if (e == nullptr) return;
  e->fLife = frames;
  e->bTimed = true;
}

// Row operations of the start camera's placement (each row with its translation column).
void rotateRows(_sSerial::_sMatrix34& m, int a, int b, float c, float s, bool aPlus) {
  for (int k = 0; k < 4; ++k) {
    const float ra = m.m[a][k];
    const float rb = m.m[b][k];
    if (aPlus) {
      m.m[a][k] = c * ra + s * rb;
      m.m[b][k] = c * rb - s * ra;
    } else {
      m.m[a][k] = c * ra - s * rb;
      m.m[b][k] = s * ra + c * rb;
    }
  }
}

}  // namespace

const int32_t cVostGamePack::course_name_pattern[kCourses] = {0, 1, 2, 3, 4, 6, 5, 7};

cVostGamePack::cVostGamePack() = default;

cVostGamePack::~cVostGamePack() { cVostGamePack::destroy(); }

void cVostGamePack::setNaviMapPass(bool on) const {
  if (cRenderer* renderer = cRenderer::getInstance()) renderer->bDrawNaviMap = on;
}

void cVostGamePack::initialize(long mode, bool isEvent) {
  cVostPack::initialize();
  bWrongWay = false;
  bStanding = false;
  bStart = false;
  slMode = static_cast<int32_t>(mode);
  slWinTime = -1;
  // The race writes these every frame; until the new race's first write they still hold the
  // last race's splits, which the left block would show (and keep, for it writes a split once).
  rightBlock = sRightBlock{};
  slLap = 0;
  slLapCount = 0;

  cRace* race = racescreens::race();
  cActor* player = race != nullptr ? race->getLocalActor() : nullptr;
  if (race == nullptr || player == nullptr) return;

  pBackMirror = new cVost2DBackMirror(VOST_GAMEPATH("RAC000_mirror_frame_m"));
  pBackMirror->initialize();
  pBackMirror->effect()->bVisible = false;

  pLeftBlock = new cVost2DLeftBlock;
  pLeftBlock->initialize(mode);

  pRightBlock = new cVost2DRightBlock;
  pRightBlock->initialize(mode);
  pRightBlock->slRivalNo = slRivalNo;
  if (pRightBlock->slMode == 3 || pRightBlock->slMode == 8) pRightBlock->initRivalFace();

  pTacho = new cVost2DTacho;
  pTacho->initialize();
  pTacho->bHidden = true;
  hide(pTacho->pMeter);
  hide(pTacho->pMeterLit);

  pStartCamera = new cVostStartCamera;
  pStartCamera->initialize(mode, isEvent);
  cVostEffect* camera = pStartCamera->pEffect;
  iGamePack::pStartCamera = camera;
  if (camera != nullptr) {
    autoRelease(camera, kAutoReleaseFrames);
    _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
    const _sSerial::_sVector3d angles =
        player->pCurrentCarState != nullptr ? player->pCurrentCarState->rotation : _sSerial::_sVector3d{0.0f, 0.0f, 0.0f};
    const float t1 = angles.y + kPi;
    rotateRows(m, 0, 2, std::cos(t1), std::sin(t1), true);
    // Second step: row1' = c row1 - s row2, row2' = s row1 + c row2.
    rotateRows(m, 1, 2, std::cos(angles.x), std::sin(angles.x), false);
    rotateRows(m, 0, 1, std::cos(angles.z), std::sin(angles.z), false);
    camera->setMatrix(m);
    hide(camera);
  }

  pStart = new cVostStart;
  pStart->initialize(mode, isEvent);
  for (cVostEffect* e : {pStart->pMain, pStart->pDetail}) {
    hide(e);
    autoRelease(e, kAutoReleaseFrames);
  }

  pFinishMsg = startedEffect("RAC040_finish_msg_m_R8", 0L);
  pTimeUpMsg = startedEffect("RAC040_finish_msg_m_R8", 1L);
  pWinMsg = startedEffect("RAC040_finish_msg_win_n_R8", 0L);
  pLoseMsg = startedEffect("RAC040_finish_msg_lose_n_R8", 0L);
  pNaviMapFrame = startedEffect("RAC000_navimap_frame_m_R8", 0L);

  setNaviMapPass(false);

  pWrongWay = new cVostWrongWay;
  pWrongWay->initialize();
  if (pWrongWay->pData != nullptr) pWrongWay->pData->bPinned = true;
  pWrongWay->bPinned = true;

  if (cVostManager* manager = cVostManager::g_pVostManager) manager->FadeIn(kFadeFrames);
}

void cVostGamePack::initRace(long n) {
  if (pLeftBlock == nullptr) return;
  // Five slots hold four splits.
  const int32_t splits = n < 0 ? 0 : (n > kMaxSplits ? kMaxSplits : static_cast<int32_t>(n));
  pLeftBlock->bSlotOpened[splits] = true;
  pLeftBlock->slSplitCount = splits;
}

void cVostGamePack::onBeforeStart() {
  if (pStartCamera != nullptr) show(pStartCamera->pEffect);
  if (pStart != nullptr) {
    show(pStart->pMain);
    show(pStart->pDetail);
    pStart->bSoundArmed = true;
    pStart->slSoundFrames = 0;
  }
}

bool cVostGamePack::isStartCameraRunning() const {
  const cVostEffect* e = pStartCamera != nullptr ? pStartCamera->pEffect : nullptr;
  if (e == nullptr || !e->bInitialized || e->bFinished || e->CheckFinish()) return false;
  return !(e->bTimed && std::fabs(e->fLife) <= 1.1920929e-7f);
}

void cVostGamePack::takeRaceValues() {
  if (pLeftBlock != nullptr) {
    cVost2DLeftBlock& left = *pLeftBlock;
    left.slRaceTime = rightBlock.slRaceTime;
    left.slRemainSec = rightBlock.slTimeLeft;
    for (int32_t k = 0; k < kSections; ++k) {
      left.slSectionTime[k] = rightBlock.aslSectionTime[k];
      left.slSectionScore[k] = rightBlock.aslSectionScore[k];
      left.bSectionLead[k] = rightBlock.abScorePositive[k];
      if (rightBlock.aucRestart[k] != 0) {
        left.bSectionSet[k] = false;
        rightBlock.aucRestart[k] = 0;
      }
    }
    if (left.bLapCourse != bLapCourse) {
      left.bLapCourse = bLapCourse;
      left.bLapLabelSet = false;
      left.slShownLap = -1;
    }
    left.slLap = slLap;
    left.slLapCount = slLapCount;
    // A false written by the race (at its start) ends the started display too.
    if (!bStart) left.bStarted = false;
  }
  if (pRightBlock != nullptr) {
    pRightBlock->fAdvantage = fGap;
    pRightBlock->bRivalLight = bOtherHeadlight;
  }
  if (pTacho != nullptr) {
    pTacho->slSpeed = meter.slSpeed;
    pTacho->fNeedleTarget = meter.fTacho;
    pTacho->slReadout2 = meter.slGear;
    pTacho->bIndicator = meter.bGearMode;
    if (meter.aucRestart[0] != 0) {
      pTacho->bIndicatorSet = false;
      meter.aucRestart[0] = 0;
    }
    if (meter.aucRestart[1] != 0) {
      pTacho->bReadout2Set = false;
      meter.aucRestart[1] = 0;
    }
  }
}

void cVostGamePack::onTick() {
  takeRaceValues();
  if (pLeftBlock != nullptr) pLeftBlock->tick();
  if (pRightBlock != nullptr) pRightBlock->tick();
  if (isStartCameraRunning()) {
    if (pStart != nullptr) pStart->tick();
    pStartCamera->tick();
  }
  if (pWrongWay != nullptr) {
    pWrongWay->bWasWrongWay = pWrongWay->bWrongWayNow;
    pWrongWay->bWrongWayNow = bWrongWay;
  }
  if (pTacho != nullptr) pTacho->tick();
}

void cVostGamePack::onDrawStanding(bool showNaviMap) {
  if (bStanding) return;
  if (pLeftBlock != nullptr) {
    pLeftBlock->startLeftBlock();
    if (pRightBlock != nullptr) pRightBlock->startRightBlock();
    bStart = true;
  }
  if (pTacho != nullptr) {
    show(pTacho->meterFor(pTacho->bLight));
    pTacho->bHidden = false;
  }
  if (showNaviMap && pNaviMapFrame != nullptr) {
    const int32_t course = static_cast<int32_t>(racescreens::courseWord() & 0xFFu);
    if (course >= 0 && course < kCourses) pNaviMapFrame->setPatternListDraw2(0, 0, course_name_pattern[course], true);
    show(pNaviMapFrame);
  }
  setNaviMapPass(showNaviMap);
  bStanding = true;
}

void cVostGamePack::hideRunningDisplay() {
  if (pLeftBlock != nullptr) {
    pLeftBlock->bStarted = false;
    hide(pLeftBlock->pEffect);
    hide(pLeftBlock->pEventEntry);
  }
  bStart = false;
  if (pRightBlock != nullptr) {
    pRightBlock->bStarted = false;
    hide(pRightBlock->pEffect);
  }
  hide(pNaviMapFrame);
  if (pTacho != nullptr) {
    pTacho->bHidden = true;
    hide(pTacho->pMeter);
    hide(pTacho->pMeterLit);
  }
  setNaviMapPass(false);
  if (pBackMirror != nullptr) hide(pBackMirror->effect());
  iAppRenderer::get()->setEnableBackMirror(false);
}

void cVostGamePack::onFinish(cRace* race) {
  (void)race;
  if (pFinishMsg != nullptr) {
    show(pFinishMsg);
    pFinishMsg->swapMomlist(0UL, 0UL, 0UL, 1L);
    racetext::setFitTextArray2(pFinishMsg, 2, 0, 0, true);
    racetext::setFitTextArray2(pFinishMsg, 3, 0, 0, true);
  }
  hideRunningDisplay();
}

void cVostGamePack::onResult(_RESULT result, cRace* race) {
  (void)race;
  hide(pFinishMsg);
  switch (result) {
    case kRESULT_LOST:
      show(pLoseMsg);
      hide(pTimeUpMsg);
      break;
    case kRESULT_TIME_UP: show(pTimeUpMsg); break;
    case kRESULT_WON:
      show(pWinMsg);
      hide(pTimeUpMsg);
      slWinTime = cTimer::getGameTime();
      break;
    default: break;
  }
  hideRunningDisplay();
}

void cVostGamePack::clear2D(cRace* race) {
  (void)race;
  hideRunningDisplay();
}

void cVostGamePack::setBestTimeString(bool personalBest, bool eventBest) {
  int32_t line2 = 0;
  int32_t line3 = 0;
  if (personalBest) {
    line2 = 2;
    line3 = eventBest ? 3 : 0;
  } else if (eventBest) {
    line2 = 3;
  }
  const bool record = personalBest || eventBest;
  if (pFinishMsg != nullptr) {
    if (record) pFinishMsg->swapMomlist(0UL, 0UL, 1UL, 1L);
    racetext::setFitTextArray2(pFinishMsg, 2, 0, line2, true);
    racetext::setFitTextArray2(pFinishMsg, 3, 0, line3, true);
  }
  if (record) playRecordSound();
}

void cVostGamePack::playRecordSound() const {
  cApplication* app = cApplication::pInst;
  iAppSound* sound = iAppSound::get();
  if (app == nullptr || sound == nullptr || app->pCueSheetSE == nullptr) return;
  caPlayAudio* player = sound->play(app->pCueSheetSE, app->getCarSE(), "laptime_newrecord");
  if (player == nullptr) return;
  const uint8_t v = app->getModeVol(app->ucVolume[0][kSoundCategoryAnnounce], app->ucVolume[2][kSoundCategoryAnnounce],
                                    app->ucVolume[1][kSoundCategoryAnnounce]);
  float volume = static_cast<float>(v) / 255.0f;
  if (volume < 0.001f) volume = 0.001f;
  if (volume > 1.0f) volume = 1.0f;
  sound->setVolume(player, volume);
}

void cVostGamePack::hideFinish() { hide(pFinishMsg); }

void cVostGamePack::destroy() {
  if (!bInitialized) return;
  deleteOwned(pLeftBlock);
  deleteOwned(pRightBlock);
  deleteOwned(pTacho);
  if (pBackMirror != nullptr) {
    pBackMirror->destroy();
    deleteOwned(pBackMirror);
  }
  deleteOwned(pStart);
  deleteOwned(pStartCamera);
  iGamePack::pStartCamera = nullptr;
  if (pWrongWay != nullptr) {
    if (pWrongWay->pData != nullptr) pWrongWay->pData->bPinned = false;
    pWrongWay->bPinned = false;
    pWrongWay->destroy();
    delete pWrongWay;
    pWrongWay = nullptr;
  }
  endEffect(pFinishMsg);
  endEffect(pWinMsg);
  endEffect(pLoseMsg);
  endEffect(pTimeUpMsg);
  endEffect(pNaviMapFrame);
  slWinTime = -1;
  bStart = false;
  setNaviMapPass(false);
  cVostPack::destroy();
}

bool cVostGamePack::updateSectionTime(long time, long section) {
  return pRightBlock != nullptr && pRightBlock->updateSectionTime(time, section);
}

// ---- The race core's services ----

void cVostRaceScreens::VOST_GAMEPATH(const char* name, char* out, size_t size) const {
  if (out == nullptr || size == 0) return;
  std::snprintf(out, size, "%s", ::VOST_GAMEPATH(name != nullptr ? name : ""));
}

void cVostRaceScreens::createPointString(long value, char* buffer, unsigned int size) const {
  if (buffer == nullptr || size == 0) return;
  char text[32];
  // The text is made at the end of the work buffer: it is moved to the caller's start.
  std::snprintf(buffer, size, "%s", racetext::createPointString(value, text, sizeof text));
}

iGamePack* cVostRaceScreens::getGamePack() { return cVostPackManager::getGamePack(); }

cVostRaceScreens& cVostRaceScreens::instance() {
  static cVostRaceScreens screens;
  return screens;
}
