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
#include "game/race_screens/VostClassDemote.h"
#include "game/race_screens/VostClassNormal.h"
#include "game/race_screens/VostClassPreDemote.h"
#include "game/race_screens/VostClassPrePromote.h"
#include "game/race_screens/VostClassRemainFail.h"
#include "game/race_screens/VostClassRemainSuccess.h"
#include "game/renderer/ResourceStorage.h"
#include "game/screens2d/VostBackGround.h"
#include "game/screens2d/VostManager.h"
#include "game/screens2d/VostMessageDialog.h"
#include "game/screens2d/messages/DialogMessages.h"
#include "game/sequence/SeqCommon.h"
#include "game/sequence/menu/MenuCommon.h"

namespace {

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

bool gaugeSoundStep(int32_t t, int32_t e, int32_t before, int32_t after, int32_t delay, int32_t& soundClock, int32_t& lastSounded) {
  if (!seqcommon::isTimeReached(t, static_cast<int32_t>(static_cast<uint32_t>(soundClock) + static_cast<uint32_t>(delay)))) return false;
  bool still = false;
  if (after == before) {
    still = true;
  } else {
    const int32_t v = gaugeAt(before, after, e, delay);
    if (v != lastSounded) {
      seqcommon::playCue(lastSounded == 0 ? "class_levelgauge_start" : "class_levelgauge_updown");
      lastSounded = v;
    }
  }
  soundClock = static_cast<int32_t>(static_cast<uint32_t>(soundClock) + static_cast<uint32_t>(seqDrvClassResult::kSoundStepMs));
  return still;
}

void prideRollTick(int32_t t, int32_t before, int32_t after, int32_t& stepStart, int32_t& soundClock, int32_t& shown) {
  if (after == before) {
    stepStart = static_cast<int32_t>(static_cast<uint32_t>(t) - 1000u);
    return;
  }
  shown = prideRollStep(shown);
  const uint32_t step = static_cast<uint32_t>(seqDrvClassResult::kPrideSoundStepMs);
  if (seqcommon::isTimeReached(t, static_cast<int32_t>(static_cast<uint32_t>(soundClock) + step))) {
    seqcommon::playCue(after > before ? "pride_count_up" : "pride_count_down");
    soundClock = static_cast<int32_t>(static_cast<uint32_t>(soundClock) + step);
  }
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

seqDrvClassResult::~seqDrvClassResult() = default;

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
    screens.requestChange(slCode == cDriverClass::kRESULT_PROMOTED, slLevelBefore, slLevelAfter);
    setPhase(kPHASE_LOAD_CHANGE);
  } else {
    const bool event = s != nullptr && (s->getModeFlags() & kEventFlag) != 0;
    seqcommon::playSong(seqcommon::kSONG_MUSIC, event ? "SONG:RESULT02" : "SONG:RESULT01", bgmVolume(), true);
    screens.requestNormal(slCode);
    setPhase(kPHASE_LOAD_NORMAL);
  }
  slStepStart = seqcommon::now();
}

// 2. Waiting for the resources (a storage not yet requested counts as loaded).
bool seqDrvClassResult::loaded() {
  const bool demoted = slCode == cDriverClass::kRESULT_DEMOTED;
  screens.updateLoad(demoted);
  const cResourceStorage* r = screens.pResource;
  const cVostClassDemote* d = screens.pDemote;
  return (r == nullptr || r->isCompletedLoad()) && (!demoted || d == nullptr || d->isCompletedLoad());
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
  if (cVostClassNormal* normal = screens.pNormal) {
    normal->setAvatar(avatar);
    normal->setDriverName(name);
    normal->setTeamName(team);
  }
  if (cVostClassChangeMain* main = screens.pChangeMain) {
    main->setAvatar(avatar);
    main->setDriverName(name);
    main->setTeamName(team);
  }
}

void seqDrvClassResult::tickLoadNormal() {
  if (!loaded()) return;
  screens.makeNormal(slCode, slLevelBefore, slGaugeBefore);
  slShownGauge = slGaugeBefore;
  showNames();
  setPhase(slLevelBefore == cDriverClass::kClassMax ? kPHASE_PRIDE : kPHASE_GAUGE);
}

