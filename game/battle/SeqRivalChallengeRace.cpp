// seqRivalChallengeRace: the rival challenge's race phases on the race base.
#include "game/battle/SeqRivalChallengeRace.h"

#include <cstdio>
#include <cstring>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RivalChallengeInfo.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/CarModel.h"
#include "game/app/seam/RaceCourse.h"
#include "game/battle/BattleHud.h"
#include "game/character/Monologue.h"
#include "game/effect/EffectManager.h"
#include "game/input/Ui.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/RivalDB.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/VostBackGroundResult.h"
#include "game/race_screens/VostGamePack.h"
#include "game/race_screens/RaceText.h"
#include "game/race_screens/VostStart.h"
#include "game/renderer/Renderer.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostGuide.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostPack.h"
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/BookKeeping.h"
#include "game/util/System.h"
#include "game/app/Timer.h"

namespace {

// Runs a race against one rival as a chain of phases: onTick calls the tick method of the current
// phase, and that method picks the next with setPhase. The first tick builds the screen pack, the
// clock and the monologue that later phases use, so it must run before them. Waits after the start
// are measured in race time against slDeadline, which one phase sets and the next one checks. A
// goal and a time-up part ways and join again in the finalise phase. onDraw follows the same
// phase, and onExit releases what the first tick made.
constexpr int32_t kAuraStep = 8;
constexpr uint32_t kStartLamps = 0x40;
constexpr int32_t kStoryLayout = 3;

int32_t bgmVolume() {
  const cApplication* app = cApplication::pInst;
  return app != nullptr ? app->ucVolumeExtra[0] : 0;
}

// Gives 0 without a session or configuration, so each option tested on it reads as off: no map,
// back view, no quit combination.
uint8_t optionByte() {
  const cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->pGameConfig != nullptr ? s->pGameConfig->ucData[2] : 0;
}

template <class T>
void endIf(T* widget) {
  if (widget != nullptr) widget->end();
}

// A null text becomes an empty string. The text is an argument and not the format, so a percent
// sign in a name is copied as it is, and a long name is cut to fit.
void copyText(char* out, size_t size, const char* text) {
  std::snprintf(out, size, "%s", text != nullptr ? text : "");
}

}  // namespace

seqRivalChallengeRace::~seqRivalChallengeRace() { delete pMonologue; }

void seqRivalChallengeRace::makeName() {
  setName("StoryRace");
}

cVostGamePack* seqRivalChallengeRace::gamePack() { return cVostPackManager::getGamePack(); }

// Rank 0 alone is not enough: the race must also have ended by reaching the goal, so rank 0 with
// another abort reason is no win. A missing race or own car also gives false.
bool seqRivalChallengeRace::won() const {
  const cActor* own = pRace != nullptr ? pRace->getActor(0) : nullptr;
  return pRace != nullptr && pRace->slAbortReason == cRace::kABORT_REASON_GOAL && own != nullptr && own->slRank == 0;
}

void seqRivalChallengeRace::onCreate(void* arg) {
  if (cVostManager* m = cVostManager::g_pVostManager) {
    if (cVostGuide* g = m->getGuide()) g->stopGuide();
    endIf(m->getTopBar());
    endIf(m->getBackGround());
    endIf(m->getBackGroundBlend());
    endIf(m->getBackGroundWipe());
    endIf(m->getBackGroundResult());
    endIf(m->getBackGroundResultBlend());
  }
  seqRace::onCreate(arg);
  slDeadline = 0;
  if (const cApplication* app = cApplication::pInst) {
    if (iAppSound* sound = iAppSound::get(); sound != nullptr && app->pMusicADX != nullptr) sound->stop(app->pMusicADX);
  }
  pAuraSound = nullptr;
  slAuraVolume = -1;
  setPhase(kPHASE_INITIALIZE);
}

