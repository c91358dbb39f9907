// seqDrvClassResult: the class update of a battle and its productions on the class screens.
#include "game/battle/SeqDrvClassResult.h"

#include <cstring>

#include "game/app/Actor.h"
#include "game/app/Application.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/seam/AppSound.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/playerdata/DriverClass.h"
#include "game/playerdata/Player.h"
#include "game/race_screens/VostClassChangeMain.h"
#include "game/race_screens/VostClassChangePanel.h"
#include "game/race_screens/VostClassDemote.h"
#include "game/race_screens/VostClassNormal.h"
#include "game/race_screens/VostClassPreDemote.h"
#include "game/race_screens/VostClassPrePromote.h"
#include "game/race_screens/VostClassPromote.h"
#include "game/race_screens/VostClassRemainFail.h"
#include "game/race_screens/VostClassRemainSuccess.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/VostPath.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"
#include "game/util/DelayCallbackManager.h"

namespace {

constexpr char kGaugeFile[] = "Zcla100_class_gauge_n_R8";
constexpr char kPrePromoteFile[] = "Zcla300_class_prePromote_n_R8";
constexpr char kRemainFailFile[] = "Zcla500_class_remain_fail_n_R8";
constexpr char kPreDemoteFile[] = "Zcla300_class_preDemote_n_R8";
constexpr char kRemainSuccessFile[] = "Zcla500_class_remain_success_n_R8";
constexpr char kChangeFile[] = "Zcla400_class_change_n_R8";
constexpr char kDemoteFile[] = "Zcla410_class_demote_n_R8";
constexpr uint32_t kEventFlag = 0x08;
constexpr int32_t kSecondJingleVolumeByte = 2;

int32_t bgmVolume() {
  const cApplication* app = cApplication::pInst;
  return app != nullptr ? app->ucVolumeExtra[0] : 0;
}
int32_t jingleVolume() {
  const cApplication* app = cApplication::pInst;
  return app != nullptr ? app->ucVolumeExtra[kSecondJingleVolumeByte] : 115;
}
void jingle(const char* cue) { seqcommon::playSong(seqcommon::kSONG_SECOND, cue, bgmVolume()); }
void notice(const char* cue) { seqcommon::playSong(seqcommon::kSONG_SECOND, cue, jingleVolume()); }

void stopPlayer(caPlayADX* player) {
  iAppSound* sound = iAppSound::get();
  if (sound != nullptr && player != nullptr) sound->stop(player);
}


template <class T>
void freeScreen(T*& screen) {
  if (screen == nullptr) return;
  screen->destroy();
  delete screen;
  screen = nullptr;
}

template <class T>
T* makeOn(cResourceStorage* storage, const char* file, unsigned long trunk) {
  T* screen = new T();
  VelkDataInst* inst = storage != nullptr ? storage->getVelkDataInst(VOST_GAMEPATH(file)) : nullptr;
  screen->initialize(inst, trunk, 1.0f);
  return screen;
}

}  // namespace

