// seqDrvClassTest: the class screens' productions driven from the debug panel's values.
#include "game/devtests/SeqDrvClassTest.h"

#include <cstring>

#include "engine/system/Interface.h"
#include "engine/system/System.h"
#include "game/app/Application.h"
#include "game/app/seam/AppSound.h"
#include "game/battle/SeqDrvClassResult.h"
#include "game/devtests/DrvClassTestController.h"
#include "game/input/Ui.h"
#include "game/playerdata/DriverClass.h"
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
#include "game/screens2d/VostTopBar.h"
#include "game/sequence/SeqCommon.h"
#include "game/util/DelayCallbackManager.h"

namespace {

constexpr char kGaugeFile[] = "Zcla100_class_gauge_n_R8";
constexpr char kChangeFile[] = "Zcla400_class_change_n_R8";
constexpr char kDemoteFile[] = "Zcla410_class_demote_n_R8";
constexpr int32_t kTopClass = cDriverClass::kClassMax;
constexpr int32_t kLoadBudget = 10;
// The volume table's byte of the songs and jingles (48, the first extra byte); the notices'
// cues are the class result's own (drvclass::openNotice).
constexpr int32_t kSongVolumeByte = 0;

const char* noticeFile(int32_t pattern) {
  switch (pattern) {
    case 1: return "Zcla300_class_prePromote_n_R8";
    case 2: return "Zcla500_class_remain_fail_n_R8";
    case 3: return "Zcla300_class_preDemote_n_R8";
    case 4: return "Zcla500_class_remain_success_n_R8";
    default: return nullptr;
  }
}

int32_t volumeByte(int32_t i) {
  const cApplication* app = cApplication::pInst;
  return app != nullptr ? app->ucVolumeExtra[i] : 0;
}
void jingle(const char* cue) { seqcommon::playSong(seqcommon::kSONG_SECOND, cue, volumeByte(kSongVolumeByte)); }

template <class T>
void freeScreen(T*& screen) {
  if (screen == nullptr) return;
  screen->destroy();
  delete screen;
  screen = nullptr;
}

template <class T>
T* makeOn(cResourceStorage* storage, const char* path, unsigned long branch) {
  T* screen = new T();
  screen->initialize(storage != nullptr ? storage->getVelkDataInst(path) : nullptr, branch, 1.0f);
  return screen;
}

void stopPlayer(caPlayADX* player) {
  iAppSound* sound = iAppSound::get();
  if (sound != nullptr && player != nullptr) sound->stop(player);
}

}  // namespace

seqDrvClassTest::seqDrvClassTest() {
  pController = new cDrvClassTestController();
  pController->initialize();
}

seqDrvClassTest::~seqDrvClassTest() {
  if (pController != nullptr) {
    pController->destroy();
    delete pController;
  }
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
  }
}

void seqDrvClassTest::makeName() {
  setName("DrvClassTest");
}

// The class result's own jingles.
void seqDrvClassTest::callRankUp(void* user, int32_t type, const char* name) { drvclass::RankUp(user, type, name); }
void seqDrvClassTest::callRankUpSS(void* user, int32_t type, const char* name) { drvclass::RankUpSS(user, type, name); }
void seqDrvClassTest::callRankDown(void* user, int32_t type, const char* name) { drvclass::RankDown(user, type, name); }
void seqDrvClassTest::callRankDownSS(void* user, int32_t type, const char* name) { drvclass::RankDownSS(user, type, name); }

bool seqDrvClassTest::waited(int32_t ms) const {
  return seqcommon::isTimeReached(static_cast<int32_t>(static_cast<uint32_t>(slTimer) + static_cast<uint32_t>(ms)));
}

bool seqDrvClassTest::isLeaveKey() const {
  return _sInterface::checkTrgOn(_sInterface::kPORT_1, _sInterface::kKEY_ESCAPE) ||
         (_sSystem::ulFlags & _sSystem::kFLAG_ABORT) != 0;
}