void seqDrvClassResult::tickLoadChange() {
  if (!loaded()) return;
  screens.makeChange(slCode == cDriverClass::kRESULT_PROMOTED, slLevelBefore, slLevelAfter, slGaugeBefore);
  showNames();
  setPhase(kPHASE_CEREMONY);
}

void seqDrvClassResult::showAfter(bool pride) {
  cVostClassNormal* normal = screens.pNormal;
  if (normal == nullptr) return;
  if (pride) {
    normal->setPride(slGaugeAfter);
  } else {
    normal->setGauge(static_cast<float>(slGaugeAfter));
  }
  slShownGauge = slGaugeAfter;
  normal->setClass(slLevelAfter);
  showNames();
}

// 4. The gauge animation.
void seqDrvClassResult::tickGauge() {
  cVostClassNormal* normal = screens.pNormal;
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
      if (normal != nullptr) normal->setGauge(static_cast<float>(slShownGauge));
    }
    if (drvclass::gaugeSoundStep(t, e, slGaugeBefore, slGaugeAfter, slGaugeDelay, slSoundClock, slLastSounded)) e = end;
    if (e < end) return;
    seqcommon::lampsOff();
    if (slGaugeAfter != slGaugeBefore) seqcommon::playCue("class_gauge_stop");
    if (normal != nullptr) normal->blinkGauge();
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
  if (normal != nullptr) normal->closeGauge();
  showAfter(false);
  setPhase(kPHASE_HOLD);
}

// 5 and 7. The notice after the gauge or the pride points.
void seqDrvClassResult::tickNotice(bool afterPride) {
  cVostClassNormal* normal = screens.pNormal;
  const int32_t t = seqcommon::now();
  if (slStep == 0) {
    slStepStart = t;
    if (!afterPride) jingle("SE:CLASS_UP_TRAILER");
    slStep = 1;
    return;
  }
  if (slStep == 1) {
    if (!elapsed(500)) return;
    drvclass::openNotice(slCode, slLevelAfter, afterPride, screens.notices());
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
  drvclass::closeNotice(slCode, slLevelAfter, afterPride, screens.notices());
  if (normal != nullptr) {
    if (afterPride) {
      normal->closePride();
    } else {
      normal->closeGauge();
    }
  }
  showAfter(afterPride);
  setPhase(kPHASE_HOLD);
}

// 6. The pride points.
void seqDrvClassResult::tickPride() {
  cVostClassNormal* normal = screens.pNormal;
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
      drvclass::prideRollTick(t, slGaugeBefore, slGaugeAfter, slStepStart, slSoundClock, slRoll);
      if (!start && !elapsed(1000)) {
        slShownGauge = slRoll;
        if (normal != nullptr) normal->setPride(slRoll);
        return;
      }
      seqcommon::lampsOff();
      slShownGauge = slGaugeAfter;
      if (normal != nullptr) normal->setPride(slGaugeAfter);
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
      if (normal != nullptr) normal->closePride();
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
      screens.openPanel(slLevelBefore, slGaugeBefore);
      showNames();
      drvclass::cClassScreens::requestJingle(promoted, slLevelBefore, slLevelAfter, drvclass::cClassScreens::kJingles, this);
      slStepStart = t;
      slStep = 2;
      return;
    }
    case 2:
      if (!elapsed(2000)) return;
      screens.lightPanel(promoted, slLevelBefore, slLevelAfter);
      slStepStart = t;
      slStep = 3;
      return;
    case 3:
      if (!elapsed(1000)) return;
      screens.openCeremony(promoted, slLevelBefore, slLevelAfter);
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
      screens.closeCeremony(promoted, slLevelBefore, slLevelAfter);
      showNames();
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

void seqDrvClassResult::onExit(void*) {
  if (const cApplication* app = cApplication::pInst) {
    stopPlayer(app->pADXPair[0]);
    stopPlayer(app->pADXPair[1]);
  }
  screens.release();
  slResult = 0;
}