namespace drvclass {

int32_t gaugeAt(int32_t before, int32_t after, int32_t e, int32_t delay) {
  if (e <= delay) return before;
  const int64_t run = static_cast<int64_t>(e) - delay;
  return static_cast<int32_t>(before + (static_cast<int64_t>(after) - before) * run / 2000);
}

int32_t prideRollStep(int32_t roll) {
  roll = static_cast<int32_t>((static_cast<int64_t>(roll) + 11111) % 99999);
  if ((roll / 10000) % 10 == 0) roll = static_cast<int32_t>((static_cast<int64_t>(roll) + 11111) % 99999);
  return roll;
}

int32_t outcome(int32_t endReason, int32_t rank, bool linkLost) {
  if (endReason != 0 || rank != 0) return -1;
  return linkLost ? 0 : 1;
}

int32_t streakOf(const sBattleRecord& record) {
  if (record.curStreakIsLoss == 0 && record.curStreak >= 2) return kCONTINUOUS_WIN;
  if (record.curStreakIsLoss != 0) return kCONTINUOUS_LOSE;
  return kCONTINUOUS_NONE;
}

void RankUpSS(void*, int32_t, const char*) { jingle("SE:CLASS_UP_JINGLE_SE_SS"); }
void RankUp(void*, int32_t, const char*) { jingle("SE:CLASS_UP_JINGLE_SE"); }
void RankDownSS(void*, int32_t, const char*) { jingle("SE:CLASS_DOWN_JINGLE_SE_SS"); }
void RankDown(void*, int32_t, const char*) { jingle("SE:CLASS_DOWN_JINGLE_SE"); }

void openNotice(int32_t code, int32_t levelAfter, bool afterPride, const sNotices& n) {
  switch (code) {
    case 1:
      if (n.pPrePromote != nullptr) {
        n.pPrePromote->open();
        n.pPrePromote->setNextClass(levelAfter + 1);
      }
      break;
    case 2:
      if (n.pRemainFail != nullptr) n.pRemainFail->open();
      notice("SE:CLASS_KEEP_UP");
      break;
    case 3:
      if (n.pPreDemote != nullptr) {
        n.pPreDemote->open();
        n.pPreDemote->setNextClass(levelAfter - 1);
      }
      notice("SE:CLASS_UPDOWN_TRAILER");
      break;
    case 4:
      if (n.pRemainSuccess != nullptr) {
        n.pRemainSuccess->open();
        if (afterPride) n.pRemainSuccess->openRemainMessage();
      }
      notice("SE:CLASS_KEEP_DOWN");
      break;
    case 11: menucommon::openDialog(rscDialogMessagesUTF8::adjourn_promote); break;
    case 12: menucommon::openDialog(rscDialogMessagesUTF8::adjourn_demote); break;
    default: break;
  }
}

void closeNotice(int32_t code, int32_t levelAfter, bool afterPride, const sNotices& n) {
  switch (code) {
    case 1:
      if (n.pPrePromote != nullptr) {
        n.pPrePromote->close();
        n.pPrePromote->setNextClass(levelAfter + 1);
      }
      break;
    case 2:
      if (n.pRemainFail != nullptr) n.pRemainFail->close();
      break;
    case 3:
      if (n.pPreDemote != nullptr) {
        n.pPreDemote->close();
        n.pPreDemote->setNextClass(levelAfter - 1);
      }
      break;
    case 4:
      if (n.pRemainSuccess != nullptr) {
        n.pRemainSuccess->close();
        if (afterPride) n.pRemainSuccess->closeRemainMessage();
      }
      break;
    case 11: case 12: menucommon::closeDialog(); break;
    default: break;
  }
}

}  // namespace drvclass

void seqVSDrvClassResult::makeName() {
  setName("VSDrvClassResult");
}

void seqNetDrvClassResult::makeName() {
  setName("NetDrvClassResult");
}

seqDrvClassResult::~seqDrvClassResult() { releaseAll(); }

cPlayerData* seqDrvClassResult::player() const {
  cGameSession* s = cGameSession::_pInstance;
  return s != nullptr && s->pPlayer != nullptr ? &s->pPlayer->playerData : nullptr;
}

bool seqDrvClassResult::elapsed(int32_t ms) const {
  return seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(slStepStart) + static_cast<uint32_t>(ms)));
}

void seqDrvClassResult::onCreate(void*) {
  if (cVostManager* m = cVostManager::g_pVostManager) {
    if (cVostBackGround* b = m->getBackGround()) b->setColorBlue();
  }
  setPhase(kPHASE_UPDATE);
  if (const cApplication* app = cApplication::pInst) stopPlayer(app->pMusicADX);
}

void seqDrvClassResult::onTick(void*) {
  switch (slPhase) {
    case kPHASE_UPDATE: tickUpdate(); break;
    case kPHASE_LOAD_NORMAL: tickLoadNormal(); break;
    case kPHASE_LOAD_CHANGE: tickLoadChange(); break;
    case kPHASE_GAUGE: tickGauge(); break;
    case kPHASE_GAUGE_NOTICE: tickNotice(false); break;
    case kPHASE_PRIDE: tickPride(); break;
    case kPHASE_PRIDE_NOTICE: tickNotice(true); break;
    case kPHASE_CEREMONY: tickCeremony(); break;
    case kPHASE_HOLD: tickHold(); break;
    case kPHASE_KILL:
      slResult = 0;
      kill();
      break;
    default: break;
  }
}