void seqDrvClassTest::onCreate(void*) {
  if (cVostManager* m = cVostManager::g_pVostManager) {
    m->makeVostTopBar();
    m->makeVostBackGround();
    m->createMessageDialog();
    if (cVostBackGround* b = m->getBackGround()) b->setColorBlue();
    if (cVostTopBar* bar = m->getTopBar()) {
      bar->start();
      bar->setTopBar_DispSystemWait();
      bar->setTopBar_PlayerParam();
      bar->setHeadLineColorNone();
      bar->setHeadLineString(0);
    }
  }
  if (const cApplication* app = cApplication::pInst) stopPlayer(app->pMusicADX);
  setPhase(kPHASE_SET_DATA);
}

void seqDrvClassTest::onTick(void*) {
  switch (slPhase) {
    case kPHASE_SET_DATA: tickSetData(); break;
    case kPHASE_INITIALIZE: tickInitialize(); break;
    case kPHASE_LOAD_NORMAL: tickLoadNormal(); break;
    case kPHASE_LOAD_CHANGE: tickLoadChange(); break;
    case kPHASE_GAUGE: tickGauge(); break;
    case kPHASE_GAUGE_PATTERN: tickPattern(false); break;
    case kPHASE_PRIDE: tickPride(); break;
    case kPHASE_PRIDE_PATTERN: tickPattern(true); break;
    case kPHASE_CLASS_CHANGE: tickClassChange(); break;
    case kPHASE_WAIT_AND_KILL: tickWaitAndKill(); break;
    case kPHASE_KILL: kill(); break;
    default: break;
  }
  if (isLeaveKey()) kill();
}

void seqDrvClassTest::tickSetData() {
  if (pController == nullptr) return;
  pController->update();
  if (!pController->isOnButton()) return;
  slPattern = pController->getPattern();
  slClassBefore = pController->getClassBefore();
  slClassAfter = pController->getClassAfter();
  slPointsBefore = pController->getPointsBefore();
  slPointsAfter = pController->getPointsAfter();
  setPhase(kPHASE_INITIALIZE);
  pController->destroy();
  delete pController;
  pController = nullptr;
}

void seqDrvClassTest::tickInitialize() {
  if (slPattern == 5 || slPattern == 6) {
    requestLoadClassChange();
    setPhase(kPHASE_LOAD_CHANGE);
  } else {
    seqcommon::playSong(seqcommon::kSONG_MUSIC, "SONG:RESULT01", volumeByte(kSongVolumeByte));
    requestLoadClassNormal();
    setPhase(kPHASE_LOAD_NORMAL);
  }
  slTimer = seqcommon::now();
}

bool seqDrvClassTest::requestLoadClassNormal() {
  if (pResource != nullptr) return false;
  cResourceList list;
  list.addFile(VOST_GAMEPATH(kGaugeFile), cResourceList::kTYPE_VELOSTRA);
  if (const char* f = noticeFile(slPattern)) list.addFile(VOST_GAMEPATH(f), cResourceList::kTYPE_VELOSTRA);
  pResource = new cResourceStorage();
  pResource->initialize(&list);
  return true;
}

bool seqDrvClassTest::requestLoadClassChange() {
  if (pResource != nullptr) return false;
  cResourceList list;
  list.addFile(VOST_GAMEPATH(kChangeFile), cResourceList::kTYPE_VELOSTRA);
  if (slPattern == 5) {
    list.addFile(cVostClassPromote::getResourceFileName(slClassAfter), cResourceList::kTYPE_VELOSTRA);
  } else {
    list.addFile(VOST_GAMEPATH(kDemoteFile), cResourceList::kTYPE_VELOSTRA);
    pDemote = new cVostClassDemote();
    pDemote->startLoadResource(slClassBefore);
  }
  pResource = new cResourceStorage();
  pResource->initialize(&list);
  return true;
}

bool seqDrvClassTest::isClassResultAvaiable() const {
  if (pResource == nullptr || !pResource->isCompletedLoad()) return false;
  return slPattern != 6 || (pDemote != nullptr && pDemote->isCompletedLoad());
}