void seqRivalChallengeRace::tickInitialize() {
  cGameSession* s = cGameSession::_pInstance;
  cVostPackManager::setCurrent(cVostPackManager::kAP_TYPE_GAME);
  cVostGamePack* pack = gamePack();
  // The rival's record among the rival table's.
  const cRivalChallengeInfo* info = s != nullptr ? s->pRivalChallengeInfo : nullptr;
  const cRivalDB* db = cRivalDB::_pInstance;
  int32_t rivalIndex = -1;
  if (db != nullptr && info != nullptr) rivalIndex = db->findRival(info->szRivalKey);
  if (pack != nullptr) {
    // Stays -1 when the rival table or the challenge info is missing. fillStartPanel later looks
    // up the portrait's record by this number.
    pack->slRivalNo = rivalIndex;
    pack->initialize(kStoryLayout, false);
    int32_t n = 0;
    if (pRace != nullptr && pRace->pCourse != nullptr) {
      // One less than the checkpoint count, multiplied by the laps on course type 3: 5 checkpoints
      // give 4, and with 2 laps on that type 8. Without a course the pack gets 0.
      n = pRace->pCourse->getCheckpointCount() - 1;
      if (pRace->pCourse->getCourseType() == 3) n *= pRace->pCourse->getLapCount();
    }
    pack->initRace(n);
  }
  seqRace::tickInitialize();
  if (pRace != nullptr) {
    // Parks the start 200 seconds ahead while the banner runs; tickStartBanner replaces it with
    // the real start 3 seconds ahead once the camera is done.
    pRace->slStartBase = static_cast<int32_t>(cTimer::getGameTime()) + kStartOffsetMs;
    pRace->slClockOffset = 0;
    pRace->slState = cRace::kRACE_STATE_START_READY;
  }
  if (cRenderer* r = cRenderer::getInstance()) r->bDrawNaviMap = false;
  // The player's own car is not seen in its back mirror.
  if (cActor* own = pRace != nullptr ? pRace->getActor(0) : nullptr; own != nullptr && own->pCarModel != nullptr) {
    own->pCarModel->setEnableDrawBackMirrorModel(false);
  }
  pMonologue = new cMonologue();
  pMonologue->initialize();
  if (pRace != nullptr) pRace->raceReady();
  if (cSystem* sys = cSystem::_pInstance) {
    sys->Backup.getBookKeeping().incChooseCourseST(pRace != nullptr ? pRace->getRivalCharaID() : -1);
    sys->Backup.update();
  }
  // Each car with an aura shows it through the opening; an aura on either car also plays its
  // start cue, faded out while standing.
  bool aura = false;
  for (int32_t i = 0; pRace != nullptr && i < cRace::kSlots; ++i) {
    cActor* a = pRace->getActor(i);
    if (a == nullptr) continue;
    const bool has = cEffectManager::getCarAuraID(a->pCharacter) != 0;
    if (a->pCurrentCarState != nullptr) a->pCurrentCarState->bAura = has;
    aura = aura || has;
  }
  if (aura) {
    cApplication* app = cApplication::pInst;
    iAppSound* sound = iAppSound::get();
    if (app != nullptr && sound != nullptr && app->pCueSheetSE != nullptr) {
      pAuraSound = sound->play(app->pCueSheetSE, app->getCarSE(), "race_start_aura");
      if (pAuraSound != nullptr) {
        sound->setVolume(pAuraSound, seqcommon::cueVolume(seqcommon::kSE_START));
        slAuraVolume = 255;
      }
    }
  }
  // The right-hand block: both drivers' names, classes, cars and teams.
  cVost2DRightBlock* right = pack != nullptr ? pack->pRightBlock : nullptr;
  // A player found here also proves the session is there, which is why s is used below without
  // another check.
  const cPlayerData* player = s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
  if (right != nullptr && player != nullptr) {
    copyText(right->strPlayerName, sizeof right->strPlayerName, player->driverName);
    right->slPlayerGrade = player->driverClass.classIndex;
    if ((player->teamFlag & 0x8000u) != 0) {
      std::snprintf(right->strTeamName, sizeof right->strTeamName, "$c[FF9900FF]%s$c", player->teamName);
    } else {
      copyText(right->strTeamName, sizeof right->strTeamName, player->teamName);
    }
    const cCharacter* rival = s->pOpponent;
    const bool chinese = cSystem::getConfig() != nullptr && cSystem::getConfig()->bChinese;
    copyText(right->strRivalName, sizeof right->strRivalName, chinese ? " " : (rival != nullptr ? rival->getName() : ""));
    copyText(right->strRivalTeamName, sizeof right->strRivalTeamName,
             chinese ? " " : (rival != nullptr ? rival->getTeamName() : ""));
  }
  if (pack != nullptr) pack->onBeforeStart();
  setPhase(kPHASE_START_BANNER);
}

void seqRivalChallengeRace::onTick(void* arg) {
  // Taken before the switch, because tickInitialize moves slPhase on. It keeps tickVost2D from
  // running in the tick that has just set the race screens up.
  const bool first = slPhase == kPHASE_INITIALIZE;
  switch (slPhase) {
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_START_BANNER: tickStartBanner(); break;
    case kPHASE_STANDING: tickStanding(); break;
    case kPHASE_RACING: tickRacing(); break;
    case kPHASE_TIME_UP: tickTimeUp(); break;
    case kPHASE_GOAL_WAIT: tickGoalWait(); break;
    case kPHASE_RESULT: tickResult(); break;
    case kPHASE_FINALIZE: tickFinalize(); break;
    default: break;
  }
  if (!first && pRace != nullptr) pRace->tickVost2D();
  seqRace::onTick(arg);
}