// 1. The class update.
void seqDrvClassResult::tickUpdate() {
  cGameSession* s = cGameSession::_pInstance;
  cPlayerData* p = player();
  static cDriverClass s_none;
  pClass = p != nullptr ? &p->driverClass : &s_none;
  slGaugeBefore = pClass->points;
  slLevelBefore = pClass->classIndex;
  const cRace* race = s != nullptr ? s->pRace : nullptr;
  const cActor* own = race != nullptr ? race->getLocalActor() : nullptr;
  const int32_t result = drvclass::outcome(race != nullptr ? race->slAbortReason : -1, own != nullptr ? own->slRank : 1,
                                           s != nullptr && s->bOpponentDisconnected);
  const iPlayerRecord* opponent = s != nullptr ? iPlayerRecord::of(s->pOpponent) : nullptr;
  const int32_t opponentLevel = opponent != nullptr ? opponent->getRacerClass() : 0;
  int32_t streak = kCONTINUOUS_NONE;
  if (p != nullptr) streak = drvclass::streakOf(bNetwork ? p->netBattle : p->storeBattle);
  slCode = pClass->updateClass(opponentLevel, result, static_cast<CONTINUOUS_WIN_LOSE>(streak));
  if (slCode == cDriverClass::kRESULT_PROMOTED && s != nullptr) s->ulAwardWord |= kAwardPromoted;
  slGaugeAfter = pClass->points;
  slLevelAfter = pClass->classIndex;
  if (slCode == cDriverClass::kRESULT_PROMOTED || slCode == cDriverClass::kRESULT_DEMOTED) {
    requestChange();
    setPhase(kPHASE_LOAD_CHANGE);
  } else {
    const bool event = s != nullptr && (s->getModeFlags() & kEventFlag) != 0;
    seqcommon::playSong(seqcommon::kSONG_MUSIC, event ? "SONG:RESULT02" : "SONG:RESULT01", bgmVolume(), true);
    requestNormal();
    setPhase(kPHASE_LOAD_NORMAL);
  }
  slStepStart = seqcommon::now();
}

// 2. Resources.
void seqDrvClassResult::requestNormal() {
  if (pResource != nullptr) return;
  cResourceList list;
  list.addFile(VOST_GAMEPATH(kGaugeFile), cResourceList::kTYPE_VELOSTRA);
  const char* extra = nullptr;
  switch (slCode) {
    case 1: extra = kPrePromoteFile; break;
    case 2: extra = kRemainFailFile; break;
    case 3: extra = kPreDemoteFile; break;
    case 4: extra = kRemainSuccessFile; break;
    default: break;
  }
  if (extra != nullptr) list.addFile(VOST_GAMEPATH(extra), cResourceList::kTYPE_VELOSTRA);
  pResource = new cResourceStorage();
  pResource->initialize(&list);
}

void seqDrvClassResult::requestChange() {
  if (pResource != nullptr) return;
  cResourceList list;
  list.addFile(VOST_GAMEPATH(kChangeFile), cResourceList::kTYPE_VELOSTRA);
  if (slCode == cDriverClass::kRESULT_PROMOTED) {
    list.addFile(cVostClassPromote::getResourceFileName(slLevelAfter), cResourceList::kTYPE_VELOSTRA);
  } else {
    list.addFile(VOST_GAMEPATH(kDemoteFile), cResourceList::kTYPE_VELOSTRA);
    pDemote = new cVostClassDemote();
    pDemote->startLoadResource(slLevelBefore);
  }
  pResource = new cResourceStorage();
  pResource->initialize(&list);
}

// 3. Waiting for the resources.
bool seqDrvClassResult::loaded() {
  bool done = true;
  if (pResource != nullptr && !pResource->isCompletedLoad()) {
    pResource->updateLoadingState(kLoadBudget);
    done = pResource->isCompletedLoad();
  }
  if (slCode == cDriverClass::kRESULT_DEMOTED && pDemote != nullptr && !pDemote->isCompletedLoad()) {
    pDemote->updateLoadResource();
    done = done && pDemote->isCompletedLoad();
  }
  return done;
}

void seqDrvClassResult::showNames() {
  const cPlayerData* p = player();
  _sSerial::_sTexture* avatar = nullptr;
  const char* name = "";
  const char* team = "";
  if (p != nullptr) {
    avatar = p->avatar.built != 0 ? p->avatar.pFramedTexture : p->avatar.pTexture;
    name = p->driverName;
    team = p->teamName;
  }
  if (pNormal != nullptr) {
    pNormal->setAvatar(avatar);
    pNormal->setDriverName(name);
    pNormal->setTeamName(team);
  }
  if (pChangeMain != nullptr) {
    pChangeMain->setAvatar(avatar);
    pChangeMain->setDriverName(name);
    pChangeMain->setTeamName(team);
  }
}