void seqDrvClassTest::updateLoadClassResult() {
  if (pResource != nullptr && !pResource->isCompletedLoad()) pResource->updateLoadingState(kLoadBudget);
  if (slPattern == 6 && pDemote != nullptr && !pDemote->isCompletedLoad()) pDemote->updateLoadResource();
}

void seqDrvClassTest::tickLoadNormal() {
  if (!isClassResultAvaiable()) {
    updateLoadClassResult();
    return;
  }
  pNormal = makeOn<cVostClassNormal>(pResource, VOST_GAMEPATH(kGaugeFile), 0);
  if (const char* f = noticeFile(slPattern)) {
    switch (slPattern) {
      case 1: pPrePromote = makeOn<cVostClassPrePromote>(pResource, VOST_GAMEPATH(f), 0); break;
      case 2: pRemainFail = makeOn<cVostClassRemainFail>(pResource, VOST_GAMEPATH(f), 0); break;
      case 3: pPreDemote = makeOn<cVostClassPreDemote>(pResource, VOST_GAMEPATH(f), 0); break;
      default: pRemainSuccess = makeOn<cVostClassRemainSuccess>(pResource, VOST_GAMEPATH(f), 0); break;
    }
  }
  pNormal->openGauge();
  if (slClassBefore == kTopClass) {
    pNormal->openPride();
    pNormal->setPride(slPointsBefore);
  } else {
    pNormal->setGauge(static_cast<float>(slPointsBefore));
  }
  pNormal->setClass(slClassBefore);
  setPhase(slClassBefore == kTopClass ? kPHASE_PRIDE : kPHASE_GAUGE);
}

void seqDrvClassTest::tickLoadChange() {
  if (!isClassResultAvaiable()) {
    updateLoadClassResult();
    return;
  }
  pChangeMain = makeOn<cVostClassChangeMain>(pResource, VOST_GAMEPATH(kChangeFile), 0);
  pChangePanel = makeOn<cVostClassChangePanel>(pResource, VOST_GAMEPATH(kChangeFile), 1);
  if (slPattern == 5) {
    pPromote = makeOn<cVostClassPromote>(pResource, cVostClassPromote::getResourceFileName(slClassAfter), 0);
  } else if (pDemote != nullptr) {
    pDemote->initAndSet(pResource->getVelkDataInst(VOST_GAMEPATH(kDemoteFile)), slClassBefore);
  }
  if (slClassBefore == kTopClass) {
    pChangeMain->openPride();
    pChangeMain->setPride(slPointsBefore);
  } else {
    pChangeMain->openGauge();
    pChangeMain->setGauge(slPointsBefore);
  }
  pChangeMain->setClass(slClassBefore);
  setPhase(kPHASE_CLASS_CHANGE);
}