// Called on each banner tick until it succeeds. The flag is raised once the player's side is
// filled, so a missing widget or player or a failed fill is tried again on the next tick.
void seqRivalChallengeRace::fillStartPanel() {
  cVostGamePack* pack = gamePack();
  const cGameSession* s = cGameSession::_pInstance;
  cVostStart* start = pack != nullptr ? pack->pStart : nullptr;
  if (bStartPanelFilled || start == nullptr || s == nullptr || s->pPlayer == nullptr) return;
  // The story layout's presentation starts with the rival's portrait: its course's portrait
  // file, the rival's place among that course's rivals.
  const cRivalDB* rivals = cRivalDB::_pInstance;
  const cRivalData* record = rivals != nullptr ? rivals->getRival(pack->slRivalNo) : nullptr;
  // The bStarted test keeps a retry from setting the portrait again on a banner that already runs.
  if (!start->bStarted && record != nullptr) start->setRivalAvatorVODI(record->getCourseIndex(), record->getOrdinal());
  battle::sStartPanel how;
  how.record = battle::kPANEL_NET;
  how.networkHome = true;
  if (!battle::fillStartPanelOwn(*start, s->pPlayer->playerData, how)) return;
  // Raised before the opponent is looked at: without an opponent the player's side stands alone
  // and nothing is retried.
  bStartPanelFilled = true;
  const cCharacter* rival = s->pOpponent;
  if (rival == nullptr) return;
  start->setRivalName(rival->getName());
  // A negative entry means that this start kind has no place for the rival's team, so the text is
  // skipped.
  const int32_t team = cVostStart::soft_id_table[start->slKind][cVostStart::kSTART_RIVAL_TEAM];
  if (team >= 0) racetext::setFitText2SJIS(start->pDetail, team, rival->getTeamName());
  start->setRivalStickerVODI(rival->getName(), rival->getTeamName());
}

void seqRivalChallengeRace::tickStartBanner() {
  cVostGamePack* pack = gamePack();
  fillStartPanel();
  if (pack != nullptr && pack->isStartCameraRunning()) return;
  if (pRace != nullptr) {
    // The true start: at game time 50000 the base becomes 53000, which leaves 3000 ms of standing.
    pRace->slStartBase = static_cast<int32_t>(cTimer::getGameTime()) + kStartLeadMs;
    pRace->slClockOffset = 0;
  }
  // Bits 0 and 1 are compared as one value, so 1 shows the map while 3, which also has bit 0 set,
  // does not.
  if (pack != nullptr) pack->onDrawStanding((optionByte() & 0x3u) == kCONFIG_SHOW_MAP);
  for (int32_t i = 0; pRace != nullptr && i < cRace::kSlots; ++i) {
    cActor* a = pRace->getActor(i);
    if (a != nullptr && a->pCurrentCarState != nullptr) a->pCurrentCarState->bAura = false;
  }
  setViewMode((optionByte() & kCONFIG_ONBOARD) != 0 ? kVIEW_ONBOARD : kVIEW_BACK, 0);
  bLampsArmed = false;
  setPhase(kPHASE_STANDING);
}

void seqRivalChallengeRace::tickStanding() {
  if (pAuraSound != nullptr) {
    // From 255 in steps of 8 the volume is 7 after 31 ticks and -1 after 32; below 0 the player is
    // destroyed and the pointer cleared, which ends the fade.
    slAuraVolume -= kAuraStep;
    iAppSound* sound = iAppSound::get();
    if (slAuraVolume < 0) {
      if (sound != nullptr) sound->destroyPlayer(pAuraSound);
      pAuraSound = nullptr;
      slAuraVolume = -1;
    } else if (sound != nullptr) {
      sound->setVolume(pAuraSound, seqcommon::cueVolume(seqcommon::kSE_START) * static_cast<float>(slAuraVolume) / 255.0f);
    }
  }
  // Race time is negative before the start, so its negation is the time still to wait: -1200 gives
  // 1200. Without a race it is 0 and the phase passes straight to racing.
  const int32_t untilStart = pRace != nullptr ? -pRace->computeRaceTime() : 0;
  if (untilStart <= 2999) {
    // checkViewChange runs on each tick here, but the lamp pattern is restarted once, as a restart
    // per tick would keep it at its beginning.
    if (!bLampsArmed) {
      bLampsArmed = true;
      cUi::lightPatternMask[1] = kStartLamps;
      cUi::restartLightPattern();
    }
    checkViewChange();
  }
  if (untilStart <= 0) setPhase(kPHASE_RACING);
}