void seqDrvClassResult::tickLoadNormal() {
  if (!loaded()) return;
  pNormal = makeOn<cVostClassNormal>(pResource, kGaugeFile, 0);
  switch (slCode) {
    case 1: pPrePromote = makeOn<cVostClassPrePromote>(pResource, kPrePromoteFile, 0); break;
    case 2: pRemainFail = makeOn<cVostClassRemainFail>(pResource, kRemainFailFile, 0); break;
    case 3: pPreDemote = makeOn<cVostClassPreDemote>(pResource, kPreDemoteFile, 0); break;
    case 4: pRemainSuccess = makeOn<cVostClassRemainSuccess>(pResource, kRemainSuccessFile, 0); break;
    default: break;
  }
  pNormal->openGauge();
  if (slLevelBefore == cDriverClass::kClassMax) {
    pNormal->openPride();
    pNormal->setPride(slGaugeBefore);
  } else {
    pNormal->setGauge(static_cast<float>(slGaugeBefore));
  }
  slShownGauge = slGaugeBefore;
  pNormal->setClass(slLevelBefore);
  showNames();
  setPhase(slLevelBefore == cDriverClass::kClassMax ? kPHASE_PRIDE : kPHASE_GAUGE);
}

void seqDrvClassResult::tickLoadChange() {
  if (!loaded()) return;
  pChangeMain = makeOn<cVostClassChangeMain>(pResource, kChangeFile, 0);
  pChangePanel = makeOn<cVostClassChangePanel>(pResource, kChangeFile, 1);
  if (slCode == cDriverClass::kRESULT_PROMOTED) {
    pPromote = new cVostClassPromote();
    const char* file = cVostClassPromote::getResourceFileName(slLevelAfter);
    pPromote->initialize(pResource != nullptr ? pResource->getVelkDataInst(file) : nullptr, 0, 1.0f);
  } else if (pDemote != nullptr) {
    pDemote->initAndSet(pResource != nullptr ? pResource->getVelkDataInst(VOST_GAMEPATH(kDemoteFile)) : nullptr,
                        slLevelBefore);
  }
  if (slLevelBefore == cDriverClass::kClassMax) {
    pChangeMain->openPride();
    pChangeMain->setPride(slGaugeBefore);
  } else {
    pChangeMain->openGauge();
    pChangeMain->setGauge(slGaugeBefore);
  }
  pChangeMain->setClass(slLevelBefore);
  showNames();
  setPhase(kPHASE_CEREMONY);
}

void seqDrvClassResult::showAfter(bool pride) {
  if (pNormal == nullptr) return;
  if (pride) {
    pNormal->setPride(slGaugeAfter);
  } else {
    pNormal->setGauge(static_cast<float>(slGaugeAfter));
  }
  slShownGauge = slGaugeAfter;
  pNormal->setClass(slLevelAfter);
  showNames();
}

// 4. The gauge animation.
void seqDrvClassResult::tickGauge() {
  const int32_t t = seqcommon::now();
  const bool start = seqcommon::isStartPressed();
  if (slStep == 0) {
    slStepStart = slSoundClock = t;
    seqcommon::setLamps(seqcommon::kLAMP_START);
    slStep = 1;
    return;
  }
  if (slStep == 1) {
    const int32_t end = slGaugeDelay + kGaugeRunMs;
    int32_t e = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(slStepStart));
    if (start) e = end;
    if (e > slGaugeDelay) {
      slShownGauge = drvclass::gaugeAt(slGaugeBefore, slGaugeAfter, e, slGaugeDelay);
      if (pNormal != nullptr) pNormal->setGauge(static_cast<float>(slShownGauge));
    }
    if (seqcommon::isTimeReached(t, static_cast<int32_t>(static_cast<uint32_t>(slSoundClock) + static_cast<uint32_t>(slGaugeDelay)))) {
      if (slGaugeAfter == slGaugeBefore) {
        e = end;
      } else {
        const int32_t v = drvclass::gaugeAt(slGaugeBefore, slGaugeAfter, e, slGaugeDelay);
        if (v != slLastSounded) {
          seqcommon::playCue(slLastSounded == 0 ? "class_levelgauge_start" : "class_levelgauge_updown");
          slLastSounded = v;
        }
      }
      slSoundClock = static_cast<int32_t>(static_cast<uint32_t>(slSoundClock) + kSoundStepMs);
    }
    if (e < end) return;
    seqcommon::lampsOff();
    if (slGaugeAfter != slGaugeBefore) seqcommon::playCue("class_gauge_stop");
    if (pNormal != nullptr) pNormal->blinkGauge();
    showAfter(false);
    switch (slCode) {
      case 1: case 2: case 3: case 4: case 11: case 12: setPhase(kPHASE_GAUGE_NOTICE); return;
      default:
        slStepStart = t;
        slStep = 2;
        return;
    }
  }
  if (slStep == 2) {
    if (!elapsed(500)) return;
    seqcommon::setLamps(seqcommon::kLAMP_START);
    slStepStart = t;
    slStep = 3;
    return;
  }
  if (start) {
    setPhase(kPHASE_KILL);
    return;
  }
  if (!elapsed(1000)) return;
  seqcommon::lampsOff();
  if (pNormal != nullptr) pNormal->closeGauge();
  showAfter(false);
  setPhase(kPHASE_HOLD);
}