void seqDrvClassTest::tickGauge() {
  const int32_t t = seqcommon::now();
  const bool start = seqcommon::isStartPressed();
  switch (slStep) {
    case 0:
      slStep = 1;
      slTimer = slSoundClock = t;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      return;
    case 1: {
      const int32_t end = slGaugeDelay + 2000;
      int32_t e = static_cast<int32_t>(static_cast<uint32_t>(t) - static_cast<uint32_t>(slTimer));
      if (e > slGaugeDelay) {
        pNormal->setGauge(static_cast<float>(drvclass::gaugeAt(slPointsBefore, slPointsAfter, e, slGaugeDelay)));
        if (start) e = end;
      }
      if (seqcommon::isTimeReached(t, static_cast<int32_t>(static_cast<uint32_t>(slSoundClock) + static_cast<uint32_t>(slGaugeDelay)))) {
        if (slPointsBefore == slPointsAfter) {
          e = end;
        } else {
          const int32_t g = drvclass::gaugeAt(slPointsBefore, slPointsAfter, e, slGaugeDelay);
          if (g != slGaugeSoundMark) {
            seqcommon::playCue(slGaugeSoundMark != 0 ? "class_levelgauge_updown" : "class_levelgauge_start");
            slGaugeSoundMark = g;
          }
        }
        slSoundClock = static_cast<int32_t>(static_cast<uint32_t>(slSoundClock) + 100u);
      }
      if (e < end) return;
      seqcommon::lampsOff();
      if (slPointsBefore != slPointsAfter) seqcommon::playCue("class_gauge_stop");
      pNormal->blinkGauge();
      pNormal->setGauge(static_cast<float>(slPointsAfter));
      pNormal->setClass(slClassBefore);
      switch (slPattern) {
        case 1: case 2: case 3: case 4: case 11: case 12: setPhase(kPHASE_GAUGE_PATTERN); return;
        default:
          slTimer = t;
          slStep = 2;
          return;
      }
    }
    case 2:
      if (!waited(500)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slTimer = t;
      slStep = 3;
      return;
    default:
      if (start) {
        seqcommon::lampsOff();
        setPhase(kPHASE_KILL);
        return;
      }
      if (!waited(1000)) return;
      seqcommon::lampsOff();
      pNormal->closeGauge();
      pNormal->setGauge(static_cast<float>(slPointsAfter));
      pNormal->setClass(slClassBefore);
      setPhase(kPHASE_WAIT_AND_KILL);
      return;
  }
}

void seqDrvClassTest::tickPattern(bool afterPride) {
  const int32_t t = seqcommon::now();
  switch (slStep) {
    case 0:
      slStep = 1;
      slTimer = t;
      if (!afterPride) jingle("SE:CLASS_UP_TRAILER");
      return;
    case 1:
      if (!waited(500)) return;
      drvclass::openNotice(slPattern, slClassAfter, afterPride, {pPrePromote, pRemainFail, pPreDemote, pRemainSuccess});
      slTimer = t;
      slStep = 2;
      return;
    case 2:
      if (!waited(2000)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slTimer = t;
      slStep = 3;
      return;
    default:
      if (seqcommon::isStartPressed()) {
        seqcommon::lampsOff();
        setPhase(kPHASE_KILL);
        return;
      }
      if (!waited(2000)) return;
      seqcommon::lampsOff();
      if (afterPride) {
        pNormal->closePride();
        pNormal->setPride(slPointsAfter);
      }
      drvclass::closeNotice(slPattern, slClassAfter, afterPride, {pPrePromote, pRemainFail, pPreDemote, pRemainSuccess});
      if (!afterPride) {
        pNormal->closeGauge();
        pNormal->setGauge(static_cast<float>(slPointsAfter));
      }
      pNormal->setClass(slClassBefore);
      setPhase(kPHASE_WAIT_AND_KILL);
      return;
  }
}

void seqDrvClassTest::tickPride() {
  const int32_t t = seqcommon::now();
  const bool start = seqcommon::isStartPressed();
  switch (slStep) {
    case 0:
      slStep = 1;
      slShownPride = slPointsBefore;
      slTimer = t;
      return;
    case 1:
      if (!waited(1000)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slTimer = slSoundClock = t;
      slStep = 2;
      return;
    case 2:
      if (slPointsBefore == slPointsAfter) {
        slTimer = static_cast<int32_t>(static_cast<uint32_t>(t) - 1000u);
      } else {
        slShownPride = drvclass::prideRollStep(slShownPride);
        if (seqcommon::isTimeReached(t, static_cast<int32_t>(static_cast<uint32_t>(slSoundClock) + 60u))) {
          seqcommon::playCue(slPointsBefore < slPointsAfter ? "pride_count_up" : "pride_count_down");
          slSoundClock = static_cast<int32_t>(static_cast<uint32_t>(slSoundClock) + 60u);
        }
      }
      if (!start && !waited(1000)) {
        pNormal->setPride(slShownPride);
        return;
      }
      seqcommon::lampsOff();
      pNormal->setPride(slPointsAfter);
      slTimer = t;
      if (slPattern == 3 || slPattern == 4 || slPattern == 12) {
        setPhase(kPHASE_PRIDE_PATTERN);
      } else {
        slStep = 3;
      }
      return;
    case 3:
      if (!waited(500)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slTimer = t;
      slStep = 4;
      return;
    default:
      if (start) {
        seqcommon::lampsOff();
        setPhase(kPHASE_KILL);
        return;
      }
      if (!waited(2000)) return;
      seqcommon::lampsOff();
      pNormal->closePride();
      pNormal->setPride(slPointsAfter);
      pNormal->setClass(slClassBefore);
      setPhase(kPHASE_WAIT_AND_KILL);
      return;
  }
}

void seqDrvClassTest::tickClassChange() {
  const int32_t t = seqcommon::now();
  const bool start = seqcommon::isStartPressed();
  const bool promotion = slPattern == 5;
  switch (slStep) {
    case 0:
      slStep = 1;
      slTimer = t;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      return;
    case 1:
      if (!start && !waited(2000)) return;
      seqcommon::lampsOff();
      if (slClassBefore == kTopClass) {
        pChangeMain->closePride();
        pChangeMain->setPride(slPointsBefore);
      } else {
        pChangeMain->closeGauge();
        pChangeMain->setGauge(slPointsBefore);
      }
      pChangeMain->setClass(slClassBefore);
      pChangePanel->setPanelLightOpen(slClassBefore);
      pChangePanel->openPanel();
      if (cDelayCallbackManager* delay = cDelayCallbackManager::_pInstance) {
        if (promotion && slClassAfter == kTopClass) {
          delay->requestCallback("RankUpSS", 910, callRankUpSS, nullptr, DELAY_CALLBACK_TYPE_SOUND);
        } else if (promotion) {
          delay->requestCallback("RankUp", 600, callRankUp, nullptr, DELAY_CALLBACK_TYPE_SOUND);
        } else if (slClassBefore == kTopClass) {
          delay->requestCallback("RankDownSS", 800, callRankDownSS, nullptr, DELAY_CALLBACK_TYPE_SOUND);
        } else {
          delay->requestCallback("RankDown", 800, callRankDown, nullptr, DELAY_CALLBACK_TYPE_SOUND);
        }
      }
      slTimer = t;
      slStep = 2;
      return;
    case 2:
      if (!waited(2000)) return;
      if (promotion) {
        pChangePanel->lightOnPanel(slClassAfter);
      } else {
        pChangePanel->lightOffPanel(slClassBefore);
      }
      slTimer = t;
      slStep = 3;
      return;
    case 3:
      if (!waited(1000)) return;
      if (promotion && pPromote != nullptr) {
        pPromote->open();
        pPromote->setClass(slClassAfter);
      } else if (!promotion && pDemote != nullptr) {
        pDemote->open();
        pDemote->setClass(slClassBefore);
      }
      slTimer = t;
      slStep = 4;
      return;
    case 4:
      if (!waited(3000)) return;
      seqcommon::setLamps(seqcommon::kLAMP_START);
      slTimer = t;
      slStep = 5;
      return;
    default:
      if (start) {
        seqcommon::lampsOff();
        setPhase(kPHASE_KILL);
        return;
      }
      if (!waited(3000)) return;
      seqcommon::lampsOff();
      pChangePanel->setPanelLightClose(slClassAfter);
      pChangePanel->closePanel();
      pChangeMain->closeAll();
      if (promotion && pPromote != nullptr) {
        pPromote->close();
        pPromote->setClass(slClassAfter);
      } else if (!promotion && pDemote != nullptr) {
        pDemote->close();
        pDemote->setClass(slClassBefore);
      }
      setPhase(kPHASE_WAIT_AND_KILL);
      return;
  }
}

void seqDrvClassTest::tickWaitAndKill() {
  if (slStep == 0) {
    slStep = 1;
    slTimer = seqcommon::now();
    return;
  }
  if (seqcommon::isStartPressed() || waited(1000)) setPhase(kPHASE_KILL);
}

void seqDrvClassTest::onExit(void*) {
  seqcommon::lampsOff();
  if (const cApplication* app = cApplication::pInst) {
    stopPlayer(app->pMusicADX);
    stopPlayer(app->pADXPair[0]);
    stopPlayer(app->pADXPair[1]);
  }
  if (cVostManager* m = cVostManager::g_pVostManager) {
    m->releaseVostTopBar();
    m->releaseVostBackGround();
    m->disposeMessageDialog();
  }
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