void seqRivalChallengeRace::tickRacing() {
  if (pMonologue != nullptr) pMonologue->execute();
  if (pRace == nullptr) return;
  const cUi* ui = seqcommon::ui();
  // The combination does not change the phase itself. It puts the time left below zero, and the
  // phase moves when the race's state becomes END or GOAL.
  if ((optionByte() & kCONFIG_QUIT_COMBINATION) != 0 && ui != nullptr && seqcommon::isStartAndView(*ui)) pRace->slTimeLeft = -1;
  cVostGamePack* pack = gamePack();
  const int32_t t = pRace->computeRaceTime();
  if (pRace->slState == cRace::kRACE_STATE_END) {
    // A moment in race time and not a duration: a time-up at 90000 is held until 96000.
    slDeadline = t + 6000;
    if (pack != nullptr) pack->onResult(cVostGamePack::kRESULT_TIME_UP, pRace);
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:TIME_UP_R8", bgmVolume());
    setPhase(kPHASE_TIME_UP);
    return;
  }
  if (pRace->slState == cRace::kRACE_STATE_GOAL) {
    slDeadline = t + 3000;
    const cActor* own = pRace->getActor(0);
    if (own != nullptr && own->slRank == 0) {
      if (pack != nullptr) pack->onFinish(pRace);
      seqcommon::playCue("finish", seqcommon::kSE_FINISH);
    }
    seqcommon::lampsOff();
    setPhase(kPHASE_GOAL_WAIT);
    return;
  }
  checkViewChange();
}

void seqRivalChallengeRace::tickTimeUp() {
  if (pMonologue != nullptr) pMonologue->execute();
  if (pRace == nullptr || pRace->computeRaceTime() < slDeadline) return;
  pRace->raceOver();
  beginFinalize(false);
  slResult = 0;
  setPhase(kPHASE_FINALIZE);
}

void seqRivalChallengeRace::tickGoalWait() {
  if (pMonologue != nullptr) pMonologue->execute();
  if (pRace == nullptr || pRace->computeRaceTime() < slDeadline) return;
  cVostGamePack* pack = gamePack();
  if (won()) {
    // Counted here and not in tickResult: the phase changes at the end of this same call, so one
    // race adds one win.
    if (cGameSession* s = cGameSession::_pInstance) ++s->slStraightWinCount;
    if (cSystem* sys = cSystem::_pInstance) sys->Backup.getBookKeeping().incGetWinFromRival();
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:WIN_R8", bgmVolume());
    if (pack != nullptr) pack->onResult(cVostGamePack::kRESULT_WON, pRace);
  } else {
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:LOSE_R8", bgmVolume());
    if (pack != nullptr) pack->onResult(cVostGamePack::kRESULT_LOST, pRace);
  }
  // Counted afresh from now, so the result gets its full 6 seconds even when this tick came late.
  slDeadline = pRace->computeRaceTime() + 6000;
  setPhase(kPHASE_RESULT);
}

void seqRivalChallengeRace::tickResult() {
  if (pMonologue != nullptr) pMonologue->execute();
  if (pRace == nullptr || pRace->computeRaceTime() < slDeadline) return;
  pRace->raceOver();
  slResult = 0;
  beginFinalize(won());
  setPhase(kPHASE_FINALIZE);
}

// The initialise and banner phases draw nothing of their own here, and player names appear while
// racing; the base's drawing comes last in each phase.
void seqRivalChallengeRace::onDraw(void* arg) {
  if (pRace != nullptr) {
    switch (slPhase) {
      case kPHASE_RACING:
        pRace->drawPlayerName();
        pRace->drawVost2D();
        break;
      case kPHASE_FINALIZE:
        drawFinalize();
        pRace->drawVost2D();
        break;
      case kPHASE_STANDING:
      case kPHASE_TIME_UP:
      case kPHASE_GOAL_WAIT:
      case kPHASE_RESULT:
        pRace->drawVost2D();
        break;
      default: break;
    }
  }
  seqRace::onDraw(arg);
}

void seqRivalChallengeRace::onExit(void* arg) {
  if (pMonologue != nullptr) {
    // Terminated before it is deleted, and set to null so that the destructor does not delete it
    // twice.
    pMonologue->terminate();
    delete pMonologue;
    pMonologue = nullptr;
  }
  // Still set when the sequence is left before the fade has run out.
  if (pAuraSound != nullptr) {
    if (iAppSound* sound = iAppSound::get()) sound->destroyPlayer(pAuraSound);
    pAuraSound = nullptr;
  }
  seqRace::onExit(arg);
  cVostPackManager::destroyCurrent();
  cVostPackManager::resetCurrent();
  if (cRenderer* r = cRenderer::getInstance()) {
    r->bDrawNaviMap = false;
    r->setTone(1.0f, 1.0f, 1.0f);
  }
}