// 5 and 7. The notice after the gauge or the pride points.
void seqDrvClassResult::tickNotice(bool afterPride) {
  const int32_t t = seqcommon::now();
  if (slStep == 0) {
    slStepStart = t;
    if (!afterPride) jingle("SE:CLASS_UP_TRAILER");
    slStep = 1;
    return;
  }
  if (slStep == 1) {
    if (!elapsed(500)) return;
    drvclass::openNotice(slCode, slLevelAfter, afterPride, {pPrePromote, pRemainFail, pPreDemote, pRemainSuccess});
    slStepStart = t;
    slStep = 2;
    return;
  }
  if (slStep == 2) {
    if (!elapsed(2000)) return;
    seqcommon::setLamps(seqcommon::kLAMP_START);
    slStepStart = t;
    slStep = 3;
    return;
  }
  if (seqcommon::isStartPressed()) {
    setPhase(kPHASE_KILL);
    return;
  }
  if (!elapsed(2000)) return;
  seqcommon::lampsOff();
  drvclass::closeNotice(slCode, slLevelAfter, afterPride, {pPrePromote, pRemainFail, pPreDemote, pRemainSuccess});
  if (pNormal != nullptr) {
    if (afterPride) {
      pNormal->closePride();
    } else {
      pNormal->closeGauge();
    }
  }
  showAfter(afterPride);
  setPhase(kPHASE_HOLD);
}

