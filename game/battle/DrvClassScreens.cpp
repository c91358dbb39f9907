// cClassScreens: the class screens' resources, making, ceremony and release.
#include "game/battle/DrvClassScreens.h"

#include "game/battle/SeqDrvClassResult.h"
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
#include "game/screens2d/VostPath.h"
#include "game/util/DelayCallbackManager.h"

namespace drvclass {

namespace {

// Loads, creates, drives and frees the screens of a driver-class result. The order is one request,
// updateLoad until isLoaded answers true, then the matching make method, and release at the end; a
// new request is refused until release has cleared the storage. The ceremony methods act on
// whichever screens exist and pass over the null ones. The screens are initialized with data from
// the one shared storage, except that the demotion screen also loads resources of its own and is
// therefore created with the request.
constexpr char kGaugeFile[] = "Zcla100_class_gauge_n_R8";
constexpr char kChangeFile[] = "Zcla400_class_change_n_R8";
constexpr char kDemoteFile[] = "Zcla410_class_demote_n_R8";
// The class that counts pride points instead of a gauge; it also selects the SS jingles.
constexpr int32_t kTopClass = cDriverClass::kClassMax;
constexpr unsigned long kLoadBudget = 10;

// The notice screen's file of the result codes 1 to 4 (null for the others).
const char* noticeFile(int32_t code) {
  switch (code) {
    case 1: return "Zcla300_class_prePromote_n_R8";
    case 2: return "Zcla500_class_remain_fail_n_R8";
    case 3: return "Zcla300_class_preDemote_n_R8";
    case 4: return "Zcla500_class_remain_success_n_R8";
    default: return nullptr;
  }
}

// The pointer is taken by reference and nulled, so release can be called by hand and again by the
// destructor without a double delete.
template <class T>
void freeScreen(T*& screen) {
  if (screen == nullptr) return;
  screen->destroy();
  delete screen;
  screen = nullptr;
}

// path is the storage's key (a game path or a promotion's file name).
template <class T>
T* makeOn(cResourceStorage* storage, const char* path, unsigned long trunk) {
  T* screen = new T();
  // The key must be the very path the request put on the list: a VOST_GAMEPATH path for the fixed
  // files, the plain getResourceFileName result for a promotion.
  screen->initialize(storage != nullptr ? storage->getVelkDataInst(path) : nullptr, trunk, 1.0f);
  return screen;
}

}  // namespace

bool cClassScreens::requestNormal(int32_t code) {
  // A storage still held means the last production was not released; going on would overwrite the
  // pointer and leak it.
  if (pResource != nullptr) return false;
  cResourceList list;
  list.addFile(VOST_GAMEPATH(kGaugeFile), cResourceList::kTYPE_VELOSTRA);
  // A code outside 1 to 4 loads the gauge alone. makeNormal looks its notice up by code again, so
  // it has to be given the same one.
  if (const char* f = noticeFile(code)) list.addFile(VOST_GAMEPATH(f), cResourceList::kTYPE_VELOSTRA);
  pResource = new cResourceStorage();
  pResource->initialize(&list);
  return true;
}

bool cClassScreens::requestChange(bool promoted, int32_t levelBefore, int32_t levelAfter) {
  if (pResource != nullptr) return false;
  cResourceList list;
  list.addFile(VOST_GAMEPATH(kChangeFile), cResourceList::kTYPE_VELOSTRA);
  if (promoted) {
    list.addFile(cVostClassPromote::getResourceFileName(levelAfter), cResourceList::kTYPE_VELOSTRA);
  } else {
    list.addFile(VOST_GAMEPATH(kDemoteFile), cResourceList::kTYPE_VELOSTRA);
    // Created here and not in makeChange, because its own load for the class before has to run
    // alongside the storage's. makeChange then only initializes it.
    pDemote = new cVostClassDemote();
    pDemote->startLoadResource(levelBefore);
  }
  pResource = new cResourceStorage();
  pResource->initialize(&list);
  return true;
}

void cClassScreens::updateLoad(bool demoted) {
  if (pResource != nullptr && !pResource->isCompletedLoad()) pResource->updateLoadingState(kLoadBudget);
  // The flag has to match the promoted value given to requestChange, inverted; with false here, a
  // demotion's own load would not advance.
  if (demoted && pDemote != nullptr && !pDemote->isCompletedLoad()) pDemote->updateLoadResource();
}

bool cClassScreens::isLoaded(bool demoted) const {
  if (pResource == nullptr || !pResource->isCompletedLoad()) return false;
  // A promotion waits for the storage alone. A demotion whose screen was not created never counts
  // as loaded.
  return !demoted || (pDemote != nullptr && pDemote->isCompletedLoad());
}

void cClassScreens::makeNormal(int32_t code, int32_t levelBefore, int32_t pointsBefore) {
  pNormal = makeOn<cVostClassNormal>(pResource, VOST_GAMEPATH(kGaugeFile), 0);
  if (const char* f = noticeFile(code)) {
    switch (code) {
      case 1: pPrePromote = makeOn<cVostClassPrePromote>(pResource, VOST_GAMEPATH(f), 0); break;
      case 2: pRemainFail = makeOn<cVostClassRemainFail>(pResource, VOST_GAMEPATH(f), 0); break;
      case 3: pPreDemote = makeOn<cVostClassPreDemote>(pResource, VOST_GAMEPATH(f), 0); break;
      // Only code 4 gets here, since noticeFile has already returned null for codes without a
      // notice.
      default: pRemainSuccess = makeOn<cVostClassRemainSuccess>(pResource, VOST_GAMEPATH(f), 0); break;
    }
  }
  // The gauge opens for every class here, and the top class gets the pride display as well;
  // makeChange opens just one of the two.
  pNormal->openGauge();
  if (levelBefore == kTopClass) {
    pNormal->openPride();
    pNormal->setPride(pointsBefore);
  } else {
    pNormal->setGauge(static_cast<float>(pointsBefore));
  }
  pNormal->setClass(levelBefore);
}

void cClassScreens::makeChange(bool promoted, int32_t levelBefore, int32_t levelAfter, int32_t pointsBefore) {
  pChangeMain = makeOn<cVostClassChangeMain>(pResource, VOST_GAMEPATH(kChangeFile), 0);
  // The panel comes from the same file as the change main and differs by its trunk, 1 instead of
  // 0.
  pChangePanel = makeOn<cVostClassChangePanel>(pResource, VOST_GAMEPATH(kChangeFile), 1);
  if (promoted) {
    // levelAfter must be the value given to requestChange, as the file name depends on it.
    pPromote = makeOn<cVostClassPromote>(pResource, cVostClassPromote::getResourceFileName(levelAfter), 0);
  } else if (pDemote != nullptr) {
    pDemote->initAndSet(pResource != nullptr ? pResource->getVelkDataInst(VOST_GAMEPATH(kDemoteFile)) : nullptr, levelBefore);
  }
  if (levelBefore == kTopClass) {
    pChangeMain->openPride();
    pChangeMain->setPride(pointsBefore);
  } else {
    pChangeMain->openGauge();
    pChangeMain->setGauge(pointsBefore);
  }
  pChangeMain->setClass(levelBefore);
}

sNotices cClassScreens::notices() const { return {pPrePromote, pRemainFail, pPreDemote, pRemainSuccess}; }

void cClassScreens::openPanel(int32_t levelBefore, int32_t pointsBefore) {
  if (pChangeMain != nullptr) {
    if (levelBefore == kTopClass) {
      pChangeMain->closePride();
      pChangeMain->setPride(pointsBefore);
    } else {
      pChangeMain->closeGauge();
      pChangeMain->setGauge(pointsBefore);
    }
    pChangeMain->setClass(levelBefore);
  }
  if (pChangePanel != nullptr) {
    pChangePanel->setPanelLightOpen(levelBefore);
    pChangePanel->openPanel();
  }
}

const cClassScreens::sJingles cClassScreens::kJingles = {RankUpSS, RankUp, RankDownSS, RankDown};

void cClassScreens::requestJingle(bool promoted, int32_t levelBefore, int32_t levelAfter, const sJingles& jingles, void* user) {
  cDelayCallbackManager* delay = cDelayCallbackManager::_pInstance;
  // Without a manager the jingle is dropped. Otherwise user is passed on to a callback that runs
  // later, so it must stay valid until the delay has passed.
  if (delay == nullptr) return;
  // The top class is tested on the side where it takes part: the class after for a promotion, the
  // class before for a demotion.
  if (promoted && levelAfter == kTopClass) {
    delay->requestCallback("RankUpSS", 910, jingles.upSS, user, DELAY_CALLBACK_TYPE_SOUND);
  } else if (promoted) {
    delay->requestCallback("RankUp", 600, jingles.up, user, DELAY_CALLBACK_TYPE_SOUND);
  } else if (levelBefore == kTopClass) {
    delay->requestCallback("RankDownSS", 800, jingles.downSS, user, DELAY_CALLBACK_TYPE_SOUND);
  } else {
    delay->requestCallback("RankDown", 800, jingles.down, user, DELAY_CALLBACK_TYPE_SOUND);
  }
}

void cClassScreens::lightPanel(bool promoted, int32_t levelBefore, int32_t levelAfter) {
  if (pChangePanel == nullptr) return;
  if (promoted) {
    pChangePanel->lightOnPanel(levelAfter);
  } else {
    pChangePanel->lightOffPanel(levelBefore);
  }
}

void cClassScreens::openCeremony(bool promoted, int32_t levelBefore, int32_t levelAfter) {
  // The flag picks the screen, and a screen that was not made is skipped, so the call then has no
  // effect.
  if (promoted && pPromote != nullptr) {
    pPromote->open();
    pPromote->setClass(levelAfter);
  } else if (!promoted && pDemote != nullptr) {
    pDemote->open();
    pDemote->setClass(levelBefore);
  }
}

void cClassScreens::closeCeremony(bool promoted, int32_t levelBefore, int32_t levelAfter) {
  if (pChangePanel != nullptr) {
    // The panel closes on the class after in both directions, unlike openPanel, which lights the
    // class before; the demotion screen below still names the class that was lost.
    pChangePanel->setPanelLightClose(levelAfter);
    pChangePanel->closePanel();
  }
  if (pChangeMain != nullptr) pChangeMain->closeAll();
  if (promoted && pPromote != nullptr) {
    pPromote->close();
    pPromote->setClass(levelAfter);
  } else if (!promoted && pDemote != nullptr) {
    pDemote->close();
    pDemote->setClass(levelBefore);
  }
}

void cClassScreens::release() {
  // The screens go before the storage because they were initialized with its data. Null ones are
  // skipped, so this also works after a request whose screens were never made.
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

}  // namespace drvclass