// 6. The pride points.
void seqDrvClassResult::tickPride() {
  const int32_t t = seqcommon::now();
  const bool start = seqcommon::isStartPressed();
  switch (slStep) {
    case 0:
      slRoll = slGaugeBefore;
      slStepStart = t;
      slStep = 1;
      return;
    case 1:
      if (!elapsed(1000)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slStepStart = slSoundClock = t;
      slStep = 2;
      return;
    case 2:
      if (slGaugeAfter == slGaugeBefore) {
        slStepStart = static_cast<int32_t>(static_cast<uint32_t>(t) - 1000u);
      } else {
        slRoll = drvclass::prideRollStep(slRoll);
        if (seqcommon::isTimeReached(t, static_cast<int32_t>(static_cast<uint32_t>(slSoundClock) + kPrideSoundStepMs))) {
          seqcommon::playCue(slGaugeAfter > slGaugeBefore ? "pride_count_up" : "pride_count_down");
          slSoundClock = static_cast<int32_t>(static_cast<uint32_t>(slSoundClock) + kPrideSoundStepMs);
        }
      }
      if (!start && !elapsed(1000)) {
        slShownGauge = slRoll;
        if (pNormal != nullptr) pNormal->setPride(slRoll);
        return;
      }
      seqcommon::lampsOff();
      slShownGauge = slGaugeAfter;
      if (pNormal != nullptr) pNormal->setPride(slGaugeAfter);
      slStepStart = t;
      if (slCode == 3 || slCode == 4 || slCode == 12) {
        setPhase(kPHASE_PRIDE_NOTICE);
      } else {
        slStep = 3;
      }
      return;
    case 3:
      if (!elapsed(500)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slStepStart = t;
      slStep = 4;
      return;
    default:
      if (start) {
        setPhase(kPHASE_KILL);
        return;
      }
      if (!elapsed(2000)) return;
      seqcommon::lampsOff();
      if (pNormal != nullptr) pNormal->closePride();
      showAfter(true);
      setPhase(kPHASE_HOLD);
      return;
  }
}

// 8. The promotion or demotion ceremony.
void seqDrvClassResult::tickCeremony() {
  const int32_t t = seqcommon::now();
  const bool start = seqcommon::isStartPressed();
  const bool promoted = slCode == cDriverClass::kRESULT_PROMOTED;
  switch (slStep) {
    case 0:
      slStepStart = t;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slStep = 1;
      return;
    case 1: {
      if (!start && !elapsed(2000)) return;
      seqcommon::lampsOff();
      if (pChangeMain != nullptr) {
        if (slLevelBefore == cDriverClass::kClassMax) {
          pChangeMain->closePride();
          pChangeMain->setPride(slGaugeBefore);
        } else {
          pChangeMain->closeGauge();
          pChangeMain->setGauge(slGaugeBefore);
        }
        pChangeMain->setClass(slLevelBefore);
      }
      showNames();
      if (pChangePanel != nullptr) {
        pChangePanel->setPanelLightOpen(slLevelBefore);
        pChangePanel->openPanel();
      }
      if (cDelayCallbackManager* delay = cDelayCallbackManager::_pInstance) {
        if (promoted && slLevelAfter == cDriverClass::kClassMax) {
          delay->requestCallback("RankUpSS", 910, drvclass::RankUpSS, this, DELAY_CALLBACK_TYPE_SOUND);
        } else if (promoted) {
          delay->requestCallback("RankUp", 600, drvclass::RankUp, this, DELAY_CALLBACK_TYPE_SOUND);
        } else if (slLevelBefore == cDriverClass::kClassMax) {
          delay->requestCallback("RankDownSS", 800, drvclass::RankDownSS, this, DELAY_CALLBACK_TYPE_SOUND);
        } else {
          delay->requestCallback("RankDown", 800, drvclass::RankDown, this, DELAY_CALLBACK_TYPE_SOUND);
        }
      }
      slStepStart = t;
      slStep = 2;
      return;
    }
    case 2:
      if (!elapsed(2000)) return;
      if (pChangePanel != nullptr) {
        if (promoted) {
          pChangePanel->lightOnPanel(slLevelAfter);
        } else {
          pChangePanel->lightOffPanel(slLevelBefore);
        }
      }
      slStepStart = t;
      slStep = 3;
      return;
    case 3:
      if (!elapsed(1000)) return;
      if (promoted && pPromote != nullptr) {
        pPromote->open();
        pPromote->setClass(slLevelAfter);
      } else if (!promoted && pDemote != nullptr) {
        pDemote->open();
        pDemote->setClass(slLevelBefore);
      }
      slStepStart = t;
      slStep = 4;
      return;
    case 4:
      if (!elapsed(3000)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slStepStart = t;
      slStep = 5;
      return;
    default:
      if (start) {
        setPhase(kPHASE_KILL);
        return;
      }
      if (!elapsed(3000)) return;
      seqcommon::lampsOff();
      if (pChangePanel != nullptr) {
        pChangePanel->setPanelLightClose(slLevelAfter);
        pChangePanel->closePanel();
      }
      if (pChangeMain != nullptr) pChangeMain->closeAll();
      showNames();
      if (promoted && pPromote != nullptr) {
        pPromote->close();
        pPromote->setClass(slLevelAfter);
      } else if (!promoted && pDemote != nullptr) {
        pDemote->close();
        pDemote->setClass(slLevelBefore);
      }
      setPhase(kPHASE_HOLD);
      return;
  }
}

void seqDrvClassResult::tickHold() {
  if (slStep == 0) {
    slStepStart = seqcommon::now();
    slStep = 1;
    return;
  }
  if (seqcommon::isStartPressed() || elapsed(1000)) setPhase(kPHASE_KILL);
}

void seqDrvClassResult::releaseAll() {
  freeScreen(pNormal);
  freeScreen(pChangeMain);
  freeScreen(pChangePanel);
  freeScreen(pPromote);
  freeScreen(pDemote);
  freeScreen(pPrePromote);
  freeScreen(pPreDemote);
  freeScreen(pRemainFail);
  freeScreen(pRemainSuccess);
  if (pResource != nullptr) {
    pResource->destroy();
    delete pResource;
    pResource = nullptr;
  }
}

void seqDrvClassResult::onExit(void*) {
  if (const cApplication* app = cApplication::pInst) {
    stopPlayer(app->pADXPair[0]);
    stopPlayer(app->pADXPair[1]);
  }
  releaseAll();
  slResult = 0;
}
